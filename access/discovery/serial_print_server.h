#pragma once
// CSerialPrintServer: a unit on a COM port. Its query fetches the 548-byte
// discovery block through the SNMP engine's serial transport and reads it
// with the UDP record's reply reader; its query address is the COM name.

#include "access/discovery/ip_print_server.h"

// "COM" (exactly, upper case) and one digit 1 to 9, nothing more.
bool IsComPortName(const char* name);

class CSerialPrintServer : public CIpPrintServer {
public:
    // The session notification message of the engine.
    static constexpr UINT kSessionMessage = 2561;

    explicit CSerialPrintServer(CPleaseWaitDlg* pWait);

    // 0 answered, 2 cancelled by the user, -1 no answer or failure.
    int Query(BYTE* pReply) override;
    void ClearInfo() override;
    // With a port name: QueryPort once first.
    int QueryWithRetry(int nSeconds, const char* port) override;

    // The name is stored (at most 5 characters), then Query.
    int QueryPort(const char* port);
    const char* GetComPort() const { return m_szComPort; }

private:
    char m_szComPort[6] = {};
};
