#include "platform/net/async_select.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "platform/core/message_queue.h"
#include "platform/net/errno_map.h"
#include "platform/net/socket_table.h"

namespace ws {

namespace {

// The wake-up descriptor's key; SOCKET handles start far above it.
constexpr std::uint64_t kWakeKey = 0;

class CNotifier {
public:
    // SocketLock() held. False while the thread is being stopped.
    bool EnsureRunningLocked();
    int EpollFd() const { return m_epoll; }
    void Stop();

private:
    void Run();

    int m_epoll = -1;
    int m_wake = -1;
    std::thread m_thread;
    bool m_stopping = false;
    bool m_exitHook = false;
};

// Never destroyed; stopped by WSACleanup and, at the latest, at exit.
CNotifier& Notifier() {
    static CNotifier* notifier = new CNotifier;
    return *notifier;
}

bool Wants(const CSocketRecord& s, long event) {
    return (s.m_events & event) && (s.m_enabled & event);
}

void Post(CSocketRecord& s, long event, int error) {
    s.m_enabled &= ~event;
    ::PostMessage(s.m_hwnd, s.m_msg, static_cast<WPARAM>(s.m_handle),
                  WSAMAKESELECTREPLY(event, error));
}

int PendingSocketError(int fd) {
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
    return error;
}

std::uint32_t Interest(const CSocketRecord& s) {
    if (s.m_closed || !s.m_events || s.m_fd < 0) return 0;
    std::uint32_t interest = 0;
    if (!IsConnectionType(s.m_type)) {
        if (Wants(s, FD_READ)) interest |= EPOLLIN;
        if (Wants(s, FD_WRITE)) interest |= EPOLLOUT;
        return interest;
    }
    switch (s.m_stream) {
        case StreamState::Idle:
            return 0;
        case StreamState::Listening:
            return Wants(s, FD_ACCEPT) ? std::uint32_t{EPOLLIN} : 0;
        case StreamState::Connecting:
            return EPOLLOUT;
        case StreamState::Connected:
            if (s.m_peerClosed) return 0;
            if (Wants(s, FD_READ)) interest |= EPOLLIN;
            // The end of the stream alone, so unread data does not wake us.
            if (Wants(s, FD_CLOSE)) interest |= EPOLLRDHUP;
            if (Wants(s, FD_WRITE)) interest |= EPOLLOUT;
            return interest;
    }
    return 0;
}

void RearmLocked(CSocketRecord& s) {
    CNotifier& notifier = Notifier();
    const std::uint32_t interest = Interest(s);
    if (!interest) {
        if (s.m_inEpoll) ::epoll_ctl(notifier.EpollFd(), EPOLL_CTL_DEL, s.m_fd, nullptr);
        s.m_inEpoll = false;
        return;
    }
    if (!notifier.EnsureRunningLocked()) return;
    epoll_event event{};
    event.events = interest | EPOLLONESHOT;
    event.data.u64 = s.m_handle;
    if (::epoll_ctl(notifier.EpollFd(), s.m_inEpoll ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, s.m_fd,
                    &event) == 0)
        s.m_inEpoll = true;
}

// Posts what the socket's state allows. True when something was posted or
// the state moved on; otherwise the socket stays disarmed until its next call.
bool Evaluate(CSocketRecord& s) {
    pollfd p{s.m_fd, POLLIN | POLLOUT | POLLRDHUP, 0};
    if (::poll(&p, 1, 0) < 0) return false;
    const short ready = p.revents;
    bool progress = false;

    if (!IsConnectionType(s.m_type)) {
        // A pending error is read by the next recvfrom, so it counts as data.
        if ((ready & (POLLIN | POLLERR)) && Wants(s, FD_READ)) {
            Post(s, FD_READ, 0);
            progress = true;
        }
        if ((ready & POLLOUT) && Wants(s, FD_WRITE)) {
            Post(s, FD_WRITE, 0);
            progress = true;
        }
        return progress;
    }

    switch (s.m_stream) {
        case StreamState::Idle:
            return false;
        case StreamState::Listening:
            if ((ready & POLLIN) && Wants(s, FD_ACCEPT)) {
                Post(s, FD_ACCEPT, 0);
                progress = true;
            }
            return progress;
        case StreamState::Connecting:
            return ResolveConnectLocked(s);
        case StreamState::Connected:
            break;
    }

    const bool ended = ready & (POLLRDHUP | POLLHUP | POLLERR);
    const bool broken = ready & (POLLHUP | POLLERR);
    if (ready & POLLERR) {
        // Kept for the next recv, which would otherwise see a plain end.
        if (const int e = PendingSocketError(s.m_fd)) s.m_streamError = WsaErrorFromErrno(e);
    }
    int pending = 0;
    if (ready & POLLIN) ::ioctl(s.m_fd, FIONREAD, &pending);

    if (pending > 0 && Wants(s, FD_READ)) {
        Post(s, FD_READ, 0);
        progress = true;
    } else if (ended && !s.m_peerClosed && (pending <= 0 || !(s.m_events & FD_READ))) {
        // FD_CLOSE only once the data before the end has been read.
        s.m_peerClosed = true;
        progress = true;
        if (Wants(s, FD_CLOSE)) Post(s, FD_CLOSE, s.m_streamError);
    }
    if ((ready & POLLOUT) && !broken && Wants(s, FD_WRITE)) {
        Post(s, FD_WRITE, 0);
        progress = true;
    }
    return progress;
}

bool CNotifier::EnsureRunningLocked() {
    if (m_stopping) return false;
    if (m_thread.joinable()) return true;
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_epoll < 0 || m_wake < 0) {
        if (m_epoll >= 0) ::close(m_epoll);
        if (m_wake >= 0) ::close(m_wake);
        m_epoll = m_wake = -1;
        return false;
    }
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.u64 = kWakeKey;
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &wake);
    m_thread = std::thread([this] { Run(); });
    if (!m_exitHook) {
        // Registered after the message core's statics exist, so it runs
        // before they are torn down and no post races their destruction.
        m_exitHook = true;
        std::atexit([] { Notifier().Stop(); });
    }
    return true;
}

