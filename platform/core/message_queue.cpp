#include "platform/core/message_queue.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <unordered_map>

#include "platform/core/msg_target.h"
#include "platform/core/thread_queue.h"

namespace core_detail {
namespace {

struct TargetEntry {
    CMsgTarget* target;
    std::shared_ptr<ThreadQueue> queue;
};

std::mutex g_targetsMu;
std::unordered_map<HWND, TargetEntry>& Targets() {
    static auto* targets = new std::unordered_map<HWND, TargetEntry>;  // outlives thread exits
    return *targets;
}

// Marks the queue dead when its thread ends, so later posts are refused
// and whatever is still queued is freed now.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder() {
        if (!queue) return;
        std::deque<MSG> drop;
        {
            std::lock_guard lock(queue->mu);
            queue->dead = true;
            drop.swap(queue->msgs);
            queue->timers.clear();
        }
    }
};

thread_local QueueHolder t_holder;
thread_local CMsgPayload* t_currentPayload = nullptr;

bool Matches(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
    if (hwnd != 0 && m.hwnd != hwnd) return false;
    if (lo == 0 && hi == 0) return true;
    return m.message >= lo && m.message <= hi;
}

}  // namespace

std::shared_ptr<ThreadQueue> QueueOf(HWND hwnd, CMsgTarget** target) {
    std::lock_guard lock(g_targetsMu);
    auto it = Targets().find(hwnd);
    if (it == Targets().end()) return nullptr;
    if (target) *target = it->second.target;
    return it->second.queue;
}

namespace {

// Worker timers that are due become WM_TIMER messages. Called with q.mu held.
void QueueDueTimers(ThreadQueue& q) {
    auto now = Clock::now();
    for (auto& t : q.timers) {
        if (t.due > now) continue;
        // One tick per expiry, however late we are, like Windows.
        auto already = std::any_of(q.msgs.begin(), q.msgs.end(), [&](const MSG& m) {
            return m.message == WM_TIMER && m.hwnd == t.hwnd && m.wParam == t.id;
        });
        if (!already) {
            MSG m;
            m.hwnd = t.hwnd;
            m.message = WM_TIMER;
            m.wParam = t.id;
            m.time = GetTickCount();
            q.msgs.push_back(std::move(m));
        }
        t.due = now + std::chrono::milliseconds(t.elapseMs);
    }
}

std::optional<Clock::time_point> NextTimerDue(const ThreadQueue& q) {
    std::optional<Clock::time_point> next;
    for (const auto& t : q.timers)
        if (!next || t.due < *next) next = t.due;
    return next;
}

thread_local std::uint64_t t_lastPumpWake = 0;
// The wait set was looked at and nothing has been dispatched since.
thread_local bool t_setFresh = false;

// Turns ready sockets of this thread into their messages now.
void PollOwnSet(ThreadQueue& q) {
    if (!t_setFresh && q.set->Watched() > 0) q.set->Poll(0);
    t_setFresh = false;
}

}  // namespace

std::shared_ptr<ThreadQueue> CurrentQueue() {
    if (!t_holder.queue) {
        t_holder.queue = std::make_shared<ThreadQueue>();
        t_holder.queue->owner = std::this_thread::get_id();
    }
    return t_holder.queue;
}

}  // namespace core_detail

std::shared_ptr<CWaitSet> CWaitSet::OfTarget(HWND hwnd) {
    auto q = core_detail::QueueOf(hwnd);
    return q ? q->set : nullptr;
}

namespace core_detail {

void RegisterTarget(CMsgTarget* target, HWND hwnd) {
    auto q = CurrentQueue();
    std::lock_guard lock(g_targetsMu);
    Targets()[hwnd] = TargetEntry{target, std::move(q)};
}

void UnregisterTarget(HWND hwnd) {
    std::lock_guard lock(g_targetsMu);
    Targets().erase(hwnd);
}

bool IsOwnTarget(HWND hwnd) {
    auto q = QueueOf(hwnd);
    return q && q->owner == std::this_thread::get_id();
}

void KillTargetTimers(HWND hwnd) {
    auto q = QueueOf(hwnd);
    if (!q) return;
    std::unique_lock lock(q->mu);
    if (q->bridged) {
        lock.unlock();
        BridgeKillTimers(hwnd);
        return;
    }
    std::erase_if(q->timers, [&](const WorkerTimer& t) { return t.hwnd == hwnd; });
}

}  // namespace core_detail

