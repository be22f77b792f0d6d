// The wait window's logic: when it shows, nesting, texts, progress, cancel,
// the silent form and its binding to the thread that waits on it.

#include "access/env/please_wait_dlg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/message_queue.h"
#include "platform/core/msg_target.h"
#include "res/message_ids.h"
#include "res/string_ids_discovery.h"
#include "res/string_table.h"

namespace {

// One call the fake view received; text is set only for 'T' and value only for 'P', and at is the
// tick count used to time shows and hides.
struct ViewEvent {
    char kind;  // 'S' show, 'H' hide, 'T' text, 'P' progress
    DWORD at;
    std::string text;
    int value;
};

// Appends into a vector it holds by reference, so that vector must outlive every view the factory
// makes; the fixture owns it.
struct FakeView : IPleaseWaitView {
    explicit FakeView(std::vector<ViewEvent>& events) : m_events(events) {}
    void Show(HWND, HWND) override { m_events.push_back({'S', GetTickCount(), {}, 0}); }
    void Hide(HWND) override { m_events.push_back({'H', GetTickCount(), {}, 0}); }
    void SetText(const std::string& text) override {
        m_events.push_back({'T', GetTickCount(), text, 0});
    }
    void SetProgress(int percent) override {
        m_events.push_back({'P', GetTickCount(), {}, percent});
    }
    std::vector<ViewEvent>& m_events;
};

class PleaseWaitTest : public ::testing::Test {
protected:
    // Every CPleaseWaitDlg made during a test gets a FakeView writing into events; TearDown
    // installs an empty factory so later tests cannot reach this fixture's vector.
    void SetUp() override {
        SetPleaseWaitViewFactory(
            [this](CPleaseWaitDlg&) { return std::make_unique<FakeView>(events); });
    }
    void TearDown() override { SetPleaseWaitViewFactory({}); }
    int Count(char kind) const {
        int n = 0;
        for (const auto& e : events) n += e.kind == kind;
        return n;
    }
    // The pointer aims into events and is valid only until the vector next grows.
    const ViewEvent* First(char kind) const {
        for (const auto& e : events)
            if (e.kind == kind) return &e;
        return nullptr;
    }
    std::vector<ViewEvent> events;
};

// A parent that records the texts a silent window posts.
struct StatusSink : CMsgTarget {
    // wParam is the posted string id (0 when a literal text was posted); pointerMatches records
    // whether lParam points at the characters of the payload string itself.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == UM_STATUSTEXT) {
            ids.push_back(static_cast<UINT>(wParam));
            auto text = TakeMessagePayload<std::string>();
            texts.push_back(text ? *text : std::string());
            pointerMatches.push_back(text && lParam == reinterpret_cast<LPARAM>(text->c_str()));
        }
        return 0;
    }
    std::vector<UINT> ids;
    std::vector<std::string> texts;
    std::vector<bool> pointerMatches;
};

// A message number the tests never post, so a wait on it can end only by timeout or cancel.
constexpr UINT kNeverPosted = 0x7FF0;

}  // namespace

// A 200 ms wait ends before the window's show delay, so no view appears; a 450 ms wait outlasts
// it, so the view shows once and is hidden when the wait returns.
TEST_F(PleaseWaitTest, ShowsOnlyAfterTheDelayWithoutBegin) {
    struct Row {
        DWORD waitMs;
        bool shows;
    } rows[] = {{200, false}, {450, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.waitMs);
        // Cleared per row so the counts see only this row's dialog.
        events.clear();
        CPleaseWaitDlg dlg(0, FALSE);
        const DWORD start = GetTickCount();
        EXPECT_EQ(dlg.WaitForMessage(kNeverPosted, row.waitMs), CPleaseWaitDlg::kTimedOut);
        EXPECT_EQ(Count('S'), row.shows ? 1 : 0);
        EXPECT_EQ(Count('H'), row.shows ? 1 : 0);
        EXPECT_FALSE(dlg.IsShown());
        EXPECT_EQ(dlg.GetNesting(), 0);
        if (row.shows) {
            // Unsigned subtraction gives the elapsed ticks even if the counter wraps between start
            // and the event.
            EXPECT_GE(First('S')->at - start, CPleaseWaitDlg::kShowDelayMs);
            EXPECT_GE(First('H')->at - start, row.waitMs);
        }
    }
}

