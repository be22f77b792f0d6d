// The NetWare and NetWare Bindery pages in the configuration sheet,
// offscreen, against a simulated unit and the seeded NetWare world: a user's
// whole round of queue and font-queue changes saved with OK (the device's
// values, the bindery and the print-server files afterwards), and the layout
// walk over both pages and their dialogs.

#include <QApplication>
#include <QTest>

#include "netware/pages/adv_netware_dlg.h"
#include "netware/pages/create_queue_dlg.h"
#include "netware/pages/font_download_queues_dlg.h"
#include "netware/pages/queue_output_port_dlg.h"
#include "netware/pages/select_font_queue_dlg.h"
#include "platform/ui/testing/layout_walk.h"
#include "platform/ui/testing/user_input.h"
#include "res/help_page.h"
#include "tests/netware/netware_sheet_fixture.h"

using namespace nwtest;
using B = CNetWareBinderyModel;
using N = CNetWarePageModel;

namespace {

// Runs the configuration sheet modally and offscreen with both NetWare pages, and scripts the user
// from inside its modal loop. ExpectDialog(0, ...) runs its lambda once the sheet is up. Each
// nested ExpectDialog is queued before the click that opens that dialog and runs when it opens.
// Each case starts a simulated unit, builds the sheet with InitSheet, drives the controls and
// presses OK or Cancel. It then checks the unit's values through Value(), the saved bindery
// through Stored(), and the print server's ROUTING file. Boxes are queued with ExpectBox, and
// Verify checks that every scripted dialog and box appeared. The SNMP engine environment is
// registered with gtest before any test runs.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

// Fixture that builds the configuration sheet and keeps pointers to its two NetWare pages.
class NetWarePagesGuiTest : public NetWareSheetTest {
protected:
    // The sheet on the started unit, with both NetWare pages.
    void InitSheet(CConfigPropSheet& sheet) {
        // The sheet must initialize against the started unit before either page can be looked up.
        ASSERT_EQ(sheet.Init(&target, 1, 0), 0);
        netware = NetWarePage(sheet);
        bindery = BinderyPage(sheet);
        // Both pages must exist; every later step uses them. The sheet owns the pages, and these
        // are only pointers.
        ASSERT_TRUE(netware && bindery);
    }
    CNetWarePage* netware = nullptr;
    CNetWareBinderyPage* bindery = nullptr;
};

// A full round on the Bindery page, then a PCL font queue picked through both font dialogs, all
// saved with one OK. Afterwards the unit's values, the Q_SERVERS lists and the ROUTING file are
// checked.
TEST_F(NetWarePagesGuiTest, QueuesAndFontQueuesSavedWithOk) {
    auto p = Unit(5, 2);
    p.portCount = 3;
    p.values[".6.3.2.4.10.1.5.1"] = "FS1";  // variable 10: port 1's PCL column names the server
    StartSheetUnit(p);
    CConfigPropSheet sheet("Print Server Configuration - " + address);
    InitSheet(sheet);
    // A fatal failure inside InitSheet only returns from the helper, so the test has to stop here
    // itself.
    if (HasFatalFailure()) return;

    ui.ExpectDialog(0, [&](CDialog& d) {
        auto& s = static_cast<CPropertySheet&>(d);
        ASSERT_TRUE(s.SetActivePage(bindery));
        // ">>" Q1 to port 2.
        Select(*bindery, B::IDC_AVAILABLE, {"FS1", "Q1"});
        Select(*bindery, B::IDC_SELECTED, {"Port 2"});
        bindery->GetButton(B::IDC_ADD)->Click();
        // Q1 now appears under Port 2 as well as under its earlier port.
        ASSERT_NE(Item(Tree(*bindery, B::IDC_SELECTED), {"Port 2", "FS1", "Q1"}), nullptr);
        // Create NEWQ and assign it (the selection stays under port 2).
        ui.ExpectDialog(CCreateQueueModel::IDD, [](CDialog& create) {
            create.SetDlgItemText(CCreateQueueModel::IDC_QUEUE_NAME, "NEWQ");
            create.GetButton(IDOK)->Click();
        });
        // Create leaves the new queue selected in Available while Port 2 stays selected in
        // Selected, so the next ">>" assigns NEWQ to Port 2.
        bindery->GetButton(B::IDC_CREATE)->Click();
        ASSERT_EQ(Tree(*bindery, B::IDC_AVAILABLE)
                      .GetItemText(Tree(*bindery, B::IDC_AVAILABLE).GetSelectedItem()),
                  "NEWQ");
        bindery->GetButton(B::IDC_ADD)->Click();
        ASSERT_NE(Item(Tree(*bindery, B::IDC_SELECTED), {"Port 2", "FS1", "NEWQ"}), nullptr);
        // Reassign Q1 to port 3.
        Select(*bindery, B::IDC_SELECTED, {"Port 2", "FS1", "Q1"});
        ui.ExpectDialog(CQueueOutputPortModel::IDD, [](CDialog& port) {
            // Row 2 of the zero-based port list is Port 3.
            uiinput::ClickRow(*port.GetListBox(CQueueOutputPortModel::IDC_PORTS), 2);
            port.GetButton(IDOK)->Click();
        });
        // Reassign moves this assignment of Q1 from Port 2 to Port 3.
        bindery->GetButton(B::IDC_REASSIGN)->Click();
        ASSERT_NE(Item(Tree(*bindery, B::IDC_SELECTED), {"Port 3", "FS1", "Q1"}), nullptr);
        // "<<" NEWQ.
        Select(*bindery, B::IDC_SELECTED, {"Port 2", "FS1", "NEWQ"});
        bindery->GetButton(B::IDC_REMOVE)->Click();
        // NEWQ was the last queue left under Port 2 on FS1, so the whole FS1 node under Port 2
        // disappears.
        EXPECT_EQ(Item(Tree(*bindery, B::IDC_SELECTED), {"Port 2", "FS1"}), nullptr);

        // NetWare page: port 1's PCL font queue through both font dialogs.
        ASSERT_TRUE(s.SetActivePage(netware));
        EXPECT_EQ(netware->Model().m_strPclQueue, "");  // the server's name is not a queue
        // Checking font download enables the button that opens the font queue dialog.
        netware->GetButton(N::IDC_FONT_DOWNLOAD)->Click();
        ui.ExpectDialog(CFontDownloadQueuesModel::IDD, [&](CDialog& fonts) {
            ui.ExpectDialog(CSelectFontQueueModel::IDD, [](CDialog& pick) {
                CListBox* list = pick.GetListBox(CSelectFontQueueModel::IDC_QUEUES);
                uiinput::ClickRow(*list, list->FindStringExact(-1, "FONTQ"));
                pick.GetButton(IDOK)->Click();
            });
            fonts.GetButton(CFontDownloadQueuesModel::IDC_PCL_BROWSE)->Click();
            EXPECT_EQ(fonts.GetDlgItemText(CFontDownloadQueuesModel::IDC_PCL), "FONTQ");
            fonts.GetButton(IDOK)->Click();
        });
        netware->GetButton(N::IDC_SELECT_FONT_QUEUES)->Click();
        EXPECT_EQ(netware->Model().m_strPclQueue, "FONTQ");
        ui.ExpectBox(3126, IDOK);  // "Save changes and reset print server?"
        // OK shows box 3126 first, and the sheet saves only after IDOK.
        s.PressButton(PSBTN_OK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    ui.Verify();

    // Mode 2 is kept, port 1's PCL column now holds FONTQ instead of the server name, and font
    // download for port 1 is on (2).
    EXPECT_EQ(Value(".6.3.2.4.3.0"), "2");
    EXPECT_EQ(Value(".6.3.2.4.9.1.2.1"), "FS1");
    EXPECT_EQ(Value(".6.3.2.4.10.1.5.1"), "FONTQ");
    EXPECT_EQ(Value(".6.3.2.4.10.1.4.1"), "2");
    netsim::World w = Stored();
    // Names of the Q_SERVERS members of a queue on FS1. An empty list means the queue or the
    // property is missing.
    auto servers = [&](const char* queue) {
        std::vector<std::string> names;
        netsim::Server* fs1 = w.FindServer("FS1");
        if (auto* q = fs1->Find(queue, kQueue))
            if (auto* prop = q->FindProperty("Q_SERVERS"))
                for (uint32_t id : prop->members) names.push_back(fs1->Find(id)->name);
        return names;
    };
    // Q1 is assigned to two ports but lists PS1 only once.
    EXPECT_EQ(servers("Q1"), std::vector<std::string>{"PS1"});
    EXPECT_EQ(servers("FONTQ"), std::vector<std::string>{"PS1"});
    // NEWQ stays in the bindery after "<<", but no print server services it.
    EXPECT_TRUE(servers("NEWQ").empty());
    EXPECT_NE(w.FindServer("FS1")->Find("NEWQ", kQueue), nullptr);
    // Records are per queue and port: the seeded Q1 and Q3 on port 1, plus Q1 on port 3, which
    // took the place of its port 2 assignment.
    EXPECT_EQ(
        testsupport::ReadBytes(Path(std::string("servers/FS1/volumes/") + kFolder1 + "/ROUTING")),
        RoutingRecord("FS1", "Q1", 1) + RoutingRecord("FS1", "Q3", 1) +
            RoutingRecord("FS1", "Q1", 3));
}

// The Bindery page's trees from the keyboard: their labels' letters lead to
// them (Alt+A is shared with "&Apply", so it may take two presses), Right
// opens a collapsed server, and Enter in a tree is the sheet's.
TEST_F(NetWarePagesGuiTest, BinderyTreesFromTheKeyboard) {
    auto p = Unit(5, 2);
    p.portCount = 3;
    StartSheetUnit(p);
    CConfigPropSheet sheet("Print Server Configuration - " + address);
    ASSERT_EQ(sheet.Init(&target, 1, 0), 0);
    auto* bindery = BinderyPage(sheet);
    ASSERT_NE(bindery, nullptr);
    ui.ExpectDialog(0, [&](CDialog& d) {
        auto& s = static_cast<CPropertySheet&>(d);
        ASSERT_TRUE(s.SetActivePage(bindery));
        // Keyboard shortcuts and focus only work in an active window, so the sheet is shown and
        // activated before any key is pressed.
        d.GetWidget()->show();
        d.GetWidget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.GetWidget()));
        EXPECT_EQ(bindery->GetDlgItemText(B::IDC_AVAILABLE_LABEL), "&Available:");
        EXPECT_EQ(bindery->GetDlgItemText(B::IDC_SELECTED_LABEL), "&Selected:");
        CTreeCtrl& available = Tree(*bindery, B::IDC_AVAILABLE);
        CTreeCtrl& selected = Tree(*bindery, B::IDC_SELECTED);
        auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        };
        press(Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), selected.GetWidget());
        // Alt+A may first reach the sheet's Apply button, so it is pressed at most twice until the
        // Available tree has focus.
        for (int i = 0; i < 2 && QApplication::focusWidget() != available.GetWidget(); ++i)
            press(Qt::Key_A, Qt::AltModifier);
        ASSERT_EQ(QApplication::focusWidget(), available.GetWidget());
        HTREEITEM fs1 = Item(available, {"FS1"});
        ASSERT_NE(fs1, nullptr);
        // FS1 must have children, or Right would have nothing to expand.
        ASSERT_NE(available.GetChildItem(fs1), nullptr);
        available.Expand(fs1, TVE_COLLAPSE);
        available.SelectItem(fs1);
        press(Qt::Key_Right);
        EXPECT_TRUE(available.GetItemState(fs1, TVIS_EXPANDED) & TVIS_EXPANDED);
        // Right only expands the server and keeps it selected; it does not move to its first
        // child.
        EXPECT_EQ(available.GetSelectedItem(), fs1);
        // After Create was used, Enter in a tree is the sheet's OK, not Create
        // again; Create left by Cancel changed nothing, so OK asks nothing.
        ui.ExpectDialog(CCreateQueueModel::IDD, IDCANCEL);
        uiinput::ClickButton(*bindery->GetDlgItem(B::IDC_CREATE));
        ui.Verify();
        available.GetWidget()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Return);
    });
    // IDOK comes from the Enter pressed in the tree. No 3126 box is queued because nothing
    // changed.
    EXPECT_EQ(sheet.DoModal(), IDOK);
    ui.Verify();
}

