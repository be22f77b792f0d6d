/*
 * Holds one print server's VINES login, state and routing variables and, once a read has found a
 * service count above zero, a service table group and, if asked for at construction, one status
 * group per row. Refresh probes the level variable, reads everything, builds the row groups on the
 * first good read and then refreshes them in turn. The password variable is appended only for the
 * span of one write, file save or file load and cut off again with TruncateVariables, so the base
 * class's read list never holds it. Writes and file operations handle the login variables before
 * the service table.
 */
#include "access/nw_groups/vines_group.h"

namespace {

constexpr UINT kOidPassword = 4118;  // .6.3.3.4.2.0

// Level, enabled, user name, service count, error text, routing in use,
// configured routing, port count.
constexpr UINT kOids[CVinesGroup::kVariableCount] = {4113, 4114, 4117, 4119,
                                                     4122, 4123, 4116, 4053};

}  // namespace

CVinesGroup::CVinesGroup(BOOL withStatusRows)
    : m_strPasswordOid(ResolveOid(OidText(kOidPassword))),
      m_bWithStatusRows(withStatusRows != FALSE) {
    for (int i = 0; i < kVariableCount; ++i) {
        AddVariable(kOids[i]);
        // Every variable except the user name and the routing in use is left out of file saves and
        // loads. LoadFromFileId also skips the routing in use, so a file restores only the user
        // name and the password.
        if (i != kUserName && i != kRoutingStatus) Exclude(i);
    }
}

CVinesGroup::~CVinesGroup() = default;

int CVinesGroup::Probe(CSnmpSession& session, int) {
    // The index argument is ignored and the level variable is always the probe target, so a caller
    // passing -1 still gets a device read rather than the base class's fixed level of 1.
    return CMibGroup::Probe(session, kLevel);
}

int CVinesGroup::Refresh(CSnmpSession& session) {
    int rc = Probe(session, kLevel);
    if (rc != 0) return rc;
    rc = GetAll(session);
    // The table is built once, from the service count of the first successful read that reports
    // more than zero services, and later refreshes reuse it even if the device's count changes.
    // For example, a count of 9 is cut to 6 by GetServiceCount, giving a table of 12 variables.
    if (rc == 0 && !m_pServiceTable) {
        int rows = 0;
        if (GetServiceCount(rows) == 0 && rows > 0) {
            m_nRows = rows;
            m_pServiceTable = std::make_unique<CVinesServiceTableGroup>(rows);
            if (m_bWithStatusRows)
                for (int r = 0; r < rows; ++r)
                    m_statusGroups.push_back(std::make_unique<CVinesServiceStatusGroup>(r));
        }
    }
    if (rc == 0 && m_pServiceTable) {
        rc = m_pServiceTable->Refresh(session);
        // Status groups are refreshed in row order, and the loop stops at the first failure.
        for (size_t r = 0; rc == 0 && r < m_statusGroups.size(); ++r)
            rc = m_statusGroups[r]->Refresh(session);
    }
    // A failed read is probed again by the next Refresh.
    if (rc != 0) m_nLevel = kMibLevelUnknown;
    return rc;
}

int CVinesGroup::AppendPassword() {
    // The returned index lies just past the group's own variables and is valid only until the
    // caller truncates back to its saved count.
    const int i = AddVariableText(m_strPasswordOid);
    m_vars[i]->SetBytes(reinterpret_cast<const BYTE*>(m_strPassword.data()), m_strPassword.size());
    return i;
}

int CVinesGroup::SetModified(CSnmpSession& session) {
    const int count = GetVariableCount();
    // The password is marked modified so the base write carries it, then removed right after
    // whatever the write's result, so a later read never includes it.
    if (m_bPasswordPending) m_modified[AppendPassword()] = 1;
    int rc = CMibGroup::SetModified(session);
    TruncateVariables(count);
    // The rows go only after the login settings were taken.
    if (rc == 0 && m_pServiceTable) rc = m_pServiceTable->SetModified(session);
    return rc;
}

int CVinesGroup::SetPassword(const std::string& text) {
    if (text.size() > kMaxPassword) return kSnmpNoValue;
    m_strPassword = text;
    m_bPasswordPending = true;
    return 0;
}

int CVinesGroup::SaveToFileWithPassword(UINT sectionId, const char* file,
                                        const std::string& password) {
    int result = 0;
    const int count = GetVariableCount();
    // An empty argument files no password. A valid one is appended and also becomes the pending
    // password for later writes. A too-long one puts the SetPassword error in result and skips the
    // password, but the other values are still saved.
    if (!password.empty()) {
        result = SetPassword(password);
        if (result == 0) AppendPassword();
    }
    int rc = SaveToFileId(sectionId, file);
    // The first error wins, so a password error is not hidden by a good save.
    if (result == 0) result = rc;
    TruncateVariables(count);
    if (m_pServiceTable) {
        rc = m_pServiceTable->SaveToFileId(sectionId, file);
        if (result == 0) result = rc;
    }
    return result;
}

int CVinesGroup::LoadFromFileId(UINT sectionId, const char* file) {
    const int count = GetVariableCount();
    // The password is cleared and an empty value appended for the load to fill. If the file holds
    // none, or an empty one, the group ends with no pending password, so a password set earlier is
    // dropped.
    m_strPassword.clear();
    m_bPasswordPending = true;
    const int i = AppendPassword();
    // The routing in use is skipped for this load only, and Include puts it back so saves still
    // file it.
    Exclude(kRoutingStatus);
    int result = CMibGroup::LoadFromFileId(sectionId, file);
    Include(kRoutingStatus);
    std::vector<BYTE> found;
    m_vars[i]->GetBytes(found);
    TruncateVariables(count);
    m_bPasswordPending = false;
    if (!found.empty()) {
        int rc = SetPassword(std::string(found.begin(), found.end()));
        if (result == 0) result = rc;
    }
    if (m_pServiceTable) {
        int rc = m_pServiceTable->LoadFromFileId(sectionId, file);
        // A service-table load failure is returned at once, ahead of any earlier login error.
        if (rc != 0) return rc;
    }
    return result;
}

int CVinesGroup::CheckRow(int row) const {
    // Rows are bounded by the count the table was built with, not by the device's current count.
    // With no table, every row is out of range.
    if (!m_pServiceTable || row < 0 || row >= m_nRows) return kMibRowOutOfRange;
    return 0;
}

int CVinesGroup::GetServiceName(int row, std::string& text) const {
    int rc = CheckRow(row);
    return rc != 0 ? rc : m_pServiceTable->GetName(row, text);
}

int CVinesGroup::GetServicePort(int row, int& port) const {
    int rc = CheckRow(row);
    return rc != 0 ? rc : m_pServiceTable->GetPort(row, port);
}

int CVinesGroup::SetServiceName(int row, const std::string& text) {
    int rc = CheckRow(row);
    return rc != 0 ? rc : m_pServiceTable->SetName(row, text);
}

int CVinesGroup::SetServicePort(int row, int port) {
    int rc = CheckRow(row);
    return rc != 0 ? rc : m_pServiceTable->SetPort(row, port);
}

CVinesServiceStatusGroup* CVinesGroup::GetServiceStatusGroup(int row) const {
    // The result is null when status rows were not asked for or the table has not been built,
    // because the vector is then empty.
    if (row < 0 || row >= static_cast<int>(m_statusGroups.size())) return nullptr;
    return m_statusGroups[row].get();
}
