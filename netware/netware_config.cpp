/*
 * Holds the NetWare side of one print server as the pages edit it: the workstation's attached file
 * servers, the device's NetWare, NDS and port groups, the bindery queue assignments and the
 * font-download queues. ReadAttachedServers must run first: until it has, nothing is sent and
 * NamesFileServer answers false. LoadFromDevice refreshes the groups and keeps three baselines:
 * the values as the unit holds them (for DropUnchangedValues), the mode and printer numbers the
 * pages start from (KeepLoaded), and the device's own mode and numbers, which survive a restore
 * from a file. The Is...Edited checks compare against these, and PrepareSave writes the derived
 * values and drops whatever equals the unit's before SaveToDevice sends ports, NetWare and NDS in
 * that order.
 */
#include "netware/netware_config.h"

#include <algorithm>
#include <cstdio>

#include "access/env/nw_binding.h"
#include "netware/nw_list_sinks.h"
#include "netware/nw_message.h"
#include "netware/print_server_files.h"
#include "res/string_ids_mib.h"
#include "res/string_ids_netware.h"

namespace {
// Values of the mode variable, then the three choices the mode selection holds; a unit in RPrinter
// mode maps to the NPrinter choice when an NDS print-server name is set, else to RPrinter.
constexpr int kPServer = 2;
constexpr int kRPrinter = 3;
constexpr int kSelectPServer = 0, kSelectNPrinter = 1, kSelectRPrinter = 2;
}  // namespace

CNetWareConfig::CNetWareConfig() {
    std::fill(std::begin(m_printerNumbers), std::end(m_printerNumbers), 0);
}

CNetWareConfig::~CNetWareConfig() = default;

// --- The device and files --------------------------------------------------------

int CNetWareConfig::ReadAttachedServers() {
    // Counted so that SaveToDevice and HasUnsavedChanges do nothing before the first read; the
    // client flag is set even when the listing below fails.
    ++m_nReadCount;
    m_nClientUsed = 1;
    uint32_t handles[NW_MAX_CONNECTIONS] = {};
    uint16_t count = 0;
    NWRC rc = NwListConnections(0, handles, NW_MAX_CONNECTIONS, &count);
    if (rc != 0) return rc;
    // m_attached is not cleared, so names are appended to whatever it already holds; a connection
    // that fails either query, or is of another kind, is skipped without an error.
    for (uint16_t i = 0; i < count && i < NW_MAX_CONNECTIONS; ++i) {
        char kind = 0;
        char info[NW_MAX_CONN_INFO] = {};
        char name[NW_MAX_BINDERY_NAME] = {};
        if (NwQueryConnectionKind(handles[i], &kind, info) != 0 || kind != '3') continue;
        if (NwQueryServerName(handles[i], name) != 0) continue;
        m_attached.push_back(name);
    }
    return 0;
}

bool CNetWareConfig::NamesFileServer(const std::string& name) const {
    // False before ReadAttachedServers and for an empty name; any failure of the connection or the
    // bindery lookup also reads as false.
    if (name.empty() || !m_nClientUsed) return false;
    uint32_t conn = 0, id = 0;
    if (NwQueryPrimaryConnection(&conn) != 0) return false;
    return NwLookUpObjectId(conn, name.c_str(), NW_TYPE_FILE_SERVER, &id) == 0;
}