TEST_F(PleaseWaitTest, BeginShowsAtOnceAndStaysUntilEnd) {
    CPleaseWaitDlg dlg(0, FALSE);
    // Begin shows at once instead of after the delay; Show raises the nesting to 2, so the window
    // stays up until the second End.
    dlg.Begin();
    EXPECT_TRUE(dlg.IsShown());
    EXPECT_EQ(Count('S'), 1);
    dlg.Show();  // nested use
    EXPECT_EQ(dlg.WaitForMessage(kNeverPosted, 200), CPleaseWaitDlg::kTimedOut);
    EXPECT_EQ(dlg.WaitForMessage(kNeverPosted, 200), CPleaseWaitDlg::kTimedOut);
    EXPECT_GE(dlg.GetAccumulatedMs(), 440u);  // each wait counted with 20 ms more
    dlg.End();
    EXPECT_TRUE(dlg.IsShown());
    EXPECT_EQ(Count('H'), 0);
    dlg.End();
    EXPECT_FALSE(dlg.IsShown());
    EXPECT_EQ(Count('S'), 1);
    EXPECT_EQ(Count('H'), 1);
    dlg.End();  // one too many: stays at 0
    EXPECT_EQ(dlg.GetNesting(), 0);
}

TEST_F(PleaseWaitTest, KeepReplacesOnlyTheIdleText) {
    // The idle text comes from the string table; the next check makes sure it differs from another
    // entry, so the later comparisons are not passed by a shared string.
    const std::string idle = LoadString(IDS_PLEASE_WAIT_IDLE).value();
    EXPECT_NE(idle, LoadString(5012).value());
    CPleaseWaitDlg dlg(0, FALSE);
    EXPECT_EQ(dlg.GetText(), idle);
    dlg.Begin();
    // Text and progress set inside Begin/End; End puts the idle text back.
    dlg.SetText("first", FALSE);
    dlg.SetProgress(40);
    dlg.End();
    EXPECT_EQ(dlg.GetText(), idle);
    EXPECT_TRUE(dlg.IsTextReplaceable());

    // With the keep flag TRUE, SetText replaces only the idle text: here it does, and at the next
    // keep call the text is no longer idle, so it stays.
    dlg.SetText("after end", TRUE);
    EXPECT_EQ(dlg.GetText(), "after end");
    dlg.SetProgress(60);
    dlg.SetText("second keep", TRUE);
    EXPECT_EQ(dlg.GetText(), "after end");
    EXPECT_EQ(dlg.GetProgress(), 0);  // every SetText starts the bar again
    dlg.SetText("forced", FALSE);
    EXPECT_EQ(dlg.GetText(), "forced");
    // SetTextId loads the string by id; the last view call is the bar reset to 0, so the text is
    // painted before the progress.
    dlg.SetTextId(IDS_READING_STATUS, FALSE);
    EXPECT_EQ(dlg.GetText(), "Reading Status Information");
    EXPECT_EQ(events.back().kind, 'P');
    EXPECT_EQ(events.back().value, 0);
}

TEST_F(PleaseWaitTest, ProgressIsClamped) {
    struct Row {
        int in, shown;
    } rows[] = {{150, 100}, {-5, 0}, {37, 37}, {100, 100}, {0, 0}};
    CPleaseWaitDlg dlg(0, FALSE);
    // Starting at 50 makes each row differ from the value before it (50, 100, 0, 37, 100, 0), so
    // every row must produce a repaint.
    dlg.SetProgress(50);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.in);
        dlg.SetProgress(row.in);
        EXPECT_EQ(dlg.GetProgress(), row.shown);
        EXPECT_EQ(events.back().kind, 'P');
        EXPECT_EQ(events.back().value, row.shown);
    }
    const size_t before = events.size();
    dlg.SetProgress(0);  // unchanged: no repaint
    EXPECT_EQ(events.size(), before);
}

