/*
 * Builds a serial cable out of a Unix stream socket. CVirtualEnd holds one connected descriptor
 * and converts octets in both directions: WriteRaw doubles each FF before SendAll puts it on the
 * socket, and Decode undoes that and turns FF 01 and FF 02 into breaks. OpenVirtualPort makes the
 * workstation end, which connects once it holds a lock file. CVirtualLine is the listening end;
 * before it pumps, writes or sends a break it accepts any waiting connection, so those calls go to
 * the newest peer.
 */
#include "platform/serial/virtual_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace serial {

namespace {

bool MakeAddress(const std::string& path, sockaddr_un* a) {
    *a = sockaddr_un{};
    a->sun_family = AF_UNIX;
    // The path and its terminating zero must fit in sun_path; an empty path is refused too.
    if (path.empty() || path.size() >= sizeof a->sun_path) return false;
    std::memcpy(a->sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The workstation's end: the port is held by a lock on a file beside the socket.
class CVirtualPort : public CVirtualEnd {
public:
    CVirtualPort(std::string path, int conn, int lock)
        : CVirtualEnd(std::move(path)), m_lock(lock) {
        // The connection is adopted once, here; this end does not reconnect, since MayReconnect
        // stays false.
        Adopt(conn);
    }
    ~CVirtualPort() override {
        if (m_lock >= 0) ::close(m_lock);
    }

private:
    int m_lock;
};

}  // namespace

CVirtualEnd::~CVirtualEnd() {
    if (m_conn >= 0) ::close(m_conn);
}

// The escape state is reset so that an FF arriving last on the old connection cannot swallow the
// first octet of the new one.
void CVirtualEnd::Adopt(int fd) {
    if (m_conn >= 0) ::close(m_conn);
    m_conn = fd;
    m_escaped = false;
    m_peerBreak = false;
}

// m_escaped carries across calls, so an FF at the end of one read pairs with the first octet of
// the next. FF 02 ends the peer's break without an event; any other octet after FF is dropped and
// reported as a framing error.
void CVirtualEnd::Decode(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t c = data[i];
        if (!m_escaped) {
            if (c == kEscape) {
                m_escaped = true;
            } else {
                Received(c);
            }
            continue;
        }
        m_escaped = false;
        if (c == kEscape) {
            Received(kEscape);
        } else if (c == kBreakOn) {
            m_peerBreak = true;
            LineEvent(EV_BREAK | EV_ERR, CE_BREAK | CE_FRAME);
        } else if (c == kBreakOff) {
            m_peerBreak = false;
        } else {
            // Not a signal this line knows: a garbled octet.
            LineEvent(EV_ERR, CE_FRAME);
        }
    }
}

bool CVirtualEnd::SendAll(const std::uint8_t* data, std::size_t size, std::int64_t deadlineMs,
                          std::size_t* sent) {
    *sent = 0;
    while (*sent < size) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE instead of raising SIGPIPE.
        const ssize_t n = ::send(m_conn, data + *sent, size - *sent, MSG_NOSIGNAL);
        if (n > 0) {
            *sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A vanished peer is not an error: the line is marked ended and the rest counts as sent,
        // so writers see success, as on a cable with nothing at its end.
        if (n < 0 && (errno == EPIPE || errno == ECONNRESET)) {
            // The other end went away: what follows is lost on the cable.
            MarkEnded();
            *sent = size;
            return true;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            m_errno = errno;
            return false;
        }
        int wait = -1;
        if (deadlineMs >= 0) {
            wait = static_cast<int>(deadlineMs - NowMs());
            // Once the deadline has passed, success is returned with *sent short of size, and the
            // caller works out how much data that was.
            if (wait <= 0) return true;
        }
        pollfd p{m_conn, POLLOUT, 0};
        ::poll(&p, 1, wait);
    }
    return true;
}

long CVirtualEnd::WriteRaw(const std::uint8_t* data, std::size_t size, std::int64_t deadlineMs) {
    // With no connection, or after the peer left, every octet counts as written and is dropped.
    if (m_conn < 0 || Ended()) return static_cast<long>(size);
    std::vector<std::uint8_t> escaped;
    // The eight spare slots are only the starting capacity; push_back grows the buffer when more
    // FF octets need doubling.
    escaped.reserve(size + 8);
    for (std::size_t i = 0; i < size; ++i) {
        escaped.push_back(data[i]);
        if (data[i] == kEscape) escaped.push_back(kEscape);
    }
    std::size_t sent = 0;
    if (!SendAll(escaped.data(), escaped.size(), deadlineMs, &sent)) return -1;
    if (sent == escaped.size()) return static_cast<long>(size);
    // Count the data octets that went out whole.
    std::size_t octets = 0;
    // Walks the sent prefix, pairing each FF with its double. Example: data 41 FF 42 escapes to 41
    // FF FF 42; with 2 octets sent the lone FF is not counted and 1 is returned, with 3 sent, 2
    // are returned.
    for (std::size_t i = 0; i < sent; ++i, ++octets) {
        if (escaped[i] == kEscape) {
            if (i + 1 >= sent) break;
            ++i;
        }
    }
    return static_cast<long>(octets);
}

bool CVirtualEnd::Signal(std::uint8_t what) {
    if (m_conn < 0 || Ended()) return true;
    const std::uint8_t signal[2] = {kEscape, what};
    std::size_t sent = 0;
    // A signal has one second to go out and succeeds only if both octets went; with no peer it
    // reports success.
    return SendAll(signal, sizeof signal, NowMs() + 1000, &sent) && sent == sizeof signal;
}

std::unique_ptr<CCommPort> OpenVirtualPort(const std::string& path, CommResult* result) {
    sockaddr_un address;
    if (!MakeAddress(path, &address)) {
        *result = CommResult::NoSuchPort;
        return nullptr;
    }
    // The lock file beside the socket makes the open exclusive between processes; any flock
    // failure is reported as InUse.
    const std::string lockPath = path + ".lock";
    const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) {
        *result = CommResult::Failed;
        return nullptr;
    }
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock);
        *result = CommResult::InUse;
        return nullptr;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // ECONNREFUSED (a socket file with nobody listening) and ENOENT (no file at all) both mean no
    // port.
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        const int e = errno;
        if (fd >= 0) ::close(fd);
        ::close(lock);
        *result = e == ECONNREFUSED || e == ENOENT ? CommResult::NoSuchPort : CommResult::Failed;
        return nullptr;
    }
    *result = CommResult::Ok;
    return std::make_unique<CVirtualPort>(path, fd, lock);
}