int CNetWareConfig::LoadFromDevice(CSnmpSession* pSession) {
    if (!pSession) return kSnmpNoValue;
    // The groups refresh in order and stop at the first failure; the unit's values are kept right
    // after, before any Set call below marks them modified.
    int rc = m_netWare.Refresh(*pSession);
    if (rc == 0) rc = m_nds.Refresh(*pSession);
    if (rc == 0) rc = m_ports.Refresh(*pSession);
    if (rc != 0) return rc;
    KeepUnitValues();

    m_nLevel = m_netWare.GetLevel();
    m_netWare.GetMode(m_nMode);
    // The mode as read, kept apart because SetMode(kPServer) below may replace m_nMode;
    // PrepareSave restores it when printing is left untouched.
    m_nUnitMode = m_nMode;
    m_netWare.GetPrintServerName(m_strPrintServerName);
    m_strUnitPrintServerName = m_strPrintServerName;
    std::string row0;
    // The default file server is row 0 of the server table, when that row can be read.
    if (m_netWare.GetServerName(row0, 0) == 0) m_strDefaultServer = row0;
    m_ports.GetPortCount(m_nPortCount);
    // Only ports below both the device's count and kMaxPorts are read; the rest keep their
    // numbers.
    for (int p = 0; p < m_nPortCount && p < kMaxPorts; ++p)
        if (CNetWarePortGroup* g = m_ports.GetPortGroup(p))
            g->GetPrinterNumber(m_printerNumbers[p]);

    if (m_nMode == kRPrinter) {
        // With no row-0 server the RPrinter server variable is used instead, dropped again if the
        // client is in use and the name is no file server in the primary bindery.
        if (m_strDefaultServer.empty()) {
            m_netWare.GetRPrinterServer(m_strDefaultServer);
            if (m_nClientUsed && !NamesFileServer(m_strDefaultServer)) m_strDefaultServer.clear();
        }
        std::string ndsName;
        m_nds.GetPrintServerName(ndsName);
        m_nModeSelection = ndsName.empty() ? kSelectRPrinter : kSelectNPrinter;
    } else {
        // Every mode other than RPrinter, an unconfigured one included, goes through SetMode,
        // which also writes the group's mode variable.
        SetMode(kPServer);
        m_nModeSelection = kSelectPServer;
    }
    // The first attached server fills an empty default and counts as a change of it.
    if (m_strDefaultServer.empty() && !m_attached.empty()) {
        m_strDefaultServer = m_attached.front();
        m_nDefaultServerChanged = 1;
    }
    // Levels 1 to 3 get fixed masks; any other level takes the mask the device reports.
    switch (m_nLevel) {
        case 1:
            m_dwCapabilities = 0x103FFF;
            break;
        case 2:
            m_dwCapabilities = 0x17FFFF;
            break;
        case 3:
            m_dwCapabilities = 0x1FFFFF;
            break;
        default: {
            int mask = 0;
            m_netWare.GetCapabilities(mask);
            m_dwCapabilities = static_cast<DWORD>(mask);
        }
    }
    if (m_nLevel == 1) m_nNdsAdmin = 0;
    if (m_nLevel >= 3) {
        int mark = 0, flags = 0;
        m_nJetAdmin = m_netWare.GetJetAdminMark(mark) == 0 && mark == 2;
        m_netWare.GetFlags(flags);
        // Holds the masked bit itself, so 8 or 0 rather than 1 or 0.
        m_nDirectPrintingSupported = flags & 0x8;
    }
    m_assignments.Load(this);  // its failure is reported there
    m_nTotalQueues = 0;
    for (int i = 0; i < m_assignments.GetServerCount(); ++i)
        m_nTotalQueues += m_assignments.GetQueueCount(i);
    // The pages' baseline, then the device's copy that a restore from a file leaves alone; a
    // device load clears the from-file state.
    KeepLoaded();
    m_nDeviceMode = m_nMode;
    std::copy(std::begin(m_printerNumbers), std::end(m_printerNumbers),
              std::begin(m_devicePrinterNumbers));
    m_bFromFile = false;
    m_strLoadedDefaultServer = m_strDefaultServer;
    return 0;
}

void CNetWareConfig::KeepLoaded() {
    m_nLoadedMode = m_nMode;
    std::copy(std::begin(m_printerNumbers), std::end(m_printerNumbers),
              std::begin(m_loadedPrinterNumbers));
}

bool CNetWareConfig::IsPrintingEdited() const {
    // m_bTakenAsEdited starts true, so every printing check is true until SetTakenAsEdited(false).
    return m_bTakenAsEdited || PrintingDiffers();
}

bool CNetWareConfig::PrintingDiffers() const {
    return m_bNdsObjectsEdited || BinderySideDiffers();
}

bool CNetWareConfig::BinderySideDiffers() const {
    if (m_nMode != m_nLoadedMode) return true;
    if (m_assignments.DiffersFromLoaded()) return true;
    // All kMaxPorts slots are compared, including those beyond the device's port count.
    return !std::equal(std::begin(m_printerNumbers), std::end(m_printerNumbers),
                       std::begin(m_loadedPrinterNumbers));
}

