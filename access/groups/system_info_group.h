#pragma once
// CSystemInfoGroup: the print server's identity and general state (product,
// serial number, hardware address, cable, firmware and MIB version, whether a
// reset is needed, network speed).

#include "access/session/mib_group.h"

class CSystemInfoGroup : public CMibGroup {
public:
    enum Index {
        kLevel,
        kProductName,
        kProductNumber,
        kSerialNumber,
        kHwAddress,
        kCableType,
        kDateCode,
        kFwVersion,
        kMibVersion,
        kResetRequired,
        kProtocolCount,
        kIfSpeed,
    };
    CSystemInfoGroup();
    int Probe(CSnmpSession& session, int index) override;

    // The texts are the unit's octets as they are, for a window to show
    // through the text codec.

    int GetProductName(std::string& text) const { return GetValueBytes(kProductName, text); }
    int GetProductNumber(std::string& text) const { return GetValueBytes(kProductNumber, text); }
    int GetSerialNumber(std::string& text) const { return GetValueBytes(kSerialNumber, text); }
    int GetDateCode(std::string& text) const { return GetValueBytes(kDateCode, text); }
    int GetFwVersion(std::string& text) const { return GetValueBytes(kFwVersion, text); }
    int GetHwAddressHex(std::string& text) const;
    int GetCableTypeText(std::string& text) const;
    int GetMibVersionText(std::string& text) const;
    int GetNetSpeedText(std::string& text) const;
    int GetResetRequired(int& n) const { return GetInt(kResetRequired, n); }
    int GetProtocolCount(int& n) const { return GetInt(kProtocolCount, n); }
};
