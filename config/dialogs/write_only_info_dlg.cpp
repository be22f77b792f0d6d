/*
 * Lays out the four write-only fields and lets CWriteOnlyInfoModel decide their limits and which
 * of them are enabled. On OK it copies the typed texts into the model, where the Get accessors
 * read them.
 */
#include "config/dialogs/write_only_info_dlg.h"

#include "config/sheet/device_page.h"
#include "platform/ui/windows/dialog_layout.h"
#include "res/resource_ids.h"

using M = CWriteOnlyInfoModel;

CWriteOnlyInfoDlg::CWriteOnlyInfoDlg(CProtocolListGroup* pList, BOOL bTelnetAllowed, CWnd* pParent)
    : CDialog(IDD_WRITE_ONLY_INFO, pParent), m_pList(pList), m_bTelnetAllowed(bTelnetAllowed) {
    m_nIDHelp = 33;
}

void CWriteOnlyInfoDlg::BuildTemplate() {
    SetWindowText("Write Only Information");
    CDialogRows rows(*this);
    rows.AddText(
        -1,
        "The print server contains certain information that is \"Write Only\" and cannot be "
        "saved automatically.  To optionally save any of the following data, enter the "
        "information below (blank fields will be ignored).");
    rows.AddEdit(M::IDC_SET_COMMUNITY, "Set Community Name:", 0, M::IDC_SET_COMMUNITY_LABEL);
    rows.AddEdit(M::IDC_TELNET_PASSWORD, "Http/Telnet Password:", 0, M::IDC_TELNET_PASSWORD_LABEL);
    rows.AddEdit(M::IDC_NETWARE_PASSWORD, "NetWare Password:", 0, M::IDC_NETWARE_PASSWORD_LABEL);
    rows.AddEdit(M::IDC_VINES_PASSWORD, "VINES Password:", 0, M::IDC_VINES_PASSWORD_LABEL);
    rows.AddText(-1,
                 "Warning:  Illegal characters or password lengths may cause errors on restore.  "
                 "Data is NOT hidden in the saved configuration file. ");
    rows.AddButtons({{IDOK, "OK"}});
}

BOOL CWriteOnlyInfoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The model decides first, and PushControlState then copies its limits and enabled states onto
    // the widgets; the push must follow InitControls or the widgets keep their built state.
    m_model.InitControls(m_pList, m_bTelnetAllowed);
    PushControlState(*this, m_model.m_ctl);
    return TRUE;
}

void CWriteOnlyInfoDlg::OnOK() {
    // Pulled before TakeTexts, because TakeTexts reads the model's control state, not the widgets.
    PullControlState(*this, m_model.m_ctl);
    m_model.TakeTexts();
    EndDialog(IDOK);
}
