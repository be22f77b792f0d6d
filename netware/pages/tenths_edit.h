#pragma once
// CTenthsEdit: the queue scan time edit of the NetWare page. The page
// exchanges its text as the whole number of tenths of seconds, so the edit
// takes typed digits only (a decimal point would not be a valid value) and
// ignores pastes.

#include "platform/ui/controls/controls.h"

class CTenthsEdit : public CEdit {
public:
    CTenthsEdit() { IgnorePaste(); }
    static bool AcceptsChar(UINT nChar) { return nChar == 8 || (nChar >= '0' && nChar <= '9'); }

protected:
    BOOL OnTypedChar(UINT nChar, int, int) override { return AcceptsChar(nChar); }
};
