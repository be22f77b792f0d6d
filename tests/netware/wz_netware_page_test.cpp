// The wizard's NetWare page in the wizard, offscreen, on an unconfigured
// simulated unit: NDS chosen, a printer dragged from the directory tree onto
// a port with mouse events, presses and right clicks selecting in either
// tree, the print server made at Next, and Finish writes the directory, the
// unit's NDS settings and resets it.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <thread>

#include "access/env/error_report.h"
#include "config/sheet/config_pause.h"
#include "config/sheet/config_sheet_factories.h"
#include "config/wizard/wz_wizard_sheet.h"
#include "netware/wizard/nw_wizard_dialogs.h"
#include "netware/wizard/wz_netware_dlg.h"
#include "platform/netpath/network_file.h"
#include "platform/ui/bars/menu.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/image_list.h"
#include "platform/ui/controls/tree_ctrl.h"
#include "platform/ui/testing/layout_walk.h"
#include "platform/ui/testing/user_input.h"
#include "res/resource_ids.h"
#include "res/string_ids_netware.h"
#include "res/string_ids_nwwizard.h"
#include "tests/access/mib_sim_fixture.h"
#include "tests/netware/nw_wizard_world.h"
#include "tests/platform/ui/ui_test_util.h"
#include "vines/wz_banyan_dlg.h"

namespace {

const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);
constexpr const char* kDefaultPs = "MORVS1234567_PS.SALES.ACME";

class WzNetwarePageTest : public SimUnitTest, public NwSimWorld {
protected:
    void SetUp() override {
        SetUpWorld();
        ndstest::SeedNdsWorld(World());
        wztest::AddWizardObjects(World());
        Seed();
        auto p = *sim::FindProfile("matrix-5-6-5-3");
        p.portCount = 3;
        p.values[".6.3.2.4.3.0"] = "3";
        p.values[".1.5.0"] = "S1234567";
        StartUnitOf(p);
        unit->SetResetSilence(std::chrono::milliseconds(200));
        target.pWaitDlg = &m_wait;
        g_nResetTimeout = 2;
        m_oldPause = SetConfigPause([](DWORD) {});
        m_oldSlot = ConfigSheetFactories().wzNetWare;
        ConfigSheetFactories().wzNetWare = [] { return std::make_unique<CWzNetwareDlg>(); };
    }
    void TearDown() override {
        ConfigSheetFactories().wzNetWare = m_oldSlot;
        SetConfigPause(m_oldPause);
        g_nResetTimeout = 40;
        SimUnitTest::TearDown();
    }
    static UINT Active(CWzWizardSheet& sheet) {
        CPropertyPage* p = sheet.GetActivePage();
        return p ? p->GetTemplateId() : 0;
    }
    // Next up to the NetWare page, shown large enough for its trees' items
    // to have places; null (a failure added) when it is not reached.
    static CWzNetwareDlg* ToNetWarePage(CWzWizardSheet& sheet) {
        for (int i = 0; i < 6 && Active(sheet) != IDD_WZ_NETWARE; ++i)
            sheet.PressButton(PSBTN_NEXT);
        EXPECT_EQ(Active(sheet), IDD_WZ_NETWARE);
        sheet.GetWidget()->resize(1000, 700);
        sheet.GetWidget()->show();
        auto* page = dynamic_cast<CWzNetwareDlg*>(sheet.GetActivePage());
        EXPECT_NE(page, nullptr);
        return page;
    }
    static HTREEITEM Child(CTreeCtrl* tree, HTREEITEM parent, const std::string& text) {
        for (HTREEITEM h = parent ? tree->GetChildItem(parent) : tree->GetRootItem(); h;
             h = tree->GetNextSiblingItem(h))
            if (tree->GetItemText(h) == text) return h;
        return nullptr;
    }
    static QPoint Center(CTreeCtrl* tree, HTREEITEM item) {
        QRect r;
        tree->GetItemRect(item, &r, TRUE);
        return r.center();
    }
    // Press on the item, move past the drag distance and over the port
    // tree's item, release there: all on the source tree, which holds the mouse.
    static void Drag(CTreeCtrl* from, HTREEITEM item, CTreeCtrl* to, HTREEITEM target) {
        QWidget* vp = from->GetViewport();
        const QPoint start = Center(from, item);
        const QPoint over = vp->mapFromGlobal(to->GetViewport()->mapToGlobal(Center(to, target)));
        uitest::Press(vp, start);
        uitest::MoveHeld(vp, start + QPoint(12, 0));
        uitest::MoveHeld(vp, over);
        EXPECT_TRUE(CImageList::IsDragging());
        uitest::Release(vp, over);
        EXPECT_FALSE(CImageList::IsDragging());
    }
    // Bindery chosen on the NetWare page, FS1's queue shown as `queue`
    // dragged onto port 1, then Next to the Finish page.
    static void BinderyQueueOnPortOneToFinish(CWzWizardSheet& sheet, const std::string& queue) {
        CWzNetwareDlg* page = ToNetWarePage(sheet);
        ASSERT_NE(page, nullptr);
        QWidget* radio = page->GetDlgItem(CWzNetwareModel::IDC_BINDERY)->GetWidget();
        uitest::Click(radio, QPoint(8, radio->height() / 2));
        CTreeCtrl* objects = page->GetObjectTree();
        CTreeCtrl* ports = page->GetPortTree();
        HTREEITEM fs1 = Child(objects, nullptr, "FS1");
        ASSERT_NE(fs1, nullptr);
        objects->Expand(fs1, TVE_EXPAND);
        HTREEITEM item = Child(objects, fs1, queue);
        ASSERT_NE(item, nullptr);
        objects->EnsureVisible(item);
        QCoreApplication::processEvents();
        HTREEITEM port1 = ports->GetChildItem(ports->GetRootItem());
        ASSERT_NE(port1, nullptr);
        Drag(objects, item, ports, port1);
        EXPECT_NE(Child(ports, Child(ports, port1, "FS1"), queue), nullptr);
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        for (int i = 0; i < 4 && Active(sheet) != IDD_WZ_FINISH; ++i)
            ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(Active(sheet), IDD_WZ_FINISH);
    }
    std::vector<std::string> Values(const std::string& object, uint32_t attribute) const {
        return wztest::StoredValues(Stored(), object, attribute);
    }
    bool HasObject(const std::string& dn, const std::string& className) const {
        netsim::World w = Stored();
        for (auto& t : w.trees)
            if (const netsim::DirObject* o = t.Find(dn)) return o->className == className;
        return false;
    }

