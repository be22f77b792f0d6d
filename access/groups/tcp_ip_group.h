/*
 * Declares the TCP/IP group: Index names each variable by its position, with the first eleven
 * added by the constructor and the rest appended by Refresh according to the probed level. Typed
 * getters and setters forward to the base class by index and return its status code. The Bytes
 * forms move four raw octets, while the others use dotted text. Filing hooks let the password
 * travel into and out of files only on request, and two helpers check or clear addresses.
 */
#pragma once
// CTcpIpGroup: the print server's TCP/IP settings and state. Variables that
// exist only at higher TCP/IP levels are appended after the level is probed.
// The Telnet/HTTP password is write-only on the device: it is filed only when
// the user typed one, as the SET community is.

#include "access/session/mib_group.h"

class CTcpIpGroup : public CMibGroup {
public:
    // Positions must match the order of the AddVariable calls: indexes up to kSourceServer come
    // from the constructor, and kTelnetHttpPassword onward from the kAppended table in Refresh,
    // one table entry per index.
    enum Index {
        kIpAddress,
        kAddressMode,
        kSubnetMask,
        kDefaultGateway,
        kTimeoutChecking,
        kLevel,
        kEnabled,
        kErrorText,
        kAddressMethods,
        kAddressSource,
        kSourceServer,
        // Index 11 is the first appended variable and the base from which Refresh indexes
        // kAppended.
        kTelnetHttpPassword,
        kWinsServer,
        kUseDhcpForWins,
        kConnectionTimeout,
        kUnsolicitedArp,
        kFeatureFlags,
        kFirstRawPort,
        kVariable18,
    };
    CTcpIpGroup();
    // Ignores index and always probes kLevel.
    int Probe(CSnmpSession& session, int index) override;
    int Refresh(CSnmpSession& session) override;
    int LoadFromFile(const char* section, const char* file) override;
    // An empty password files the group without it.
    int SaveToFileWithPassword(UINT sectionId, const char* file, const std::string& password);

    int GetIpAddress(std::string& t) const { return GetDottedQuad(kIpAddress, t); }
    int GetSubnetMask(std::string& t) const { return GetDottedQuad(kSubnetMask, t); }
    int GetDefaultGateway(std::string& t) const { return GetDottedQuad(kDefaultGateway, t); }
    int GetSourceServer(std::string& t) const { return GetDottedQuad(kSourceServer, t); }
    int GetWinsServer(std::string& t) const { return GetDottedQuad(kWinsServer, t); }
    int GetErrorText(std::string& t) const { return GetText(kErrorText, t); }
    int GetAddressSourceText(std::string& t) const;
    int GetIpAddressBytes(BYTE o[4]) const { return GetIp4(kIpAddress, o); }
    int GetSubnetMaskBytes(BYTE o[4]) const { return GetIp4(kSubnetMask, o); }
    int GetDefaultGatewayBytes(BYTE o[4]) const { return GetIp4(kDefaultGateway, o); }
    int GetWinsServerBytes(BYTE o[4]) const { return GetIp4(kWinsServer, o); }
    int GetAddressMode(int& n) const { return GetInt(kAddressMode, n); }
    int GetTimeoutChecking(int& n) const { return GetInt(kTimeoutChecking, n); }
    int GetConnectionTimeout(int& n) const { return GetInt(kConnectionTimeout, n); }
    int GetUnsolicitedArp(int& n) const { return GetInt(kUnsolicitedArp, n); }
    int GetEnabled(int& n) const { return GetInt(kEnabled, n); }
    int GetAddressMethods(int& n) const { return GetInt(kAddressMethods, n); }
    int GetUseDhcpForWins(int& n) const { return GetInt(kUseDhcpForWins, n); }
    int GetFirstRawPort(int& n) const { return GetInt(kFirstRawPort, n); }
    int GetFeatureFlags(int& n) const { return GetInt(kFeatureFlags, n); }

    int SetIpAddress(const std::string& t) { return SetDottedQuad(kIpAddress, t); }
    int SetSubnetMask(const std::string& t) { return SetDottedQuad(kSubnetMask, t); }
    int SetDefaultGateway(const std::string& t) { return SetDottedQuad(kDefaultGateway, t); }
    int SetWinsServer(const std::string& t) { return SetDottedQuad(kWinsServer, t); }
    int SetIpAddressBytes(const BYTE o[4]) { return SetIp4(kIpAddress, o); }
    int SetSubnetMaskBytes(const BYTE o[4]) { return SetIp4(kSubnetMask, o); }
    int SetDefaultGatewayBytes(const BYTE o[4]) { return SetIp4(kDefaultGateway, o); }
    int SetWinsServerBytes(const BYTE o[4]) { return SetIp4(kWinsServer, o); }
    int SetAddressMode(int n) { return SetInt(kAddressMode, n); }
    int SetTimeoutChecking(int n) { return SetInt(kTimeoutChecking, n); }
    int SetConnectionTimeout(int n) { return SetInt(kConnectionTimeout, n); }
    int SetUnsolicitedArp(int n) { return SetInt(kUnsolicitedArp, n); }
    int SetFirstRawPort(int n) { return SetInt(kFirstRawPort, n); }
    int SetEnabled(int n) { return SetInt(kEnabled, n); }
    int SetAddressMethods(int n) { return SetInt(kAddressMethods, n); }
    int SetUseDhcpForWins(int n) { return SetInt(kUseDhcpForWins, n); }
    int SetTelnetHttpPassword(const std::string& t) { return SetText(kTelnetHttpPassword, t); }

    // Static: parses the text as a dotted quad and discards the octets, returning only the parse
    // status.
    static int CheckIpAddress(const std::string& text);
    // Empties the IP address, mask, gateway and WINS server values.
    void ClearAddresses();
};
