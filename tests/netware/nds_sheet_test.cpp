// The NDS page on the configuration sheet of a simulated unit, offscreen and
// driven by a script: a port's printer and queues chosen and saved, a new
// print-server password, and OK; then the directory, the unit and the
// client's calls are checked. And a workstation with only the bindery.

#include <QApplication>
#include <QTest>
#include <QTreeView>
#include <thread>

#include "access/env/nw_binding.h"
#include "config/dialogs/change_password_model.h"
#include "config/sheet/config_pause.h"
#include "config/sheet/config_prop_sheet.h"
#include "config/sheet/config_sheet_factories.h"
#include "netware/nds/change_context_dlg.h"
#include "netware/nds/create_nds_object_dlg.h"
#include "netware/nds/nds_page.h"
#include "netware/nds/nds_print_server_dlg.h"
#include "netware/nds/nds_print_server_model.h"
#include "netware/nds/nds_printer_dlg.h"
#include "netware/nds/nds_printer_model.h"
#include "netware/nds/select_nds_object_dlg.h"
#include "netware/netware_config.h"
#include "platform/ui/controls/list_ctrl.h"
#include "platform/ui/testing/layout_walk.h"
#include "platform/ui/testing/user_input.h"
#include "platform/ui/windows/multi_row_tab_bar.h"
#include "res/command_ids.h"
#include "res/resource_ids.h"
#include "tests/access/mib_sim_fixture.h"
#include "tests/netware/nds_test_fixture.h"

using namespace ndstest;
using M = NdsPageModel;

