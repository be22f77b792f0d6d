/*
 * Declares the EtherTalk group. It has protocol-wide accessors over its own variables, and
 * per-port getters and setters that take the port last and forward to the matching
 * CEtherTalkPortGroup through Fwd and FwdSet. Each forwarded call passes CheckRow first, and the
 * port group is touched only when that returns 0. Refresh fills m_nPortCount and m_ports together,
 * once, so before a successful refresh every per-port call fails with kMibPortOutOfRange.
 */
#pragma once
// CEtherTalkGroup: the protocol-wide EtherTalk state, with one
// CEtherTalkPortGroup per port made at the first successful read. All port
// groups are filed under the one EtherTalk section (their keys differ by row).

#include <memory>
#include <vector>

#include "access/groups/ether_talk_port_group.h"

class CEtherTalkGroup : public CMibGroup {
public:
    // The values are variable indices, in the same order the constructor registers the OIDs.
    enum Index { kLevel, kEnabled, kNetworkAddress, kNodeAddress, kPortCount, kStatus };
    CEtherTalkGroup();
    int Probe(CSnmpSession& session, int index) override;
    int Refresh(CSnmpSession& session) override;
    int SetModified(CSnmpSession& session) override;
    int SaveToFileId(UINT sectionId, const char* file) override;
    int LoadFromFileId(UINT sectionId, const char* file) override;

    int GetEnabled(int& n) const { return GetInt(kEnabled, n); }
    int SetEnabled(int n) { return SetInt(kEnabled, n); }
    int GetNetworkAddressHex(std::string& t) const { return GetHex(kNetworkAddress, t); }
    int GetNodeAddressHex(std::string& t) const { return GetHex(kNodeAddress, t); }
    int GetPortCount(int& n) const;
    int GetStatus(std::string& t) const { return GetText(kStatus, t); }
    // Returns kMibPortOutOfRange for a negative port or one at or past the count,
    // kMibRowOutOfRange when the count covers the port but no group exists for it, and 0
    // otherwise.
    int CheckRow(int port) const;
    // The port group of a checked port, or null.
    CEtherTalkPortGroup* GetPortGroup(int port) const {
        return CheckRow(port) == 0 ? m_ports[port].get() : nullptr;
    }

    int GetPortEnabled(int& n, int p) const { return Fwd(p, &CEtherTalkPortGroup::GetEnabled, n); }
    int GetPrinterName(std::string& t, int p) const {
        return Fwd(p, &CEtherTalkPortGroup::GetPrinterName, t);
    }
    int GetCurrentPrinterName(std::string& t, int p) const {
        return Fwd(p, &CEtherTalkPortGroup::GetCurrentPrinterName, t);
    }
    int GetPrinterType1(std::string& t, int p) const {
        return Fwd(p, &CEtherTalkPortGroup::GetPrinterType1, t);
    }
    int GetPrinterType2(std::string& t, int p) const {
        return Fwd(p, &CEtherTalkPortGroup::GetPrinterType2, t);
    }
    int GetZone(std::string& t, int p) const { return Fwd(p, &CEtherTalkPortGroup::GetZone, t); }
    int GetCurrentZone(std::string& t, int p) const {
        return Fwd(p, &CEtherTalkPortGroup::GetCurrentZone, t);
    }
    int SetPortEnabled(int n, int p) { return FwdSet(p, &CEtherTalkPortGroup::SetEnabled, n); }
    int SetPrinterName(const std::string& t, int p) {
        return FwdSet(p, &CEtherTalkPortGroup::SetPrinterName, t);
    }
    int SetPrinterType1(const std::string& t, int p) {
        return FwdSet(p, &CEtherTalkPortGroup::SetPrinterType1, t);
    }
    int SetPrinterType2(const std::string& t, int p) {
        return FwdSet(p, &CEtherTalkPortGroup::SetPrinterType2, t);
    }
    int SetZone(const std::string& t, int p) { return FwdSet(p, &CEtherTalkPortGroup::SetZone, t); }

private:
    int GetHex(int i, std::string& t) const;
    template <typename T>
    int Fwd(int p, int (CEtherTalkPortGroup::*get)(T&) const, T& out) const {
        int rc = CheckRow(p);
        return rc != 0 ? rc : (m_ports[p].get()->*get)(out);
    }
    template <typename T, typename A>
    int FwdSet(int p, int (CEtherTalkPortGroup::*set)(A), const T& value) {
        int rc = CheckRow(p);
        return rc != 0 ? rc : (m_ports[p].get()->*set)(value);
    }

    // The count the device reported, read through GetCount with kMibMaxPorts; 0 until ports are
    // made.
    int m_nPortCount = 0;
    std::vector<std::unique_ptr<CEtherTalkPortGroup>> m_ports;
};