bool CNetWareConfig::IsBinderyEdited() const {
    // A file holds no queue assignments: after a restore only its mode and
    // printer numbers, against the unit's, change what the bindery is saved
    // from, so a file that brings back what the unit holds is no change.
    const bool taken = m_bTakenAsEdited && !m_bFromFile;
    // Example: a file restoring PServer mode onto a unit read in RPrinter mode makes this true
    // even with no other edit.
    const bool restored =
        m_bFromFile && (m_nMode != m_nDeviceMode ||
                        !std::equal(std::begin(m_printerNumbers), std::end(m_printerNumbers),
                                    std::begin(m_devicePrinterNumbers)));
    // NDS objects live in the directory: changing them changes no bindery file.
    return taken || restored || BinderySideDiffers() || IsPrintServerRenamed() ||
           m_nPasswordChanged || m_strDefaultServer != m_strLoadedDefaultServer ||
           FontQueuesChanged();
}

int CNetWareConfig::SaveToDevice(CSnmpSession* pSession) {
    // Before ReadAttachedServers this reports success without sending; PrepareSave changes the
    // groups even if a send below then fails.
    if (m_nReadCount == 0) return 0;
    if (!pSession) return kSnmpNoValue;
    PrepareSave();
    int rc = m_ports.SetModified(*pSession);
    if (rc == 0) rc = m_netWare.SetModified(*pSession);
    if (rc == 0) rc = m_nds.SetModified(*pSession);
    return rc;
}

void CNetWareConfig::PrepareSave() {
    if (!IsPrintingEdited()) {
        // The pages set the mode they show (PServer for an unconfigured
        // unit); untouched, the unit keeps its own.
        m_netWare.SetMode(m_nUnitMode);
        m_netWare.ClearModified(CNetWareGroup::kMode);
    }
    if (m_nMode == kRPrinter) {
        // In RPrinter mode the default file server goes into both the RPrinter server variable and
        // port 1's PCL font queue.
        m_netWare.SetRPrinterServer(m_strDefaultServer);
        // One variable seen through two groups: both hold what is sent.
        if (CNetWarePortGroup* first = m_ports.GetPortGroup(0))
            first->SetPclFontQueue(m_strDefaultServer);
    } else if (CNetWarePortGroup* first = m_ports.GetPortGroup(0)) {
        // Variable 10 is port 1's PCL font queue: both writes must agree.
        std::string pcl;
        first->GetPclFontQueue(pcl);
        // A file-server name left in the PCL font queue from RPrinter mode is cleared there, and
        // the RPrinter server variable takes the same value.
        if (NamesFileServer(pcl)) {
            pcl.clear();
            first->SetPclFontQueue(pcl);
        }
        m_netWare.SetRPrinterServer(pcl);
    } else {
        std::string held;
        m_netWare.GetRPrinterServer(held);
        // With no port group only the NetWare group's copy is checked and cleared.
        if (NamesFileServer(held)) m_netWare.SetRPrinterServer("");
    }
    // What the unit holds already is not sent again.
    DropUnchangedValues();
    // The variable both groups hold goes out once, with the port's settings.
    if (CNetWarePortGroup* first = m_ports.GetPortGroup(0);
        first && first->IsModified(CNetWarePortGroup::kPclFontQueue))
        m_netWare.ClearModified(CNetWareGroup::kRPrinterServer);
}

void CNetWareConfig::ForEachUnitGroup(const std::function<void(CLoadedValues&, CMibGroup&)>& f) {
    // Keep and DropUnchanged both pair groups through this one visit, so each snapshot meets the
    // group it was taken from; absent port groups and a missing server table are skipped.
    f(m_unitNetWare, m_netWare);
    f(m_unitNds, m_nds);
    if (CMibGroup* servers = m_netWare.GetServerTable()) f(m_unitServers, *servers);
    for (int p = 0; p < kMaxPorts; ++p)
        if (CNetWarePortGroup* g = m_ports.GetPortGroup(p)) f(m_unitPorts[p], *g);
}

