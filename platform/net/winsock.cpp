/*
 * Implements the ws:: WinSock calls over POSIX. Each call looks up the record by handle, checks
 * its arguments and passes one non-blocking attempt to the record's provider, turning a negative
 * result into SOCKET_ERROR and a thread-local last error. Blocking sockets are emulated by looping
 * on -WSAEWOULDBLOCK and poll()ing the descriptor, with one CWaitLimit built from the socket's
 * time-outs for the whole call. Stream state, kept errors and async-select re-enabling are read
 * and changed under CSocketGuard. socket, WSAEnumProtocols, gethostname and gethostbyname need
 * WSAStartup first, and the last matching WSACleanup drops every socket.
 */
#include "platform/net/winsock.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/net/async_select.h"
#include "platform/net/errno_map.h"
#include "platform/net/socket_table.h"

namespace ws {

namespace {

// Only failing calls write this, so a successful call leaves the previous error in place.
thread_local int t_lastError = 0;
// A blocking connect gives up after WinSock's usual 21 s (three SYN tries)
// unless the socket has a send time-out; Linux alone would try for minutes.
constexpr DWORD kBlockingConnectMs = 21000;
// Counts WSAStartup calls not yet matched by WSACleanup; the calls that check Started() refuse to
// run while it is 0.
int g_startups = 0;  // guarded by SocketLock()

using Record = std::shared_ptr<CSocketRecord>;

int Fail(int error) {
    t_lastError = error;
    return SOCKET_ERROR;
}

// Turns provider results into WinSock returns: -WSAEWOULDBLOCK becomes SOCKET_ERROR with
// WSAEWOULDBLOCK as the last error, while a byte count of 12 passes through unchanged.
int Result(int r) {
    return r < 0 ? Fail(-r) : r;
}

// Null for an unknown or already closed handle, with WSAENOTSOCK already set, so callers only
// return their own failure value.
Record Lookup(SOCKET s) {
    Record record = FindSocket(s);
    if (!record) t_lastError = WSAENOTSOCK;
    return record;
}

bool Started() {
    // The lock is needed because g_startups is guarded by SocketLock().
    CSocketGuard lock;
    return g_startups > 0;
}

// A blocking call's time limit: 0 milliseconds means none.
class CWaitLimit {
public:
    // The deadline is fixed once, so every wait made during one call shares the same budget
    // instead of each getting ms anew.
    explicit CWaitLimit(DWORD ms)
        : m_bounded(ms != 0),
          m_deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)) {}
    int RemainingMs() const {
        // -1 is poll()'s wait without limit.
        if (!m_bounded) return -1;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            m_deadline - std::chrono::steady_clock::now());
        // Clamped at 0 so a passed deadline makes poll() return at once: a 1500 ms budget after
        // 1600 ms gives 0, not -100, which poll would take as no limit.
        return static_cast<int>(std::max<std::int64_t>(0, left.count()));
    }

private:
    bool m_bounded;
    std::chrono::steady_clock::time_point m_deadline;
};

// 0 when the descriptor is ready, WSAETIMEDOUT when the limit passed.
int WaitReady(int fd, short events, const CWaitLimit& limit) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, limit.RemainingMs());
        // Any revents, POLLERR or POLLHUP included, counts as ready; the retried operation then
        // reports the actual error.
        if (r > 0) return 0;
        if (r == 0) return WSAETIMEDOUT;
        // EINTR restarts the poll with the remaining time worked out again.
        if (errno != EINTR) return WsaErrorFromErrno(errno);
    }
}

bool IsStream(const CSocketRecord& s) {
    return IsConnectionType(s.m_type);
}

// WSAENOTCONN unless the stream is connected (a finished connect counts).
int RequireConnected(CSocketRecord& s) {
    // Datagram sockets need no connection and pass this check.
    if (!IsStream(s)) return 0;
    CSocketGuard lock;
    // Brings m_stream up to date first, so a connect that finished since the last call already
    // counts as connected.
    ResolveConnectLocked(s);
    return s.m_stream == StreamState::Connected ? 0 : WSAENOTCONN;
}

