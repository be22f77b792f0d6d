/*
 * Declares the Token-Ring group. Index names each variable by the position at which the
 * constructor adds it, typed accessors forward to the base class by index and return its status
 * code, and CheckLocalAddress validates text statically.
 */
#pragma once
// CTokenRingGroup: the Token-Ring settings. A device without Token Ring
// answers its level with noSuchName (3157), which the sheet takes as "none".

#include "access/session/mib_group.h"

class CTokenRingGroup : public CMibGroup {
public:
    enum Index {
        kLevel,
        kState,
        kPriority,
        kEarlyTokenRelease,
        kPacketSize,
        kRouting,
        kSpeed,
        kLocalAddress,
    };
    CTokenRingGroup();
    int Probe(CSnmpSession& session, int index) override;

    int GetPriority(int& n) const { return GetInt(kPriority, n); }
    int GetEarlyTokenRelease(int& n) const { return GetInt(kEarlyTokenRelease, n); }
    int GetPacketSize(int& n) const { return GetInt(kPacketSize, n); }
    int GetRouting(int& n) const { return GetInt(kRouting, n); }
    // The local address is read and written as hexadecimal digit text rather than as raw octets.
    int GetLocalAddressHex(std::string& t) const { return GetOctetsHex(kLocalAddress, t); }
    int GetSpeedMbps(int& n) const;
    int SetPriority(int n) { return SetInt(kPriority, n); }
    int SetEarlyTokenRelease(int n) { return SetInt(kEarlyTokenRelease, n); }
    int SetPacketSize(int n) { return SetInt(kPacketSize, n); }
    int SetRouting(int n) { return SetInt(kRouting, n); }
    int SetLocalAddressHex(const std::string& t) { return SetOctetsHex(kLocalAddress, t); }
    // Needs no instance, so text can be checked before SetLocalAddressHex is called.
    static int CheckLocalAddress(const std::string& t);
};
