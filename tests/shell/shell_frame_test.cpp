// The main window offscreen: start-up against a seeded registry, the
// single-instance probe, the frame's private messages, the refresh timer,
// the view tree's drag and drop, and the view, tool and help commands.

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "access/env/error_report.h"
#include "access/env/please_wait_dlg.h"
#include "access/ui/error_box_hook.h"
#include "platform/ui/bars/command_manager.h"
#include "platform/ui/bars/lockable_status_bar.h"
#include "platform/ui/bars/menu_bar.h"
#include "platform/ui/bars/tool_bar.h"
#include "platform/ui/controls/list_header.h"
#include "platform/ui/testing/user_input.h"
#include "res/command_ids.h"
#include "res/message_ids.h"
#include "res/string_ids_shell.h"
#include "shell/frame/frame_tables.h"
#include "shell/frame/instance_probe.h"
#include "shell/frame/left_view.h"
#include "shell/frame/shell_messages.h"
#include "shell/frame/zedra32_view.h"
#include "tests/platform/ui/ui_test_util.h"
#include "tests/shell/app_fixture.h"
#include "tests/shell/test_print_server.h"

namespace {

// The Type of a node key below Views, 0 when the key is gone.
UINT TypeOf(const std::string& path) {
    return GetProfileInt(("Views\\" + path).c_str(), "Type", 0);
}

// Error reports shown as the program shows them, through the scripted boxes.
struct ScopedErrorBoxes {
    ScopedErrorBoxes() { InstallErrorBoxHook(); }
    ~ScopedErrorBoxes() { RemoveErrorBoxHook(); }
};

class FrameTest : public AppTest {
protected:
    // Two views in a folder tree; Lab is opened.
    void SeedViews() {
        StartFarm({"Alpha", "Beta"});
        Key("", -1, -1);
        Key("Sites", 2, 0);
        IpView("Lab", {testsupport::LoopbackAddress(2), testsupport::LoopbackAddress(3)});
        IpView("Sites\\Remote", {testsupport::LoopbackAddress(2)});
        WriteProfileString("General", "CurrentView", "Lab");
    }
    LRESULT Send(UINT message, WPARAM wParam = 0) {
        return SendMessage(Frame().GetSafeHwnd(), message, wParam);
    }
    void Command(UINT id) { Send(WM_COMMAND, id); }
};

TEST_F(FrameTest, BarsAreBandsAndEveryCommandHasItsTipPromptAndRule) {
    SeedViews();
    // The tools bar named twice: placed once; positions left out do not
    // stop the other bars.
    WriteProfileInt("General\\ControlBars\\Bar0", "ID", 129);
    WriteProfileInt("General\\ControlBars\\Bar1", "ID", 129);
    ASSERT_TRUE(Start({"/ns"}));
    CReBar& rebar = Frame().GetReBar();
    ASSERT_EQ(rebar.GetBandCount(), 4);
    const CWnd* order[] = {Frame().GetToolBar(129), Frame().GetToolBar(154), &Frame().GetMenuBar(),
                           Frame().GetAnimation()};
    for (int band = 0; band < 4; ++band) {
        SCOPED_TRACE(band);
        ReBarBandInfo info;
        ASSERT_TRUE(rebar.GetBandInfo(band, info));
        EXPECT_EQ(info.pChild, order[band]);
        EXPECT_EQ(info.cyMinChild, 25);
        EXPECT_EQ(info.cxMinChild, band == 3 ? 53 : 25);
        EXPECT_EQ(info.fStyle, band == 2 ? 32u : band == 3 ? 34u : 33u);
    }

    // Buttons take their tool tips from the menu texts; menu items show
    // their prompts in pane 0.
    CToolBar& tools = *Frame().GetToolBar(129);
    CToolBar& viewBar = *Frame().GetToolBar(154);
    EXPECT_EQ(tools.GetButton(ID_DEVICE_STATUS)->toolTip().toStdString(), "Status");
    EXPECT_EQ(tools.GetButton(ID_VIEW_SHOW_TREE)->toolTip().toStdString(), "Show View Tree");
    EXPECT_EQ(viewBar.GetButton(ID_VIEW_REFRESH_LIST)->toolTip().toStdString(), "Refresh List");
    QMenu* view = Frame().GetMenuBar().GetPopup(1);
    ASSERT_NE(view, nullptr);
    view->actions().at(0)->hover();
    EXPECT_EQ(Frame().GetStatusBar()->GetShownText(0), "Refresh List");

    // The rules run when the queue runs empty: Stop only while searching,
    // Refresh List only while not; a disabled command's key does nothing.
    auto idle = [] {
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    };
    idle();
    EXPECT_FALSE(viewBar.IsButtonEnabled(ID_STOP));
    EXPECT_TRUE(viewBar.IsButtonEnabled(ID_VIEW_REFRESH_LIST));
    Send(UM_SEARCHSTARTED);
    idle();
    EXPECT_TRUE(viewBar.IsButtonEnabled(ID_STOP));
    EXPECT_FALSE(viewBar.IsButtonEnabled(ID_VIEW_REFRESH_LIST));
    EXPECT_TRUE(Frame().GetCommands().TranslateAccelerator(QKeySequence("F5")));
    EXPECT_TRUE(Frame().IsSearching());  // Refresh List did not run
    app->StopStep();
    idle();
    EXPECT_FALSE(viewBar.IsButtonEnabled(ID_STOP));

    // The view combo sits on the view-select bar, 150 wide, its list 250 high.
    QComboBox* combo = Frame().GetViewCombo();
    EXPECT_EQ(combo->width(), 150);
    EXPECT_LE(combo->maxVisibleItems() * combo->fontMetrics().height(), 250);
    EXPECT_GT((combo->maxVisibleItems() + 1) * combo->fontMetrics().height(), 250);
}

TEST_F(FrameTest, FirstRunCreatesNothingWithoutAsking) {
    ui->ExpectDialog(IDS_MODIFY_VIEW_CAPTION, IDCANCEL);  // the first-run wizard, cancelled
    ui->ExpectBox(IDS_VIEW_REQUIRED, IDNO);
    EXPECT_FALSE(Start());
    EXPECT_EQ(GetProfileInt("General", "RunIndex", 0), 1u);
    EXPECT_EQ(GetProfileString("General", "Location", ""), testsupport::ScratchPath("bin") + "/");
    EXPECT_EQ(TypeOf("Lab"), 0u);
    EXPECT_EQ(Dump("Views"), "");
}

TEST_F(FrameTest, StartupReadsCountsAndCommandLine) {
    SeedViews();
    WriteProfileInt("General", "RunIndex", 11);
    WriteProfileInt("General", "Left", 100);
    WriteProfileInt("General", "Top", 50);
    WriteProfileInt("General", "Right", 500);
    WriteProfileInt("General", "Bottom", 350);
    ASSERT_TRUE(Start({"/new", "/v", "Remote"}));
    EXPECT_EQ(GetProfileInt("General", "RunIndex", 0), 11u);
    EXPECT_EQ(GetProfileString("General", "Location", "<none>"), "<none>");
    // /new: the stored size, cascaded a title bar's height from the stored place.
    const int step = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    ASSERT_GT(step, 0);
    EXPECT_EQ(GetProfileInt("General", "Left", 9), 100u + step);
    EXPECT_EQ(GetProfileInt("General", "Top", 9), 50u + step);
    EXPECT_EQ(GetProfileInt("General", "Right", 0), 500u + step);
    EXPECT_EQ(GetProfileInt("General", "Bottom", 0), 350u + step);
    EXPECT_EQ(Frame().GetNormalRect(), QRect(100 + step, 50 + step, 400, 300));
    // /v: that view is opened and searched.
    EXPECT_EQ(app->GetViewManager().GetCurrentViewName(), "Remote");
    ASSERT_TRUE(WaitSearchDone());
    EXPECT_EQ(Frame().GetListView()->GetItemCount(), 1);
    EXPECT_EQ(Frame().GetViewCombo()->currentText().toStdString(), "Remote");
    EXPECT_EQ(Frame().GetViewCombo()->count(), 3);  // two views and <<Create New View>>
    EXPECT_EQ(Frame().GetLeftView()->GetSelectedNode()->GetName(), "Remote");
}

// Open in New Window: the copy it starts opens cascaded over this window, a
// title bar's height down and right, or at the screen's top-left corner when
// that would leave the screen.
TEST_F(FrameTest, OpenInNewWindowCascadesTheSecondWindow) {
    SeedViews();
    const int step = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Row {
        const char* name;
        QRect first;
        QPoint second;
    } rows[] = {
        {"room below and right", QRect(120, 80, 620, 440), QPoint(120 + step, 80 + step)},
        {"at the screen's end", QRect(area.right() - 630, area.bottom() - 445, 620, 440),
         area.topLeft() + QPoint(0, step)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Start({"/ns"}));
        Frame().SetNormalRect(row.first);
        ASSERT_EQ(Frame().GetNormalRect(), row.first);
        Frame().GetLeftView()->SelectTreeItem(app->GetViewManager().FindNode("Remote"));
        const size_t launched = ui->Launches().size();
        Command(ID_TREE_OPEN_NEW_WINDOW);
        ASSERT_EQ(ui->Launches().size(), launched + 1);
        const std::vector<std::string> args = ui->Launches().back().args;
        app->ExitInstance();
        app.reset();
        // The copy as it starts with those arguments.
        ASSERT_TRUE(Start(args));
        EXPECT_EQ(Frame().GetNormalRect(), QRect(row.second, row.first.size()));
        app->ExitInstance();
        app.reset();
    }
}

TEST_F(FrameTest, SecondInstanceIsAnsweredAndStrangersAreNot) {
    SeedViews();
    ASSERT_TRUE(Start({"/ns"}));
    const std::string name = InstanceServerName("Corvane  -  Morv Group, Inc. - Morv Wireless");
    // The probe blocks; the running copy answers from this thread's loop.
    auto probe = [&](const std::string& server) {
        std::atomic<int> answer{-1};
        std::thread t([&] { answer = ProbeRunningInstance(server, TRUE, 10000); });
        PumpWait([&] { return answer >= 0; }, nullptr, 30000);
        t.join();
        return answer.load();
    };
    EXPECT_EQ(probe(name), TRUE);
    EXPECT_EQ(Send(UM_IDENTIFY), static_cast<LRESULT>(kIdentifyHandshake));

    // Another program listening under a name and answering something else.
    QLocalServer stranger;
    const std::string strangerName = name + "-stranger";
    QLocalServer::removeServer(QString::fromStdString(strangerName));
    ASSERT_TRUE(stranger.listen(QString::fromStdString(strangerName)));
    QObject::connect(&stranger, &QLocalServer::newConnection, [&] {
        QLocalSocket* s = stranger.nextPendingConnection();
        QObject::connect(s, &QLocalSocket::readyRead, s, [s] {
            s->readAll();
            s->write("\x01\x00\x00\x00", 4);
        });
    });
    EXPECT_EQ(probe(strangerName), FALSE);
    EXPECT_EQ(probe(name + "-nobody"), FALSE);
}

TEST_F(FrameTest, StatusLevelIconsAndTreePaneMessages) {
    SeedViews();
    ASSERT_TRUE(Start({"/ns"}));
    struct Row {
        BOOL setAppIcon;
        int level;
        int icon;
    } rows[] = {{FALSE, 3, 128}, {TRUE, 0, 128}, {TRUE, 1, 145}, {TRUE, 2, 144},
                {TRUE, 3, 143},  {TRUE, 4, 144}, {TRUE, 7, 145}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        Frame().SetAppIcon(row.setAppIcon);
        EXPECT_EQ(Send(UM_STATUSLEVEL, static_cast<WPARAM>(row.level)), 1);
        EXPECT_EQ(Frame().GetIconId(), row.icon);
    }
    Send(UM_TREEPANESHOWN, 0);
    EXPECT_FALSE(Frame().GetToolBar(129)->IsButtonChecked(ID_VIEW_SHOW_TREE));
    Send(UM_TREEPANESHOWN, 1);
    EXPECT_TRUE(Frame().GetToolBar(129)->IsButtonChecked(ID_VIEW_SHOW_TREE));
}

TEST_F(FrameTest, StoppedSearchCannotEndOrFillTheNext) {
    SeedViews();
    ASSERT_TRUE(Start({"/ns"}));
    CZedra32View& list = *Frame().GetListView();
    // A search that is stopped while its worker's last posts are queued.
    Send(UM_SEARCHSTARTED);
    auto stale = Device("Stale", "127.0.0.9", "00:09");
    stale->Status(0);
    const WPARAM pointer = reinterpret_cast<WPARAM>(stale.get());
    PostMessage(Frame().GetSafeHwnd(), UM_DEVICEFOUND, pointer, 0,
                CMsgPayload::Of<CPrintServer>(std::move(stale)));
    PostMessage(Frame().GetSafeHwnd(), UM_SEARCHDONE);
    app->StopStep();
    EXPECT_FALSE(Frame().IsSearching());
    EXPECT_FALSE(Frame().GetStatusBar()->IsLocked());

    // The next search, on a unit that answers late.
    farm->Unit(0).SetFaults([] {
        sim::SimFaults f;
        f.delayMs = 1500;
        return f;
    }());
    app->GetViewManager().Rebuild();
    EXPECT_EQ(PumpWait([&] { return Frame().IsSearching(); }, nullptr, 10000),
              WaitOutcome::Arrived);
    EXPECT_TRUE(Frame().GetAnimation()->IsPlaying());
    for (int row = 0; row < list.GetItemCount(); ++row)
        EXPECT_NE(list.GetItemText(row, 0), "Stale");
    // Seen running above: it may have ended already on a loaded machine.
    ASSERT_EQ(PumpWait([&] { return !Frame().IsSearching(); }, nullptr, 30000),
              WaitOutcome::Arrived);
    EXPECT_EQ(list.GetItemCount(), 2);
}

TEST_F(FrameTest, OpeningAnotherViewMidSearchKeepsTheOldSearchsRowsOut) {
    StartFarm({"Alpha", "Beta", "Gamma"});
    Key("", -1, -1);
    const std::string silent = testsupport::LoopbackAddress(50);
    // Lab finds Gamma only after a wait; Office outlasts that wait.
    IpView("Lab", {silent, testsupport::LoopbackAddress(4)});
    IpView("Office", {testsupport::LoopbackAddress(2), testsupport::LoopbackAddress(51),
                      testsupport::LoopbackAddress(52), testsupport::LoopbackAddress(53)});
    WriteProfileString("General", "CurrentView", "Lab");
    ASSERT_TRUE(Start());
    CLeftView& tree = *Frame().GetLeftView();
    CAppViewManager& manager = app->GetViewManager();
    Frame().GetWindow()->resize(800, 600);
    ASSERT_TRUE(PumpWait([&] { return Frame().IsSearching(); }, nullptr, 5000) ==
                WaitOutcome::Arrived);

    tree.OnLButtonDblClk(0, tree.LabelPoint(manager.FindNode("Office")));
    ASSERT_EQ(manager.GetCurrentViewName(), "Office");
    ASSERT_TRUE(WaitSearchDone());
    // Office's own entries (the silent ones listed as not answering), and
    // nothing of Lab's.
    CZedra32View& list = *Frame().GetListView();
    std::set<std::string> addresses;
    for (int row = 0; row < list.GetItemCount(); ++row) addresses.insert(list.GetItemText(row, 1));
    EXPECT_EQ(addresses, (std::set<std::string>{
                             testsupport::LoopbackAddress(2), testsupport::LoopbackAddress(51),
                             testsupport::LoopbackAddress(52), testsupport::LoopbackAddress(53)}));
    EXPECT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(manager.GetSettings().GetSearchList()->GetSize(), 4);
}

TEST_F(FrameTest, ColumnsPageByPrinterAsksNothingAndTheCountFollowsTheRows) {
    StartFarm({"Alpha", "Beta"}, 2);
    IpView("Lab", {testsupport::LoopbackAddress(2), testsupport::LoopbackAddress(3)});
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitSearchDone());
    CLockableStatusBar& status = *Frame().GetStatusBar();
    EXPECT_EQ(status.GetPaneText(1), "Count: 2");
    // The Columns page added a printer column: by printer at once, no
    // question 6083 (the scripted hooks fail on any box).
    Send(UM_SHOWBYPRINTER);
    EXPECT_TRUE(app->GetViewManager().IsViewByPrinter());
    EXPECT_EQ(Frame().GetListView()->GetItemCount(), 4);
    EXPECT_EQ(status.GetPaneText(1), "Count: 4");
    // A layout save refills the list; the count stays with it.
    app->GetViewManager().SaveColumnLayout(0);
    EXPECT_EQ(status.GetPaneText(1), "Count: 4");
    ui->ExpectBox(IDS_NO_PRINTER_COLUMNS, IDNO);
    Command(ID_VIEW_BY_PRINTER);  // off
    EXPECT_EQ(status.GetPaneText(1), "Count: 2");
    Command(ID_VIEW_BY_PRINTER);  // on by the command: the view has no printer column, so it asks
}

