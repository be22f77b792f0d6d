/*
 * Manages the device-wide NetWare variables, which grow with the reported MIB level, along with
 * the write-only password and the connection-status table. The constructor lists indexes 0 to
 * kRPrinterServer. Refresh probes the level, appends the rest of that level's indexes once and
 * reads them, then creates the status table on the first successful read and refreshes it. The
 * password variable is appended only inside SetModified, SaveToFileWithPassword and
 * LoadFromFileId, and truncated away before each returns, so ordinary reads never carry it.
 */
#include "access/nw_groups/netware_group.h"

#include <iterator>

#include "res/string_ids_mib.h"
#include "res/string_ids_netware.h"

namespace {

// Kept out of kOids, so no refresh ever lists it; AppendPassword is its only user.
constexpr UINT kOidPassword = 4093;     // .6.3.2.4.5.0
// Paired with instance 1 for kRPrinterServer, so it names port row 1.
constexpr UINT kOidPortColumn5 = 4102;  // .6.3.2.4.10.1.5.

// The variables by index; index 10 is column 5 of port row 1.
constexpr UINT kOids[CNetWareGroup::kVariableCount] = {
    4085, 4086, 4089, 4090, 4091, 4092, 4094, 4095, 4096, 4112, kOidPortColumn5,
    4160, 4161, 4162, 4164, 4165, 4163, 4183,
};

// The last index a level offers; levels outside 1 to 4 (0 too) offer all.
int LastIndexOfLevel(int level) {
    // Example: level 1 ends at kRPrinterServer (10), which the constructor already lists, so
    // Refresh adds nothing; level 2 adds indexes 11 to 13.
    switch (level) {
        case 1:
            return CNetWareGroup::kRPrinterServer;
        case 2:
            return CNetWareGroup::kFlags;
        case 3:
            return CNetWareGroup::kJetAdminMark;
        case 4:
            return CNetWareGroup::kCapabilities;
        default:
            return CNetWareGroup::kSapDisabled;
    }
}

// Indexes answered false are excluded from the base save and load.
bool IsFiled(int index) {
    switch (index) {
        case CNetWareGroup::kLevel:
        case CNetWareGroup::kEnabled:
        case CNetWareGroup::kText:
        case CNetWareGroup::kErrorString:
        case CNetWareGroup::kFlags:
        case CNetWareGroup::kJetAdminMark:
        case CNetWareGroup::kCapabilities:
            return false;
        default:
            return true;
    }
}

}  // namespace

CNetWareGroup::CNetWareGroup() {
    // Only kRPrinterServer gets instance 1; all the others get instance 0.
    for (int i = kLevel; i <= kRPrinterServer; ++i) {
        AddVariable(kOids[i], i == kRPrinterServer ? 1 : 0);
        if (!IsFiled(i)) Exclude(i);
    }
}

CNetWareGroup::~CNetWareGroup() = default;

int CNetWareGroup::Probe(CSnmpSession& session, int) {
    return CMibGroup::Probe(session, kLevel);
}

int CNetWareGroup::Refresh(CSnmpSession& session) {
    int rc = Probe(session, kLevel);
    if (rc != 0) return rc;
    const int last = LastIndexOfLevel(m_nLevel);
    // Starts at the current count, so each index is appended once and a later refresh at the same
    // level appends nothing.
    for (int i = GetVariableCount(); i <= last; ++i) {
        AddVariable(kOids[i]);
        if (!IsFiled(i)) Exclude(i);
    }
    rc = GetAll(session);
    // The table is made once, on the first successful read with a positive row count; GetCount
    // bounds that count by kMaxServerRows.
    if (rc == 0 && !m_pServerTable) {
        int rows = 0;
        if (GetCount(kServerCount, kMaxServerRows, rows) == 0 && rows > 0) {
            m_nServerRows = rows;
            m_pServerTable = std::make_unique<CNetWareServerTable>(m_nServerRows);
        }
    }
    if (rc != 0) {
        m_nLevel = kMibLevelUnknown;
        return rc;
    }
    // The table refreshes only after the group read succeeded, and its result becomes the return.
    if (m_pServerTable) rc = m_pServerTable->Refresh(session);
    return rc;
}

// Returns the new variable's index, loaded with the stored password bytes; every caller truncates
// back to its saved count afterwards.
int CNetWareGroup::AppendPassword() {
    const int i = AddVariable(kOidPassword);
    m_vars[i]->SetBytes(reinterpret_cast<const BYTE*>(m_strPassword.data()), m_strPassword.size());
    return i;
}

int CNetWareGroup::SetModified(CSnmpSession& session) {
    const int count = GetVariableCount();
    // Marking the appended index modified makes the base write send the password with the other
    // changes.
    if (m_bPasswordSet) m_modified[AppendPassword()] = 1;
    int rc = CMibGroup::SetModified(session);
    // Drops the password variable whatever the write result, restoring the list length.
    TruncateVariables(count);
    // Table rows are written only when the group write succeeded.
    if (rc == 0 && m_pServerTable) rc = m_pServerTable->SetModified(session);
    return rc;
}

