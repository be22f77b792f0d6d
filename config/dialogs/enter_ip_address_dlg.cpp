/*
 * Widget side of "Enter IP address". It lays out the text, the edit and the buttons, and copies
 * control state between the window and CEnterIpAddressModel around each step. The dialog ends with
 * IDOK only when the model's OnOK succeeds.
 */
#include "config/dialogs/enter_ip_address_dlg.h"

#include "config/sheet/device_page.h"
#include "platform/ui/windows/dialog_layout.h"

using M = CEnterIpAddressModel;

CEnterIpAddressDlg::CEnterIpAddressDlg(CPleaseWaitDlg* pWaitDlg, const std::string& hwAddress,
                                       CWnd* pParent)
    : CDialog(M::IDD, pParent), m_model(pWaitDlg, hwAddress) {}

void CEnterIpAddressDlg::BuildTemplate() {
    SetWindowText("Enter IP address");
    CDialogRows rows(*this);
    rows.AddText(-1, "The print server does not have an IP address, please assign one now:");
    rows.AddEdit(M::IDC_ADDRESS, "&IP Address:");
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
}

BOOL CEnterIpAddressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_model.InitDialog();
    // The model sets the edit limit in InitDialog, and pushing the state afterwards applies that
    // limit to the window.
    PushControlState(*this, m_model.m_ctl);
    CenterWindow();
    return TRUE;
}

void CEnterIpAddressDlg::OnOK() {
    PullControlState(*this, m_model.m_ctl);
    // The model has already reported any failure; the focus returns to the address edit so the
    // user can correct it.
    if (m_model.OnOK())
        EndDialog(IDOK);
    else if (CWnd* edit = GetDlgItem(M::IDC_ADDRESS))
        GotoDlgCtrl(edit);
}
