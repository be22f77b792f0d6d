/*
 * Two-step dialog for setting up an unlisted IP print server, driven by CSetupUnlistedIpModel. In
 * the first step Next reads the serial number, pulls the control state and asks the model to
 * advance. The window then shows the second step's controls and makes OK the default button. In
 * the second step OK passes the serial number to the model's OnOK and ends with IDOK when that
 * succeeds. Multicast toggles round-trip through the model in the same pull, call, push way.
 */
#include "config/dialogs/setup_unlisted_ip_dlg.h"

#include "config/sheet/device_page.h"
#include "platform/ui/windows/dialog_layout.h"

using M = CSetupUnlistedIpModel;

CSetupUnlistedIpDlg::CSetupUnlistedIpDlg(CPleaseWaitDlg* pWaitDlg, CWnd* pParent)
    : CDialog(M::IDD, pParent), m_model(pWaitDlg) {
    m_nIDHelp = M::kHelpContext;
    MapCommand(M::IDC_NEXT, [this] { OnNext(); });
    MapCommand(M::IDC_MULTICAST, [this] { OnMulticast(); });
}

void CSetupUnlistedIpDlg::BuildTemplate() {
    SetWindowText("Setup Unlisted IP Print Server");
    CDialogRows rows(*this);
    rows.AddEdit(M::IDC_SERIAL_NUMBER, "&Serial Number:");
    rows.AddEdit(M::IDC_IP_ADDRESS, "&IP Address:");
    rows.AddEdit(M::IDC_SEND_TO, "Send &To:");
    rows.AddCheck(M::IDC_MULTICAST, "Use &Multicast");
    rows.AddButtons(
        {{M::IDC_NEXT, "&Next"}, {IDOK, "&OK"}, {IDCANCEL, "&Cancel"}, {IDHELP, "&Help"}});
}

BOOL CSetupUnlistedIpDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_model.InitDialog();
    PushControlState(*this, m_model.m_ctl);
    CenterWindow();
    return TRUE;
}

bool CSetupUnlistedIpDlg::TakeSerialNumber(DWORD& serial) {
    // DDX in the save direction reads the edit into a UINT. A value that does not convert makes
    // DDX throw; that is caught here, and serial is left untouched.
    CDataExchange dx(this, TRUE);
    UINT value = 0;
    try {
        DDX_Text(&dx, M::IDC_SERIAL_NUMBER, value);
    } catch (...) {
        return false;
    }
    serial = value;
    return true;
}

void CSetupUnlistedIpDlg::Show() {
    PushControlState(*this, m_model.m_ctl);
    // In the second step OK becomes the default button, so Enter submits.
    if (m_model.IsSecondStep()) SetDefID(IDOK);
    // The second step's lower part (send-to and multicast) makes the window taller.
    ResizeToContents();
}

void CSetupUnlistedIpDlg::OnNext() {
    DWORD serial = 0;
    if (!TakeSerialNumber(serial)) return;
    PullControlState(*this, m_model.m_ctl);
    // When the model refuses to advance, the dialog stays on the first step and the focus moves to
    // the IP address edit.
    if (!m_model.OnNext(serial)) {
        if (CWnd* edit = GetDlgItem(M::IDC_IP_ADDRESS)) GotoDlgCtrl(edit);
        return;
    }
    Show();
}

void CSetupUnlistedIpDlg::OnMulticast() {
    PullControlState(*this, m_model.m_ctl);
    // The model may change other controls on this toggle, so the state is pushed back to the
    // window.
    m_model.OnMulticast();
    PushControlState(*this, m_model.m_ctl);
}

void CSetupUnlistedIpDlg::OnOK() {
    // Enter while OK is hidden is Next.
    if (!m_model.IsSecondStep()) {
        OnNext();
        return;
    }
    DWORD serial = 0;
    if (!TakeSerialNumber(serial)) return;
    PullControlState(*this, m_model.m_ctl);
    // When the model refuses, the dialog stays open on the second step.
    if (m_model.OnOK(serial)) EndDialog(IDOK);
}
