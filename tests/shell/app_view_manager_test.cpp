// The views manager over the view tree in the registry: which view start-up
// opens, the first run without a view, selecting, searching, devices found,
// the refresh timer and deleting nodes. A plain message target stands in for
// the main frame and records what it is told.

#include "shell/frame/app_view_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "access/discovery/discovery_settings.h"
#include "access/discovery/search_list.h"
#include "access/env/please_wait_dlg.h"
#include "platform/core/message_queue.h"
#include "platform/core/msg_target.h"
#include "platform/core/wait.h"
#include "platform/net/winsock.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "platform/ui/windows/property_sheet.h"
#include "platform/ui/windows/wait_cursor.h"
#include "res/message_ids.h"
#include "res/string_ids_shell.h"
#include "shell/frame/app_views_host.h"
#include "shell/frame/shell_messages.h"
#include "shell/views/view_dialog_models.h"
#include "sim/farm.h"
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
        if (message == UM_DEVICEFOUND) {
            // Kept only when a manager takes them; else the payload is freed.
            if (sink)
                if (auto record = TakeMessagePayload<CPrintServer>())
                    sink->OnDeviceFound(std::move(record));
            return 1;
        }
        if (message == UM_STATUSTEXT) texts.push_back(static_cast<UINT>(wParam));
        if (message == UM_SEARCHSTOPPED) cursorAtStop = CWaitCursor::IsShown();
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
    std::vector<UINT> texts;
    bool cursorAtStop = false;
    CAppViewManager* sink = nullptr;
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

    // By printer: one row per port, the port in the high bits.
    manager.SetViewByPrinter(TRUE);
    list.DeleteAllItems();
    manager.OnDeviceFound(replied("C", "127.0.0.4", "00:03", 2));
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemData(0), 2u);
    EXPECT_EQ(list.GetItemData(1), MakeRowData(2, 1));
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

TEST_F(AppViewManagerTest, StopStepKeepsTheFocusedDeviceAndTellsTheStatusBar) {
    Key("", -1, -1);
    IpView("Lab", {testsupport::LoopbackAddress(200)});  // nobody answers: the search runs
    ASSERT_EQ(manager.LoadViews(frame.GetSafeHwnd()), 0);
    manager.Refresh();
    ASSERT_TRUE(manager.IsSearching());
    for (const char* name : {"A", "B", "C"}) {
        auto d = Device(name, "127.0.0.2", (std::string("00:0") + name).c_str());
        d->Status(0);
        manager.OnDeviceFound(std::move(d));
    }
    ASSERT_EQ(list.GetItemCount(), 3);
    // An older selection is remembered; the user has since moved to C.
    list.SelectItem(0);
    manager.SaveSelection();
    list.SelectItem(2);
    frame.messages.clear();

    manager.StopStep();
    EXPECT_FALSE(manager.IsSearching());
    EXPECT_EQ(list.GetSelectedItem(), 2);
    EXPECT_EQ(list.GetItemText(2, 0), "C");
    // The cancelling text goes out before the stop, which runs under the wait cursor.
    EXPECT_NE(std::find(frame.texts.begin(), frame.texts.end(), IDS_CANCELLING_SEARCH),
              frame.texts.end());
    ASSERT_GE(frame.Count(UM_SEARCHSTOPPED), 1);
    EXPECT_LT(std::find(frame.messages.begin(), frame.messages.end(), UM_STATUSTEXT),
              std::find(frame.messages.begin(), frame.messages.end(), UM_SEARCHSTOPPED));
    EXPECT_TRUE(frame.cursorAtStop);
    EXPECT_FALSE(CWaitCursor::IsShown());

    // With no search running it keeps the focus just the same.
    list.SelectItem(1);
    manager.StopStep();
    EXPECT_EQ(list.GetSelectedItem(), 1);
}

