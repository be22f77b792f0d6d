/*
 * Runs the IPX hub on a thread of its own. A non-blocking UDP socket bound to a loopback address
 * receives every endpoint's messages, and an eventfd lets Stop wake the thread and end it. Run
 * reads messages in batches and hands each one to Handle, which picks registration,
 * unregistration, data forwarding, resolving or ping by the first octet. Registrations sit in a
 * map keyed by the sender's IPv4 address and port, so one UDP endpoint holds at most one
 * registration and registering again replaces it. Only the hub thread touches the map, while other
 * threads can read the two atomic counters.
 */
#include "platform/ipx/ipx_hub.h"

#include <arpa/inet.h>
#include <linux/errqueue.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/net/send_guard.h"

namespace ipx {

namespace {

// Buffers are one octet larger than this, so that MSG_TRUNC lengths above it stand out.
constexpr std::size_t kMaxMessage = 1 + kHeaderBytes + kMaxPayload;

}  // namespace

CIpxHub::~CIpxHub() {
    Stop();
}

int CIpxHub::Start(const std::string& ip, std::uint16_t port, std::uint32_t network) {
    // A running hub refuses a second Start. After Stop, Start can run again.
    if (Running()) return EALREADY;
    in_addr address{};
    // Only addresses that ParseLoopback accepts are used; anything else gives EINVAL before any
    // socket exists.
    if (!ws::ParseLoopback(ip.c_str(), &address)) return EINVAL;
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0) return errno;
    sockaddr_in name{};
    name.sin_family = AF_INET;
    name.sin_addr = address;
    name.sin_port = htons(port);
    const int on = 1;
    ::setsockopt(m_fd, SOL_IP, IP_RECVERR, &on, sizeof on);
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&name), sizeof name) != 0) {
        const int e = errno;
        ::close(m_fd);
        m_fd = -1;
        return e;
    }
    // getsockname gives the port the kernel chose when port was 0, so Location() reports the real
    // port.
    socklen_t length = sizeof name;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&name), &length);
    m_location.m_ip = name.sin_addr.s_addr;
    m_location.m_port = ntohs(name.sin_port);
    m_network = network;
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wake < 0) {
        const int e = errno;
        ::close(m_fd);
        m_fd = -1;
        return e;
    }
    // Registrations left from an earlier run are dropped before the thread starts, while no other
    // thread touches the map.
    m_registrations.clear();
    // The thread is started last, so every field it reads is set by then.
    m_thread = std::thread([this] { Run(); });
    return 0;
}

// Does nothing unless the thread runs. The descriptors are closed only after join, so the thread
// never polls a closed descriptor.
void CIpxHub::Stop() {
    if (!m_thread.joinable()) return;
    const std::uint64_t one = 1;
    if (::write(m_wake, &one, sizeof one) < 0) {
        // An eventfd write of 1 cannot fail here.
    }
    m_thread.join();
    ::close(m_fd);
    ::close(m_wake);
    m_fd = m_wake = -1;
}

void CIpxHub::Run() {
    std::vector<std::uint8_t> buffer(kMaxMessage + 1);
    for (;;) {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // A wakeup on the eventfd ends the thread even if messages are still waiting.
        if (fds[1].revents) return;
        // POLLERR means entries in the error queue: bounces from endpoints that are gone.
        if (fds[0].revents & POLLERR) DrainErrors();
        if (!(fds[0].revents & POLLIN)) continue;
        // Read everything that is there before waiting again.
        for (int i = 0; i < 256; ++i) {
            // At most 256 messages per wakeup, so under constant traffic the eventfd is still
            // checked after every 256 messages.
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t n = ::recvfrom(m_fd, buffer.data(), buffer.size(), MSG_TRUNC,
                                         reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK) break;
                if (errno == EINTR) continue;
                // Other receive errors may come from queued ICMP errors, so the error queue is
                // emptied before reading on.
                DrainErrors();
                continue;
            }
            // With MSG_TRUNC, n is the real length. Messages longer than the protocol allows, or
            // with an odd sender address length, count as dropped.
            if (static_cast<std::size_t>(n) > kMaxMessage || fromLength != sizeof from) {
                ++m_dropped;
                continue;
            }
            Handle(buffer.data(), static_cast<std::size_t>(n), from);
        }
    }
}

