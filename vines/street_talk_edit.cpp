#include "netware/street_talk_edit.h"

#include "netware/street_talk_name.h"
#include "platform/ui/msgbox.h"

BOOL CStreetTalkEdit::OnTypedChar(UINT nChar, int, int) {
    if (!IsStreetTalkSpecial(nChar)) return TRUE;
    MessageBeep(MB_ICONINFORMATION);
    return FALSE;
}
