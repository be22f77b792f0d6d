#pragma once
// CStreetTalkEdit: an edit for StreetTalk names that refuses, with the
// information beep, each typed character a name cannot hold. What is pasted
// is not filtered here; the name check refuses it when the page is left.

#include "platform/ui/controls/controls.h"

class CStreetTalkEdit : public CEdit {
protected:
    BOOL OnTypedChar(UINT nChar, int nSelStart, int nSelEnd) override;
};
