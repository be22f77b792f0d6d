// The views manager over the view tree in the registry: which view start-up
// opens, the first run without a view, selecting, searching, devices found,
// the refresh timer and deleting nodes. A plain message target stands in for
// the main frame and records what it is told.

#include "shell/app_view_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "access/discovery_settings.h"
#include "access/search_list.h"
#include "platform/core/message_queue.h"
#include "platform/core/msg_target.h"
#include "platform/core/wait.h"
#include "platform/net/winsock.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/scripted_hooks.h"
#include "res/message_ids.h"
#include "res/string_ids_shell.h"
#include "shell/shell_messages.h"
#include "tests/shell/fake_list_control.h"
#include "tests/shell/test_print_server.h"
#include "tests/shell/views_fixture.h"
#include "tests/support/loopback.h"

namespace {

// The Type of a node key below Views, 0 when the key is gone.
UINT TypeOf(const std::string& path) {
    return GetProfileInt(("Views\\" + path).c_str(), "Type", 0);
}

class StubFrame : public CMsgTarget {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override {
        if (message == UM_DEVICEFOUND || message == UM_STATUSTEXT) return 1;  // payload freed
        if (message == UM_SEARCHDONE) ++done;
        if (message == WM_TIMER && wParam == kRefreshTimerId) ++ticks;
        messages.push_back(message);
        return 1;
    }
    int Count(UINT message) const {
        int n = 0;
        for (UINT m : messages) n += m == message;
        return n;
    }
    std::vector<UINT> messages;
    int done = 0;
    int ticks = 0;
};

class AppViewManagerTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        ws::WSADATA data;
        ASSERT_EQ(ws::WSAStartup(ws::MAKEWORD(1, 1), &data), 0);
        m_savedPort = g_nDiscoveryPort;
        g_nDiscoveryPort = testsupport::LoopbackPortBase();
        manager.SetListControl(&list);
    }
    void TearDown() override {
        manager.StopSearch(TRUE);
        ui.Verify();
        g_nDiscoveryPort = m_savedPort;
        ws::WSACleanup();
        ViewsTest::TearDown();
    }
    // A TCP/IP view whose search asks only the given addresses.
    static void IpView(const std::string& path, const std::vector<std::string>& entries,
                       int refresh = 0) {
        Key(path, VIEW_TYPE_IP, 16);
        Value(path, "Columns", "System Name,IP Address,H/W Address");
        WriteProfileInt(("Views\\" + path).c_str(), "NetSearchBuild", 0);
        WriteProfileInt(("Views\\" + path).c_str(), "ListBuild", 1);
        WriteProfileInt(("Views\\" + path).c_str(), "Refresh", refresh);
        for (size_t i = 0; i < entries.size(); ++i)
            Value(path, ("dev" + std::to_string(i)).c_str(), entries[i]);
    }
    bool WaitDone() {
        const int before = frame.done;
        return PumpWait([&] { return frame.done > before; }, nullptr, 20000) ==
               WaitOutcome::Arrived;
    }

    CScriptedUiHooks ui;
    StubFrame frame;
    FakeListControl list;
    CAppViewManager manager;
    int m_savedPort = 0;
};

TEST_F(AppViewManagerTest, StartupOpensTheNamedOrTheFirstLoadableView) {
    Key("", -1, -1);
    Key("Broadcast", VIEW_TYPE_IPX_BROADCAST, 16);  // no search list: never current
    IpView("Lab", {});
    IpView("Office", {});
    struct Row {
        const char* currentView;  // null: not stored
        const char* opened;
    } rows[] = {{nullptr, "Lab"}, {"Office", "Office"}, {"TRUE", "Lab"}, {"Broadcast", "Lab"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.currentView ? row.currentView : "(none)");
        WriteProfileString("General", "CurrentView", row.currentView);
        CAppViewManager fresh;
        ASSERT_EQ(fresh.LoadViews(frame.GetSafeHwnd()), 0);
        ASSERT_TRUE(fresh.GetCurrentView());
        EXPECT_EQ(fresh.GetCurrentViewName(), row.opened);
        EXPECT_EQ(fresh.GetSettings().GetName(), row.opened);
        // Opening at start-up does not rewrite the stored name.
        EXPECT_EQ(GetProfileString("General", "CurrentView", "(none)"),
                  row.currentView ? row.currentView : "(none)");
    }
}