TEST_F(FrameTest, KeysFollowTheTables) {
    SeedViews();
    ASSERT_TRUE(Start({"/ns"}));
    CCommandManager& cmds = Frame().GetCommands();
    EXPECT_EQ(cmds.GetCommandText(ID_STOP), "St&op\tEsc");
    EXPECT_EQ(cmds.GetCommandText(ID_SEARCH), "&Search");
    // Esc stops a search; F1 is the framework's help (57670), not Contents.
    Send(UM_SEARCHSTARTED);
    Frame().UpdateCommandUI();
    EXPECT_TRUE(cmds.TranslateAccelerator(QKeySequence("Esc")));
    EXPECT_FALSE(Frame().IsSearching());
    std::filesystem::create_directories(
        std::filesystem::path(app->GetHelpFilePath()).parent_path());
    testsupport::WriteBytes(app->GetHelpFilePath(), "<html></html>");
    EXPECT_TRUE(cmds.TranslateAccelerator(QKeySequence("F1")));
    ASSERT_EQ(ui->HelpRequests().size(), 1u);
    EXPECT_EQ(ui->HelpRequests()[0].command, static_cast<UINT>(HELP_CONTEXT));
    std::filesystem::remove(app->GetHelpFilePath());
    EXPECT_TRUE(cmds.TranslateAccelerator(QKeySequence("Ctrl+Alt+I")));
}

