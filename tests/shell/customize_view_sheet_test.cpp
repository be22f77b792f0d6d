// The customize-view sheet and its dialogs as windows, offscreen, answered by
// scripted hooks: the first-run wizard up to a search that finds a simulated
// farm, and editing an existing view's columns and filter.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QTest>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "access/discovery/discovery_settings.h"
#include "access/discovery/ip_search_list.h"
#include "access/env/error_report.h"
#include "access/env/network_info.h"
#include "access/ui/error_box_hook.h"
#include "platform/net/winsock.h"
#include "platform/registry/test_hooks.h"
#include "platform/ui/controls/tree_ctrl.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "platform/ui/testing/user_input.h"
#include "platform/ui/windows/hooks.h"
#include "res/command_ids.h"
#include "res/string_ids_shell.h"
#include "res/string_table.h"
#include "shell/dialogs/customize_view_prop_sheet.h"
#include "shell/dialogs/view_dialogs.h"
#include "shell/views/view_manager.h"
#include "tests/access/search_fixture.h"
#include "tests/platform/ui/ui_test_util.h"
#include "tests/shell/views_fixture.h"
#include "tests/support/loopback.h"
#include "tests/support/scratch.h"
#include "tests/support/stand_in_opener.h"

namespace {

class CustomizeSheetTest : public ViewsTest {
protected:
    // Winsock 1.1 is started for the discovery code the searches use. The global g_nDiscoveryPort
    // is saved because a test changes it. The frame's window is handed to the manager before the
    // root node is made.
    void SetUp() override {
        ViewsTest::SetUp();
        ws::WSADATA data;
        ASSERT_EQ(ws::WSAStartup(ws::MAKEWORD(1, 1), &data), 0);
        m_savedPort = g_nDiscoveryPort;
        manager.SetMainFrame(frame.GetSafeHwnd());
        manager.CreateRootNode();
        InstallErrorBoxHook();
    }
    // Undoes SetUp in reverse order (the hook, the port, then Winsock) before the base fixture's
    // own cleanup.
    void TearDown() override {
        RemoveErrorBoxHook();
        g_nDiscoveryPort = m_savedPort;
        ws::WSACleanup();
        ViewsTest::TearDown();
    }
    // The dialog passed to an ExpectDialog(3700) callback is the property sheet, and these casts
    // rely on that. PageId names the active page by its template id.
    static CPropertySheet& Sheet(CDialog& d) { return static_cast<CPropertySheet&>(d); }
    static CDialog& Page(CDialog& d) { return *Sheet(d).GetActivePage(); }
    static UINT PageId(CDialog& d) { return Sheet(d).GetActivePage()->GetTemplateId(); }

