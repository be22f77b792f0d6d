// Waits on sockets bound to a thread's windows: the waiting thread turns
// readiness into FD_READ itself, and the wait keeps its own rules (messages
// pumped, cancel seen, time-out) while it blocks on the socket.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/message_queue.h"
#include "platform/core/wait.h"
#include "platform/net/winsock.h"
#include "tests/platform/net/net_fixture.h"

namespace {

using namespace nettest;
using ws::FD_READ;
using Clock = std::chrono::steady_clock;

// An empty fixture, so every test here runs with WinSock started.
class SocketWait : public CWinsockTest {};

// A window that reads one datagram per FD_READ and counts what it sees.
class CReader : public CMsgTarget {
public:
    // WM_USER only counts posts. Each FD_READ does one recv of up to 16 bytes, so an FD_READ with
    // nothing queued fails the recv and counts in empty rather than received.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_USER) {
            ++posts;
        } else if (message == kSocketMsg && ws::WSAGETSELECTEVENT(lParam) == FD_READ) {
            ++reads;
            thread = std::this_thread::get_id();
            char b[16];
            if (ws::recv(static_cast<ws::SOCKET>(wParam), b, sizeof b, 0) == ws::SOCKET_ERROR)
                ++empty;  // an FD_READ with nothing to read: a doubled notification
            else
                received.fetch_add(1);
        }
        return 0;
    }
    int reads = 0;
    int empty = 0;
    int posts = 0;
    // Atomic because the answers thread in the last test reads it to pace its sends. The other
    // counters are read only on the window's thread or after a join.
    std::atomic<int> received{0};
    // Set on each FD_READ. ASocketBoundOnOneThreadIsWaitedOnFromAnother compares it with the
    // waiter thread.
    std::thread::id thread;
};

TEST_F(SocketWait, AWaitOnABoundSocketEndsAsAsked) {
    struct Row {
        const char* what;
        bool send;    // a datagram comes after 50 ms
        bool cancel;  // another thread cancels after 50 ms
        DWORD timeoutMs;
        WaitOutcome outcome;
    } rows[] = {
        {"answer", true, false, 5000, WaitOutcome::Arrived},
        {"cancel", false, true, 5000, WaitOutcome::Cancelled},
        {"time-out", false, false, 120, WaitOutcome::TimedOut},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const ws::SOCKET receiver = BoundUdp();
        const ws::SOCKET sender = BoundUdp();
        const sockaddr_in to = NameOf(receiver);
        CReader reader;
        // The socket is bound to the window before the wait starts, on the thread that will wait.
        // That makes this thread the one that must turn readiness into FD_READ.
        ASSERT_EQ(0, ws::WSAAsyncSelect(receiver, reader.GetSafeHwnd(), kSocketMsg, FD_READ));
        std::atomic<bool> cancel{false};
        // After 50 ms the other thread does only what the row asks. The wait is therefore already
        // blocked when the datagram or the cancel comes, and in the time-out row nothing comes.
        std::thread other([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (r.send) ws::sendto(sender, "x", 1, 0, Sa(to), sizeof to);
            if (r.cancel) cancel = true;
        });
        const auto start = Clock::now();
        // The answer row ends when WindowProc, dispatched inside the wait, has read one datagram.
        // The cancel row ends through the flag, and the time-out row ends through r.timeoutMs.
        const WaitOutcome got = PumpWait([&] { return reader.received > 0; }, &cancel, r.timeoutMs);
        const auto tookMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        // Joined before the checks and before the sockets close, because the thread uses sender,
        // to and cancel by reference.
        other.join();
        EXPECT_EQ(got, r.outcome);
        if (r.outcome == WaitOutcome::TimedOut) {
            // For example, a 120 ms limit measured as 119 ms still passes, since the clock here
            // and the wait's ticks can differ by one.
            EXPECT_GE(tookMs + 1, r.timeoutMs);  // the wait counts whole ticks
        } else {
            // A cancel or an answer ends the wait well before its limit.
            EXPECT_LT(tookMs, 2000);
        }
        // A second FD_READ for one datagram would find the socket empty and raise this count.
        EXPECT_EQ(reader.empty, 0);
        ws::closesocket(sender);
        ws::closesocket(receiver);
    }
}