// Bindery names in the ANSI code page (octets that are no UTF-8): each
// reads as the same text in the Bindery page's combo and trees, Create Queue
// and both font queue dialogs, and a name chosen there is used, assigned,
// made a font queue and written to the unit as its own octets.
TEST_F(NetWarePagesGuiTest, AnsiQueueNamesReadAlikeAndGoBackAsTheirOctets) {
    // Names given as single octets in the ANSI code page, which are not valid UTF-8.
    const std::string font = "F\xD6NT", serviced = "Q\xC9\xE9", added = "Q\xD6";
    // FS1 gets three ANSI-named queues, and the serviced one already lists PS1 in Q_SERVERS.
    World().server("FS1").queue(font).queue(serviced).queue(added).member(
        serviced, kQueue, "Q_SERVERS", "PS1", kPrintServer);
    // A second server whose own name is in the code page, so the server combo and Create are
    // exercised with an ANSI name too.
    World().server("FS\xC9").queue("QX").attach("FS\xC9", "SUPERVISOR");
    auto p = Unit(5, 2);
    p.portCount = 2;
    StartSheetUnit(p);
    CConfigPropSheet sheet("Print Server Configuration - " + address);
    InitSheet(sheet);
    if (HasFatalFailure()) return;
    // The UTF-8 spellings of the same three names, which is how the widgets show them.
    const char* const fontShown = "F\xC3\x96NT";
    const char* const servicedShown = "Q\xC3\x89\xC3\xA9";
    const char* const addedShown = "Q\xC3\x96";

    ui.ExpectDialog(0, [&](CDialog& d) {
        auto& s = static_cast<CPropertySheet&>(d);
        ASSERT_TRUE(s.SetActivePage(bindery));
        CTreeCtrl& available = Tree(*bindery, B::IDC_AVAILABLE);
        CTreeCtrl& selected = Tree(*bindery, B::IDC_SELECTED);
        EXPECT_NE(Item(available, {"FS1", fontShown}), nullptr);
        EXPECT_NE(Item(available, {"FS\xC3\x89", "QX"}), nullptr);
        EXPECT_GE(bindery->GetComboBox(B::IDC_SERVER)->FindStringExact(-1, "FS\xC3\x89"), 0);
        // The serviced queue is already under Port 1 when the page opens, so reading the existing
        // assignment converted the name as well.
        EXPECT_NE(Item(selected, {"Port 1", "FS1", servicedShown}), nullptr);
        // ">>" the third one to port 2, by mouse.
        HTREEITEM queue = Item(available, {"FS1", addedShown});
        ASSERT_NE(queue, nullptr);
        uiinput::ClickTreeItem(available, queue);
        uiinput::ClickTreeItem(selected, Item(selected, {"Port 2"}));
        uiinput::ClickButton(*bindery->GetButton(B::IDC_ADD));
        EXPECT_NE(Item(selected, {"Port 2", "FS1", addedShown}), nullptr);
        // Create offers that server by its text and makes the queue in its bindery.
        ui.ExpectDialog(CCreateQueueModel::IDD, [](CDialog& create) {
            CComboBox* servers = create.GetComboBox(CCreateQueueModel::IDC_SERVER);
            // The server is found by its UTF-8 text; Create must map it back to the octet name to
            // reach that bindery.
            const int at = servers->FindStringExact(-1, "FS\xC3\x89");
            ASSERT_GE(at, 0);
            uiinput::ChooseComboItem(*servers, at);
            QWidget* name = create.GetDlgItem(CCreateQueueModel::IDC_QUEUE_NAME)->GetWidget();
            name->setFocus();
            QTest::keyClicks(name, "NEWQ");
            uiinput::ClickButton(*create.GetButton(IDOK));
        });
        uiinput::ClickButton(*bindery->GetButton(B::IDC_CREATE));
        EXPECT_NE(Item(available, {"FS\xC3\x89", "NEWQ"}), nullptr);

        // The NetWare page: port 1's PCL font queue through both dialogs.
        ASSERT_TRUE(s.SetActivePage(netware));
        uiinput::ClickButton(*netware->GetButton(N::IDC_FONT_DOWNLOAD));
        ui.ExpectDialog(CFontDownloadQueuesModel::IDD, [&](CDialog& fonts) {
            ui.ExpectDialog(CSelectFontQueueModel::IDD, [&](CDialog& pick) {
                CListBox* list = pick.GetListBox(CSelectFontQueueModel::IDC_QUEUES);
                const int row = list->FindStringExact(-1, fontShown);
                ASSERT_GE(row, 0);
                uiinput::ClickRow(*list, row);
                uiinput::ClickButton(*pick.GetButton(IDOK));
            });
            uiinput::ClickButton(*fonts.GetButton(CFontDownloadQueuesModel::IDC_PCL_BROWSE));
            // The pick dialog hands its UTF-8 text to the font dialog unchanged.
            EXPECT_EQ(fonts.GetDlgItemText(CFontDownloadQueuesModel::IDC_PCL), fontShown);
            uiinput::ClickButton(*fonts.GetButton(IDOK));
        });
        uiinput::ClickButton(*netware->GetButton(N::IDC_SELECT_FONT_QUEUES));
        ui.ExpectBox(3126, IDOK);  // "Save changes and reset print server?"
        s.PressButton(PSBTN_OK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    ui.Verify();

    // The unit receives the original octets, not the UTF-8 spelling shown on screen.
    EXPECT_EQ(Value(".6.3.2.4.10.1.5.1"), font);
    netsim::World w = Stored();
    netsim::Server* fs1 = w.FindServer("FS1");
    auto servers = [&](const std::string& name) {
        std::vector<std::string> names;
        if (auto* q = fs1->Find(name, kQueue))
            if (auto* prop = q->FindProperty("Q_SERVERS"))
                for (uint32_t id : prop->members) names.push_back(fs1->Find(id)->name);
        return names;
    };
    EXPECT_EQ(servers(added), std::vector<std::string>{"PS1"});
    EXPECT_EQ(servers(font), std::vector<std::string>{"PS1"});
    EXPECT_EQ(servers(serviced), std::vector<std::string>{"PS1"});
    const std::string routing =
        testsupport::ReadBytes(Path(std::string("servers/FS1/volumes/") + kFolder1 + "/ROUTING"));
    // The routing record for port 2 is written with the added queue's octet name.
    EXPECT_NE(routing.find(RoutingRecord("FS1", added, 2)), std::string::npos);
    // NEWQ was created in the bindery of the server whose name is in octets.
    EXPECT_NE(w.FindServer("FS\xC9")->Find("NEWQ", kQueue), nullptr);
}

// Queue names typed from nothing go to the bindery, and from there to the
// unit, in the ANSI code page the bindery's other clients read them in.
TEST_F(NetWarePagesGuiTest, TypedQueueNamesGoOutInTheAnsiCodePage) {
    auto p = Unit(5, 2);
    p.portCount = 2;
    StartSheetUnit(p);
    CConfigPropSheet sheet("Print Server Configuration - " + address);
    InitSheet(sheet);
    if (HasFatalFailure()) return;
    // UTF-8 text as typed. The bindery and the unit should receive the code-page octets for the
    // same letters.
    const char* const office = "B\xC3\xBCr\xC3\xB6";
    const char* const fonts = "S\xC3\xA4tze";
    // Queues the Create Queue script that types the given name. It must be called before the click
    // that opens Create.
    auto create = [&](const char* typed) {
        ui.ExpectDialog(CCreateQueueModel::IDD, [typed](CDialog& d) {
            QWidget* name = d.GetDlgItem(CCreateQueueModel::IDC_QUEUE_NAME)->GetWidget();
            name->setFocus();
            uiinput::TypeText(name, QString::fromUtf8(typed));
            uiinput::ClickButton(*d.GetButton(IDOK));
        });
    };
    ui.ExpectDialog(0, [&](CDialog& d) {
        auto& s = static_cast<CPropertySheet&>(d);
        ASSERT_TRUE(s.SetActivePage(bindery));
        CTreeCtrl& available = Tree(*bindery, B::IDC_AVAILABLE);
        uiinput::ClickTreeItem(available, Item(available, {"FS1"}));
        create(office);
        uiinput::ClickButton(*bindery->GetButton(B::IDC_CREATE));
        EXPECT_NE(Item(available, {"FS1", office}), nullptr);
        // Port 2's PCL font queue made in the font queue picker.
        ASSERT_TRUE(s.SetActivePage(netware));
        // Index 1 of the port combo is port 2, so the font queues chosen below belong to port 2.
        uiinput::ChooseComboItem(*netware->GetComboBox(N::IDC_PORT), 1);
        uiinput::ClickButton(*netware->GetButton(N::IDC_FONT_DOWNLOAD));
        ui.ExpectDialog(CFontDownloadQueuesModel::IDD, [&](CDialog& queues) {
            ui.ExpectDialog(CSelectFontQueueModel::IDD, [&](CDialog& pick) {
                create(fonts);
                uiinput::ClickButton(*pick.GetButton(CSelectFontQueueModel::IDC_CREATE));
                CListBox* list = pick.GetListBox(CSelectFontQueueModel::IDC_QUEUES);
                // A queue made from the picker is added to its list and becomes the selection.
                EXPECT_EQ(list->GetCurSel(), list->FindStringExact(-1, fonts));
                uiinput::ClickButton(*pick.GetButton(IDOK));
            });
            uiinput::ClickButton(*queues.GetButton(CFontDownloadQueuesModel::IDC_PCL_BROWSE));
            EXPECT_EQ(queues.GetDlgItemText(CFontDownloadQueuesModel::IDC_PCL), fonts);
            uiinput::ClickButton(*queues.GetButton(IDOK));
        });
        uiinput::ClickButton(*netware->GetButton(N::IDC_SELECT_FONT_QUEUES));
        ui.ExpectBox(3126, IDOK);
        s.PressButton(PSBTN_OK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    ui.Verify();
    netsim::World w = Stored();
    netsim::Server* fs1 = w.FindServer("FS1");
    ASSERT_NE(fs1, nullptr);
    // Both names are stored as single code-page octets, not as their UTF-8 bytes.
    EXPECT_NE(fs1->Find("B\xFCr\xF6", kQueue), nullptr);
    EXPECT_NE(fs1->Find("S\xE4tze", kQueue), nullptr);
    // Port 2's PCL column holds the octet name.
    EXPECT_EQ(Value(".6.3.2.4.10.1.5.2"), "S\xE4tze");
}

// An edited print-server name goes to the unit and the bindery in the code
// the unit's name was read in; with a letter that code lacks, as UTF-8.
TEST_F(NetWarePagesGuiTest, AnEditedAnsiPrintServerNameKeepsItsCode) {
    // The print server's name in code-page octets. It is both the unit's name and a Q2 server in
    // the reseeded world.
    const std::string held = "PS\xC9\xE9";
    struct Row {
        const char* name;
        Qt::Key key;
        QString typed;
        std::string sent;
    };
    // Key_unknown with text sends a character that has no key of its own. A letter outside the
    // code page makes the whole name go out as UTF-8, including its existing letters.
    const Row rows[] = {
        {"a letter of the code page", Qt::Key_2, QStringLiteral("2"), held + "2"},
        {"a letter it lacks", Qt::Key_unknown, QString(QChar(0x0100)),
         "PS\xC3\x89\xC3\xA9\xC4\x80"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row reseeds the world, so the print server starts under the held name and has not
        // yet been renamed.
        ReseedWorld([&](netsim::NetSimBuilder& b) {
            SeedNetWareWorld(b)
                .server("FS1")
                .printServer(held, 0x77)
                .member("Q2", kQueue, "Q_SERVERS", held, kPrintServer);
        });
        auto p = Unit(5, 2);
        p.values[".6.3.2.4.4.0"] = held;
        StartSheetUnit(p);
        RunSheetWithOk([&](CPropertySheet& s, CNetWarePage&, CNetWareBinderyPage& page) {
            ASSERT_TRUE(s.SetActivePage(&page));
            // The page shows the octet name as UTF-8.
            EXPECT_EQ(page.GetDlgItemText(B::IDC_NAME), "PS\xC3\x89\xC3\xA9");
            QWidget* name = page.GetDlgItem(B::IDC_NAME)->GetWidget();
            name->setFocus();
            // End puts the cursor after the last letter, so the typed character is appended to the
            // name.
            QTest::keyClick(name, Qt::Key_End);
            QTest::sendKeyEvent(QTest::Click, name, r.key, r.typed, Qt::NoModifier);
        });
        EXPECT_EQ(Value(".6.3.2.4.4.0"), r.sent);
        netsim::World w = Stored();
        netsim::Server* fs1 = w.FindServer("FS1");
        // The renamed print server is found under the name that was sent, and it is still a member
        // of Q2's Q_SERVERS.
        const auto* ps = fs1->Find(r.sent, kPrintServer);
        ASSERT_NE(ps, nullptr);
        std::vector<uint32_t> members = fs1->Find("Q2", kQueue)->FindProperty("Q_SERVERS")->members;
        EXPECT_NE(std::find(members.begin(), members.end(), ps->id), members.end());
    }
}

// F1 on either page opens that page's own help topic.
TEST_F(NetWarePagesGuiTest, F1OpensEachPagesOwnHelpTopic) {
    StartSheetUnit(Unit(5, 2));
    CConfigPropSheet sheet("Print Server Configuration - " + address);
    InitSheet(sheet);
    if (HasFatalFailure()) return;
    struct Row {
        CPropertyPage* page;
        int control;
        const char* title;
    };
    const Row rows[] = {{netware, N::IDC_SCAN_TIME, "NetWare"},
                        {bindery, B::IDC_NAME, "NetWare Bindery"}};
    std::vector<DWORD_PTR> asked;
    ui.ExpectDialog(0, [&](CDialog& d) {
        auto& s = static_cast<CPropertySheet&>(d);
        for (const Row& r : rows) {
            ASSERT_TRUE(s.SetActivePage(r.page));
            // Counts requests before the key, so each F1 must add exactly one.
            const size_t before = ui.HelpRequests().size();
            QTest::keyClick(r.page->GetDlgItem(r.control)->GetWidget(), Qt::Key_F1);
            ASSERT_EQ(ui.HelpRequests().size(), before + 1) << r.title;
            // The request data is the help id that HelpPageName turns into a file name.
            asked.push_back(ui.HelpRequests().back().data);
        }
        s.PressButton(PSBTN_CANCEL);
    });
    sheet.DoModal();
    ui.Verify();
    ASSERT_EQ(asked.size(), std::size(rows));
    for (size_t i = 0; i < asked.size(); ++i) {
        SCOPED_TRACE(rows[i].title);
        const std::string html =
            testsupport::ReadBytes(std::string(CORVANE_HELP_DIR) + "/" +
                                   res::HelpPageName(static_cast<unsigned>(asked[i])));
        EXPECT_NE(html.find("<title>" + std::string(rows[i].title) + "</title>"), std::string::npos)
            << html;
    }
}

TEST_F(NetWarePagesGuiTest, LayoutWalkOverBothPagesAndTheirDialogs) {
    auto p = Unit(5, 2);
    p.portCount = 3;
    StartSheetUnit(p);
    CConfigPropSheet sheet("Print Server Configuration - " + address);
    InitSheet(sheet);
    if (HasFatalFailure()) return;
    ui.ExpectDialog(0, [&](CDialog& d) {
        auto& s = static_cast<CPropertySheet&>(d);
        // Walks the whole sheet's layout before any page is changed.
        layoutwalk::ExpectCleanSheet(s, "Configuration with NetWare");
        ASSERT_TRUE(s.SetActivePage(netware));
        ui.ExpectDialog(CAdvNetWareModel::IDD, [](CDialog& adv) {
            layoutwalk::ExpectCleanLayout(adv, "Advanced NetWare Configuration");
            adv.EndDialog(IDCANCEL);
        });
        netware->GetButton(N::IDC_ADVANCED)->Click();
        // Checking font download enables the button that opens the font dialogs.
        netware->GetButton(N::IDC_FONT_DOWNLOAD)->Click();
        ui.ExpectDialog(CFontDownloadQueuesModel::IDD, [&](CDialog& fonts) {
            layoutwalk::ExpectCleanLayout(fonts, "Font Download Queues");
            ui.ExpectDialog(CSelectFontQueueModel::IDD, [&](CDialog& pick) {
                layoutwalk::ExpectCleanLayout(pick, "Select Font Queue");
                ui.ExpectDialog(CCreateQueueModel::IDD, [](CDialog& create) {
                    layoutwalk::ExpectCleanLayout(create, "Create Queue");
                    create.EndDialog(IDCANCEL);
                });
                // Create opens from inside the picker, so all three nested dialogs are walked in
                // one go.
                pick.GetButton(CSelectFontQueueModel::IDC_CREATE)->Click();
                pick.EndDialog(IDCANCEL);
            });
            fonts.GetButton(CFontDownloadQueuesModel::IDC_POSTSCRIPT_BROWSE)->Click();
            fonts.EndDialog(IDCANCEL);
        });
        netware->GetButton(N::IDC_SELECT_FONT_QUEUES)->Click();
        ASSERT_TRUE(s.SetActivePage(bindery));
        // A queue under a port must be selected so that Reassign opens the Queue Output Port
        // dialog.
        Select(*bindery, B::IDC_SELECTED, {"Port 1", "FS1", "Q1"});
        ui.ExpectDialog(CQueueOutputPortModel::IDD, [](CDialog& port) {
            layoutwalk::ExpectCleanLayout(port, "Queue Output Port");
            port.EndDialog(IDCANCEL);
        });
        bindery->GetButton(B::IDC_REASSIGN)->Click();
        // Cancel closes the sheet without saving, so no 3126 box is queued.
        s.PressButton(PSBTN_CANCEL);
    });
    sheet.DoModal();
    ui.Verify();
}

}  // namespace
