/*
 * Backs the two font-queue dialogs without widgets. CFontDownloadQueuesModel holds one port's PCL
 * and PostScript queue names. Its Take writes a picked name into the configuration's font-queue
 * entry 2 x port or 2 x port + 1, then refreshes the edits. CSelectFontQueueModel fills a sorted
 * list with a no-queue row and the server's print queues from a bindery scan. It keeps their raw
 * names in m_names and finds them again through each row's item data.
 */
#include "netware/pages/font_queue_models.h"

#include "access/env/nw_binding.h"
#include "netware/netware_config.h"
#include "netware/nw_message.h"
#include "platform/core/text_codec.h"
#include "res/string_table.h"

namespace {
constexpr UINT kIdsNone = 3142, kIdsQueuesOn = 3141;
std::string Text(UINT id) {
    return LoadString(id).value_or(std::string());
}
}  // namespace

CFontDownloadQueuesModel::CFontDownloadQueuesModel(CNetWareConfig* pConfig, int nPort,
                                                   std::string pcl, std::string postScript)
    : m_pConfig(pConfig),
      m_nPort(nPort),
      m_strPcl(std::move(pcl)),
      m_strPostScript(std::move(postScript)) {
    m_ctl.Add(IDC_PCL, CtlKind::Edit);
    m_ctl.Add(IDC_POSTSCRIPT, CtlKind::Edit);
    m_ctl.MarkName(IDC_PCL);
    m_ctl.MarkName(IDC_POSTSCRIPT);
    m_ctl.Add(IDC_PCL_BROWSE, CtlKind::Button);
    m_ctl.Add(IDC_POSTSCRIPT_BROWSE, CtlKind::Button);
}

void CFontDownloadQueuesModel::InitControls() {
    m_ctl.SetLimit(IDC_PCL, kMaxName);
    m_ctl.SetLimit(IDC_POSTSCRIPT, kMaxName);
    m_ctl.SetOutside(IDC_PCL, m_strPcl);
    m_ctl.SetOutside(IDC_POSTSCRIPT, m_strPostScript);
}

// Without a configuration, the name is only held and shown.
void CFontDownloadQueuesModel::Take(std::string& held, int entry, const std::string& name) {
    held = name;
    if (m_pConfig) {
        m_pConfig->SetFontQueue(entry, name);
        m_pConfig->FontQueuesModified(1);
    }
    InitControls();
}

void CFontDownloadQueuesModel::TakePcl(const std::string& name) {
    // For port 2, PCL goes to entry 4 and PostScript to entry 5.
    Take(m_strPcl, 2 * m_nPort, name);
}

void CFontDownloadQueuesModel::TakePostScript(const std::string& name) {
    Take(m_strPostScript, 2 * m_nPort + 1, name);
}

CSelectFontQueueModel::CSelectFontQueueModel(CNetWareConfig* pConfig, std::string server,
                                             std::string current, std::string other)
    : m_pConfig(pConfig),
      m_strServer(std::move(server)),
      m_strSelected(std::move(current)),
      m_strOther(std::move(other)) {
    m_ctl.Add(IDC_QUEUES, CtlKind::List).sorted = true;
    m_ctl.Add(IDC_QUEUES_LABEL, CtlKind::Static);
    m_ctl.Add(IDC_CREATE, CtlKind::Button);
}

void CSelectFontQueueModel::InitControls() {
    m_ctl.ResetItems(IDC_QUEUES);
    m_names.clear();
    m_ctl.AddItem(IDC_QUEUES, Text(kIdsNone));
    uint32_t conn = 0;
    if (NwFindServerConnection(m_strServer.c_str(), 0, &conn, 0) == 0) {
        uint32_t id = 0xFFFFFFFF;
        char name[NW_MAX_BINDERY_NAME] = {};
        // The loop ends on the first nonzero return. If no connection to the server is found, only
        // the no-queue row is listed.
        while (NwScanBinderyObjects(conn, "*", NW_TYPE_QUEUE, &id, name) == 0)
            if (name != m_strOther) Add(name);
    }
    // The list is sorted, so rows are searched by their raw names. With no match, or an empty
    // current name, row 0 stays selected.
    int sel = 0;
    if (!m_strSelected.empty())
        for (int i = 0; i < m_ctl.Count(IDC_QUEUES); ++i)
            if (NameAt(i) == m_strSelected) sel = i;
    m_ctl.SetSel(IDC_QUEUES, sel);
    m_ctl.SetText(IDC_QUEUES_LABEL, FormatNetWareText(kIdsQueuesOn, {m_strServer}));
}

int CSelectFontQueueModel::Add(const std::string& name) {
    m_names.push_back(name);
    // The data is the new size of m_names, so the first queue gets 1 and NameAt reads m_names[0]
    // for it. The data stays with its row when the list sorts, where a row index would not.
    return m_ctl.AddItem(IDC_QUEUES, textcodec::OutsideToUtf8(name), m_names.size());
}

std::string CSelectFontQueueModel::NameAt(int index) const {
    const DWORD_PTR data =
        index >= 0 && index < m_ctl.Count(IDC_QUEUES) ? m_ctl.ItemData(IDC_QUEUES, index) : 0;
    return data ? m_names[data - 1] : std::string();
}

void CSelectFontQueueModel::OnOK() {
    m_strSelected = NameAt(m_ctl.Sel(IDC_QUEUES));
}

void CSelectFontQueueModel::AddCreated(const std::string& name) {
    // The row that Add reports for the new queue becomes the selection.
    m_ctl.SetSel(IDC_QUEUES, Add(name));
}
