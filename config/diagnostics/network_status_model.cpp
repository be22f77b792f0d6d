/*
 * Builds the Network page's status texts and keeps one group object for each protocol row of the
 * device's table. LoadFromDevice must run first: it fills m_list and the per-protocol groups.
 * InitControls, SelectEntry, Update and WriteReport then only read what it left. FormatStatus is
 * the single path from a protocol type to text, shared by the page and the report, and it returns
 * empty text for any group that was not read. FormatNetWareStatus builds the NetWare text line by
 * line, asking the configuration for each item that its capability bits allow.
 */
#include "config/diagnostics/network_status_model.h"

#include <cstdio>

#include "config/diagnostics/network_status_text.h"
#include "config/diagnostics/pjl_page_model.h"
#include "config/diagnostics/status_report.h"
#include "res/string_table.h"

namespace {

// Formats one line with up to two string arguments into a fixed 1200-byte buffer, so a longer
// result is cut short by snprintf; formats with a single %s simply ignore b.
std::string Line(const char* format, const std::string& a, const std::string& b = {}) {
    char text[1200];
    std::snprintf(text, sizeof text, format, a.c_str(), b.c_str());
    return text;
}

}  // namespace

// A disabled protocol gives only the state line; everything below is written only when the state
// is 2.
std::string FormatNetWareStatus(CNetWareConfigBase& config) {
    int enabled = 0;
    config.GetEnabled(enabled);
    std::string text = FormatStateLine(enabled);
    if (enabled != 2) return text;
    const int level = config.GetNetWareLevel();
    // Levels 1 to 3 use fixed capability sets, and any other level asks the configuration; each
    // bit tested below decides whether one line or block is written.
    DWORD caps = level == 1   ? 0x103FFF
                 : level == 2 ? 0x17FFFF
                 : level == 3 ? 0x1FFFFF
                              : config.GetCapabilities();
    std::string error, mode, frame;
    config.GetErrorString(error);
    text += Line("\r\nError:\t%s\r\n", error);
    if (caps & 0x8) {
        config.GetModeText(mode);
        text += Line("\r\nMode:\t%s\r\n", mode);
    }
    if (caps & 0x4) {
        int servers = 0;
        config.GetServerCount(servers);
        // The blank line comes before the list only when the count is positive; rows with empty
        // names are skipped, so the first named row, not row 0, carries the "File Server Name(s):"
        // label and later ones are only tab-indented.
        if (servers > 0) text += "\r\n";
        bool first = true;
        for (int row = 0; row < servers; ++row) {
            std::string name, status;
            config.GetServerName(name, row);
            if (name.empty()) continue;
            config.GetServerStatusText(status, row);
            text += Line(first ? "File Server Name(s):\t%s  %s\r\n" : "\t%s  %s\r\n", name, status);
            first = false;
        }
    }
    if (caps & 0x10) {
        std::string name;
        config.GetPrintServerName(name);
        text += Line("\r\nPrint Server Name:\t%s\r\n", name);
    }
    if (config.GetMode() != 3) {
        std::string name;
        // The NDS lines need a level above 1 as well as their bit.
        if (level > 1 && (caps & 0x10000)) {
            config.GetNdsFileServer(name);
            text += Line("NDS File Server:\t%s\r\n", name);
        }
        if (level > 1 && (caps & 0x8000)) {
            config.GetNdsTree(name);
            text += Line("NDS Tree:\t%s\r\n", name);
        }
        if (level > 1 && (caps & 0x4000)) {
            config.GetNdsPrintServer(name);
            text += Line("NDS Print Server:\t%s\r\n", name);
        }
        if (caps & 0x40) {
            int tenths = 0;
            config.GetQueueScanTime(tenths);
            char scan[64];
            // The device gives tenths of a second, so a value of 25 prints as "2.5 seconds".
            std::snprintf(scan, sizeof scan, "\r\nQueue Scan Time:\t%.1f seconds", tenths / 10.0);
            text += scan;
        }
    }
    if (caps & 0x1) {
        config.GetFrameTypeText(frame);
        text += Line("\r\nFrame Format:\t%s", frame);
    }
    // Direct printing is reported only above level 2.
    if (level > 2 && (caps & 0x80000))
        text += Line("\r\nIPX/SPX Direct Printing:\t%s",
                     LoadString(config.IsDirectPrintingOn() ? 4254 : 4255).value_or(std::string()));
    text += "\r\n";
    int modeValue = 0;
    // Font queues are listed only when the mode value reads without error and equals 2; the
    // heading is written once, before the first non-empty queue of any port.
    if (config.GetModeValue(modeValue) == 0 && modeValue == 2) {
        bool first = true;
        for (int port = 0; port < config.GetPortCount(); ++port) {
            std::string pcl, postScript;
            config.GetPortFontQueues(port, pcl, postScript);
            // Handed over so that they are not listed again among the queues.
            for (const auto& [queue, kind] :
                 {std::pair{pcl, "PCL"}, std::pair{postScript, "PostScript"}}) {
                // Every queue is handed over, even an empty one, before the empty check; ports
                // print 1-based, so port 0's PCL queue "Q1" reads "Port 1:  Q1 (PCL)".
                config.AddFontQueue(queue);
                if (queue.empty()) continue;
                if (first) text += "\r\nFont Download Queues:\r\n";
                first = false;
                char line[200];
                std::snprintf(line, sizeof line, "\tPort %i:  %s (%s)\r\n", port + 1, queue.c_str(),
                              kind);
                text += line;
            }
        }
    }
    std::string queues;
    // The queue report is appended only when it is produced without error.
    if (config.FormatQueueReport(queues) == 0) text += queues;
    return text;
}