// A search the Stop step ended runs again once the command is done, and
// refreshes on its timer as before; the Stop command, or another view made
// current meanwhile, leaves it ended.
TEST_F(AppViewManagerTest, ASearchACommandStoppedRunsAgainAfterIt) {
    Key("", -1, -1);
    IpView("Lab", {testsupport::LoopbackAddress(200)}, 10);  // nobody answers: the search runs
    IpView("Office", {});
    ASSERT_EQ(manager.LoadViews(frame.GetSafeHwnd()), 0);
    ASSERT_EQ(manager.GetCurrentViewName(), "Lab");
    manager.Refresh();
    ASSERT_TRUE(manager.IsSearching());
    manager.StopStep();
    ASSERT_FALSE(manager.IsSearching());
    frame.messages.clear();
    manager.ResumeStoppedSearch();
    EXPECT_TRUE(manager.IsSearching());
    EXPECT_EQ(frame.Count(UM_SEARCHSTARTED), 1);
    EXPECT_TRUE(manager.IsTimerRunning());
    // Once only: a command after it that stopped nothing starts nothing.
    manager.StopSearch(TRUE);
    frame.messages.clear();
    manager.StopStep();
    manager.ResumeStoppedSearch();
    EXPECT_EQ(frame.Count(UM_SEARCHSTARTED), 0);

    manager.Refresh();
    manager.StopStep();
    manager.ForgetStoppedSearch();
    manager.ResumeStoppedSearch();
    EXPECT_FALSE(manager.IsSearching());

    manager.Refresh();
    manager.StopStep();
    manager.SelectView(manager.FindNode("Office"), FALSE, FALSE);
    frame.messages.clear();
    manager.ResumeStoppedSearch();
    EXPECT_EQ(frame.Count(UM_SEARCHSTARTED), 0);
}

TEST_F(AppViewManagerTest, AnotherViewBecomingCurrentStopsTheSearchFirst) {
    Key("", -1, -1);
    IpView("Lab", {testsupport::LoopbackAddress(200)});
    IpView("Office", {testsupport::LoopbackAddress(201)});
    ASSERT_EQ(manager.LoadViews(frame.GetSafeHwnd()), 0);
    CViewNode* lab = manager.FindNode("Lab");
    CViewNode* office = manager.FindNode("Office");
    manager.Refresh();
    ASSERT_TRUE(lab->GetSearchList()->IsRunning());

    // As the tree's double-click selects a view: Lab's worker has ended (its
    // posts fenced off) before Office's search begins.
    frame.messages.clear();
    manager.SelectView(office, TRUE, FALSE);
    EXPECT_FALSE(lab->GetSearchList()->IsRunning());
    ASSERT_TRUE(office->GetSearchList()->IsRunning());
    const auto stopped = std::find(frame.messages.begin(), frame.messages.end(), UM_SEARCHSTOPPED);
    const auto started = std::find(frame.messages.begin(), frame.messages.end(), UM_SEARCHSTARTED);
    ASSERT_NE(stopped, frame.messages.end());
    EXPECT_LT(stopped, started);
}

TEST_F(AppViewManagerTest, CancelledModifyShowsTheViewNowCurrent) {
    Key("", -1, -1);
    IpView("Lab", {});
    IpView("Office", {});
    Value("Office", "Columns", "System Name,IP Address");
    ASSERT_EQ(manager.LoadViews(frame.GetSafeHwnd()), 0);
    manager.BuildColumns();
    ASSERT_EQ(list.GetColumnCount(), 3);
    CViewNode* office = manager.FindNode("Office");
    manager.SetCustomizeSheet([&](CAppViewManager& m, int, CViewNode*) {
        m.SelectView(office, FALSE, FALSE);  // the user switched views inside the sheet
        return CustomizeSheetResult{};       // then cancelled
    });
    manager.CustomizeView(3);
    EXPECT_EQ(manager.GetCurrentView(), office);
    EXPECT_EQ(list.Titles(), (std::vector<std::string>{"System Name", "IP Address"}));
}

TEST_F(AppViewManagerTest, RenamingTheCurrentViewInSelectAViewRewritesCurrentView) {
    Key("", -1, -1);
    IpView("Lab", {});
    ASSERT_EQ(manager.LoadViews(frame.GetSafeHwnd()), 0);
    CAppViewsHost host(manager, frame.GetSafeHwnd());
    CSelectViewModel model(host);
    bool changed = false;
    EXPECT_TRUE(model.Rename(manager.FindNode("Lab"), "Bench", &changed).ok());
    EXPECT_TRUE(changed);
    EXPECT_EQ(GetProfileString("General", "CurrentView", ""), "Bench");
    EXPECT_EQ(manager.GetSettings().GetName(), "Bench");
    EXPECT_EQ(manager.GetSettings().GetNode()->GetPath(), "Views\\Bench");
}

