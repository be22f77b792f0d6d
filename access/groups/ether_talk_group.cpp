/*
 * Registers the protocol-wide variables, all excluded. On the first successful Refresh that
 * reports ports, it reads the port count and makes one port group per port. Refresh and
 * SetModified then handle the group first and each port after it; file save and load touch only
 * the ports.
 */
#include "access/groups/ether_talk_group.h"

#include "res/string_ids_mib.h"

CEtherTalkGroup::CEtherTalkGroup() {
    for (UINT id : {IDS_OID_ET_LEVEL, IDS_OID_ET_ENABLED, IDS_OID_ET_NETWORK, IDS_OID_ET_NODE,
                    IDS_OID_ET_PORT_COUNT, IDS_OID_ET_STATUS})
        AddVariable(id);
    for (int i = kLevel; i <= kStatus; ++i) Exclude(i);
}

int CEtherTalkGroup::Probe(CSnmpSession& session, int) {
    return CMibGroup::Probe(session, kLevel);
}

int CEtherTalkGroup::Refresh(CSnmpSession& session) {
    int rc = CMibGroup::Refresh(session);
    // A failed read marks the level unknown.
    if (rc != 0) {
        m_nLevel = kMibLevelUnknown;
        return rc;
    }
    // Ports are made once. A failed or zero count leaves both the count and the list empty, so the
    // next refresh tries again.
    if (m_ports.empty() && m_nPortCount == 0) {
        int count = 0;
        if (GetPortCount(count) == 0 && count > 0) {
            m_nPortCount = count;
            for (int p = 0; p < count; ++p)
                m_ports.push_back(std::make_unique<CEtherTalkPortGroup>(p));
        }
    }
    for (auto& port : m_ports) {
        rc = port->Refresh(session);
        // The first port failure stops the loop, and its code is returned.
        if (rc != 0) return rc;
    }
    return 0;
}

int CEtherTalkGroup::GetPortCount(int& n) const {
    return GetCount(kPortCount, kMibMaxPorts, n);
}

int CEtherTalkGroup::CheckRow(int port) const {
    if (port < 0 || port >= m_nPortCount) return kMibPortOutOfRange;
    if (port >= static_cast<int>(m_ports.size())) return kMibRowOutOfRange;
    return 0;
}

int CEtherTalkGroup::GetHex(int i, std::string& t) const {
    BYTE octets[kMaxOctets];
    // len goes in as the buffer size and is then given to FormatHex as the octet count.
    DWORD len = sizeof octets;
    int rc = GetOctets(i, octets, len);
    if (rc == 0) t = FormatHex(octets, len);
    return rc;
}

int CEtherTalkGroup::SetModified(CSnmpSession& session) {
    int rc = CMibGroup::SetModified(session);
    if (rc != 0) return rc;
    for (auto& port : m_ports) {
        rc = port->SetModified(session);
        if (rc != 0) return rc;
    }
    return 0;
}

int CEtherTalkGroup::SaveToFileId(UINT sectionId, const char* file) {
    int result = 0;
    // Every port is tried, and the last non-zero code is returned; the group's own variables are
    // not filed here.
    for (auto& port : m_ports) {
        int rc = port->SaveToFileId(sectionId, file);
        if (rc != 0) result = rc;
    }
    return result;
}

int CEtherTalkGroup::LoadFromFileId(UINT sectionId, const char* file) {
    int result = 0;
    for (auto& port : m_ports) {
        int rc = port->LoadFromFileId(sectionId, file);
        if (rc != 0) result = rc;
    }
    return result;
}