TEST_F(FrameTest, RefreshTimerWaitsForModalWindowsAndSearches) {
    SeedViews();
    WriteProfileInt("Views\\Lab", "Refresh", 10);
    ASSERT_TRUE(Start({"/ns"}));
    CAppViewManager& manager = app->GetViewManager();
    Command(ID_VIEW_REFRESH_LIST);
    ASSERT_TRUE(WaitSearchDone());
    ASSERT_TRUE(manager.IsTimerRunning());

    // A wait window is open: the tick is not counted.
    app->GetWaitDlg()->Begin();
    Send(WM_TIMER, kRefreshTimerId);
    EXPECT_FALSE(Frame().IsSearching());
    app->GetWaitDlg()->End();
    // Idle: a period of 10 s refreshes on every tick.
    const size_t before = farm->Unit(0).Requests().size();
    Send(WM_TIMER, kRefreshTimerId);
    EXPECT_TRUE(Frame().IsSearching());
    EXPECT_EQ(manager.GetTickCount(), 0);
    // While that search runs another tick does nothing: one search asks the unit once.
    Send(WM_TIMER, kRefreshTimerId);
    EXPECT_EQ(manager.GetTickCount(), 0);
    ASSERT_TRUE(WaitSearchDone());
    EXPECT_EQ(farm->Unit(0).Requests().size(), before + 1);
}

// Each view shows its own picture in the tree (the low half of its Icons
// value), a folder its closed or, expanded, its open one.
TEST_F(FrameTest, TheTreeShowsEachViewsOwnPicture) {
    SeedViews();
    Key("Line", 8, 17);
    Key("Old", 6, 0x170017);  // the index in both halves, as older programs wrote it
    ASSERT_TRUE(Start({"/ns"}));
    CLeftView& tree = *Frame().GetLeftView();
    CAppViewManager& manager = app->GetViewManager();
    CViewNode* sites = manager.FindNode("Sites");
    tree.Expand(tree.ItemOf(sites), TVE_COLLAPSE);
    const std::pair<const char*, int> rows[] = {
        {"Lab", 16}, {"Line", 17}, {"Old", 23}, {"Sites", 0}};
    for (const auto& [name, image] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(tree.GetShownImage(tree.ItemOf(manager.FindNode(name))), image);
    }
    tree.Expand(tree.ItemOf(sites), TVE_EXPAND);
    EXPECT_EQ(tree.GetShownImage(tree.ItemOf(sites)), 1);
}

// Automatic widths leave every header item its whole title and the sort
// arrow; the icon and list styles sort new rows by label themselves.
TEST_F(FrameTest, TheSortArrowStandsOnlyOnTheColumnTheRowsAreSortedBy) {
    SeedViews();
    // Sorted by System Name, a column the view does not show.
    Value("Lab", "Columns", "IP Address,H/W Address");
    Value("Lab", "Sort", ">System Name");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitSearchDone());
    CListCtrl& list = *Frame().GetListView();
    ASSERT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(list.GetHeaderCtrl()->GetSortColumn(), -1);
    // A click on a header sorts by it, and the arrow comes there.
    QHeaderView* header = list.GetHeaderCtrl();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2,
                             header->height() / 2));
    EXPECT_EQ(list.GetHeaderCtrl()->GetSortColumn(), 1);
}

