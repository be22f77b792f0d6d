/*
 * Keeps the TCP/IP trap destinations: the group's level, entry count and port count, plus one
 * entry group per device row in m_entries. Refresh reads the group, resizes m_entries to the
 * reported count and refreshes each entry. Row accessors pass CheckRow, then forward to that
 * entry. SetModified sends the entries before the group's own variables.
 */
#include "access/groups/trap_dest_group.h"

#include "res/string_ids_mib.h"

CTrapDestGroup::CTrapDestGroup() {
    for (UINT id : {IDS_OID_TCPIP_LEVEL, IDS_OID_TRAP_COUNT, IDS_OID_PORT_COUNT}) AddVariable(id);
    for (int i : {kLevel, kEntryCount, kPortCount}) Exclude(i);
}

int CTrapDestGroup::Probe(CSnmpSession& session, int) {
    return CMibGroup::Probe(session, kLevel);
}

int CTrapDestGroup::Refresh(CSnmpSession& session) {
    int rc = Probe(session, -1);
    if (rc != 0) return rc;
    // Supported traps is appended once, only when the level lies outside 1 to 3 and nothing past
    // the three base variables has been added yet.
    if ((m_nLevel < 1 || m_nLevel > 3) && GetVariableCount() == kSupportedTraps) {
        AddVariable(IDS_OID_SUPPORTED_TRAPS);
        Exclude(kSupportedTraps);
    }
    rc = GetAll(session);
    if (rc != 0) {
        m_nLevel = kMibLevelUnknown;
        return rc;
    }
    int count = 0;
    // A failed count read is treated as no entries, which empties m_entries.
    if (GetEntryCount(count) != 0) count = 0;
    // Entries are rebuilt only when the count changes; rebuilding replaces every entry object, so
    // values set on the old ones are lost.
    if (static_cast<int>(m_entries.size()) != count) {
        m_entries.clear();
        for (int e = 0; e < count; ++e)
            m_entries.push_back(std::make_unique<CTrapDestEntryGroup>(e));
    }
    for (auto& entry : m_entries) {
        rc = entry->Refresh(session);
        if (rc != 0) return rc;
    }
    return 0;
}

int CTrapDestGroup::CheckRow(int e) const {
    int count = 0;
    if (GetEntryCount(count) != 0) count = 0;
    // Example: the device reports 4 entries but m_entries holds 3 since the last Refresh; e = 3
    // gives kMibRowOutOfRange, while e = 4 or e = -1 gives kMibTrapEntryOutOfRange.
    if (e < 0 || e >= count) return kMibTrapEntryOutOfRange;
    if (e >= static_cast<int>(m_entries.size())) return kMibRowOutOfRange;
    return 0;
}

int CTrapDestGroup::GetAddress(int e, std::string& text) const {
    int rc = CheckRow(e);
    return rc != 0 ? rc : m_entries[e]->GetDottedQuad(CTrapDestEntryGroup::kAddress, text);
}

int CTrapDestGroup::GetPrinterTraps(int e, int& n) const {
    int rc = CheckRow(e);
    return rc != 0 ? rc : m_entries[e]->GetInt(CTrapDestEntryGroup::kPrinterTraps, n);
}

int CTrapDestGroup::GetPortsToTrap(int e, int& n) const {
    int rc = CheckRow(e);
    return rc != 0 ? rc : m_entries[e]->GetInt(CTrapDestEntryGroup::kPortsToTrap, n);
}

int CTrapDestGroup::SetAddress(int e, const std::string& text) {
    int rc = CheckRow(e);
    return rc != 0 ? rc : m_entries[e]->SetDottedQuad(CTrapDestEntryGroup::kAddress, text);
}

int CTrapDestGroup::SetPrinterTraps(int e, int n) {
    int rc = CheckRow(e);
    return rc != 0 ? rc : m_entries[e]->SetInt(CTrapDestEntryGroup::kPrinterTraps, n);
}

int CTrapDestGroup::SetPortsToTrap(int e, int n) {
    int rc = CheckRow(e);
    return rc != 0 ? rc : m_entries[e]->SetInt(CTrapDestEntryGroup::kPortsToTrap, n);
}

int CTrapDestGroup::CheckIpAddress(const std::string& text) {
    BYTE octets[4];
    return ParseDottedQuad(text, octets);
}

int CTrapDestGroup::SetModified(CSnmpSession& session) {
    for (auto& entry : m_entries) {
        int rc = entry->SetModified(session);
        if (rc != 0) return rc;
    }
    return CMibGroup::SetModified(session);
}

int CTrapDestGroup::SaveToFileId(UINT sectionId, const char* file) {
    int result = 0;
    for (auto& entry : m_entries) {
        std::string section = FormatSectionName(sectionId, entry->GetEntry(), IDS_TRAPKIND_TCPIP);
        int rc = entry->SaveToFile(section.c_str(), file);
        // Each later entry is still saved after a failure, and the last failing code is returned.
        if (rc != 0) result = rc;
    }
    return result;
}

int CTrapDestGroup::LoadFromFileId(UINT sectionId, const char* file) {
    int result = 0;
    for (auto& entry : m_entries) {
        std::string section = FormatSectionName(sectionId, entry->GetEntry(), IDS_TRAPKIND_TCPIP);
        int rc = entry->LoadFromFile(section.c_str(), file);
        // A bad tag stops loading at once and leaves later entries as they were; other failures
        // let the rest load.
        if (rc == kMibBadTag) return rc;
        if (rc != 0) result = rc;
    }
    return result;
}
