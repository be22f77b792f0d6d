/*
 * Classifies each typed character of a bindery name edit: a blank becomes an underscore, listed
 * ASCII characters are refused with a beep, and all others pass.
 */
#include "netware/pages/netware_name_edit.h"

#include <cstring>

#include "platform/ui/windows/msgbox.h"

CNetWareNameEdit::Key CNetWareNameEdit::Classify(UINT nChar) {
    if (nChar == ' ') return Key::Underscore;
    // The nChar != 0 test is needed because strchr would match the string's terminating null for
    // zero.
    if (nChar != 0 && nChar < 0x80 && std::strchr("/\\<>[]?,*+=|:;\"", static_cast<int>(nChar)))
        return Key::Refuse;
    return Key::Pass;
}

BOOL CNetWareNameEdit::OnTypedChar(UINT nChar, int, int) {
    switch (Classify(nChar)) {
        case Key::Pass:
            return TRUE;
        case Key::Underscore:
            ReplaceSel("_");
            return FALSE;
        case Key::Refuse:
            break;
    }
    MessageBeep(MB_ICONINFORMATION);
    return FALSE;
}
