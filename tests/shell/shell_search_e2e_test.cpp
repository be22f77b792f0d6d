// The program from start-up to a finished search, offscreen: a seeded TCP/IP
// view scans this process's loopback block, simulated print servers answer,
// and the list, its header sort and the status bar show the result; Stop
// ends a search before the units still to come are asked.

#include <QHeaderView>
#include <QTest>
#include <QTreeView>

#include "platform/ui/bars/lockable_status_bar.h"
#include "platform/ui/controls/list_header.h"
#include "res/command_ids.h"
#include "shell/frame/left_view.h"
#include "shell/frame/zedra32_view.h"
#include "sim/mib/device_unit.h"
#include "tests/shell/app_fixture.h"

namespace {

class SearchE2eTest : public AppTest {};

std::vector<std::string> Column(CZedra32View& list, int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts.push_back(list.GetItemText(row, column));
    return texts;
}

void ClickHeader(CZedra32View& list, int column) {
    CListHeader* header = list.GetHeaderCtrl();
    ASSERT_TRUE(header);
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

TEST_F(SearchE2eTest, SeededViewFindsTheSimulatedUnits) {
    StartFarm({"Gamma", "Alpha", "Beta"});
    const std::string prefix = testsupport::LoopbackPrefix();
    IpView("Lab", {prefix + "*"});
    WriteProfileString("General", "CurrentView", "Lab");

    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitSearchDone());
    CZedra32View& list = *Frame().GetListView();
    ASSERT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(list.GetColumnHeading(0), "System Name");
    EXPECT_EQ(list.GetColumnHeading(1), "IP Address");
    EXPECT_EQ(list.GetColumnHeading(2), "H/W Address");
    // Sorted by the view's sort (System Name, ascending) when the search ended.
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{testsupport::LoopbackAddress(3),
                                                         testsupport::LoopbackAddress(4),
                                                         testsupport::LoopbackAddress(2)}));
    for (int row = 0; row < 3; ++row) EXPECT_FALSE(list.GetItemText(row, 2).empty());

    // The status bar: pane texts, unlocked, animation at rest.
    CLockableStatusBar& status = *Frame().GetStatusBar();
    EXPECT_EQ(status.GetPaneText(1), "Count: 3");
    EXPECT_EQ(status.GetPaneText(2), "Protocol: TCP/IP");
    EXPECT_EQ(status.GetPaneText(3), "View: Lab");
    EXPECT_TRUE(status.GetShownText(4).empty());
    EXPECT_FALSE(status.IsLocked());
    EXPECT_FALSE(Frame().GetAnimation()->IsPlaying());
    EXPECT_EQ(Frame().GetWindow()->windowTitle().toStdString(),
              "Corvane  -  Morv Group, Inc. - Morv Wireless");

    // Clicking the IP Address header sorts by address; again, descending; a
    // click on another column keeps the direction.
    ClickHeader(list, 1);
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"Gamma", "Alpha", "Beta"}));
    EXPECT_EQ(list.GetHeaderCtrl()->GetSortColumn(), 1);
    ClickHeader(list, 1);
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"Beta", "Alpha", "Gamma"}));
    EXPECT_TRUE(list.GetHeaderCtrl()->IsSortDescending());
    ClickHeader(list, 0);
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"Gamma", "Beta", "Alpha"}));
    // The view keeps its sort.
    EXPECT_EQ(GetProfileString("Views\\Lab", "Sort", ""), "<System Name");
}

TEST_F(SearchE2eTest, NoSearchCommandLineSkipsTheFirstRefresh) {
    StartFarm({"Alpha"});
    IpView("Lab", {testsupport::LoopbackAddress(2)});
    ASSERT_TRUE(Start({"/ns"}));
    Pump(300);
    EXPECT_FALSE(Frame().IsSearching());
    EXPECT_EQ(Frame().GetListView()->GetItemCount(), 0);
    EXPECT_EQ(Frame().GetListView()->GetColumnCount(), 3);
    // The next F5 searches, and the one after lists the unit once again.
    for (int round = 0; round < 2; ++round) {
        PostMessage(Frame().GetSafeHwnd(), WM_COMMAND, 32789);
        ASSERT_TRUE(WaitSearchDone());
        EXPECT_EQ(Frame().GetListView()->GetItemCount(), 1);
    }
}

// Stop while the first unit's printer names are being read (its agent keeps
// silent): the search ends there, and no unit after it is asked anything.
TEST_F(SearchE2eTest, StopAsksNoFurtherUnit) {
    sim::SimFarm::Options options;
    options.port = static_cast<uint16_t>(testsupport::LoopbackPortBase());
    options.sharedAddress = "";
    farm = std::make_unique<sim::SimFarm>(options);
    std::vector<std::string> entries;
    for (int host = 2; host <= 5; ++host) {
        sim::SimProfile profile;
        profile.systemName = "Unit" + std::to_string(host);
        farm->AddUnit(testsupport::LoopbackAddress(host), profile);
        entries.push_back(testsupport::LoopbackAddress(host));
    }
    auto device = sim::FindProfile("full");
    ASSERT_TRUE(device.has_value());
    sim::CSimDeviceUnit& first = farm->AttachMib(0, *device);
    ASSERT_TRUE(farm->Start()) << farm->Error();
    for (int k = 0; k < 3; ++k) first.Agent().QueueFault(sim::AgentFault::Of(sim::FaultKind::Drop));
    WriteProfileInt("Timeouts", "GetTimeout", 200);
    IpView("Lab", entries, "System Name,Printer ID");
    WriteProfileString("General", "CurrentView", "Lab");

    ASSERT_TRUE(Start());
    ASSERT_EQ(PumpWait([&] { return !first.Agent().Requests().empty(); }, nullptr, 20000),
              WaitOutcome::Arrived);
    ASSERT_TRUE(Frame().IsSearching());
    PostMessage(Frame().GetSafeHwnd(), WM_COMMAND, ID_STOP);
    ASSERT_EQ(PumpWait([&] { return !Frame().IsSearching(); }, nullptr, 20000),
              WaitOutcome::Arrived);
    Pump(700);  // what a worker that went on would have sent by now
    for (size_t unit = 1; unit < farm->Size(); ++unit) {
        SCOPED_TRACE(entries[unit]);
        EXPECT_TRUE(farm->Unit(unit).Requests().empty());
    }
    EXPECT_EQ(farm->Unit(0).Requests().size(), 1u);
}

}  // namespace