void CNetWareConfig::KeepUnitValues() {
    ForEachUnitGroup([](CLoadedValues& kept, CMibGroup& group) { kept.Keep(group); });
}

void CNetWareConfig::DropUnchangedValues() {
    ForEachUnitGroup([](CLoadedValues& kept, CMibGroup& group) { kept.DropUnchanged(group); });
}

bool CNetWareConfig::HasUnsavedChanges() {
    // Password, NDS and bindery edits count without looking at the groups.
    if (m_nPasswordChanged || m_nNdsModified || IsBinderyEdited()) return true;
    if (m_nReadCount == 0) return false;
    // Puts in the derived values and drops unchanged ones, just as a save would, so the modified
    // flags below show exactly what SaveToDevice would send.
    PrepareSave();
    const auto modified = [](const CMibGroup& g) {
        for (int i = 0; i < g.GetVariableCount(); ++i)
            if (g.IsModified(i)) return true;
        return false;
    };
    if (modified(m_netWare) || modified(m_nds)) return true;
    if (CMibGroup* servers = m_netWare.GetServerTable(); servers && modified(*servers)) return true;
    for (int p = 0; p < kMaxPorts; ++p)
        if (CNetWarePortGroup* g = m_ports.GetPortGroup(p); g && modified(*g)) return true;
    return false;
}

void CNetWareConfig::SetFileRules() {
    // A restored file is held to the limits the pages accept.
    m_netWare.SetFileRule(CNetWareGroup::kPrintServerName, CValueRule::MaxOctets(kMaxBinderyName));
    m_netWare.SetFileRule(CNetWareGroup::kQueueScanTime,
                          CValueRule::Range(kMinQueueScanTime, kMaxQueueScanTime));
    for (int p = 0; p < kMaxPorts; ++p)
        if (CNetWarePortGroup* g = m_ports.GetPortGroup(p)) {
            g->SetFileRule(CNetWarePortGroup::kPrinterNumber, CValueRule::Range(0, kMaxPortNumber));
            g->SetFileRule(CNetWarePortGroup::kFormNumber, CValueRule::Range(0, kMaxPortNumber));
        }
}

int CNetWareConfig::LoadFromFile(const char* file) {
    SetFileRules();
    // All three sections load even after a failure; the first nonzero code is returned. Example:
    // ports 0, NetWare 5, NDS 7 returns 5.
    int first = m_ports.LoadFromFileId(IDS_SECTION_NETWARE_PORT, file);
    int rc = m_netWare.LoadFromFileId(IDS_SECTION_NETWARE, file);
    if (first == 0) first = rc;
    rc = m_nds.LoadFromFileId(IDS_SECTION_NDS, file);
    if (first == 0) first = rc;
    // What the load took from the groups follows the file, or the pages
    // would show and write back the unit's old mode and printer numbers.
    int mode = m_nMode;
    // If the mode cannot be read the current one stays; any value other than RPrinter becomes
    // PServer.
    m_netWare.GetMode(mode);
    std::string ndsName;
    m_nds.GetPrintServerName(ndsName);
    m_nMode = mode == kRPrinter ? kRPrinter : kPServer;
    m_nModeSelection = m_nMode == kPServer ? kSelectPServer
                       : ndsName.empty()   ? kSelectRPrinter
                                           : kSelectNPrinter;
    for (int p = 0; p < m_nPortCount && p < kMaxPorts; ++p)
        if (CNetWarePortGroup* g = m_ports.GetPortGroup(p))
            g->GetPrinterNumber(m_printerNumbers[p]);
    // Cleared first so that only a file carrying an NDS print-server name, on a level 2 or higher
    // unit, leaves NDS configured.
    m_nNdsConfigured = 0;
    TakeNdsConfigured();
    // The file's mode and numbers become the pages' baseline, while m_bFromFile makes
    // IsBinderyEdited compare them against the device's.
    KeepLoaded();
    m_bFromFile = true;
    return first;
}

int CNetWareConfig::SaveToFile(const char* file, const std::string& password) {
    // Same first-failure rule as LoadFromFile; only the NetWare section receives the password.
    int first = m_ports.SaveToFileId(IDS_SECTION_NETWARE_PORT, file);
    int rc = m_netWare.SaveToFileWithPassword(IDS_SECTION_NETWARE, file, password);
    if (first == 0) first = rc;
    rc = m_nds.SaveToFileId(IDS_SECTION_NDS, file);
    if (first == 0) first = rc;
    return first;
}