int SendCommon(SOCKET handle, const char* buf, int len, int flags, const sockaddr* to, int toLen) {
    Record s = Lookup(handle);
    if (!s) return SOCKET_ERROR;
    if (len < 0) return Fail(WSAEINVAL);
    if (!buf && len > 0) return Fail(WSAEFAULT);
    // Set by shutdown() for SD_SEND and SD_BOTH; checked before the connection state.
    if (s->m_sendShutdown) return Fail(WSAESHUTDOWN);
    if (const int e = RequireConnected(*s)) return Fail(e);
    // One limit covers all partial writes together: with a 10 s SO_SNDTIMEO, the whole loop gives
    // up after 10 s in total.
    const CWaitLimit limit(s->m_sendTimeoutMs);
    int total = 0;
    for (;;) {
        // Each retry resumes after what is already queued: with len 1000 and 600 sent, the next
        // attempt gets buf + 600 and 400.
        const int r = s->m_provider->SendTo(*s, buf + total, len - total, flags, to, toLen);
        if (r >= 0) {
            total += r;
            // A blocking stream send returns when all of it is queued.
            if (IsStream(*s) && !s->m_nonBlocking && total < len) continue;
            return total;
        }
        int error = -r;
        if (error == WSAEWOULDBLOCK) {
            if (s->m_nonBlocking) {
                CSocketGuard lock;
                // A non-blocking caller gets WSAEWOULDBLOCK, and FD_WRITE is re-enabled for an
                // async-select user.
                AsyncReenableLocked(*s, FD_WRITE);
            } else {
                // A blocking socket waits for writability, then retries from where it stopped.
                error = WaitReady(s->m_fd, POLLOUT, limit);
                if (!error) continue;
            }
        }
        // Bytes already queued take precedence over the error: a stream that sent 600 of 1000
        // before a time-out returns 600.
        if (total > 0) return total;
        return Fail(error);
    }
}

int RecvCommon(SOCKET handle, char* buf, int len, int flags, sockaddr* from, int* fromLen,
               ArrivalTime* at = nullptr) {
    Record s = Lookup(handle);
    if (!s) return SOCKET_ERROR;
    if (len < 0) return Fail(WSAEINVAL);
    if (!buf && len > 0) return Fail(WSAEFAULT);
    if (const int e = RequireConnected(*s)) return Fail(e);
    const CWaitLimit limit(s->m_recvTimeoutMs);
    int r;
    for (;;) {
        // A non-null at selects the stamped path; recvfromAt always passes one, recv and recvfrom
        // never do.
        r = at ? s->m_provider->RecvFromAt(*s, buf, len, flags, from, fromLen, at)
               : s->m_provider->RecvFrom(*s, buf, len, flags, from, fromLen);
        // Only a blocking socket that would wait loops; any other result, 0 for end of stream
        // included, ends the loop.
        if (r != -WSAEWOULDBLOCK || s->m_nonBlocking) break;
        if (const int e = WaitReady(s->m_fd, POLLIN, limit)) {
            r = -e;
            break;
        }
    }
    {
        CSocketGuard lock;
        // A reset seen by the notifier: report it instead of a plain end.
        if (IsStream(*s) && r == 0 && len > 0 && s->m_streamError) {
            r = -s->m_streamError;
            // Cleared once it is reported, so the next receive returns a plain 0.
            s->m_streamError = 0;
        }
        // Any read, even a failed one, re-enables FD_READ.
        AsyncReenableLocked(*s, FD_READ | FD_OOB);
    }
    return Result(r);
}

int ReadIntOption(const void* optVal, int optLen, int* value) {
    // At least sizeof(int) bytes must be supplied and any extra bytes are ignored; the error is
    // returned for the caller to fail with.
    if (!optVal || optLen < static_cast<int>(sizeof(int))) return WSAEFAULT;
    std::memcpy(value, optVal, sizeof(int));
    return 0;
}

int WriteIntOption(int value, void* optVal, int* optLen) {
    // Unlike ReadIntOption this fails the call itself; on success *optLen is set to sizeof(int).
    if (!optVal || !optLen || *optLen < static_cast<int>(sizeof(int))) return Fail(WSAEFAULT);
    std::memcpy(optVal, &value, sizeof(int));
    *optLen = sizeof(int);
    return 0;
}

}  // namespace

