// The AF_IPX socket provider: IPX datagrams through a hub endpoint, SPX as
// length-prefixed TCP on loopback.
//
// SPX on the wire of the TCP connection: the connecting side first sends its
// own 12-octet IPX address (so the accepting side knows its peer), then every
// SPX packet as a 2-octet length, most significant first, and the packet.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

#include "platform/ipx/ipx.h"
#include "platform/ipx/ipx_endpoint.h"
#include "platform/net/errno_map.h"
#include "platform/net/send_guard.h"
#include "platform/net/socket_provider.h"

namespace ipx {

namespace {

using ws::CSocketRecord;

// Accept waits this long for each piece of the preamble, so one that arrives in several pieces can
// take longer in total.
constexpr int kPreambleWaitMs = 1000;
// How long Connect waits for a TCP connect still in progress.
constexpr int kConnectWaitMs = 1000;
// One overall deadline for a whole WriteAll, counted from its start.
constexpr int kSendWaitMs = 2000;
// The length prefix has two octets, so no SPX packet can be longer.
constexpr std::size_t kMaxSpxPacket = 0xFFFF;

// The state of one socket, attached to the record's m_extra by Open or Accept. Datagram sockets
// use m_endpoint and the default destination, SPX sockets the fields below them. m_lock keeps
// calls from several threads on one socket apart.
struct CIpxState : ws::CProviderState {
    std::mutex m_lock;
    // Datagram sockets.
    CIpxEndpoint m_endpoint;
    // Set by Connect on a datagram socket. SendTo uses it when no address is given, and
    // GetPeerName reports it.
    bool m_hasDefault = false;
    IpxAddress m_defaultDest;
    // SPX sockets.
    CHubLink m_control;  // the listener's registration lives on it
    // True once a local address is chosen, by Bind or by the implicit bind in Connect; Listen
    // requires it.
    bool m_bound = false;
    IpxAddress m_local;
    // Set by Connect on the connecting side and by Accept on the accepted one.
    bool m_hasPeer = false;
    IpxAddress m_peer;
    // The SPX packet being received: its length octets, then its payload.
    std::uint8_t m_length[2] = {};
    std::size_t m_lengthGot = 0;
    std::vector<std::uint8_t> m_packet;
    std::size_t m_packetGot = 0;
};

// m_extra must hold a CIpxState, so this is only valid after Open or Accept succeeded.
CIpxState& StateOf(CSocketRecord& s) {
    return static_cast<CIpxState&>(*s.m_extra);
}

// Open has refused every other type, so anything that is not SOCK_DGRAM is SPX here.
bool IsDatagram(const CSocketRecord& s) {
    return s.m_type == SOCK_DGRAM;
}

// Waits for the given events and restarts after EINTR with the full timeout.
int PollFor(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int r = ::poll(&p, 1, timeoutMs);
        if (r >= 0 || errno != EINTR) return r;
    }
}

// The caller's address as ours: WSAEFAULT or WSAEAFNOSUPPORT when it is not one.
int ReadName(const sockaddr* name, int nameLen, IpxAddress* out) {
    // The name must be at least as large as SOCKADDR_IPX. It is copied to a local first, so the
    // caller's alignment does not matter.
    if (!name || nameLen < static_cast<int>(sizeof(ws::SOCKADDR_IPX))) return ws::WSAEFAULT;
    ws::SOCKADDR_IPX a;
    std::memcpy(&a, name, sizeof a);
    if (a.sa_family != AF_IPX) return ws::WSAEAFNOSUPPORT;
    *out = FromSockAddr(a);
    return 0;
}

// Gives negated errors, unlike ReadName, and sets nameLen to the size written.
int WriteName(const IpxAddress& a, sockaddr* name, int* nameLen) {
    if (!name || !nameLen || *nameLen < static_cast<int>(sizeof(ws::SOCKADDR_IPX)))
        return -ws::WSAEFAULT;
    const ws::SOCKADDR_IPX out = ToSockAddr(a);
    std::memcpy(name, &out, sizeof out);
    *nameLen = sizeof out;
    return 0;
}

// Writes all of data within kSendWaitMs: a partial SPX frame would break the stream.
int WriteAll(int fd, const std::uint8_t* data, std::size_t size, bool mayBlockFirst) {
    // With mayBlockFirst false, would-block before the first octet gives -WSAEWOULDBLOCK with
    // nothing sent. Once any octet has gone, it keeps waiting for room until the deadline, because
    // half a frame cannot be taken back.
    std::size_t done = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSendWaitMs);
    while (done < size) {
        const ssize_t n = ::send(fd, data + done, size - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (done == 0 && !mayBlockFirst) return -ws::WSAEWOULDBLOCK;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) return -ws::WSAETIMEDOUT;
            // The poll result is ignored; the next send and the deadline decide what happens.
            PollFor(fd, POLLOUT, static_cast<int>(left));
            continue;
        }
        return ws::NegErrno();
    }
    return 0;
}

