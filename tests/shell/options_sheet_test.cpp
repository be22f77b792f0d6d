// The Options sheet: its pages' rules as tables, and the sheet itself
// offscreen, driven by scripted hooks, with registry and settings read back.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <functional>

#include "access/discovery/discovery_settings.h"
#include "access/env/network_info.h"
#include "access/ui/error_box_hook.h"
#include "platform/registry/app_profile.h"
#include "platform/ui/controls/list_ctrl.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "platform/ui/testing/user_input.h"
#include "res/command_ids.h"
#include "res/resource_ids.h"
#include "shell/dialogs/about_dlg.h"
#include "shell/dialogs/options_models.h"
#include "shell/dialogs/options_prop_sheet.h"
#include "shell/dialogs/search_dlgs.h"
#include "shell/frame/app_settings.h"
#include "tests/platform/ui/ui_test_util.h"
#include "tests/shell/views_fixture.h"

namespace {

// Each row gives a protocol, the typed text and the message CheckAccessEntry should return, where
// 0 means the text is accepted. Protocol 6 rows fail with 5003 and protocol 7 rows with 5019, so
// the two protocols keep separate rules.
TEST(AccessEntry, ChecksByProtocol) {
    const struct {
        int protocol;
        const char* text;
        UINT message;
    } rows[] = {
        {6, "10.1.*", 0},        {6, "10.*.*.*", 5003},   {6, "*", 0},      {6, "1,2", 5003},
        {6, "10.1.2.3", 0},      {6, "10.1.2.256", 5003}, {6, "", 5003},    {6, "10.1.2.3.4", 5003},
        {6, "10.65535", 0},      {6, "10.1.65536", 5003}, {7, "00A1-*", 0}, {7, "g1", 5019},
        {7, "0000ABCD-00a1", 0}, {7, "", 5019},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        const AccessEntryCheck check = CheckAccessEntry(r.protocol, r.text);
        EXPECT_EQ(r.message, check.message);
        // The category is checked only for refused rows: 1 for protocol 6 and 5 for protocol 7, as
        // the code expects.
        if (r.message) {
            EXPECT_EQ(r.protocol == 6 ? 1 : 5, check.category);
        }
    }
}

// Each test may change the timeout globals and the two icon masks. SetUp saves them and TearDown
// restores them, so no test sees another's values.
class OptionsTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        // The six timeout globals are saved as one vector so that TearDown can hand them back
        // through ApplyTimeouts.
        m_saved = {g_nGetTimeout,   g_nSetTimeout,       g_nSnmpRetry,
                   g_nResetTimeout, g_nBroadcastTimeout, g_nMaxBroadcast};
        m_masks[0] = g_dwWarningMask;
        m_masks[1] = g_dwErrorMask;
        // The error box hook is installed after the base SetUp and removed before anything else in
        // TearDown. Error reports then reach the scripted boxes for the whole test.
        InstallErrorBoxHook();
    }
    void TearDown() override {
        RemoveErrorBoxHook();
        ApplyTimeouts(m_saved);
        g_dwWarningMask = m_masks[0];
        g_dwErrorMask = m_masks[1];
        // Verify runs here as well as in the tests, so a scripted dialog or box that was never
        // shown fails the test that queued it.
        ui.Verify();
        ViewsTest::TearDown();
    }
    // The hooks pass the sheet as a CDialog. The cast relies on dialog 6079 being built as a
    // property sheet.
    static CPropertySheet& Sheet(CDialog& d) { return static_cast<CPropertySheet&>(d); }

    CScriptedUiHooks ui;
    std::vector<int> m_saved;
    DWORD m_masks[2] = {};
};

