#pragma once
// Internal to platform/core: the per-thread queue record shared by the
// message, target and Qt-bridge code.

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/message_queue.h"
#include "platform/core/wait_set.h"

class CMsgTarget;

namespace core_detail {

using Clock = std::chrono::steady_clock;

struct WorkerTimer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapseMs;
    Clock::time_point due;
};

struct ThreadQueue {
    std::thread::id owner;
    std::mutex mu;
    // Where the owner blocks; never replaced, so usable without mu.
    const std::shared_ptr<CWaitSet> set = std::make_shared<CWaitSet>();
    std::deque<MSG> msgs;             // worker threads only
    std::vector<WorkerTimer> timers;  // worker threads only
    bool dead = false;                // owning thread has ended
    bool bridged = false;             // posts go to Qt's queue
    std::uint64_t wake = 0;           // bumped by every post
    bool sleeping = false;            // the owner blocks in set
    bool wakeSent = false;            // a post has written set's wake-up since
};

// Runs the pump of the calling thread. pollSockets false leaves the wait set
// alone (the wait that follows looks at it anyway).
int Pump(bool excludeInput, bool pollSockets);

// The calling thread's queue, made on first use.
std::shared_ptr<ThreadQueue> CurrentQueue();

void RegisterTarget(CMsgTarget* target, HWND hwnd);
void UnregisterTarget(HWND hwnd);

// Qt side (qt_bridge.cpp). Called with the queue's mutex held.
bool BridgePost(MSG& msg);
bool BridgeSetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs);
bool BridgeKillTimer(HWND hwnd, UINT_PTR id);
void BridgeKillTimers(HWND hwnd);
// excludeInput: posted messages, timers and painting only, no user input.
void BridgeProcessEvents(bool excludeInput = false);

// The queue of hwnd's owner (and the target), or null when hwnd is not live.
std::shared_ptr<ThreadQueue> QueueOf(HWND hwnd, CMsgTarget** target = nullptr);

// True when hwnd is a live target owned by the calling thread.
bool IsOwnTarget(HWND hwnd);
// Drops every timer of hwnd on the calling thread.
void KillTargetTimers(HWND hwnd);

}  // namespace core_detail