    testdiscovery::MainFrame frame;
    CViewManager manager;
    // Only UDP and serial are set here, so the New page offers two protocols.
    CCoreViewsHost host{manager, NETINFO_UDP | NETINFO_SERIAL};
    CScriptedUiHooks ui;
    int m_savedPort = 0;
};

TEST_F(CustomizeSheetTest, FirstRunWizardMakesAViewWhoseSearchFindsTheFarm) {
    sim::SimFarm::Options options;
    // The farm listens just above the loopback port base, and the discovery port is set to the
    // same number so the view's search reaches it. Units at loopback addresses 2 and 3 both match
    // the prefix-plus-star subnet entered later.
    options.port = static_cast<uint16_t>(testsupport::LoopbackPortBase() + 1);
    options.sharedAddress.clear();
    g_nDiscoveryPort = options.port;
    sim::SimFarm farm(options);
    farm.AddUnit(testsupport::LoopbackAddress(2));
    farm.AddUnit(testsupport::LoopbackAddress(3));
    ASSERT_TRUE(farm.Start()) << farm.Error();
    const std::string subnet = testsupport::LoopbackPrefix() + "*";

    // Runs when the sheet opens and walks it page by page. Each refused Next keeps the page and
    // raises one of the boxes queued after this callback.
    ui.ExpectDialog(3700, [&](CDialog& d) {
        CPropertySheet& s = Sheet(d);
        ASSERT_EQ(IDD_VIEW_WELCOME, PageId(d));
        EXPECT_EQ(PSWIZB_NEXT, s.GetWizardButtons());
        ASSERT_TRUE(s.PressButton(PSBTN_NEXT));
        ASSERT_EQ(IDD_VIEW_NEW, PageId(d));
        CDialog& page = Page(d);
        EXPECT_EQ(2, page.GetComboBox(3709)->GetCount());  // TCP/IP and Serial Port
        EXPECT_EQ(0, page.GetComboBox(3709)->GetCurSel());
        page.SetDlgItemText(3791, "Lab");
        ASSERT_TRUE(s.PressButton(PSBTN_NEXT));
        ASSERT_EQ(IDD_VIEW_FILTERS, PageId(d));
        CDialog& filters = Page(d);
        // With 3735 off and nothing specified, Next has nothing to search. Turning 3736 on without
        // entries is still refused. Add (3724) then opens Specify a Device, whose answer below
        // gives the single entry.
        filters.GetButton(3735)->Click();        // off: only the entries
        ASSERT_TRUE(s.PressButton(PSBTN_NEXT));  // refused: 5513
        EXPECT_EQ(IDD_VIEW_FILTERS, PageId(d));
        filters.GetButton(3736)->Click();
        ASSERT_TRUE(s.PressButton(PSBTN_NEXT));  // refused: 5512, no entry yet
        filters.GetButton(3724)->Click();        // Specify a Device
        EXPECT_EQ(1, filters.GetListBox(3731)->GetCount());
        ASSERT_TRUE(s.PressButton(PSBTN_NEXT));
        ASSERT_EQ(IDD_VIEW_COLUMNS, PageId(d));
        ASSERT_TRUE(s.PressButton(PSBTN_NEXT));
        ASSERT_EQ(IDD_VIEW_GENERAL, PageId(d));
        CDialog& general = Page(d);
        // Turning on 3790 enables the minutes field, and 1.5 becomes a Refresh of 90 seconds.
        general.GetButton(3790)->Click();
        general.SetDlgItemText(3787, "1.5");
        ASSERT_TRUE(s.PressButton(PSBTN_FINISH));
    });
    // These answer, in order, the two refusals from the Filters page.
    ui.ExpectBox(5513, IDOK);
    ui.ExpectBox(5512, IDOK);
    // The first subnet, 10.1.*.*, is refused with error 5003 while the dialog stays open. The
    // loopback subnet is then accepted and becomes the view's first entry.
    ui.ExpectDialog(IDD_SPECIFY_DEVICE, [&](CDialog& d) {
        d.GetButton(3752)->Click();  // Subnet Search
        EXPECT_EQ("", d.GetDlgItemText(3737));
        d.SetDlgItemText(3737, "10.1.*.*");
        d.GetButton(IDOK)->Click();  // refused: 5003
        ASSERT_TRUE(d.ContinueModal());
        d.SetDlgItemText(3737, subnet);
        d.GetButton(IDOK)->Click();
    });
    // The 5003 box is matched on its composed text in the application category.
    ui.ExpectBoxText(ComposeErrorReport(5003, ERRCAT_APP, 0, 0).message, IDOK);

    const CustomizeViewOutcome outcome = RunCustomizeViewSheet(host, kModeFirstRunWizard, nullptr);
    ui.Verify();
    // ID_WIZFINISH ends the first-run wizard. The store then holds the subnet as dev0,
    // NetSearchBuild 0 and ListBuild 1 from the Filters choices, and Refresh 90. A default of 9
    // makes a missing value fail the comparison.
    ASSERT_EQ(ID_WIZFINISH, outcome.result);
    ASSERT_NE(nullptr, outcome.created);
    EXPECT_EQ("Lab", outcome.created->GetName());
    EXPECT_EQ(subnet, Read("Lab", "dev0"));
    EXPECT_EQ(0u, GetProfileInt("Views\\Lab", "NetSearchBuild", 9));
    EXPECT_EQ(1u, GetProfileInt("Views\\Lab", "ListBuild", 9));
    EXPECT_EQ(90u, GetProfileInt("Views\\Lab", "Refresh", 0));

    // The stored view becomes current and its first search finds the farm.
    ASSERT_TRUE(manager.SetCurrentView(outcome.created));
    auto* list = dynamic_cast<CIpSearchList*>(manager.GetSettings().GetSearchList());
    ASSERT_NE(nullptr, list);
    list->StartSearch(manager.GetSettings().GetSearchSettings());
    ASSERT_TRUE(frame.WaitDone());
    list->StopSearch();
    EXPECT_EQ(2u, frame.HwAddresses().size());
}

TEST_F(CustomizeSheetTest, EditsColumnsAndFilterOfTheCurrentView) {
    // Lab and Other are written straight to the store and loaded as the manager's tree. Lab is
    // then made current, because the columns sheet edits the current view.
    Key("Lab", VIEW_TYPE_IP, 16);
    Value("Lab", "Columns", "System Name,IP Address");
    Key("Other", VIEW_TYPE_IP, 16);
    HKEY views = AfxGetAppProfile().GetSectionKey("Views");
    ASSERT_NE(nullptr, views);
    manager.LoadNodeTree(views, manager.GetRootNode());
    RegCloseKey(views);
    CViewNode* lab = nullptr;
    for (const auto& node : manager.GetNodes())
        if (node->GetName() == "Lab") lab = node.get();
    ASSERT_NE(nullptr, lab);
    ASSERT_TRUE(manager.SetCurrentView(lab));

    ui.ExpectDialog(3700, [&](CDialog& d) {
        CPropertySheet& s = Sheet(d);
        ASSERT_EQ(IDD_VIEW_COLUMNS, PageId(d));
        EXPECT_EQ("Lab", d.GetComboBox(IDC_VIEW_NAME_COMBO)
                             ->GetLBText(d.GetComboBox(IDC_VIEW_NAME_COMBO)->GetCurSel()));
        CDialog& columns = Page(d);
        // 3720 lists the columns not shown and 3721 the shown ones. Adding H/W Address gives
        // three, and removing row 0, System Name, leaves IP Address and H/W Address.
        EXPECT_EQ("H/W Address", columns.GetListBox(3720)->GetText(0));
        columns.GetButton(3722)->Click();  // H/W Address at the end
        EXPECT_EQ(3, columns.GetListBox(3721)->GetCount());
        columns.GetListBox(3721)->SetCurSel(0);
        columns.GetButton(3723)->Click();  // System Name back
        // In the edit sheet, page 0 is Filters.
        ASSERT_TRUE(s.SetActivePage(0));
        ASSERT_EQ(IDD_VIEW_FILTERS, PageId(d));
        CDialog& filters = Page(d);
        CComboBox* column = filters.GetComboBox(3712);
        const int ip = column->FindStringExact(-1, "IP Address");
        ASSERT_GE(ip, 0);
        column->SetCurSel(ip);
        // SetCurSel alone sends no CBN_SELCHANGE, so the notification is sent by hand. The page
        // then switches to IP Address, whose pattern starts as *.
        filters.SendCommand(3712, CBN_SELCHANGE);
        EXPECT_EQ("*", filters.GetDlgItemText(3727));
        filters.SetDlgItemText(3727, "10.*");
        d.GetButton(IDOK)->Click();
    });
    const CustomizeViewOutcome outcome = RunCustomizeViewSheet(host, kModeColumns, nullptr);
    ui.Verify();
    // OK saves only the edited view. Lab gets the new columns and the IP Address filter, Other
    // stays without Columns, and the outcome reports no search change.
    EXPECT_EQ(IDOK, outcome.result);
    EXPECT_EQ(lab, outcome.edited);
    EXPECT_FALSE(outcome.searchModified);
    EXPECT_EQ("IP Address,H/W Address", Read("Lab", "Columns"));
    EXPECT_EQ("IP Address", Read("Lab", "Filter"));
    EXPECT_EQ("10.*", Read("Lab", "FilterValue"));
    EXPECT_EQ("<none>", Read("Other", "Columns"));
}

// Another copy of the program renames the view while this window's sheet is
// open on it: OK is refused and told, and no bare key of loose values is
// made under the old name; the renamed view keeps its columns.
TEST_F(CustomizeSheetTest, ASaveToAViewAnotherWindowRenamedIsRefusedAndTold) {
    // Lab alone is written to the store, loaded and made current.
    Key("Lab", VIEW_TYPE_IP, 16);
    Value("Lab", "Columns", "System Name,IP Address");
    HKEY views = AfxGetAppProfile().GetSectionKey("Views");
    ASSERT_NE(nullptr, views);
    manager.LoadNodeTree(views, manager.GetRootNode());
    RegCloseKey(views);
    CViewNode* lab = nullptr;
    for (const auto& node : manager.GetNodes())
        if (node->GetName() == "Lab") lab = node.get();
    ASSERT_NE(nullptr, lab);
    ASSERT_TRUE(manager.SetCurrentView(lab));

    ui.ExpectDialog(3700, [&](CDialog& d) {
        ASSERT_EQ(IDD_VIEW_COLUMNS, PageId(d));
        CDialog& columns = Page(d);
        uiinput::ClickRow(*columns.GetListBox(3720), 0);
        uiinput::ClickButton(*columns.GetButton(3722));  // H/W Address at the end
        // The child process moves Views\Lab to Views\Lab2 in the store and leaves with _exit, so
        // the parent's atexit handlers and static destructors do not run in it. Its exit status
        // tells the parent whether the move succeeded.
        const pid_t pid = ::fork();
        if (pid == 0) {
            HKEY root = AfxGetAppProfile().GetAppRegistryKey();
            ::_exit(RegMoveTree(root, "Views\\Lab", root, "Views\\Lab2") == ERROR_SUCCESS ? 0 : 1);
        }
        // Waiting for the child makes sure the move is finished before OK is pressed.
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        uiinput::ClickButton(*d.GetButton(IDOK));
    });
    // OK raises IDS_STORE_VIEW_GONE, with text naming Lab. The sheet does not end with IDOK, no
    // Views\Lab key appears again, and Lab2 keeps its original columns because the column change
    // is not written.
    ui.ExpectBox(IDS_STORE_VIEW_GONE, IDOK);
    const CustomizeViewOutcome outcome = RunCustomizeViewSheet(host, kModeColumns, nullptr);
    ui.Verify();
    EXPECT_NE(IDOK, outcome.result);
    ASSERT_FALSE(ui.Boxes().empty());
    EXPECT_NE(std::string::npos, ui.Boxes().back().text.find("Lab")) << ui.Boxes().back().text;
    EXPECT_EQ("<missing>", Dump("Views\\Lab"));
    EXPECT_EQ("System Name,IP Address", Read("Lab2", "Columns"));
}

TEST_F(CustomizeSheetTest, SwitchingViewsAsksToSaveAndYesWritesTheFirstView) {
    Key("Lab", VIEW_TYPE_IP, 16);
    Key("Other", VIEW_TYPE_IP, 16);
    HKEY views = AfxGetAppProfile().GetSectionKey("Views");
    ASSERT_NE(nullptr, views);
    manager.LoadNodeTree(views, manager.GetRootNode());
    RegCloseKey(views);
    // Node index 1 is checked to be Lab before it is made current.
    CViewNode* lab = manager.GetNodes()[1].get();
    ASSERT_EQ("Lab", lab->GetName());
    ASSERT_TRUE(manager.SetCurrentView(lab));

    ui.ExpectDialog(3700, [&](CDialog& d) {
        ASSERT_EQ(IDD_VIEW_FILTERS, PageId(d));
        CDialog& filters = Page(d);
        // 3736 changes Lab's filter settings. Choosing Other in the name combo, with CBN_SELCHANGE
        // sent by hand, raises box 5519. After Yes, the page shows Other's unchecked box, and
        // Cancel then closes the sheet.
        filters.GetButton(3736)->Click();  // the entries too
        CComboBox* views = d.GetComboBox(IDC_VIEW_NAME_COMBO);
        views->SetCurSel(views->FindStringExact(-1, "Other"));
        d.SendCommand(IDC_VIEW_NAME_COMBO, CBN_SELCHANGE);
        EXPECT_FALSE(filters.IsDlgButtonChecked(3736));  // Other's settings now
        d.GetButton(IDCANCEL)->Click();
    });
    ui.ExpectBox(5519, IDYES);
    const CustomizeViewOutcome outcome = RunCustomizeViewSheet(host, kModeFilters, nullptr);
    ui.Verify();
    // Cancel keeps the save made at the switch. Lab has ListBuild 1, Other has none (so the
    // default 9 is read), and the save question was the only box.
    EXPECT_EQ(IDCANCEL, outcome.result);
    ASSERT_EQ(1u, ui.Boxes().size());
    EXPECT_EQ("Customize View", ui.Boxes()[0].caption);
    EXPECT_EQ(1u, GetProfileInt("Views\\Lab", "ListBuild", 9));
    EXPECT_EQ(9u, GetProfileInt("Views\\Other", "ListBuild", 9));
}

}  // namespace