// One counter for the whole process, shared by all SPX sockets that bind implicitly.
std::atomic<std::uint32_t> g_nextSpxSocket{kFirstDynamicSocket};

// Steps through the dynamic range and wraps around: counter value kFirstDynamicSocket + span gives
// kFirstDynamicSocket again. The number is not checked against the hub's registrations.
std::uint16_t NextLocalSpxSocket() {
    const std::uint32_t span = kLastDynamicSocket - kFirstDynamicSocket + 1;
    return static_cast<std::uint16_t>(kFirstDynamicSocket +
                                      (g_nextSpxSocket++ - kFirstDynamicSocket) % span);
}

class CIpxProvider : public ws::CSocketProvider {
public:
    // Checks type and protocol, then needs a configured hub, else WSAEAFNOSUPPORT. A datagram
    // socket is attached but not yet registered, and its record uses the endpoint's descriptor. An
    // SPX socket gets a control link and its own TCP socket. On any failure the unique_ptr
    // destroys the state, and that closes what was opened.
    int Open(CSocketRecord& s) override {
        if (IsDatagram(s)) {
            // The protocol number carries the packet type: NSPROTO_IPX + type.
            if (s.m_protocol < ws::NSPROTO_IPX || s.m_protocol > ws::NSPROTO_IPX + 255)
                return -ws::WSAEPROTONOSUPPORT;
        } else if (ws::IsConnectionType(s.m_type)) {
            if (s.m_protocol != ws::NSPROTO_SPX && s.m_protocol != ws::NSPROTO_SPXII)
                return -ws::WSAEPROTONOSUPPORT;
        } else {
            return -ws::WSAESOCKTNOSUPPORT;
        }
        // Read once, so the check and the link use the same hub.
        const auto hub = HubFromEnvironment();
        if (!hub) return -ws::WSAEAFNOSUPPORT;
        auto state = std::make_unique<CIpxState>();
        if (IsDatagram(s)) {
            if (const int e = state->m_endpoint.Attach(hub)) return -e;
            s.m_fd = state->m_endpoint.Fd();
        } else {
            if (const int e = state->m_control.Open(hub)) return -e;
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0) return ws::NegErrno();
            s.m_fd = fd;
        }
        s.m_extra = std::move(state);
        return 0;
    }

    // A datagram socket registers at once, and the hub fills in its zero fields. An SPX socket
    // only records its address here; its hub registration waits for Listen.
    int Bind(CSocketRecord& s, const sockaddr* name, int nameLen) override {
        IpxAddress wanted;
        if (const int e = ReadName(name, nameLen, &wanted)) return -e;
        CIpxState& st = StateOf(s);
        std::lock_guard<std::mutex> lock(st.m_lock);
        if (IsDatagram(s)) {
            // Refused on a second Bind, and after SendTo has already registered implicitly.
            if (st.m_endpoint.IsOpen()) return -ws::WSAEINVAL;
            const int e = st.m_endpoint.Register(wanted);
            return e ? -e : 0;
        }
        if (st.m_bound) return -ws::WSAEINVAL;
        // Node and network are filled in here. Socket 0 stays as given, and Listen's registration
        // gets a number from the hub.
        if (wanted.NodeIsZero()) wanted.m_node = LocalNode();
        if (wanted.NetIsZero()) {
            std::uint32_t network = 0;
            if (const int e = st.m_control.QueryNetwork(&network)) return -e;
            SetNetNumber(&wanted, network);
        }
        st.m_local = wanted;
        st.m_bound = true;
        return 0;
    }

    // On a datagram socket this only sets the default destination, with no hub traffic, and can be
    // called again to change it. On SPX it binds if needed, asks the hub for the listener's TCP
    // address, connects and sends the preamble.
    int Connect(CSocketRecord& s, const sockaddr* name, int nameLen) override {
        IpxAddress dest;
        if (const int e = ReadName(name, nameLen, &dest)) return -e;
        CIpxState& st = StateOf(s);
        std::lock_guard<std::mutex> lock(st.m_lock);
        if (IsDatagram(s)) {
            st.m_defaultDest = dest;
            st.m_hasDefault = true;
            return 0;
        }
        // An unbound SPX socket gets this process's node, the hub's network and the next local SPX
        // socket number.
        if (const int e = BindSpxLocked(st)) return -e;
        std::vector<std::uint8_t> request(1 + kAddressBytes);
        request[0] = kMsgResolve;
        WriteAddress(dest, request.data() + 1);
        std::vector<std::uint8_t> reply;
        if (const int e = st.m_control.Request(request, kMsgResolved, &reply)) return -e;
        // Anything but an 8-octet kStatusOk reply, kStatusNotFound included, counts as a refused
        // connection.
        if (reply.size() != 8 || reply[1] != kStatusOk) return -ws::WSAECONNREFUSED;
        sockaddr_in tcp{};
        tcp.sin_family = AF_INET;
        std::memcpy(&tcp.sin_addr.s_addr, reply.data() + 2, 4);
        // The port comes most significant first: octets 13 88 give port 5000.
        tcp.sin_port = htons(static_cast<std::uint16_t>((reply[6] << 8) | reply[7]));
        if (!ws::IsLoopback(tcp.sin_addr.s_addr)) return -ws::WSAECONNREFUSED;
        // Loopback connects at once; the preamble must go first, so wait for it here.
        if (::connect(s.m_fd, reinterpret_cast<sockaddr*>(&tcp), sizeof tcp) != 0) {
            // A connect still in progress is waited for up to kConnectWaitMs, and then SO_ERROR
            // tells whether it succeeded.
            if (errno != EINPROGRESS) return ws::NegErrno();
            if (PollFor(s.m_fd, POLLOUT, kConnectWaitMs) <= 0) return -ws::WSAETIMEDOUT;
            int error = 0;
            socklen_t length = sizeof error;
            ::getsockopt(s.m_fd, SOL_SOCKET, SO_ERROR, &error, &length);
            if (error) return -ws::WsaErrorFromErrno(error);
        }
        std::uint8_t preamble[kAddressBytes];
        WriteAddress(st.m_local, preamble);
        // Sent before Connect returns, so the accepting side reads the address before any packet.
        // If it fails, m_hasPeer stays false.
        if (const int r = WriteAll(s.m_fd, preamble, sizeof preamble, true)) return r;
        st.m_peer = dest;
        st.m_hasPeer = true;
        return 0;
    }

    // Binds the TCP socket to the hub's IP with port 0, so the kernel picks the port, and starts
    // listening. It then registers an SPX entry with that IP and port. The hub fills in socket 0
    // and the reply overwrites m_local.
    int Listen(CSocketRecord& s, int backlog) override {
        if (IsDatagram(s)) return -ws::WSAEOPNOTSUPP;
        CIpxState& st = StateOf(s);
        std::lock_guard<std::mutex> lock(st.m_lock);
        // WinSock wants a bound socket to listen on.
        if (!st.m_bound) return -ws::WSAEINVAL;
        // The hub's own loopback IP, which passes the hub's loopback check.
        sockaddr_in tcp = st.m_control.Hub().SockAddr();
        tcp.sin_port = 0;
        if (::bind(s.m_fd, reinterpret_cast<sockaddr*>(&tcp), sizeof tcp) != 0)
            return ws::NegErrno();
        // A backlog of 0 or less becomes 5.
        if (::listen(s.m_fd, backlog > 0 ? backlog : 5) != 0) return ws::NegErrno();
        socklen_t length = sizeof tcp;
        ::getsockname(s.m_fd, reinterpret_cast<sockaddr*>(&tcp), &length);
        std::vector<std::uint8_t> request(2 + kAddressBytes + 6);
        request[0] = kMsgRegister;
        request[1] = kKindSpx;
        WriteAddress(st.m_local, request.data() + 2);
        // The IP goes in network order and the port most significant first, at octets 18 and 19
        // after the 2 + 12 + 4 before them.
        std::memcpy(request.data() + 2 + kAddressBytes, &tcp.sin_addr.s_addr, 4);
        const std::uint16_t port = ntohs(tcp.sin_port);
        request[18] = static_cast<std::uint8_t>(port >> 8);
        request[19] = static_cast<std::uint8_t>(port & 0xFF);
        if (const int e = st.m_control.Register(request, &st.m_local)) return -e;
        return 0;
    }

    // Takes a non-blocking TCP connection and reads the 12-octet preamble with the peer's IPX
    // address. The accepted socket has no control link of its own and takes the listener's local
    // address.
    int Accept(CSocketRecord& listener, CSocketRecord& accepted, sockaddr* addr,
               int* addrLen) override {
        if (IsDatagram(listener)) return -ws::WSAEOPNOTSUPP;
        // Checked before accept4, so a bad buffer does not use up a waiting connection.
        if (addr && addrLen && *addrLen < static_cast<int>(sizeof(ws::SOCKADDR_IPX)))
            return -ws::WSAEFAULT;
        const int fd = ::accept4(listener.m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return ws::NegErrno();
        // The peer's address comes first; it is written right after the connect.
        std::uint8_t preamble[kAddressBytes];
        std::size_t got = 0;
        while (got < sizeof preamble) {
            // Silence for kPreambleWaitMs, a closed connection or an error ends the wait, and an
            // incomplete preamble aborts the connection.
            if (PollFor(fd, POLLIN, kPreambleWaitMs) <= 0) break;
            const ssize_t n = ::recv(fd, preamble + got, sizeof preamble - got, 0);
            if (n <= 0) {
                if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        if (got < sizeof preamble) {
            ::close(fd);
            return -ws::WSAECONNABORTED;
        }
        auto state = std::make_unique<CIpxState>();
        state->m_local = StateOf(listener).m_local;
        state->m_bound = true;
        state->m_peer = ReadAddress(preamble);
        state->m_hasPeer = true;
        accepted.m_fd = fd;
        // The size was checked above, so the result is not needed.
        if (addr && addrLen) WriteName(state->m_peer, addr, addrLen);
        accepted.m_extra = std::move(state);
        return 0;
    }

    // On SPX it sends one framed packet and returns len once the whole frame is written. On
    // datagram sockets the destination is to or, failing that, the Connect default.
    int SendTo(CSocketRecord& s, const char* buf, int len, int /*flags*/, const sockaddr* to,
               int toLen) override {
        CIpxState& st = StateOf(s);
        std::lock_guard<std::mutex> lock(st.m_lock);
        const auto* data = reinterpret_cast<const std::uint8_t*>(buf);
        const auto size = static_cast<std::size_t>(len);
        if (!IsDatagram(s)) {
            if (size > kMaxSpxPacket) return -ws::WSAEMSGSIZE;
            // A zero-length SPX send writes nothing and gives 0. The receiving side would skip an
            // empty packet anyway.
            if (size == 0) return 0;
            std::vector<std::uint8_t> frame(2 + size);
            // A 2-octet length, most significant first: 300 octets gives 01 2C.
            frame[0] = static_cast<std::uint8_t>(size >> 8);
            frame[1] = static_cast<std::uint8_t>(size & 0xFF);
            std::memcpy(frame.data() + 2, data, size);
            // With mayBlockFirst false, a full socket before any octet gives WSAEWOULDBLOCK with
            // nothing written. Otherwise the whole frame goes out or the call times out.
            if (const int r = WriteAll(s.m_fd, frame.data(), frame.size(), false)) return r;
            return len;
        }
        IpxAddress dest;
        if (to) {
            if (const int e = ReadName(to, toLen, &dest)) return -e;
        } else if (st.m_hasDefault) {
            dest = st.m_defaultDest;
        } else {
            return -ws::WSAENOTCONN;
        }
        // A broadcast needs SO_BROADCAST set on the record.
        if (dest.IsBroadcastNode() && !s.m_broadcast) return -ws::WSAEACCES;
        // An unbound socket gets any free socket number, as WinSock binds it.
        if (!st.m_endpoint.IsOpen()) {
            if (const int e = st.m_endpoint.Register(IpxAddress{})) return -e;
        }
        // The packet type is the protocol minus NSPROTO_IPX: NSPROTO_IPX + 4 gives type 4. Open
        // kept it within 0 to 255.
        const auto packetType = static_cast<std::uint8_t>(s.m_protocol - ws::NSPROTO_IPX);
        if (const int e = st.m_endpoint.SendTo(dest, data, size, packetType)) return -e;
        return len;
    }

    // The from buffer is checked before anything is read. A datagram socket never waits here,
    // because Receive with timeout 0 gives -WSAEWOULDBLOCK at once.
    int RecvFrom(CSocketRecord& s, char* buf, int len, int /*flags*/, sockaddr* from,
                 int* fromLen) override {
        if (from && (!fromLen || *fromLen < static_cast<int>(sizeof(ws::SOCKADDR_IPX))))
            return -ws::WSAEFAULT;
        CIpxState& st = StateOf(s);
        std::lock_guard<std::mutex> lock(st.m_lock);
        auto* out = reinterpret_cast<std::uint8_t*>(buf);
        const auto room = static_cast<std::size_t>(len);
        if (IsDatagram(s)) {
            // A datagram socket that was never bound or used for sending has nothing to receive
            // from, so it gives WSAEINVAL.
            if (!st.m_endpoint.IsOpen()) return -ws::WSAEINVAL;
            IpxHeader h;
            const int n = st.m_endpoint.Receive(out, room, &h, 0);
            // The source is reported for a cut-short datagram too.
            if ((n >= 0 || n == -ws::WSAEMSGSIZE) && from) WriteName(h.m_source, from, fromLen);
            return n;
        }
        const int n = ReceivePacketLocked(s, st, out, room);
        // The peer is reported only when a packet with data came.
        if (n > 0 && from && st.m_hasPeer) WriteName(st.m_peer, from, fromLen);
        return n;
    }

    // On a datagram socket this is the payload size of the next waiting datagram; SPX uses the
    // base count.
    int PendingBytes(CSocketRecord& s, DWORD* count) override {
        if (!IsDatagram(s)) return CSocketProvider::PendingBytes(s, count);
        CIpxState& st = StateOf(s);
        std::lock_guard<std::mutex> lock(st.m_lock);
        *count = st.m_endpoint.IsOpen() ? static_cast<DWORD>(st.m_endpoint.NextSize()) : 0;
        return 0;
    }

    // A datagram socket reports the address the hub assigned. An SPX socket reports m_local, which
    // after Listen holds the hub's completed address.
    int GetSockName(CSocketRecord& s, sockaddr* name, int* nameLen) override {
        CIpxState& st = StateOf(s);
        std::lock_guard<std::mutex> lock(st.m_lock);
        if (IsDatagram(s)) {
            if (!st.m_endpoint.IsOpen()) return -ws::WSAEINVAL;
            return WriteName(st.m_endpoint.Address(), name, nameLen);
        }
        if (!st.m_bound) return -ws::WSAEINVAL;
        return WriteName(st.m_local, name, nameLen);
    }

    int GetPeerName(CSocketRecord& s, sockaddr* name, int* nameLen) override {
        CIpxState& st = StateOf(s);
        std::lock_guard<std::mutex> lock(st.m_lock);
        if (IsDatagram(s)) {
            if (!st.m_hasDefault) return -ws::WSAENOTCONN;
            return WriteName(st.m_defaultDest, name, nameLen);
        }
        if (!st.m_hasPeer) return -ws::WSAENOTCONN;
        return WriteName(st.m_peer, name, nameLen);
    }

    int SetSockOpt(CSocketRecord& s, int level, int optName, const void* optVal,
                   int optLen) override {
        if (level == SOL_SOCKET && optName == SO_BROADCAST) {
            // Kept by the ws:: layer; the hub needs nothing.
            return optVal && optLen >= static_cast<int>(sizeof(int)) ? 0 : -ws::WSAEFAULT;
        }
        // No IPX-level option can be set, and a datagram socket takes only SOL_SOCKET options.
        if (level == ws::NSPROTO_IPX) return -ws::WSAENOPROTOOPT;
        if (IsDatagram(s) && level != SOL_SOCKET) return -ws::WSAENOPROTOOPT;
        return CSocketProvider::SetSockOpt(s, level, optName, optVal, optLen);
    }

    // IPX_MAX_ADAPTER_NUM reports one adapter, and IPX_ADDRESS describes adapter 0 only.
    int GetSockOpt(CSocketRecord& s, int level, int optName, void* optVal, int* optLen) override {
        if (level != ws::NSPROTO_IPX)
            return CSocketProvider::GetSockOpt(s, level, optName, optVal, optLen);
        if (!optVal || !optLen) return -ws::WSAEFAULT;
        if (optName == ws::IPX_MAX_ADAPTER_NUM) {
            if (*optLen < static_cast<int>(sizeof(int))) return -ws::WSAEFAULT;
            const int adapters = 1;
            std::memcpy(optVal, &adapters, sizeof adapters);
            *optLen = sizeof adapters;
            return 0;
        }
        if (optName == ws::IPX_ADDRESS) {
            if (*optLen < static_cast<int>(sizeof(ws::IPX_ADDRESS_DATA))) return -ws::WSAEFAULT;
            ws::IPX_ADDRESS_DATA data;
            // The caller's struct is read first for the adapter number it asks about.
            std::memcpy(&data, optVal, sizeof data);
            if (data.adapternum != 0) return -ws::WSAEINVAL;
            // Asked on a link of its own, so the reply is never taken for a datagram.
            CHubLink link;
            std::uint32_t network = 0;
            if (const int e = link.Open(HubFromEnvironment())) return -e;
            if (const int e = link.QueryNetwork(&network)) return -e;
            IpxAddress local;
            SetNetNumber(&local, network);
            // The same node that a registration with a zero node gets from this process.
            local.m_node = LocalNode();
            std::memcpy(data.netnum, local.m_net.data(), 4);
            std::memcpy(data.nodenum, local.m_node.data(), 6);
            data.wan = 0;
            data.status = 1;
            data.maxpkt = static_cast<int>(kMaxPayload);
            data.linkspeed = 100000;  // 10 Mbit/s
            std::memcpy(optVal, &data, sizeof data);
            *optLen = sizeof data;
            return 0;
        }
        return -ws::WSAENOPROTOOPT;
    }

    // Shutdown does nothing on a datagram socket.
    int Shutdown(CSocketRecord& s, int how) override {
        if (IsDatagram(s)) return 0;
        return CSocketProvider::Shutdown(s, how);
    }

    // Without m_extra, Open failed before any state was attached. A datagram endpoint owns the
    // record's descriptor, so it is closed through the endpoint, m_fd is set to -1 and the base
    // close is not called. SPX sends Unregister on its control link and then lets the base close
    // the TCP socket. Accepted sockets have no control link and skip the Unregister.
    void Close(CSocketRecord& s) override {
        if (!s.m_extra) {
            CSocketProvider::Close(s);
            return;
        }
        CIpxState& st = StateOf(s);
        if (IsDatagram(s)) {
            // The endpoint owns the descriptor.
            st.m_endpoint.Close();
            s.m_fd = -1;
            return;
        }
        if (st.m_control.Fd() >= 0) {
            const std::uint8_t bye = kMsgUnregister;
            ::send(st.m_control.Fd(), &bye, 1, MSG_NOSIGNAL);
        }
        st.m_control.Close();
        CSocketProvider::Close(s);
    }

    void Protocols(std::vector<ws::WSAPROTOCOL_INFO>* out) override {
        // Lists nothing unless a hub is configured and answers a ping within ProbeHub's default
        // wait.
        if (!ProbeHub()) return;
        auto add = [out](int type, int protocol, DWORD flags, const char* name) {
            ws::WSAPROTOCOL_INFO info;
            info.dwServiceFlags1 = flags;
            info.iAddressFamily = AF_IPX;
            info.iMaxSockAddr = info.iMinSockAddr = sizeof(ws::SOCKADDR_IPX);
            info.iSocketType = type;
            info.iProtocol = protocol;
            // The largest message is kMaxPayload for IPX and the 2-octet length limit for SPX.
            info.dwMessageSize = type == SOCK_DGRAM ? kMaxPayload : kMaxSpxPacket;
            std::strncpy(info.szProtocol, name, ws::WSAPROTOCOL_LEN);
            out->push_back(info);
        };
        const DWORD connected =
            ws::XP1_GUARANTEED_DELIVERY | ws::XP1_GUARANTEED_ORDER | ws::XP1_MESSAGE_ORIENTED;
        add(SOCK_DGRAM, ws::NSPROTO_IPX,
            ws::XP1_CONNECTIONLESS | ws::XP1_MESSAGE_ORIENTED | ws::XP1_SUPPORT_BROADCAST, "IPX");
        add(SOCK_SEQPACKET, ws::NSPROTO_SPX, connected, "SPX");
        add(SOCK_STREAM, ws::NSPROTO_SPX, connected, "SPX [Pseudo Stream]");
        add(SOCK_SEQPACKET, ws::NSPROTO_SPXII, connected, "SPX II");
        add(SOCK_STREAM, ws::NSPROTO_SPXII, connected, "SPX II [Pseudo Stream]");
    }

private:
    // Does nothing on a socket that is already bound. Otherwise it takes LocalNode, the hub's
    // network and the next local SPX socket number. Returns a positive WinSock error.
    static int BindSpxLocked(CIpxState& st) {
        if (st.m_bound) return 0;
        IpxAddress local;
        local.m_node = LocalNode();
        std::uint32_t network = 0;
        if (const int e = st.m_control.QueryNetwork(&network)) return e;
        SetNetNumber(&local, network);
        local.m_socket = NextLocalSpxSocket();
        st.m_local = local;
        st.m_bound = true;
        return 0;
    }

    // One SPX packet, read without taking more than it from the descriptor,
    // so whatever follows still wakes the notifier.
    static int ReceivePacketLocked(CSocketRecord& s, CIpxState& st, std::uint8_t* out,
                                   std::size_t room) {
        // Reads the 2-octet length and then exactly that many octets, with progress kept in the
        // state. A would-block partway through returns the negated error, and the next call
        // carries on. 0 means the peer closed. Frames 00 05 followed by 5 octets hand over 5.
        for (;;) {
            if (st.m_lengthGot < 2) {
                const ssize_t n =
                    ::recv(s.m_fd, st.m_length + st.m_lengthGot, 2 - st.m_lengthGot, 0);
                if (n == 0) return 0;
                if (n < 0) {
                    if (errno == EINTR) continue;
                    return ws::NegErrno();
                }
                st.m_lengthGot += static_cast<std::size_t>(n);
                if (st.m_lengthGot < 2) continue;
                // The length goes most significant first: 01 00 gives 256.
                st.m_packet.assign((st.m_length[0] << 8) | st.m_length[1], 0);
                st.m_packetGot = 0;
            }
            if (st.m_packetGot < st.m_packet.size()) {
                const ssize_t n = ::recv(s.m_fd, st.m_packet.data() + st.m_packetGot,
                                         st.m_packet.size() - st.m_packetGot, 0);
                if (n == 0) return 0;
                if (n < 0) {
                    if (errno == EINTR) continue;
                    return ws::NegErrno();
                }
                st.m_packetGot += static_cast<std::size_t>(n);
                if (st.m_packetGot < st.m_packet.size()) continue;
            }
            st.m_lengthGot = 0;
            const std::size_t size = st.m_packet.size();
            // The next frame is read right away, so an empty packet never reaches the caller.
            if (size == 0) continue;  // an empty packet: nothing to hand over
            std::memcpy(out, st.m_packet.data(), std::min(size, room));
            // The state is already reset, so after a packet longer than room (cut short,
            // -WSAEMSGSIZE) the next call starts a fresh frame.
            return size > room ? -ws::WSAEMSGSIZE : static_cast<int>(size);
        }
    }
};

}  // namespace

// Network and node are copied octet for octet; only the socket number changes to network order.
ws::SOCKADDR_IPX ToSockAddr(const IpxAddress& a) {
    ws::SOCKADDR_IPX out{};
    out.sa_family = AF_IPX;
    std::memcpy(out.sa_netnum, a.m_net.data(), 4);
    std::memcpy(out.sa_nodenum, a.m_node.data(), 6);
    out.sa_socket = htons(a.m_socket);
    return out;
}

// The reverse of ToSockAddr, with the socket number back to host order.
IpxAddress FromSockAddr(const ws::SOCKADDR_IPX& a) {
    IpxAddress out;
    std::memcpy(out.m_net.data(), a.sa_netnum, 4);
    std::memcpy(out.m_node.data(), a.sa_nodenum, 6);
    out.m_socket = ntohs(a.sa_socket);
    return out;
}

// One provider object, made on the first call and kept for the rest of the process. It is
// registered again only when AF_IPX does not point to it, so further calls are harmless.
void InstallIpxProvider() {
    static CIpxProvider* provider = new CIpxProvider;
    if (ws::FindSocketProvider(AF_IPX) != provider) ws::RegisterSocketProvider(AF_IPX, provider);
}

}  // namespace ipx