TEST_F(FrameTest, AutomaticWidthsAndSelfSortingStyles) {
    SeedViews();
    Value("Lab", "Columns", "IP Address,System Name,H/W Address,Product Type");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitSearchDone());
    CListCtrl& list = *Frame().GetListView();
    ASSERT_EQ(list.GetColumnCount(), 4);
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        SCOPED_TRACE(list.GetColumnHeading(column));
        EXPECT_GE(list.GetColumnWidth(column),
                  list.GetHeaderItemWidth(list.GetColumnHeading(column)));
    }
    EXPECT_FALSE(list.GetStyle() & LVS_SORTASCENDING);
    for (UINT style : {ID_VIEW_LIST, ID_VIEW_SMALLICON, ID_VIEW_LARGEICON}) {
        Command(style);
        EXPECT_TRUE(list.GetStyle() & LVS_SORTASCENDING) << style;
    }
    Command(ID_VIEW_DETAILS);
    EXPECT_EQ(list.GetStyle() & LVS_TYPEMASK, LVS_REPORT);
}

TEST_F(FrameTest, DragAndDropMovesTheViewsKeys) {
    SeedViews();
    Key("Sites\\lab", 2, 0);  // a folder whose name differs from the view's only in case
    ASSERT_TRUE(Start({"/ns"}));
    ScopedErrorBoxes boxes;
    CLeftView& tree = *Frame().GetLeftView();
    CAppViewManager& manager = app->GetViewManager();
    QWidget* viewport = tree.GetViewport();
    Frame().GetWindow()->resize(800, 600);
    tree.Expand(tree.ItemOf(manager.FindNode("Sites")), TVE_EXPAND);
    Pump();
    auto drag = [&](const char* from, const char* to) {
        const QPoint start = tree.LabelPoint(manager.FindNode(from));
        uitest::Press(viewport, start);
        uitest::MoveHeld(viewport, start + QPoint(0, 30));
        uitest::MoveHeld(viewport, tree.LabelPoint(manager.FindNode(to)));
        EXPECT_TRUE(CImageList::IsDragging());  // the item's picture follows the pointer
        uitest::Release(viewport, tree.LabelPoint(manager.FindNode(to)));
        EXPECT_FALSE(CImageList::IsDragging());
    };
    const std::string before = Dump("Views\\Lab");
    const std::string sites = Dump("Views\\Sites");

    // Onto its own folder: a beep. Into a folder whose child has its name
    // but for case (the two keys would be one): said so. Nothing moves.
    drag("Lab", "Views");
    EXPECT_EQ(ui->Beeps().size(), 1u);
    ui->ExpectBoxText(ComposeErrorReport(IDS_NAME_EXISTS, ERRCAT_VIEW, 0, 0).message, IDOK);
    drag("Lab", "Remote");
    ui->Verify();
    EXPECT_EQ(ui->Beeps().size(), 1u);
    EXPECT_EQ(Dump("Views\\Lab"), before);
    EXPECT_EQ(Dump("Views\\Sites"), sites);
    EXPECT_EQ(manager.FindNode("Lab")->GetParent(), manager.GetRootNode());

    // Onto a view inside the folder "lab": moved there, after asking.
    ui->ExpectBoxText("Move the view \"Remote\" to the group \"Views\"?", IDNO);
    drag("Remote", "Views");
    EXPECT_EQ(TypeOf("Sites\\Remote"), 6u);
    ui->ExpectBoxText("Move the view \"Remote\" to the group \"lab\"?", IDYES);
    drag("Remote", "lab");
    EXPECT_FALSE(tree.IsDragging());
    EXPECT_EQ(TypeOf("Sites\\Remote"), 0u);
    EXPECT_EQ(TypeOf("Sites\\lab\\Remote"), 6u);
    CViewNode* remote = manager.FindNode("Remote");
    EXPECT_EQ(remote->GetParent()->GetName(), "lab");
    EXPECT_EQ(tree.GetParentItem(tree.ItemOf(remote)), tree.ItemOf(manager.FindNode("lab")));

    // Lab, the current view, into that folder: its settings follow the key.
    ui->ExpectBoxText("Move the view \"Lab\" to the group \"lab\"?", IDYES);
    drag("Lab", "lab");
    EXPECT_EQ(TypeOf("Lab"), 0u);
    EXPECT_EQ(Dump("Views\\Sites\\lab\\Lab"), before);
    EXPECT_EQ(manager.GetSettings().GetNode()->GetPath(), "Views\\Sites\\lab\\Lab");
}

// The tree after a drop into a folder that holds a view already: one item
// per node, the folder's children sorted, as the next start shows them; the
// tree's model keeps its contract throughout. A rename in place follows the
// same name rule as a new view and a drop.
TEST_F(FrameTest, DropIntoAFolderShowsItOnce) {
    StartFarm({"Alpha"});
    Key("", -1, -1);
    Key("Serial", 2, 0);
    IpView("Lab", {testsupport::LoopbackAddress(2)});
    IpView("Serial\\Serial lab", {testsupport::LoopbackAddress(2)});
    IpView("Bench", {testsupport::LoopbackAddress(2)});
    WriteProfileString("General", "CurrentView", "Lab");
    ASSERT_TRUE(Start({"/ns"}));
    ScopedErrorBoxes boxes;
    CLeftView& tree = *Frame().GetLeftView();
    CAppViewManager& manager = app->GetViewManager();
    auto* view = qobject_cast<QAbstractItemView*>(tree.GetWidget());
    ASSERT_NE(view, nullptr);
    QAbstractItemModelTester tester(view->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    Frame().GetWindow()->resize(800, 600);
    Pump();
    // Every item's text, depth first, indented by its depth.
    std::function<void(HTREEITEM, int, std::vector<std::string>&)> walk =
        [&](HTREEITEM item, int depth, std::vector<std::string>& out) {
            for (; item; item = tree.GetNextSiblingItem(item)) {
                out.push_back(std::string(2 * static_cast<size_t>(depth), ' ') +
                              tree.GetItemText(item));
                walk(tree.GetChildItem(item), depth + 1, out);
            }
        };
    auto shown = [&] {
        std::vector<std::string> out;
        walk(tree.GetRootItem(), 0, out);
        return out;
    };
    auto drag = [&](const char* from, const char* to) {
        const QPoint start = tree.LabelPoint(manager.FindNode(from));
        uitest::Press(tree.GetViewport(), start);
        uitest::MoveHeld(tree.GetViewport(), start + QPoint(0, 30));
        uitest::MoveHeld(tree.GetViewport(), tree.LabelPoint(manager.FindNode(to)));
        uitest::Release(tree.GetViewport(), tree.LabelPoint(manager.FindNode(to)));
    };

    ui->ExpectBoxText("Move the view \"Lab\" to the group \"Serial\"?", IDYES);
    drag("Lab", "Serial");
    ui->Verify();
    EXPECT_EQ(TypeOf("Serial\\Lab"), 6u);
    const std::vector<std::string> moved = {"Views", "  Serial", "    Lab", "    Serial lab",
                                            "  Bench"};
    EXPECT_EQ(shown(), moved);

    // A name that differs only in case from a sibling's, or from a node's
    // elsewhere in the tree: refused alike by a rename in place and by a
    // drop, and the tree and its keys stay as they were.
    const std::string bench = Dump("Views\\Bench");
    for (const char* name : {"serial", "LAB", "SERIAL LAB"}) {
        SCOPED_TRACE(name);
        tree.SelectTreeItem(manager.FindNode("Bench"));
        tree.OnRename();
        QLineEdit* edit = tree.GetEditControl();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, name);
        ui->ExpectBoxText(ComposeErrorReport(IDS_NAME_EXISTS, ERRCAT_VIEW, 0, 0).message, IDOK);
        QTest::keyClick(edit, Qt::Key_Return);
        Pump();
        ui->Verify();
        EXPECT_EQ(manager.FindNode("Bench")->GetName(), "Bench");
        EXPECT_EQ(shown(), moved);
        EXPECT_EQ(Dump("Views\\Bench"), bench);
    }
    // Only the case of its own name: taken, by the tree and by the store's key.
    CViewNode* benchNode = manager.FindNode("Bench");
    for (const std::string name : {"BENCH", "Bench"}) {
        SCOPED_TRACE(name);
        const std::string other = name == "BENCH" ? "Bench" : "BENCH";
        tree.SelectTreeItem(benchNode);
        tree.OnRename();
        QLineEdit* edit = tree.GetEditControl();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromStdString(name));
        QTest::keyClick(edit, Qt::Key_Return);
        Pump();
        ui->Verify();
        EXPECT_EQ(benchNode->GetName(), name);
        std::vector<std::string> renamed = moved;
        renamed.back() = "  " + name;
        EXPECT_EQ(shown(), renamed);
        const std::string views = Dump("Views");
        EXPECT_NE(views.find(name), std::string::npos);
        EXPECT_EQ(views.find(other), std::string::npos);
    }
    Key("Serial\\bench", 2, 0);
    manager.AddNode(std::make_unique<CViewNode>("bench", 2, 0, manager.FindNode("Serial")));
    Send(UM_VIEWSCHANGED);
    ui->ExpectBoxText(ComposeErrorReport(IDS_NAME_EXISTS, ERRCAT_VIEW, 0, 0).message, IDOK);
    drag("Bench", "Serial lab");
    ui->Verify();
    EXPECT_EQ(TypeOf("Bench"), 6u);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Views", "  Serial", "    bench", "    Lab",
                                                 "    Serial lab", "  Bench"}));
}

