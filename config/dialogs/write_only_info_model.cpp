/*
 * Keeps the write-only dialog's control state in m_ctl. The constructor registers the four edits
 * and their labels. InitControls sets the limits and enables fields according to the unit's
 * protocol list. TakeTexts copies the edits' texts into the four public strings.
 */
#include "config/dialogs/write_only_info_model.h"

#include "access/groups/protocol_list_group.h"

CWriteOnlyInfoModel::CWriteOnlyInfoModel() {
    m_ctl.Add(IDC_SET_COMMUNITY, CtlKind::Edit);
    m_ctl.Add(IDC_TELNET_PASSWORD, CtlKind::Edit);
    m_ctl.Add(IDC_NETWARE_PASSWORD, CtlKind::Edit);
    m_ctl.Add(IDC_VINES_PASSWORD, CtlKind::Edit);
    m_ctl.Add(IDC_SET_COMMUNITY_LABEL, CtlKind::Static);
    m_ctl.Add(IDC_TELNET_PASSWORD_LABEL, CtlKind::Static);
    m_ctl.Add(IDC_NETWARE_PASSWORD_LABEL, CtlKind::Static);
    m_ctl.Add(IDC_VINES_PASSWORD_LABEL, CtlKind::Static);
}

void CWriteOnlyInfoModel::InitControls(const CProtocolListGroup* pList, BOOL bTelnetAllowed) {
    m_ctl.SetLimit(IDC_SET_COMMUNITY, 31);
    m_ctl.SetLimit(IDC_TELNET_PASSWORD, 24);
    m_ctl.SetLimit(IDC_NETWARE_PASSWORD, 9);
    m_ctl.SetLimit(IDC_VINES_PASSWORD, 15);
    m_ctl.Enable(IDC_SET_COMMUNITY, true);
    // Everything except the SET community starts disabled and the protocol rows below enable what
    // applies, so a null list or a failed count leaves only the SET community enabled.
    for (int id : {IDC_TELNET_PASSWORD, IDC_NETWARE_PASSWORD, IDC_VINES_PASSWORD,
                   IDC_TELNET_PASSWORD_LABEL, IDC_NETWARE_PASSWORD_LABEL, IDC_VINES_PASSWORD_LABEL})
        m_ctl.Enable(id, false);
    int count = 0;
    if (!pList || pList->GetProtocolCount(count) != 0) return;
    for (int row = 0; row < count; ++row) {
        int type = 0;
        // A row whose type cannot be read is skipped. Rows of other protocol types enable nothing,
        // and a repeated type just enables the same pair again.
        if (pList->GetType(row, type) != 0) continue;
        int edit = 0, label = 0;
        // With a TCP/IP row, a VINES row and bTelnetAllowed FALSE, only the SET community and
        // VINES fields end up enabled.
        if (type == kProtocolTcpIp && bTelnetAllowed) {
            edit = IDC_TELNET_PASSWORD;
            label = IDC_TELNET_PASSWORD_LABEL;
        } else if (type == kProtocolNetWare) {
            edit = IDC_NETWARE_PASSWORD;
            label = IDC_NETWARE_PASSWORD_LABEL;
        } else if (type == kProtocolVines) {
            edit = IDC_VINES_PASSWORD;
            label = IDC_VINES_PASSWORD_LABEL;
        }
        if (edit) {
            m_ctl.Enable(edit, true);
            m_ctl.Enable(label, true);
        }
    }
}

void CWriteOnlyInfoModel::TakeTexts() {
    m_strSetCommunity = m_ctl.Text(IDC_SET_COMMUNITY);
    m_strTelnetPassword = m_ctl.Text(IDC_TELNET_PASSWORD);
    m_strNetWarePassword = m_ctl.Text(IDC_NETWARE_PASSWORD);
    m_strVinesPassword = m_ctl.Text(IDC_VINES_PASSWORD);
}