    CPleaseWaitDlg m_wait{0, FALSE};
    CScriptedUiHooks m_ui;
    std::function<void(DWORD)> m_oldPause;
    std::function<std::unique_ptr<CWzNetwarePageBase>()> m_oldSlot;
};

// The wizard keeps one size from run to run, that of the largest page it can
// hold, whichever pages the unit gives this run: with the NetWare and Banyan
// pages, without NetWare, and on units without VINES or without either. No
// page is cut, and the size stays while the pages are walked.
TEST_F(WzNetwarePageTest, TheWizardKeepsOneSizeWhicheverPagesARunHas) {
    auto oldBanyan = ConfigSheetFactories().wzBanyan;
    ConfigSheetFactories().wzBanyan = [] { return std::make_unique<CWzBanyanDlg>(); };
    struct Run {
        const char* name;
        int netWare;
        const char* protocols;
        int pages;
    };
    const Run runs[] = {{"NetWare and VINES", 1, "1:TCP/IP,2:NetWare,3:VINES,5:EtherTalk", 7},
                        {"NetWare left out", 0, "1:TCP/IP,2:NetWare,3:VINES,5:EtherTalk", 6},
                        {"no VINES", 1, "1:TCP/IP,2:NetWare,5:EtherTalk", 6},
                        {"neither", 1, "1:TCP/IP,5:EtherTalk", 5}};
    std::vector<QSize> sizes;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        auto p = *sim::FindProfile("matrix-5-6-5-3");
        p.portCount = 3;
        p.values[".6.3.2.4.3.0"] = "3";
        std::string error;
        auto table = sim::ParseProfile(std::string("protocols=") + run.protocols + "\n", &error);
        ASSERT_TRUE(table.has_value()) << error;
        p.protocols = table->protocols;
        StartUnitOf(p);
        target.pWaitDlg = &m_wait;
        CWzWizardSheet sheet("Wizard");
        m_ui.ExpectDialog(0, [&](CDialog& d) {
            EXPECT_EQ(sheet.GetPageCount(), run.pages);
            QWidget* w = d.GetWidget();
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
            sizes.push_back(w->size());
            layoutwalk::ExpectCleanSheet(sheet, run.name);
            EXPECT_EQ(w->size(), sizes.back()) << "the size changed between pages";
            ASSERT_TRUE(sheet.PressButton(PSBTN_CANCEL));
        });
        EXPECT_EQ(sheet.Run(&target, run.netWare), 0);
        m_ui.Verify();
    }
    ConfigSheetFactories().wzBanyan = oldBanyan;
    ASSERT_EQ(sizes.size(), std::size(runs));
    for (size_t i = 1; i < sizes.size(); ++i)
        EXPECT_EQ(sizes[i], sizes[0])
            << runs[i].name << ": " << sizes[i].width() << "x" << sizes[i].height() << " against "
            << sizes[0].width() << "x" << sizes[0].height();
}