TEST_F(AppViewManagerTest, FirstRunWithoutViewAsksAndEnds) {
    // Without the customize-view sheet: one question, then the end.
    ui.ExpectBox(IDS_VIEW_REQUIRED, IDYES);
    EXPECT_EQ(manager.LoadViews(frame.GetSafeHwnd()), kLoadViewsDeclined);
    EXPECT_EQ(manager.GetCurrentView(), nullptr);
    EXPECT_EQ(Dump(), "");  // the Views key holds nothing
}

TEST_F(AppViewManagerTest, FirstRunSheetCancelledThenFinished) {
    int runs = 0;
    manager.SetCustomizeSheet([&](CAppViewManager& m, int mode, CViewNode*) {
        EXPECT_EQ(mode, 0);
        ++runs;
        CustomizeSheetResult r;
        const std::string name = runs == 1 ? "Draft" : "Lab";
        IpView(name, {});
        r.created = m.AddNode(std::make_unique<CViewNode>(name, VIEW_TYPE_IP, 16, m.GetRootNode()));
        r.result = runs == 1 ? IDCANCEL : ID_WIZFINISH;
        return r;
    });
    ui.ExpectBox(IDS_VIEW_REQUIRED, IDYES);
    ASSERT_EQ(manager.LoadViews(frame.GetSafeHwnd()), 0);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(manager.GetCurrentViewName(), "Lab");
    // The cancelled view is gone from the tree and the registry.
    EXPECT_FALSE(manager.NodeNameExists("Draft"));
    EXPECT_EQ(TypeOf("Draft"), 0u);
    ASSERT_EQ(manager.GetViews().size(), 1u);
}

TEST_F(AppViewManagerTest, SelectViewSearchesOnceThenShowsWhatItFound) {
    Key("", -1, -1);
    IpView("Lab", {});
    IpView("Office", {});
    ASSERT_EQ(manager.LoadViews(frame.GetSafeHwnd()), 0);
    CViewNode* lab = manager.FindNode("Lab");
    CViewNode* office = manager.FindNode("Office");

    // The current view again, without force: nothing happens.
    manager.SelectView(lab, TRUE, FALSE);
    EXPECT_TRUE(frame.messages.empty());

    manager.SelectView(office, TRUE, FALSE);
    EXPECT_EQ(frame.Count(UM_SEARCHSTARTED), 1);
    EXPECT_EQ(frame.Count(UM_VIEWSELECTED), 1);
    EXPECT_EQ(GetProfileString("General", "CurrentView", ""), "Office");
    ASSERT_TRUE(WaitDone());

    // Lab has a search list (loaded at start-up): shown without a search.
    frame.messages.clear();
    manager.SelectView(lab, TRUE, FALSE);
    EXPECT_EQ(frame.Count(UM_SEARCHSTARTED), 0);
    EXPECT_EQ(frame.Count(UM_VIEWSELECTED), 1);
    // Forced: it searches again.
    manager.SelectView(lab, TRUE, TRUE);
    EXPECT_EQ(frame.Count(UM_SEARCHSTARTED), 1);
    ASSERT_TRUE(WaitDone());
}