TEST_F(PleaseWaitTest, ArrivalCancelAndTimeout) {
    CPleaseWaitDlg dlg(0, FALSE);
    // A Cancel pressed while no wait runs is lost.
    dlg.Cancel();
    EXPECT_EQ(dlg.WaitForMessage(WM_SOCKET_NOTIFY, 30), CPleaseWaitDlg::kTimedOut);

    // The wait returns the message number and keeps its wParam and lParam for the Get calls.
    PostMessage(dlg.GetSafeHwnd(), WM_SOCKET_NOTIFY, 77, 0x20001);
    EXPECT_EQ(dlg.WaitForMessage(WM_SOCKET_NOTIFY, 1000), static_cast<int>(WM_SOCKET_NOTIFY));
    EXPECT_EQ(dlg.GetArrivedWParam(), 77u);
    EXPECT_EQ(dlg.GetArrivedLParam(), 0x20001);

    // Cancel from another thread during the wait, and the window's own Cancel command.
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        dlg.Cancel();
    });
    const DWORD start = GetTickCount();
    EXPECT_EQ(dlg.WaitForMessage(WM_SOCKET_NOTIFY, 5000), CPleaseWaitDlg::kCancelled);
    EXPECT_LT(TicksSince(start), 1000u);
    canceller.join();
    // Command 2 posted to the window counts as Cancel, as does WM_CLOSE below.
    PostMessage(dlg.GetSafeHwnd(), WM_COMMAND, 2, 0);
    EXPECT_EQ(dlg.WaitForMessage(WM_SOCKET_NOTIFY, 1000), CPleaseWaitDlg::kCancelled);
    PostMessage(dlg.GetSafeHwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(dlg.WaitForMessage(WM_SOCKET_NOTIFY, 1000), CPleaseWaitDlg::kCancelled);
}

// A silent dialog makes no view and posts its texts to the parent instead: a SetTextId posts the
// id, a SetText posts id 0 with the text as payload; Begin and SetProgress post nothing, hence two
// posts.
TEST_F(PleaseWaitTest, SilentPostsTextsAndNeverShows) {
    StatusSink sink;
    CPleaseWaitDlg dlg(sink.GetSafeHwnd(), TRUE);
    dlg.Begin();
    dlg.SetTextId(IDS_SEARCHING_LOCAL);
    dlg.SetText("scanning 10.1.2.*");
    dlg.SetProgress(50);
    EXPECT_EQ(dlg.WaitForMessage(kNeverPosted, 400), CPleaseWaitDlg::kTimedOut);
    dlg.End();
    EXPECT_FALSE(dlg.IsShown());
    EXPECT_TRUE(events.empty());  // no view was ever made
    EXPECT_EQ(dlg.GetProgress(), 0);
    ASSERT_EQ(sink.ids.size(), 2u);
    EXPECT_EQ(sink.ids[0], IDS_SEARCHING_LOCAL);
    EXPECT_EQ(sink.ids[1], 0u);
    EXPECT_EQ(sink.texts[1], "scanning 10.1.2.*");
    EXPECT_TRUE(sink.pointerMatches[1]);
}

// A silent window's handle belongs to the thread that asks for it: the worker gets a handle other
// than this thread's, a post to it from a third thread ends the worker's wait, and afterwards this
// thread gets a handle it can wait on again.
TEST_F(PleaseWaitTest, SilentWindowServesTheThreadThatWaits) {
    CPleaseWaitDlg dlg(0, TRUE);
    const HWND own = dlg.GetSafeHwnd();
    std::atomic<int> workerResult{0};
    std::atomic<HWND> workerHandle{0};
    std::thread worker([&] {
        const HWND h = dlg.GetSafeHwnd();
        workerHandle = h;
        // Posted from another thread, as the socket notifier does.
        std::thread notifier([h] { PostMessage(h, WM_SOCKET_NOTIFY, 5, 0); });
        workerResult = dlg.WaitForMessage(WM_SOCKET_NOTIFY, 2000);
        notifier.join();
    });
    worker.join();
    EXPECT_NE(workerHandle.load(), own);
    EXPECT_EQ(workerResult.load(), static_cast<int>(WM_SOCKET_NOTIFY));
    // Back on this thread the window serves this thread again.
    const HWND again = dlg.GetSafeHwnd();
    PostMessage(again, WM_SOCKET_NOTIFY, 6, 0);
    EXPECT_EQ(dlg.WaitForMessage(WM_SOCKET_NOTIFY, 1000), static_cast<int>(WM_SOCKET_NOTIFY));
    EXPECT_EQ(dlg.GetArrivedWParam(), 6u);
}
