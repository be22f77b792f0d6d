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

void ForgetDrop(SessionRecord& s) {
    s.arrivalTimes = s.stampsTrusted = s.dropPending = false;
}

// Whether the datagram just read (n its result) was already waiting when the
// last request went out, and so is the one that send drops. Any read but a
// failed one (a reset) settles the drop: what stands behind a datagram that
// arrived after the send arrived later still. Once stamps are trusted, a
// datagram without a known stamp arrived during the read, after the send.
bool TakeDrop(SessionRecord& s, int n, const ws::ArrivalTime& at) {
    if (at.known) s.stampsTrusted = true;
    if (!s.dropPending) return false;
    const bool datagram = n >= 0 || ws::WSAGetLastError() == ws::WSAEMSGSIZE;
    if (!datagram && ws::WSAGetLastError() != ws::WSAEWOULDBLOCK) return false;
    s.dropPending = false;
    return datagram && at.known && at.ns < s.dropBefore;
}

// Drops the datagram waiting on the session's socket before a send: at once,
// or, once the socket's arrival stamps have proved themselves, at the next
// read, which needs no call of its own. A send made while an earlier one's
// drop is still pending settles that one first, looking without reading.
void DropStaleAnswer(SessionRecord& s) {
    char discard[kStaleDiscardSize];
    if (s.dropPending) {
        ws::ArrivalTime at;
        const int n =
            ws::recvfromAt(s.socket, discard, sizeof discard, MSG_PEEK, nullptr, nullptr, &at);
        if (TakeDrop(s, n, at))
            ws::recvfrom(s.socket, discard, sizeof discard, 0, nullptr, nullptr);
        s.dropPending = false;
    }
    if (s.stampsTrusted) {
        s.dropBefore = ws::ArrivalClockNow();
        s.dropPending = true;
        return;
    }
    // The socket never blocks, so a read that finds nothing costs no more
    // than asking first would.
    ws::recvfrom(s.socket, discard, sizeof discard, 0, nullptr, nullptr);
}

// One datagram from the session's socket into buffer, past the one a
// pending drop takes.
int ReadDatagram(SessionRecord& s, char* buffer, int room, sockaddr_storage* from, int* fromLen) {
    if (!s.arrivalTimes) {
        return ws::recvfrom(s.socket, buffer, room, 0, reinterpret_cast<sockaddr*>(from), fromLen);
    }
    const int size = *fromLen;
    ws::ArrivalTime at;
    int n =
        ws::recvfromAt(s.socket, buffer, room, 0, reinterpret_cast<sockaddr*>(from), fromLen, &at);
    if (TakeDrop(s, n, at)) {
        *fromLen = size;
        n = ws::recvfromAt(s.socket, buffer, room, 0, reinterpret_cast<sockaddr*>(from), fromLen,
                           &at);
        TakeDrop(s, n, at);
    }
    return n;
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
    ForgetDrop(s);
    s.arrivalTimes = ws::EnableArrivalTimes(s.socket) == 0;
    f.SetOpen(s, true);
    return SNMPAPI_SUCCESS;
}

smiUINT32 DatagramClose(const DatagramFamily& f, SessionRecord& s) {
    if (s.socket != ws::INVALID_SOCKET) ws::closesocket(s.socket);
    if (s.trapSocket != ws::INVALID_SOCKET) ws::closesocket(s.trapSocket);
    s.socket = s.trapSocket = ws::INVALID_SOCKET;
    ForgetDrop(s);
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
    // waiting datagram is dropped.
    DropStaleAnswer(s);
    sockaddr_storage to = {};
    const int toLen = f.destination(e, &to);
    const int n =
        ws::sendto(s.socket, reinterpret_cast<const char*>(message.ptr),
                   static_cast<int>(message.len), 0, reinterpret_cast<const sockaddr*>(&to), toLen);
    return n == static_cast<int>(message.len) ? SNMPAPI_SUCCESS : SNMPAPI_TRANSPORT_IO;
}

smiUINT32 DatagramReceive(const DatagramFamily& f, SessionRecord& s, EntityRecord& src,
                          EntityRecord& dst, smiOCTETS& buffer) {
    sockaddr_storage from = {};
    int fromLen = sizeof from;
    int n = ws::SOCKET_ERROR;
    if (s.socket != ws::INVALID_SOCKET)
        n = ReadDatagram(s, reinterpret_cast<char*>(buffer.ptr), static_cast<int>(buffer.len),
                         &from, &fromLen);
    if (n < 0 && s.trapSocket != ws::INVALID_SOCKET &&
        (s.socket == ws::INVALID_SOCKET || ws::WSAGetLastError() == ws::WSAEWOULDBLOCK)) {
        fromLen = sizeof from;
        n = ws::recvfrom(s.trapSocket, reinterpret_cast<char*>(buffer.ptr),
                         static_cast<int>(buffer.len), 0, reinterpret_cast<sockaddr*>(&from),
                         &fromLen);
    }
    // A datagram larger than the buffer was there and is gone: a failed
    // receive, which the client must not take for an empty socket (8).
    if (n < 0)
        return ws::WSAGetLastError() == ws::WSAEMSGSIZE ? SNMPAPI_TL_PDU_TOO_BIG
                                                        : SNMPAPI_TRANSPORT_IO;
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