void FdZero(fd_set* set) {
    // Only the count is reset; FdSet, FdClr and FdIsSet read no entry past fd_count.
    set->fd_count = 0;
}

void FdSet(SOCKET s, fd_set* set) {
    // Duplicates, and additions once kFdSetSize entries are held, are dropped without an error.
    if (FdIsSet(s, set) || set->fd_count >= kFdSetSize) return;
    set->fd_array[set->fd_count++] = s;
}

void FdClr(SOCKET s, fd_set* set) {
    for (unsigned i = 0; i < set->fd_count; ++i) {
        if (set->fd_array[i] == s) {
            // The last entry fills the hole, so order is not kept: removing A from A,B,C leaves
            // C,B.
            set->fd_array[i] = set->fd_array[--set->fd_count];
            return;
        }
    }
}

bool FdIsSet(SOCKET s, const fd_set* set) {
    return std::find(set->fd_array, set->fd_array + set->fd_count, s) !=
           set->fd_array + set->fd_count;
}

int WSAStartup(WORD versionRequested, WSADATA* data) {
    // WinSock puts the major version in the low byte: MAKEWORD(2,2) is 0x0202, and 0x0101 asks for
    // 1.1.
    const BYTE major = versionRequested & 0xFF;
    const BYTE minor = versionRequested >> 8;
    if (major == 0) return WSAVERNOTSUPPORTED;
    if (!data) return WSAEFAULT;
    *data = WSADATA{};
    // Requests above 2.2 are granted 2.2, so 3.0 gets 2.2; lower ones, such as 1.1, get exactly
    // what was asked.
    const bool aboveHighest = major > 2 || (major == 2 && minor > 2);
    data->wVersion = aboveHighest ? MAKEWORD(2, 2) : versionRequested;
    data->wHighVersion = MAKEWORD(2, 2);
    std::snprintf(data->szDescription, sizeof data->szDescription, "Corvane sockets over POSIX");
    std::snprintf(data->szSystemStatus, sizeof data->szSystemStatus, "Running");
    rlimit files{};
    rlim_t maxSockets = 32767;
    // The reported socket count is the soft open-file limit, capped at the value above and left at
    // that cap when the limit is infinite.
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
        maxSockets = std::min<rlim_t>(files.rlim_cur, maxSockets);
    data->iMaxSockets = static_cast<unsigned short>(maxSockets);
    data->iMaxUdpDg = 65467;
    CSocketGuard lock;
    // Counted only after every check has passed, so a failed startup needs no matching cleanup.
    ++g_startups;
    return 0;
}

int WSACleanup() {
    std::vector<Record> closing;
    {
        CSocketGuard lock;
        if (g_startups == 0) return Fail(WSANOTINITIALISED);
        // With nested startups, only the cleanup that matches the first startup removes the
        // sockets.
        if (--g_startups > 0) return 0;
        // The records are removed under the lock, but closing is destroyed only when the function
        // returns, after the guard is gone, so the descriptors close outside SocketLock.
        closing = RemoveAllSocketsLocked();
        for (const Record& s : closing) AsyncForgetLocked(*s);
    }
    return 0;
}

int WSAGetLastError() {
    return t_lastError;
}

void WSASetLastError(int error) {
    t_lastError = error;
}

SOCKET socket(int af, int type, int protocol) {
    if (!Started()) {
        t_lastError = WSANOTINITIALISED;
        return INVALID_SOCKET;
    }
    CSocketProvider* provider = FindSocketProvider(af);
    if (!provider) {
        t_lastError = WSAEAFNOSUPPORT;
        return INVALID_SOCKET;
    }
    // Shared, so a call still in progress keeps the record alive after closesocket takes it out of
    // the table.
    auto s = std::make_shared<CSocketRecord>();
    s->m_family = af;
    s->m_type = type;
    s->m_protocol = protocol;
    s->m_provider = provider;
    // Opened before the lock is taken; a failed Open adds nothing to the table and leaves the
    // error for WSAGetLastError.
    if (const int r = provider->Open(*s); r < 0) {
        t_lastError = -r;
        return INVALID_SOCKET;
    }
    CSocketGuard lock;
    return AddSocketLocked(std::move(s));
}