// A stored rectangle that no screen shows (a monitor gone, a smaller
// screen) brings the window back where its title bar can be grabbed; one
// the screen shows is used as stored.
TEST_F(FrameTest, StoredRectangleOffTheScreenComesBack) {
    SeedViews();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Row {
        const char* name;
        QRect stored;
        bool kept;
    } rows[] = {
        {"on the screen", QRect(QPoint(100, 60), QPoint(499, 359)), true},
        {"only a 100 by 48 corner shows", QRect(QPoint(-3000, -2000), QPoint(99, 47)), false},
        {"past the right and bottom edges",
         QRect(area.bottomRight() + QPoint(40, 40), QSize(620, 440)), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteProfileInt("General", "Left", row.stored.left());
        WriteProfileInt("General", "Top", row.stored.top());
        WriteProfileInt("General", "Right", row.stored.right() + 1);
        WriteProfileInt("General", "Bottom", row.stored.bottom() + 1);
        ASSERT_TRUE(Start({"/ns"}));
        QWidget* window = Frame().GetWindow();
        const QRect placed = window->geometry();
        const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        if (row.kept) {
            EXPECT_EQ(placed, row.stored);
        }
        EXPECT_TRUE(area.contains(
            QRect(placed.left(), placed.top() - title, std::min(placed.width(), 100), title)))
            << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
        EXPECT_TRUE(area.contains(placed));
        app->ExitInstance();
        app.reset();
    }
}

TEST_F(FrameTest, ViewToolAndHelpCommands) {
    SeedViews();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitSearchDone());
    CLeftView& tree = *Frame().GetLeftView();
    CAppViewManager& manager = app->GetViewManager();

    // Open in New Window: this program again, the name as one argument.
    tree.SelectTreeItem(manager.FindNode("Remote"));
    Command(ID_TREE_OPEN_NEW_WINDOW);
    ASSERT_EQ(ui->Launches().size(), 1u);
    EXPECT_EQ(ui->Launches()[0].kind, CScriptedUiHooks::Launch::Self);
    EXPECT_EQ(ui->Launches()[0].args, (std::vector<std::string>{"/new", "/v", "Remote"}));
    EXPECT_EQ(tree.GetSelectedNode()->GetName(), "Lab");

    // Save List to File through the file dialog.
    const std::string path = testsupport::ScratchPath("list.txt");
    ui->ExpectFileDialog(path);
    Command(ID_FILE_SAVE_LIST);
    ASSERT_EQ(ui->FileDialogs().size(), 1u);
    EXPECT_EQ(ui->FileDialogs()[0].fileName, "Lab.txt");
    EXPECT_EQ(ui->FileDialogs()[0].title, "Save Current List");
    EXPECT_NE(testsupport::ReadBytes(path).find("Alpha"), std::string::npos);
    ui->ExpectFileDialog(std::nullopt);
    Command(ID_FILE_SAVE_IP_ADDRESSES);
    EXPECT_EQ(ui->FileDialogs()[1].fileName, "qkp_addr.txt");

    ui->ExpectBox(IDS_NO_MAP_NETWORK_DRIVE, IDOK);
    Command(ID_FILE_MAP_NETWORK_DRIVE);

    Command(ID_HELP_REGISTRATION);
    ASSERT_EQ(ui->Launches().size(), 2u);
    EXPECT_EQ(ui->Launches()[1].kind, CScriptedUiHooks::Launch::Url);
    ui->SetLaunchResult(false);
    ui->ExpectBox(IDS_CANNOT_LAUNCH_BROWSER, IDOK);
    Command(ID_HELP_REGISTRATION);

    // Help: a missing file is said so; an existing one is opened, with
    // contexts above 100 shown as context 5.
    ui->ExpectBoxText("The help file " + app->GetHelpFilePath() + " could not be found.", IDOK);
    Command(ID_HELP_CONTENTS);
    EXPECT_TRUE(ui->HelpRequests().empty());
    std::filesystem::create_directories(
        std::filesystem::path(app->GetHelpFilePath()).parent_path());
    testsupport::WriteBytes(app->GetHelpFilePath(), "<html></html>");
    Command(ID_HELP_CONTENTS);
    app->WinHelp(4321, HELP_CONTEXT);
    app->WinHelp(42, HELP_CONTEXT);
    ASSERT_EQ(ui->HelpRequests().size(), 3u);
    EXPECT_EQ(ui->HelpRequests()[0].command, HELP_CONTENTS);
    EXPECT_EQ(ui->HelpRequests()[1].data, 5u);
    EXPECT_EQ(ui->HelpRequests()[2].data, 42u);

    // Delete on the open view is refused.
    tree.SelectTreeItem(manager.GetCurrentView());
    ui->ExpectBox(IDS_VIEW_OPEN_NO_DELETE, IDOK);
    Command(ID_TREE_DELETE);
    // A NetWare view without the NetWare client: the protocol message, and
    // the list and the current view stay.
    Key("Novell", 7, 16);
    CViewNode* novell =
        manager.AddNode(std::make_unique<CViewNode>("Novell", 7, 16, manager.GetRootNode()));
    Send(UM_VIEWSCHANGED);
    tree.SelectTreeItem(novell);
    ui->ExpectBoxText("The NetWare protocol could not be initialized.", IDOK);
    Command(ID_TREE_OPEN);
    EXPECT_EQ(manager.GetCurrentViewName(), "Lab");
    EXPECT_EQ(Frame().GetListView()->GetItemCount(), 2);
    EXPECT_EQ(tree.GetSelectedNode()->GetName(), "Lab");
    // Deleting a view that is not open, after asking.
    tree.SelectTreeItem(manager.FindNode("Remote"));
    ui->ExpectBoxText("Delete the view \"Remote\"?", IDYES);
    Command(ID_TREE_DELETE);
    EXPECT_EQ(TypeOf("Sites\\Remote"), 0u);
    Pump();
    EXPECT_EQ(Frame().GetViewCombo()->count(), 3);  // Lab, Novell, <<Create New View>>
}

