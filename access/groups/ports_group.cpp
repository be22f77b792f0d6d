/*
 * Reads the port count once, builds one row group per port, and afterwards refreshes only the row
 * groups. Saving, loading and pushing changes walk the row groups in port order.
 */
#include "access/groups/ports_group.h"

#include "res/string_ids_mib.h"

CPortsGroup::CPortsGroup() {
    AddVariable(IDS_OID_PORTS_LEVEL);
    AddVariable(IDS_OID_PORT_COUNT);
    Exclude(kLevel);
    Exclude(kPortCount);
}

int CPortsGroup::Probe(CSnmpSession& session, int) {
    return CMibGroup::Probe(session, kLevel);
}

int CPortsGroup::Refresh(CSnmpSession& session) {
    // While the count is 0, either before the first success or when the device reports none, every
    // Refresh repeats the probe and the scalar read.
    if (m_nPortCount == 0) {
        int rc = Probe(session, -1);
        if (rc != 0) return rc;
        // Levels outside 1 to 4 read the capability variable. The count check keeps it from being
        // appended twice.
        if ((m_nLevel < 1 || m_nLevel > 4) && GetVariableCount() == kCapabilities) {
            AddVariable(IDS_OID_PORT_CAPABILITIES);
            Exclude(kCapabilities);
        }
        rc = GetAll(session);
        int count = 0;
        if (rc == 0) rc = GetCount(kPortCount, kMibMaxPorts, count);
        if (rc != 0) {
            m_nLevel = kMibLevelUnknown;
            return rc;
        }
        m_nPortCount = count;
        // The rows are rebuilt from scratch with zero-based port numbers.
        m_ports.clear();
        for (int p = 0; p < m_nPortCount; ++p)
            m_ports.push_back(std::make_unique<CPortEntryGroup>(p));
    }
    // Stops at the first failing port, leaving later ports unread.
    for (auto& port : m_ports) {
        int rc = port->Refresh(session);
        if (rc != 0) return rc;
    }
    return 0;
}

int CPortsGroup::GetPortCount(int& n) const {
    n = m_nPortCount;
    return 0;
}

int CPortsGroup::GetCapabilityWord(int& word) const {
    // Levels 1 and 2 to 4 return fixed words without reading. Other levels need the capability
    // variable.
    if (m_nLevel == 1) {
        word = 0x18FFF;
        return 0;
    }
    if (m_nLevel >= 2 && m_nLevel <= 4) {
        word = 0x1FFFF;
        return 0;
    }
    return GetInt(kCapabilities, word);
}

int CPortsGroup::CheckRow(int port) const {
    if (port < 0 || port >= m_nPortCount) return kMibPortOutOfRange;
    if (port >= static_cast<int>(m_ports.size())) return kMibRowOutOfRange;
    return 0;
}

CPortEntryGroup* CPortsGroup::GetPortGroup(int port) const {
    return CheckRow(port) == 0 ? m_ports[port].get() : nullptr;
}

int CPortsGroup::SetModified(CSnmpSession& session) {
    for (auto& port : m_ports) {
        int rc = port->SetModified(session);
        if (rc != 0) return rc;
    }
    return 0;
}

int CPortsGroup::SaveToFileId(UINT sectionId, const char* file) {
    int result = 0;
    for (auto& port : m_ports) {
        int rc = port->SaveToFile(FormatSectionName(sectionId, port->GetPort()).c_str(), file);
        // Saving goes on after a failure, and the last nonzero code is returned.
        if (rc != 0) result = rc;
    }
    return result;
}

int CPortsGroup::LoadFromFileId(UINT sectionId, const char* file) {
    int result = 0;
    for (auto& port : m_ports) {
        int rc = port->LoadFromFile(FormatSectionName(sectionId, port->GetPort()).c_str(), file);
        // A bad tag stops loading at once. Other failures are remembered and loading goes on.
        if (rc == kMibBadTag) return rc;
        if (rc != 0) result = rc;
    }
    return result;
}