// The create button names what it creates: a printer object in NDS mode, a
// bindery queue in bindery mode.
TEST_F(WzNetwarePageTest, TheCreateButtonFollowsTheChosenMode) {
    for (int mode : {CWzNetwareModel::IDC_NDS, CWzNetwareModel::IDC_BINDERY}) {
        SCOPED_TRACE(mode);
        CWzWizardSheet sheet("Print Server Configuration - " + address);
        m_ui.ExpectDialog(0, [&](CDialog&) {
            for (int i = 0; i < 6 && Active(sheet) != IDD_WZ_NETWARE; ++i)
                ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
            ASSERT_EQ(Active(sheet), IDD_WZ_NETWARE);
            sheet.GetWidget()->show();
            CPropertyPage* page = sheet.GetActivePage();
            QWidget* radio = page->GetDlgItem(mode)->GetWidget();
            uitest::Click(radio, QPoint(8, radio->height() / 2));
            EXPECT_EQ(page->GetDlgItem(CWzNetwareModel::IDC_CREATE)->GetWindowText(),
                      mode == CWzNetwareModel::IDC_NDS ? "&Create New Printer Object"
                                                       : "&Create Bindery Queue");
            ASSERT_TRUE(sheet.PressButton(PSBTN_CANCEL));
        });
        EXPECT_EQ(sheet.Run(&target, 1), 0);
        m_ui.Verify();
    }
}