// Row 0 is always "<Default>", and the stored entries follow in the order of the "All" value.
TEST_F(OptionsTest, DeviceAccessModelSavesOnSwitchAndAddsOnce) {
    WriteProfileString("Access\\IP", "All", "10.1.*");
    WriteProfileString("Access\\IP", "10.1.*Get", "g");
    CDeviceAccessModel model;
    model.SelectProtocol(6);
    ASSERT_EQ((std::vector<std::string>{"<Default>", "10.1.*"}), model.EntryNames());
    // A new name is appended and its row index returned: 2, after "<Default>" and "10.1.*".
    EXPECT_EQ(2, model.Add("10.2.*"));
    model.SetCommunities(2, "pub", "priv");
    // Adding an existing name selects it and gives it the default back.
    EXPECT_EQ(1, model.Add("10.1.*"));
    // The count stays at three, so adding an existing name does not create a duplicate row.
    EXPECT_EQ(3u, model.EntryNames().size());
    std::string get, set;
    model.GetCommunities(1, get, set);
    EXPECT_EQ("vorkat", get);
    // Delete returns FALSE for row 0, and the list is left as it was.
    EXPECT_FALSE(model.Delete(0));
    // Switching saves the section it leaves, whatever happens to the sheet.
    model.SelectProtocol(8);
    // Protocol 8 allows no adding or deleting. The IP section is still written when the model
    // switches to it, which the next two reads confirm.
    EXPECT_FALSE(model.CanAddDelete());
    EXPECT_EQ("10.1.*,10.2.*", GetProfileString("Access\\IP", "All", ""));
    EXPECT_EQ("priv", GetProfileString("Access\\IP", "10.2.*Set", ""));
}

// Each entry has its own GET and SET text, so the page shows them by name: "10.1.*get",
// "10.2.*set" and so on.
TEST_F(OptionsTest, DeviceAccessShowsTheClickedEntrysCommunities) {
    WriteProfileString("Access\\IP", "All", "10.1.*,10.2.*");
    for (const char* e : {"10.1.*", "10.2.*"}) {
        WriteProfileString("Access\\IP", (std::string(e) + "Get").c_str(),
                           (std::string(e) + "get").c_str());
        WriteProfileString("Access\\IP", (std::string(e) + "Set").c_str(),
                           (std::string(e) + "set").c_str());
    }
    COptionsTargets targets;
    targets.networkFlags = NETINFO_UDP;
    ui.ExpectDialog(6079, [&](CDialog& d) {
        CDialog& access = *Sheet(d).GetActivePage();
        CListBox& list = *access.GetListBox(1007);
        auto shown = [&] {
            return access.GetDlgItemText(1008) + "/" + access.GetDlgItemText(1009);
        };
        // Row 0 is "<Default>", so row 2 is "10.2.*" and row 1 is "10.1.*".
        uiinput::ClickRow(list, 2);
        EXPECT_EQ("10.2.*get/10.2.*set", shown());
        uiinput::ClickRow(list, 1);
        EXPECT_EQ("10.1.*get/10.1.*set", shown());
        // Typed into the clicked entry, and only there.
        QWidget* get = access.GetDlgItem(1008)->GetWidget();
        QTest::mouseClick(get, Qt::LeftButton, {}, get->rect().center());
        QTest::keyClick(get, Qt::Key_End);
        QTest::keyClicks(get, "2");
        uiinput::ClickRow(list, 2);
        EXPECT_EQ("10.2.*get/10.2.*set", shown());
        uiinput::ClickRow(list, 1);
        EXPECT_EQ("10.1.*get2/10.1.*set", shown());
        d.GetButton(IDOK)->Click();
    });
    COptionsPropertySheet sheet(6079, nullptr, 0, targets);
    EXPECT_EQ(IDOK, sheet.DoModal());
    ui.Verify();
    // After OK, only "10.1.*Get" holds the typed text, and the other three values are as seeded.
    EXPECT_EQ("10.1.*get2", GetProfileString("Access\\IP", "10.1.*Get", ""));
    EXPECT_EQ("10.1.*set", GetProfileString("Access\\IP", "10.1.*Set", ""));
    EXPECT_EQ("10.2.*get", GetProfileString("Access\\IP", "10.2.*Get", ""));
    EXPECT_EQ("10.2.*set", GetProfileString("Access\\IP", "10.2.*Set", ""));
}

TEST_F(OptionsTest, EachAccessKeyOfDeviceAccessReachesOneControl) {
    COptionsTargets targets;
    targets.networkFlags = NETINFO_UDP;
    ui.ExpectDialog(6079, [&](CDialog& d) {
        // The sheet is activated first so that the access-key presses reach it and move the focus.
        ASSERT_TRUE(uiinput::Activate(d.GetWidget()));
        CDialog& access = *Sheet(d).GetActivePage();
        auto at = [&](int id) { return access.GetDlgItem(id)->GetWidget(); };
        uitest::ExpectEachAccessKeyReachesOne({{"Protocol", Qt::Key_P, at(1089)},
                                               {"Access Entries", Qt::Key_E, at(1007)},
                                               {"GET Community", Qt::Key_G, at(1008)},
                                               {"SET Community", Qt::Key_S, at(1009)}});
        d.GetButton(IDCANCEL)->Click();
    });
    COptionsPropertySheet sheet(6079, nullptr, 0, targets);
    sheet.DoModal();
    ui.Verify();
}

