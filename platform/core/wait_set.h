#pragma once
// A thread's wait set: the one epoll set in which that thread's waits block
// (WaitForThreadMessage, PumpWait, GetMessage). It holds the thread's wake-up
// descriptor, written by a post from another thread only while the thread
// sleeps, and the descriptors that the socket layer watches for message
// targets of the thread. A descriptor that becomes ready is handed to the
// ready handler on the waiting thread itself, so socket readiness turns into
// a posted message with no thread in between. On the user-interface thread
// the set is also watched by Qt's dispatcher, so the same holds while Qt's
// own loop runs.
//
// Descriptors are level-triggered and stay in the set; the watcher narrows
// or removes one when nothing can be posted for it, so a condition that
// stays true never spins a wait.

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/core/types.h"

class CWaitSet {
public:
    // Called for each ready descriptor with its key and epoll events.
    using ReadyHandler = void (*)(std::uint64_t key, std::uint32_t events);

    CWaitSet();
    ~CWaitSet();
    CWaitSet(const CWaitSet&) = delete;
    CWaitSet& operator=(const CWaitSet&) = delete;

    // One handler for the process (the socket layer sets it).
    static void SetReadyHandler(ReadyHandler handler);
    // The set of the thread that owns hwnd; null when hwnd is not live.
    static std::shared_ptr<CWaitSet> OfTarget(HWND hwnd);

    bool Valid() const { return m_epoll >= 0 && m_wake >= 0; }
    // Adds fd (present false) or changes its events. Key 0 is reserved.
    // Thread-safe: a set may be changed while its thread blocks in it.
    bool Watch(int fd, std::uint64_t key, std::uint32_t events, bool present);
    void Unwatch(int fd);
    // Descriptors watched besides the wake-up one.
    int Watched() const { return m_watched.load(std::memory_order_relaxed); }

    // Owner side. Blocks at most timeoutMs (0: a look without waiting), runs
    // the handler for ready descriptors and drains a wake-up. True when
    // anything was ready.
    bool Poll(int timeoutMs);
    // Poster side: makes the owner's Poll return.
    void Wake();
    // For Qt's dispatcher: readable whenever anything in the set is ready.
    int Descriptor() const { return m_epoll; }

private:
    int m_epoll = -1;
    int m_wake = -1;
    std::atomic<int> m_watched{0};
};