// The views manager against simulated units: a device re-read after a
// command, and a device found or added by its address.
class ManagerFarmTest : public AppViewManagerTest {
protected:
    void SetUp() override {
        AppViewManagerTest::SetUp();
        sim::SimFarm::Options options;
        options.port = testsupport::LoopbackPortBase();
        options.sharedAddress = "";
        farm = std::make_unique<sim::SimFarm>(options);
        for (const char* name : {"Alpha", "Beta", "Gamma"}) {
            sim::SimProfile profile;
            profile.systemName = name;
            profile.ports = {sim::SimPort{}, sim::SimPort{1, 1, "PORT2"}};
            farm->AddUnit(testsupport::LoopbackAddress(static_cast<int>(farm->Size()) + 2),
                          profile);
        }
        ASSERT_TRUE(farm->Start()) << farm->Error();
        g_nBroadcastTimeout = 200;
        frame.sink = &manager;
    }
    void TearDown() override {
        g_nBroadcastTimeout = 500;
        manager.StopSearch(TRUE);
        frame.sink = nullptr;
        farm->Stop();
        AppViewManagerTest::TearDown();
    }
    // Lab lists Alpha and Beta; searched to the end.
    void SearchLab() {
        Key("", -1, -1);
        IpView("Lab", {testsupport::LoopbackAddress(2), testsupport::LoopbackAddress(3)});
        ASSERT_EQ(manager.LoadViews(frame.GetSafeHwnd()), 0);
        manager.Refresh();
        ASSERT_TRUE(WaitDone());
        manager.SortList();
        ASSERT_EQ(list.GetItemCount(), 2);
    }
    void Rename(size_t unit, const char* name) {
        sim::SimProfile profile = farm->Unit(unit).Profile();
        profile.systemName = name;
        farm->Unit(unit).SetProfile(profile);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int row = 0; row < list.GetItemCount(); ++row)
            names.push_back(list.GetItemText(row, 0));
        return names;
    }

    std::unique_ptr<sim::SimFarm> farm;
};

// A wait window whose texts are kept.
class RecordingWaitView : public IPleaseWaitView {
public:
    explicit RecordingWaitView(std::vector<std::string>& texts) : m_texts(texts) {}
    void Show(HWND, HWND) override {}
    void Hide(HWND) override {}
    void SetText(const std::string& text) override { m_texts.push_back(text); }
    void SetProgress(int) override {}

private:
    std::vector<std::string>& m_texts;
};

TEST_F(ManagerFarmTest, UpdateSelectedDeviceRereadsItsRowsAndSorts) {
    SearchLab();
    std::vector<std::string> texts;
    SetPleaseWaitViewFactory(
        [&](CPleaseWaitDlg&) { return std::make_unique<RecordingWaitView>(texts); });
    CPleaseWaitDlg wait(frame.GetSafeHwnd(), FALSE);
    SetPleaseWaitViewFactory(nullptr);

    // Alpha is renamed behind the list's back: its row takes the new name,
    // the list is sorted again, and the row stays selected.
    list.SelectItem(0);
    Rename(0, "Zeta");
    manager.UpdateSelectedDevice(&wait);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Beta", "Zeta"}));
    EXPECT_EQ(list.GetSelectedItem(), 1);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Rebuilding configuration"), texts.end());
    EXPECT_EQ(wait.GetNesting(), 0);
    EXPECT_EQ(manager.GetSettings().GetSearchList()->GetSize(), 2);

    // A filter the re-read device no longer passes takes its row away.
    manager.GetSettings().SetFilterColumn(COL_SYSTEM_NAME);
    manager.GetSettings().AddFilterValue(nullptr, TRUE);
    manager.GetSettings().AddFilterValue("B*", FALSE);
    manager.GetSettings().AddFilterValue("Z*", FALSE);
    list.SelectItem(0);
    Rename(1, "Omega");
    manager.UpdateSelectedDevice(nullptr);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Zeta"}));

    // By printer: both port rows of the device are rewritten, the selected
    // port's row stays selected.
    manager.GetSettings().SetFilterColumn(COLUMN_NONE);
    manager.SetViewByPrinter(TRUE);
    ASSERT_EQ(list.GetItemCount(), 4);
    int zetaPort1 = -1;
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemText(row, 0) == "Zeta" && RowPort(list.GetItemData(row)) == 1)
            zetaPort1 = row;
    ASSERT_GE(zetaPort1, 0);
    list.SelectItem(zetaPort1);
    Rename(0, "Alpha");
    manager.UpdateSelectedDevice(nullptr);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Alpha", "Omega", "Omega"}));
    ASSERT_GE(list.GetSelectedItem(), 0);
    EXPECT_EQ(list.GetItemText(list.GetSelectedItem(), 0), "Alpha");
    EXPECT_EQ(RowPort(list.GetItemData(list.GetSelectedItem())), 1);

    // Nothing selected: nothing is asked.
    list.SelectItem(-1);
    const size_t asked = farm->Unit(0).Requests().size() + farm->Unit(1).Requests().size();
    manager.UpdateSelectedDevice(nullptr);
    EXPECT_EQ(farm->Unit(0).Requests().size() + farm->Unit(1).Requests().size(), asked);
}

