/*
 * Wraps CQueueOutputPortModel in a dialog. OnInitDialog lets the model fill the list and then
 * pushes its state into the widgets. OnOK, also reached by double-clicking an entry, pulls the
 * widget state back before the model reads the selection.
 */
#include "netware/pages/queue_output_port_dlg.h"

#include "config/sheet/device_page.h"
#include "platform/ui/windows/dialog_layout.h"

CQueueOutputPortDlg::CQueueOutputPortDlg(int nPort, int nPortCount, CWnd* pParent)
    : CDialog(CQueueOutputPortModel::IDD, pParent), m_model(nPort, nPortCount) {
    MapControl(LBN_DBLCLK, CQueueOutputPortModel::IDC_PORTS, [this] { OnOK(); });
}

void CQueueOutputPortDlg::BuildTemplate() {
    SetWindowText("Queue Output Port");
    CDialogRows rows(*this);
    rows.AddListAbove(CQueueOutputPortModel::IDC_PORTS, "&Select Queue Output:", 50);
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
}

BOOL CQueueOutputPortDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_model.InitControls();
    PushControlState(*this, m_model.m_ctl);
    CenterWindow();
    return TRUE;
}

void CQueueOutputPortDlg::OnOK() {
    PullControlState(*this, m_model.m_ctl);
    m_model.OnOK();
    EndDialog(IDOK);
}
