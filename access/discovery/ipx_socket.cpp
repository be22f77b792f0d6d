/*
 * Parses a network-node address text and keeps one IPX datagram socket towards it. Open binds a
 * local socket number, allows broadcasts and, given a wait window, asks for WM_SOCKET_NOTIFY there
 * when a datagram can be read. SendTo and Receive work only between a successful Open and Close;
 * otherwise they return WSAENOTSOCK and -1.
 */
#include "access/discovery/ipx_socket.h"

#include <arpa/inet.h>

#include <cstring>

#include "access/discovery/spx_reply.h"
#include "access/env/please_wait_dlg.h"
#include "platform/ipx/ipx.h"
#include "res/message_ids.h"

// Each part is left-padded to its full width before conversion: "1A-5" gives net "0000001A" and
// node "000000000005".
bool ParseIpxAddressText(const std::string& text, BYTE* net4, BYTE* node6) {
    const size_t dash = text.find('-');
    if (dash == std::string::npos) return false;
    std::string net = text.substr(0, dash);
    std::string node = text.substr(dash + 1);
    if (net.size() > 8 || node.size() > 12) return false;
    net.insert(0, 8 - net.size(), '0');
    node.insert(0, 12 - node.size(), '0');
    return HexToBytes(net, net4, 4) && HexToBytes(node, node6, 6);
}

CIpxSocket::~CIpxSocket() {
    Close();
}

int CIpxSocket::Open(const char* address, CPleaseWaitDlg* pWait, WORD localSocket) {
    // Closing first lets Open be called again on the same object without keeping the earlier
    // socket; after a failed Open the object stays closed.
    Close();
    if (!address || !ParseIpxAddressText(address, m_net, m_node)) return ws::WSAEINVAL;
    const ws::SOCKET s = ws::socket(AF_IPX, SOCK_DGRAM, ws::NSPROTO_IPX);
    if (s == ws::INVALID_SOCKET) return ws::WSAGetLastError();
    ws::SOCKADDR_IPX local{};
    local.sa_family = AF_IPX;
    local.sa_socket = htons(localSocket);
    const int on = 1;
    int error = 0;
    // The calls run in order and stop at the first failure, so the error is read right after the
    // call that failed; the new socket is then closed and never stored.
    if (ws::bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) == ws::SOCKET_ERROR ||
        ws::setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == ws::SOCKET_ERROR ||
        (pWait && ws::WSAAsyncSelect(s, pWait->GetSafeHwnd(), WM_SOCKET_NOTIFY, ws::FD_READ) ==
                      ws::SOCKET_ERROR))
        error = ws::WSAGetLastError();
    if (error != 0) {
        ws::closesocket(s);
        return error;
    }
    m_socket = s;
    return 0;
}

int CIpxSocket::SendTo(WORD socket, const BYTE* data, int length) {
    if (!IsOpen()) return ws::WSAENOTSOCK;
    ws::SOCKADDR_IPX to{};
    to.sa_family = AF_IPX;
    std::memcpy(to.sa_netnum, m_net, sizeof m_net);
    std::memcpy(to.sa_nodenum, m_node, sizeof m_node);
    to.sa_socket = htons(socket);
    const int sent = ws::sendto(m_socket, reinterpret_cast<const char*>(data), length, 0,
                                reinterpret_cast<const sockaddr*>(&to), sizeof to);
    return sent == length ? 0 : ws::WSAGetLastError();
}

int CIpxSocket::Receive(BYTE* buffer, int size) {
    if (!IsOpen()) return -1;
    // The buffer is cleared first, so bytes past the received count read as zero; the sender's
    // address is not kept.
    std::memset(buffer, 0, static_cast<size_t>(size));
    const int n =
        ws::recvfrom(m_socket, reinterpret_cast<char*>(buffer), size, 0, nullptr, nullptr);
    return n >= 0 ? n : -1;
}

void CIpxSocket::Close() {
    if (!IsOpen()) return;
    ws::closesocket(m_socket);
    // Resetting the handle makes a second Close, including the destructor's, do nothing.
    m_socket = ws::INVALID_SOCKET;
}
