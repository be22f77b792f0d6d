/*
 * Helpers for the exchange tests. CNotifyCounter counts the kNotifyMsg messages reaching its
 * WindowProc and waits by pumping this thread's messages through PumpWait, so notifications are
 * handled on the waiting thread. CUdpPeer owns one bound datagram socket with a polled receive and
 * a send that only goes to loopback destinations. InetAddress builds the IPv4 addresses both tests
 * use.
 */
#include "tests/snmp/udp_peer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/core/wait.h"
#include "platform/net/send_guard.h"

namespace snmptest {

LRESULT CNotifyCounter::WindowProc(UINT message, WPARAM, LPARAM) {
    // Every other message is ignored.
    if (message == kNotifyMsg) ++m_count;
    return 0;
}

bool CNotifyCounter::WaitFor(int count, DWORD timeoutMs) {
    // m_count is cumulative, so callers pass the total they expect, not an increment.
    return PumpWait([&] { return m_count >= count; }, nullptr, timeoutMs) == WaitOutcome::Arrived;
}

void CNotifyCounter::Settle(DWORD ms) {
    // The condition is never true, so this pumps messages for the full ms.
    PumpWait([] { return false; }, nullptr, ms);
}

sockaddr_in InetAddress(const std::string& dotted, std::uint16_t port) {
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, dotted.c_str(), &a.sin_addr);
    return a;
}

CUdpPeer::CUdpPeer(const std::string& address, std::uint16_t port) {
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_in a = InetAddress(address, port);
    // On a failed bind the socket is closed and m_fd is set to -1, so Ok() reports false.
    if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

CUdpPeer::~CUdpPeer() {
    if (m_fd >= 0) ::close(m_fd);
}

bool CUdpPeer::Receive(ByteVec* data, sockaddr_in* from, int timeoutMs) {
    pollfd p = {m_fd, POLLIN, 0};
    // Only a readable socket goes on; a timeout or a poll error gives false.
    if (::poll(&p, 1, timeoutMs) != 1) return false;
    // A 64 KiB buffer holds any UDP datagram whole.
    smiBYTE buf[65536];
    socklen_t len = sizeof *from;
    const ssize_t n = ::recvfrom(m_fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(from), &len);
    if (n < 0) return false;
    data->assign(buf, buf + n);
    return true;
}

bool CUdpPeer::SendTo(const ByteVec& data, const sockaddr_in& to) {
    // Loopback only: the peer answers engine sockets on this machine.
    if (!ws::IsLoopback(to.sin_addr.s_addr)) return false;
    // True only if the whole datagram was sent.
    return ::sendto(m_fd, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                    sizeof to) == static_cast<ssize_t>(data.size());
}

}  // namespace snmptest