std::unique_ptr<CVirtualLine> CVirtualLine::Listen(const std::string& path, int* error) {
    sockaddr_un address;
    if (!MakeAddress(path, &address)) {
        *error = ENAMETOOLONG;
        return nullptr;
    }
    ::unlink(path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 4) != 0) {
        *error = errno;
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    *error = 0;
    return std::unique_ptr<CVirtualLine>(new CVirtualLine(path, fd));
}

// The socket file is removed as well, so later opens of the port find nothing there; the
// connection itself is closed by ~CVirtualEnd.
CVirtualLine::~CVirtualLine() {
    ::close(m_listener);
    ::unlink(Path().c_str());
}

// Accepts every pending connection. Adopt closes the previous descriptor each time, so only the
// last one accepted stays. The listener is non-blocking, so accept4 fails and ends the loop once
// none are waiting.
void CVirtualLine::AcceptWaiting() {
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        // What the old connection still holds belongs to the old opening.
        DrainInput();
        Adopt(fd);
        ResetEnded();
        // Connections() reports this count of adoptions.
        ++m_connections;
    }
}

// Whoever connected meanwhile is the one we talk to.
bool CVirtualLine::SetBreak() {
    AcceptWaiting();
    return CVirtualEnd::SetBreak();
}

bool CVirtualLine::ClearBreak() {
    AcceptWaiting();
    return CVirtualEnd::ClearBreak();
}

long CVirtualLine::WriteRaw(const std::uint8_t* data, std::size_t size, std::int64_t deadlineMs) {
    AcceptWaiting();
    return CVirtualEnd::WriteRaw(data, size, deadlineMs);
}

int CVirtualLine::Pump(int timeoutMs) {
    AcceptWaiting();
    // An ended connection is passed as fd -1, which poll ignores, so only the listener can end the
    // wait.
    pollfd p[2] = {{m_listener, POLLIN, 0}, {Ended() ? -1 : m_conn, POLLIN, 0}};
    // A negative timeout waits without limit. Otherwise the remaining time is worked out again on
    // each turn, so an EINTR or a new connection does not stretch the total.
    const std::int64_t deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
    for (;;) {
        const int wait =
            deadline < 0 ? -1 : static_cast<int>(std::max<std::int64_t>(0, deadline - NowMs()));
        const int r = ::poll(p, 2, wait);
        if (r < 0) {
            if (errno == EINTR) continue;
            m_errno = errno;
            return -1;
        }
        if (r == 0) return 0;
        // A connection came in, and it is adopted and watched from now on. If the old descriptor
        // also had input, AcceptWaiting has already drained it, and DrainInput below reads what
        // the new one holds.
        if (p[0].revents) {
            AcceptWaiting();
            // Wait on for the new connection's octets.
            p[1].fd = m_conn;
            if (!p[1].revents) continue;
        }
        return DrainInput();
    }
}

}  // namespace serial
