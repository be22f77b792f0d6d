/*
 * Drives one SPX connection to a unit through nonblocking Winsock calls whose notices reach the
 * wait window as WM_SOCKET_NOTIFY, so every wait can be cancelled there. Connect opens and
 * connects the socket, Exchange sends one request and returns the first reply data, and Close
 * releases the socket. Run stores the connection; each command's Execute sends its request through
 * Transact and reads the reply into its own fields. Results are 0, 2 for a cancel, 3 for a timeout
 * where noted, -1 or a Winsock error.
 */
#include "access/discovery/spx_connection.h"

#include <cstdio>
#include <cstring>

#include "access/env/error_report.h"
#include "access/env/please_wait_dlg.h"
#include "platform/core/message_queue.h"
#include "platform/ipx/ipx.h"
#include "res/message_ids.h"

namespace {

// Waits for the socket's next notice, up to the deadline: 0, 2 cancelled, 3 timeout.
int WaitNotice(CPleaseWaitDlg* pWait, DWORD start, DWORD limitMs) {
    // The deadline counts from start, not from this call: with a 2000 ms limit and 1500 ms gone,
    // it waits at most 500 ms.
    const DWORD elapsed = TicksSince(start);
    if (elapsed >= limitMs) return 3;
    const int r = pWait->WaitForMessage(WM_SOCKET_NOTIFY, limitMs - elapsed);
    if (r == CPleaseWaitDlg::kCancelled) return 2;
    if (r == CPleaseWaitDlg::kTimedOut) return 3;
    return 0;
}

}  // namespace

CSpxConnection::~CSpxConnection() {
    Close();
}

int CSpxConnection::Open(const BYTE address[kSpxAddressSize]) {
    return Connect(address);
}

int CSpxConnection::Connect(const BYTE address[kSpxAddressSize]) {
    // A second connect replaces the first socket instead of leaking it.
    Close();
    const ws::SOCKET s = ws::socket(AF_IPX, SOCK_STREAM, ws::NSPROTO_SPX);
    if (s == ws::INVALID_SOCKET) return ws::WSAGetLastError();
    ws::SOCKADDR_IPX local{};
    local.sa_family = AF_IPX;
    int error = 0;
    // Binding to the zeroed local address lets the stack pick the local node and socket.
    // WSAAsyncSelect also makes the socket nonblocking, so connect normally returns
    // WSAEWOULDBLOCK.
    if (ws::bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) == ws::SOCKET_ERROR ||
        ws::WSAAsyncSelect(s, m_pWait->GetSafeHwnd(), WM_SOCKET_NOTIFY,
                           ws::FD_CONNECT | ws::FD_READ | ws::FD_CLOSE) == ws::SOCKET_ERROR)
        error = ws::WSAGetLastError();
    if (error == 0) {
        ws::SOCKADDR_IPX to{};
        to.sa_family = AF_IPX;
        // The 12-byte address is the network number (4 bytes), then the node (6), then the socket
        // (2).
        std::memcpy(to.sa_netnum, address, 4);
        std::memcpy(to.sa_nodenum, address + 4, 6);
        std::memcpy(&to.sa_socket, address + 10, 2);  // already most significant first
        if (ws::connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to) == ws::SOCKET_ERROR) {
            error = ws::WSAGetLastError();
            if (error == ws::WSAEWOULDBLOCK) {
                // Only one notice is awaited; its lParam carries the connect's error, 0 on
                // success.
                const int r = m_pWait->WaitForMessage(WM_SOCKET_NOTIFY, kConnectWaitMs);
                if (r == CPleaseWaitDlg::kCancelled)
                    error = 2;
                else if (r == CPleaseWaitDlg::kTimedOut)
                    error = 3;
                else
                    error = ws::WSAGETSELECTERROR(m_pWait->GetArrivedLParam());
            }
        }
    }
    if (error != 0) {
        // On any failure the new socket is closed, and this object stays without one.
        ws::closesocket(s);
        return error;
    }
    m_socket = s;
    m_bConnected = TRUE;
    return 0;
}