// Takes up to 64 entries per call. Each ICMP port-unreachable entry (ECONNREFUSED) removes the
// registration whose key is the address the bounced datagram was sent to.
void CIpxHub::DrainErrors() {
    // A bounced datagram names the endpoint that is gone.
    for (int i = 0; i < 64; ++i) {
        char data[64];
        char control[512];
        sockaddr_in offender{};
        iovec part{data, sizeof data};
        msghdr message{};
        message.msg_name = &offender;
        message.msg_namelen = sizeof offender;
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        if (::recvmsg(m_fd, &message, MSG_ERRQUEUE) < 0) return;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level != SOL_IP || c->cmsg_type != IP_RECVERR) continue;
            sock_extended_err error;
            // Copied out rather than read in place, so the control buffer's alignment does not
            // matter.
            std::memcpy(&error, CMSG_DATA(c), sizeof error);
            if (error.ee_origin == SO_EE_ORIGIN_ICMP && error.ee_errno == ECONNREFUSED &&
                message.msg_namelen == sizeof offender)
                m_registrations.erase(KeyOf(offender));
        }
    }
}

CIpxHub::EndpointKey CIpxHub::KeyOf(const sockaddr_in& a) {
    return (static_cast<EndpointKey>(ntohl(a.sin_addr.s_addr)) << 16) | ntohs(a.sin_port);
}