TEST_F(FrameTest, DeviceListDoubleClickAndCheckBoxes) {
    SeedViews();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitSearchDone());
    CZedra32View& list = *Frame().GetListView();
    struct Row {
        int stored;  // -1: none
        UINT command;
    } rows[] = {{-1, 32774}, {32772, 32772}, {32799, 32799}, {32780, 32774}, {32777, 32774}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        if (row.stored >= 0) WriteProfileInt("General", "DoubleClick", row.stored);
        list.SetViewManager(&app->GetViewManager());
        EXPECT_EQ(list.GetDoubleClickCommand(), row.command);
    }

    // Multi-select: check boxes, the tools bar swaps its configuration buttons.
    Command(ID_VIEW_MULTI_SELECT);
    EXPECT_TRUE(list.IsCheckBoxMode());
    auto shownOnToolsBar = [&](UINT id) { return !Frame().GetToolBar(129)->IsButtonHidden(id); };
    EXPECT_FALSE(shownOnToolsBar(ID_DEVICE_CONFIGURATION));
    EXPECT_TRUE(shownOnToolsBar(ID_DEVICE_MULTI_CONFIG));
    Command(ID_VIEW_SELECT_ALL);
    EXPECT_TRUE(list.GetCheck(0) && list.GetCheck(1));
    Command(ID_VIEW_SELECT_NONE);
    EXPECT_FALSE(list.GetCheck(0) || list.GetCheck(1));

    // A click on a row's check box flips it and leaves the selection alone.
    list.SelectItem(0);
    QRect icon;
    ASSERT_TRUE(list.GetItemRect(1, &icon, LVIR_ICON));
    ASSERT_GT(icon.left(), 0);
    list.OnLButtonDown(0, QPoint(icon.left() - 1, icon.center().y()));
    EXPECT_TRUE(list.GetCheck(1));
    EXPECT_EQ(list.GetFocusedItem(), 0);

    Command(ID_VIEW_MULTI_SELECT);
    EXPECT_FALSE(list.IsCheckBoxMode());
    EXPECT_TRUE(shownOnToolsBar(ID_DEVICE_CONFIGURATION));
    EXPECT_FALSE(shownOnToolsBar(ID_DEVICE_MULTI_CONFIG));
}

// The lists and menus from the keyboard: Space checks rows one by one,
// Shift+F10 and the Menu key open the pane's own menu, and a menu letter
// shared with a grey item runs the enabled one.
TEST_F(FrameTest, DeviceListTreeAndMenusFromTheKeyboard) {
    SeedViews();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitSearchDone());
    Frame().GetWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame().GetWindow()));
    CZedra32View& list = *Frame().GetListView();
    ASSERT_EQ(list.GetItemCount(), 2);
    QWidget* view = list.GetCurrentView();
    // The open popup's first item, and the popup closed.
    auto takePopup = [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return std::string("(none)");
        const std::string first =
            menu->actions().value(0) ? menu->actions()[0]->text().toStdString() : "";
        menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return first;
    };

    Command(ID_VIEW_MULTI_SELECT);
    list.SelectItem(0);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(list.GetCheck(0));
    EXPECT_FALSE(list.GetCheck(1));
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(list.GetCheck(0) && list.GetCheck(1));
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_FALSE(list.GetCheck(1));
    EXPECT_EQ(list.GetFocusedItem(), 1);

    QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(takePopup(), "&Configure Selected Devices");  // menu 140
    EXPECT_EQ(list.GetFocusedItem(), 1);
    Command(ID_VIEW_MULTI_SELECT);
    QTest::keyClick(view, Qt::Key_Menu);
    EXPECT_EQ(takePopup(), "&Configuration\tAlt+C");  // menu 141
    QTest::keyClick(Frame().GetLeftView()->GetWidget(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(takePopup(), "&Open");  // menu 135

    // U is "M&ulti-Select Mode".
    Command(ID_VIEW_DETAILS);
    QMenu* viewMenu = Frame().GetMenuBar().GetPopup(1);
    ASSERT_NE(viewMenu, nullptr);
    viewMenu->popup(Frame().GetWindow()->mapToGlobal(QPoint(10, 10)));
    QTest::keyClick(viewMenu, Qt::Key_U);
    EXPECT_FALSE(viewMenu->isVisible());
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(list.IsCheckBoxMode());
}

TEST_F(FrameTest, LayoutIsStoredAtCloseAndRestored) {
    SeedViews();
    WriteProfileInt("General", "Flags", 0x2 | 0x10);  // by printer, List
    ASSERT_TRUE(Start({"/ns"}));
    EXPECT_TRUE(app->GetViewManager().IsViewByPrinter());
    EXPECT_EQ(Frame().GetListView()->GetStyle() & LVS_TYPEMASK, LVS_LIST);
    Command(ID_VIEW_SMALLICON);
    ui->ExpectBox(IDS_NO_PRINTER_COLUMNS, IDNO);
    Command(ID_VIEW_BY_PRINTER);  // off
    Command(ID_VIEW_BY_PRINTER);  // on again: the view has no printer column
    Command(ID_VIEW_SHOW_TREE);   // hidden
    Pump();
    EXPECT_EQ(Frame().GetTreeWidth(), 0);
    Frame().OnClose();
    // Small Icons is stored as 0x40; the tree hidden as 0x1.
    EXPECT_EQ(GetProfileInt("General", "Flags", 0), 0x40u | 0x2u | 0x1u);
    for (int band = 0; band < 4; ++band) {
        const std::string section = "General\\ControlBars\\Bar" + std::to_string(band);
        EXPECT_NE(GetProfileInt(section.c_str(), "ID", 0), 0u) << band;
    }
    // The width the tree had is kept while it is hidden.
    EXPECT_GE(GetProfileInt("General", "Splitter", 0), 140u);
}

TEST_F(FrameTest, TreeStartsHiddenWithNoStoredWidthAndComesBackWide) {
    SeedViews();
    WriteProfileInt("General", "Splitter", 0);
    ASSERT_TRUE(Start({"/ns"}));
    Frame().GetWindow()->resize(800, 600);
    Pump();
    EXPECT_FALSE(Frame().IsTreeShown());
    EXPECT_EQ(Frame().GetTreeWidth(), 0);
    Command(ID_VIEW_SHOW_TREE);
    Pump();
    EXPECT_TRUE(Frame().IsTreeShown());
    EXPECT_GE(Frame().GetTreeWidth(), 140);
}

// The main window starts with the focus in the device list: Down moves in
// the list and leaves the view combo alone.
TEST_F(FrameTest, TheListHasTheFocusWhenTheWindowStarts) {
    SeedViews();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitSearchDone());
    ASSERT_TRUE(uiinput::Activate(Frame().GetWindow()));
    QWidget* list = Frame().GetListView()->GetWidget();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus && (focus == list || list->isAncestorOf(focus)))
        << (focus ? focus->metaObject()->className() : "none");
    const QString view = Frame().GetViewCombo()->currentText();
    QTest::keyClick(focus, Qt::Key_Down);
    Pump();
    EXPECT_EQ(Frame().GetViewCombo()->currentText(), view);
}

}  // namespace