// --- Mode and names --------------------------------------------------------------

int CNetWareConfig::SetMode(int mode) {
    // Choosing the current mode again is recorded as reaffirmed; m_nMode changes even if the group
    // rejects the value.
    m_nModeReaffirmed = mode == m_nMode;
    m_nMode = mode;
    return m_netWare.SetMode(mode);
}

int CNetWareConfig::SetPrintServerName(const std::string& name) {
    // An unchanged name returns 0 without marking a rename.
    if (name == m_strPrintServerName) return 0;
    m_strPrintServerName = name;
    m_nPrintServerChanged = 1;
    return m_netWare.SetPrintServerName(name);
}

int CNetWareConfig::SetPassword(const std::string& password) {
    // Marked changed even when the same password is given again.
    m_nPasswordChanged = 1;
    m_strPassword = password;
    return m_netWare.SetPassword(password);
}

int CNetWareConfig::GetPassword(std::string& password) const {
    password = m_strPassword;
    return 0;
}

int CNetWareConfig::GetDefaultFileServer(std::string& name) const {
    name = m_strDefaultServer;
    return 0;
}

int CNetWareConfig::SetDefaultFileServer(const std::string& name) {
    m_strDefaultServer = name;
    m_nDefaultServerChanged = 1;
    // Without server rows the name is kept only here, for PrepareSave and the bindery checks.
    if (m_netWare.GetServerRows() == 0) return 0;
    return m_netWare.SetServerName(name, 0);
}

// --- Ports -----------------------------------------------------------------------

int CNetWareConfig::GetPortCount() {
    m_nScratch = 0;
    // A failed read reports zero ports.
    if (m_ports.GetPortCount(m_nScratch) != 0) m_nScratch = 0;
    return m_nScratch;
}

int CNetWareConfig::GetPortFontQueues(int port, std::string& pcl, std::string& postScript) const {
    // Cleared first so that a port without a group yields empty names.
    pcl.clear();
    postScript.clear();
    CNetWarePortGroup* group = m_ports.GetPortGroup(port);
    if (!group) return kMibPortOutOfRange;
    group->GetPclFontQueue(pcl);
    group->GetPostScriptFontQueue(postScript);
    return 0;
}

int CNetWareConfig::GetPrinterNumber(int port) const {
    // Ports outside 0..kMaxPorts-1 read as kNoPrinterNumber (255).
    return port >= 0 && port < kMaxPorts ? m_printerNumbers[port] : kNoPrinterNumber;
}

int CNetWareConfig::SetPrinterNumber(int port, int number) {
    CNetWarePortGroup* group = m_ports.GetPortGroup(port);
    if (!group || port >= kMaxPorts) return kMibPortOutOfRange;
    m_printerNumbers[port] = number;
    // Incremented, so this counts changes rather than holding 1.
    ++m_nPrintServerChanged;
    return group->SetPrinterNumber(number);
}

// --- NetWare group values --------------------------------------------------------

int CNetWareConfig::IsChecksumOn() const {
    int n = 0;
    // 2 means on, as SetChecksum writes 2 for on and 1 for off; a failed read reads as off.
    return m_netWare.GetChecksum(n) == 0 && n == 2;
}

int CNetWareConfig::IsSapDisabled() const {
    int n = 0;
    return m_netWare.GetSapDisabled(n) == 0 && n == 2;
}

int CNetWareConfig::IsDirectPrintingOn() {
    m_nScratch = 0;
    return m_netWare.GetDirectPrinting(m_nScratch) == 0 && m_nScratch == 2;
}

// --- Flags and lists ---------------------------------------------------------------

int CNetWareConfig::QueuesModified(int set) {
    // These flags are only ever set here; calling with 0 just reads them.
    if (set) m_nQueuesModified = 1;
    return m_nQueuesModified;
}

int CNetWareConfig::FontQueuesModified(int set) {
    if (set) m_nFontQueuesChanged = 1;
    return m_nFontQueuesChanged;
}