int CSpxConnection::Exchange(const BYTE* request, int length, BYTE* reply, int size,
                             int* replyLength) {
    *replyLength = 0;
    if (!m_bConnected) return -1;
    // A short pump lets a cancel that came before the exchange end it.
    if (m_pWait->WaitForMessage(WM_NULL, kPumpMs) == CPleaseWaitDlg::kCancelled) return 2;
    // Whatever the unit sent unasked is not the answer to this request.
    BYTE stale[kSpxInfoReplySize];
    // The socket is nonblocking, so this ends at the first recv that finds nothing.
    while (ws::recv(m_socket, reinterpret_cast<char*>(stale), sizeof stale, 0) > 0) {
    }
    const char* data = reinterpret_cast<const char*>(request);
    if (ws::send(m_socket, data, length, 0) != length) {
        int error = ws::WSAGetLastError();
        if (error == ws::WSAEWOULDBLOCK) {
            if (m_pWait->WaitForMessage(WM_NULL, kSendRetryMs) == CPleaseWaitDlg::kCancelled)
                return 2;
            // A blocked send is tried once more after a short pump.
            error = ws::send(m_socket, data, length, 0) == length ? 0 : ws::WSAGetLastError();
        }
        if (error != 0) return error;
    }
    // A notice may come for something else (the connect, an earlier read):
    // read, and wait again while time is left.
    std::memset(reply, 0, static_cast<size_t>(size));
    const DWORD start = GetTickCount();
    for (;;) {
        const int n = ws::recv(m_socket, reinterpret_cast<char*>(reply), size, 0);
        if (n > 0) {
            *replyLength = n;
            return 0;
        }
        // 0 means the unit closed the connection.
        if (n == 0 || ws::WSAGetLastError() != ws::WSAEWOULDBLOCK) return -1;
        const int wait = WaitNotice(m_pWait, start, kReplyWaitMs);
        if (wait == 2) return 2;
        if (wait == 3) return -1;
    }
}

void CSpxConnection::Close() {
    if (m_socket == ws::INVALID_SOCKET) return;
    // WSAENOTSOCK means the handle is already gone. Any other failure is reported, and a zero
    // linger then makes the second close abortive.
    if (ws::closesocket(m_socket) == ws::SOCKET_ERROR && ws::WSAGetLastError() != ws::WSAENOTSOCK) {
        char text[40];
        std::snprintf(text, sizeof text, "error close = %i", ws::WSAGetLastError());
        ShowErrorText(text);
        linger off{1, 0};
        ws::setsockopt(m_socket, SOL_SOCKET, SO_LINGER, &off, sizeof off);
        ws::closesocket(m_socket);
    }
    // Reset even when closing failed, so Connect and the destructor do not close it again.
    m_socket = ws::INVALID_SOCKET;
    m_bConnected = FALSE;
}

int CSpxCommand::Run(CSpxConnection* pConnection) {
    m_pConnection = pConnection;
    m_nStatus = Execute();
    return m_nStatus;
}

int CSpxCommand::Transact(const BYTE* request, int length, size_t replySize) {
    if (!m_pConnection) return -1;
    m_reply.fill(0);
    // The smaller of the command's expected size and the buffer, so a reply never overflows
    // m_reply.
    const size_t room = replySize < m_reply.size() ? replySize : m_reply.size();
    return m_pConnection->Exchange(request, length, m_reply.data(), static_cast<int>(room),
                                   &m_nReplyLength);
}

int CSpxInfoCommand::Execute() {
    static const BYTE request[] = {kSpxInfoCommand, 0, '.', ',', ':', '1', 0};
    // A transport result ends Execute unparsed; otherwise only the bytes actually received are
    // read.
    if (const int r = Transact(request, sizeof request, kSpxInfoReplySize)) return r;
    return ReadSpxInfoReply(m_reply.data(), static_cast<size_t>(m_nReplyLength), &m_info);
}

int CSpxConfigCommand::Execute() {
    static const BYTE request[] = {kSpxConfigCommand, 0};
    if (const int r = Transact(request, sizeof request, kSpxReplySize)) return r;
    return ReadSpxConfigReply(m_reply.data(), static_cast<size_t>(m_nReplyLength), &m_config);
}

int CSpxCommunityCommand::Execute() {
    static const BYTE request[] = {kSpxCommunityCommand, 0};
    if (const int r = Transact(request, sizeof request, kSpxReplySize)) return r;
    return ReadSpxCommunityReply(m_reply.data(), static_cast<size_t>(m_nReplyLength), &m_strGet,
                                 &m_strSet);
}

int CSpxPortStatusCommand::Execute() {
    static const BYTE request[] = {kSpxPortStatusCommand, 0};
    if (const int r = Transact(request, sizeof request, kSpxReplySize)) return r;
    return ReadSpxPortStatusReply(m_reply.data(), static_cast<size_t>(m_nReplyLength),
                                  m_strProductNumber, &m_status);
}