int closesocket(SOCKET handle) {
    Record s;
    {
        CSocketGuard lock;
        // Once removed, new look-ups on other threads no longer find the handle.
        s = RemoveSocketLocked(handle);
        if (!s) return Fail(WSAENOTSOCK);
        AsyncForgetLocked(*s);
    }
    // The descriptor closes with the last reference, here unless another
    // thread is still inside a call on this socket.
    return 0;
}

int bind(SOCKET handle, const sockaddr* name, int nameLen) {
    Record s = Lookup(handle);
    if (!s) return SOCKET_ERROR;
    return Result(s->m_provider->Bind(*s, name, nameLen));
}

int connect(SOCKET handle, const sockaddr* name, int nameLen) {
    Record s = Lookup(handle);
    if (!s) return SOCKET_ERROR;
    // A datagram connect does not go through the stream states and is passed straight to the
    // provider.
    if (!IsStream(*s)) return Result(s->m_provider->Connect(*s, name, nameLen));
    {
        CSocketGuard lock;
        ResolveConnectLocked(*s);
        // Resolved first, so a connect that has since finished or failed shows as Connected or
        // Idle instead of still Connecting.
        switch (s->m_stream) {
            case StreamState::Connecting:
                return Fail(WSAEALREADY);
            case StreamState::Connected:
                return Fail(WSAEISCONN);
            case StreamState::Listening:
                return Fail(WSAEINVAL);
            case StreamState::Idle:
                break;
        }
        // An error kept from an earlier attempt must not be reported for this one.
        s->m_streamError = 0;
    }
    const int r = s->m_provider->Connect(*s, name, nameLen);
    if (r < 0 && r != -WSAEWOULDBLOCK) return Fail(-r);
    {
        CSocketGuard lock;
        // Even a connect that completed at once is announced with FD_CONNECT.
        s->m_stream = (r == 0 && !s->m_events) ? StreamState::Connected : StreamState::Connecting;
        // Makes FD_CONNECT postable again for this attempt; the rearm updates what the notifier
        // watches.
        s->m_enabled |= FD_CONNECT;
        AsyncRearmLocked(*s);
    }
    if (r == 0) return 0;
    if (s->m_nonBlocking) return Fail(WSAEWOULDBLOCK);
    // SO_SNDTIMEO serves as the connect limit; when it is 0, the default applies instead of a wait
    // without limit.
    const DWORD limitMs = s->m_sendTimeoutMs ? s->m_sendTimeoutMs.load() : kBlockingConnectMs;
    const int waited = WaitReady(s->m_fd, POLLOUT, CWaitLimit(limitMs));
    CSocketGuard lock;
    if (waited) {
        // A time-out returns the stream to Idle so that connect can be called again.
        s->m_stream = StreamState::Idle;
        return Fail(waited);
    }
    ResolveConnectLocked(*s);
    if (s->m_stream == StreamState::Connected) return 0;
    // A connect that became writable but did not connect and kept no error is reported as refused.
    const int error = s->m_streamError ? s->m_streamError : WSAECONNREFUSED;
    s->m_streamError = 0;
    s->m_stream = StreamState::Idle;
    return Fail(error);
}

int listen(SOCKET handle, int backlog) {
    Record s = Lookup(handle);
    if (!s) return SOCKET_ERROR;
    if (!IsStream(*s)) return Fail(WSAEOPNOTSUPP);
    {
        CSocketGuard lock;
        // A socket that is already listening passes this check and calls Listen again.
        if (s->m_stream == StreamState::Connected || s->m_stream == StreamState::Connecting)
            return Fail(WSAEISCONN);
    }
    if (const int r = s->m_provider->Listen(*s, backlog); r < 0) return Fail(-r);
    CSocketGuard lock;
    s->m_stream = StreamState::Listening;
    AsyncRearmLocked(*s);
    return 0;
}

