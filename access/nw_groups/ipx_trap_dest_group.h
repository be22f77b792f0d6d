/*
 * Declares the trap-destination group: an Index whose order matches the constructor's OID list,
 * typed accessors over those indexes, and overrides for probing, refreshing and filing under a
 * formatted section name.
 */
#pragma once
// CIpxTrapDestGroup: the single NetWare (IPX) trap destination, row 1.

#include "access/session/mib_group.h"

class CIpxTrapDestGroup : public CMibGroup {
public:
    enum Index {
        kLevel,
        kNodeAddress,
        kNetworkAddress,
        // Holds the fourth OID's place so the later indexes line up; no accessor reads or writes
        // it.
        kUnshown,
        kPrinterTraps,
        kPortsToTrap,
        kPortCount,
        // Has a variable only after Refresh appends it at a level outside 1 to 3; before that,
        // this index names nothing.
        kSupportedTraps,
    };
    CIpxTrapDestGroup();
    int Probe(CSnmpSession& session, int index) override;
    int Refresh(CSnmpSession& session) override;
    // The trap-destination section id is formatted as NetWareTrapDest1.
    int SaveToFileId(UINT sectionId, const char* file) override;
    int LoadFromFileId(UINT sectionId, const char* file) override;

    int GetNodeAddressHex(std::string& text) const { return GetOctetsHex(kNodeAddress, text); }
    int GetNetworkAddressHex(std::string& text) const {
        return GetOctetsHex(kNetworkAddress, text);
    }
    int GetPrinterTraps(int& n) const { return GetInt(kPrinterTraps, n); }
    int GetPortsToTrap(int& n) const { return GetInt(kPortsToTrap, n); }
    // The count is bounded by kMibMaxPorts.
    int GetPortCount(int& n) const { return GetCount(kPortCount, kMibMaxPorts, n); }
    int GetSupportedTraps(int& n) const { return GetInt(kSupportedTraps, n); }
    int SetNodeAddressHex(const std::string& text) { return SetOctetsHex(kNodeAddress, text); }
    int SetNetworkAddressHex(const std::string& text) {
        return SetOctetsHex(kNetworkAddress, text);
    }
    int SetPrinterTraps(int n) { return SetInt(kPrinterTraps, n); }
    int SetPortsToTrap(int n) { return SetInt(kPortsToTrap, n); }
    static int CheckHex(const std::string& text);

private:
    // Maps the trap-destination id to the formatted NetWare name and any other id to its plain MIB
    // string.
    std::string Section(UINT sectionId) const;
};
