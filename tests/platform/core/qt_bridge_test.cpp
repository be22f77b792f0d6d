/*
 * Checks the bridge that delivers messages posted to UI-thread targets through Qt. The tests run
 * on the UI thread, as the first test asserts, and PumpWait must process the posts, timers and
 * cancellation there. The tests cover ordering and payloads, a nested wait inside a handler, timer
 * ticks and a cancel flag set from another thread.
 */
#include "platform/core/qt_bridge.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <thread>

#include "platform/core/wait.h"
#include "tests/platform/core/recorder.h"

namespace {

constexpr UINT kMsg = WM_APP + 15;

TEST(QtBridge, PostsFromWorkersReachUiTargetsThroughQtInOrder) {
    ASSERT_TRUE(IsUiThread());
    CRecorder target;
    // Each post carries its index both in lParam and in the payload, so the handler can match
    // them.
    std::thread worker([&] {
        for (int i = 0; i < 500; ++i)
            PostMessage(target.GetSafeHwnd(), kMsg, 0, i,
                        CMsgPayload::Of(std::make_unique<CTracked>(i)));
    });
    worker.join();
    int taken = 0;
    // The hook is installed after the worker has posted everything, so delivery must wait until
    // this thread pumps.
    target.onMessage = [&](UINT, WPARAM, LPARAM l) {
        auto p = TakeMessagePayload<CTracked>();
        if (p && p->value == l) ++taken;
    };
    EXPECT_EQ(PumpWait([&] { return target.seen.size() == 500; }, nullptr, 10000),
              WaitOutcome::Arrived);
    for (size_t i = 0; i < target.seen.size(); ++i) ASSERT_EQ(target.seen[i].lParam, LPARAM(i));
    EXPECT_EQ(taken, 500);
    EXPECT_EQ(CTracked::live, 0);
}

TEST(QtBridge, NestedWaitInsideAHandlerStillSeesPosts) {
    // A wait window waits from inside a command handler: messages posted
    // meanwhile must still be delivered.
    CRecorder outer, inner;
    bool innerArrived = false;
    WaitOutcome nested = WaitOutcome::TimedOut;
    inner.onMessage = [&](UINT, WPARAM, LPARAM) { innerArrived = true; };
    outer.onMessage = [&](UINT, WPARAM, LPARAM) {
        // The inner post comes from another thread while the outer dispatch is still running. The
        // nested PumpWait must deliver it before the handler returns.
        std::thread([&] { PostMessage(inner.GetSafeHwnd(), kMsg); }).join();
        nested = PumpWait([&] { return innerArrived; }, nullptr, 10000);
    };
    PostMessage(outer.GetSafeHwnd(), kMsg);
    EXPECT_EQ(PumpWait([&] { return !outer.seen.empty(); }, nullptr, 10000), WaitOutcome::Arrived);
    EXPECT_EQ(nested, WaitOutcome::Arrived);
}

TEST(QtBridge, UiTimersTickAsQtTimers) {
    CRecorder target;
    ASSERT_EQ(SetTimer(target.GetSafeHwnd(), 9, 10), UINT_PTR(9));
    EXPECT_EQ(PumpWait([&] { return target.Count(WM_TIMER) >= 3; }, nullptr, 5000),
              WaitOutcome::Arrived);
    EXPECT_TRUE(KillTimer(target.GetSafeHwnd(), 9));
    size_t ticks = target.Count(WM_TIMER);
    // 60 ms spans six 10 ms periods with no tick expected after the kill.
    PumpWait(nullptr, nullptr, 60);
    EXPECT_EQ(target.Count(WM_TIMER), ticks);
}

TEST(QtBridge, CancelFromAnotherThreadEndsAUiWait) {
    std::atomic<bool> cancel{false};
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        cancel = true;
    });
    EXPECT_EQ(PumpWait([] { return false; }, &cancel, 10000), WaitOutcome::Cancelled);
    t.join();
}

}  // namespace
