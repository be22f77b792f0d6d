/*
 * Provides IPv4 sockets on top of the generic CSocketProvider, which makes the plain system calls.
 * The overrides check WinSock's argument rules: address length and family, and the protocol
 * allowed for each socket type. They send every connect and send-to destination through the send
 * guard, and they rename Linux results where WinSock reports a different error. A redirected
 * multicast destination needs SO_BROADCAST in the kernel; it is lent for one send, or left on for
 * a connected datagram socket. InetProvider hands out one instance, created on first use.
 */
#include "platform/net/inet_provider.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/net/send_guard.h"

namespace ws {

namespace {

class CInetProvider : public CSocketProvider {
public:
    int Open(CSocketRecord& s) override {
        if (s.m_type == SOCK_DGRAM) {
            // Protocol 0 picks the default for the type. Any other socket type, raw included, is
            // refused with WSAESOCKTNOSUPPORT.
            if (s.m_protocol != 0 && s.m_protocol != IPPROTO_UDP) return -WSAEPROTONOSUPPORT;
        } else if (s.m_type == SOCK_STREAM) {
            if (s.m_protocol != 0 && s.m_protocol != IPPROTO_TCP) return -WSAEPROTONOSUPPORT;
        } else {
            return -WSAESOCKTNOSUPPORT;
        }
        // The descriptor is non-blocking from the start, so no call here waits: EAGAIN comes back
        // as WSAEWOULDBLOCK through NegErrno.
        const int fd = ::socket(AF_INET, s.m_type | SOCK_NONBLOCK | SOCK_CLOEXEC, s.m_protocol);
        if (fd < 0) return NegErrno();
        s.m_fd = fd;
        return 0;
    }

    int Bind(CSocketRecord& s, const sockaddr* name, int nameLen) override {
        if (const int e = CheckAddress(name, nameLen)) return -e;
        // The length is cut to sizeof(sockaddr_in), so a caller's longer buffer still binds as an
        // IPv4 address.
        return CSocketProvider::Bind(s, name, sizeof(sockaddr_in));
    }

    int Connect(CSocketRecord& s, const sockaddr* name, int nameLen) override {
        if (const int e = CheckAddress(name, nameLen)) return -e;
        sockaddr_in dest;
        bool redirected = false;
        if (const int e = Destination(name, &dest, &redirected)) return -e;
        // The kernel wants SO_BROADCAST to aim a datagram socket at
        // loopback's broadcast; the caller asked for a multicast group.
        if (redirected && s.m_type == SOCK_DGRAM && !s.m_broadcast) SetKernelBroadcast(s, true);
        return CSocketProvider::Connect(s, reinterpret_cast<const sockaddr*>(&dest), sizeof dest);
    }

    int SendTo(CSocketRecord& s, const char* buf, int len, int flags, const sockaddr* to,
               int toLen) override {
        if (!to || s.m_type == SOCK_STREAM) {
            const int n = CSocketProvider::SendTo(s, buf, len, flags, nullptr, 0);
            // A stream socket ignores the address, and a datagram socket with none needs a
            // connected peer. Linux's EDESTADDRREQ is reported as WSAENOTCONN.
            return n == -WSAEDESTADDRREQ ? -WSAENOTCONN : n;
        }
        if (const int e = CheckAddress(to, toLen)) return -e;
        sockaddr_in dest;
        bool redirected = false;
        if (const int e = Destination(to, &dest, &redirected)) return -e;
        const bool wasMulticast =
            redirected &&
            reinterpret_cast<const sockaddr_in*>(to)->sin_addr.s_addr != INADDR_BROADCAST;
        // The option is lent only when the caller has not set it. It is cleared after the send
        // whatever the result, so the socket keeps the caller's own setting.
        const bool lend = wasMulticast && !s.m_broadcast;
        if (lend) SetKernelBroadcast(s, true);
        const int n = CSocketProvider::SendTo(
            s, buf, len, flags, reinterpret_cast<const sockaddr*>(&dest), sizeof dest);
        if (lend) SetKernelBroadcast(s, false);
        return n;
    }

    int RecvFrom(CSocketRecord& s, char* buf, int len, int flags, sockaddr* from,
                 int* fromLen) override {
        return Read(s, buf, len, flags, from, fromLen, nullptr);
    }

    int RecvFromAt(CSocketRecord& s, char* buf, int len, int flags, sockaddr* from, int* fromLen,
                   ArrivalTime* at) override {
        return Read(s, buf, len, flags, from, fromLen, at);
    }

    // SO_TIMESTAMPNS makes each datagram carry its kernel arrival time, which ReceiveMessage reads
    // from the control data.
    int EnableArrivalTimes(CSocketRecord& s) override {
        if (s.m_type != SOCK_DGRAM) return -WSAEOPNOTSUPP;
        const int on = 1;
        return ::setsockopt(s.m_fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on) == 0 ? 0
                                                                                     : NegErrno();
    }