SOCKET accept(SOCKET handle, sockaddr* addr, int* addrLen) {
    Record s = Lookup(handle);
    if (!s) return INVALID_SOCKET;
    {
        CSocketGuard lock;
        if (s->m_stream != StreamState::Listening) {
            t_lastError = WSAEINVAL;
            return INVALID_SOCKET;
        }
    }
    // Without addrLen there is no way to know how much of addr may be written.
    if (addr && !addrLen) {
        t_lastError = WSAEFAULT;
        return INVALID_SOCKET;
    }
    auto accepted = std::make_shared<CSocketRecord>();
    accepted->m_family = s->m_family;
    accepted->m_type = s->m_type;
    accepted->m_protocol = s->m_protocol;
    accepted->m_provider = s->m_provider;
    // Accept waits under the receive time-out.
    const CWaitLimit limit(s->m_recvTimeoutMs);
    int r;
    for (;;) {
        r = s->m_provider->Accept(*s, *accepted, addr, addrLen);
        if (r != -WSAEWOULDBLOCK || s->m_nonBlocking) break;
        if (const int e = WaitReady(s->m_fd, POLLIN, limit)) {
            r = -e;
            break;
        }
    }
    CSocketGuard lock;
    // Re-enabled whatever the outcome, so an FD_ACCEPT user hears of the next pending connection.
    AsyncReenableLocked(*s, FD_ACCEPT);
    if (r < 0) {
        t_lastError = -r;
        return INVALID_SOCKET;
    }
    // The new socket takes the listener's properties, its notifications included.
    accepted->m_stream = StreamState::Connected;
    accepted->m_nonBlocking = s->m_nonBlocking.load();
    accepted->m_recvTimeoutMs = s->m_recvTimeoutMs.load();
    accepted->m_sendTimeoutMs = s->m_sendTimeoutMs.load();
    // Registered first, so the new record has its handle before AsyncSelectLocked sets up its
    // notifications.
    const SOCKET result = AddSocketLocked(accepted);
    if (s->m_events) AsyncSelectLocked(*accepted, s->m_hwnd, s->m_msg, s->m_events);
    return result;
}

int shutdown(SOCKET handle, int how) {
    Record s = Lookup(handle);
    if (!s) return SOCKET_ERROR;
    // Only the three WinSock values are accepted, before the provider is called.
    if (how != SD_RECEIVE && how != SD_SEND && how != SD_BOTH) return Fail(WSAEINVAL);
    if (const int r = s->m_provider->Shutdown(*s, how); r < 0) return Fail(-r);
    // SD_SEND and SD_BOTH make later sends fail with WSAESHUTDOWN without reaching the provider.
    if (how != SD_RECEIVE) s->m_sendShutdown = true;
    return 0;
}

int send(SOCKET s, const char* buf, int len, int flags) {
    return SendCommon(s, buf, len, flags, nullptr, 0);
}

int sendto(SOCKET s, const char* buf, int len, int flags, const sockaddr* to, int toLen) {
    return SendCommon(s, buf, len, flags, to, toLen);
}

int recv(SOCKET s, char* buf, int len, int flags) {
    return RecvCommon(s, buf, len, flags, nullptr, nullptr);
}

int recvfrom(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromLen) {
    return RecvCommon(s, buf, len, flags, from, fromLen);
}

int EnableArrivalTimes(SOCKET handle) {
    Record s = Lookup(handle);
    if (!s) return SOCKET_ERROR;
    return Result(s->m_provider->EnableArrivalTimes(*s));
}

int recvfromAt(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromLen,
               ArrivalTime* at) {
    ArrivalTime none;
    // A caller that wants no stamp still takes the stamped path, since a non-null at is what
    // selects RecvFromAt.
    return RecvCommon(s, buf, len, flags, from, fromLen, at ? at : &none);
}

