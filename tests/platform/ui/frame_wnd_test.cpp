/*
 * Drives a CFrameWnd subclass through creation, refused and accepted closes, commands, timers,
 * status prompts, icon, cursor and minimising, then checks KeepTitleBarReachable against a table
 * of placements. CTestMainFrame builds its bars in OnCreate, which Create runs. It records what
 * reaches OnClose, OnCommand and OnTimer so each step can be compared with what the frame
 * delivered. If OnCreate returns -1, Create fails and no frame widget is left.
 */
#include "platform/ui/windows/frame_wnd.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <chrono>
#include <thread>

#include "platform/core/message_queue.h"
#include "platform/ui/bars/lockable_status_bar.h"
#include "platform/ui/bars/menu.h"
#include "platform/ui/bars/menu_bar.h"
#include "platform/ui/bars/rebar.h"
#include "platform/ui/bars/tool_bar.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "res/command_ids.h"

namespace {

class CTestMainFrame : public CFrameWnd {
public:
    // When true, OnClose counts the attempt but skips CFrameWnd::OnClose, so the window is kept.
    bool m_refuseClose = false;
    int m_closes = 0;
    std::vector<UINT> m_commands;
    std::vector<UINT_PTR> m_timers;
    bool m_failCreate = false;
    CLockableStatusBar m_status;
    CReBar m_rebar;
    CMenuBar m_menu;
    CToolBar m_tools;

protected:
    int OnCreate() override {
        if (m_failCreate) return -1;
        // The rebar is made first because the menu bar and tool bar take its widget as their
        // parent. The bands are inserted only after both are loaded.
        m_rebar.Create(GetFrameWidget());
        m_menu.Create(m_rebar.GetWidget());
        CMenu menu;
        menu.LoadMenu({{"&View", {{ID_VIEW_REFRESH_LIST, "&Refresh List"}, {ID_STOP, "&Stop"}}}});
        // The menu and the tool bar load against the same GetCommands() table, so a click, a menu
        // item and an accelerator all reach OnCommand.
        m_menu.LoadMenu(menu, GetCommands());
        m_tools.Create(m_rebar.GetWidget(), 129);
        m_tools.LoadToolBar({ID_STOP, ID_VIEW_REFRESH_LIST}, nullptr, GetCommands());
        m_rebar.InsertBand(-1, &m_menu, 0x20, 32767);
        m_rebar.InsertBand(-1, &m_tools, 0x21, 32767);
        SetTopBar(m_rebar.GetWidget());
        SetClient(new QWidget);
        m_status.Create(GetFrameWidget());
        const UINT panes[] = {0, 59137};
        // Two panes. The tests read and write pane 0, where prompts and SetText show.
        m_status.SetIndicators(panes, 2);
        SetStatusBar(&m_status);
        GetCommands().SetCommandPrompt(ID_STOP, "Stop the search");
        // Esc maps to ID_STOP, which TranslateAccelerator in the test relies on.
        GetCommands().LoadAccelerators({{"Esc", ID_STOP}});
        return 0;
    }
    void OnClose() override {
        ++m_closes;
        if (!m_refuseClose) CFrameWnd::OnClose();
    }
    // Only the low word, the command id, is kept. Returning TRUE marks the command handled.
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        m_commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    void OnTimer(UINT_PTR id) override { m_timers.push_back(id); }
};

TEST(FrameWndTest, CloseCommandsTimersAndPrompts) {
    CScriptedUiHooks ui;
    CTestMainFrame frame;
    ASSERT_TRUE(frame.Create("Corvane  -  Test", QRect(100, 100, 620, 440)));
    QWidget* w = frame.GetFrameWidget();
    EXPECT_EQ(w->windowTitle().toStdString(), "Corvane  -  Test");
    frame.ActivateFrame();
    EXPECT_TRUE(w->isVisible());

    // The close box asks the frame; refused, the window stays.
    frame.m_refuseClose = true;
    // QWidget::close returns false because OnClose declined to close, and the attempt is still
    // counted.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(frame.m_closes, 1);
    EXPECT_NE(frame.GetFrameWidget(), nullptr);

    // Buttons, menus and keys of the frame reach OnCommand.
    frame.m_tools.GetButton(ID_VIEW_REFRESH_LIST)->click();
    EXPECT_TRUE(frame.GetCommands().TranslateAccelerator(QKeySequence("Esc")));
    // The order is that of the calls: the button click first, then the accelerator.
    EXPECT_EQ(frame.m_commands, (std::vector<UINT>{ID_VIEW_REFRESH_LIST, ID_STOP}));

    // A timer of the frame's handle arrives as OnTimer.
    ASSERT_NE(SetTimer(frame.GetSafeHwnd(), 26, 1), 0u);
    // Polls for at most 200 rounds of up to 5 ms of event processing plus a 2 ms sleep, about 1.4
    // s in all. It stops as soon as the first timer arrives.
    for (int i = 0; i < 200 && frame.m_timers.empty(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (frame.m_timers.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The timer is killed before the assertion, so a failing ASSERT does not leave it running.
    KillTimer(frame.GetSafeHwnd(), 26);
    ASSERT_FALSE(frame.m_timers.empty());
    EXPECT_EQ(frame.m_timers.front(), 26u);

    // A menu item's prompt shows in pane 0 unless a search locked the bar.
    QMenu* view = frame.m_menu.GetPopup(0);
    ASSERT_NE(view, nullptr);
    // Item 1 of the View popup is Stop, whose prompt was set in OnCreate. Item 0 is Refresh List,
    // which has none.
    view->actions().at(1)->hover();
    EXPECT_EQ(frame.m_status.GetShownText(0), "Stop the search");
    frame.m_status.Lock(TRUE);
    frame.m_status.SetText("Searching...");
    // While the bar is locked, hovering another item leaves the searched text in place.
    view->actions().at(0)->hover();
    EXPECT_EQ(frame.m_status.GetShownText(0), "Searching...");
    frame.m_status.Lock(FALSE);

    // Icons are replaced only when they change.
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QIcon icon(red);
    EXPECT_TRUE(frame.SetIcon(icon));
    // The same icon again is not replaced, so SetIcon reports FALSE.
    EXPECT_FALSE(frame.SetIcon(icon));
    frame.SetAppStartingCursor(TRUE);
    EXPECT_EQ(w->cursor().shape(), Qt::BusyCursor);
    frame.SetAppStartingCursor(FALSE);

    // The normal rectangle survives a minimise, and the frame comes back.
    QRect normal = frame.GetNormalRect();
    w->showMinimized();
    // Only the size is compared, because a minimise may move the window.
    EXPECT_EQ(frame.GetNormalRect().size(), normal.size());
    frame.ActivateFrame();
    EXPECT_FALSE(frame.IsIconic());

    frame.m_refuseClose = false;
    w->close();
    EXPECT_EQ(frame.m_closes, 2);
    // An accepted close drops the frame widget.
    EXPECT_EQ(frame.GetFrameWidget(), nullptr);
    // Runs any deferred deletions still queued, so they happen before the frame object goes out of
    // scope.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(FrameWndTest, AFailedCreationLeavesNoWindow) {
    CTestMainFrame frame;
    frame.m_failCreate = true;
    EXPECT_FALSE(frame.Create("x"));
    EXPECT_EQ(frame.GetFrameWidget(), nullptr);
}

// A window whose title bar no area shows comes back onto the area it
// overlaps most, within it; one whose title bar can be grabbed stays.
TEST(FrameWndTest, TitleBarStaysReachable) {
    // The primary area is at the origin. The second sits to its right, starting 100 pixels down,
    // so it spans x 1024 to 1824 and y 100 to 700. The title bar is 20 pixels tall.
    const std::vector<QRect> areas = {QRect(0, 0, 1024, 740), QRect(1024, 100, 800, 600)};
    const int title = 20;
    struct Row {
        const char* name;
        QRect stored;
        QRect placed;
    } rows[] = {
        {"on the primary area", QRect(100, 50, 620, 440), QRect(100, 50, 620, 440)},
        {"partly off the right, title bar grabbable", QRect(900, 50, 620, 440),
         QRect(900, 50, 620, 440)},
        {"across both areas", QRect(700, 120, 620, 440), QRect(700, 120, 620, 440)},
        {"title bar above the top", QRect(100, 10, 620, 440), QRect(100, 20, 620, 440)},
        {"far up and left: only a corner shows", QRect(-3000, -2000, 3100, 2048),
         QRect(0, 20, 1024, 720)},
        {"on a monitor that is gone: the first area", QRect(2500, 300, 620, 440),
         QRect(404, 300, 620, 440)},
        {"title bar above the second area, partly off its right", QRect(1500, 90, 400, 300),
         QRect(1424, 120, 400, 300)},
        {"only 50 pixels of title bar at the left edge", QRect(-570, 50, 620, 440),
         QRect(0, 50, 620, 440)},
        {"narrower than the grip, wholly shown", QRect(10, 40, 60, 60), QRect(10, 40, 60, 60)},
    };
    // Worked rows: a rect at y 10 moves to y 20, the area top plus the title height. A rect at
    // (1500, 90, 400, 300) moves to x 1824 - 400 = 1424 and y 100 + 20 = 120. A rect on no area
    // goes to the first area at x 1024 - 620 = 404, keeping y 300 since 300 + 440 fits in 740.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KeepTitleBarReachable(row.stored, areas, title), row.placed);
    }
    // With no areas at all, the rect comes back unchanged.
    EXPECT_EQ(KeepTitleBarReachable(QRect(-900, -900, 10, 10), {}, title),
              QRect(-900, -900, 10, 10));
}

}  // namespace