TEST_F(SocketWait, ASocketBoundOnOneThreadIsWaitedOnFromAnother) {
    const ws::SOCKET receiver = BoundUdp();
    const ws::SOCKET sender = BoundUdp();
    const sockaddr_in to = NameOf(receiver);
    // The window is made on the waiter thread. Its handle is published through the atomic so the
    // main thread knows when the window exists.
    std::atomic<HWND> hwnd{0};
    bool ownThread = false;
    WaitOutcome outcome = WaitOutcome::TimedOut;
    int reads = 0;
    std::thread waiter([&] {
        CReader reader;
        hwnd = reader.GetSafeHwnd();
        // Block in the wait before the socket is bound to the window.
        outcome = PumpWait([&] { return reader.received >= 2; }, nullptr, 5000);
        reads = reader.reads;
        ownThread = reader.thread == std::this_thread::get_id();
    });
    while (!hwnd) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Binding from the main thread hands the socket to a window owned by the waiter. Its FD_READ
    // must still be dispatched on the waiter's thread.
    ASSERT_EQ(0, ws::WSAAsyncSelect(receiver, hwnd, kSocketMsg, FD_READ));
    ASSERT_EQ(1, ws::sendto(sender, "1", 1, 0, Sa(to), sizeof to));
    ASSERT_EQ(1, ws::sendto(sender, "2", 1, 0, Sa(to), sizeof to));
    waiter.join();
    EXPECT_EQ(outcome, WaitOutcome::Arrived);
    // Two datagrams must give exactly two FD_READs, one each, with neither merged nor doubled.
    EXPECT_EQ(reads, 2);
    EXPECT_TRUE(ownThread) << "FD_READ dispatched on the window's own thread";
    ws::closesocket(sender);
    ws::closesocket(receiver);
}

TEST_F(SocketWait, ManyAnswersAndPostsAreNeitherLostNorDoubled) {
    constexpr int kAnswers = 3000;
    constexpr int kPosts = 3000;
    constexpr int kWindow = 32;  // answers in flight, well inside the socket's buffer
    const ws::SOCKET receiver = BoundUdp();
    const ws::SOCKET sender = BoundUdp();
    const sockaddr_in to = NameOf(receiver);
    CReader reader;
    ASSERT_EQ(0, ws::WSAAsyncSelect(receiver, reader.GetSafeHwnd(), kSocketMsg, FD_READ));
    std::atomic<bool> stop{false};
    std::thread answers([&] {
        // The 20 s limit and the stop flag let the thread end even if the wait gives up first.
        const auto limit = Clock::now() + std::chrono::seconds(20);
        for (int i = 0; i < kAnswers && !stop && Clock::now() < limit;) {
            // Sends pause while 32 datagrams are unread. The receive buffer never overflows, so a
            // dropped datagram cannot pass for a lost notification.
            if (i - reader.received.load() >= kWindow) {
                std::this_thread::yield();
                continue;
            }
            if (ws::sendto(sender, "a", 1, 0, Sa(to), sizeof to) == 1) ++i;
        }
    });
    const HWND target = reader.GetSafeHwnd();
    std::thread posts([&] {
        for (int i = 0; i < kPosts && !stop; ++i) {
            PostMessage(target, WM_USER);
            // Pauses 50 µs every 16 posts, which spreads the 3000 posts over the time the answers
            // flow.
            if (i % 16 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    // Ends only when both counts are complete, within 30 s.
    const WaitOutcome outcome = PumpWait(
        [&] { return reader.received == kAnswers && reader.posts == kPosts; }, nullptr, 30000);
    // Set before the joins so both threads stop even when the wait timed out.
    stop = true;
    answers.join();
    posts.join();
    EXPECT_EQ(outcome, WaitOutcome::Arrived);
    EXPECT_EQ(reader.received, kAnswers);
    // Each of the 3000 datagrams must have had its own FD_READ, with no extra and no merged ones.
    EXPECT_EQ(reader.reads, kAnswers) << "one FD_READ per datagram";
    EXPECT_EQ(reader.empty, 0);
    EXPECT_EQ(reader.posts, kPosts);
    ws::closesocket(sender);
    ws::closesocket(receiver);
}

}  // namespace
