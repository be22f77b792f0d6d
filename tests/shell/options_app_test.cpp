// Options, Search and the first-run import in the running program, offscreen,
// against a farm of simulated units on this process's loopback block.

#include <QAction>
#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "access/discovery/discovery_settings.h"
#include "access/ui/error_box_hook.h"
#include "platform/ui/testing/user_input.h"
#include "platform/ui/windows/property_sheet.h"
#include "res/command_ids.h"
#include "shell/frame/left_view.h"
#include "shell/frame/main_frame.h"
#include "shell/frame/zedra32_view.h"
#include "tests/shell/app_fixture.h"
#include "tests/support/scratch.h"

namespace {

// Installs the error box hook around each test. TearDown also clears CORVANE_WINDOWS_DIR, which
// the first-run test sets.
class OptionsAppTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        InstallErrorBoxHook();
    }
    void TearDown() override {
        ::unsetenv("CORVANE_WINDOWS_DIR");
        AppTest::TearDown();
        // The hook is removed only after AppTest::TearDown, so it is still in place while the
        // program shuts down.
        RemoveErrorBoxHook();
    }
    // Returns the first selected row of the device list, or -1 when none is selected.
    int FocusedRow() {
        CZedra32View& list = *Frame().GetListView();
        return list.GetNextItem(-1, LVNI_SELECTED);
    }
    std::string FocusedAddress() {
        const int row = FocusedRow();
        // Column 1 holds the address; with no selection the result is an empty string.
        return row < 0 ? std::string() : Frame().GetListView()->GetItemText(row, 1);
    }
    // Scripts the search dialog: the address goes into field 1031 and OK is pressed. If box is
    // nonzero, that box is also expected and answered OK; Pump runs before returning so the checks
    // see the result.
    void Search(const std::string& address, UINT box = 0) {
        ui->ExpectDialog(115, [address](CDialog& d) {
            d.SetDlgItemText(1031, address);
            d.GetButton(IDOK)->Click();
        });
        if (box) ui->ExpectBox(box, IDOK);
        app->OnCommand(ID_SEARCH);
        Pump();
    }
};

// The INI file is written before Start, so the first start finds it. Its view lists loopback hosts
// 2 and 3, and its discovery port is the farm's base port.
TEST_F(OptionsAppTest, FirstStartImportsAViewThatSearches) {
    StartFarm({"Alpha", "Beta"});
    const std::string windows = testsupport::ScratchPath("windows");
    std::filesystem::create_directories(windows);
    ::setenv("CORVANE_WINDOWS_DIR", windows.c_str(), 1);
    const std::string file = windows + "/ZEDRAIP.INI";
    testsupport::WriteBytes(
        file,
        "[General]\r\nCurrentView=Lab\r\n[AllViews]\r\nLab=1\r\n[View:Lab]\r\n"
        "Columns=Name,IP Address\r\nNetSearchBuild=0\r\nListBuild=1\r\nDev0=" +
            testsupport::LoopbackAddress(2) + "\r\nDev1=" + testsupport::LoopbackAddress(3) +
            "\r\n[Access]\r\nDiscoveryPort=" + std::to_string(testsupport::LoopbackPortBase()) +
            "\r\n");
    ui->ExpectBoxText(
        "Would you like to import views and settings from " + file + " (16-bit utility file)? ",
        IDYES);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitSearchDone());
    CZedra32View& list = *Frame().GetListView();
    ASSERT_EQ(2, list.GetItemCount());
    // The legacy "Name" column arrives as "System Name".
    EXPECT_EQ("System Name", list.GetColumnHeading(0));
    EXPECT_EQ(6u, GetProfileInt("Views\\TCP/IP\\Lab", "Type", 0));
}