std::int64_t ArrivalClockNow() {
    // The clock the system stamps datagrams with.
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Nanoseconds since the epoch: 2 s and 5 ns become 2000000005.
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

int setsockopt(SOCKET handle, int level, int optName, const void* optVal, int optLen) {
    Record s = Lookup(handle);
    if (!s) return SOCKET_ERROR;
    if (level == SOL_SOCKET) {
        int value = 0;
        switch (optName) {
            case SO_RCVTIMEO:
            case SO_SNDTIMEO: {
                // Time-outs are kept in the record and never set on the descriptor, which stays
                // non-blocking; the waits in this file read them.
                if (!optVal || optLen < static_cast<int>(sizeof(DWORD))) return Fail(WSAEFAULT);
                DWORD ms = 0;
                std::memcpy(&ms, optVal, sizeof ms);
                (optName == SO_RCVTIMEO ? s->m_recvTimeoutMs : s->m_sendTimeoutMs) = ms;
                return 0;
            }
            case SO_BROADCAST:
                if (const int e = ReadIntOption(optVal, optLen, &value)) return Fail(e);
                // The provider sees the option first; the kept value changes only when it accepts.
                if (const int r = s->m_provider->SetSockOpt(*s, level, optName, optVal, optLen);
                    r < 0)
                    return Fail(-r);
                s->m_broadcast = value != 0;
                return 0;
            case SO_RCVBUF:
                // WinSock grants the size asked; Linux caps it at
                // net.core.rmem_max unless the process may go past the cap.
                if (s->m_provider->SetSockOpt(*s, level, SO_RCVBUFFORCE, optVal, optLen) == 0)
                    return 0;
                break;
            default:
                break;
        }
    }
    return Result(s->m_provider->SetSockOpt(*s, level, optName, optVal, optLen));
}

int getsockopt(SOCKET handle, int level, int optName, void* optVal, int* optLen) {
    Record s = Lookup(handle);
    if (!s) return SOCKET_ERROR;
    if (level == SOL_SOCKET) {
        switch (optName) {
            case SO_RCVTIMEO:
            case SO_SNDTIMEO: {
                if (!optVal || !optLen || *optLen < static_cast<int>(sizeof(DWORD)))
                    return Fail(WSAEFAULT);
                const DWORD ms =
                    optName == SO_RCVTIMEO ? s->m_recvTimeoutMs.load() : s->m_sendTimeoutMs.load();
                std::memcpy(optVal, &ms, sizeof ms);
                *optLen = sizeof ms;
                return 0;
            }
            case SO_BROADCAST:
                return WriteIntOption(s->m_broadcast ? 1 : 0, optVal, optLen);
            case SO_ERROR: {
                int error = 0;
                {
                    // A kept stream error, from a failed connect or a reset, is returned once and
                    // cleared, as the kernel's SO_ERROR is.
                    CSocketGuard lock;
                    ResolveConnectLocked(*s);
                    error = s->m_streamError;
                    s->m_streamError = 0;
                }
                if (!error) {
                    int kernel = 0;
                    socklen_t length = sizeof kernel;
                    // The kernel's own pending error is read and translated only when nothing was
                    // kept.
                    if (::getsockopt(s->m_fd, SOL_SOCKET, SO_ERROR, &kernel, &length) == 0 &&
                        kernel)
                        error = WsaErrorFromErrno(kernel);
                }
                return WriteIntOption(error, optVal, optLen);
            }
            default:
                break;
        }
    }
    return Result(s->m_provider->GetSockOpt(*s, level, optName, optVal, optLen));
}

int ioctlsocket(SOCKET handle, long cmd, DWORD* arg) {
    Record s = Lookup(handle);
    if (!s) return SOCKET_ERROR;
    if (!arg) return Fail(WSAEFAULT);
    if (cmd == static_cast<long>(FIONBIO)) {
        CSocketGuard lock;
        // As in WinSock, a socket with notifications cannot block again.
        if (s->m_events && *arg == 0) return Fail(WSAEINVAL);
        s->m_nonBlocking = *arg != 0;
        return 0;
    }
    // FIONREAD is answered by the provider; any other command fails with WSAEINVAL.
    if (cmd == static_cast<long>(FIONREAD)) return Result(s->m_provider->PendingBytes(*s, arg));
    return Fail(WSAEINVAL);
}

int getsockname(SOCKET handle, sockaddr* name, int* nameLen) {
    Record s = Lookup(handle);
    if (!s) return SOCKET_ERROR;
    return Result(s->m_provider->GetSockName(*s, name, nameLen));
}

int getpeername(SOCKET handle, sockaddr* name, int* nameLen) {
    Record s = Lookup(handle);
    if (!s) return SOCKET_ERROR;
    if (const int e = RequireConnected(*s)) return Fail(e);
    return Result(s->m_provider->GetPeerName(*s, name, nameLen));
}

int select(int /*nfds*/, fd_set* readFds, fd_set* writeFds, fd_set* exceptFds,
           const timeval* timeout) {
    struct Entry {
        SOCKET handle;
        Record record;
        bool read, write, except;
    };
    std::vector<Entry> entries;
    // Collects each handle once across the three sets and marks which sets named it; one unknown
    // handle fails the whole call.
    auto gather = [&](fd_set* set, bool Entry::*flag) -> bool {
        if (!set) return true;
        for (unsigned i = 0; i < set->fd_count; ++i) {
            const SOCKET h = set->fd_array[i];
            auto it = std::find_if(entries.begin(), entries.end(),
                                   [h](const Entry& e) { return e.handle == h; });
            if (it == entries.end()) {
                Record r = FindSocket(h);
                if (!r) return false;
                entries.push_back(Entry{h, std::move(r), false, false, false});
                it = entries.end() - 1;
            }
            (*it).*flag = true;
        }
        return true;
    };
    if (!gather(readFds, &Entry::read) || !gather(writeFds, &Entry::write) ||
        !gather(exceptFds, &Entry::except))
        return Fail(WSAENOTSOCK);
    // All three sets are null or empty.
    if (entries.empty()) return Fail(WSAEINVAL);
    if (timeout && (timeout->tv_sec < 0 || timeout->tv_usec < 0)) return Fail(WSAEINVAL);
    const DWORD ms =
        timeout ? static_cast<DWORD>(timeout->tv_sec * 1000 + (timeout->tv_usec + 999) / 1000) : 0;
    // A zero timeout polls once; none waits without limit.
    const bool unbounded = !timeout;
    // A zero time-out is raised to 1 so CWaitLimit does not take it as no limit; pollOnce then
    // ignores the limit anyway.
    const CWaitLimit limit(unbounded ? 0 : std::max<DWORD>(ms, 1));
    const bool pollOnce = timeout && ms == 0;

    fd_set readOut, writeOut, exceptOut;
    for (;;) {
        std::vector<pollfd> fds;
        {
            // The state is read under the lock, but poll itself runs without it.
            CSocketGuard lock;
            for (const Entry& e : entries) {
                pollfd p{e.record->m_fd, 0, 0};
                if (e.read) p.events |= POLLIN;
                // Except also asks for POLLOUT so that the end of a connect wakes the poll; it is
                // then judged below as writable or failed.
                if (e.write || e.except) p.events |= POLLOUT;
                if (e.except) p.events |= POLLPRI;
                // An unconnected stream has nothing to wait for (Linux calls it hung up).
                if (IsStream(*e.record) && e.record->m_stream == StreamState::Idle) p.fd = -1;
                fds.push_back(p);
            }
        }
        const int wait = pollOnce ? 0 : limit.RemainingMs();
        const int rc = ::poll(fds.data(), fds.size(), wait);
        if (rc < 0) {
            if (errno == EINTR) continue;
            return Fail(WsaErrorFromErrno(errno));
        }
        FdZero(&readOut);
        FdZero(&writeOut);
        FdZero(&exceptOut);
        int count = 0;
        {
            CSocketGuard lock;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const Entry& e = entries[i];
                CSocketRecord& s = *e.record;
                const short ready = fds[i].revents;
                if (!ready) continue;
                // Hang-up and error count as readable and writable, so the caller's next call
                // meets the end or the error.
                bool readable = e.read && (ready & (POLLIN | POLLHUP | POLLERR));
                bool writable = e.write && (ready & (POLLOUT | POLLHUP | POLLERR));
                bool failed = e.except && (ready & POLLPRI);
                if (IsStream(s) && s.m_stream == StreamState::Connecting) {
                    // WinSock: a finished connect is writable, a failed one exceptional.
                    ResolveConnectLocked(s);
                    writable = e.write && s.m_stream == StreamState::Connected;
                    failed = e.except && s.m_stream == StreamState::Idle;
                    readable = readable && s.m_stream == StreamState::Connected;
                }
                if (readable) FdSet(e.handle, &readOut);
                if (writable) FdSet(e.handle, &writeOut);
                if (failed) FdSet(e.handle, &exceptOut);
                count += readable + writable + failed;
            }
        }
        // Loops only when poll woke but nothing asked for was ready, such as a still-connecting
        // stream; a time-out ends with 0.
        if (count > 0 || rc == 0 || pollOnce || limit.RemainingMs() == 0) break;
    }
    if (readFds) *readFds = readOut;
    if (writeFds) *writeFds = writeOut;
    if (exceptFds) *exceptFds = exceptOut;
    // A socket is counted once for each set it ends up in.
    return static_cast<int>(readOut.fd_count + writeOut.fd_count + exceptOut.fd_count);
}

