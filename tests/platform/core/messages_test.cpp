/*
 * Tests the message layer through CRecorder targets, which log every message reaching WindowProc,
 * optionally run an onMessage hook, and return the message number plus one. Posts from other
 * threads are queued. They reach a target only when its owning thread pumps, through PumpMessages,
 * PumpWait or a GetMessage loop. Payloads attached with CMsgPayload::Of are CTracked objects,
 * whose static live count shows each one was freed whether it was taken, ignored or dropped. The
 * zero checks on live rely on every earlier test leaving the count at zero.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "platform/core/wait.h"
#include "tests/platform/core/recorder.h"

namespace {

// kMsg + 1 serves as a second, distinct message in several tests.
constexpr UINT kMsg = WM_USER + 1;

TEST(Messages, PostsFromSeveralThreadsArriveInOrderPerSender) {
    CRecorder target;
    // 4 senders × 2000 posts gives the 8000 messages checked below.
    constexpr int kThreads = 4, kEach = 2000;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                ASSERT_TRUE(PostMessage(target.GetSafeHwnd(), kMsg, t, i));
        });
    // Joining first means all 8000 messages are queued before any is dispatched.
    for (auto& s : senders) s.join();
    // Pumps until a pass returns zero, i.e. dispatches nothing more.
    while (PumpMessages() > 0) {
    }
    ASSERT_EQ(target.seen.size(), size_t(kThreads * kEach));
    // next[t] is the lParam expected next from sender t. Senders may interleave freely, but each
    // must arrive as 0, 1, 2, ...
    std::vector<LPARAM> next(kThreads, 0);
    for (const auto& s : target.seen) {
        ASSERT_EQ(s.lParam, next[s.wParam]) << "sender " << s.wParam;
        ++next[s.wParam];
    }
}

TEST(Messages, DeadTargetsDropTheMessageAndFreeThePayload) {
    HWND gone;
    {
        CRecorder t;
        gone = t.GetSafeHwnd();
    }
    EXPECT_FALSE(IsWindow(gone));
    // A post to a destroyed handle fails and must free its payload at once, so live stays 0.
    EXPECT_FALSE(PostMessage(gone, kMsg, 0, 0, CMsgPayload::Of(std::make_unique<CTracked>(1))));
    EXPECT_EQ(CTracked::live, 0);

    // Queued while alive, destroyed before dispatch: never delivered, still freed.
    auto t = std::make_unique<CRecorder>();
    ASSERT_TRUE(
        PostMessage(t->GetSafeHwnd(), kMsg, 0, 0, CMsgPayload::Of(std::make_unique<CTracked>(2))));
    EXPECT_EQ(CTracked::live, 1);
    // The target dies with the message still queued, so the pump below must discard it and free
    // the payload.
    t.reset();
    PumpMessages();
    EXPECT_EQ(CTracked::live, 0);

    // A target whose thread has ended.
    std::unique_ptr<CRecorder> orphan;
    // The recorder is created on a thread that has already ended, so no thread owns its queue.
    std::thread([&] { orphan = std::make_unique<CRecorder>(); }).join();
    EXPECT_FALSE(PostMessage(orphan->GetSafeHwnd(), kMsg, 0, 0,
                             CMsgPayload::Of(std::make_unique<CTracked>(3))));
    EXPECT_EQ(CTracked::live, 0);
    EXPECT_TRUE(orphan->seen.empty());
}

TEST(Messages, PayloadIsTakenByTheReceiverOrFreedAfterDispatch) {
    CRecorder target;
    int got = 0;
    target.onMessage = [&](UINT m, WPARAM, LPARAM) {
        if (m == kMsg) {
            // A request for the wrong type returns null without consuming the payload, so the
            // CTracked request below still finds it.
            EXPECT_EQ(TakeMessagePayload<std::string>(), nullptr);  // wrong type: left in place
            auto p = TakeMessagePayload<CTracked>();
            ASSERT_NE(p, nullptr);
            got = p->value;
        }
    };
    PostMessage(target.GetSafeHwnd(), kMsg, 0, 0, CMsgPayload::Of(std::make_unique<CTracked>(7)));
    // The handler ignores kMsg + 1, so this payload must be freed after dispatch.
    PostMessage(target.GetSafeHwnd(), kMsg + 1, 0, 0,
                CMsgPayload::Of(std::make_unique<CTracked>(8)));  // nobody takes it
    PumpMessages();
    EXPECT_EQ(got, 7);
    EXPECT_EQ(CTracked::live, 0);
}

TEST(Messages, HandlesAreNeverReused) {
    std::set<HWND> handles;
    // Each target is destroyed before the next is made. A repeated handle would let a stale one
    // reach a new target.
    for (int i = 0; i < 1000; ++i) {
        CRecorder t;
        EXPECT_NE(t.GetSafeHwnd(), HWND(0));
        EXPECT_TRUE(handles.insert(t.GetSafeHwnd()).second);
    }
}

TEST(Messages, SendMessageCallsDirectlyOnlyOnTheOwningThread) {
    CRecorder target;
    // On the owning thread, WindowProc runs directly and its kMsg + 1 result comes back.
    EXPECT_EQ(SendMessage(target.GetSafeHwnd(), kMsg, 1, 2), LRESULT(kMsg + 1));
    ASSERT_EQ(target.seen.size(), 1u);
    LRESULT fromOther = -1;
    // The main thread does not pump while joining, so this cross-thread call must return, with 0,
    // without waiting for dispatch. Seen stays at one.
    std::thread([&] { fromOther = SendMessage(target.GetSafeHwnd(), kMsg, 3, 4); }).join();
    EXPECT_EQ(fromOther, 0);
    EXPECT_EQ(target.seen.size(), 1u);
}

TEST(Messages, WorkerTimerTicksUntilKilled) {
    CRecorder target;
    // SetTimer returns the timer id on success.
    ASSERT_EQ(SetTimer(target.GetSafeHwnd(), 5, 20), UINT_PTR(5));
    // Three ticks at 20 ms need about 60 ms; 5000 ms only bounds a stalled machine.
    auto outcome = PumpWait([&] { return target.Count(WM_TIMER) >= 3; }, nullptr, 5000);
    ASSERT_EQ(outcome, WaitOutcome::Arrived);
    // Only timer messages reach this target, so every entry must carry id 5.
    for (const auto& s : target.seen) EXPECT_EQ(s.wParam, WPARAM(5));
    EXPECT_TRUE(KillTimer(target.GetSafeHwnd(), 5));
    // The timer is already gone, so a second kill fails.
    EXPECT_FALSE(KillTimer(target.GetSafeHwnd(), 5));
    size_t ticks = target.Count(WM_TIMER);
    // With no predicate, this pumps for 100 ms (five periods) and expects no further tick.
    PumpWait(nullptr, nullptr, 100);
    EXPECT_EQ(target.Count(WM_TIMER), ticks);

    // Not a target of this thread: refused.
    EXPECT_EQ(SetTimer(0xFFFFFFF0u, 1, 10), UINT_PTR(0));
}

TEST(Messages, WaitEndsOnArrivalCancelOrTimeout) {
    CRecorder target;
    bool arrived = false;
    target.onMessage = [&](UINT m, WPARAM, LPARAM) { arrived |= m == kMsg; };
    std::thread poster([&] {
        // The delay makes the post arrive while PumpWait is already pumping.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        PostMessage(target.GetSafeHwnd(), kMsg);
    });
    EXPECT_EQ(PumpWait([&] { return arrived; }, nullptr, 10000), WaitOutcome::Arrived);
    poster.join();

    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        cancel = true;
    });
    // Another thread's flag ends the wait as Cancelled long before the 10000 ms bound.
    EXPECT_EQ(PumpWait([] { return false; }, &cancel, 10000), WaitOutcome::Cancelled);
    canceller.join();

    std::vector<DWORD> passes;
    // The callback gets a DWORD on each pass. The test requires the last to be at least the 50 ms
    // timeout and the series to never decrease, as an elapsed time would.
    EXPECT_EQ(PumpWait([] { return false; }, nullptr, 50, [&](DWORD e) { passes.push_back(e); }),
              WaitOutcome::TimedOut);
    ASSERT_FALSE(passes.empty());
    EXPECT_GE(passes.back(), DWORD(50));
    EXPECT_TRUE(std::is_sorted(passes.begin(), passes.end()));
}

TEST(Messages, WorkerThreadRunsItsOwnLoopUntilQuit) {
    std::atomic<int> handled{0};
    std::atomic<HWND> hwnd{0};
    // The recorder is made on the worker, so the worker owns it and must run its own loop.
    std::thread worker([&] {
        CRecorder t;
        t.onMessage = [&](UINT m, WPARAM, LPARAM) {
            if (m == kMsg) ++handled;
            // The quit is posted after the ten kMsg posts, so per-sender order lets all ten be
            // handled before GetMessage returns false.
            if (m == kMsg + 1) PostQuitMessage(0);
        };
        hwnd = t.GetSafeHwnd();
        MSG msg;
        while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    });
    while (hwnd == 0) std::this_thread::yield();
    for (int i = 0; i < 10; ++i) PostMessage(hwnd, kMsg);
    PostMessage(hwnd, kMsg + 1);
    worker.join();
    EXPECT_EQ(handled, 10);
}

}  // namespace
