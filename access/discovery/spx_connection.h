#pragma once
// CSpxConnection: an SPX connection to one print server, on which the SPX
// commands run; every wait is the wait window's, so a cancel ends it (2).
//
// CSpxCommand and its four subclasses: one request, one reply each, read
// by the readers of spx_reply.h.

#include <array>
#include <string>

#include "access/discovery/spx_reply.h"
#include "platform/net/winsock.h"

class CPleaseWaitDlg;

constexpr size_t kSpxAddressSize = 12;  // network 4, node 6, socket 2

class CSpxConnection {
public:
    static constexpr DWORD kConnectWaitMs = 3000;
    static constexpr DWORD kPumpMs = 50;
    static constexpr DWORD kSendRetryMs = 1000;
    static constexpr DWORD kReplyWaitMs = 5000;

    explicit CSpxConnection(CPleaseWaitDlg* pWait) : m_pWait(pWait) {}
    ~CSpxConnection();
    CSpxConnection(const CSpxConnection&) = delete;
    CSpxConnection& operator=(const CSpxConnection&) = delete;

    // 0, 2 cancelled, 3 timeout, or the WinSock error.
    int Open(const BYTE address[kSpxAddressSize]);
    // One request, one reply into buffer (its length in *replyLength): 0,
    // 2 cancelled, -1 nothing could be read, or the WinSock error of the send.
    int Exchange(const BYTE* request, int length, BYTE* reply, int size, int* replyLength);
    void Close();
    BOOL IsConnected() const { return m_bConnected; }
    CPleaseWaitDlg* GetWaitDlg() const { return m_pWait; }

private:
    int Connect(const BYTE address[kSpxAddressSize]);

    CPleaseWaitDlg* m_pWait;
    ws::SOCKET m_socket = ws::INVALID_SOCKET;
    BOOL m_bConnected = FALSE;
};

class CSpxCommand {
public:
    virtual ~CSpxCommand() = default;
    // Runs the command on the connection: 0, or the failing code.
    int Run(CSpxConnection* pConnection);
    int GetStatus() const { return m_nStatus; }
    virtual int Execute() = 0;
    virtual int Undo() { return -1; }

protected:
    // Sends the request and reads the reply into m_reply; 0 or the code.
    int Transact(const BYTE* request, int length, size_t replySize);

    CSpxConnection* m_pConnection = nullptr;
    int m_nStatus = -1;
    std::array<BYTE, kSpxInfoReplySize> m_reply{};
    int m_nReplyLength = 0;
};

class CSpxInfoCommand : public CSpxCommand {
public:
    int Execute() override;
    SpxInfo m_info;
};

class CSpxConfigCommand : public CSpxCommand {
public:
    int Execute() override;
    SpxConfig m_config;
};

class CSpxCommunityCommand : public CSpxCommand {
public:
    int Execute() override;
    std::string m_strGet;
    std::string m_strSet;
};

class CSpxPortStatusCommand : public CSpxCommand {
public:
    explicit CSpxPortStatusCommand(std::string productNumber)
        : m_strProductNumber(std::move(productNumber)) {}
    int Execute() override;
    std::string m_strProductNumber;
    SpxPortStatus m_status;
};