TEST_F(WzNetwarePageTest, NdsPrinterDraggedToAPortIsWrittenAtFinish) {
    CWzWizardSheet sheet("Print Server Configuration - " + address);
    m_ui.ExpectDialog(0, [&](CDialog&) {
        CWzNetwareDlg* page = ToNetWarePage(sheet);
        ASSERT_NE(page, nullptr);
        CTreeCtrl* objects = page->GetObjectTree();
        CTreeCtrl* ports = page->GetPortTree();
        EXPECT_FALSE(objects->IsWindowEnabled());
        dynamic_cast<CButton*>(page->GetDlgItem(CWzNetwareModel::IDC_NDS))->Click();
        EXPECT_TRUE(objects->IsWindowEnabled());
        EXPECT_FALSE(page->GetDlgItem(CWzNetwareModel::IDC_BINDERY)->IsWindowEnabled());
        HTREEITEM root = ports->GetRootItem();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(ports->GetItemText(root), "MORVS1234567_PS");

        HTREEITEM tree = Child(objects, nullptr, "ACME");
        ASSERT_NE(tree, nullptr);
        objects->Expand(tree, TVE_EXPAND);
        HTREEITEM acme = Child(objects, tree, "ACME");
        ASSERT_NE(acme, nullptr);
        objects->Expand(acme, TVE_EXPAND);  // filled again from the directory
        HTREEITEM sales = Child(objects, acme, "SALES");
        ASSERT_NE(sales, nullptr);
        objects->Expand(sales, TVE_EXPAND);
        // The object tree's menu: "Create Printer/Queue" opens Add New Print
        // Server for the container; Cancel makes nothing.
        m_ui.ExpectDialog(CAddPrintServerDlg::IDD, IDCANCEL);
        uitest::Press(objects->GetViewport(), Center(objects, sales), Qt::RightButton);
        EXPECT_EQ(objects->GetSelectedItem(), sales);
        QMenu* menu = CMenu::GetTrackedPopup();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions()[0]->text(), "Create Printer/Queue");
        menu->actions()[0]->trigger();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        menu->close();
        // From the keyboard: Insert on the container opens the same dialog,
        // Shift+F10 the same menu, and the selection stays.
        m_ui.ExpectDialog(CAddPrintServerDlg::IDD, IDCANCEL);
        QTest::keyClick(objects->GetWidget(), Qt::Key_Insert);
        m_ui.Verify();
        QTest::keyClick(objects->GetWidget(), Qt::Key_F10, Qt::ShiftModifier);
        menu = CMenu::GetTrackedPopup();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->actions().value(0) ? menu->actions()[0]->text() : QString(),
                  "Create Printer/Queue");
        EXPECT_EQ(objects->GetSelectedItem(), sales);
        menu->close();
        HTREEITEM p4 = Child(objects, sales, "P4");
        ASSERT_NE(p4, nullptr);
        HTREEITEM port1 = ports->GetChildItem(root);
        objects->EnsureVisible(p4);
        QCoreApplication::processEvents();
        Drag(objects, p4, ports, port1);
        EXPECT_EQ(ports->GetItemText(root), std::string(kDefaultPs) + ".ACME");
        HTREEITEM shown = ports->GetChildItem(port1);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(ports->GetItemText(shown), "P4.SALES.ACME.ACME");
        EXPECT_EQ(ports->GetSelectedItem(), shown);

        // A press selects in whichever tree it lands; the port tree's root
        // enables Edit.
        CWnd* edit = page->GetDlgItem(CWzNetwareModel::IDC_EDIT_NAME);
        uitest::Click(objects->GetViewport(), Center(objects, sales));
        EXPECT_EQ(objects->GetSelectedItem(), sales);
        EXPECT_EQ(ports->GetSelectedItem(), shown);
        EXPECT_FALSE(edit->IsWindowEnabled());
        uitest::Click(ports->GetViewport(), Center(ports, root));
        EXPECT_EQ(ports->GetSelectedItem(), root);
        EXPECT_EQ(objects->GetSelectedItem(), sales);
        EXPECT_TRUE(edit->IsWindowEnabled());

        // P4 once more, on port 2; a right click there selects it and opens
        // the page's menu, whose command works on the object tree's SALES:
        // Cancel makes nothing. "&<<" then takes off the item right-clicked.
        HTREEITEM port2 = ports->GetNextSiblingItem(port1);
        Drag(objects, p4, ports, port2);
        HTREEITEM second = ports->GetChildItem(port2);
        ASSERT_NE(second, nullptr);
        objects->SelectItem(sales);
        uitest::Click(ports->GetViewport(), Center(ports, root));
        ASSERT_TRUE(edit->IsWindowEnabled());
        m_ui.ExpectDialog(CAddPrintServerDlg::IDD, IDCANCEL);
        uitest::Press(ports->GetViewport(), Center(ports, second), Qt::RightButton);
        EXPECT_EQ(ports->GetSelectedItem(), second);
        EXPECT_FALSE(edit->IsWindowEnabled());
        menu = CMenu::GetTrackedPopup();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        menu->actions()[0]->trigger();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        menu->close();
        m_ui.Verify();
        EXPECT_EQ(ports->GetChildItem(port2), second);
        EXPECT_EQ(ports->GetSelectedItem(), second);
        dynamic_cast<CButton*>(page->GetDlgItem(CWzNetwareModel::IDC_REMOVE))->Click();
        EXPECT_EQ(ports->GetChildItem(port2), nullptr);
        EXPECT_EQ(ports->GetChildItem(port1), shown);

        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        for (int i = 0; i < 4 && Active(sheet) != IDD_WZ_FINISH; ++i)
            ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(Active(sheet), IDD_WZ_FINISH);
        const std::string& summary = sheet.m_FinishDlg.GetSummary();
        EXPECT_NE(summary.find("Novell NetWare: \r\nPort 1:\r\nP4.SALES.ACME.ACME\r\nPort 2:\r\n"
                               "Port 3:"),
                  std::string::npos)
            << summary;
        ClearLog();
        ASSERT_TRUE(sheet.PressButton(PSBTN_FINISH));
    });
    EXPECT_EQ(sheet.Run(&target, 1), 0);
    m_ui.Verify();
    EXPECT_EQ(Values("P4.SALES.ACME", 22),
              (std::vector<std::string>{std::string(kDefaultPs) + "/1/0"}));
    const auto sets = SetOids();
    for (const char* suffix : {".6.3.2.4.3.0", ".6.3.2.4.13.0", ".6.3.2.4.14.0", ".6.3.2.4.15.0"})
        EXPECT_NE(std::find(sets.begin(), sets.end(), Full(suffix)), sets.end()) << suffix;
    for (int i = 0; i < 50 && (unit->IsSilent() || unit->ResetCount() == 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(unit->ResetCount(), 1);
}

// A printer made from the keyboard in a container whose children were never
// listed: the container opens (listed from the directory, which holds the
// new printer now) and the new printer, listed once, is selected.
TEST_F(WzNetwarePageTest, APrinterCreatedInAnUnlistedContainerIsSelectedThere) {
    CWzWizardSheet sheet("Print Server Configuration - " + address);
    m_ui.ExpectDialog(0, [&](CDialog&) {
        CWzNetwareDlg* page = ToNetWarePage(sheet);
        ASSERT_NE(page, nullptr);
        QWidget* nds = page->GetDlgItem(CWzNetwareModel::IDC_NDS)->GetWidget();
        uitest::Click(nds, QPoint(8, nds->height() / 2));
        CTreeCtrl* objects = page->GetObjectTree();
        HTREEITEM tree = Child(objects, nullptr, "ACME");
        ASSERT_NE(tree, nullptr);
        uitest::Click(objects->GetViewport(), Center(objects, tree));
        ASSERT_EQ(objects->GetSelectedItem(), tree);
        QWidget* keys = objects->GetWidget();
        QTest::keyClick(keys, Qt::Key_Right);
        QTest::keyClick(keys, Qt::Key_Down);
        HTREEITEM acme = objects->GetSelectedItem();
        ASSERT_NE(acme, nullptr);
        ASSERT_EQ(objects->GetItemText(acme), "ACME");
        ASSERT_FALSE(objects->GetItemState(acme, TVIS_EXPANDED) & TVIS_EXPANDED);

        m_ui.ExpectDialog(CAddPrintServerDlg::IDD, [&](CDialog& d) {
            QWidget* name = d.GetDlgItem(CAddPrintServerModel::IDC_PRINTER)->GetWidget();
            QTest::keyClicks(name, "WZP6");
            m_ui.ExpectDialog(CSelectVolumeDlg::IDD, [&](CDialog& v) {
                auto* t = dynamic_cast<CTreeCtrl*>(v.GetDlgItem(CSelectVolumeDlg::IDC_TREE));
                ASSERT_NE(t, nullptr);
                HTREEITEM org = Child(t, t->GetRootItem(), "ACME");
                ASSERT_NE(org, nullptr);
                t->Expand(org, TVE_EXPAND);
                HTREEITEM vol = Child(t, org, "FS1_SYS");
                ASSERT_NE(vol, nullptr);
                t->SelectItem(vol);
                uitest::Click(v.GetButton(IDOK)->GetWidget(), QPoint(4, 4));
            });
            d.GetButton(CAddPrintServerModel::IDC_BROWSE_VOLUME)->Click();
            ASSERT_EQ(d.GetDlgItemText(CAddPrintServerModel::IDC_VOLUME), "FS1_SYS.ACME");
            uitest::Click(d.GetButton(IDOK)->GetWidget(), QPoint(4, 4));
        });
        QTest::keyClick(keys, Qt::Key_Insert);
        m_ui.Verify();
        EXPECT_TRUE(HasObject("WZP6.ACME", "Printer"));
        EXPECT_TRUE(HasObject("WZP6_QUEUE.ACME", "Queue"));
        // The container is open and lists the printer once; it is the selection.
        EXPECT_TRUE(objects->GetItemState(acme, TVIS_EXPANDED) & TVIS_EXPANDED);
        int listed = 0;
        for (HTREEITEM h = objects->GetChildItem(acme); h; h = objects->GetNextSiblingItem(h))
            if (objects->GetItemText(h) == "WZP6") ++listed;
        EXPECT_EQ(listed, 1);
        HTREEITEM made = objects->GetSelectedItem();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(objects->GetItemText(made), "WZP6");
        EXPECT_EQ(objects->GetParentItem(made), acme);
        ASSERT_TRUE(sheet.PressButton(PSBTN_CANCEL));
    });
    EXPECT_EQ(sheet.Run(&target, 1), 0);
    m_ui.Verify();
}

// The page's mnemonics are its own: Alt+N and Alt+B are the wizard's Next
// and Back, Alt+D chooses NDS.
TEST_F(WzNetwarePageTest, ModeMnemonicsLeaveAltNAndAltBToTheWizard) {
    CWzWizardSheet sheet("Print Server Configuration - " + address);
    m_ui.ExpectDialog(0, [&](CDialog&) {
        for (int i = 0; i < 6 && Active(sheet) != IDD_WZ_NETWARE; ++i)
            ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(Active(sheet), IDD_WZ_NETWARE);
        ASSERT_TRUE(uiinput::Activate(sheet.GetWidget()));
        // A mnemonic clicks its button a moment after the key.
        auto press = [](Qt::Key key) {
            QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
            QTest::qWait(250);
        };
        press(Qt::Key_N);  // nothing chosen: on to the next page
        EXPECT_NE(Active(sheet), IDD_WZ_NETWARE);
        press(Qt::Key_B);
        ASSERT_EQ(Active(sheet), IDD_WZ_NETWARE);
        press(Qt::Key_D);
        EXPECT_TRUE(sheet.GetActivePage()->IsDlgButtonChecked(CWzNetwareModel::IDC_NDS));
        EXPECT_EQ(Active(sheet), IDD_WZ_NETWARE);
        ASSERT_TRUE(sheet.PressButton(PSBTN_CANCEL));
    });
    EXPECT_EQ(sheet.Run(&target, 1), 0);
    m_ui.Verify();
}

// A bindery queue named in the ANSI code page reads as the same text in
// both trees and the summary, and Finish assigns the queue of those octets.
TEST_F(WzNetwarePageTest, AnAnsiQueueNameReadsAlikeToTheSummaryAndIsAssigned) {
    const std::string font = "F\xD6NT";
    const char* const shown = "F\xC3\x96NT";
    World().server("FS1").queue(font);
    Seed();
    CWzWizardSheet sheet("Print Server Configuration - " + address);
    m_ui.ExpectDialog(0, [&](CDialog&) {
        BinderyQueueOnPortOneToFinish(sheet, shown);
        if (HasFatalFailure()) return;
        const std::string& summary = sheet.m_FinishDlg.GetSummary();
        EXPECT_NE(summary.find("Port 1:\r\n" + std::string(shown) + " on FS1\r\n"),
                  std::string::npos)
            << summary;
        ASSERT_TRUE(sheet.PressButton(PSBTN_FINISH));
    });
    EXPECT_EQ(sheet.Run(&target, 1), 0);
    m_ui.Verify();
    netsim::World w = Stored();
    netsim::Server* fs1 = w.FindServer("FS1");
    netsim::BinderyObject* q = fs1->Find(font, 0x0003);
    ASSERT_NE(q, nullptr);
    const netsim::Property* servers = q->FindProperty("Q_SERVERS");
    ASSERT_NE(servers, nullptr);
    EXPECT_EQ(servers->members.size(), 1u);
}

// A print-server file the file server does not take is the file server's
// failure: the wizard reports it with the NetWare tag, not the unit's.
TEST_F(WzNetwarePageTest, AFileServerFailureAtFinishIsReportedAsNetWares) {
    std::vector<std::string> reports;
    InstallErrorBoxPresenter([&](const ErrorBoxRequest& r) {
        reports.push_back(r.text);
        return IDOK;
    });
    CWzWizardSheet sheet("Print Server Configuration - " + address);
    m_ui.ExpectDialog(0, [&](CDialog&) {
        BinderyQueueOnPortOneToFinish(sheet, "Q1");
        if (HasFatalFailure()) return;
        netpath::FailCommitForTest(true);
        sheet.PressButton(PSBTN_FINISH);
    });
    sheet.Run(&target, 1);
    netpath::FailCommitForTest(false);
    RemoveErrorBoxPresenter();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("(IP5012,NW" + std::to_string(IDS_NW_ROUTING_WRITE) + ")"),
              std::string::npos)
        << reports[0];
}

}  // namespace
