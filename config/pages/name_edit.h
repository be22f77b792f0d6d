#pragma once
// CNameEdit: an edit of the EtherTalk page that refuses the characters
// @ = : * as they are typed (the zone edit takes a lone "*"), with a beep.
// Pasted text is not filtered here; the page's checks refuse it on leaving.

#include "platform/ui/controls/controls.h"

class CNameEdit : public CEdit {
public:
    explicit CNameEdit(bool bZone = false) : m_bZone(bZone) {}

protected:
    BOOL OnTypedChar(UINT nChar, int nSelStart, int nSelEnd) override;

private:
    bool m_bZone;
};
