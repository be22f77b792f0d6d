/*
 * Wraps CSelectFontQueueModel in a dialog, with the configuration, server and the current and
 * other queue names passed to it. OnInitDialog pushes the model's state into the widgets. Select
 * and a double-click pull that state back before the model's OnOK.
 */
#include "netware/pages/select_font_queue_dlg.h"

#include "config/sheet/device_page.h"
#include "netware/pages/create_queue_dlg.h"
#include "platform/ui/windows/dialog_layout.h"

CSelectFontQueueDlg::CSelectFontQueueDlg(CNetWareConfig* pConfig, const std::string& server,
                                         const std::string& current, const std::string& other,
                                         CWnd* pParent)
    : CDialog(CSelectFontQueueModel::IDD, pParent), m_model(pConfig, server, current, other) {
    MapCommand(CSelectFontQueueModel::IDC_CREATE, [this] { OnCreate(); });
    MapControl(LBN_DBLCLK, CSelectFontQueueModel::IDC_QUEUES, [this] { OnOK(); });
}

void CSelectFontQueueDlg::BuildTemplate() {
    using M = CSelectFontQueueModel;
    SetWindowText("Select Font Queue");
    CDialogRows rows(*this);
    rows.AddListAbove(M::IDC_QUEUES, "&Queues Available on (default server)", 60,
                      M::IDC_QUEUES_LABEL);
    rows.AddButtons({{IDOK, "&Select"}, {M::IDC_CREATE, "&Create"}, {IDCANCEL, "Cancel"}});
}

BOOL CSelectFontQueueDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_model.InitControls();
    PushControlState(*this, m_model.m_ctl);
    CenterWindow();
    return TRUE;
}

void CSelectFontQueueDlg::OnOK() {
    PullControlState(*this, m_model.m_ctl);
    m_model.OnOK();
    EndDialog(IDOK);
}

// Only after the create dialog returns OK is the widget state pulled, so the model works from what
// the user left. The state is pushed back afterwards so the list shows the added queue.
void CSelectFontQueueDlg::OnCreate() {
    CCreateQueueDlg dlg(m_model.m_pConfig, true, this);
    if (dlg.DoModal() != IDOK) return;
    PullControlState(*this, m_model.m_ctl);
    m_model.AddCreated(dlg.Model().m_strQueueName);
    PushControlState(*this, m_model.m_ctl);
}