TEST_F(OptionsAppTest, SearchFocusesAListedUnitAndAddsAnUnlistedOne) {
    StartFarm({"Alpha", "Beta", "Gamma"});
    // The farm has three units, but the view lists only hosts 2 and 3.
    IpView("Lab", {testsupport::LoopbackAddress(2), testsupport::LoopbackAddress(3)},
           "System Name,IP Address");
    WriteProfileString("General", "CurrentView", "Lab");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitSearchDone());
    ASSERT_EQ(2, Frame().GetListView()->GetItemCount());

    // The found row is the user's, as after a click: the list has the focus,
    // the device commands are enabled and the count is the list's.
    auto chosenAsByClick = [&](const char* count) {
        Frame().UpdateCommandUI();
        QWidget* list = Frame().GetListView()->GetWidget();
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && (focus == list || list->isAncestorOf(focus)));
        for (QAction* a : Frame().GetCommands().GetActions(ID_DEVICE_CONFIGURATION))
            EXPECT_TRUE(a->isEnabled());
        EXPECT_EQ(Frame().GetStatusBar()->GetPaneText(1), count);
    };
    // The window is made active first, so the focus checks in chosenAsByClick measure real
    // keyboard focus.
    Frame().GetWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame().GetWindow()));
    Frame().GetLeftView()->SetFocus();  // the user was in the tree

    // Listed: focused without a word on the wire.
    const size_t before = farm->ReceivedCount();
    Search(testsupport::LoopbackAddress(3));
    EXPECT_EQ(testsupport::LoopbackAddress(3), FocusedAddress());
    EXPECT_EQ(before, farm->ReceivedCount());
    chosenAsByClick("Count: 2");

    // Not listed but answering: asked, added and focused.
    Frame().GetLeftView()->SetFocus();
    // Host 4 is not in the view; the search asks it, adds its row and focuses it.
    Search(testsupport::LoopbackAddress(4));
    EXPECT_EQ(3, Frame().GetListView()->GetItemCount());
    EXPECT_EQ(testsupport::LoopbackAddress(4), FocusedAddress());
    chosenAsByClick("Count: 3");

    // Nobody there.
    Search(testsupport::LoopbackAddress(9), 5028);
    EXPECT_EQ(3, Frame().GetListView()->GetItemCount());

    // Not an address: the dialog stays until Cancel.
    ui->ExpectDialog(115, [](CDialog& d) {
        d.SetDlgItemText(1031, "10.1.2");
        d.GetButton(IDOK)->Click();
        d.GetButton(IDCANCEL)->Click();
    });
    ui->ExpectBoxText("The IP address is invalid. (IP5003)", IDOK);  // inside the dialog
    app->OnCommand(ID_SEARCH);
}

// Changes the text in field 1008 on the first page and item 1 of combo 1069 on page 3, then
// presses OK. The program must reload the access list and the discovery port at once, and set the
// list's double-click command to 32772.
TEST_F(OptionsAppTest, OptionsOkReloadsTheAccessListAndDiscoveryPort) {
    StartFarm({"Alpha"});
    IpView("Lab", {testsupport::LoopbackAddress(2)});
    WriteProfileString("General", "CurrentView", "Lab");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitSearchDone());
    ui->ExpectDialog(6079, [](CDialog& d) {
        auto& sheet = static_cast<CPropertySheet&>(d);
        CDialog& access = *sheet.GetActivePage();
        access.SetDlgItemText(1008, "newget");
        ASSERT_TRUE(sheet.SetActivePage(3));
        uiinput::ChooseComboItem(*sheet.GetActivePage()->GetComboBox(1069), 1);
        d.GetButton(IDOK)->Click();
    });
    app->OnCommand(ID_OPTIONS);
    std::string get, set;
    app->GetAccessList().GetCommunities(testsupport::LoopbackAddress(2), get, set);
    EXPECT_EQ("newget", get);
    EXPECT_EQ(32772u, Frame().GetListView()->GetDoubleClickCommand());
    EXPECT_EQ(testsupport::LoopbackPortBase(), g_nDiscoveryPort);
}

}  // namespace