int CNetWareConfig::NdsModified(int set) {
    if (set) {
        // Also marks NDS objects edited, so printing counts as edited.
        m_nNdsModified = 1;
        m_bNdsObjectsEdited = true;
    }
    return m_nNdsModified;
}

void CNetWareConfig::SetNdsConfigured(int configured) {
    m_nNdsConfigured = configured;
    // A configured NDS moves an RPrinter choice to NPrinter; clearing it does not move the choice
    // back.
    if (configured && m_nModeSelection == kSelectRPrinter) m_nModeSelection = kSelectNPrinter;
}

void CNetWareConfig::TakeNdsConfigured() {
    std::string name;
    if (m_nLevel >= 2 && m_nds.GetPrintServerName(name) == 0 && !name.empty()) SetNdsConfigured(1);
}

int CNetWareConfig::GetAttachedServer(int index, std::string& name) const {
    if (index < 0 || index >= GetAttachedServerCount()) return -1;
    name = m_attached[index];
    return 0;
}

int CNetWareConfig::IsAttached(const std::string& name) const {
    return std::find(m_attached.begin(), m_attached.end(), name) != m_attached.end();
}

int CNetWareConfig::IsDefaultServerAttached() const {
    // With no default set, any attached server counts.
    if (m_strDefaultServer.empty()) return !m_attached.empty();
    return IsAttached(m_strDefaultServer);
}

int CNetWareConfig::AddFontQueue(const std::string& name) {
    // The pages' starting point: what they are compared with at the save.
    m_assignments.RemoveFontQueue(name);
    // The queue is removed from the assignments and that state made the baseline, and the name
    // goes into both lists, so FontQueuesChanged and DiffersFromLoaded stay false.
    m_assignments.KeepLoaded();
    m_fontQueues.push_back(name);
    m_loadedFontQueues.push_back(name);
    return 0;
}

int CNetWareConfig::SetFontQueue(int index, const std::string& name) {
    if (index < 0 || index >= static_cast<int>(m_fontQueues.size())) return kMibRowOutOfRange;
    // Only the current list changes, which FontQueuesChanged then reports.
    m_fontQueues[index] = name;
    return 0;
}

// --- Bindery queue assignments -------------------------------------------------------

int CNetWareConfig::AssignQueue(const std::string& server, const std::string& queue,
                                int& serverIndex, int& queueIndex) {
    return m_assignments.AddQueue(server, queue, serverIndex, queueIndex);
}

CQueueEntry* CNetWareConfig::GetQueueEntry(int serverIndex, int queueIndex) const {
    return m_assignments.GetQueueEntry(serverIndex, queueIndex);
}

int CNetWareConfig::GetQueueServerName(int index, std::string& name) const {
    return m_assignments.GetServerName(index, name);
}

int CNetWareConfig::IsServerAccessible(int index) const {
    return m_assignments.IsServerAccessible(index);
}

int CNetWareConfig::SaveQueueAssignments() {
    // A look, or changes taken back, write nothing and ask for no reset.
    if (!IsBinderyEdited()) {
        m_nQueuesModified = 0;
        return 0;
    }
    for (const auto& font : m_fontQueues) {
        // A font queue that is also serviced as a print queue on the default server stops the save
        // after a message; its string id is returned and nothing is written.
        if (font.empty() || !m_assignments.IsServicedOn(m_strDefaultServer, font)) continue;
        NetWareMessageBox(IDS_NW_FONT_AND_PRINT_QUEUE, {font});
        return IDS_NW_FONT_AND_PRINT_QUEUE;
    }
    // Set before the result of Save is known.
    m_nQueuesModified = 1;
    return m_assignments.Save();
}

