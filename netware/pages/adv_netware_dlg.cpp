/*
 * Runs the Advanced NetWare Configuration dialog. BuildTemplate lays out its rows. OnInitDialog
 * has the model fill its control state, then pushes that state into the widgets. OnOK pulls the
 * widgets back into the model before the model reads them. The model keeps all the rules, and this
 * class only moves state between it and the widgets.
 */
#include "netware/pages/adv_netware_dlg.h"

#include "config/sheet/device_page.h"
#include "platform/ui/windows/dialog_layout.h"

CAdvNetWareDlg::CAdvNetWareDlg(CWnd* pParent) : CDialog(CAdvNetWareModel::IDD, pParent) {
    m_nIDHelp = CAdvNetWareModel::kHelpContext;
}

void CAdvNetWareDlg::BuildTemplate() {
    using M = CAdvNetWareModel;
    SetWindowText("Advanced NetWare Configuration");
    CDialogRows rows(*this);
    rows.AddCombo(M::IDC_PACKET_SIGNATURE, "&Packet Signature:", false, M::IDC_SIGNATURE_LABEL);
    rows.AddCombo(M::IDC_FRAME_FORMAT, "&Frame Format:", false, M::IDC_FRAME_LABEL);
    rows.AddCheck(M::IDC_CHECKSUM, "Packet &Checksum");
    rows.AddCheck(M::IDC_SAP, "Disable SAP Broadcast");
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDHELP, "&Help"}});
}

BOOL CAdvNetWareDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_model.InitControls();
    PushControlState(*this, m_model.m_ctl);
    CenterWindow();
    return TRUE;
}

void CAdvNetWareDlg::OnOK() {
    PullControlState(*this, m_model.m_ctl);
    m_model.OnOK();
    EndDialog(IDOK);
}