TEST_F(AppViewManagerTest, DevicesFoundAreListedOncePerHardwareAddress) {
    Key("", -1, -1);
    IpView("Lab", {});
    ASSERT_EQ(manager.LoadViews(frame.GetSafeHwnd()), 0);
    manager.BuildColumns();
    auto replied = [](const char* name, const char* address, const char* hw, int ports) {
        auto d = Device(name, address, hw);
        d->Ports(ports).Status(0);
        return d;
    };
    manager.OnDeviceFound(replied("A", "127.0.0.2", "00:01", 2));
    manager.OnDeviceFound(replied("A again", "127.0.0.2", "00:01", 2));
    manager.OnDeviceFound(replied("B", "127.0.0.3", "00:02", 1));
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(0, 0), "A");
    EXPECT_EQ(list.GetItemText(1, 0), "B");

    // By printer: one row per port, the port in the high half.
    manager.SetViewByPrinter(TRUE);
    list.DeleteAllItems();
    manager.OnDeviceFound(replied("C", "127.0.0.4", "00:03", 2));
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemData(0), 2u);
    EXPECT_EQ(list.GetItemData(1), 0x10002u);
}

TEST_F(AppViewManagerTest, RefreshTimerCountsTicksAndSkipsThemWhileSearching) {
    Key("", -1, -1);
    IpView("Lab", {}, 95);
    ASSERT_EQ(manager.LoadViews(frame.GetSafeHwnd()), 0);
    manager.Refresh();
    EXPECT_TRUE(manager.IsTimerRunning());
    ASSERT_TRUE(WaitDone());
    // 95 s: the tenth tick refreshes.
    for (int tick = 1; tick <= 9; ++tick) manager.OnRefreshTimer();
    EXPECT_EQ(manager.GetTickCount(), 9);
    frame.messages.clear();
    manager.OnRefreshTimer();
    EXPECT_EQ(frame.Count(UM_SEARCHSTARTED), 1);
    EXPECT_EQ(manager.GetTickCount(), 0);

    // That search is still running: a tick must not start a second worker.
    ASSERT_TRUE(WaitDone());
    WriteProfileString("Views\\Lab", "dev0", testsupport::LoopbackAddress(200).c_str());
    manager.SetCurrentView(manager.GetCurrentView());
    manager.Refresh();
    ASSERT_TRUE(manager.IsSearching());
    frame.messages.clear();
    manager.OnRefreshTimer();
    EXPECT_EQ(manager.GetTickCount(), 0);
    EXPECT_EQ(frame.Count(UM_SEARCHSTARTED), 0);
    manager.StopSearch(FALSE);
    EXPECT_FALSE(manager.IsSearching());
    EXPECT_EQ(frame.Count(UM_SEARCHSTOPPED), 1);
    EXPECT_EQ(frame.Count(UM_STATUSLEVEL), 1);

    // A view without a period stops the timer.
    WriteProfileInt("Views\\Lab", "Refresh", 0);
    manager.SetCurrentView(manager.GetCurrentView());
    manager.Rebuild();
    EXPECT_FALSE(manager.IsTimerRunning());
}

TEST_F(AppViewManagerTest, DeleteAndRename) {
    Key("", -1, -1);
    Key("Lab", VIEW_TYPE_FOLDER, 0);
    IpView("Lab\\Bench", {});
    IpView("Office", {});
    ASSERT_EQ(manager.LoadViews(frame.GetSafeHwnd()), 0);
    ASSERT_EQ(manager.GetCurrentViewName(), "Bench");

    manager.DeleteNode(manager.FindNode("Office"));
    EXPECT_FALSE(manager.NodeNameExists("Office"));
    EXPECT_EQ(TypeOf("Office"), 0u);
    EXPECT_EQ(manager.GetRootNode()->GetChildCount(), 1);

    // Renaming the folder of the current view: its settings follow the key.
    CViewNode* lab = manager.FindNode("Lab");
    ASSERT_EQ(lab->Rename("Workshop"), 0);
    manager.OnNodeRenamed(lab);
    EXPECT_EQ(manager.GetSettings().GetNode()->GetPath(), "Views\\Workshop\\Bench");
    CViewNode* bench = manager.FindNode("Bench");
    ASSERT_EQ(bench->Rename("Bench 2"), 0);
    manager.OnNodeRenamed(bench);
    EXPECT_EQ(manager.GetSettings().GetName(), "Bench 2");
    EXPECT_EQ(GetProfileString("General", "CurrentView", ""), "Bench 2");
}

}  // namespace
