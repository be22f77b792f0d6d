/*
 * Reads the NetWare level and port count once and builds one port group per port. It then
 * refreshes, writes, saves or loads each port in turn. The list's own two variables are excluded
 * from filing.
 */
#include "access/nw_groups/netware_port_list_group.h"

#include "res/string_ids_mib.h"

CNetWarePortListGroup::CNetWarePortListGroup() {
    AddVariable(IDS_OID_NETWARE_LEVEL);
    AddVariable(IDS_OID_PORT_COUNT);
    Exclude(kLevel);
    Exclude(kPortCount);
}

int CNetWarePortListGroup::Probe(CSnmpSession& session, int) {
    return CMibGroup::Probe(session, kLevel);
}

int CNetWarePortListGroup::Refresh(CSnmpSession& session) {
    // Port groups are built only while the count is still 0, so a device reporting 0 ports is
    // probed again on every refresh.
    if (m_nPortCount == 0) {
        int rc = Probe(session, kLevel);
        if (rc != 0) return rc;
        rc = GetAll(session);
        int count = 0;
        if (rc == 0) rc = GetPortCount(count);
        if (rc != 0) {
            m_nLevel = kMibLevelUnknown;
            return rc;
        }
        m_nPortCount = count;
        m_ports.clear();
        // Ports are numbered 0 to count - 1, each addressing device row p + 1.
        for (int p = 0; p < count; ++p) m_ports.push_back(std::make_unique<CNetWarePortGroup>(p));
    }
    for (auto& port : m_ports) {
        int rc = port->Refresh(session);
        // The first failing port stops the loop, and later ports are not refreshed.
        if (rc != 0) return rc;
    }
    return 0;
}

int CNetWarePortListGroup::GetPortCount(int& n) const {
    return GetCount(kPortCount, kMaxPorts, n);
}

int CNetWarePortListGroup::CheckPort(int port) const {
    // A port beyond the count is a port error; a port within the count but without a group is a
    // row error.
    if (port < 0 || port >= m_nPortCount) return kMibPortOutOfRange;
    if (port >= static_cast<int>(m_ports.size())) return kMibRowOutOfRange;
    return 0;
}

CNetWarePortGroup* CNetWarePortListGroup::GetPortGroup(int port) const {
    return CheckPort(port) == 0 ? m_ports[port].get() : nullptr;
}

int CNetWarePortListGroup::SetModified(CSnmpSession& session) {
    for (auto& port : m_ports) {
        int rc = port->SetModified(session);
        if (rc != 0) return rc;
    }
    return 0;
}

int CNetWarePortListGroup::SaveToFileId(UINT sectionId, const char* file) {
    int result = 0;
    for (auto& port : m_ports) {
        int rc = port->SaveToFile(FormatSectionName(sectionId, port->GetPort()).c_str(), file);
        // Every port is still filed, and the last failing port's code is the one returned.
        if (rc != 0) result = rc;
    }
    return result;
}

int CNetWarePortListGroup::LoadFromFileId(UINT sectionId, const char* file) {
    int result = 0;
    for (auto& port : m_ports) {
        int rc = port->LoadFromFile(FormatSectionName(sectionId, port->GetPort()).c_str(), file);
        if (rc != 0) result = rc;
    }
    return result;
}
