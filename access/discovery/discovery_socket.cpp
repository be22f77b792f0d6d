/*
 * Wraps the WinSock calls of one UDP discovery exchange. It opens a broadcast-capable socket bound
 * to any local port, with read and write notices posted to a window. It then sends to a dotted
 * address, reads single datagrams with their sender, and finally drains and closes the socket.
 * Open failures are reported through ReportError with the step's string id and the WinSock error,
 * and return 1.
 */
#include "access/discovery/discovery_socket.h"

#include <arpa/inet.h>

#include <cstring>

#include "access/discovery/discovery_settings.h"
#include "access/env/error_report.h"
#include "res/message_ids.h"
#include "res/string_ids_discovery.h"

namespace {

// Reads the current WinSock error, so it must be called before any other socket call changes that
// error.
int Fail(UINT step) {
    ReportError(static_cast<UINT>(ws::WSAGetLastError()), ERRCAT_WINSOCK, step, ERRCAT_APP, TRUE);
    return 1;
}

}  // namespace

int OpenUdpDatagramSocket(ws::SOCKET* pSocket, HWND hNotify) {
    *pSocket = ws::INVALID_SOCKET;
    const ws::SOCKET s = ws::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == ws::INVALID_SOCKET) return Fail(IDS_ERR_SOCKET_CREATE);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // Port 0 lets the stack choose a free local port, and replies come back to whichever port it
    // chose.
    local.sin_port = 0;
    UINT step = 0;
    const int on = 1;
    if (ws::bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) == ws::SOCKET_ERROR)
        step = IDS_ERR_SOCKET_BIND;
    else if (ws::setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == ws::SOCKET_ERROR)
        step = IDS_ERR_SOCKET_BROADCAST;
    else if (ws::WSAAsyncSelect(s, hNotify, WM_SOCKET_NOTIFY, ws::FD_READ | ws::FD_WRITE) ==
             ws::SOCKET_ERROR)
        step = IDS_ERR_SOCKET_ASYNC;
    if (step != 0) {
        // closesocket may set its own error. Saving and restoring the error makes Fail report the
        // code of the step that actually failed.
        const int error = ws::WSAGetLastError();
        ws::closesocket(s);
        ws::WSASetLastError(error);
        return Fail(step);
    }
    *pSocket = s;
    return 0;
}

int SendUdpDatagram(ws::SOCKET s, const char* address, int port, const BYTE* data, int length) {
    if (length < 0) return 0;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    // A null or non-dotted address returns 1 without sending.
    if (!address || ::inet_pton(AF_INET, address, &to.sin_addr) != 1) return 1;
    const int sent = ws::sendto(s, reinterpret_cast<const char*>(data), length, 0,
                                reinterpret_cast<const sockaddr*>(&to), sizeof to);
    // A partial send counts as failure, as does SOCKET_ERROR.
    return sent == length ? 0 : 1;
}

int SendDiscoveryDatagram(ws::SOCKET s, const char* address, const BYTE* data, int length) {
    return SendUdpDatagram(s, address, g_nDiscoveryPort, data, length);
}

int ReceiveUdpDatagram(ws::SOCKET s, std::string& sender, BYTE* buffer, int size) {
    std::memset(buffer, 0, static_cast<size_t>(size));
    sockaddr_in from{};
    int fromLength = sizeof from;
    const int n = ws::recvfrom(s, reinterpret_cast<char*>(buffer), size, 0,
                               reinterpret_cast<sockaddr*>(&from), &fromLength);
    // Every receive error, including would-block on the asynchronous socket, comes back as -1.
    // Callers then wait for the next notice.
    if (n < 0) return -1;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    sender = text;
    return n;
}

void CloseDatagramSocket(ws::SOCKET s) {
    if (s == ws::INVALID_SOCKET) return;
    // Sending is shut down first, then reads discard queued datagrams until recv returns 0 or an
    // error.
    ws::shutdown(s, ws::SD_SEND);
    char drain[1024];
    // Bounded, so a flood of datagrams cannot hold the close.
    for (int i = 0; i < 4096 && ws::recv(s, drain, sizeof drain, 0) > 0; ++i) {
    }
    // A normal close is tried first. If closesocket fails, a zero-timeout linger is set and the
    // close is repeated.
    ws::LINGER linger{};
    linger.l_onoff = 0;
    ws::setsockopt(s, SOL_SOCKET, SO_LINGER, &linger, sizeof linger);
    if (ws::closesocket(s) == ws::SOCKET_ERROR) {
        linger.l_onoff = 1;
        linger.l_linger = 0;
        ws::setsockopt(s, SOL_SOCKET, SO_LINGER, &linger, sizeof linger);
        ws::closesocket(s);
    }
}