int CNetWareConfig::FormatQueueReport(std::string& text) {
    // Appends to text; servers with no queues are left out, inaccessible ones get one line, and
    // only serviced queues are listed with 1-based ports, so port 0 prints as "Port 1: ".
    for (int i = 0; i < m_assignments.GetServerCount(); ++i) {
        CFileServerEntry* s = m_assignments.GetServer(i);
        if (s->GetQueueCount() == 0) continue;
        text += "\r\nQueues On Server:  " + s->GetName() + "\r\n";
        if (!s->IsAccessible()) {
            text += "\t    <No Access>\r\n";
            continue;
        }
        for (int q = 0; q < s->GetQueueCount(); ++q) {
            CQueueEntry* e = s->GetQueue(q);
            if (!e->IsServiced()) continue;
            char line[32];
            std::snprintf(line, sizeof line, "\tPort %i: ", e->GetPort() + 1);
            text += line + e->GetName() + "\r\n";
        }
    }
    return 0;
}

// --- List fillers ------------------------------------------------------------------

namespace {
// Item data: node type in the top byte, port index from bit 16, server index in bits 8 to 15,
// queue index in the low byte. Example: server 2, queue 5 is 0x03000205.
constexpr DWORD kPortNode = 0x01000000, kServerNode = 0x02000000, kQueueNode = 0x03000000;
constexpr int kServerImage = 0, kQueueImage = 1, kPortImage = 2;
}  // namespace

void CNetWareConfig::FillServerCombo(CNwComboSink& combo) const {
    for (int i = 0; i < GetAttachedServerCount(); ++i) {
        const int index = combo.AddString(m_attached[i]);
        // The item data is the index into m_attached, so it stays right whatever order the combo
        // keeps.
        if (index >= 0) combo.SetItemData(index, static_cast<DWORD>(i));
    }
}

void CNetWareConfig::FillServerQueueTree(CNwTreeSink& tree) const {
    tree.DeleteAll();
    for (int i = 0; i < GetAttachedServerCount(); ++i) {
        auto server = tree.Insert(nullptr, m_attached[i], kServerImage,
                                  kServerNode | static_cast<DWORD>(i) << 8);
        uint32_t conn = 0;
        // A server whose connection cannot be found still shows, with no queues under it.
        if (NwFindServerConnection(m_attached[i].c_str(), 0, &conn, 0) != 0) continue;
        uint32_t id = 0xFFFFFFFF;
        char name[NW_MAX_BINDERY_NAME] = {};
        while (NwScanBinderyObjects(conn, "*", NW_TYPE_QUEUE, &id, name) == 0)
            tree.Insert(server, name, kQueueImage, kQueueNode);
    }
}

void CNetWareConfig::FillAssignmentTree(CNwTreeSink& tree, BOOL keepRoots) {
    CNwTreeSink::Item top = nullptr;
    // With keepRoots the port nodes go under the first existing root instead of a cleared tree.
    if (keepRoots)
        top = tree.FirstRoot();
    else
        tree.DeleteAll();
    // At least one port node, even when the port count reads as 0.
    const int ports = std::max(GetPortCount(), 1);
    std::vector<CNwTreeSink::Item> portNodes;
    for (int p = 0; p < ports; ++p) {
        const std::string text = FormatSectionName(IDS_NW_PORT_FORMAT, p);
        portNodes.push_back(
            tree.Insert(top, text, kPortImage, kPortNode | static_cast<DWORD>(p) << 16));
    }
    // Recomputed as the serviced total while the tree is built.
    m_nTotalQueues = 0;
    for (int s = 0; s < m_assignments.GetServerCount(); ++s) {
        CFileServerEntry* entry = m_assignments.GetServer(s);
        m_nTotalQueues += entry->GetServicedCount();
        std::vector<CNwTreeSink::Item> serverNodes(ports, nullptr);
        for (int q = 0; q < entry->GetQueueCount(); ++q) {
            CQueueEntry* queue = entry->GetQueue(q);
            if (!queue->IsServiced()) continue;
            // A port the device does not have shows under port 1.
            const int port = queue->GetPort() < ports ? queue->GetPort() : 0;
            // Each server gets one node per port, created when its first serviced queue on that
            // port appears.
            if (!serverNodes[port])
                serverNodes[port] = tree.Insert(portNodes[port], entry->GetName(), kServerImage,
                                                kServerNode | static_cast<DWORD>(s) << 8);
            tree.Insert(serverNodes[port], queue->GetName(), kQueueImage,
                        kQueueNode | static_cast<DWORD>(s) << 8 | static_cast<DWORD>(q & 0xFF));
        }
    }
}