// About opens on OK; its address is a stop of Tab that Enter opens.
TEST_F(OptionsTest, AboutsLinkTakesTabAndEnterOpensIt) {
    std::string address;
    ui.ExpectDialog(IDD_ABOUT, [&](CDialog& d) {
        ASSERT_TRUE(uiinput::Activate(d.GetWidget()));
        EXPECT_EQ(QApplication::focusWidget(), d.GetDlgItem(IDOK)->GetWidget());
        QWidget* link = d.GetDlgItem(IDC_ABOUT_LINK)->GetWidget();
        address = d.GetDlgItemText(IDC_ABOUT_LINK);
        // At most four Tab presses are tried. A link that never takes the focus then fails at the
        // ASSERT instead of looping.
        for (int i = 0; i < 4 && QApplication::focusWidget() != link; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), link);
        QTest::keyClick(link, Qt::Key_Return);
        EXPECT_TRUE(d.ContinueModal());  // the link opened, not OK
        d.EndDialog(IDOK);
    });
    CAboutDlg().DoModal();
    ui.Verify();
    // Enter on the link launched exactly one thing, and its only argument is the address the link
    // shows.
    ASSERT_EQ(ui.Launches().size(), 1u);
    EXPECT_EQ(ui.Launches().front().args, std::vector<std::string>{address});
}

TEST_F(OptionsTest, IconLevelsFromMasksAndBack) {
    // The default Error mask holds F/W Update (0x10000), which no row shows.
    CIconsModel model(0x23E1, 0x30000);
    EXPECT_EQ(3, model.Rows()[9].level);  // No Response
    EXPECT_EQ(2, model.Rows()[0].level);  // Off-line
    EXPECT_EQ(1, model.Rows()[1].level);  // No Printer
    EXPECT_EQ(0x20000u | kLevelFlagError, model.Rows()[9].ItemData());
    EXPECT_EQ(0x23E1u, model.WarningMask());
    EXPECT_EQ(0x20000u, model.ErrorMask());
    // Row 0 is already at level 2, so SetLevel reports no change.
    EXPECT_FALSE(model.SetLevel(0, 2));
    // Cycle moves a row to its next level: row 1 goes from 1 to 2, and row 9 wraps from 3 to 1.
    model.Cycle(1);
    EXPECT_EQ(2, model.Rows()[1].level);
    model.Cycle(9);
    EXPECT_EQ(1, model.Rows()[9].level);
    g_dwWarningMask = 0x23E1;
    g_dwErrorMask = 0x30000;
    // Row 1's bit 0x10 joins the warning mask (0x23E1 | 0x10 = 0x23F1). Row 9's 0x20000 leaves the
    // error mask, so it ends at 0.
    EXPECT_TRUE(ApplyIcons(model, TRUE, FALSE));
    EXPECT_EQ(0x23F1u, g_dwWarningMask);
    EXPECT_EQ(0u, g_dwErrorMask);
    EXPECT_EQ(0x23F1u, GetProfileInt("General\\Icons", "Warning", 0));
    EXPECT_EQ(1u, GetProfileInt("General\\Icons", "SetAppIcon", 0));
    // The second apply finds nothing changed and returns FALSE.
    EXPECT_FALSE(ApplyIcons(model, TRUE, FALSE));
}

// The port list holds 43 ports when the stored port is one of them (4201, 9). A stored port
// outside the list (5000, 100) is added, making 44, and shown.
TEST_F(OptionsTest, StoredDiscoveryPortIsOffered) {
    const struct {
        int stored;
        int count;
        const char* shown;
    } rows[] = {{4201, 43, "4201"}, {9, 43, "9"}, {5000, 44, "5000"}, {100, 44, "100"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.stored);
        WriteProfileInt("Access\\IP", "DiscoveryPort", r.stored);
        CMiscModel model;
        ASSERT_EQ(r.count, static_cast<int>(model.Ports().size()));
        EXPECT_EQ(r.shown, model.Ports()[CMiscModel::IndexOf(model.Ports(), r.stored)].text);
    }
}