int WSAAsyncSelect(SOCKET handle, HWND hWnd, UINT msg, long events) {
    Record s = Lookup(handle);
    if (!s) return SOCKET_ERROR;
    CSocketGuard lock;
    AsyncSelectLocked(*s, hWnd, msg, events);
    return 0;
}

int WSAEnumProtocols(const int* protocols, WSAPROTOCOL_INFO* buffer, DWORD* bufferLength) {
    if (!Started()) return Fail(WSANOTINITIALISED);
    if (!bufferLength) return Fail(WSAEFAULT);
    std::vector<WSAPROTOCOL_INFO> all;
    for (CSocketProvider* provider : SocketProviders()) provider->Protocols(&all);
    std::vector<WSAPROTOCOL_INFO> chosen;
    for (const WSAPROTOCOL_INFO& info : all) {
        bool wanted = !protocols;
        // The list ends at the first 0; a null list takes every protocol.
        for (const int* p = protocols; p && *p && !wanted; ++p) wanted = *p == info.iProtocol;
        if (wanted) chosen.push_back(info);
    }
    const DWORD needed = static_cast<DWORD>(chosen.size() * sizeof(WSAPROTOCOL_INFO));
    // A null or too small buffer gets the needed size in *bufferLength: two entries need twice
    // sizeof(WSAPROTOCOL_INFO).
    if (!buffer || *bufferLength < needed) {
        *bufferLength = needed;
        return Fail(WSAENOBUFS);
    }
    std::copy(chosen.begin(), chosen.end(), buffer);
    return static_cast<int>(chosen.size());
}