namespace {

TEST_F(CustomizeSheetTest, SelectAViewRenamesAndDeletesThroughItsButtons) {
    // The tree is built directly: Lab inside the Printers folder and Other at the root, each with
    // its type and icons saved. Other is current.
    CViewNode* root = manager.GetRootNode();
    CViewNode* folder =
        manager.AddNode(std::make_unique<CViewNode>("Printers", VIEW_TYPE_FOLDER, 2, root));
    CViewNode* lab = manager.AddNode(std::make_unique<CViewNode>("Lab", VIEW_TYPE_IP, 16, folder));
    CViewNode* other =
        manager.AddNode(std::make_unique<CViewNode>("Other", VIEW_TYPE_IP, 16, root));
    for (CViewNode* n : {folder, lab, other}) n->SaveTypeAndIcons();
    ASSERT_TRUE(manager.SetCurrentView(other));

    // Finds and selects the item with that text in tree 3803. The child is pushed last, so it is
    // popped before the sibling, which gives pre-order. Null handles past a leaf or a last sibling
    // are skipped, and the test fails if the name is never found.
    auto select = [](CDialog& d, const std::string& name) {
        auto* tree = dynamic_cast<CTreeCtrl*>(d.GetDlgItem(3803));
        ASSERT_NE(nullptr, tree);
        // Depth first from the first item.
        std::vector<HTREEITEM> stack{tree->GetRootItem()};
        while (!stack.empty()) {
            HTREEITEM item = stack.back();
            stack.pop_back();
            if (!item) continue;
            if (tree->GetItemText(item) == name) {
                tree->SelectItem(item);
                return;
            }
            stack.push_back(tree->GetNextSiblingItem(item));
            stack.push_back(tree->GetChildItem(item));
        }
        FAIL() << name;
    };
    ui.ExpectDialog(IDD_SELECT_VIEW, [&](CDialog& d) {
        // Shown with the focus in its tree, it still has nothing selected.
        d.GetWidget()->show();
        QWidget* treeWidget = d.GetDlgItem(3803)->GetWidget();
        treeWidget->setFocus(Qt::TabFocusReason);
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(treeWidget, &focus);
        QCoreApplication::processEvents();
        EXPECT_EQ("There is no view selected.", d.GetDlgItemText(3804));
        select(d, "Other");
        // With Other selected, the status shows string 5036 and Delete (3718) is disabled.
        EXPECT_EQ(LoadString(5036).value_or("?"), d.GetDlgItemText(3804));
        EXPECT_FALSE(d.GetDlgItem(3718)->IsWindowEnabled());
        select(d, "Lab");
        // Renaming Lab through New Name makes the tree item read Bench. That item is then deleted
        // after the Yes answered below.
        d.GetButton(3800)->Click();  // Rename: New Name answers "Bench"
        select(d, "Bench");
        d.GetButton(3718)->Click();  // Delete, confirmed
        d.GetButton(IDOK)->Click();
    });
    ui.ExpectDialog(IDD_NEW_NAME, [](CDialog& d) {
        EXPECT_EQ("Rename the view \"Lab\" to:", d.GetDlgItemText(3806));
        d.SetDlgItemText(3805, "Bench");
        d.GetButton(IDOK)->Click();
    });
    ui.ExpectBoxText("Delete the view \"Bench\"?", IDYES);
    CSelectViewDlg dlg(host);
    EXPECT_EQ(IDOK, dlg.DoModal());
    ui.Verify();
    // Printers is left with no children, and neither the old nor the new key remains in the store.
    EXPECT_EQ(0, folder->GetChildCount());
    EXPECT_EQ("<missing>", Dump("Views\\Printers\\Bench"));
    EXPECT_EQ("<missing>", Dump("Views\\Printers\\Lab"));
}

// The Help buttons of the customize-view pages and of Select a View open, in
// the help the build put beside the program, a page about their own window.
TEST_F(CustomizeSheetTest, HelpButtonsOpenTheInstalledPageOfTheirWindow) {
    // Clicks IDHELP or ID_HELP, whichever button the window has, and fails if it has neither.
    auto help = [](CDialog& d) {
        CButton* button = d.GetButton(IDHELP) ? d.GetButton(IDHELP) : d.GetButton(ID_HELP);
        ASSERT_NE(nullptr, button);
        button->Click();
    };
    ui.ExpectDialog(3700, [&](CDialog& d) {
        ASSERT_TRUE(Sheet(d).PressButton(PSBTN_NEXT));  // Welcome: no help of its own
        help(d);                                        // New View
        Page(d).SetDlgItemText(3791, "Lab");
        ASSERT_TRUE(Sheet(d).PressButton(PSBTN_NEXT));
        help(d);  // Filters
        ASSERT_TRUE(Sheet(d).PressButton(PSBTN_NEXT));
        help(d);  // Columns
        ASSERT_TRUE(Sheet(d).PressButton(PSBTN_NEXT));
        help(d);  // General
        d.GetButton(IDCANCEL)->Click();
    });
    RunCustomizeViewSheet(host, kModeFirstRunWizard, nullptr);
    ui.Verify();

    // The edit sheet works on the current view, so Lab is added, saved and made current first.
    CViewNode* lab = manager.AddNode(
        std::make_unique<CViewNode>("Lab", VIEW_TYPE_IP, 16, manager.GetRootNode()));
    lab->SaveTypeAndIcons();
    ASSERT_TRUE(manager.SetCurrentView(lab));
    ui.ExpectDialog(3700, [&](CDialog& d) {
        // Pages 0, 1 and 2 of the edit sheet are Filters, Columns and General.
        for (int page = 0; page < 3; ++page) {  // Filters, Columns, General
            ASSERT_TRUE(Sheet(d).SetActivePage(page));
            help(d);
        }
        d.GetButton(IDCANCEL)->Click();
    });
    RunCustomizeViewSheet(host, kModeFilters, nullptr);
    ui.ExpectDialog(IDD_SELECT_VIEW, [&](CDialog& d) {
        help(d);
        d.GetButton(IDOK)->Click();
    });
    CSelectViewDlg(host).DoModal();
    ui.Verify();

    // Requests arrive in click order, each with HELP_CONTEXT. The context ids are 1 to 4 for the
    // wizard pages, 7 to 9 for the edit pages and 10 for Select a View. HelpTopicPath maps each id
    // to a page beside index.html. A result equal to the contents path means no page exists, and
    // each page must carry its window's title as its h1.
    const std::string contents = std::string(CORVANE_HELP_DIR) + "/index.html";
    const std::vector<std::pair<UINT, std::string>> expected{
        {1, "New View"}, {2, "Filters"}, {3, "Columns"}, {4, "General"},
        {7, "Filters"},  {8, "Columns"}, {9, "General"}, {10, "Select a View"}};
    const auto requests = ui.HelpRequests();
    ASSERT_EQ(expected.size(), requests.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].second);
        EXPECT_EQ(static_cast<UINT>(HELP_CONTEXT), requests[i].command);
        EXPECT_EQ(expected[i].first, requests[i].data);
        const std::string page = HelpTopicPath(contents, HELP_CONTEXT, requests[i].data);
        ASSERT_NE(contents, page) << "no page of its own";
        std::ifstream in(page);
        std::ostringstream text;
        text << in.rdbuf();
        EXPECT_NE(std::string::npos, text.str().find("<h1>" + expected[i].second + "</h1>"));
    }
}