namespace {

// The texts of every menu and context menu, and the tool tips of every
// tool button, as the program's tables of commands give them.
TEST_F(FrameTest, MenuTextsAndToolTipsAreTheCommandsOwn) {
    SeedViews();
    ASSERT_TRUE(Start({"/ns"}));
    struct Row {
        UINT menu;          // 128 the menu bar, else a context menu
        const char* popup;  // the menu bar's pop-up or the context menu's submenu, or null
        UINT id;
        const char* text;
    } rows[] = {
        {kMenuMain, "&File", ID_FILE_SAVE_LIST, "Save &List to File..."},
        {kMenuMain, "&File", ID_FILE_SAVE_IP_ADDRESSES, "Save IP &Addresses..."},
        {kMenuMain, "&View", ID_VIEW_REFRESH_LIST, "&Refresh List\tF5"},
        {kMenuMain, "&View", ID_STOP, "St&op\tEsc"},
        {kMenuMain, "&View", ID_VIEW_CREATE_NEW, "&Create New View"},
        {kMenuMain, "&View", ID_VIEW_MODIFY_CURRENT, "&Modify Current View"},
        {kMenuMain, "&View", ID_VIEW_SELECT_DELETE, "&Select/Delete Views"},
        {kMenuMain, "&View", ID_VIEW_SHOW_TREE, "Show View &Tree"},
        {kMenuMain, "&View", ID_VIEW_BY_PRINTER, "View by &Printer"},
        {kMenuMain, "&View", ID_VIEW_MULTI_SELECT, "M&ulti-Select Mode"},
        {kMenuMain, "&View", ID_VIEW_SELECT_ALL, "Select &All"},
        {kMenuMain, "&View", ID_VIEW_SELECT_NONE, "Select &None"},
        {kMenuMain, "&View", ID_VIEW_TOOLS_BAR, "&Tools"},
        {kMenuMain, "&View", ID_VIEW_VIEW_SELECT_BAR, "&View Select"},
        {kMenuMain, "&Device", ID_DEVICE_CONFIGURATION, "&Configuration\tAlt+C"},
        {kMenuMain, "&Device", ID_DEVICE_STATUS, "&Status\tAlt+S"},
        {kMenuMain, "&Device", ID_DEVICE_WHATS_WRONG, "&What's Wrong\tAlt+W"},
        {kMenuMain, "&Device", ID_DEVICE_PRINT_CONFIG_SHEET, "&Print Configuration Sheet"},
        {kMenuMain, "&Device", ID_DEVICE_RESET, "&Reset\tAlt+R"},
        {kMenuMain, "&Device", ID_DEVICE_CONFIG_WIZARD, "Configuration Wi&zard\tAlt+Z"},
        {kMenuMain, "&Device", ID_DEVICE_MULTI_CONFIG, "&Multiple Configuration"},
        {kMenuMain, "&Device", ID_DEVICE_SETUP_UNLISTED_IP, "Setup &Unlisted IP Print Server"},
        {kMenuMain, "&Device", ID_DEVICE_SAVE_CONFIG, "S&ave Configuration"},
        {kMenuMain, "&Device", ID_DEVICE_RESTORE_CONFIG, "R&estore Configuration"},
        {kMenuMain, "&Device", ID_SEARCH, "&Search"},
        {kMenuMain, "&Tools", ID_FILE_MAP_NETWORK_DRIVE, "&Map Network Drive"},
        {kMenuMain, "&Tools", ID_NETWORK_INFORMATION, "&Network Information"},
        {kMenuMain, "&Tools", ID_TOOLS_TELNET, "&Telnet Session"},
        {kMenuMain, "&Tools", ID_TOOLS_HTTP, "&HTTP Session"},
        {kMenuMain, "&Tools", ID_TOOLS_EMAIL_SUPPORT, "E-Mail Support"},
        {kMenuMain, "&Tools", ID_TOOLS_ALERT_UTILITY, "Ping&watch 32"},
        {kMenuMain, "&Tools", ID_OPTIONS, "&Options"},
        {kMenuMain, "&Help", ID_HELP_CONTENTS, "&Contents\tF1"},
        {kMenuMain, "&Help", ID_HELP_REGISTRATION, "Online Product &Registration"},
        {kMenuMain, "&Help", ID_APP_ABOUT, "&About Corvane"},
        {kMenuTree, nullptr, ID_TREE_OPEN, "&Open"},
        {kMenuTree, nullptr, ID_TREE_OPEN_REFRESH, "Open and Re&fresh"},
        {kMenuTree, nullptr, ID_TREE_OPEN_NEW_WINDOW, "Open in New &Window"},
        {kMenuTree, nullptr, ID_TREE_MODIFY, "&Modify"},
        {kMenuTree, nullptr, ID_TREE_RENAME, "&Rename"},
        {kMenuTree, nullptr, ID_TREE_DELETE, "&Delete"},
        {kMenuTree, "&New", ID_TREE_NEW_VIEW, "&View"},
        {kMenuTree, "&New", ID_TREE_NEW_FOLDER, "&Folder"},
        {kMenuMultiSelect, nullptr, ID_DEVICE_MULTI_CONFIG, "&Configure Selected Devices"},
        {kMenuMultiSelect, nullptr, ID_VIEW_SELECT_ALL, "Select &All"},
        {kMenuMultiSelect, nullptr, ID_VIEW_SELECT_NONE, "Select &None"},
        {kMenuMultiSelect, nullptr, ID_DEVICE_RESET, "&Reset Selected Devices"},
        {kMenuMultiSelect, nullptr, ID_VIEW_MULTI_SELECT, "Return to &Standard Mode"},
        {kMenuDevice, nullptr, ID_DEVICE_CONFIGURATION, "&Configuration\tAlt+C"},
        {kMenuDevice, nullptr, ID_DEVICE_STATUS, "&Status\tAlt+S"},
        {kMenuDevice, nullptr, ID_DEVICE_WHATS_WRONG, "&What's Wrong\tAlt+W"},
        {kMenuDevice, nullptr, ID_DEVICE_PRINT_CONFIG_SHEET, "&Print Configuration Sheet"},
        {kMenuDevice, nullptr, ID_DEVICE_RESET, "&Reset"},
        {kMenuDevice, nullptr, ID_DEVICE_CONFIG_WIZARD, "Configuration Wi&zard\tAlt+Z"},
        {kMenuDevice, nullptr, ID_DEVICE_SAVE_CONFIG, "S&ave Configuration"},
        {kMenuDevice, nullptr, ID_DEVICE_RESTORE_CONFIG, "R&estore Configuration"},
    };
    // The menus as the user opens them: the menu bar's pop-ups and the
    // context menus as the list and the tree build them.
    std::map<std::string, QMenu*> popups;
    CMenuBar& bar = Frame().GetMenuBar();
    for (int i = 0; QMenu* popup = bar.GetPopup(i); ++i)
        popups[popup->title().toStdString()] = popup;
    std::map<UINT, std::unique_ptr<QMenu>> context;
    for (UINT menu : {kMenuTree, kMenuMultiSelect, kMenuDevice})
        context[menu].reset(BuildMenu(menu, Frame().GetSafeHwnd(), nullptr));
    auto find = [](QMenu* menu, UINT id) -> QAction* {
        if (!menu) return nullptr;
        for (QAction* a : menu->actions())
            if (CommandIdOf(a) == id || (!CommandIdOf(a) && a->data().toUInt() == id)) return a;
        return nullptr;
    };
    auto submenu = [](QMenu* menu, const char* title) -> QMenu* {
        for (QAction* a : menu->actions())
            if (a->menu() && a->menu()->title() == QString::fromUtf8(title)) return a->menu();
        return nullptr;
    };
    std::map<UINT, std::string> tips;  // the menu bar's text without its & and key
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.menu) + " " + row.text);
        QMenu* menu = row.menu == kMenuMain ? popups[row.popup] : context[row.menu].get();
        if (row.menu != kMenuMain && row.popup) menu = submenu(menu, row.popup);
        if (menu) menu->popup(QPoint());  // its rules run as it opens
        QAction* action = find(menu, row.id);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text().toStdString(), row.text);
        if (menu) menu->hide();
        if (row.menu == kMenuMain) {
            std::string tip = std::string(row.text).substr(0, std::string(row.text).find('\t'));
            tip.erase(std::remove(tip.begin(), tip.end(), '&'), tip.end());
            tips[row.id] = tip;
        }
    }
    tips[ID_APP_EXIT] = "Exit";
    for (UINT barId : {129u, 154u}) {
        CToolBar& toolBar = *Frame().GetToolBar(barId);
        for (UINT id : ToolBarTable(barId)) {
            if (!id || id == ID_VIEW_COMBO_PLACE || !tips.count(id)) continue;
            SCOPED_TRACE(tips[id]);
            ASSERT_NE(toolBar.GetButton(id), nullptr);
            EXPECT_EQ(toolBar.GetButton(id)->toolTip().toStdString(), tips[id]);
        }
    }

    // In multi-select mode the menu bar's Reset acts on every checked device.
    QMenu* device = popups["&Device"];
    for (const char* reset : {"&Reset Selected Devices", "&Reset\tAlt+R"}) {
        Command(ID_VIEW_MULTI_SELECT);  // on, then off again
        device->popup(QPoint());
        EXPECT_EQ(find(device, ID_DEVICE_RESET)->text().toStdString(), reset);
        device->hide();
    }
}