int gethostname(char* name, int nameLen) {
    if (!Started()) return Fail(WSANOTINITIALISED);
    char own[256] = {};
    // One byte less than the buffer, so the zeroed last byte keeps a cut-off name terminated.
    if (::gethostname(own, sizeof own - 1) != 0) return Fail(WsaErrorFromErrno(errno));
    // nameLen must leave room for the terminator: a 5-character name needs 6.
    if (!name || nameLen <= static_cast<int>(std::strlen(own))) return Fail(WSAEFAULT);
    std::memcpy(name, own, std::strlen(own) + 1);
    return 0;
}

hostent* gethostbyname(const char* name) {
    struct CHostEntry {
        hostent entry{};
        std::string name;
        in_addr address{};
        char* addresses[2] = {};
        char* aliases[1] = {};
    };
    // Per thread, so a result stays valid until the same thread calls again; the returned hostent
    // points into this storage.
    thread_local CHostEntry t_host;
    if (!Started()) {
        t_lastError = WSANOTINITIALISED;
        return nullptr;
    }
    if (!name) {
        t_lastError = WSAEFAULT;
        return nullptr;
    }
    in_addr address{};
    if (const int e = LookupHostAddress(name, &address)) {
        t_lastError = e;
        return nullptr;
    }
    t_host.name = name;
    t_host.address = address;
    // h_addr_list holds pointers to raw in_addr bytes, ended by the null below.
    t_host.addresses[0] = reinterpret_cast<char*>(&t_host.address);
    t_host.addresses[1] = nullptr;
    t_host.aliases[0] = nullptr;
    t_host.entry.h_name = t_host.name.data();
    t_host.entry.h_aliases = t_host.aliases;
    t_host.entry.h_addrtype = AF_INET;
    t_host.entry.h_length = sizeof(in_addr);
    t_host.entry.h_addr_list = t_host.addresses;
    return &t_host.entry;
}

}  // namespace ws