// Help from the first-run Welcome page opens the contents; when no viewer
// takes the page, a box names its file so the user can open it by hand, also
// when the desktop's handler says so only after the page was left.
TEST_F(CustomizeSheetTest, WelcomeHelpOpensTheContentsOrNamesItsFile) {
    // The help path points at the installed contents, and PassHelp stays on for the whole test.
    // Both are reset at the end.
    const std::string contents = std::string(CORVANE_HELP_DIR) + "/index.html";
    const std::string box = "Help could not be opened. Open its page by hand:\n\n" + contents;
    AfxSetHelpFilePath(contents);
    ui.PassHelp(true);
    struct Row {
        bool opens;
        bool late;  // the stand-in handler answers after the wizard has gone
    } rows[] = {{true, false}, {false, false}, {false, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.opens << row.late);
        ui.SetLaunchResult(row.opens);
        std::optional<testsupport::CLateOpener> opener;
        if (row.late) opener.emplace(0.3);
        ui.PassLaunch(row.late);
        // Launches are counted first, so each row checks for exactly one new launch.
        const size_t before = ui.Launches().size();
        ui.ExpectDialog(3700, [&](CDialog& d) {
            ASSERT_EQ(PageId(d), 3748u);  // Welcome
            // The immediate failure's box is queued inside the callback, before the Help click
            // that raises it. The late row's box is queued only after the sheet has closed.
            if (!row.opens && !row.late) ui.ExpectBoxText(box, IDOK);
            uiinput::ClickButton(
                *(d.GetButton(IDHELP) ? d.GetButton(IDHELP) : d.GetButton(ID_HELP)));
            d.GetButton(IDCANCEL)->Click();
        });
        RunCustomizeViewSheet(host, kModeFirstRunWizard, nullptr);
        ui.Verify();
        // The late box arrives after RunCustomizeViewSheet has returned, so the test waits up to
        // 10000 ms for the box count to grow before verifying.
        if (row.late) {
            ui.ExpectBoxText(box, IDOK);
            const size_t boxes = ui.Boxes().size();
            EXPECT_TRUE(QTest::qWaitFor([&] { return ui.Boxes().size() > boxes; }, 10000));
            ui.Verify();
        }
        // Whatever the result, every row launches the contents once, as a document, with the wait
        // cursor shown.
        const auto launches = ui.Launches();
        ASSERT_EQ(launches.size(), before + 1);
        EXPECT_EQ(launches.back().kind, CScriptedUiHooks::Launch::Document);
        EXPECT_EQ(launches.back().args, std::vector<std::string>{contents});
        EXPECT_TRUE(launches.back().waitCursor);
    }
    // Restores the hooks' defaults and an empty help path for later tests.
    ui.PassLaunch(false);
    ui.PassHelp(false);
    AfxSetHelpFilePath("");
}

