/*
 * Shows one port's PCL and PostScript font queues as read-only name edits, each with a "..."
 * button that opens Select Font Queue. The constructor maps both browse commands to Pick. Pick
 * runs the picker on the default file server and hands the chosen name to the model, which stores
 * it in the configuration at once. Pick then pushes the refreshed control state back into the
 * widgets.
 */
#include "netware/pages/font_download_queues_dlg.h"

#include <QLineEdit>
#include <QPushButton>

#include "config/sheet/device_page.h"
#include "netware/netware_config.h"
#include "netware/pages/select_font_queue_dlg.h"
#include "platform/ui/windows/dialog_layout.h"

CFontDownloadQueuesDlg::CFontDownloadQueuesDlg(CNetWareConfig* pConfig, int nPort,
                                               const std::string& pcl,
                                               const std::string& postScript, CWnd* pParent)
    : CDialog(CFontDownloadQueuesModel::IDD, pParent), m_model(pConfig, nPort, pcl, postScript) {
    MapCommand(CFontDownloadQueuesModel::IDC_PCL_BROWSE, [this] { Pick(true); });
    MapCommand(CFontDownloadQueuesModel::IDC_POSTSCRIPT_BROWSE, [this] { Pick(false); });
}

void CFontDownloadQueuesDlg::BuildTemplate() {
    using M = CFontDownloadQueuesModel;
    // The title counts ports from 1, so m_nPort 0 reads as Port 1.
    SetWindowText(std::string("Port ")
                      .append(std::to_string(m_model.m_nPort + 1))
                      .append(" NetWare Font Download Queues"));
    CDialogRows rows(*this);
    // Room for a whole bindery name (47 characters) in each edit.
    const int nameWidth =
        GetWidget()->fontMetrics().horizontalAdvance(QString(47, QLatin1Char('N'))) + 12;
    auto edit = [nameWidth] {
        auto* e = new QLineEdit;
        e->setReadOnly(true);
        e->setMinimumWidth(nameWidth);
        return e;
    };
    auto browse = [] {
        auto* b = new QPushButton(QStringLiteral("..."));
        // With autoDefault off, a browse button does not become the default button when it takes
        // focus, so Enter still goes to OK.
        b->setAutoDefault(false);
        b->setFixedWidth(DluToPixelsX(16));
        return b;
    };
    auto row = [&](const char* label, int editId, int browseId) {
        std::vector<CDialogRows::Cell> cells;
        cells.push_back({editId, edit(), nullptr});
        cells.push_back({browseId, browse(), nullptr});
        rows.AddRowAcross(label, std::move(cells));
    };
    row("&PCL:", M::IDC_PCL, M::IDC_PCL_BROWSE);
    row("Post&Script:", M::IDC_POSTSCRIPT, M::IDC_POSTSCRIPT_BROWSE);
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
    if (m_model.m_pConfig) m_model.m_pConfig->GetDefaultFileServer(server);
    // The picker gets the queue currently set for the chosen language and the other language's
    // queue, which it leaves out of its list.
    CSelectFontQueueDlg dlg(m_model.m_pConfig, server,
                            pcl ? m_model.m_strPcl : m_model.m_strPostScript,
                            pcl ? m_model.m_strPostScript : m_model.m_strPcl, this);
    // On Cancel nothing changes.
    if (dlg.DoModal() != IDOK) return;
    if (pcl)
        m_model.TakePcl(dlg.Model().m_strSelected);
    else
        m_model.TakePostScript(dlg.Model().m_strSelected);
    PushControlState(*this, m_model.m_ctl);
}
