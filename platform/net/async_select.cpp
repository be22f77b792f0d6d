#include "platform/net/async_select.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/core/message_queue.h"
#include "platform/core/wait_set.h"
#include "platform/net/errno_map.h"
#include "platform/net/socket_table.h"

namespace ws {

namespace {

struct CPendingPost {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// Notifications decided under the socket lock, posted once it is released.
thread_local std::vector<CPendingPost> t_posts;
thread_local std::vector<CPendingPost> t_spare;

bool Wants(const CSocketRecord& s, long event) {
    return (s.m_events & event) && (s.m_enabled & event);
}

void Post(CSocketRecord& s, long event, int error) {
    s.m_enabled &= ~event;
    t_posts.push_back(CPendingPost{s.m_hwnd, s.m_msg, static_cast<WPARAM>(s.m_handle),
                                   WSAMAKESELECTREPLY(event, error)});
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

// What the wait set should hold for s: its interest, and for a datagram
// socket reading kept on while FD_READ waits for the read that re-enables it.
// The usual read comes at once, and then the set needs no change at all.
std::uint32_t Desired(const CSocketRecord& s) {
    std::uint32_t want = Interest(s);
    if (!IsConnectionType(s.m_type) && (s.m_armed & EPOLLIN) && (s.m_events & FD_READ) &&
        !s.m_closed && s.m_fd >= 0)
        want |= EPOLLIN;
    return want;
}

void SyncLocked(CSocketRecord& s, std::uint32_t want) {
    if (want == s.m_armed) return;
    if (!s.m_watch || s.m_fd < 0) {
        s.m_armed = 0;
        return;
    }
    if (!want) {
        s.m_watch->Unwatch(s.m_fd);
        s.m_armed = 0;
        return;
    }
    if (s.m_watch->Watch(s.m_fd, s.m_handle, want, s.m_armed != 0)) s.m_armed = want;
}

void RearmLocked(CSocketRecord& s) {
    SyncLocked(s, Desired(s));
}

// Posts what the socket's state allows. True when something was posted or
// the state moved on; otherwise the socket stays disarmed until its next call.
bool Evaluate(CSocketRecord& s, std::uint32_t events) {
    bool progress = false;
    if (!IsConnectionType(s.m_type)) {
        // epoll's bits are poll's; a datagram needs no more than they say.
        const std::uint32_t ready = events;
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

    // A stream's end and its unread data are judged together, so it asks
    // for the whole state and not only what the set was watching.
    pollfd p{s.m_fd, POLLIN | POLLOUT | POLLRDHUP, 0};
    if (::poll(&p, 1, 0) < 0) return false;
    const short ready = p.revents;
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

// A ready descriptor, on the thread whose wait set holds it.
void OnReady(std::uint64_t key, std::uint32_t events) {
    CSocketGuard lock;
    std::shared_ptr<CSocketRecord> s = FindSocketLocked(static_cast<SOCKET>(key));
    if (!s || s->m_closed || !s->m_events || !s->m_armed) return;
    if (Evaluate(*s, events)) {
        RearmLocked(*s);
    } else {
        // Nothing to post: out of the set until the call that re-enables it.
        SyncLocked(*s, 0);
    }
}

}  // namespace

void FlushAsyncPosts() {
    if (t_posts.empty()) return;
    // The two buffers trade places and keep their room, so a notification
    // costs no allocation; a post made meanwhile lands in the other one.
    std::vector<CPendingPost> posts = std::move(t_spare);
    posts.clear();
    posts.swap(t_posts);
    for (const CPendingPost& p : posts) ::PostMessage(p.hwnd, p.msg, p.wParam, p.lParam);
    t_spare = std::move(posts);
}

void AsyncSelectLocked(CSocketRecord& s, HWND hWnd, UINT msg, long events) {
    static const bool handlerSet = [] {
        CWaitSet::SetReadyHandler(OnReady);
        return true;
    }();
    (void)handlerSet;
    // The socket is watched by the thread that owns the window.
    std::shared_ptr<CWaitSet> set =
        hWnd && (events & FD_ALL_EVENTS) ? CWaitSet::OfTarget(hWnd) : nullptr;
    if (set != s.m_watch) {
        SyncLocked(s, 0);
        s.m_watch = std::move(set);
    }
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
    SyncLocked(s, 0);
    s.m_closed = true;
    s.m_events = 0;
    s.m_watch.reset();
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

}  // namespace ws