// Each error box is titled by the category its message is reported under.
TEST_F(CustomizeSheetTest, ErrorBoxesCarryTheirCategorysTitle) {
    CViewNode* lab = manager.AddNode(
        std::make_unique<CViewNode>("Lab", VIEW_TYPE_IP, 16, manager.GetRootNode()));
    lab->SaveTypeAndIcons();
    ASSERT_TRUE(manager.SetCurrentView(lab));
    const std::string missing = testsupport::ScratchPath("no-such-folder/list.txt");
    struct Row {
        const char* what;
        std::function<void(const std::string& box)> act;  // queues its windows and the box
        std::string text;
        const char* title;
    };
    // Each row queues the windows and the box it expects, then performs the action that raises the
    // box. The box argument is the composed report text of the row.
    const Row rows[] = {
        {"list export into a missing folder",
         [&](const std::string& box) {
             ui.ExpectBoxText(box, IDOK);
             // Saving the list into a folder that does not exist reports 5024 under the Windows
             // category.
             manager.SaveListToFile(missing);
         },
         ComposeErrorReport(5024, ERRCAT_WINDOWS, 0, 0).message, "Windows Error"},
        {"address export into a missing folder",
         [&](const std::string& box) {
             ui.ExpectBoxText(box, IDOK);
             // The same message number from SaveIpAddresses is reported under the application
             // category, so one number can carry two titles.
             manager.SaveIpAddresses(missing);
         },
         ComposeErrorReport(5024, ERRCAT_APP, 0, 0).message, "Corvane Error"},
        {"a bad address in Specify a Device",
         [&](const std::string& box) {
             // An address with only three parts is refused on OK with 5003. The dialog stays open
             // and is then cancelled.
             ui.ExpectDialog(IDD_SPECIFY_DEVICE, [](CDialog& d) {
                 d.SetDlgItemText(3737, "10.1.2");
                 d.GetButton(IDOK)->Click();
                 d.GetButton(IDCANCEL)->Click();
             });
             ui.ExpectBoxText(box, IDOK);
             CSpecifyDeviceDlg().DoModal();
         },
         ComposeErrorReport(5003, ERRCAT_APP, 0, 0).message, "Corvane Error"},
        {"a name with a backslash in Select a View",
         [&](const std::string& box) {
             // The first child of the tree's root item is Lab. Rename opens New Name, whose answer
             // a\b is refused with 5509 under the view category.
             ui.ExpectDialog(IDD_SELECT_VIEW, [&](CDialog& d) {
                 auto* tree = dynamic_cast<CTreeCtrl*>(d.GetDlgItem(3803));
                 tree->SelectItem(tree->GetChildItem(tree->GetRootItem()));
                 d.GetButton(3800)->Click();
                 d.GetButton(IDOK)->Click();
             });
             ui.ExpectDialog(IDD_NEW_NAME, [](CDialog& d) {
                 d.SetDlgItemText(3805, "a\\b");
                 d.GetButton(IDOK)->Click();
             });
             ui.ExpectBoxText(box, IDOK);
             CSelectViewDlg(host).DoModal();
         },
         ComposeErrorReport(5509, ERRCAT_VIEW, 0, 0).message, "Customize View Error"},
    };
    // Each action must add exactly one box, titled by its category, with OK and the warning icon.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::size_t before = ui.Boxes().size();
        row.act(row.text);
        ui.Verify();
        ASSERT_EQ(before + 1, ui.Boxes().size());
        EXPECT_EQ(row.title, ui.Boxes().back().caption);
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONWARNING), ui.Boxes().back().type);
    }
}

}  // namespace