TEST_F(ManagerFarmTest, FindOrAddDeviceSelectsAddsOrFails) {
    SearchLab();
    // Listed already: its row is selected, nothing is added.
    list.SelectItem(-1);
    EXPECT_EQ(manager.FindOrAddDevice(testsupport::LoopbackAddress(3), TRUE, 0), 0);
    ASSERT_GE(list.GetSelectedItem(), 0);
    EXPECT_EQ(list.GetItemText(list.GetSelectedItem(), 0), "Beta");
    EXPECT_EQ(list.GetItemCount(), 2);

    // Not listed and not to be added: found and kept, no row.
    EXPECT_EQ(manager.FindOrAddDevice(testsupport::LoopbackAddress(4), FALSE, 0), 0);
    EXPECT_EQ(list.GetItemCount(), 2);
    // Asked again with add: a row for it, selected, whatever the filter says.
    manager.GetSettings().SetFilterColumn(COL_SYSTEM_NAME);
    manager.GetSettings().AddFilterValue(nullptr, TRUE);
    manager.GetSettings().AddFilterValue("A*", FALSE);
    EXPECT_EQ(manager.FindOrAddDevice(testsupport::LoopbackAddress(4), TRUE, 0), 0);
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(list.GetSelectedItem(), 0), "Gamma");
    EXPECT_EQ(manager.GetSettings().GetSearchList()->GetSize(), 3);

    // Nobody at the address, or no address at all: -1 and nothing changes.
    for (const std::string& address : {testsupport::LoopbackAddress(200), std::string("no such")}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(manager.FindOrAddDevice(address, TRUE, 0), -1);
        EXPECT_EQ(list.GetItemCount(), 3);
    }
}

TEST_F(ManagerFarmTest, FindOrAddDeviceByPrinterAddsOneRowPerPort) {
    Key("", -1, -1);
    IpView("Lab", {});
    ASSERT_EQ(manager.LoadViews(frame.GetSafeHwnd()), 0);
    manager.SetViewByPrinter(TRUE);
    list.columns.clear();
    // An empty list gets its columns first; the rows of the given port is selected.
    EXPECT_EQ(manager.FindOrAddDevice(testsupport::LoopbackAddress(2), TRUE, 1), 0);
    EXPECT_EQ(list.GetColumnCount(), 3);
    ASSERT_EQ(list.Data(), (std::vector<DWORD>{0u, MakeRowData(0, 1)}));
    EXPECT_EQ(list.GetSelectedItem(), 1);
    // Found again by its port.
    list.SelectItem(-1);
    EXPECT_EQ(manager.FindOrAddDevice(testsupport::LoopbackAddress(2), TRUE, 0), 0);
    EXPECT_EQ(list.GetSelectedItem(), 0);
    EXPECT_EQ(list.GetItemCount(), 2);
}

}  // namespace