// A letter of a menu-bar pop-up picks one item: M in the View menu is
// Modify Current View, I is Small Icons; no two items of a pop-up share a
// letter, except two pairs whose letters are both the commands' own.
TEST_F(FrameTest, EachMenuLetterPicksOneItem) {
    SeedViews();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitSearchDone());
    ASSERT_TRUE(uiinput::Activate(Frame().GetWindow()));
    CMenuBar& bar = Frame().GetMenuBar();
    for (int i = 0; QMenu* popup = bar.GetPopup(i); ++i) {
        SCOPED_TRACE(popup->title().toStdString());
        std::map<QChar, std::vector<std::string>> byLetter;
        for (QAction* a : popup->actions()) {
            const QString text = a->text();
            const qsizetype amp = text.indexOf('&');
            if (amp >= 0 && amp + 1 < text.size())
                byLetter[text[amp + 1].toUpper()].push_back(text.toStdString());
        }
        for (const auto& [letter, items] : byLetter) {
            if (items == std::vector<std::string>{"Show View &Tree", "&Tools"} ||
                items == std::vector<std::string>{"&Status\tAlt+S", "&Search"})
                continue;
            EXPECT_EQ(items.size(), 1u) << items.front() << " / " << items.back();
        }
    }
    QMenu* view = bar.GetPopup(1);
    ASSERT_NE(view, nullptr);
    ui->ExpectDialog(3700, IDCANCEL);  // the customize-view sheet
    view->popup(Frame().GetWindow()->mapToGlobal(QPoint(10, 10)));
    QTest::keyClick(view, Qt::Key_M);
    Pump();
    ui->Verify();
    EXPECT_FALSE(view->isVisible());
    view->popup(Frame().GetWindow()->mapToGlobal(QPoint(10, 10)));
    QTest::keyClick(view, Qt::Key_I);
    Pump();
    EXPECT_EQ(Frame().GetListView()->GetStyle() & LVS_TYPEMASK, LVS_SMALLICON);
}

// Alt+R resets as the menu says: typed with a row of the list focused, it
// runs Reset (in multi-select mode with nothing checked it says so).
TEST_F(FrameTest, AltRResets) {
    SeedViews();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitSearchDone());
    CZedra32View& list = *Frame().GetListView();
    ASSERT_GT(list.GetItemCount(), 0);
    Command(ID_VIEW_MULTI_SELECT);
    uiinput::ClickItem(list, 0);
    ASSERT_TRUE(list.GetWidget()->hasFocus() ||
                list.GetWidget()->isAncestorOf(QApplication::focusWidget()));
    ui->ExpectBox(5038, IDOK);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    Pump();
    ui->Verify();
}

}  // namespace

namespace {

// "<<Create New View>>" chosen in the view combo opens the wizard; when the
// wizard is cancelled the combo names the current view again.
TEST_F(FrameTest, CancelledNewViewLeavesTheComboOnTheCurrentView) {
    SeedViews();
    ASSERT_TRUE(Start({"/ns"}));
    QComboBox* combo = Frame().GetViewCombo();
    ASSERT_EQ(combo->currentText().toStdString(), "Lab");
    ui->ExpectDialog(3700, [](CDialog& d) { d.GetButton(IDCANCEL)->Click(); });
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_End);  // the last item: <<Create New View>>
    Pump();
    ui->Verify();
    EXPECT_EQ(combo->currentText().toStdString(), "Lab");
}

}  // namespace

namespace {

// A tool button's prompt shows while the mouse is on it; off it, the status
// bar says "Ready" again.
TEST_F(FrameTest, StatusBarIsReadyAgainOnceTheMouseLeavesAToolButton) {
    SeedViews();
    ASSERT_TRUE(Start({"/ns"}));
    QWidget* window = Frame().GetWidget()->window();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QWidget* button = Frame().GetToolBar(129)->GetButton(ID_DEVICE_WHATS_WRONG);
    QWidget* list = Frame().GetListView()->GetWidget();
    QTest::mouseMove(list, list->rect().center());
    QTest::mouseMove(button, button->rect().center());
    EXPECT_EQ(Frame().GetStatusBar()->GetShownText(0), "What's Wrong");
    QTest::mouseMove(list, list->rect().center());
    EXPECT_EQ(Frame().GetStatusBar()->GetShownText(0), "Ready");
}

}  // namespace