void CNotifier::Run() {
    epoll_event events[64];
    for (;;) {
        const int n = ::epoll_wait(m_epoll, events, 64, -1);
        if (n < 0 && errno != EINTR) return;
        std::lock_guard<std::mutex> lock(SocketLock());
        if (m_stopping) return;
        for (int i = 0; i < n; ++i) {
            if (events[i].data.u64 == kWakeKey) continue;
            std::shared_ptr<CSocketRecord> s = FindSocketLocked(events[i].data.u64);
            if (!s || s->m_closed || !s->m_inEpoll || !s->m_events) continue;
            if (Evaluate(*s)) RearmLocked(*s);
        }
    }
}

void CNotifier::Stop() {
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(SocketLock());
        if (!m_thread.joinable()) return;
        m_stopping = true;
        const std::uint64_t one = 1;
        if (::write(m_wake, &one, sizeof one) < 0) {
            // The counter is far from full; nothing else can fail here.
        }
        thread = std::move(m_thread);
    }
    thread.join();
    std::lock_guard<std::mutex> lock(SocketLock());
    ::close(m_epoll);
    ::close(m_wake);
    m_epoll = m_wake = -1;
    m_stopping = false;
    for (const std::shared_ptr<CSocketRecord>& s : AllSocketsLocked()) s->m_inEpoll = false;
}

}  // namespace

void AsyncSelectLocked(CSocketRecord& s, HWND hWnd, UINT msg, long events) {
    if (!hWnd || !(events & FD_ALL_EVENTS)) {
        s.m_hwnd = 0;
        s.m_msg = 0;
        s.m_events = 0;
    } else {
        s.m_hwnd = hWnd;
        s.m_msg = msg;
        s.m_events = events & FD_ALL_EVENTS;
        s.m_enabled = FD_ALL_EVENTS;
    }
    s.m_nonBlocking = true;
    RearmLocked(s);
}

void AsyncReenableLocked(CSocketRecord& s, long events) {
    if (s.m_closed) return;
    s.m_enabled |= events;
    if (s.m_events) RearmLocked(s);
}

void AsyncRearmLocked(CSocketRecord& s) {
    if (!s.m_closed) RearmLocked(s);
}

void AsyncForgetLocked(CSocketRecord& s) {
    s.m_closed = true;
    s.m_events = 0;
    if (s.m_inEpoll) ::epoll_ctl(Notifier().EpollFd(), EPOLL_CTL_DEL, s.m_fd, nullptr);
    s.m_inEpoll = false;
}

bool ResolveConnectLocked(CSocketRecord& s) {
    if (s.m_stream != StreamState::Connecting) return false;
    pollfd p{s.m_fd, POLLOUT, 0};
    if (::poll(&p, 1, 0) <= 0 || !(p.revents & (POLLOUT | POLLERR | POLLHUP))) return false;
    int error = 0;
    if (const int e = PendingSocketError(s.m_fd)) {
        error = WsaErrorFromErrno(e);
    } else if (p.revents & POLLHUP) {
        error = WSAECONNABORTED;
    }
    s.m_stream = error ? StreamState::Idle : StreamState::Connected;
    s.m_streamError = error;
    if (Wants(s, FD_CONNECT)) Post(s, FD_CONNECT, error);
    // A connected socket may announce writing, data and its end afresh.
    if (!error) s.m_enabled |= FD_WRITE | FD_READ | FD_CLOSE;
    if (!s.m_closed) RearmLocked(s);
    return true;
}

void StopNotifier() {
    Notifier().Stop();
}

}  // namespace ws