    int SetSockOpt(CSocketRecord& s, int level, int optName, const void* optVal,
                   int optLen) override {
        // Joining a group sends membership reports onto the network.
        if (level == IPPROTO_IP &&
            (optName == IP_ADD_MEMBERSHIP || optName == IP_ADD_SOURCE_MEMBERSHIP) &&
            !GuardAllowsOutsideTraffic())
            return -WSAENETUNREACH;
        return CSocketProvider::SetSockOpt(s, level, optName, optVal, optLen);
    }

    // A protocol is listed only when this host lets a socket of it be made,
    // as an installed protocol is listed on a workstation.
    void Protocols(std::vector<WSAPROTOCOL_INFO>* out) override {
        // CanOpen makes and closes a trial socket on every call, so the list follows what the host
        // allows at that moment.
        if (CanOpen(SOCK_DGRAM)) out->push_back(Udp());
        if (CanOpen(SOCK_STREAM)) out->push_back(Tcp());
    }

private:
    static int Read(CSocketRecord& s, char* buf, int len, int flags, sockaddr* from, int* fromLen,
                    ArrivalTime* at) {
        // A from buffer shorter than a sockaddr_in fails before recvmsg, so no datagram is taken
        // off the queue.
        if (from && (!fromLen || *fromLen < static_cast<int>(sizeof(sockaddr_in))))
            return -WSAEFAULT;
        const int n = ReceiveMessage(s, buf, len, flags, from, fromLen, at);
        // A port-unreachable answer to an earlier datagram: WinSock calls it a reset.
        return n == -WSAECONNREFUSED && s.m_type == SOCK_DGRAM ? -WSAECONNRESET : n;
    }

    static bool CanOpen(int type) {
        const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    }

    static WSAPROTOCOL_INFO Udp() {
        WSAPROTOCOL_INFO udp;
        udp.dwServiceFlags1 = XP1_CONNECTIONLESS | XP1_MESSAGE_ORIENTED | XP1_SUPPORT_BROADCAST |
                              XP1_SUPPORT_MULTIPOINT;
        udp.iAddressFamily = AF_INET;
        udp.iMaxSockAddr = udp.iMinSockAddr = sizeof(sockaddr_in);
        udp.iSocketType = SOCK_DGRAM;
        udp.iProtocol = IPPROTO_UDP;
        udp.dwMessageSize = 65467;
        CopyName(&udp, "UDP/IP");
        return udp;
    }

    static WSAPROTOCOL_INFO Tcp() {
        WSAPROTOCOL_INFO tcp;
        tcp.dwServiceFlags1 = XP1_GUARANTEED_DELIVERY | XP1_GUARANTEED_ORDER;
        tcp.iAddressFamily = AF_INET;
        tcp.iMaxSockAddr = tcp.iMinSockAddr = sizeof(sockaddr_in);
        tcp.iSocketType = SOCK_STREAM;
        tcp.iProtocol = IPPROTO_TCP;
        CopyName(&tcp, "TCP/IP");
        return tcp;
    }

    // Checked in this order: a null or short address (under 16 bytes) gives WSAEFAULT, then any
    // family but AF_INET gives WSAEAFNOSUPPORT.
    static int CheckAddress(const sockaddr* name, int nameLen) {
        if (!name || nameLen < static_cast<int>(sizeof(sockaddr_in))) return WSAEFAULT;
        if (name->sa_family != AF_INET) return WSAEAFNOSUPPORT;
        return 0;
    }

    // The address the traffic really goes to, or the WinSock error.
    static int Destination(const sockaddr* name, sockaddr_in* dest, bool* redirected) {
        *dest = *reinterpret_cast<const sockaddr_in*>(name);
        if (dest->sin_addr.s_addr == INADDR_ANY) return WSAEADDRNOTAVAIL;
        const GuardVerdict verdict = GuardDestination(dest->sin_addr.s_addr);
        if (verdict.error) return verdict.error;
        dest->sin_addr.s_addr = verdict.address;
        *redirected = verdict.redirected;
        return 0;
    }

    static void SetKernelBroadcast(CSocketRecord& s, bool on) {
        const int value = on ? 1 : 0;
        ::setsockopt(s.m_fd, SOL_SOCKET, SO_BROADCAST, &value, sizeof value);
    }

    static void CopyName(WSAPROTOCOL_INFO* info, const char* name) {
        std::size_t i = 0;
        for (; name[i] && i < WSAPROTOCOL_LEN; ++i) info->szProtocol[i] = name[i];
        info->szProtocol[i] = 0;
    }
};

}  // namespace

CSocketProvider& InetProvider() {
    // The instance is created on the first call and never deleted, so sockets closed during static
    // destruction can still reach it.
    static CInetProvider* provider = new CInetProvider;
    return *provider;
}

}  // namespace ws
