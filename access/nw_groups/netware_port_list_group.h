#pragma once
// CNetWarePortListGroup: the NetWare level and the device's number of ports,
// with one CNetWarePortGroup per port made at the first successful read. Each
// port is filed in a section of its own (NetWarePort1, ...); the list's own
// two variables are not filed.

#include <memory>
#include <vector>

#include "access/nw_groups/netware_port_group.h"

class CNetWarePortListGroup : public CMibGroup {
public:
    enum Index { kLevel, kPortCount };
    // The most ports a device is taken to have: the printer-number table holds 16.
    static constexpr int kMaxPorts = 16;

    CNetWarePortListGroup();
    int Probe(CSnmpSession& session, int index) override;
    int Refresh(CSnmpSession& session) override;
    int SetModified(CSnmpSession& session) override;
    int SaveToFileId(UINT sectionId, const char* file) override;
    int LoadFromFileId(UINT sectionId, const char* file) override;

    // The device's count as read, at most kMaxPorts.
    int GetPortCount(int& n) const;
    int CheckPort(int port) const;
    CNetWarePortGroup* GetPortGroup(int port) const;

private:
    std::vector<std::unique_ptr<CNetWarePortGroup>> m_ports;
    int m_nPortCount = 0;
};
