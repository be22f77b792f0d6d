#pragma once
// CNetWareNameEdit: an edit for bindery object names. A typed blank becomes
// an underscore; the characters bindery names cannot hold are dropped with a
// beep. Pasted text is not filtered: the checks on leaving and the server
// refuse it.

#include "platform/ui/controls/controls.h"

class CNetWareNameEdit : public CEdit {
public:
    enum class Key { Pass, Underscore, Refuse };
    static Key Classify(UINT nChar);

protected:
    BOOL OnTypedChar(UINT nChar, int nSelStart, int nSelEnd) override;
};
