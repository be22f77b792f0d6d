/*
 * Declares the group for e-mail trap destinations: group-level variables addressed through Index,
 * plus one owned entry group per destination row kept in m_entries. Row accessors take a row
 * number e and report status as an int code. The counts are read through GetCount, with
 * kMibMaxTrapEntries or kMibMaxPorts passed as the bound.
 */
#pragma once
// CSmtpTrapDestGroup: the e-mail (SMTP) trap destinations and the SMTP
// server. The TCP/IP trap level is handed over by the SNMP Traps page.

#include <memory>
#include <vector>

#include "access/groups/smtp_trap_dest_entry_group.h"

class CSmtpTrapDestGroup : public CMibGroup {
public:
    // Index values address the group's own variables; kSmtpServer comes after kSupportedTraps and
    // is read and written either as four IPv4 octets or as dotted text.
    enum Index { kLevel, kEntryCount, kPortCount, kSupportedTraps, kSmtpServer };
    CSmtpTrapDestGroup();
    int Probe(CSnmpSession& session, int index) override;
    int Refresh(CSnmpSession& session) override;
    int SetModified(CSnmpSession& session) override;
    int SaveToFileId(UINT sectionId, const char* file) override;
    int LoadFromFileId(UINT sectionId, const char* file) override;

    int m_nTrapLevel = 0;  // the TCP/IP trap level, given by the page

    int GetEntryCount(int& n) const { return GetCount(kEntryCount, kMibMaxTrapEntries, n); }
    int GetPortCount(int& n) const { return GetCount(kPortCount, kMibMaxPorts, n); }
    int GetSupportedPrinterTraps(int& n) const { return GetInt(kSupportedTraps, n); }
    int GetSmtpServer(std::string& text) const { return GetDottedQuad(kSmtpServer, text); }
    int GetSmtpServerBytes(BYTE o[4]) const { return GetIp4(kSmtpServer, o); }
    int SetSmtpServerBytes(const BYTE o[4]) { return SetIp4(kSmtpServer, o); }
    int GetAddress(int e, std::string& text) const;
    int GetPrinterTraps(int e, int& n) const;
    int GetPortsToTrap(int e, int& n) const;
    int SetAddress(int e, const std::string& text);
    int SetPrinterTraps(int e, int n);
    int SetPortsToTrap(int e, int n);
    int CheckRow(int e) const;
    static int CheckEmailAddress(const std::string& text);
    int GetEntryGroupCount() const { return static_cast<int>(m_entries.size()); }

private:
    std::vector<std::unique_ptr<CSmtpTrapDestEntryGroup>> m_entries;
};
