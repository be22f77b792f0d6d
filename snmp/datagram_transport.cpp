#include "snmp/datagram_transport.h"

namespace snmpengine {

namespace {

constexpr int kStaleDiscardSize = 1000;

// A socket bound to the family's any-address at port, reads announced to
// the session's target. INVALID_SOCKET on failure.
ws::SOCKET MakeSocket(const DatagramFamily& f, const SessionRecord& s, WORD port) {
    const ws::SOCKET sock = ws::socket(f.af, SOCK_DGRAM, f.protocol);
    if (sock == ws::INVALID_SOCKET) return sock;
    sockaddr_storage local = {};
    const int len = f.bindAddress(port, &local);
    // Reads never wait, also for a session without a target to notify.
    DWORD nonBlocking = 1;
    if (ws::ioctlsocket(sock, FIONBIO, &nonBlocking) != 0 ||
        ws::bind(sock, reinterpret_cast<const sockaddr*>(&local), len) != 0 ||
        ws::WSAAsyncSelect(sock, s.hwnd, s.msg, ws::FD_READ) != 0) {
        ws::closesocket(sock);
        return ws::INVALID_SOCKET;
    }
    return sock;
}

}  // namespace

smiUINT32 DatagramStartup() {
    ws::WSADATA data;
    return ws::WSAStartup(ws::MAKEWORD(1, 1), &data) == 0 ? SNMPAPI_SUCCESS : 0;
}

smiUINT32 DatagramCleanup() {
    ws::WSACleanup();
    return SNMPAPI_SUCCESS;
}

smiUINT32 DatagramOpen(const DatagramFamily& f, SessionRecord& s) {
    // The socket fields serve one family at a time: a session moving to the
    // other family gives up the first one's sockets.
    if (s.udpOpen || s.ipxOpen) {
        if (s.socket != ws::INVALID_SOCKET) ws::closesocket(s.socket);
        if (s.trapSocket != ws::INVALID_SOCKET) ws::closesocket(s.trapSocket);
        s.socket = s.trapSocket = ws::INVALID_SOCKET;
        s.udpOpen = s.ipxOpen = false;
        ws::WSACleanup();
    }
    if (DatagramStartup() != SNMPAPI_SUCCESS) return 0;
    s.socket = MakeSocket(f, s, 0);
    if (s.socket == ws::INVALID_SOCKET) {
        ws::WSACleanup();
        return SNMPAPI_TL_NOT_INITIALIZED;
    }
    s.trapSocket = ws::INVALID_SOCKET;
    f.SetOpen(s, true);
    return SNMPAPI_SUCCESS;
}

smiUINT32 DatagramClose(const DatagramFamily& f, SessionRecord& s) {
    if (s.socket != ws::INVALID_SOCKET) ws::closesocket(s.socket);
    if (s.trapSocket != ws::INVALID_SOCKET) ws::closesocket(s.trapSocket);
    s.socket = s.trapSocket = ws::INVALID_SOCKET;
    if (f.SessionOpen(s)) {
        f.SetOpen(s, false);
        ws::WSACleanup();  // the reference its open took
    }
    return SNMPAPI_SUCCESS;
}

smiUINT32 DatagramSend(const DatagramFamily& f, SessionRecord& s, const EntityRecord& e,
                       const smiOCTETS& message) {
    if (!f.SessionOpen(s)) {
        const smiUINT32 code = DatagramOpen(f, s);
        if (code != SNMPAPI_SUCCESS) return code;
    }
    // A late answer to an earlier request must not pass for this one's: one
    // waiting datagram is dropped. The socket never blocks, so a read that
    // finds nothing costs no more than asking first would.
    char discard[kStaleDiscardSize];
    ws::recvfrom(s.socket, discard, sizeof discard, 0, nullptr, nullptr);
    sockaddr_storage to = {};
    const int toLen = f.destination(e, &to);
    const int n = ws::sendto(s.socket, reinterpret_cast<const char*>(message.ptr),
                             static_cast<int>(message.len), 0,
                             reinterpret_cast<const sockaddr*>(&to), toLen);
    return n == static_cast<int>(message.len) ? SNMPAPI_SUCCESS : SNMPAPI_TRANSPORT_IO;
}

smiUINT32 DatagramReceive(const DatagramFamily& f, SessionRecord& s, EntityRecord& src,
                          EntityRecord& dst, smiOCTETS& buffer) {
    sockaddr_storage from = {};
    int fromLen = sizeof from;
    int n = ws::SOCKET_ERROR;
    if (s.socket != ws::INVALID_SOCKET)
        n = ws::recvfrom(s.socket, reinterpret_cast<char*>(buffer.ptr),
                         static_cast<int>(buffer.len), 0, reinterpret_cast<sockaddr*>(&from),
                         &fromLen);
    if (n < 0 && s.trapSocket != ws::INVALID_SOCKET &&
        (s.socket == ws::INVALID_SOCKET || ws::WSAGetLastError() == ws::WSAEWOULDBLOCK)) {
        fromLen = sizeof from;
        n = ws::recvfrom(s.trapSocket, reinterpret_cast<char*>(buffer.ptr),
                         static_cast<int>(buffer.len), 0, reinterpret_cast<sockaddr*>(&from),
                         &fromLen);
    }
    if (n < 0) return SNMPAPI_TRANSPORT_IO;
    buffer.len = static_cast<smiUINT32>(n);
    src.transport = dst.transport = f.transport;
    f.source(from, &src);
    dst.ipv4 = 0;
    dst.ipx.fill(0);
    return SNMPAPI_SUCCESS;
}

smiUINT32 DatagramRegister(const DatagramFamily& f, SessionRecord& s, smiUINT32 state) {
    if (state != 0) {
        if (!f.SessionOpen(s)) {
            const smiUINT32 code = DatagramOpen(f, s);
            if (code != SNMPAPI_SUCCESS) return code;
        }
        if (state == 1 && s.trapSocket == ws::INVALID_SOCKET) {
            s.trapSocket = MakeSocket(f, s, f.trapPort);
            if (s.trapSocket == ws::INVALID_SOCKET) return SNMPAPI_TL_NOT_AVAILABLE;
        }
    } else if (f.SessionOpen(s) && s.trapSocket != ws::INVALID_SOCKET) {
        ws::closesocket(s.trapSocket);
        s.trapSocket = ws::INVALID_SOCKET;
    }
    return SNMPAPI_SUCCESS;
}

}  // namespace snmpengine
