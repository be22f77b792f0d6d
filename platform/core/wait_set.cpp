/*
 * Owns one epoll instance and one eventfd per set. The eventfd is added under key 0 so that Wake
 * can end a blocking Poll, while other descriptors come and go through Watch and Unwatch. Poll
 * drains the wake-up counter and hands every other ready event to the single process-wide handler.
 */
#include "platform/core/wait_set.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Reserved for the eventfd, which is why Watch refuses it.
constexpr std::uint64_t kWakeKey = 0;
std::atomic<CWaitSet::ReadyHandler> g_handler{nullptr};

}  // namespace

CWaitSet::CWaitSet() {
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // If either descriptor failed, the set stays invalid and Poll falls back to a plain sleep.
    if (m_epoll < 0 || m_wake < 0) return;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kWakeKey;
    // Without the eventfd in the set, Wake could not end a wait, so it is closed and the set
    // becomes invalid.
    if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &event) != 0) {
        ::close(m_wake);
        m_wake = -1;
    }
}

CWaitSet::~CWaitSet() {
    if (m_epoll >= 0) ::close(m_epoll);
    if (m_wake >= 0) ::close(m_wake);
}

void CWaitSet::SetReadyHandler(ReadyHandler handler) {
    g_handler.store(handler);
}

bool CWaitSet::Watch(int fd, std::uint64_t key, std::uint32_t events, bool present) {
    if (!Valid() || key == kWakeKey) return false;
    epoll_event event{};
    event.events = events;
    event.data.u64 = key;
    if (::epoll_ctl(m_epoll, present ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &event) != 0)
        return false;
    // Only an add raises the count; changing the events keeps it.
    if (!present) m_watched.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void CWaitSet::Unwatch(int fd) {
    if (m_epoll < 0) return;
    // The count drops only when the descriptor was actually in the set.
    if (::epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr) == 0)
        m_watched.fetch_sub(1, std::memory_order_relaxed);
}

bool CWaitSet::Poll(int timeoutMs) {
    if (!Valid()) {
        // No set (descriptors exhausted): a plain sleep keeps waits bounded.
        if (timeoutMs > 0) ::usleep(static_cast<useconds_t>(timeoutMs) * 1000);
        return false;
    }
    // At most 32 events are taken per call; descriptors are level-triggered, so any others are
    // reported by the next Poll.
    epoll_event events[32];
    int n;
    do {
        n = ::epoll_wait(m_epoll, events, 32, timeoutMs);
    } while (n < 0 && errno == EINTR && timeoutMs == 0);
    if (n <= 0) return false;
    // Loaded once, so one Poll uses the same handler for all its events.
    const ReadyHandler handler = g_handler.load();
    for (int i = 0; i < n; ++i) {
        if (events[i].data.u64 == kWakeKey) {
            std::uint64_t count;
            // Reading an eventfd returns and resets its counter, so several Wake calls clear in
            // one read.
            if (::read(m_wake, &count, sizeof count) < 0) {
                // Already drained by an earlier pass: nothing to do.
            }
        } else if (handler) {
            handler(events[i].data.u64, events[i].events);
        }
    }
    return true;
}

void CWaitSet::Wake() {
    const std::uint64_t one = 1;
    if (m_wake >= 0 && ::write(m_wake, &one, sizeof one) < 0) {
        // The counter is far from full; a wake-up already pending does the job.
    }
}
