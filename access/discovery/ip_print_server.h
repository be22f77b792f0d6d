#pragma once
// CIpPrintServer: the record of a unit reached with the discovery datagram
// over UDP, and the reader of the 548-byte discovery reply.

#include <string>

#include "access/discovery/print_server.h"
#include "access/session/snmp_target.h"

class CIpPrintServer : public CPrintServer {
public:
    explicit CIpPrintServer(CPleaseWaitDlg* pWait);

    // Sends the 6-byte request to the query address and waits for its reply.
    int Query(BYTE* pReply) override;
    void ClearInfo() override;
    // The target's address becomes the record's IP address and is asked once;
    // then QueryWithRetry for the rest of the time.
    int QueryTarget(int nSeconds, CSnmpTarget* pTarget) override;
    int GetStatusText(std::string& text, int nPort) override;
    // With an address: QueryAddress once; then Query again while the result
    // is neither 0 nor 2 and fewer than nSeconds whole seconds have passed.
    virtual int QueryWithRetry(int nSeconds, const char* address);

    // The address becomes the record's IP address, then Query.
    int QueryAddress(const char* address);
    int QueryTargetAddress(const CSnmpTarget* pTarget);

    // Reads a reply into the record: 0, or -1 for a short reply or an unknown
    // format (reported as 5306, the record left empty with "Bad Format").
    int ParseReply(const BYTE* reply, size_t length);
    // For replies collected by a pass or a scan: marks the record replied,
    // then ParseReply; 2 when the parse was cancelled, else 0.
    int ParseDiscoveryReply(const BYTE* reply, size_t length);
    // Reads each reported port's printer display and printer id over SNMP
    // with the GET community the unit reported: 0 or the client layer's code
    // (3161 when the user cancelled); on failure the texts stay empty.
    int ReadPrinterIds();

    const char* GetIpAddress() const { return m_szIpAddress; }
    const char* GetQueryAddress() const { return m_pQueryAddress; }
    WORD GetTargetKind() const { return m_nTargetKind; }

    // "Off-line"/"On-line", then ": " and the printer state unless it is 1.
    static std::string PortStatusText(BYTE onlineState, BYTE printerState);

    // The record's IP address text (a command puts back or takes a new one).
    void SetIpAddress(const char* address);

protected:
    char m_szIpAddress[16] = {};
    char m_szSubnetMask[16] = {};
    char m_szGateway[16] = {};
    const char* m_pQueryAddress;
    WORD m_nTargetKind = kTargetUdp;
};