// A failed table refresh returns at once and leaves the groups of the previous load in place. Past
// that point all groups are dropped, so a protocol gone from the table shows empty text. The loop
// stops at the first failing group and returns its code; groups read before it stay. A later row
// of the same type replaces the earlier group, and unknown types are ignored.
int CNetworkStatusModel::LoadFromDevice(CSnmpSession& session, int netWareFlag) {
    int rc = m_list.Refresh(session);
    if (rc != 0) return rc;
    int count = 0;
    rc = m_list.GetProtocolCount(count);
    m_pTcpIp.reset();
    m_pVines.reset();
    m_pLanManager.reset();
    m_pEtherTalk.reset();
    m_pNetWare.reset();
    m_strConnections.clear();
    // A nonzero code from GetProtocolCount skips the loop entirely, so every group stays empty.
    for (int row = 0; row < m_list.GetRowCount() && rc == 0; ++row) {
        int type = 0;
        m_list.GetType(row, type);
        switch (type) {
            case kProtocolTcpIp:
                m_pTcpIp = std::make_unique<CTcpIpGroup>();
                rc = m_pTcpIp->Refresh(session);
                // The connection table is walked only after the TCP/IP group itself was read
                // without error.
                if (rc == 0) m_strConnections = ReadTcpConnections(session);
                break;
            case kProtocolNetWare:
                m_nNetWareFlag = netWareFlag;
                m_pNetWare = CreateNetWareConfig();
                if (netWareFlag != 0) m_pNetWare->ReadAttachedServers();
                // The device's part is read whatever the workstation said,
                // so the row never shows an unread configuration.
                rc = m_pNetWare->LoadFromDevice(&session);
                break;
            case kProtocolLanManager:
                m_pLanManager = std::make_unique<CLanManagerGroup>();
                rc = m_pLanManager->Refresh(session);
                break;
            case kProtocolEtherTalk:
                m_pEtherTalk = std::make_unique<CEtherTalkGroup>();
                rc = m_pEtherTalk->Refresh(session);
                break;
            case kProtocolVines:
                m_pVines = std::make_unique<CVinesGroup>(TRUE);
                rc = m_pVines->Refresh(session);
                break;
            default:
                break;
        }
    }
    return rc;
}

// Registers the page's three controls with m_ctl so that the item and selection calls below can
// address them by ID.
CNetworkStatusModel::CNetworkStatusModel() {
    m_ctl.Add(IDC_NET_PROTOCOL_LABEL, CtlKind::Static);
    m_ctl.Add(IDC_NET_PROTOCOL, CtlKind::Combo);
    m_ctl.Add(IDC_NET_STATUS, CtlKind::Edit);
}

// Only rows whose type lies in 1 to 5 enter the combo, each with its type as item data, so a combo
// index is not a table row.
void CNetworkStatusModel::InitControls() {
    m_ctl.ResetItems(IDC_NET_PROTOCOL);
    for (int row = 0; row < m_list.GetRowCount(); ++row) {
        int type = 0;
        std::string name;
        m_list.GetType(row, type);
        m_list.GetName(row, name);
        if (type >= 1 && type <= 5)
            m_ctl.AddItem(IDC_NET_PROTOCOL, name, static_cast<DWORD_PTR>(type));
    }
    // With no item listed, SelectEntry returns without change and the previous selected type
    // remains.
    SelectEntry(0);
}

void CNetworkStatusModel::SelectEntry(int index) {
    // Indexes outside the combo's items are ignored, which also covers -1 for no selection.
    if (index < 0 || index >= m_ctl.Count(IDC_NET_PROTOCOL)) return;
    m_ctl.SetSel(IDC_NET_PROTOCOL, index);
    m_nSelectedType = static_cast<int>(m_ctl.ItemData(IDC_NET_PROTOCOL, index));
}

void CNetworkStatusModel::Update(bool initialised) {
    // The text is always rebuilt, but it is pushed to the control only once the page is
    // initialised.
    m_strStatus = FormatStatus(m_nSelectedType);
    if (initialised) m_ctl.SetOutside(IDC_NET_STATUS, m_strStatus);
}

std::string CNetworkStatusModel::FormatStatus(int type) {
    switch (type) {
        case kProtocolTcpIp:
            return m_pTcpIp ? FormatTcpIpStatus(*m_pTcpIp, m_strConnections) : std::string();
        case kProtocolNetWare:
            return m_pNetWare ? FormatNetWareStatus(*m_pNetWare) : std::string();
        case kProtocolVines:
            return m_pVines ? FormatVinesStatus(*m_pVines) : std::string();
        case kProtocolLanManager:
            return m_pLanManager ? FormatLanManagerStatus(*m_pLanManager) : std::string();
        case kProtocolEtherTalk:
            return m_pEtherTalk ? FormatEtherTalkStatus(*m_pEtherTalk) : std::string();
        default:
            return {};
    }
}

void CNetworkStatusModel::SetPjlBasePort(CPjlPageModel& pjl) const {
    // The default is kept unless a TCP/IP group was read and its level is at least 5; in that case
    // GetFirstRawPort is given the chance to overwrite it.
    int port = kPjlDefaultBasePort;
    if (m_pTcpIp && m_pTcpIp->GetLevel() >= 5) m_pTcpIp->GetFirstRawPort(port);
    pjl.SetBasePort(port);
}

void CNetworkStatusModel::WriteReport(CReportFile& file) {
    for (int row = 0; row < m_list.GetRowCount(); ++row) {
        int type = 0;
        std::string name;
        m_list.GetType(row, type);
        // Unlike InitControls, which skips such rows, the first row with a type outside 1 to 5
        // ends the report's Network section.
        if (type < 1 || type > 5) break;
        m_list.GetName(row, name);
        file.Write(NetworkSectionHeading(name));
        file.Write(FormatStatus(type));
    }
}
