/*
 * Runs a set of simulated units over UDP behind one polling thread. Each unit has its own socket
 * bound to its address, and an optional shared socket hears broadcast or multicast traffic for all
 * of them. Received datagrams go to the units' HandleDiscovery, and each reply waits in a pending
 * list until its delay is up, then leaves from its unit's own socket. An eventfd wakes the thread
 * to stop or to rebind units whose address changed, while set-address requests rebind within the
 * thread. Units are added before Start, which binds only the units present then.
 */
#include "sim/farm.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "platform/net/send_guard.h"

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

std::string Dotted(in_addr a) {
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

int UdpSocket(const std::string& address, uint16_t port, bool shared, std::string& error) {
    // Non-blocking, so the receive loop in Handle ends when the queue is empty instead of blocking
    // the thread.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    const int on = 1;
    // The reuse flag is set only for shared binds. The next three options make each receive carry
    // the datagram's destination address and TTL and let the socket send to broadcast addresses.
    if (shared) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_IP, IP_RECVTTL, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    // A bad address text and a failed bind share one error message; the socket is closed and -1
    // returned.
    if (::inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        error = "bind " + address + ":" + std::to_string(port) + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

// A reply waiting out its delay. unit picks the socket it leaves from, so the reply carries that
// unit's address even when the request came in on the shared socket.
struct SimFarm::Pending {
    Clock::time_point due;
    size_t unit;
    std::vector<uint8_t> bytes;
    sockaddr_in to;
};

SimFarm::SimFarm(Options options) : m_options(std::move(options)) {}

SimFarm::~SimFarm() {
    Stop();
}

SimUnit& SimFarm::AddUnit(const std::string& address, SimProfile profile,
                          std::optional<HwAddress> hw) {
    // Without a given address, the hardware address comes from the unit's 1-based position, so the
    // third unit added gets SimHwAddress(3). The returned reference stays valid as more units are
    // added, since each unit lives in its own allocation.
    const HwAddress h = hw ? *hw : SimHwAddress(static_cast<uint32_t>(m_units.size() + 1));
    m_units.push_back(std::make_unique<SimUnit>(h, address, std::move(profile)));
    return *m_units.back();
}

int SimFarm::BindUnit(const std::string& address) {
    // Beside a shared socket on the wildcard address, a unit's own socket
    // needs the reuse flag too; on loopback it keeps clashes visible.
    return UdpSocket(address, m_options.port, m_options.sharedAddress == "0.0.0.0", m_error);
}

bool SimFarm::Start() {
    // Calling Start while the thread runs does nothing more and reports success.
    if (m_thread.joinable()) return true;
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (!m_options.sharedAddress.empty()) {
        m_sharedFd = UdpSocket(m_options.sharedAddress, m_options.port, true, m_error);
        if (m_sharedFd < 0) return false;
        if (!m_options.multicastGroup.empty()) {
            ip_mreq request{};
            ::inet_pton(AF_INET, m_options.multicastGroup.c_str(), &request.imr_multiaddr);
            ::inet_pton(AF_INET, m_options.multicastInterface.c_str(), &request.imr_interface);
            if (::setsockopt(m_sharedFd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request) !=
                0) {
                m_error =
                    std::string("join ") + m_options.multicastGroup + ": " + std::strerror(errno);
                return false;
            }
        }
    }
    // Sockets are bound in unit order, so m_unitFds[u] and m_boundAddresses[u] belong to
    // m_units[u]. A unit that cannot bind fails the whole Start with m_error set.
    for (auto& unit : m_units) {
        const int fd = BindUnit(unit->ActiveAddress());
        if (fd < 0) return false;
        m_unitFds.push_back(fd);
        m_boundAddresses.push_back(unit->ActiveAddress());
    }
    if (!StartMibs()) return false;
    // Cleared before the thread starts, so a farm stopped earlier can run again.
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void SimFarm::Stop() {
    StopMibs();
    if (m_thread.joinable()) {
        m_stop = true;
        const uint64_t one = 1;
        // The wake makes poll return at once so the thread sees m_stop; the write's result is not
        // needed.
        if (::write(m_wakeFd, &one, sizeof one) < 0) {
        }
        m_thread.join();
    }
    // Sockets are closed only after the join, so the thread never polls a closed descriptor.
    for (int fd : m_unitFds)
        if (fd >= 0) ::close(fd);
    m_unitFds.clear();
    m_boundAddresses.clear();
    if (m_sharedFd >= 0) ::close(m_sharedFd);
    if (m_wakeFd >= 0) ::close(m_wakeFd);
    m_sharedFd = m_wakeFd = -1;
}

void SimFarm::SendLater(size_t unit, std::vector<uint8_t> bytes, const std::string& to,
                        uint16_t port, int delayMs) {
    auto pending = std::make_unique<Pending>();
    // A delay of 0 is due at once and goes out in the same loop pass's FlushDue.
    pending->due = Clock::now() + std::chrono::milliseconds(delayMs);
    pending->unit = unit;
    pending->bytes = std::move(bytes);
    pending->to.sin_family = AF_INET;
    pending->to.sin_port = htons(port);
    ::inet_pton(AF_INET, to.c_str(), &pending->to.sin_addr);
    m_pending.push_back(std::move(pending));
}

void SimFarm::FlushDue() {
    const auto now = Clock::now();
    // One pass, in order: a broadcast leaves a reply of every unit due at once.
    size_t kept = 0;
    // Kept entries move forward in place and keep their order. Each due entry is sent once and
    // dropped whatever sendto returns, and a unit without a socket loses its reply.
    for (size_t i = 0; i < m_pending.size(); ++i) {
        Pending& p = *m_pending[i];
        if (p.due > now) {
            if (kept != i) m_pending[kept] = std::move(m_pending[i]);
            ++kept;
            continue;
        }
        const int fd = m_unitFds[p.unit];
        if (fd >= 0)
            ::sendto(fd, p.bytes.data(), p.bytes.size(), 0, reinterpret_cast<sockaddr*>(&p.to),
                     sizeof p.to);
    }
    m_pending.resize(kept);
}

void SimFarm::Handle(int fd, int unitIndex) {
    // Bounded: a flood cannot keep the farm from its other sockets.
    for (int round = 0; round < 256; ++round) {
        uint8_t buffer[2048];
        sockaddr_in from{};
        char control[256];
        iovec iov{buffer, sizeof buffer};
        msghdr msg{};
        msg.msg_name = &from;
        msg.msg_namelen = sizeof from;
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        // Returns -1 once the non-blocking socket has nothing more, which ends the loop.
        const ssize_t n = ::recvmsg(fd, &msg, 0);
        if (n < 0) return;
        ++m_received;
        SimRequest request;
        request.from = Dotted(from.sin_addr);
        request.fromPort = ntohs(from.sin_port);
        request.bytes.assign(buffer, buffer + n);
        // The destination address tells a broadcast or multicast request from one sent straight to
        // a unit; the TTL is passed on as received.
        for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
            if (c->cmsg_level != IPPROTO_IP) continue;
            if (c->cmsg_type == IP_PKTINFO) {
                in_pktinfo info;
                std::memcpy(&info, CMSG_DATA(c), sizeof info);
                request.to = Dotted(info.ipi_addr);
            } else if (c->cmsg_type == IP_TTL) {
                int ttl;
                std::memcpy(&ttl, CMSG_DATA(c), sizeof ttl);
                request.ttl = ttl;
            }
        }
        // A unitIndex of -1 marks the shared socket, and every unit sees the request; otherwise
        // only the owning unit does.
        const size_t first = unitIndex < 0 ? 0 : static_cast<size_t>(unitIndex);
        const size_t last = unitIndex < 0 ? m_units.size() : first + 1;
        for (size_t u = first; u < last; ++u) {
            SimUnit::Outcome outcome = m_units[u]->HandleDiscovery(request);
            // An empty reply sends nothing, whatever the copy count. Each copy is queued
            // separately with the same delay.
            for (int copy = 0; copy < outcome.copies && !outcome.reply.empty(); ++copy)
                SendLater(u, outcome.reply, request.from, request.fromPort, outcome.delayMs);
            if (!outcome.requestedAddress.empty()) MoveUnit(u, outcome.requestedAddress);
        }
    }
}

// A set-address request: the unit moves only to a loopback address that no
// other unit holds and that it can bind; otherwise it stays where it is and
// keeps hearing (a unit that rebinds to nothing would go deaf).
bool SimFarm::MoveUnit(size_t u, const std::string& address) {
    in_addr a{};
    // Only an address that ws::ParseLoopback accepts is taken.
    if (!ws::ParseLoopback(address.c_str(), &a)) return false;
    // Moving to the address the unit already holds rebinds nothing and sends no change notice.
    if (address == m_boundAddresses[u]) {
        m_units[u]->AcceptAddress(address);
        return true;
    }
    for (size_t other = 0; other < m_boundAddresses.size(); ++other)
        if (other != u && m_boundAddresses[other] == address) return false;
    std::string error;
    // The new socket is bound before the old one is closed, so a failed bind leaves the unit on
    // its old socket.
    const int fd = UdpSocket(address, m_options.port, m_options.sharedAddress == "0.0.0.0", error);
    if (fd < 0) return false;
    if (m_unitFds[u] >= 0) ::close(m_unitFds[u]);
    m_unitFds[u] = fd;
    m_boundAddresses[u] = address;
    // The notice gets the address the unit held before.
    const std::string old = m_units[u]->AcceptAddress(address);
    m_units[u]->NotifyAddressChanged(old);
    return true;
}

void SimFarm::Wake() {
    const uint64_t one = 1;
    // Rouses the poll loop so it runs Resync. Once Stop has closed the eventfd this does nothing,
    // and the write's result is not needed.
    if (m_wakeFd >= 0 && ::write(m_wakeFd, &one, sizeof one) < 0) {
    }
}

// On the farm's thread: a unit whose address changed elsewhere (a reset)
// gets its socket rebound.
void SimFarm::Resync() {
    for (size_t u = 0; u < m_unitFds.size(); ++u) {
        const std::string address = m_units[u]->ActiveAddress();
        if (address == m_boundAddresses[u]) continue;
        if (m_unitFds[u] >= 0) ::close(m_unitFds[u]);
        // A failed rebind leaves -1 yet records the address, so it is not retried until the unit's
        // address changes again; poll ignores the negative descriptor.
        m_unitFds[u] = BindUnit(address);
        m_boundAddresses[u] = address;
    }
}

void SimFarm::Run() {
    std::vector<pollfd> fds;
    while (!m_stop) {
        fds.clear();
        fds.push_back({m_wakeFd, POLLIN, 0});
        if (m_sharedFd >= 0) fds.push_back({m_sharedFd, POLLIN, 0});
        for (int fd : m_unitFds) fds.push_back({fd, POLLIN, 0});
        // The wait is the 200 ms cap or the time to the earliest pending reply, never below 0: a
        // reply due in 35 ms sets it to 35.
        int timeout = 200;
        const auto now = Clock::now();
        for (const auto& p : m_pending) {
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(p->due - now).count();
            if (ms < timeout) timeout = ms < 0 ? 0 : static_cast<int>(ms);
        }
        ::poll(fds.data(), fds.size(), timeout);
        if (m_stop) break;
        if (fds[0].revents & POLLIN) {
            uint64_t count;
            // The eventfd counter is read to reset it, so the next poll does not return at once.
            if (::read(m_wakeFd, &count, sizeof count) < 0) {
            }
            Resync();
        }
        size_t i = 1;
        if (m_sharedFd >= 0) {
            if (fds[i].revents & POLLIN) Handle(m_sharedFd, -1);
            ++i;
        }
        // The fd check skips a slot whose unit got a new socket earlier in this pass, when a
        // set-address request moved it.
        for (size_t u = 0; u < m_unitFds.size(); ++u, ++i)
            if (i < fds.size() && (fds[i].revents & POLLIN) && fds[i].fd == m_unitFds[u])
                Handle(m_unitFds[u], static_cast<int>(u));
        // Replies due now, including zero-delay ones queued just above, go out before the next
        // wait.
        FlushDue();
    }
}

}  // namespace sim