#include "shell/frame/app_view_manager.h"
#include "shell/frame/app_views_host.h"

namespace {

class FirstRunTest : public CustomizeSheetTest {
protected:
    // The real network information is started and must report UDP, since the tests below make IP
    // views through the wizard.
    void SetUp() override {
        CustomizeSheetTest::SetUp();
        ASSERT_GE(g_NetworkInfo.Startup(), 0);
        ASSERT_TRUE(g_NetworkInfo.GetFlags() & NETINFO_UDP);
    }
    void TearDown() override {
        // Network information is shut down before the base teardown cleans up Winsock.
        g_NetworkInfo.Shutdown();
        CustomizeSheetTest::TearDown();
    }
    void Cancel(CDialog& d) { d.GetButton(IDCANCEL)->Click(); }
};

TEST_F(FirstRunTest, DecliningAViewEndsStartUpAndYesShowsTheWizardAgain) {
    // The application's view manager runs the sheet through this runner, which gets the frame's
    // window from the callback.
    CAppViewManager app;
    app.SetCustomizeSheet(MakeCustomizeSheetRunner([this] { return frame.GetSafeHwnd(); }));
    // Cancelling the first-run wizard asks 5511. The Yes below runs the wizard again.
    ui.ExpectDialog(3700, [&](CDialog& d) { Cancel(d); });
    ui.ExpectBox(5511, IDYES);
    ui.ExpectDialog(3700, [&](CDialog& d) {
        CPropertySheet& s = Sheet(d);
        ASSERT_TRUE(s.PressButton(PSBTN_NEXT));
        Page(d).SetDlgItemText(3791, "Lab");
        ASSERT_TRUE(s.PressButton(PSBTN_NEXT));  // the node is made
        Cancel(d);                               // and goes again
    });
    // No ends start-up with kLoadViewsDeclined. There is no current view, and the Lab node made at
    // Next is gone from the store.
    ui.ExpectBox(5511, IDNO);
    EXPECT_EQ(kLoadViewsDeclined, app.LoadViews(frame.GetSafeHwnd()));
    ui.Verify();
    EXPECT_EQ(nullptr, app.GetCurrentView());
    EXPECT_EQ("<missing>", Dump("Views\\Lab"));
}

TEST_F(FirstRunTest, AnAutomaticViewBecomesCurrent) {
    CAppViewManager app;
    app.SetCustomizeSheet(MakeCustomizeSheetRunner([this] { return frame.GetSafeHwnd(); }));
    ui.ExpectDialog(3700, [&](CDialog& d) {
        CPropertySheet& s = Sheet(d);
        ASSERT_TRUE(s.PressButton(PSBTN_NEXT));
        CDialog& page = Page(d);
        page.SetDlgItemText(3791, "Lab");
        // Checking 3789 leaves Finish as the only wizard button on the New page.
        page.GetButton(3789)->Click();
        EXPECT_EQ(PSWIZB_FINISH, s.GetWizardButtons());
        ASSERT_TRUE(s.PressButton(PSBTN_FINISH));
    });
    // LoadViews returns 0, and the automatic view is current inside a TCP/IP folder, with the IP
    // columns preset.
    ASSERT_EQ(0, app.LoadViews(frame.GetSafeHwnd()));
    ui.Verify();
    ASSERT_NE(nullptr, app.GetCurrentView());
    EXPECT_EQ("Lab", app.GetCurrentView()->GetName());
    EXPECT_EQ("TCP/IP", app.GetCurrentView()->GetParent()->GetName());
    EXPECT_EQ("System Name,IP Address,H/W Address,Port Status", Read("TCP/IP\\Lab", "Columns"));
    app.StopSearch(TRUE);
}

// Finish with the box checked writes the protocol's folder, the view and its
// settings as one action: a disk that fills half-way through it leaves none
// of them, in the store or in the tree.
TEST_F(FirstRunTest, AnAutomaticViewTheDiskRefusesHalfWayLeavesNothing) {
    CAppViewManager app;
    app.SetCustomizeSheet(MakeCustomizeSheetRunner([this] { return frame.GetSafeHwnd(); }));
    ui.ExpectDialog(3700, [&](CDialog& d) {
        CPropertySheet& s = Sheet(d);
        ASSERT_TRUE(s.PressButton(PSBTN_NEXT));
        CDialog& page = Page(d);
        // The name is typed with mouse and key events, and the automatic box is clicked as a user
        // would.
        QWidget* name = page.GetDlgItem(3791)->GetWidget();
        QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
        QTest::keyClicks(name, "Lab");
        uiinput::ClickButton(*page.GetButton(3789));
        // The folder's and the view's Type and Icons fit; the columns do not.
        RegFailValueWritesAfterForTest(4);
        // PressButton still returns true, but the sheet stays on New, and the partial writes are
        // not kept.
        EXPECT_TRUE(s.PressButton(PSBTN_FINISH));
        RegFailValueWritesAfterForTest(-1);
        EXPECT_EQ(IDD_VIEW_NEW, PageId(d));
        Cancel(d);
    });
    ui.ExpectBox(5511, IDNO);
    EXPECT_EQ(kLoadViewsDeclined, app.LoadViews(frame.GetSafeHwnd()));
    // Reset again in case a failed assertion inside the callback returned before its own reset.
    RegFailValueWritesAfterForTest(-1);
    ui.Verify();
    // Neither the TCP/IP folder key nor a Lab node survives the refused Finish.
    EXPECT_EQ("<missing>", Dump("Views\\TCP/IP"));
    for (CViewNode* node : app.GetLiveNodes()) EXPECT_NE("Lab", node->GetName());
}

}  // namespace