using namespace core_detail;

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, CMsgPayload payload) {
    auto q = QueueOf(hWnd);
    if (!q) return FALSE;  // the payload dies here
    MSG m;
    m.hwnd = hWnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    m.payload = std::move(payload);
    bool wakeUp = false;
    {
        std::lock_guard lock(q->mu);
        if (q->dead) return FALSE;
        ++q->wake;
        if (!q->bridged || !BridgePost(m)) q->msgs.push_back(std::move(m));
        // Only a sleeping owner needs the descriptor written, and only once. A
        // post from the owner itself (a ready socket handled inside its own
        // wait) is seen when that wait returns, without a wake-up to drain.
        if (q->sleeping && !q->wakeSent && q->owner != std::this_thread::get_id())
            wakeUp = q->wakeSent = true;
    }
    if (wakeUp) q->set->Wake();
    return TRUE;
}

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CMsgTarget* target = nullptr;
    auto q = QueueOf(hWnd, &target);
    if (!q || q->owner != std::this_thread::get_id()) return 0;
    return target->WindowProc(message, wParam, lParam);
}

namespace {

BOOL PeekOwn(ThreadQueue* q, MSG* msg, HWND hWnd, UINT filterMin, UINT filterMax,
             UINT removeFlags) {
    std::lock_guard lock(q->mu);
    QueueDueTimers(*q);
    auto it = std::find_if(q->msgs.begin(), q->msgs.end(),
                           [&](const MSG& m) { return Matches(m, hWnd, filterMin, filterMax); });
    if (it == q->msgs.end()) return FALSE;
    if (removeFlags & PM_REMOVE) {
        *msg = std::move(*it);
        q->msgs.erase(it);
    } else {
        msg->hwnd = it->hwnd;
        msg->message = it->message;
        msg->wParam = it->wParam;
        msg->lParam = it->lParam;
        msg->time = it->time;
        msg->payload = CMsgPayload();
    }
    return TRUE;
}

}  // namespace

BOOL PeekMessage(MSG* msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    auto q = CurrentQueue();
    if (PeekOwn(q.get(), msg, hWnd, filterMin, filterMax, removeFlags)) return TRUE;
    // Sockets of this thread announce themselves when it looks for messages.
    if (t_setFresh || q->set->Watched() == 0) return FALSE;
    PollOwnSet(*q);
    return PeekOwn(q.get(), msg, hWnd, filterMin, filterMax, removeFlags);
}

BOOL GetMessage(MSG* msg, HWND hWnd, UINT filterMin, UINT filterMax) {
    for (;;) {
        if (PeekMessage(msg, hWnd, filterMin, filterMax, PM_REMOVE)) return msg->message != WM_QUIT;
        WaitForThreadMessage(1000);
    }
}

LRESULT DispatchMessage(MSG* msg) {
    if (msg->hwnd == 0) return 0;
    CMsgTarget* target = nullptr;
    auto q = QueueOf(msg->hwnd, &target);
    // Gone, or not ours: dropped; the payload is freed by the caller's MSG.
    if (!q || q->owner != std::this_thread::get_id()) return 0;
    CMsgPayload* saved = t_currentPayload;
    t_currentPayload = &msg->payload;
    LRESULT r = target->WindowProc(msg->message, msg->wParam, msg->lParam);
    t_currentPayload = saved;
    return r;
}

CMsgPayload* CurrentMessagePayload() {
    return t_currentPayload;
}

void PostQuitMessage(int exitCode) {
    auto q = CurrentQueue();
    {
        std::lock_guard lock(q->mu);
        MSG m;
        m.message = WM_QUIT;
        m.wParam = static_cast<WPARAM>(exitCode);
        m.time = GetTickCount();
        q->msgs.push_back(std::move(m));
        ++q->wake;
    }
}

