/*
 * Hosts the Create Queue dialog: a file-server combo and a queue-name row built on
 * CNetWareNameEdit, filled from CCreateQueueModel in OnInitDialog. OK pulls the widgets into the
 * model and ends the dialog only when the model reports the queue was made. A failure leaves the
 * dialog open for another try.
 */
#include "netware/pages/create_queue_dlg.h"

#include <QLineEdit>

#include "config/sheet/device_page.h"
#include "netware/pages/netware_name_edit.h"
#include "platform/ui/windows/dialog_layout.h"

CCreateQueueDlg::CCreateQueueDlg(CNetWareConfig* pConfig, bool bDefaultServerOnly, CWnd* pParent)
    : CDialog(CCreateQueueModel::IDD, pParent), m_model(pConfig, bDefaultServerOnly) {}

void CCreateQueueDlg::BuildTemplate() {
    using M = CCreateQueueModel;
    SetWindowText("Create Queue");
    CDialogRows rows(*this);
    rows.AddCombo(M::IDC_SERVER, "&File Server:");
    rows.AddRow(std::make_unique<CNetWareNameEdit>(), M::IDC_QUEUE_NAME,
                "&Queue Name:", new QLineEdit);
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
}

BOOL CCreateQueueDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_model.InitControls();
    PushControlState(*this, m_model.m_ctl);
    CenterWindow();
    return TRUE;
}

void CCreateQueueDlg::OnOK() {
    PullControlState(*this, m_model.m_ctl);
    if (m_model.OnOK()) EndDialog(IDOK);
}
