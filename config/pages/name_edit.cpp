/*
 * Each typed character is checked by the EtherTalk model's rule; a refused one beeps and is
 * dropped.
 */
#include "config/pages/name_edit.h"

#include "config/pages/ether_talk_model.h"
#include "platform/ui/windows/msgbox.h"

BOOL CNameEdit::OnTypedChar(UINT nChar, int nSelStart, int nSelEnd) {
    if (CEtherTalkModel::AcceptsChar(nChar, GetWindowText(), nSelStart, nSelEnd, m_bZone))
        return TRUE;
    MessageBeep(MB_ICONINFORMATION);
    return FALSE;
}
