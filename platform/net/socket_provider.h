#pragma once
// Socket records and the per-family providers behind the ws:: calls.
//
// Every SOCKET handle names one record. The ws:: layer owns what WinSock
// adds on top of a descriptor (blocking emulation, time-outs, the
// async-select state); the record's provider does the family's own work.
// CSocketProvider's defaults act directly on the record's descriptor; the
// built-in IPv4 provider adds the send guard. Another address family (IPX
// carried over loopback) registers a subclass with RegisterSocketProvider and
// keeps whatever it needs per socket in m_extra; its descriptor is what the
// notifier watches for readiness.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/wait_set.h"
#include "platform/net/winsock.h"

namespace ws {

class CSocketProvider;

enum class StreamState { Idle, Connecting, Connected, Listening };

// Connection-oriented socket types: streams, and sequenced packets (SPX).
inline bool IsConnectionType(int type) {
    return type == SOCK_STREAM || type == SOCK_SEQPACKET;
}

// A provider's own per-socket state.
class CProviderState {
public:
    virtual ~CProviderState() = default;
};

struct CSocketRecord {
    CSocketRecord() = default;
    CSocketRecord(const CSocketRecord&) = delete;
    CSocketRecord& operator=(const CSocketRecord&) = delete;
    ~CSocketRecord();  // closes the descriptor through the provider

    SOCKET m_handle = INVALID_SOCKET;
    int m_family = 0;
    int m_type = 0;
    int m_protocol = 0;
    int m_fd = -1;  // always O_NONBLOCK; blocking calls wait with poll()
    CSocketProvider* m_provider = nullptr;
    std::unique_ptr<CProviderState> m_extra;

    // Set by the caller's calls, read by any of them.
    std::atomic<bool> m_nonBlocking{false};
    std::atomic<bool> m_broadcast{false};   // SO_BROADCAST as the caller set it
    std::atomic<DWORD> m_recvTimeoutMs{0};  // 0: no limit
    std::atomic<DWORD> m_sendTimeoutMs{0};
    std::atomic<bool> m_sendShutdown{false};

    // Guarded by SocketLock() (platform/net/socket_table.h).
    bool m_closed = false;
    StreamState m_stream = StreamState::Idle;
    int m_streamError = 0;      // WinSock error kept for the next call (failed connect, reset)
    bool m_peerClosed = false;  // end of stream seen and announced
    HWND m_hwnd = 0;
    UINT m_msg = 0;
    long m_events = 0;                  // FD_* asked for
    long m_enabled = 0;                 // FD_* that may be posted now (WinSock's re-enabling)
    std::shared_ptr<CWaitSet> m_watch;  // wait set of the window's thread
    std::uint32_t m_armed = 0;          // epoll events held there (0: not in it)
};

// The default of every operation acts on s.m_fd with POSIX calls. Results
// are >= 0 on success or a negated WinSock error number. Operations are
// single non-blocking attempts: a call that would wait returns
// -WSAEWOULDBLOCK and the ws:: layer waits when the socket is blocking.
class CSocketProvider {
public:
    virtual ~CSocketProvider() = default;

    // s.m_family, m_type and m_protocol are set; sets s.m_fd.
    virtual int Open(CSocketRecord& s) = 0;
    virtual int Bind(CSocketRecord& s, const sockaddr* name, int nameLen);
    virtual int Connect(CSocketRecord& s, const sockaddr* name, int nameLen);
    virtual int Listen(CSocketRecord& s, int backlog);
    // Fills accepted.m_fd (the ws:: layer copies family, type and provider).
    virtual int Accept(CSocketRecord& listener, CSocketRecord& accepted, sockaddr* addr,
                       int* addrLen);
    // to is null for send(). Returns the bytes sent.
    virtual int SendTo(CSocketRecord& s, const char* buf, int len, int flags, const sockaddr* to,
                       int toLen);
    // from may be null. A datagram longer than len gives -WSAEMSGSIZE with
    // buf and from filled.
    virtual int RecvFrom(CSocketRecord& s, char* buf, int len, int flags, sockaddr* from,
                         int* fromLen);
    // RecvFrom that also gives the datagram's arrival stamp (winsock.h);
    // by default a plain RecvFrom with no stamp.
    virtual int RecvFromAt(CSocketRecord& s, char* buf, int len, int flags, sockaddr* from,
                           int* fromLen, ArrivalTime* at);
    // Switches the stamps on; by default -WSAEOPNOTSUPP.
    virtual int EnableArrivalTimes(CSocketRecord& s);
    virtual int PendingBytes(CSocketRecord& s, DWORD* count);
    virtual int GetSockName(CSocketRecord& s, sockaddr* name, int* nameLen);
    virtual int GetPeerName(CSocketRecord& s, sockaddr* name, int* nameLen);
    virtual int SetSockOpt(CSocketRecord& s, int level, int optName, const void* optVal,
                           int optLen);
    virtual int GetSockOpt(CSocketRecord& s, int level, int optName, void* optVal, int* optLen);
    virtual int Shutdown(CSocketRecord& s, int how);
    virtual void Close(CSocketRecord& s);
    // The entries WSAEnumProtocols lists for this family.
    virtual void Protocols(std::vector<WSAPROTOCOL_INFO>* out) = 0;

protected:
    // One recvmsg on s.m_fd; with at, the system's arrival stamp as well.
    static int ReceiveMessage(CSocketRecord& s, char* buf, int len, int flags, sockaddr* from,
                              int* fromLen, ArrivalTime* at);
};

// The provider for an address family (AF_INET is built in); null removes
// it. A registered provider must outlive every socket made with it.
void RegisterSocketProvider(int family, CSocketProvider* provider);
CSocketProvider* FindSocketProvider(int family);
// Every registered provider, AF_INET first.
std::vector<CSocketProvider*> SocketProviders();

// The negated WinSock error for the current errno (provider results).
int NegErrno();

}  // namespace ws