TEST_F(OptionsTest, SheetStoresEveryPageOnOk) {
    WriteProfileInt("General", "DoubleClick", 32772);
    COptionsTargets targets;
    // UDP, NetWare and serial are all on, so the sheet has its full set of pages in this test.
    targets.networkFlags = NETINFO_UDP | NETINFO_NETWARE | NETINFO_SERIAL;
    BOOL appIcon = FALSE;
    UINT doubleClick = 0;
    BOOL refresh = FALSE;
    targets.setAppIcon = [&](BOOL on) { appIcon = on; };
    targets.setDoubleClickCommand = [&](UINT id) { doubleClick = id; };
    targets.setRefreshAlways = [&](BOOL on) { refresh = on; };

    ui.ExpectDialog(6079, [&](CDialog& d) {
        CPropertySheet& sheet = Sheet(d);
        CDialog& access = *sheet.GetActivePage();
        // Button 1010 opens the access-entry dialog scripted below. "10.*.*.*" is refused with
        // IP5003 and the dialog stays; "10.9.*" is accepted and becomes row 1.
        access.GetButton(1010)->Click();
        EXPECT_EQ("10.9.*", access.GetListBox(1007)->GetText(1));
        access.SetDlgItemText(1008, "public2");
        // Entry 0 is never deleted.
        uiinput::ClickRow(*access.GetListBox(1007), 0);
        uiinput::ClickButton(*access.GetButton(1011));

        ASSERT_TRUE(sheet.SetActivePage(1));
        CDialog& timeouts = *sheet.GetActivePage();
        // "abc" in the GET timeout makes the sheet refuse to leave the page and show "Please enter
        // an integer." The page is then refilled with valid values.
        timeouts.SetDlgItemText(1045, "abc");
        EXPECT_FALSE(sheet.SetActivePage(2));  // refused: not an integer
        timeouts.SetDlgItemText(1045, "250");
        timeouts.SetDlgItemText(1049, "7");

        ASSERT_TRUE(sheet.SetActivePage(2));
        auto& icons = static_cast<CIconsPage&>(*sheet.GetActivePage());
        // Row 1's level button turns it to "Error", which shows up after OK as bit 0x10 in
        // g_dwErrorMask.
        uiinput::ClickItem(*icons.GetList(), 1);
        uiinput::ClickButton(*icons.GetButton(1105));
        EXPECT_EQ("Error", icons.GetList()->GetItemText(1, 1));
        ASSERT_EQ(icons.IsDlgButtonChecked(1094), static_cast<UINT>(BST_UNCHECKED));
        // The app-icon check box starts unchecked. Clicking it makes the setAppIcon target receive
        // TRUE.
        uiinput::ClickButton(*icons.GetDlgItem(1094));

        ASSERT_TRUE(sheet.SetActivePage(3));
        CDialog& misc = *sheet.GetActivePage();
        EXPECT_EQ(1, misc.GetComboBox(1069)->GetCurSel());
        // Item 0 of combo 1017 is port 9, which is written as DiscoveryPort.
        uiinput::ChooseComboItem(*misc.GetComboBox(1017), 0);  // "9"
        EXPECT_EQ(misc.GetComboBox(1017)->GetCurSel(), 0);
        // Item 1 of combo 1070 turns on refresh-always, both through the target and as
        // RefreshAlways = 1.
        uiinput::ChooseComboItem(*misc.GetComboBox(1070), 1);
        d.GetButton(IDOK)->Click();
    });
    // Expectations are consumed in the order the sheet opens them. The entry dialog is shown from
    // inside the sheet's script, and the two boxes follow in the order they appear.
    ui.ExpectDialog(IDD_ACCESS_ENTRY, [](CDialog& d) {
        d.SetDlgItemText(1015, "10.*.*.*");
        d.GetButton(IDOK)->Click();  // refused: the dialog stays
        d.SetDlgItemText(1015, "10.9.*");
        d.GetButton(IDOK)->Click();
    });
    ui.ExpectBoxText("The IP address is invalid. (IP5003)", IDOK);
    ui.ExpectBoxText("Please enter an integer.", IDOK);
    COptionsPropertySheet sheet(6079, nullptr, 0, targets);
    EXPECT_EQ(IDOK, sheet.DoModal());
    ui.Verify();

    EXPECT_EQ("10.9.*", GetProfileString("Access\\IP", "All", ""));
    EXPECT_EQ("public2", GetProfileString("Access\\IP", "10.9.*Get", ""));
    EXPECT_EQ(250, g_nGetTimeout);
    EXPECT_EQ(250u, GetProfileInt("Timeouts", "GetTimeout", 0));
    EXPECT_EQ(7, g_nMaxBroadcast);
    EXPECT_EQ(0x10u, g_dwErrorMask & 0x10);
    EXPECT_TRUE(appIcon);
    // The Miscellaneous page runs after Device Access: its port wins.
    EXPECT_EQ(9u, GetProfileInt("Access\\IP", "DiscoveryPort", 0));
    // The double-click command is handed to the target as stored (32772), because the page did not
    // change it.
    EXPECT_EQ(32772u, doubleClick);
    EXPECT_TRUE(refresh);
    EXPECT_EQ(1u, GetProfileInt("General", "RefreshAlways", 0));
}