namespace {

// Runs the real CConfigPropSheet offscreen with CNdsPage installed through the sheet factories,
// scripting every modal dialog and message box through ui, then checks the stored directory, the
// SET requests the unit received, its reset and the client call log. The handler registered with 0
// runs inside sheet.DoModal and drives the whole script, ending it with OK or Cancel. Handlers for
// nested dialogs must be registered before the click that opens them. SetUp swaps in the factories
// and a no-op pause; TearDown restores both and the reset timeout.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

// Same widening as in the page test: each ASCII byte followed by a zero byte, empty in and empty
// out.
std::string U16(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

class NdsSheetTest : public SimUnitTest, public NwSimWorld {
protected:
    void SetUp() override {
        SetUpWorld();
        SeedNdsWorld(World());
        // The current factories are copied first so TearDown can put them back; the pause is
        // replaced by one that returns at once.
        saved = ConfigSheetFactories();
        ConfigSheetFactories().netWareConfig = [] { return std::make_unique<CNetWareConfig>(); };
        ConfigSheetFactories().nds = [] { return std::make_unique<CNdsPage>(); };
        oldPause = SetConfigPause([](DWORD) {});
    }
    void TearDown() override {
        ConfigSheetFactories() = saved;
        SetConfigPause(oldPause);
        // Puts back the reset timeout that Start lowers to 2, before the base fixture tears down.
        g_nResetTimeout = 40;
        SimUnitTest::TearDown();
    }
    // A unit of NetWare level `level` in device mode `mode` for the object `name`.
    void Start(int level, int mode, const std::string& name) {
        Seed();
        auto p = *sim::FindProfile("matrix-5-6-5-" + std::to_string(level));
        p.values[".6.3.2.4.3.0"] = std::to_string(mode);
        p.values[".6.3.2.4.4.0"] = "PS1";
        p.values[".6.3.2.4.13.0"] = U16(name);
        p.values[".6.3.2.4.14.0"] = name.empty() ? "" : PaddedAcme();
        p.values[".6.3.2.4.15.0"] = name.empty() ? "" : "FS1";
        // Port 1's printer number starts at 255, so the save's new value of 2 shows as a change on
        // the unit.
        p.values[".6.3.2.4.10.1.3.1"] = "255";
        StartUnitOf(p);
        // After a reset the unit stays silent for 200 ms; with the wait dialog attached and the
        // reset timeout at 2, OK's save and reset finish inside the test.
        unit->SetResetSilence(std::chrono::milliseconds(200));
        target.pWaitDlg = &waitDlg;
        g_nResetTimeout = 2;
    }
    // Returns the first page that is a CNdsPage, or null if the factory made none.
    CNdsPage* Page(CConfigPropSheet& sheet) {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (auto* p = dynamic_cast<CNdsPage*>(sheet.GetPage(i))) return p;
        return nullptr;
    }
    std::vector<std::string> Values(const std::string& object, uint32_t attribute) const {
        std::vector<std::string> out;
        for (const auto& t : Stored().trees)
            for (const auto& v : t.values)
                if (v.attribute == attribute && v.object == object)
                    out.push_back(v.name + "/" + std::to_string(v.number));
        return out;
    }
    // Every OID of every SET request in the log, in order, with duplicates kept.
    std::vector<std::string> SetOids() const {
        std::vector<std::string> out;
        for (const auto& r : Log())
            if (r.m_message.m_pdu == sim::kSetRequest)
                for (const auto& o : Oids(r)) out.push_back(o);
        return out;
    }
    size_t CallCount(const std::string& ordinal) const {
        size_t n = 0;
        for (const auto& line : CallLog()) n += line.rfind(ordinal + "\t", 0) == 0;
        return n;
    }
    // Picks row `row` of Select Object's object list and presses OK.
    void ExpectSelect(int row, const std::string& shown) {
        // Registers a handler for the next Select Object dialog, so it must be called before the
        // click that opens it; the layout and both lists are checked before row `row` is picked.
        ui.ExpectDialog(CSelectNdsObjectModel::IDD, [row, shown](CDialog& d) {
            auto& select = static_cast<CSelectNdsObjectDlg&>(d);
            layoutwalk::ExpectCleanLayout(d, "Select Object");
            // Each list is one column across it, with no header row above.
            for (CListCtrl* list : {select.ObjectList(), select.ContextList()}) {
                auto* view = qobject_cast<QTreeView*>(list->GetCurrentView());
                ASSERT_NE(view, nullptr);
                EXPECT_TRUE(view->isHeaderHidden());
                // A first column at least as wide as the viewport means the single column fills
                // the list.
                EXPECT_GE(view->columnWidth(0), view->viewport()->width());
            }
            ASSERT_GT(select.ObjectList()->GetItemCount(), row);
            EXPECT_EQ(select.ObjectList()->GetItemText(row, 0), shown);
            // One click chooses: the name is shown and OK is enabled.
            uiinput::ClickItem(*select.ObjectList(), row);
            EXPECT_EQ(select.GetDlgItemText(CSelectNdsObjectDlg::IDC_SELECTED), shown);
            EXPECT_TRUE(select.GetDlgItem(IDOK)->IsWindowEnabled());
            uiinput::ClickButton(*select.GetButton(IDOK));
        });
    }

    CConfigSheetFactories saved;
    std::function<void(DWORD)> oldPause;
    CPleaseWaitDlg waitDlg{0, FALSE};
    CScriptedUiHooks ui;
};

TEST_F(NdsSheetTest, PrinterQueuesAndPasswordReachTheDirectoryAndTheUnit) {
    Start(3, 3, kPs1);  // NPrinter
    CConfigPropSheet sheet("Print Server Configuration - " + address);
    ASSERT_EQ(sheet.Init(&target, 1, 0), 0);
    CNdsPage* nds = Page(sheet);
    ASSERT_NE(nds, nullptr);
    ClearLog();
    // Runs inside sheet.DoModal below; each nested dialog and box is registered before the click
    // that opens it.
    ui.ExpectDialog(0, [&](CDialog&) {
        ASSERT_TRUE(sheet.SetActivePage(nds));
        // Before any change the page shows port 1's printer as not configured and the tree
        // unpadded.
        EXPECT_EQ(nds->GetDlgItemText(M::IDC_PRINTER), "(not configured)");
        EXPECT_EQ(nds->GetDlgItemText(M::IDC_TREE), "ACME");

        ui.ExpectDialog(CNdsPrinterModel::IDD, [&](CDialog& d) {
            layoutwalk::ExpectCleanLayout(d, "NDS Printer Object");
            // Row 1 of the object list is P2; the browse button opens Select Object, which takes
            // it, and the dialog shows the full name.
            ExpectSelect(1, "P2");
            d.GetButton(CNdsPrinterModel::IDC_BROWSE_PRINTER)->Click();
            EXPECT_EQ(d.GetDlgItemText(CNdsPrinterModel::IDC_PRINTER), "P2.SALES.ACME");
            // Row 0 in the next Select Object is Q1, added to the queue list by the queue browse
            // button.
            ExpectSelect(0, "Q1");
            d.GetButton(CNdsPrinterModel::IDC_BROWSE_QUEUE)->Click();
            EXPECT_EQ(d.GetListBox(CNdsPrinterModel::IDC_QUEUES)->GetCount(), 1);
            d.GetButton(IDOK)->Click();
        });
        nds->GetButton(M::IDC_MODIFY_PRINTER)->Click();
        EXPECT_EQ(nds->GetDlgItemText(M::IDC_PRINTER), "P2.SALES.ACME");
        EXPECT_EQ(nds->GetListBox(M::IDC_QUEUES)->GetCount(), 1);

        ui.ExpectDialog(CNdsPrintServerModel::IDD, [&](CDialog& d) {
            layoutwalk::ExpectCleanLayout(d, "NDS Print Server Object");
            // The password dialog opens from the print-server dialog; the old password, then the
            // new one twice.
            ui.ExpectDialog(IDD_CHANGE_PASSWORD, [](CDialog& p) {
                p.SetDlgItemText(CChangePasswordModel::IDC_OLD_PASSWORD, kPs1Password);
                p.SetDlgItemText(CChangePasswordModel::IDC_NEW_PASSWORD, "fresh");
                p.SetDlgItemText(CChangePasswordModel::IDC_VERIFY_PASSWORD, "fresh");
                p.GetButton(IDOK)->Click();
            });
            d.GetButton(CNdsPrintServerModel::IDC_PASSWORD)->Click();
            d.GetButton(IDOK)->Click();
        });
        nds->GetButton(M::IDC_MODIFY_PRINT_SERVER)->Click();
        ui.ExpectBox(3126, IDOK);  // save and reset
        sheet.GetButton(IDOK)->Click();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    ui.Verify();

    // The directory: the printer, its queue and the print server's link.
    EXPECT_EQ(Values("P2.SALES.ACME", 4), std::vector<std::string>{"Q1.SALES.ACME/0"});
    EXPECT_EQ(Values("P2.SALES.ACME", 26), std::vector<std::string>{"Q1.SALES.ACME/0"});
    // The printer is listed by kPs1 as number 2.
    EXPECT_EQ(Values("P2.SALES.ACME", 22), std::vector<std::string>{std::string(kPs1) + "/2"});
    EXPECT_EQ(Values("Q1.SALES.ACME", 31), std::vector<std::string>{std::string(kPs1) + "/0"});
    // The password changed once and checks as the new one only.
    EXPECT_EQ(CallCount("NwOrd66"), 1u);
    CNdsContext ctx;
    ASSERT_EQ(ctx.Open(), 0);
    EXPECT_EQ(NwCheckPrintServerPassword(ctx.Handle(), kPs1, "fresh", 0), 0);
    // The old password now fails with -672.
    EXPECT_EQ(NwCheckPrintServerPassword(ctx.Handle(), kPs1, kPs1Password, 0), -672);
    // The unit: the new password, the printer number and the bindery name.
    const std::vector<std::string> sets = SetOids();
    // Each of these OIDs must appear among the SET requests sent on OK.
    for (const char* oid : {".6.3.2.4.5.0", ".6.3.2.4.10.1.3.1", ".6.3.2.4.4.0"})
        EXPECT_NE(std::find(sets.begin(), sets.end(), Full(oid)), sets.end()) << oid;
    // Polls for up to 50 x 50 ms = 2.5 s until the unit has reset and answers again.
    for (int i = 0; i < 50 && (unit->IsSilent() || unit->ResetCount() == 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(unit->ResetCount(), 1);
    // The unit's number went from 255 to 2, matching the directory.
    EXPECT_EQ(unit->Find(".6.3.2.4.10.1.3.1")->m_value.m_integer, 2);
}

TEST_F(NdsSheetTest, CreateAndContextDialogsLayOutCleanly) {
    // Each dialog is created modeless, its layout walked, then destroyed before the next is made.
    Seed();
    CCreatePrintQueueDlg queue("SALES.ACME", PaddedAcme());
    ASSERT_TRUE(queue.Create());
    layoutwalk::ExpectCleanLayout(queue, "Create Print Queue");
    queue.DestroyWindow();
    CCreatePrintServerDlg server("SALES.ACME", PaddedAcme());
    ASSERT_TRUE(server.Create());
    layoutwalk::ExpectCleanLayout(server, "Create Print Server");
    server.DestroyWindow();
    CChangeContextDlg context;
    ASSERT_TRUE(context.Create());
    layoutwalk::ExpectCleanLayout(context, "Change Context");
    context.DestroyWindow();
}

TEST_F(NdsSheetTest, ObjectDialogsWithoutAContextCloseThemselves) {
    CNetWareConfig config;
    const struct {
        const char* fault;
        UINT message;
    } rows[] = {{"NwOrd16", 5367}, {"NwOrd38", 5378}};
    // Faults are cleared and re-added before each dialog, so each meets the first-call failure of
    // -303; the dialog handler fails the test if the dialog ever shows, and the box must appear
    // before DoModal returns IDCANCEL.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.fault);
        World().world().faults.clear();
        World().fault(r.fault, 1, -303);
        Seed();
        ui.ExpectDialog(CNdsPrinterModel::IDD, [](CDialog&) { ADD_FAILURE() << "left open"; });
        ui.ExpectBox(r.message, IDOK);
        CNdsPrinterDlg printer;
        EXPECT_EQ(printer.DoModal(), IDCANCEL);
        World().world().faults.clear();
        World().fault(r.fault, 1, -303);
        Seed();
        ui.ExpectDialog(CNdsPrintServerModel::IDD, [](CDialog&) { ADD_FAILURE() << "left open"; });
        ui.ExpectBox(r.message, IDOK);
        CNdsPrintServerDlg server(&config);
        EXPECT_EQ(server.DoModal(), IDCANCEL);
        ui.Verify();
    }
}

// Clear unconfigures the print-server object: name, tree and server all
// read "(not configured)", none is left blank.
TEST_F(NdsSheetTest, ClearShowsEveryFieldNotConfigured) {
    Seed();
    CNetWareConfig config;
    // Clear is clicked on the shown dialog; the handler then cancels, so nothing is saved.
    ui.ExpectDialog(CNdsPrintServerModel::IDD, [](CDialog& d) {
        d.ShowWindow(SW_SHOW);
        uiinput::ClickButton(*d.GetButton(CNdsPrintServerModel::IDC_CLEAR));
        for (int id : {CNdsPrintServerModel::IDC_NAME, CNdsPrintServerModel::IDC_TREE,
                       CNdsPrintServerModel::IDC_SERVER}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(d.GetDlgItemText(id), "(not configured)");
        }
        d.EndDialog(IDCANCEL);
    });
    CNdsPrintServerDlg server(&config);
    server.DoModal();
    ui.Verify();
}

// Modify NDS Print Server Object names the trees as the page does, without
// the directory's padding; a tree chosen there reaches the client padded.
TEST_F(NdsSheetTest, TheTreeComboShowsTreesAsThePageDoes) {
    Start(3, 3, kPs1);  // NPrinter
    CConfigPropSheet sheet("Print Server Configuration - " + address);
    ASSERT_EQ(sheet.Init(&target, 1, 0), 0);
    CNdsPage* nds = Page(sheet);
    ASSERT_NE(nds, nullptr);
    ui.ExpectDialog(0, [&](CDialog&) {
        ASSERT_TRUE(sheet.SetActivePage(nds));
        EXPECT_EQ(nds->GetDlgItemText(M::IDC_TREE), "ACME");
        ui.ExpectDialog(CNdsPrintServerModel::IDD, [&](CDialog& d) {
            auto& dlg = static_cast<CNdsPrintServerDlg&>(d);
            CComboBox* trees = d.GetComboBox(CNdsPrintServerModel::IDC_TREE);
            // Two trees, listed unpadded, with the page's tree selected.
            ASSERT_EQ(trees->GetCount(), 2);
            EXPECT_EQ(trees->GetLBText(0), "ACME");
            EXPECT_EQ(trees->GetLBText(1), "OTHER");
            EXPECT_EQ(trees->GetCurSel(), 0);
            uiinput::ChooseComboItem(*trees, 1);
            std::string other = "OTHER";
            // Choosing OTHER stores it padded with '_' to 32 characters, and the server combo then
            // selects FS9.
            other.resize(32, '_');
            EXPECT_EQ(dlg.Model().m_strTree, other);
            CComboBox* servers = d.GetComboBox(CNdsPrintServerModel::IDC_SERVER);
            EXPECT_EQ(servers->FindStringExact(-1, "FS9"), servers->GetCurSel());
            uiinput::ClickButton(*d.GetButton(IDCANCEL));
        });
        uiinput::ClickButton(*nds->GetButton(M::IDC_MODIFY_PRINT_SERVER));
        // Cancelling the sheet leaves the unit and the directory unchanged.
        sheet.PressButton(PSBTN_CANCEL);
    });
    sheet.DoModal();
    ui.Verify();
}

TEST_F(NdsSheetTest, ABinderyOnlyWorkstationOpensTheSheetInStateTwo) {
    m_builder = std::make_unique<netsim::NetSimBuilder>(m_root);
    World().server("FS1").queue("Q1").attach("FS1", "SUPERVISOR");
    Start(2, 2, "");
    CConfigPropSheet sheet("Print Server Configuration - " + address);
    // The box ID named in the comment is never scripted, so if it appeared the unexpected box
    // would fail the test.
    ASSERT_EQ(sheet.Init(&target, 1, 0), 0);  // no 5317: a failed box would fail the test
    CNdsPage* nds = Page(sheet);
    ASSERT_NE(nds, nullptr);
    ui.ExpectDialog(0, [&](CDialog& d) {
        ASSERT_TRUE(sheet.SetActivePage(nds));
        layoutwalk::ExpectCleanLayout(d, "NDS page, not configured");
        EXPECT_EQ(nds->Model().GetState(), M::kNotConfigured);
        EXPECT_EQ(nds->GetDlgItemText(M::IDC_NAME), "(not configured)");
        // ID_HELP on the page records a help request, checked below for data 17.
        nds->SendCommand(ID_HELP);
        sheet.PressButton(PSBTN_CANCEL);
    });
    sheet.DoModal();
    ui.Verify();
    ASSERT_FALSE(ui.HelpRequests().empty());
    EXPECT_EQ(ui.HelpRequests().back().data, 17u);
}

// The page's two buttons from the keyboard: reached by Tab, Space and Enter
// each press the focused one.
TEST_F(NdsSheetTest, SpaceAndEnterPressTheFocusedPageButton) {
    Start(3, 3, kPs1);
    CConfigPropSheet sheet("Print Server Configuration - " + address);
    ASSERT_EQ(sheet.Init(&target, 1, 0), 0);
    CNdsPage* nds = Page(sheet);
    ASSERT_NE(nds, nullptr);
    ui.ExpectDialog(0, [&](CDialog& d) {
        ASSERT_TRUE(uiinput::Activate(d.GetWidget()));
        CMultiRowTabBar* tabs = sheet.GetTabBar();
        // Clicking the page's tab makes the NDS page the active one.
        uiinput::Click(tabs, tabs->tabRect(sheet.GetPageIndex(nds)).center());
        ASSERT_EQ(sheet.GetActivePage(), nds);
        struct Case {
            QWidget* before;  // the tab stop before the button
            int button;
            UINT dialog;
        };
        // before is the tab stop just ahead of the button: the tab bar for the print-server
        // button, the queue list for the printer button.
        const Case cases[] = {
            {tabs, M::IDC_MODIFY_PRINT_SERVER, CNdsPrintServerModel::IDD},
            {nds->GetDlgItem(M::IDC_QUEUES)->GetWidget(), M::IDC_MODIFY_PRINTER,
             CNdsPrinterModel::IDD},
        };
        for (const Case& c : cases)
            for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
                SCOPED_TRACE(nds->GetDlgItemText(c.button) +
                             (key == Qt::Key_Space ? ", Space" : ", Enter"));
                // Focus the widget before the button, then press Tab; the focus must land on the
                // button before the key is pressed.
                c.before->setFocus(Qt::TabFocusReason);
                QTest::keyClick(c.before, Qt::Key_Tab);
                QWidget* button = nds->GetDlgItem(c.button)->GetWidget();
                ASSERT_EQ(QApplication::focusWidget(), button);
                // Each key must open the button's dialog, which is then cancelled.
                ui.ExpectDialog(c.dialog, IDCANCEL);
                QTest::keyClick(button, key);
                ui.Verify();
            }
        sheet.PressButton(PSBTN_CANCEL);
    });
    sheet.DoModal();
    ui.Verify();
}

}  // namespace
