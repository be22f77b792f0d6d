/*
 * Reads the TCP/IP level scalars and a list of e-mail trap destinations sized by the entry count
 * it read. Refresh probes first and rebuilds the entry list when the count changes. The accessors
 * check the entry index before reaching an entry group.
 */
#include "access/groups/smtp_trap_dest_group.h"

#include "res/string_ids_mib.h"

CSmtpTrapDestGroup::CSmtpTrapDestGroup() {
    for (UINT id : {IDS_OID_TCPIP_LEVEL, IDS_OID_SMTP_COUNT, IDS_OID_PORT_COUNT,
                    IDS_OID_SUPPORTED_TRAPS, IDS_OID_SMTP_SERVER})
        AddVariable(id);
    for (int i : {kLevel, kEntryCount, kPortCount}) Exclude(i);
}

int CSmtpTrapDestGroup::Probe(CSnmpSession& session, int) {
    return CMibGroup::Probe(session, kLevel);
}

int CSmtpTrapDestGroup::Refresh(CSnmpSession& session) {
    int rc = Probe(session, -1);
    if (rc != 0) return rc;
    // Scalars and entries are read only at trap levels outside 1 to 4.
    bool read = m_nTrapLevel < 1 || m_nTrapLevel > 4;
    if (read) {
        rc = GetAll(session);
        if (rc != 0) {
            m_nLevel = kMibLevelUnknown;
            return rc;
        }
    }
    int count = 0;
    // The count is 0 when the scalars were not read or the entry count is unreadable, which
    // empties the entry list.
    if (!read || GetEntryCount(count) != 0) count = 0;
    // Entries are rebuilt only when the count changes, so existing entries keep the trap level
    // they were built with.
    if (static_cast<int>(m_entries.size()) != count) {
        m_entries.clear();
        for (int e = 0; e < count; ++e)
            m_entries.push_back(std::make_unique<CSmtpTrapDestEntryGroup>(e, m_nTrapLevel));
    }
    for (auto& entry : m_entries) {
        rc = entry->Refresh(session);
        if (rc != 0) {
            // A failed entry read also marks this group's level unknown.
            m_nLevel = kMibLevelUnknown;
            return rc;
        }
    }
    return 0;
}

int CSmtpTrapDestGroup::CheckRow(int e) const {
    int count = 0;
    // An unreadable count is treated as 0, which puts every index out of range.
    if (GetEntryCount(count) != 0) count = 0;
    // Returns kMibTrapEntryOutOfRange past the read count, and kMibRowOutOfRange when the count
    // allows the index but no entry group exists.
    if (e < 0 || e >= count) return kMibTrapEntryOutOfRange;
    if (e >= static_cast<int>(m_entries.size())) return kMibRowOutOfRange;
    return 0;
}

int CSmtpTrapDestGroup::GetAddress(int e, std::string& text) const {
    int rc = CheckRow(e);
    return rc != 0 ? rc : m_entries[e]->GetValueBytes(CSmtpTrapDestEntryGroup::kAddress, text);
}

int CSmtpTrapDestGroup::GetPrinterTraps(int e, int& n) const {
    int rc = CheckRow(e);
    return rc != 0 ? rc : m_entries[e]->GetInt(CSmtpTrapDestEntryGroup::kPrinterTraps, n);
}

int CSmtpTrapDestGroup::GetPortsToTrap(int e, int& n) const {
    int rc = CheckRow(e);
    return rc != 0 ? rc : m_entries[e]->GetInt(CSmtpTrapDestEntryGroup::kPortsToTrap, n);
}

int CSmtpTrapDestGroup::SetAddress(int e, const std::string& text) {
    int rc = CheckRow(e);
    return rc != 0 ? rc : m_entries[e]->SetText(CSmtpTrapDestEntryGroup::kAddress, text);
}

int CSmtpTrapDestGroup::SetPrinterTraps(int e, int n) {
    int rc = CheckRow(e);
    return rc != 0 ? rc : m_entries[e]->SetInt(CSmtpTrapDestEntryGroup::kPrinterTraps, n);
}

int CSmtpTrapDestGroup::SetPortsToTrap(int e, int n) {
    int rc = CheckRow(e);
    return rc != 0 ? rc : m_entries[e]->SetInt(CSmtpTrapDestEntryGroup::kPortsToTrap, n);
}

int CSmtpTrapDestGroup::CheckEmailAddress(const std::string& text) {
    // Only the presence of '@' is checked, so "a@b" passes and "ab" returns kMibBadDottedQuad.
    return text.find('@') == std::string::npos ? kMibBadDottedQuad : 0;
}

int CSmtpTrapDestGroup::SetModified(CSnmpSession& session) {
    // Entries are written before this group's own variables, and the first failure stops the rest.
    for (auto& entry : m_entries) {
        int rc = entry->SetModified(session);
        if (rc != 0) return rc;
    }
    return CMibGroup::SetModified(session);
}

int CSmtpTrapDestGroup::SaveToFileId(UINT sectionId, const char* file) {
    int result = 0;
    for (auto& entry : m_entries) {
        // Section names combine the id, the entry number and the SMTP trap kind.
        std::string section = FormatSectionName(sectionId, entry->GetEntry(), IDS_TRAPKIND_SMTP);
        int rc = entry->SaveToFile(section.c_str(), file);
        if (rc != 0) result = rc;
    }
    return result;
}

int CSmtpTrapDestGroup::LoadFromFileId(UINT sectionId, const char* file) {
    int result = 0;
    for (auto& entry : m_entries) {
        std::string section = FormatSectionName(sectionId, entry->GetEntry(), IDS_TRAPKIND_SMTP);
        int rc = entry->LoadFromFile(section.c_str(), file);
        // A bad tag stops loading at once. Other failures are kept, and the last one is returned.
        if (rc == kMibBadTag) return rc;
        if (rc != 0) result = rc;
    }
    return result;
}