namespace core_detail {

int Pump(bool excludeInput, bool pollSockets) {
    auto q = CurrentQueue();
    if (pollSockets) {
        PollOwnSet(*q);
    } else {
        t_setFresh = false;
    }
    bool bridged;
    size_t pending;
    {
        std::lock_guard lock(q->mu);
        bridged = q->bridged;
        t_lastPumpWake = q->wake;
        QueueDueTimers(*q);
        pending = q->msgs.size();
    }
    if (bridged) {
        BridgeProcessEvents(excludeInput);
        return 0;
    }
    // Only what was there on entry: a target that keeps posting to itself
    // cannot hold the pump forever.
    int n = 0;
    MSG m;
    while (pending-- > 0 && PeekOwn(q.get(), &m, 0, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            // Leave it for the thread's own GetMessage loop.
            std::lock_guard lock(q->mu);
            q->msgs.push_front(std::move(m));
            break;
        }
        DispatchMessage(&m);
        ++n;
    }
    return n;
}

}  // namespace core_detail

int PumpMessages() {
    return Pump(false, true);
}

int PumpNonInputMessages() {
    return Pump(true, true);
}

BOOL WaitForThreadMessage(DWORD timeoutMs) {
    auto q = CurrentQueue();
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int sleepMs;
        {
            std::lock_guard lock(q->mu);
            if (q->bridged) {
                // Qt holds the messages; a post bumps the wake count.
                if (q->wake != t_lastPumpWake) return TRUE;
            } else if (!q->msgs.empty()) {
                return TRUE;
            }
            auto until = deadline;
            if (!q->bridged) {
                auto next = NextTimerDue(*q);
                if (next && *next <= Clock::now()) return TRUE;
                if (next && *next < until) until = *next;
            }
            const auto now = Clock::now();
            if (now >= deadline) return FALSE;
            // Rounded up, so a pass never wakes just before its end.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
            sleepMs = static_cast<int>(std::max<std::int64_t>(0, left));
            q->sleeping = true;
            q->wakeSent = false;
        }
        // Ready sockets of this thread post their messages from in here.
        q->set->Poll(sleepMs);
        t_setFresh = true;
        std::lock_guard lock(q->mu);
        q->sleeping = false;
    }
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapseMs) {
    if (!IsOwnTarget(hWnd)) return 0;
    auto q = CurrentQueue();
    std::unique_lock lock(q->mu);
    if (q->bridged) {
        lock.unlock();
        return BridgeSetTimer(hWnd, id, elapseMs) ? id : 0;
    }
    auto due = Clock::now() + std::chrono::milliseconds(elapseMs);
    for (auto& t : q->timers) {
        if (t.hwnd == hWnd && t.id == id) {
            t.elapseMs = elapseMs;
            t.due = due;
            return id;
        }
    }
    q->timers.push_back(WorkerTimer{hWnd, id, elapseMs, due});
    return id;
}

BOOL KillTimer(HWND hWnd, UINT_PTR id) {
    auto q = CurrentQueue();
    std::unique_lock lock(q->mu);
    if (q->bridged) {
        lock.unlock();
        return BridgeKillTimer(hWnd, id) ? TRUE : FALSE;
    }
    auto before = q->timers.size();
    std::erase_if(q->timers, [&](const WorkerTimer& t) { return t.hwnd == hWnd && t.id == id; });
    // A tick already queued for it is not delivered either.
    std::erase_if(q->msgs, [&](const MSG& m) {
        return m.message == WM_TIMER && m.hwnd == hWnd && m.wParam == id;
    });
    return q->timers.size() != before;
}

DWORD GetTickCount() {
    using namespace std::chrono;
    return static_cast<DWORD>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

DWORD TicksSince(DWORD start) {
    return GetTickCount() - start;
}  // unsigned: wrap-safe

DWORD GetCurrentThreadId() {
    static std::atomic<DWORD> next{1};
    thread_local DWORD id = next.fetch_add(1);
    return id;
}
