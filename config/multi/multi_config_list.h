#pragma once
// CMultiConfigList: the settings that multi-unit configuration writes to
// each chosen print server, one SNMP variable per setting.
//
// OIDs are kept with placeholders, so one list serves units of every device
// line and every port: "0" in front stands for the unit's enterprise prefix
// (g_strEnterpriseOid at Apply), and a per-port setting's trailing "0" for the
// port digit. Apply writes each scalar setting in a SET of its own, in the
// order they were added, then each per-port setting in one SET for every
// port (at most six bindings). A missing variable (noSuchName) is no failure:
// units without NetWare still take the rest.

#include <memory>
#include <string>
#include <vector>

#include "access/session/snmp_var.h"
#include "platform/core/types.h"

class CSnmpSession;

class CMultiConfigList {
public:
    static constexpr int kMaxPorts = 6;

    CMultiConfigList();
    ~CMultiConfigList();
    CMultiConfigList(const CMultiConfigList&) = delete;
    CMultiConfigList& operator=(const CMultiConfigList&) = delete;

    int GetCount() const { return static_cast<int>(m_scalars.size() + m_ports.size()); }
    // port: 1 to 6 writes the per-port settings to that port only; 0 to every
    // port the unit reports. 0, or the last failure's code (a failed
    // port-count read returns at once).
    int Apply(CSnmpSession& session, int port);

    // Bind setting index to the OID of a string id (with the placeholders;
    // suffix follows a scalar OID); 0, or 3332 for a bad index.
    int SetScalarOid(int index, UINT oidId, const char* suffix = "");
    int SetPortOid(int index, UINT oidId);

    // Scalar settings (INTEGER 2/1 for the switches).
    void AddTcpIpEnabled(BOOL on);
    void AddNetWareEnabled(BOOL on);
    void AddEtherTalkEnabled(BOOL on);
    void AddLanManagerEnabled(BOOL on);
    void AddVinesEnabled(BOOL on);
    void AddIpxDirectPrint(BOOL on);
    void AddJetAdminSupport(BOOL on);
    void AddSubnetMask(DWORD address);  // host order: the first number in the high byte
    void AddDefaultGateway(DWORD address);
    void AddWinsServer(DWORD address);
    void AddUseDhcpForWins(BOOL on);  // 1 on, 2 off
    void AddAddressMode(BOOL fromNetwork);
    void AddAddressMethods(int mask);
    void AddUnsolicitedArp(int minutes);
    void AddTimeoutChecking(BOOL on);
    void AddTelnetHttpPassword(const std::string& password);
    void AddFrameFormat(int format);
    void AddQueueScanTime(int tenths);
    void AddPacketSignature(int level);
    void AddDisableSapBroadcast(BOOL on);
    void AddPacketChecksum(BOOL on);
    void AddSystemContact(const std::string& contact);
    void AddFirstTrapDestination(DWORD address);
    void AddGetCommunity(const std::string& community);
    void AddSetCommunity(const std::string& community);
    void AddTrapCommunity(const std::string& community);
    // Per-port settings.
    void AddLanguageSwitching(int mode);
    void AddPrinterType(int type);
    void AddPclSequence(const std::string& sequence);
    void AddPostScriptSequence(const std::string& sequence);
    void AddConfigPageLanguage(int language);
    void AddJobNotification(BOOL on);
    void AddFormsChecking(BOOL on);
    void AddFormNumber(int number);
    void AddPjlStatusSupport(BOOL on);

    // The settings as stored (OIDs with their placeholders), for tests.
    const std::vector<std::unique_ptr<CSnmpVar>>& Scalars() const { return m_scalars; }
    const std::vector<std::unique_ptr<CSnmpVar>>& PortSettings() const { return m_ports; }

private:
    CSnmpVar& NewScalar(UINT oidId, const char* suffix = "");
    CSnmpVar& NewPort(UINT oidId);
    void AddSwitch(UINT oidId, BOOL on);
    void AddInt(UINT oidId, int value);
    void AddText(UINT oidId, const std::string& text);
    void AddAddress(UINT oidId, DWORD address, const char* suffix = "");
    void AddPortInt(UINT oidId, int value);
    void AddPortText(UINT oidId, const std::string& text);

    std::vector<std::unique_ptr<CSnmpVar>> m_scalars;
    std::vector<std::unique_ptr<CSnmpVar>> m_ports;
};
