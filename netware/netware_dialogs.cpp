/*
 * Lays out and runs five NetWare dialogs and leaves every rule to each dialog's model.
 * BuildTemplate creates the controls, and OnInitDialog lets the model set up its control state
 * before pushing that state to the widgets. OnOK, where a dialog has one, pulls the widgets back
 * into the model before calling the model's OnOK. The font queue dialog opens the select dialog,
 * which can in turn open the create dialog, and each takes its child's result only when the child
 * ends with IDOK.
 */
#include "netware/netware_dialogs.h"

#include <QLineEdit>
#include <QPushButton>

#include "config/device_page.h"
#include "netware/netware_config.h"
#include "netware/netware_name_edit.h"
#include "platform/ui/dialog_layout.h"

// --- CAdvNetWareDlg ----------------------------------------------------------

CAdvNetWareDlg::CAdvNetWareDlg(CWnd* pParent) : CDialog(CAdvNetWareModel::IDD, pParent) {
    // Ties the Help button to the model's help context.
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
    // Pushed after InitControls so that the widgets show what the model set up.
    PushControlState(*this, m_model.m_ctl);
    CenterWindow();
    return TRUE;
}

void CAdvNetWareDlg::OnOK() {
    PullControlState(*this, m_model.m_ctl);
    // The dialog always closes with IDOK, whatever the model's OnOK does.
    m_model.OnOK();
    EndDialog(IDOK);
}

// --- CFontDownloadQueuesDlg ----------------------------------------------------

CFontDownloadQueuesDlg::CFontDownloadQueuesDlg(CNetWareConfig* pConfig, int nPort, const std::string& pcl,
                                               const std::string& postScript, CWnd* pParent)
    : CDialog(CFontDownloadQueuesModel::IDD, pParent), m_model(pConfig, nPort, pcl, postScript) {
    // Both browse buttons share Pick, and the flag sends each one to the PCL or the PostScript
    // queue.
    MapCommand(CFontDownloadQueuesModel::IDC_PCL_BROWSE, [this] { Pick(true); });
    MapCommand(CFontDownloadQueuesModel::IDC_POSTSCRIPT_BROWSE, [this] { Pick(false); });
}

void CFontDownloadQueuesDlg::BuildTemplate() {
    using M = CFontDownloadQueuesModel;
    // The port is shown one-based: an m_nPort of 0 gives Port 1 NetWare Font Download Queues.
    SetWindowText(std::string("Port ").append(std::to_string(m_model.m_nPort + 1)).append(
        " NetWare Font Download Queues"));
    CDialogRows rows(*this);
    // Both queue fields are read-only, so they change only through the browse buttons and Pick.
    auto* pcl = new QLineEdit;
    pcl->setReadOnly(true);
    auto* postScript = new QLineEdit;
    postScript->setReadOnly(true);
    rows.AddRow("&PCL:", {{M::IDC_PCL, pcl}});
    rows.AddInline({{M::IDC_PCL_BROWSE, new QPushButton(QStringLiteral("..."))}});
    rows.AddRow("Post&Script:", {{M::IDC_POSTSCRIPT, postScript}});
    rows.AddInline({{M::IDC_POSTSCRIPT_BROWSE, new QPushButton(QStringLiteral("..."))}});
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
}

BOOL CFontDownloadQueuesDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_model.InitControls();
    PushControlState(*this, m_model.m_ctl);
    return TRUE;
}

void CFontDownloadQueuesDlg::Pick(bool pcl) {
    std::string server;
    // With no config the server name stays empty, and the null config is still passed to the
    // select dialog.
    if (m_model.m_pConfig) m_model.m_pConfig->GetDefaultFileServer(server);
    // The queue being picked goes in as current and the other kind's queue as other, so picking
    // PostScript swaps the two strings.
    CSelectFontQueueDlg dlg(m_model.m_pConfig, server, pcl ? m_model.m_strPcl : m_model.m_strPostScript,
                            pcl ? m_model.m_strPostScript : m_model.m_strPcl, this);
    if (dlg.DoModal() != IDOK) return;
    if (pcl)
        m_model.TakePcl(dlg.Model().m_strSelected);
    else
        m_model.TakePostScript(dlg.Model().m_strSelected);
    // Pushes the new choice to the read-only fields; nothing is pulled first because the user
    // cannot edit them.
    PushControlState(*this, m_model.m_ctl);
}

// --- CSelectFontQueueDlg -------------------------------------------------------

CSelectFontQueueDlg::CSelectFontQueueDlg(CNetWareConfig* pConfig, const std::string& server,
                                         const std::string& current, const std::string& other, CWnd* pParent)
    : CDialog(CSelectFontQueueModel::IDD, pParent), m_model(pConfig, server, current, other) {
    MapCommand(CSelectFontQueueModel::IDC_CREATE, [this] { OnCreate(); });
    // A double-click in the queue list acts like Select and closes the dialog.
    MapControl(LBN_DBLCLK, CSelectFontQueueModel::IDC_QUEUES, [this] { OnOK(); });
}

void CSelectFontQueueDlg::BuildTemplate() {
    using M = CSelectFontQueueModel;
    SetWindowText("Select Font Queue");
    CDialogRows rows(*this);
    rows.AddListAbove(M::IDC_QUEUES, "&Queues Available on (default server)", 60, M::IDC_QUEUES_LABEL);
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

void CSelectFontQueueDlg::OnCreate() {
    // Opened with bDefaultServerOnly set to true; if the create is cancelled, the list is left
    // untouched.
    CCreateQueueDlg dlg(m_model.m_pConfig, true, this);
    if (dlg.DoModal() != IDOK) return;
    // Pulls the on-screen state before AddCreated so that the model adds the new queue to what the
    // user sees, then pushes the result back.
    PullControlState(*this, m_model.m_ctl);
    m_model.AddCreated(dlg.Model().m_strQueueName);
    PushControlState(*this, m_model.m_ctl);
}

// --- CCreateQueueDlg -----------------------------------------------------------

CCreateQueueDlg::CCreateQueueDlg(CNetWareConfig* pConfig, bool bDefaultServerOnly, CWnd* pParent)
    : CDialog(CCreateQueueModel::IDD, pParent), m_model(pConfig, bDefaultServerOnly) {}

void CCreateQueueDlg::BuildTemplate() {
    using M = CCreateQueueModel;
    SetWindowText("Create Queue");
    CDialogRows rows(*this);
    rows.AddCombo(M::IDC_SERVER, "&File Server:");
    rows.AddRow(std::make_unique<CNetWareNameEdit>(), M::IDC_QUEUE_NAME, "&Queue Name:", new QLineEdit);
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
    // Unlike the other dialogs, this one stays open when the model's OnOK returns false.
    if (m_model.OnOK()) EndDialog(IDOK);
}

// --- CQueueOutputPortDlg ---------------------------------------------------------

CQueueOutputPortDlg::CQueueOutputPortDlg(int nPort, int nPortCount, CWnd* pParent)
    : CDialog(CQueueOutputPortModel::IDD, pParent), m_model(nPort, nPortCount) {
    // A double-click in the port list acts as OK.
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
    // Closes with IDOK whatever the model decides, as CAdvNetWareDlg does.
    EndDialog(IDOK);
}
