/*
 * Implements the generic socket provider and the registry of providers by address family. The
 * provider's methods are thin wrappers over Linux socket calls on a record's descriptor. They
 * return zero or a byte count on success and a negated WinSock error number on failure. Family
 * providers, such as the IPv4 one, override them and call back into them. The registry starts on
 * first use with the IPv4 provider for AF_INET, sits behind one mutex, and holds raw pointers it
 * does not own.
 */
#include "platform/net/socket_provider.h"

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <mutex>
#include <utility>

#include "platform/net/errno_map.h"
#include "platform/net/inet_provider.h"

namespace ws {

// Reads errno, so it must come straight after the failing call, before anything else can change
// errno.
int NegErrno() {
    return -WsaErrorFromErrno(errno);
}

CSocketRecord::~CSocketRecord() {
    // A record with a provider lets that provider release the descriptor. A record never given one
    // just closes its descriptor, if it has one.
    if (m_provider) {
        m_provider->Close(*this);
    } else if (m_fd >= 0) {
        ::close(m_fd);
    }
}

int CSocketProvider::Bind(CSocketRecord& s, const sockaddr* name, int nameLen) {
    if (!name || nameLen <= 0) return -WSAEFAULT;
    return ::bind(s.m_fd, name, static_cast<socklen_t>(nameLen)) == 0 ? 0 : NegErrno();
}

int CSocketProvider::Connect(CSocketRecord& s, const sockaddr* name, int nameLen) {
    if (!name || nameLen <= 0) return -WSAEFAULT;
    return ::connect(s.m_fd, name, static_cast<socklen_t>(nameLen)) == 0 ? 0 : NegErrno();
}

int CSocketProvider::Listen(CSocketRecord& s, int backlog) {
    return ::listen(s.m_fd, backlog) == 0 ? 0 : NegErrno();
}

int CSocketProvider::Accept(CSocketRecord& listener, CSocketRecord& accepted, sockaddr* addr,
                            int* addrLen) {
    // Without addrLen the peer address is not asked for at all, even when addr is given.
    socklen_t length = addrLen ? static_cast<socklen_t>(*addrLen) : 0;
    const int fd = ::accept4(listener.m_fd, addrLen ? addr : nullptr, addrLen ? &length : nullptr,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return NegErrno();
    accepted.m_fd = fd;
    // accept4 reports the full address length, which can exceed the caller's buffer, and that
    // length is passed back as reported.
    if (addrLen) *addrLen = static_cast<int>(length);
    return 0;
}

int CSocketProvider::SendTo(CSocketRecord& s, const char* buf, int len, int flags,
                            const sockaddr* to, int toLen) {
    // No SIGPIPE: a closed peer is an error number, as in WinSock.
    const int f = flags | MSG_NOSIGNAL;
    const ssize_t n =
        to ? ::sendto(s.m_fd, buf, static_cast<size_t>(len), f, to, static_cast<socklen_t>(toLen))
           : ::send(s.m_fd, buf, static_cast<size_t>(len), f);
    return n < 0 ? NegErrno() : static_cast<int>(n);
}

int CSocketProvider::ReceiveMessage(CSocketRecord& s, char* buf, int len, int flags, sockaddr* from,
                                    int* fromLen, ArrivalTime* at) {
    sockaddr_storage source{};
    iovec part{buf, static_cast<size_t>(len)};
    msghdr message{};
    message.msg_name = &source;
    message.msg_namelen = sizeof source;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    // Room for exactly one control message holding a timespec: the SCM_TIMESTAMPNS that
    // EnableArrivalTimes turns on.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
    std::int64_t before = 0;
    if (at) {
        *at = ArrivalTime{};
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        // For example, with before at 5,000 ns, a kernel stamp of 4,200 is kept below and one of
        // 5,100 leaves *at unset.
        before = ArrivalClockNow();
    }
    const ssize_t n = ::recvmsg(s.m_fd, &message, flags);
    if (n < 0) return NegErrno();
    if (from && fromLen) {
        const socklen_t room = static_cast<socklen_t>(*fromLen);
        // Copies at most the caller's room but stores the full source length. For example, 16
        // bytes of room and a 16-byte IPv4 source copies and reports 16.
        std::memcpy(from, &source, std::min(room, message.msg_namelen));
        *fromLen = static_cast<int>(message.msg_namelen);
    }
    if (at) {
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS) continue;
            timespec stamp;
            std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
            // Seconds are widened to 64 bits before scaling, so the nanosecond product cannot
            // overflow a 32-bit time_t.
            const std::int64_t ns = std::int64_t{stamp.tv_sec} * 1000000000 + stamp.tv_nsec;
            // A stamp taken during this read says nothing of the arrival.
            if (ns < before) *at = ArrivalTime{true, ns};
        }
    }
    // Linux cuts an oversized datagram silently; WinSock fails the read.
    if ((message.msg_flags & MSG_TRUNC) && s.m_type != SOCK_STREAM) return -WSAEMSGSIZE;
    return static_cast<int>(n);
}

int CSocketProvider::RecvFrom(CSocketRecord& s, char* buf, int len, int flags, sockaddr* from,
                              int* fromLen) {
    return ReceiveMessage(s, buf, len, flags, from, fromLen, nullptr);
}