int CNetWareGroup::SaveToFileWithPassword(UINT sectionId, const char* file,
                                          const std::string& password) {
    // An empty password files no password entry and leaves the stored password untouched.
    if (password.empty()) return SaveToFileId(sectionId, file);
    // The given password stays stored and flagged after the save.
    SetPassword(password);
    const int count = GetVariableCount();
    m_modified[AppendPassword()] = 1;
    int rc = SaveToFileId(sectionId, file);
    TruncateVariables(count);
    return rc;
}

int CNetWareGroup::LoadFromFileId(UINT sectionId, const char* file) {
    const int count = GetVariableCount();
    // Starts the appended variable empty; whatever the load leaves in it becomes the stored
    // password.
    SetPassword("");
    const int i = AppendPassword();
    // Read-only on the device: filed for the record, never restored.
    Exclude(kFrameType);
    Exclude(kServerCount);
    int rc = CMibGroup::LoadFromFileId(sectionId, file);
    Include(kFrameType);
    Include(kServerCount);
    std::vector<BYTE> found;
    m_vars[i]->GetBytes(found);
    m_strPassword.assign(found.begin(), found.end());
    // An empty result counts as no password set.
    m_bPasswordSet = !m_strPassword.empty();
    TruncateVariables(count);
    return rc;
}

int CNetWareGroup::SetPassword(const std::string& text) {
    m_strPassword = text;
    // Even an empty text sets the flag, so a later SetModified sends an empty password.
    m_bPasswordSet = true;
    return 0;
}

int CNetWareGroup::CheckServerRow(int row) const {
    // A row is also out of range while no table exists, as before the first successful Refresh.
    if (row < 0 || row >= m_nServerRows || !m_pServerTable) return kMibRowOutOfRange;
    return 0;
}

int CNetWareGroup::GetServerName(std::string& text, int row) const {
    int rc = CheckServerRow(row);
    return rc != 0 ? rc : m_pServerTable->GetName(text, row);
}

int CNetWareGroup::GetServerStatus(int& status, int row) const {
    int rc = CheckServerRow(row);
    return rc != 0 ? rc : m_pServerTable->GetStatus(status, row);
}

int CNetWareGroup::GetServerStatusText(std::string& text, int row) const {
    int rc = CheckServerRow(row);
    return rc != 0 ? rc : m_pServerTable->GetStatusText(text, row);
}

int CNetWareGroup::SetServerName(const std::string& text, int row) {
    int rc = CheckServerRow(row);
    return rc != 0 ? rc : m_pServerTable->SetName(text, row);
}

int CNetWareGroup::IntText(int index, const CodeName* table, size_t count, std::string& t) const {
    int n = 0;
    int rc = GetInt(index, n);
    // t is left untouched when the read fails.
    if (rc == 0) t = CodeText(n, table, count);
    return rc;
}

int CNetWareGroup::GetFrameTypeText(std::string& t) const {
    // Maps codes to string ids for the frame type in use; the format table adds auto-sense as code
    // 1.
    static const CodeName kFrameTypes[] = {
        {2, IDS_NW_ETHERNET_II},   {3, IDS_NW_ETHERNET_8023}, {4, IDS_NW_ETHERNET_8022},
        {5, IDS_NW_ETHERNET_SNAP}, {6, IDS_NW_TOKEN_RING},    {7, IDS_NW_TOKEN_RING_SNAP},
    };
    return IntText(kFrameType, kFrameTypes, std::size(kFrameTypes), t);
}

int CNetWareGroup::GetFrameFormatText(std::string& t) const {
    static const CodeName kFrameFormats[] = {
        {1, IDS_NW_AUTO_SENSE},      {2, IDS_NW_ETHERNET_II},   {3, IDS_NW_ETHERNET_8023},
        {4, IDS_NW_ETHERNET_8022},   {5, IDS_NW_ETHERNET_SNAP}, {6, IDS_NW_TOKEN_RING},
        {7, IDS_NW_TOKEN_RING_SNAP},
    };
    return IntText(kFrameFormat, kFrameFormats, std::size(kFrameFormats), t);
}

int CNetWareGroup::GetModeText(std::string& t) const {
    static const CodeName kModes[] = {{2, IDS_NW_PSERVER}, {3, IDS_NW_RPRINTER}};
    return IntText(kMode, kModes, std::size(kModes), t);
}

int CNetWareGroup::GetPacketSignatureText(std::string& t) const {
    static const CodeName kSignatures[] = {
        {1, IDS_NW_SIGNATURE_NONE},
        {2, IDS_NW_SIGNATURE_REQUESTED},
        {3, IDS_NW_SIGNATURE_CAPABLE},
        {4, IDS_NW_SIGNATURE_ALWAYS},
    };
    return IntText(kPacketSignature, kSignatures, std::size(kSignatures), t);
}

int CNetWareGroup::GetFlags(int& n) const {
    // A level-1 list stops at kRPrinterServer and never holds kFlags, so 11 is returned without
    // reading.
    if (m_nLevel <= 1) {
        n = 11;
        return 0;
    }
    return GetInt(kFlags, n);
}