// The wizard driven by the mouse alone (but for the view's name): each click
// goes to the widget under the control's centre, as a pointer's would, so a
// control covered by another cannot be pressed.
namespace {

// A left click at the centre of control id of dlg, delivered to whatever
// widget of the window lies there.
void ClickAt(CDialog& dlg, int id) {
    QWidget* control = dlg.GetDlgItem(id)->GetWidget();
    QWidget* window = control->window();
    if (!window->isVisible()) window->show();  // as the modal run would
    // Pending layout requests are delivered so the control's geometry is final before its centre
    // is mapped.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ASSERT_TRUE(control->isVisible()) << id;
    QPoint centre = control->rect().center();
    if (qobject_cast<QCheckBox*>(control)) centre.setX(8);  // on the box, not the row's empty end
    const QPoint at = control->mapTo(window, centre);
    // childAt returns the topmost widget at that point, so a control covered by another never
    // receives the click.
    QWidget* target = window->childAt(at);
    ASSERT_NE(nullptr, target) << id;
    uitest::Click(target, target->mapFrom(window, at));
}

// A click on row of list id.
void ClickRow(CDialog& dlg, int id, int row) {
    // The click goes to the list's viewport, in whose coordinates the item rectangle is given. The
    // row must exist.
    auto* list = qobject_cast<QListWidget*>(dlg.GetDlgItem(id)->GetWidget());
    ASSERT_NE(nullptr, list);
    ASSERT_LT(row, list->count());
    uitest::Click(list->viewport(), list->visualItemRect(list->item(row)).center());
}

std::string Texts(CDialog& dlg, int id) {
    CListBox* list = dlg.GetListBox(id);
    // Joins the texts with commas, for example "System Name,IP Address". An empty list gives an
    // empty string.
    std::string all;
    for (int i = 0; i < list->GetCount(); ++i) all += (i ? "," : "") + list->GetText(i);
    return all;
}

TEST_F(CustomizeSheetTest, TheWizardMakesAViewWithASearchEntryAndAPrinterColumn) {
    ui.ExpectDialog(3700, [&](CDialog& d) {
        ClickAt(d, ID_WIZNEXT);
        ASSERT_EQ(IDD_VIEW_NEW, PageId(d));
        Page(d).SetDlgItemText(3791, "Lab");
        ClickAt(d, ID_WIZNEXT);
        ASSERT_EQ(IDD_VIEW_FILTERS, PageId(d));
        CDialog& filters = Page(d);
        // The Specify a Device answer below adds 127.0.0.2. Delete with nothing selected then
        // raises the 5504 box queued after it and removes nothing.
        ClickAt(filters, 3736);  // Specify Devices/Networks: Add and Delete come on
        ASSERT_TRUE(filters.IsDlgButtonChecked(3736));
        ClickAt(filters, 3724);  // Add...: Specify a Device
        EXPECT_EQ("127.0.0.2", Texts(filters, 3731));
        ClickAt(filters, 3738);  // Delete with nothing selected: 5504
        EXPECT_EQ(1, filters.GetListBox(3731)->GetCount());
        ClickAt(d, ID_WIZNEXT);
        ASSERT_EQ(IDD_VIEW_COLUMNS, PageId(d));

        // On the Columns page, 3724 is the printer list; on Filters the same id is Add. The first
        // printer column is appended to the displayed list 3721, Up and Down bring it back to the
        // end, and the first displayed column returns to its list.
        CDialog& columns = Page(d);
        const std::string before = Texts(columns, 3721);
        ClickRow(columns, 3724, 0);  // the first printer column
        const std::string printer = columns.GetListBox(3724)->GetText(0);
        ClickAt(columns, 3722);  // >>: at the end
        EXPECT_EQ(before + "," + printer, Texts(columns, 3721));
        const int last = columns.GetListBox(3721)->GetCount() - 1;
        ClickRow(columns, 3721, last);
        ClickAt(columns, 3774);  // Up
        ASSERT_GE(last, 1);
        EXPECT_EQ(printer, columns.GetListBox(3721)->GetText(last - 1));
        ClickAt(columns, 3775);  // Down again
        EXPECT_EQ(printer, columns.GetListBox(3721)->GetText(last));
        ClickRow(columns, 3721, 0);
        const std::string first = columns.GetListBox(3721)->GetText(0);
        ClickAt(columns, 3723);  // <<: back to its list
        EXPECT_EQ(std::string::npos, Texts(columns, 3721).find(first));
        ClickAt(d, ID_WIZNEXT);
        ASSERT_EQ(IDD_VIEW_GENERAL, PageId(d));
        ClickAt(d, ID_WIZFINISH);
    });
    ui.ExpectDialog(IDD_SPECIFY_DEVICE, [](CDialog& d) {
        d.SetDlgItemText(3737, "127.0.0.2");
        // ClickAt works in any dialog, here on OK of Specify a Device.
        ClickAt(d, IDOK);
    });
    ui.ExpectBoxText(ComposeErrorReport(5504, ERRCAT_VIEW, 0, 0).message, IDOK);

    const CustomizeViewOutcome outcome = RunCustomizeViewSheet(host, kModeFirstRunWizard, nullptr);
    ui.Verify();
    ASSERT_EQ(ID_WIZFINISH, outcome.result);
    ASSERT_NE(nullptr, outcome.created);
    // The stored view has the added address as dev0, and its columns include one containing
    // "Port".
    EXPECT_EQ("127.0.0.2", Read("Lab", "dev0"));
    EXPECT_NE(std::string::npos, Read("Lab", "Columns").find("Port"));
}

// Specify a Device opens in its address entry, so typing and Enter add the
// address; when it ends, Add, which opened it, has the focus again.
TEST_F(CustomizeSheetTest, SpecifyADeviceTakesTypedAddressAndGivesTheFocusBackToAdd) {
    QWidget* add = nullptr;
    ui.ExpectDialog(3700, [&](CDialog& d) {
        ASSERT_TRUE(uiinput::Activate(d.GetWidget()));
        ClickAt(d, ID_WIZNEXT);
        Page(d).SetDlgItemText(3791, "Lab");
        ClickAt(d, ID_WIZNEXT);
        ASSERT_EQ(IDD_VIEW_FILTERS, PageId(d));
        CDialog& filters = Page(d);
        ClickAt(filters, 3736);
        // Add's widget is kept so it can be compared with the focus once Specify a Device has
        // closed.
        add = filters.GetDlgItem(3724)->GetWidget();
        uiinput::ClickButton(*filters.GetDlgItem(3724));  // Add...: Specify a Device
        // Lets the focus return to Add before it is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ("127.0.0.2", Texts(filters, 3731));
        EXPECT_EQ(add, QApplication::focusWidget());
        ClickAt(d, IDCANCEL);
    });
    ui.ExpectDialog(IDD_SPECIFY_DEVICE, [&](CDialog& d) {
        ASSERT_TRUE(uiinput::Activate(d.GetWidget()));
        // The address entry has the focus on opening, so typing and Return end the dialog, and the
        // address is added.
        EXPECT_EQ(d.GetDlgItem(3737)->GetWidget(), QApplication::focusWidget());
        QTest::keyClicks(QApplication::focusWidget(), "127.0.0.2");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(d.ContinueModal());
    });
    RunCustomizeViewSheet(host, kModeFirstRunWizard, nullptr);
    ui.Verify();
}

// The arrow keys in the kind's radio buttons choose the kind as they move,
// round the group, and the dialog shows what that kind asks for.
TEST_F(CustomizeSheetTest, SpecifyADeviceArrowsChooseTheKindAsTheyMove) {
    ui.ExpectDialog(IDD_SPECIFY_DEVICE, [&](CDialog& d) {
        ASSERT_TRUE(uiinput::Activate(d.GetWidget()));
        // Clicking 3750 puts the focus in the kind group with the first kind checked.
        uiinput::ClickButton(*d.GetDlgItem(3750));
        struct Step {
            int key;
            int checked;
            int label;  // the one of 3756, 3757, 3758 shown
            bool browse;
        };
        // Down and Right both move on. Down from 3754 wraps to 3750, and Up from 3750 wraps back
        // to 3754. Only 3754 shows label 3758 and the browse button 3808.
        const Step steps[] = {
            {Qt::Key_Down, 3751, 3756, false}, {Qt::Key_Right, 3752, 3756, false},
            {Qt::Key_Down, 3753, 3757, false}, {Qt::Key_Down, 3754, 3758, true},
            {Qt::Key_Down, 3750, 3756, false}, {Qt::Key_Up, 3754, 3758, true},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.checked);
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(s.key));
            EXPECT_EQ(d.GetDlgItem(s.checked)->GetWidget(), QApplication::focusWidget());
            // Focus and check move together: the focused button is the checked one after every
            // key.
            EXPECT_EQ(s.checked, d.GetCheckedRadioButton(3750, 3754));
            for (int label : {3756, 3757, 3758})
                EXPECT_EQ(label == s.label, d.GetDlgItem(label)->IsWindowVisible() != 0) << label;
            EXPECT_EQ(s.browse, d.GetDlgItem(3808)->IsWindowVisible() != 0);
        }
        ClickAt(d, IDCANCEL);
    });
    CSpecifyDeviceDlg().DoModal();
    ui.Verify();
}

}  // namespace