// The base provider records no arrival times. The stamp is cleared to none and the read goes
// through the virtual RecvFrom, so a family's override of it still applies.
int CSocketProvider::RecvFromAt(CSocketRecord& s, char* buf, int len, int flags, sockaddr* from,
                                int* fromLen, ArrivalTime* at) {
    *at = ArrivalTime{};
    return RecvFrom(s, buf, len, flags, from, fromLen);
}

int CSocketProvider::EnableArrivalTimes(CSocketRecord&) {
    return -WSAEOPNOTSUPP;
}

int CSocketProvider::PendingBytes(CSocketRecord& s, DWORD* count) {
    int n = 0;
    // On Linux, FIONREAD gives the whole queued stream for TCP but only the size of the next
    // datagram for UDP.
    if (::ioctl(s.m_fd, FIONREAD, &n) != 0) return NegErrno();
    *count = static_cast<DWORD>(n);
    return 0;
}

int CSocketProvider::GetSockName(CSocketRecord& s, sockaddr* name, int* nameLen) {
    if (!name || !nameLen || *nameLen <= 0) return -WSAEFAULT;
    socklen_t length = static_cast<socklen_t>(*nameLen);
    if (::getsockname(s.m_fd, name, &length) != 0) return NegErrno();
    // An address longer than the caller's buffer was cut short by the kernel and is reported as
    // WSAEFAULT.
    if (length > static_cast<socklen_t>(*nameLen)) return -WSAEFAULT;
    *nameLen = static_cast<int>(length);
    return 0;
}

int CSocketProvider::GetPeerName(CSocketRecord& s, sockaddr* name, int* nameLen) {
    if (!name || !nameLen || *nameLen <= 0) return -WSAEFAULT;
    socklen_t length = static_cast<socklen_t>(*nameLen);
    if (::getpeername(s.m_fd, name, &length) != 0) return NegErrno();
    if (length > static_cast<socklen_t>(*nameLen)) return -WSAEFAULT;
    *nameLen = static_cast<int>(length);
    return 0;
}

int CSocketProvider::SetSockOpt(CSocketRecord& s, int level, int optName, const void* optVal,
                                int optLen) {
    if (!optVal || optLen <= 0) return -WSAEFAULT;
    return ::setsockopt(s.m_fd, level, optName, optVal, static_cast<socklen_t>(optLen)) == 0
               ? 0
               : NegErrno();
}

int CSocketProvider::GetSockOpt(CSocketRecord& s, int level, int optName, void* optVal,
                                int* optLen) {
    if (!optVal || !optLen || *optLen <= 0) return -WSAEFAULT;
    socklen_t length = static_cast<socklen_t>(*optLen);
    if (::getsockopt(s.m_fd, level, optName, optVal, &length) != 0) return NegErrno();
    *optLen = static_cast<int>(length);
    return 0;
}

int CSocketProvider::Shutdown(CSocketRecord& s, int how) {
    if (::shutdown(s.m_fd, how) == 0) return 0;
    // WinSock allows shutting down an unconnected datagram socket; Linux
    // does it too but says ENOTCONN.
    if (errno == ENOTCONN && s.m_type == SOCK_DGRAM) return 0;
    return NegErrno();
}

// Setting m_fd to -1 makes a second Close, such as one from the record's destructor, a no-op.
void CSocketProvider::Close(CSocketRecord& s) {
    if (s.m_fd >= 0) ::close(s.m_fd);
    s.m_fd = -1;
}

namespace {

// Holds at most one entry per family, because RegisterSocketProvider replaces an existing entry in
// place.
struct CProviderRegistry {
    std::mutex m_lock;
    std::vector<std::pair<int, CSocketProvider*>> m_providers;
};

CProviderRegistry& Registry() {
    // Allocated and never freed, so lookups still work during static destruction.
    static CProviderRegistry* registry = [] {
        auto* r = new CProviderRegistry;
        r->m_providers.emplace_back(AF_INET, &InetProvider());
        return r;
    }();
    return *registry;
}

}  // namespace

void RegisterSocketProvider(int family, CSocketProvider* provider) {
    CProviderRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.m_lock);
    for (auto& entry : r.m_providers) {
        if (entry.first == family) {
            // Replacing keeps the entry's position. A null provider is stored as given:
            // FindSocketProvider then returns null, and SocketProviders skips it.
            entry.second = provider;
            return;
        }
    }
    r.m_providers.emplace_back(family, provider);
}

CSocketProvider* FindSocketProvider(int family) {
    CProviderRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.m_lock);
    for (auto& entry : r.m_providers) {
        if (entry.first == family) return entry.second;
    }
    return nullptr;
}

// Returns a copy made under the lock, in registration order with AF_INET first, so callers iterate
// without holding the lock.
std::vector<CSocketProvider*> SocketProviders() {
    CProviderRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.m_lock);
    std::vector<CSocketProvider*> all;
    for (auto& entry : r.m_providers) {
        if (entry.second) all.push_back(entry.second);
    }
    return all;
}

}  // namespace ws
