/*
 * Refuses each typed StreetTalk special character with an information beep and lets every other
 * character through.
 */
#include "vines/street_talk_edit.h"

#include "platform/ui/windows/msgbox.h"
#include "vines/street_talk_name.h"

BOOL CStreetTalkEdit::OnTypedChar(UINT nChar, int, int) {
    if (!IsStreetTalkSpecial(nChar)) return TRUE;
    MessageBeep(MB_ICONINFORMATION);
    return FALSE;
}
