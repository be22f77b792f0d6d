#pragma once
// CIpxSocket: the IPX datagram socket of the SAP searches. It is opened
// towards one network-node address (the broadcast "00000000-FFFFFFFFFFFF"
// for SAP), allows broadcasts and tells the wait window when a datagram is
// there (WM_SOCKET_NOTIFY).

#include <string>

#include "platform/net/winsock.h"

class CPleaseWaitDlg;

class CIpxSocket {
public:
    CIpxSocket() = default;
    ~CIpxSocket();
    CIpxSocket(const CIpxSocket&) = delete;
    CIpxSocket& operator=(const CIpxSocket&) = delete;

    // address: network, '-', node in hexadecimal; localSocket 0 takes any
    // free number. 0, or the WinSock error (WSAEINVAL for a bad address).
    int Open(const char* address, CPleaseWaitDlg* pWait, WORD localSocket);
    // One datagram to the address at socket number: 0 or the WinSock error.
    int SendTo(WORD socket, const BYTE* data, int length);
    // One datagram without waiting: the byte count, or -1.
    int Receive(BYTE* buffer, int size);
    void Close();
    bool IsOpen() const { return m_socket != ws::INVALID_SOCKET; }

private:
    ws::SOCKET m_socket = ws::INVALID_SOCKET;
    BYTE m_net[4] = {};
    BYTE m_node[6] = {};
};

// Network and node of an address text, each part left-padded with '0':
// false without '-', for a part that is too long or not hexadecimal.
bool ParseIpxAddressText(const std::string& text, BYTE* net4, BYTE* node6);