namespace {

// Enter where a page first puts the focus goes on (Next in the wizard, OK
// in Modify Current View): on the Columns page the focus starts in the first
// list, not on the button that moves a column.
TEST_F(CustomizeSheetTest, EnterOnTheColumnsPageGoesOnAndMovesNoColumn) {
    std::string displayed;
    // In the new-view wizard, the name field starts with the focus, so the typed name lands there
    // and Enter goes on. On Columns the focus is in list 3720, and Enter goes to General with the
    // displayed columns unchanged.
    ui.ExpectDialog(3700, [&](CDialog& d) {
        ASSERT_TRUE(uiinput::Activate(d.GetWidget()));
        auto enter = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
        ASSERT_EQ(IDD_VIEW_NEW, PageId(d));
        QTest::keyClicks(QApplication::focusWidget(), "Lab");
        enter();
        ASSERT_EQ(IDD_VIEW_FILTERS, PageId(d));
        enter();
        ASSERT_EQ(IDD_VIEW_COLUMNS, PageId(d));
        CDialog& columns = Page(d);
        EXPECT_EQ(columns.GetDlgItem(3720)->GetWidget(), QApplication::focusWidget());
        displayed = Texts(columns, 3721);
        enter();
        EXPECT_EQ(IDD_VIEW_GENERAL, PageId(d));
        EXPECT_EQ(displayed, Texts(columns, 3721));
        ClickAt(d, IDCANCEL);
    });
    RunCustomizeViewSheet(host, kModeNewViewWizard, nullptr);
    ui.Verify();

    // Lab is then written and loaded so that Modify Current View opens on Columns.
    Key("Lab", VIEW_TYPE_IP, 16);
    Value("Lab", "Columns", "System Name,IP Address");
    HKEY views = AfxGetAppProfile().GetSectionKey("Views");
    ASSERT_NE(nullptr, views);
    manager.LoadNodeTree(views, manager.GetRootNode());
    RegCloseKey(views);
    ASSERT_TRUE(manager.SetCurrentView(manager.GetNodes().back().get()));
    ui.ExpectDialog(3700, [&](CDialog& d) {
        ASSERT_TRUE(uiinput::Activate(d.GetWidget()));
        ASSERT_EQ(IDD_VIEW_COLUMNS, PageId(d));
        EXPECT_EQ(Page(d).GetDlgItem(3720)->GetWidget(), QApplication::focusWidget());
        // Enter there ends the sheet with OK, and the stored columns stay as they were.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(d.ContinueModal());
    });
    const CustomizeViewOutcome outcome = RunCustomizeViewSheet(host, kModeColumns, nullptr);
    ui.Verify();
    EXPECT_EQ(IDOK, outcome.result);
    EXPECT_EQ("System Name,IP Address", Read("Lab", "Columns"));
}

TEST_F(CustomizeSheetTest, EachAccessKeyOfCreateANewFolderReachesOneControl) {
    ui.ExpectDialog(IDD_NEW_FOLDER, [&](CDialog& d) {
        ASSERT_TRUE(uiinput::Activate(d.GetWidget()));
        auto at = [&](int id) { return d.GetDlgItem(id)->GetWidget(); };
        uitest::ExpectEachAccessKeyReachesOne({{"Name", Qt::Key_N, at(3770)},
                                               {"Icon", Qt::Key_I, at(3772)},
                                               {"Parent", Qt::Key_P, at(3771)}});
        // EndDialog closes the dialog directly with IDCANCEL.
        d.EndDialog(IDCANCEL);
    });
    CNewFolderDlg(host, nullptr).DoModal();
    ui.Verify();
}

}  // namespace