// The result is ignored. A send to an endpoint that has gone comes back later through the error
// queue.
void CIpxHub::SendTo(const sockaddr_in& to, const std::uint8_t* data, std::size_t size) {
    ::sendto(m_fd, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

// Walks every registration. One address can be held once per kind, because the kind is part of the
// match.
const CIpxHub::Registration* CIpxHub::Holder(RegistrationKind kind, const IpxAddress& a) const {
    for (const auto& entry : m_registrations) {
        if (entry.second.m_kind == kind && entry.second.m_address == a) return &entry.second;
    }
    return nullptr;
}

// Takes the first free number from kFirstDynamicSocket upward. The 32-bit counter lets the loop
// end even when the last number is 0xFFFF.
bool CIpxHub::AssignDynamicSocket(RegistrationKind kind, IpxAddress* a) const {
    for (std::uint32_t s = kFirstDynamicSocket; s <= kLastDynamicSocket; ++s) {
        a->m_socket = static_cast<std::uint16_t>(s);
        if (!Holder(kind, *a)) return true;
    }
    return false;
}

void CIpxHub::Handle(const std::uint8_t* data, std::size_t size, const sockaddr_in& from) {
    if (size == 0) {
        ++m_dropped;
        return;
    }
    switch (data[0]) {
        case kMsgRegister:
            HandleRegister(data, size, from);
            return;
        case kMsgUnregister:
            // Removes only the sender's own entry, found by its key. A sender without a
            // registration changes nothing.
            m_registrations.erase(KeyOf(from));
            return;
        case kMsgData:
            HandleData(data, size, from);
            return;
        case kMsgResolve:
            HandleResolve(data, size, from);
            return;
        case kMsgPing: {
            // The network goes most significant first: 0x12345678 is sent as 12 34 56 78.
            std::uint8_t pong[5] = {kMsgPong};
            for (int i = 0; i < 4; ++i)
                pong[1 + i] = static_cast<std::uint8_t>(m_network >> (24 - 8 * i));
            SendTo(from, pong, sizeof pong);
            return;
        }
        default:
            ++m_dropped;
            return;
    }
}

void CIpxHub::HandleRegister(const std::uint8_t* data, std::size_t size, const sockaddr_in& from) {
    // The reply starts out as kStatusBad, and error replies send only its first two octets.
    std::uint8_t reply[2 + kAddressBytes] = {kMsgRegistered, kStatusBad};
    const bool spx = size >= 2 && data[1] == kKindSpx;
    // A datagram registration is type, kind and address. An SPX one adds its TCP listener's 4 IPv4
    // octets and 2 port octets, which with the 12-octet address puts the port at octets 18 and 19.
    if (size != (spx ? 2 + kAddressBytes + 6 : 2 + kAddressBytes) ||
        (data[1] != kKindDatagram && !spx)) {
        SendTo(from, reply, 2);
        return;
    }
    Registration r;
    r.m_kind = spx ? kKindSpx : kKindDatagram;
    r.m_endpoint = from;
    r.m_address = ReadAddress(data + 2);
    // A zero network becomes the hub's own network.
    if (r.m_address.NetIsZero()) SetNetNumber(&r.m_address, m_network);
    // A zero node or the broadcast node can never hold an address, so both are refused as bad.
    if (r.m_address.NodeIsZero() || r.m_address.IsBroadcastNode()) {
        SendTo(from, reply, 2);
        return;
    }
    if (spx) {
        r.m_tcp.sin_family = AF_INET;
        std::memcpy(&r.m_tcp.sin_addr.s_addr, data + 2 + kAddressBytes, 4);
        r.m_tcp.sin_port = htons(static_cast<std::uint16_t>((data[18] << 8) | data[19]));
        // Only TCP listeners on loopback are accepted for SPX.
        if (!ws::IsLoopback(r.m_tcp.sin_addr.s_addr)) {
            SendTo(from, reply, 2);
            return;
        }
    }
    // A registration made again (a retried request) replaces the endpoint's own.
    m_registrations.erase(KeyOf(from));
    // Socket 0 asks for a dynamic number. The sender's old entry was removed above, so a retry can
    // be given its own number again.
    if (r.m_address.m_socket == 0) {
        if (!AssignDynamicSocket(r.m_kind, &r.m_address)) {
            reply[1] = kStatusInUse;
            SendTo(from, reply, 2);
            return;
        }
    } else if (const Registration* holder = Holder(r.m_kind, r.m_address)) {
        // The holder may have gone without a word: a probe to it bounces and
        // clears the entry, so the caller's retry can succeed.
        const std::uint8_t probe = kMsgProbe;
        // If the holder has gone, this probe bounces and DrainErrors removes its entry before the
        // caller's retry arrives.
        SendTo(holder->m_endpoint, &probe, 1);
        reply[1] = kStatusInUse;
        SendTo(from, reply, 2);
        return;
    }
    // Stored under the sender's key; one sender holds at most one registration at a time.
    m_registrations[KeyOf(from)] = r;
    reply[1] = kStatusOk;
    WriteAddress(r.m_address, reply + 2);
    SendTo(from, reply, sizeof reply);
}

// Only a registered datagram endpoint may send data, and the header must parse. The message is
// copied and its header written again with the true source.
void CIpxHub::HandleData(const std::uint8_t* data, std::size_t size, const sockaddr_in& from) {
    IpxHeader h;
    const auto sender = m_registrations.find(KeyOf(from));
    if (sender == m_registrations.end() || sender->second.m_kind != kKindDatagram ||
        !ReadHeader(data + 1, size - 1, &h)) {
        ++m_dropped;
        return;
    }
    // The source is who sent it, whatever the sender wrote.
    h.m_source = sender->second.m_address;
    IpxAddress dest = h.m_dest;
    // Network 0 in the destination means the sender's own network.
    if (dest.NetIsZero()) dest.m_net = h.m_source.m_net;
    std::vector<std::uint8_t> out(data, data + size);
    WriteHeader(h, out.data() + 1);
    bool any = false;
    for (const auto& entry : m_registrations) {
        const Registration& r = entry.second;
        // The sender never gets its own datagram, not even a broadcast.
        if (r.m_kind != kKindDatagram || entry.first == sender->first) continue;
        if (r.m_address.m_socket != dest.m_socket || r.m_address.m_net != dest.m_net) continue;
        if (!dest.IsBroadcastNode() && r.m_address.m_node != dest.m_node) continue;
        SendTo(r.m_endpoint, out.data(), out.size());
        any = true;
        // Unicast stops at the first match. A broadcast goes to every datagram endpoint with the
        // same network and socket, and still counts as one delivery.
        if (!dest.IsBroadcastNode()) break;
    }
    any ? ++m_delivered : ++m_dropped;
}

// Looks only at SPX registrations. The reply is always 8 octets: type, status, the listener's IPv4
// address as stored, then its port most significant first. It stays all zero after the status when
// nothing is found.
void CIpxHub::HandleResolve(const std::uint8_t* data, std::size_t size, const sockaddr_in& from) {
    std::uint8_t reply[8] = {kMsgResolved, kStatusNotFound};
    if (size != 1 + kAddressBytes) {
        reply[1] = kStatusBad;
        SendTo(from, reply, sizeof reply);
        return;
    }
    IpxAddress wanted = ReadAddress(data + 1);
    if (wanted.NetIsZero()) SetNetNumber(&wanted, m_network);
    if (const Registration* r = Holder(kKindSpx, wanted)) {
        reply[1] = kStatusOk;
        std::memcpy(reply + 2, &r->m_tcp.sin_addr.s_addr, 4);
        const std::uint16_t port = ntohs(r->m_tcp.sin_port);
        reply[6] = static_cast<std::uint8_t>(port >> 8);
        reply[7] = static_cast<std::uint8_t>(port & 0xFF);
    }
    SendTo(from, reply, sizeof reply);
}

}  // namespace ipx
