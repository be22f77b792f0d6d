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
#include "tests/netware/netware_sheet_fixture.h"

using namespace nwtest;
using B = CNetWareBinderyModel;
using N = CNetWarePageModel;

namespace {

const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

using NetWarePagesGuiTest = NetWareSheetTest;

TEST_F(NetWarePagesGuiTest, QueuesAndFontQueuesSavedWithOk) {
    auto p = Unit(5, 2);
    p.portCount = 3;
    p.values[".6.3.2.4.10.1.5.1"] = "FS1";  // variable 10: port 1's PCL column names the server
    StartSheetUnit(p);
    CConfigPropSheet sheet("Print Server Configuration - " + address);
    ASSERT_EQ(sheet.Init(&target, 1, 0), 0);
    auto* netware = NetWarePage(sheet);
    auto* bindery = BinderyPage(sheet);
    ASSERT_TRUE(netware && bindery);

    ui.ExpectDialog(0, [&](CDialog& d) {
        auto& s = static_cast<CPropertySheet&>(d);
        ASSERT_TRUE(s.SetActivePage(bindery));
        // ">>" Q1 to port 2.
        Select(*bindery, B::IDC_AVAILABLE, {"FS1", "Q1"});
        Select(*bindery, B::IDC_SELECTED, {"Port 2"});
        bindery->GetButton(B::IDC_ADD)->Click();
        ASSERT_NE(Item(Tree(*bindery, B::IDC_SELECTED), {"Port 2", "FS1", "Q1"}), nullptr);
        // Create NEWQ and assign it (the selection stays under port 2).
        ui.ExpectDialog(CCreateQueueModel::IDD, [](CDialog& create) {
            create.SetDlgItemText(CCreateQueueModel::IDC_QUEUE_NAME, "NEWQ");
            create.GetButton(IDOK)->Click();
        });
        bindery->GetButton(B::IDC_CREATE)->Click();
        ASSERT_EQ(Tree(*bindery, B::IDC_AVAILABLE).GetItemText(Tree(*bindery, B::IDC_AVAILABLE).GetSelectedItem()),
                  "NEWQ");
        bindery->GetButton(B::IDC_ADD)->Click();
        ASSERT_NE(Item(Tree(*bindery, B::IDC_SELECTED), {"Port 2", "FS1", "NEWQ"}), nullptr);
        // Reassign Q1 to port 3.
        Select(*bindery, B::IDC_SELECTED, {"Port 2", "FS1", "Q1"});
        ui.ExpectDialog(CQueueOutputPortModel::IDD, [](CDialog& port) {
            uiinput::ClickRow(*port.GetListBox(CQueueOutputPortModel::IDC_PORTS), 2);
            port.GetButton(IDOK)->Click();
        });
        bindery->GetButton(B::IDC_REASSIGN)->Click();
        ASSERT_NE(Item(Tree(*bindery, B::IDC_SELECTED), {"Port 3", "FS1", "Q1"}), nullptr);
        // "<<" NEWQ.
        Select(*bindery, B::IDC_SELECTED, {"Port 2", "FS1", "NEWQ"});
        bindery->GetButton(B::IDC_REMOVE)->Click();
        EXPECT_EQ(Item(Tree(*bindery, B::IDC_SELECTED), {"Port 2", "FS1"}), nullptr);

        // NetWare page: port 1's PCL font queue through both font dialogs.
        ASSERT_TRUE(s.SetActivePage(netware));
        EXPECT_EQ(netware->Model().m_strPclQueue, "");  // the server's name is not a queue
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
        s.PressButton(PSBTN_OK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    ui.Verify();

    EXPECT_EQ(Value(".6.3.2.4.3.0"), "2");
    EXPECT_EQ(Value(".6.3.2.4.9.1.2.1"), "FS1");
    EXPECT_EQ(Value(".6.3.2.4.10.1.5.1"), "FONTQ");
    EXPECT_EQ(Value(".6.3.2.4.10.1.4.1"), "2");
    netsim::World w = Stored();
    auto servers = [&](const char* queue) {
        std::vector<std::string> names;
        netsim::Server* fs1 = w.FindServer("FS1");
        if (auto* q = fs1->Find(queue, kQueue))
            if (auto* prop = q->FindProperty("Q_SERVERS"))
                for (uint32_t id : prop->members) names.push_back(fs1->Find(id)->name);
        return names;
    };
    EXPECT_EQ(servers("Q1"), std::vector<std::string>{"PS1"});
    EXPECT_EQ(servers("FONTQ"), std::vector<std::string>{"PS1"});
    EXPECT_TRUE(servers("NEWQ").empty());
    EXPECT_NE(w.FindServer("FS1")->Find("NEWQ", kQueue), nullptr);
    EXPECT_EQ(testsupport::ReadBytes(Path(std::string("servers/FS1/volumes/") + kFolder1 + "/ROUTING")),
              RoutingRecord("FS1", "Q1", 1) + RoutingRecord("FS1", "Q3", 1) + RoutingRecord("FS1", "Q1", 3));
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
        for (int i = 0; i < 2 && QApplication::focusWidget() != available.GetWidget(); ++i)
            press(Qt::Key_A, Qt::AltModifier);
        ASSERT_EQ(QApplication::focusWidget(), available.GetWidget());
        HTREEITEM fs1 = Item(available, {"FS1"});
        ASSERT_NE(fs1, nullptr);
        ASSERT_NE(available.GetChildItem(fs1), nullptr);
        available.Expand(fs1, TVE_COLLAPSE);
        available.SelectItem(fs1);
        press(Qt::Key_Right);
        EXPECT_TRUE(available.GetItemState(fs1, TVIS_EXPANDED) & TVIS_EXPANDED);
        EXPECT_EQ(available.GetSelectedItem(), fs1);
        // After Create was used, Enter in a tree is the sheet's OK (which asks,
        // a page button having been pressed), not Create again.
        ui.ExpectDialog(CCreateQueueModel::IDD, IDCANCEL);
        uiinput::ClickButton(*bindery->GetDlgItem(B::IDC_CREATE));
        ui.Verify();
        available.GetWidget()->setFocus(Qt::TabFocusReason);
        ui.ExpectBox(3126, IDCANCEL);
        press(Qt::Key_Return);
        ui.Verify();
        s.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    ui.Verify();
}

TEST_F(NetWarePagesGuiTest, LayoutWalkOverBothPagesAndTheirDialogs) {
    auto p = Unit(5, 2);
    p.portCount = 3;
    StartSheetUnit(p);
    CConfigPropSheet sheet("Print Server Configuration - " + address);
    ASSERT_EQ(sheet.Init(&target, 1, 0), 0);
    auto* netware = NetWarePage(sheet);
    auto* bindery = BinderyPage(sheet);
    ASSERT_TRUE(netware && bindery);
    ui.ExpectDialog(0, [&](CDialog& d) {
        auto& s = static_cast<CPropertySheet&>(d);
        layoutwalk::ExpectCleanSheet(s, "Configuration with NetWare");
        ASSERT_TRUE(s.SetActivePage(netware));
        ui.ExpectDialog(CAdvNetWareModel::IDD, [](CDialog& adv) {
            layoutwalk::ExpectCleanLayout(adv, "Advanced NetWare Configuration");
            adv.EndDialog(IDCANCEL);
        });
        netware->GetButton(N::IDC_ADVANCED)->Click();
        netware->GetButton(N::IDC_FONT_DOWNLOAD)->Click();
        ui.ExpectDialog(CFontDownloadQueuesModel::IDD, [&](CDialog& fonts) {
            layoutwalk::ExpectCleanLayout(fonts, "Font Download Queues");
            ui.ExpectDialog(CSelectFontQueueModel::IDD, [&](CDialog& pick) {
                layoutwalk::ExpectCleanLayout(pick, "Select Font Queue");
                ui.ExpectDialog(CCreateQueueModel::IDD, [](CDialog& create) {
                    layoutwalk::ExpectCleanLayout(create, "Create Queue");
                    create.EndDialog(IDCANCEL);
                });
                pick.GetButton(CSelectFontQueueModel::IDC_CREATE)->Click();
                pick.EndDialog(IDCANCEL);
            });
            fonts.GetButton(CFontDownloadQueuesModel::IDC_POSTSCRIPT_BROWSE)->Click();
            fonts.EndDialog(IDCANCEL);
        });
        netware->GetButton(N::IDC_SELECT_FONT_QUEUES)->Click();
        ASSERT_TRUE(s.SetActivePage(bindery));
        Select(*bindery, B::IDC_SELECTED, {"Port 1", "FS1", "Q1"});
        ui.ExpectDialog(CQueueOutputPortModel::IDD, [](CDialog& port) {
            layoutwalk::ExpectCleanLayout(port, "Queue Output Port");
            port.EndDialog(IDCANCEL);
        });
        bindery->GetButton(B::IDC_REASSIGN)->Click();
        s.PressButton(PSBTN_CANCEL);
    });
    sheet.DoModal();
    ui.Verify();
}

}  // namespace