// The program started again on the same store (Open in New Window): what it
// changes while this window's Options are open stands after this one's OK,
// which writes only what its user changed.
TEST_F(OptionsTest, ASecondWindowsChangeStandsAfterThisWindowsOk) {
    WriteProfileInt("Timeouts", "GetTimeout", 700);
    WriteProfileInt("Timeouts", "SetTimeout", 500);
    // The global differs from the stored 700, and the page shows 700, so the page reads the store
    // and not the global.
    g_nGetTimeout = 600;  // what this window read at its start, since changed
    auto otherWindow = [](const char* value, int number) {
        // The child writes to the same store and leaves through _exit. It therefore skips the
        // destructors and exit handlers it copied from the test process.
        const pid_t pid = ::fork();
        if (pid == 0) {
            WriteProfileInt("Timeouts", value, number);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The write counts only if the child exited normally with status 0.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    ui.ExpectDialog(6079, [&](CDialog& d) {
        CPropertySheet& sheet = Sheet(d);
        ASSERT_TRUE(sheet.SetActivePage(1));
        CDialog& timeouts = *sheet.GetActivePage();
        EXPECT_EQ("700", timeouts.GetDlgItemText(1045));  // the store's, not this window's
        ASSERT_TRUE(otherWindow("GetTimeout", 777));
        QWidget* set = timeouts.GetDlgItem(1046)->GetWidget();
        QTest::mouseClick(set, Qt::LeftButton, {}, set->rect().center());
        // Ctrl+A selects the field's "500" so that the typed "555" replaces it.
        QTest::keyClick(set, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(set, "555");
        d.GetButton(IDOK)->Click();
    });
    COptionsTargets targets;
    COptionsPropertySheet sheet(6079, nullptr, 0, targets);
    EXPECT_EQ(IDOK, sheet.DoModal());
    // GetTimeout keeps the other window's 777, because this sheet writes only the field its user
    // edited.
    EXPECT_EQ(777u, GetProfileInt("Timeouts", "GetTimeout", 0));
    EXPECT_EQ(555u, GetProfileInt("Timeouts", "SetTimeout", 0));
    EXPECT_EQ(555, g_nSetTimeout);
}

namespace {

// What another copy of the program on the same store does: a child process
// writes through the same profile calls.
bool InOtherWindow(const std::function<void()>& change) {
    // InOtherWindow is the same fork-and-wait as the lambda above, but the child runs any given
    // change. It returns TRUE only when the child exits with status 0.
    const pid_t pid = ::fork();
    if (pid == 0) {
        change();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// Copy B adds an entry while copy A's Options are open; A deletes another
// and its OK keeps B's entry with its values.
TEST_F(OptionsTest, AnEntryAddedInAnotherWindowStandsAfterThisWindowsDelete) {
    WriteProfileString("Access\\IP", "All", "127.0.0.2,127.0.0.3,127.0.0.4");
    WriteProfileString("Access\\IP", "127.0.0.4Get", "g4");
    COptionsTargets targets;
    targets.networkFlags = NETINFO_UDP;
    ui.ExpectDialog(6079, [&](CDialog& d) {
        CDialog& access = *Sheet(d).GetActivePage();
        ASSERT_TRUE(InOtherWindow([] {
            WriteProfileString("Access\\IP", "All", "127.0.0.2,127.0.0.3,127.0.0.4,127.0.0.8");
            WriteProfileString("Access\\IP", "127.0.0.8Get", "g8");
        }));
        uiinput::ClickRow(*access.GetListBox(1007), 3);
        EXPECT_EQ("g4", access.GetDlgItemText(1008));
        uiinput::ClickButton(*access.GetButton(1011));
        d.GetButton(IDOK)->Click();
    });
    ui.ExpectBoxText("Do you want to delete this access entry?", IDOK);
    COptionsPropertySheet sheet(6079, nullptr, 0, targets);
    EXPECT_EQ(IDOK, sheet.DoModal());
    ui.Verify();
    // The save removes only .4. The entry added by the other window keeps both its place and its
    // value.
    EXPECT_EQ("127.0.0.2,127.0.0.3,127.0.0.8", GetProfileString("Access\\IP", "All", ""));
    EXPECT_EQ("g8", GetProfileString("Access\\IP", "127.0.0.8Get", ""));
    EXPECT_EQ("<none>", GetProfileString("Access\\IP", "127.0.0.4Get", "<none>"));
}

// The store takes value names that differ only in case as one: so does the
// page. A twin typed in the other case is the entry already listed, which
// gets the default communities back as any name added again does.
TEST_F(OptionsTest, NetWareEntriesDifferingInCaseAreOneEntry) {
    COptionsTargets targets;
    targets.networkFlags = NETINFO_NETWARE;
    ui.ExpectDialog(6079, [&](CDialog& d) {
        CDialog& access = *Sheet(d).GetActivePage();
        CListBox& list = *access.GetListBox(1007);
        // "00ab12" is added, its GET text is set to "gLOW", and then "00AB12" is added. The second
        // add selects the existing row 1 instead of adding a third row.
        uiinput::ClickButton(*access.GetButton(1010));
        uiinput::Retype(*access.GetDlgItem(1008), "gLOW");
        uiinput::ClickButton(*access.GetButton(1010));
        EXPECT_EQ(2, list.GetCount());
        EXPECT_EQ(1, list.GetCurSel());
        // Re-adding resets the entry to the default GET text, so "gLOW" is gone.
        EXPECT_EQ("vorkat", access.GetDlgItemText(1008));
        uiinput::Retype(*access.GetDlgItem(1008), "gUP");
        d.GetButton(IDOK)->Click();
    });
    for (const char* typed : {"00ab12", "00AB12"})
        ui.ExpectDialog(IDD_ACCESS_ENTRY, [typed](CDialog& d) {
            d.SetDlgItemText(1015, typed);
            d.GetButton(IDOK)->Click();
        });
    COptionsPropertySheet sheet(6079, nullptr, 0, targets);
    EXPECT_EQ(IDOK, sheet.DoModal());
    ui.Verify();
    // The entry keeps the case first typed, and its value name is built from that spelling.
    EXPECT_EQ("00ab12", GetProfileString("Access\\NW", "All", ""));
    EXPECT_EQ("gUP", GetProfileString("Access\\NW", "00ab12Get", ""));
}

TEST_F(OptionsTest, AccessListTakesCaseTwinsAsOneEntry) {
    // As an older program left the section: both twins listed.
    WriteProfileString("Access\\NW", "All", "00ab12,00AB12,00cd34");
    WriteProfileString("Access\\NW", "00AB12Get", "g12");
    CAccessList list;
    list.Load("Access\\NW", TRUE);
    // Three rows: "<Default>", one entry for the twins "00ab12" and "00AB12", and "00cd34". The
    // twins take the first spelling listed.
    ASSERT_EQ(3, list.GetEntryCount());
    EXPECT_STREQ("00ab12", list.GetEntryName(1));
    const struct {
        const char* address;
        const char* get;
    } rows[] = {{"00AB12", "g12"}, {"00ab12", "g12"}, {"00CD34", "vorkat"}};
    // Lookups ignore case. Both spellings find g12, which was stored under "00AB12Get". "00CD34"
    // has no stored value and gets the default.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.address);
        std::string get, set;
        list.GetCommunities(r.address, get, set);
        EXPECT_EQ(r.get, get);
    }
    // Removing by the other spelling removes the merged entry. The save then leaves only "00cd34",
    // and no GET value under the kept spelling.
    list.RemoveEntry("00AB12");
    list.Save("Access\\NW");
    EXPECT_EQ("00cd34", GetProfileString("Access\\NW", "All", ""));
    EXPECT_EQ("<none>", GetProfileString("Access\\NW", "00ab12Get", "<none>"));
}

TEST_F(OptionsTest, TimeoutsOutOfBoundsKeepThePage) {
    ui.ExpectDialog(6079, [&](CDialog& d) {
        CPropertySheet& sheet = Sheet(d);
        ASSERT_TRUE(sheet.SetActivePage(1));
        // "0" is outside 1 to 6000, so OK shows the range box and the sheet stays on page 1.
        sheet.GetActivePage()->SetDlgItemText(1046, "0");
        d.GetButton(IDOK)->Click();
        EXPECT_EQ(1, sheet.GetActiveIndex());
        sheet.GetActivePage()->GetButton(1054)->Click();  // defaults
        EXPECT_EQ("500", sheet.GetActivePage()->GetDlgItemText(1046));
        d.GetButton(IDCANCEL)->Click();
    });
    ui.ExpectBoxText("Please enter an integer between 1 and 6000.", IDOK);
    COptionsTargets targets;
    COptionsPropertySheet sheet(6079, nullptr, 0, targets);
    // Cancel writes nothing: SetTimeout stays absent, and the -1 fallback comes back.
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    EXPECT_EQ(-1, static_cast<int>(GetProfileInt("Timeouts", "SetTimeout", -1)));
}

}  // namespace

namespace {

// The NetWare search's steps against a fake program.
struct FakeSearchHost : INetWareSearchHost {
    std::vector<std::string> calls;
    std::string listedHw;
    std::string found;  // the one text FindOrAddDevice finds
    int FindOrAddDevice(const std::string& text) override {
        calls.push_back(text);
        return !found.empty() && text == found ? 0 : -1;
    }
    std::string ListedHardwareAddress(const std::string&) override { return listedHw; }
    void SearchStarted() override { calls.push_back("<started>"); }
    // The "<wait>" marker comes first, then the text itself through FindOrAddDevice, so each wait
    // shows up in calls as a pair.
    int FindOrAddInWait(const std::string& text) override {
        calls.push_back("<wait>");
        return FindOrAddDevice(text);
    }
};

// Choice 0 first tries the hardware address alone. If that is not found, it waits and tries
// "network-hardware". An empty hardware address makes no call. Choice 1 starts a search and adds
// "SAP", ending TRUE even though nothing is found. Choice 2 looks up the key word's listed
// hardware address; "SAP" or an empty key word makes no call.
TEST(NetWareSearch, StepsByChoice) {
    const struct {
        const char* name;
        int choice;
        const char* network;
        const char* hw;
        const char* keyWord;
        const char* listedHw;
        const char* found;
        BOOL ends;
        std::vector<std::string> calls;
    } rows[] = {
        {"listed H/W", 0, "ABCD", "00A1", "", "", "00A1", TRUE, {"00A1"}},
        {"node query",
         0,
         "ABCD",
         "00A2",
         "",
         "",
         "ABCD-00A2",
         TRUE,
         {"00A2", "<wait>", "ABCD-00A2"}},
        {"nobody", 0, "ABCD", "00A2", "", "", "", FALSE, {"00A2", "<wait>", "ABCD-00A2"}},
        {"empty H/W", 0, "ABCD", "", "", "", "-", FALSE, {}},
        {"SAP", 1, "", "", "", "", "", TRUE, {"<started>", "SAP"}},
        {"key word", 2, "", "", "Lab", "00A1", "00A1", TRUE, {"00A1"}},
        {"key word SAP", 2, "", "", "SAP", "", "SAP", FALSE, {}},
        {"empty key word", 2, "", "", "", "00A1", "00A1", FALSE, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        FakeSearchHost host;
        host.listedHw = r.listedHw;
        host.found = r.found;
        EXPECT_EQ(r.ends, RunNetWareSearch(host, r.choice, r.network, r.hw, r.keyWord));
        EXPECT_EQ(r.calls, host.calls);
    }
}

TEST(NetWareSearch, DialogChecksTheAddressAndKeepsItsEntries) {
    CScriptedUiHooks ui;
    ui.ExpectDialog(IDD_SEARCH_IPX, [](CDialog& d) {
        // The key-word field starts disabled, so the dialog opens on a choice other than key word.
        EXPECT_FALSE(d.GetDlgItem(1033)->IsWindowEnabled());
        d.SetDlgItemText(1034, "ABCG");
        d.SetDlgItemText(1035, "00a1");
        // "ABCG" is refused with message 3006 and the dialog stays open. The lower-case "abcd" is
        // accepted as typed.
        d.GetButton(IDOK)->Click();  // 3006: stays
        d.SetDlgItemText(1034, "abcd");
        d.GetButton(IDOK)->Click();
    });
    ui.ExpectBox(3006, IDOK);
    CIpxSearchDlg dlg(nullptr);
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ("abcd", dlg.m_strNetwork);
    ui.ExpectDialog(IDD_SEARCH_IPX, [](CDialog& d) {
        // The hardware typed in the first run is still shown, because the same dialog object keeps
        // its fields between DoModal calls.
        EXPECT_EQ("00a1", d.GetDlgItemText(1035));
        // Choosing key word enables its field and disables the network field.
        d.SendCommand(1031);  // key word
        EXPECT_TRUE(d.GetDlgItem(1033)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(1034)->IsWindowEnabled());
        d.GetButton(IDCANCEL)->Click();
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    // The choice is kept even though this run was cancelled.
    EXPECT_EQ(CIpxSearchDlg::ByKeyWord, dlg.m_nChoice);
}

// Keys as the user presses them, to whatever has the focus.
void Type(const char* text) {
    // ASSERT in a void helper only returns from the helper. The calling test still fails, but it
    // carries on.
    ASSERT_TRUE(QApplication::focusWidget()) << "no widget has the focus";
    QTest::keyClicks(QApplication::focusWidget(), text);
}
void PressEnter() {
    ASSERT_TRUE(QApplication::focusWidget()) << "no widget has the focus";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// After a search that found nothing the dialog opens again with the focus in
// the chosen search's entry, all of it selected: what is typed replaces it.
TEST(NetWareSearch, OpenedAgainTheChosenEntryTakesWhatIsTyped) {
    // Each row names a radio button, its edit field and the member the field fills. The member
    // pointer lets one loop read either m_strKeyWord or m_strHardware.
    const struct {
        int radio, edit;
        const char* first;   // typed into the entry after a click on it
        const char* second;  // typed at once when it opens again
        std::string CIpxSearchDlg::*entry;
    } rows[] = {
        {1031, 1033, "NOPE", "HALL", &CIpxSearchDlg::m_strKeyWord},
        {1032, 1035, "00a1", "00b2", &CIpxSearchDlg::m_strHardware},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.first);
        CScriptedUiHooks ui;
        CIpxSearchDlg dlg(nullptr);
        ui.ExpectDialog(IDD_SEARCH_IPX, [&](CDialog& d) {
            ASSERT_TRUE(uiinput::Activate(d.GetWidget()));
            // The radio is clicked before the edit so that the edit belongs to the chosen search.
            // Enter then ends the dialog with IDOK.
            uiinput::ClickButton(*d.GetDlgItem(r.radio));
            QWidget* edit = d.GetDlgItem(r.edit)->GetWidget();
            uiinput::Click(edit, edit->rect().center());
            Type(r.first);
            PressEnter();
        });
        ASSERT_EQ(IDOK, dlg.DoModal());
        ASSERT_EQ(r.first, dlg.*r.entry);
        ui.ExpectDialog(IDD_SEARCH_IPX, [&](CDialog& d) {
            ASSERT_TRUE(uiinput::Activate(d.GetWidget()));
            // Nothing is clicked here. The typed text lands in the focused, fully selected entry
            // and must replace the first text completely.
            Type(r.second);
            PressEnter();
        });
        ASSERT_EQ(IDOK, dlg.DoModal());
        EXPECT_EQ(r.second, dlg.*r.entry);
    }
}

}  // namespace
