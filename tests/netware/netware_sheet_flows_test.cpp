// The NetWare and NetWare Bindery pages in the real configuration sheet,
// offscreen, against a simulated unit and the seeded NetWare world: an
// RPrinter printer number saved with its queue and printer files, the pages
// in each state the default file server, the mode and the unit can leave them
// in (with what OK writes then), and a configuration file saved from one unit
// and restored into another.

#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "access/env/error_report.h"
#include "config/dialogs/change_password_dlg.h"
#include "netware/nds/nds_page.h"
#include "netware/nds/nds_print_server_model.h"
#include "netware/nds/nds_printer_model.h"
#include "netware/pages/adv_netware_model.h"
#include "netware/pages/create_queue_model.h"
#include "platform/registry/private_profile.h"
#include "platform/ui/testing/user_input.h"
#include "res/string_ids_nds.h"
#include "sim/links/ipx_link.h"
#include "tests/netware/netware_sheet_fixture.h"
#include "tests/netware/nw_wizard_world.h"
#include "tests/support/nds_world.h"

using namespace nwtest;
using B = CNetWareBinderyModel;
using N = CNetWarePageModel;

namespace {

const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

// The worlds of the state table.
enum class Seeding { Standard, NothingAttached, NothingAssigned };

struct PageOutcome {
    UINT box;          // 0: no message when the page is shown
    const char* text;  // the box's whole text
    bool usable;       // else every control disabled
};

struct StateRow {
    const char* name;
    Seeding seeding;
    int level, mode;
    std::map<std::string, std::string> values;  // the unit's, over Unit()'s
    PageOutcome netware, bindery;
    std::function<void(CNetWareBinderyPage&)> act;  // on the Bindery page before OK
    std::map<std::string, std::string> written;     // the NetWare variables OK sets
};

std::string Utf16(const std::string& ascii) {
    std::string out;
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
}

class NetWareSheetFlowTest : public NetWareSheetTest {
protected:
    static void SeedFor(Seeding seeding, netsim::NetSimBuilder& b) {
        switch (seeding) {
            case Seeding::Standard:
                SeedNetWareWorld(b);
                break;
            case Seeding::NothingAttached:
                b.server("FS1").queue("Q1");
                break;
            case Seeding::NothingAssigned:  // PS1 services no queue anywhere
                b.server("FS1")
                    .queue("Q1")
                    .queue("Q2")
                    .printServer("PS1", 0x12)
                    .attach("FS1", "SUPERVISOR");
                break;
        }
    }
    // The page's message (error icon) and its controls' state.
    void ExpectShown(CPropertySheet& s, CNetWareConfigPage* page, const PageOutcome& o,
                     const CPageControls& ctl, std::initializer_list<int> probes) {
        if (o.box) ui.ExpectBox(o.box, IDOK);
        const size_t before = ui.Boxes().size();
        ASSERT_TRUE(s.SetActivePage(page));
        ui.Verify();
        const auto boxes = ui.Boxes();
        ASSERT_EQ(boxes.size(), before + (o.box ? 1 : 0)) << page->GetCaption();
        if (o.box) {
            EXPECT_EQ(boxes.back().text, o.text);
            EXPECT_EQ(boxes.back().type & MB_ICONMASK, UINT{MB_ICONERROR});
        }
        if (o.usable)
            EXPECT_TRUE(AllEnabled(*page, probes, true)) << page->GetCaption();
        else
            EXPECT_TRUE(AllEnabled(*page, ctl.Ids(), false)) << page->GetCaption();
    }
    // The NetWare page, then the Bindery page, the row's act there, then OK.
    void RunStateRow(const StateRow& r) {
        ReseedWorld([&](netsim::NetSimBuilder& b) { SeedFor(r.seeding, b); });
        auto p = Unit(r.level, r.mode);
        for (const auto& [oid, value] : r.values) p.values[oid] = value;
        StartSheetUnit(p);
        RunSheetWithOk([&](CPropertySheet& s, CNetWarePage& netware, CNetWareBinderyPage& bindery) {
            ExpectShown(s, &netware, r.netware, netware.Model().m_ctl,
                        {N::IDC_PSERVER, N::IDC_ADVANCED});
            ExpectShown(s, &bindery, r.bindery, bindery.Model().m_ctl,
                        {B::IDC_SERVER, B::IDC_NAME, B::IDC_CREATE});
            if (r.act) r.act(bindery);
        });
        EXPECT_EQ(NetWareSets(), r.written);
    }
};

TEST_F(NetWareSheetFlowTest, RPrinterNumberSevenWritesQueue007AndPrint007) {
    auto p = Unit(5, 3);
    p.values[".6.3.2.4.10.1.5.1"] = "FS1";  // variable 10: RPrinter's default file server
    StartSheetUnit(p);
    RunSheetWithOk([&](CPropertySheet& s, CNetWarePage& netware, CNetWareBinderyPage& bindery) {
        ASSERT_TRUE(s.SetActivePage(&bindery));
        Select(bindery, B::IDC_AVAILABLE, {"FS1", "Q2"});
        Select(bindery, B::IDC_SELECTED, {"Port 1"});
        bindery.GetButton(B::IDC_ADD)->Click();
        ASSERT_NE(Item(Tree(bindery, B::IDC_SELECTED), {"Port 1", "FS1", "Q2"}), nullptr);
        ASSERT_TRUE(s.SetActivePage(&netware));
        EXPECT_EQ(netware.IsDlgButtonChecked(N::IDC_RPRINTER), BST_CHECKED);
        EXPECT_EQ(netware.GetDlgItemText(N::IDC_PRINTER_NUMBER), "255");
        netware.SetDlgItemText(N::IDC_PRINTER_NUMBER, "7");
    });

    EXPECT_EQ(Value(".6.3.2.4.3.0"), "3");
    EXPECT_EQ(Value(".6.3.2.4.10.1.3.1"), "7");
    EXPECT_EQ(Value(".6.3.2.4.10.1.3.2"), "255");
    EXPECT_EQ(Value(".6.3.2.4.10.1.5.1"), "FS1");
    EXPECT_EQ(NetWareSets(), (std::map<std::string, std::string>{{".6.3.2.4.10.1.3.1", "7"}}));
    EXPECT_EQ(unit->ResetCount(), 1);  // the queue assignments changed
    EXPECT_EQ(testsupport::ReadBytes(Fs1("QUEUE.007")), QueueRecord("Q2"));
    EXPECT_EQ(testsupport::ReadBytes(Fs1("PRINT.007")), HexFile("print_007_new.hex"));
}

// The user empties the printer number or types one beyond 255, leaves the
// field, chooses PServer (the field hides) and presses OK: only a number the
// unit can hold is taken.
TEST_F(NetWareSheetFlowTest, APrinterNumberOutsideAByteNeverReachesTheUnit) {
    const struct {
        const char* typed;
        const char* held;  // the unit's printer number afterwards
    } rows[] = {{"", "255"}, {"256", "255"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("typed \"") + row.typed + "\"");
        auto p = Unit(5, 3);
        p.values[".6.3.2.4.10.1.5.1"] = "FS1";  // RPrinter's default file server
        StartSheetUnit(p);
        RunSheetWithOk([&](CPropertySheet& s, CNetWarePage& netware, CNetWareBinderyPage&) {
            ASSERT_TRUE(s.SetActivePage(&netware));
            ASSERT_EQ(netware.IsDlgButtonChecked(N::IDC_RPRINTER), BST_CHECKED);
            QWidget* edit = netware.GetDlgItem(N::IDC_PRINTER_NUMBER)->GetWidget();
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QCoreApplication::sendEvent(edit, &in);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, row.typed);
            ASSERT_EQ(netware.GetDlgItemText(N::IDC_PRINTER_NUMBER), row.typed);
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(edit, &out);
            QWidget* pserver = netware.GetDlgItem(N::IDC_PSERVER)->GetWidget();
            QTest::mouseClick(pserver, Qt::LeftButton, {}, QPoint(8, pserver->height() / 2));
            ASSERT_EQ(netware.IsDlgButtonChecked(N::IDC_PSERVER), BST_CHECKED);
            ASSERT_FALSE(netware.GetDlgItem(N::IDC_PRINTER_NUMBER)->IsWindowVisible());
        });
        EXPECT_EQ(Value(".6.3.2.4.10.1.3.1"), row.held);
        for (const auto& [oid, value] : SetValues())
            if (oid == ".6.3.2.4.10.1.3.1") {
                EXPECT_EQ(value, row.held);
            }
    }
}

TEST_F(NetWareSheetFlowTest, EachStateShowsItsMessageAndOkWritesWhatItAllows) {
    const std::string notSupervisor =
        "You must be a supervisor on any file server to change these settings.";
    const std::string jetAdmin =
        "The print server was last configured by the JetAdmin utility. If you make changes to any "
        "of these NetWare "
        "settings, your JetAdmin NetWare settings will be lost.";
    const auto chooseServer = [](const char* name) {
        return [name](CNetWareBinderyPage& page) {
            CComboBox* combo = page.GetComboBox(B::IDC_SERVER);
            uiinput::ChooseComboItem(
                *combo, name ? combo->FindStringExact(-1, name) : combo->GetCount() - 1);
        };
    };
    // An act that leaves every value as it was: a letter typed into the name and taken back.
    const auto touchName = [](CNetWareBinderyPage& page) {
        QWidget* name = page.GetDlgItem(B::IDC_NAME)->GetWidget();
        name->setFocus();
        QTest::keyClick(name, Qt::Key_End);
        QTest::keyClick(name, Qt::Key_X);
        QTest::keyClick(name, Qt::Key_Backspace);
    };
    // A queue assigned to port 1 and taken off again.
    const auto assignAndRemove = [](CNetWareBinderyPage& page) {
        Select(page, B::IDC_AVAILABLE, {"FS1", "Q2"});
        Select(page, B::IDC_SELECTED, {"Port 1"});
        uiinput::ClickButton(*page.GetButton(B::IDC_ADD));
        Select(page, B::IDC_SELECTED, {"Port 1", "FS1", "Q2"});
        uiinput::ClickButton(*page.GetButton(B::IDC_REMOVE));
        EXPECT_EQ(Item(Tree(page, B::IDC_SELECTED), {"Port 1", "FS1"}), nullptr);
    };
    const StateRow rows[] = {
        {"no attached server",
         Seeding::NothingAttached,
         5,
         2,
         {},
         {0, "", true},
         {5326, notSupervisor.c_str(), false},
         nullptr,
         {}},
        {"unknown default server",
         Seeding::Standard,
         5,
         2,
         {{".6.3.2.4.9.1.2.1", "FSX"}},
         {5326,
          "You must be a supervisor on FSX to change these settings. or have NDS Admin rights to "
          "the object",
          false},
         {5327,
          "The default file server is set as FSX, which cannot be located.  You need to change "
          "this value.",
          true},
         [&](CNetWareBinderyPage& page) {
             chooseServer("FS1")(page);
             Select(page, B::IDC_AVAILABLE, {"FS1", "Q2"});
             Select(page, B::IDC_SELECTED, {"Port 1"});
             page.GetButton(B::IDC_ADD)->Click();
         },
         {{".6.3.2.4.9.1.2.1", "FS1"}}},
        {"NPrinter with NDS",
         Seeding::Standard,
         5,
         3,
         {{".6.3.2.4.10.1.5.1", "FS1"}, {".6.3.2.4.13.0", Utf16("CN=NPS1.O=ACME")}},
         {0, "", true},
         {5346,
          "Bindery printing is disabled in NPrinter Mode.\n\nSelect PServer or RPrinter on the "
          "NetWare page to "
          "enable bindery printing.",
          false},
         nullptr,
         {}},
        {"JetAdmin",
         Seeding::Standard,
         3,
         2,
         {{".6.3.2.4.20.0", "2"}},
         {5351, jetAdmin.c_str(), true},
         {5351, jetAdmin.c_str(), true},
         nullptr,
         {}},
        {"<No Bindery Printing>",
         Seeding::Standard,
         5,
         2,
         {},
         {0, "", true},
         {0, "", true},
         [&](CNetWareBinderyPage& page) {
             chooseServer(nullptr)(page);
             EXPECT_EQ(Tree(page, B::IDC_AVAILABLE).GetCount(), 0u);
             EXPECT_EQ(Tree(page, B::IDC_SELECTED).GetCount(), 0u);
             EXPECT_TRUE(AllEnabled(page,
                                    {B::IDC_QUEUES_GROUP, B::IDC_PORT, B::IDC_AVAILABLE,
                                     B::IDC_SELECTED, B::IDC_CREATE, B::IDC_REASSIGN},
                                    false));
             EXPECT_TRUE(AllEnabled(page, {B::IDC_SERVER, B::IDC_NAME}, true));
         },
         {{".6.3.2.4.9.1.2.1", ""}}},
        // A queue assigned and taken off again is no change: the unit keeps
        // its mode and default file server row, with NDS or with nothing
        // configured.
        {"PServer with NDS only",
         Seeding::NothingAssigned,
         5,
         2,
         {{".6.3.2.4.13.0", Utf16("CN=PS1.O=ACME")}},
         {0, "", true},
         {0, "", true},
         assignAndRemove,
         {}},
        {"PServer with nothing configured",
         Seeding::NothingAssigned,
         5,
         2,
         {},
         {0, "", true},
         {0, "", true},
         assignAndRemove,
         {}},
        {"PServer with nothing configured, the name touched",
         Seeding::NothingAssigned,
         5,
         2,
         {},
         {0, "", true},
         {0, "", true},
         touchName,
         {}},
        // As a Token Ring unit at NetWare level 3 holds it: FS1, PServer, no queues.
        {"PServer with nothing configured, left alone",
         Seeding::NothingAssigned,
         3,
         2,
         {},
         {0, "", true},
         {0, "", true},
         nullptr,
         {}},
        {"RPrinter left alone",
         Seeding::Standard,
         5,
         3,
         {{".6.3.2.4.10.1.5.1", "FS1"}},
         {0, "", true},
         {0, "", true},
         nullptr,
         {}},
    };
    for (const StateRow& r : rows) {
        SCOPED_TRACE(r.name);
        RunStateRow(r);
    }
}

// The pages a user acts on, and the sheet whose HasEdits decides the question.
struct Pages {
    CConfigPropSheet& sheet;
    CNetWarePage& netware;
    CNetWareBinderyPage& bindery;
    CNdsPage& nds;
};

class NetWareLookAndChangeTest : public NetWareSheetTest {
protected:
    // A PServer unit servicing no bindery queue, on FS1 with the directory
    // beside it: every look below used to unconfigure it.
    void StartUnconfigured(const sim::DeviceProfile& p = Unit(5, 2)) {
        ReseedWorld([](netsim::NetSimBuilder& b) {
            ndstest::SeedNdsWorld(b);
            b.server("FS1").queue("Q2").printServer("PS1", 0x12);
        });
        StartSheetUnit(p);
    }
    // The row's act on the pages, then OK; whether the sheet had edits.
    bool Run(const std::function<void(Pages&)>& act) {
        bool edits = false;
        RunSheetWithOk([&](CPropertySheet& s, CNetWarePage& netware, CNetWareBinderyPage& bindery) {
            auto& sheet = static_cast<CConfigPropSheet&>(s);
            auto* nds = dynamic_cast<CNdsPage*>(sheet.m_pNdsPage.get());
            ASSERT_NE(nds, nullptr);
            Pages pages{sheet, netware, bindery, *nds};
            act(pages);
            ui.Verify();
            edits = sheet.HasEdits();
        });
        return edits;
    }
    static void Show(Pages& p, CPropertyPage& page) { ASSERT_TRUE(p.sheet.SetActivePage(&page)); }
    static void Click(CDialog& page, int id) { uiinput::ClickButton(*page.GetDlgItem(id)); }
    static void Type(CDialog& page, int id, const char* text) {
        QWidget* edit = page.GetDlgItem(id)->GetWidget();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }
    // A click on the item's expand arrow, left of its row.
    static void ClickExpander(CTreeCtrl& tree, HTREEITEM item) {
        QRect r;
        ASSERT_TRUE(tree.GetItemRect(item, &r, FALSE));
        const int indent = qobject_cast<QTreeView*>(tree.GetWidget())->indentation();
        QTest::mouseClick(tree.GetViewport(), Qt::LeftButton, {},
                          QPoint(r.left() - indent / 2, r.center().y()));
    }
    // Every Set but the reset's.
    std::map<std::string, std::string> Written() const {
        auto out = SetValues();
        out.erase(".2.2.0");
        return out;
    }
};

TEST_F(NetWareLookAndChangeTest, LookingSendsNothingAndEachChangeOnlyItsVariable) {
    using Act = std::function<void(Pages&)>;
    using Page = CDevicePage& (*)(Pages&);
    const Page netwarePage = [](Pages& p) -> CDevicePage& { return p.netware; };
    const Page binderyPage = [](Pages& p) -> CDevicePage& { return p.bindery; };
    const Page ndsPage = [](Pages& p) -> CDevicePage& { return p.nds; };
    // A button's dialog left by Cancel, or by Esc.
    const auto left = [this](Page page, int button, UINT dialog, bool esc) -> Act {
        return [=, this](Pages& p) {
            Show(p, page(p));
            if (esc)
                ui.ExpectDialog(dialog,
                                [](CDialog& d) { QTest::keyClick(d.GetWidget(), Qt::Key_Escape); });
            else
                ui.ExpectDialog(dialog, IDCANCEL);
            Click(page(p), button);
        };
    };
    const auto secondPort = [](Page page, int combo) -> Act {
        return [=](Pages& p) {
            Show(p, page(p));
            uiinput::ChooseComboItem(*page(p).GetComboBox(combo), 1);
        };
    };
    const struct {
        const char* name;
        Act act;
    } looks[] = {
        {"visit every page",
         [](Pages& p) {
             Show(p, p.netware);
             Show(p, p.nds);
             Show(p, p.bindery);
         }},
        {"expand FS1 in Available",
         [](Pages& p) {
             Show(p, p.bindery);
             CTreeCtrl& tree = Tree(p.bindery, B::IDC_AVAILABLE);
             HTREEITEM fs1 = Item(tree, {"FS1"});
             ASSERT_NE(fs1, nullptr);
             tree.Expand(fs1, TVE_COLLAPSE);
             ClickExpander(tree, fs1);
             EXPECT_TRUE(tree.GetItemState(fs1, TVIS_EXPANDED) & TVIS_EXPANDED);
         }},
        {"Advanced NetWare, Cancel",
         left(netwarePage, N::IDC_ADVANCED, CAdvNetWareModel::IDD, false)},
        {"Advanced NetWare, Esc", left(netwarePage, N::IDC_ADVANCED, CAdvNetWareModel::IDD, true)},
        {"NetWare port 2 shown", secondPort(netwarePage, N::IDC_PORT)},
        {"Bindery Create, Cancel", left(binderyPage, B::IDC_CREATE, CCreateQueueModel::IDD, false)},
        {"Bindery Password, Esc", left(binderyPage, B::IDC_PASSWORD, IDD_CHANGE_PASSWORD, true)},
        {"Bindery port 2 shown", secondPort(binderyPage, B::IDC_PORT)},
        {"NDS Modify Print Server Object, Cancel",
         left(ndsPage, NdsPageModel::IDC_MODIFY_PRINT_SERVER, CNdsPrintServerModel::IDD, false)},
        {"NDS port 2 shown", secondPort(ndsPage, NdsPageModel::IDC_PORT)},
        // Nothing was configured, so unconfiguring changes nothing.
        {"NDS Modify Print Server Object, OK and unconfigure",
         [this](Pages& p) {
             Show(p, p.nds);
             ui.ExpectDialog(CNdsPrintServerModel::IDD, [this](CDialog& d) {
                 ui.ExpectBox(IDS_NDS_UNCONFIGURE, IDYES);
                 uiinput::ClickButton(*d.GetButton(IDOK));
             });
             Click(p.nds, NdsPageModel::IDC_MODIFY_PRINT_SERVER);
         }},
    };
    const auto look = [&](const char* name, const Act& act, const sim::DeviceProfile& unit) {
        SCOPED_TRACE(name);
        StartUnconfigured(unit);
        EXPECT_FALSE(Run(act));  // and so no "Save changes and reset print server?"
        EXPECT_TRUE(SetValues().empty());
        EXPECT_EQ(Value(".6.3.2.4.3.0"), "2");
        EXPECT_EQ(Value(".6.3.2.4.9.1.2.1"), "FS1");
    };
    for (const auto& row : looks) look(row.name, row.act, Unit(5, 2));
    // psim's own Ethernet and Token Ring units: the expand and the Advanced dialog left.
    for (const char* profile : {"full", "tokenring"}) {
        SCOPED_TRACE(profile);
        for (size_t r : {1, 2}) look(looks[r].name, looks[r].act, Profile(profile));
    }

    const struct {
        const char* name;
        Act act;
        std::map<std::string, std::string> written;
    } changes[] = {
        {"Queue Scan Time",
         [](Pages& p) {
             Show(p, p.netware);
             Type(p.netware, N::IDC_SCAN_TIME, "25");
         },
         {{".6.3.2.4.6.0", "25"}}},
        {"Job Notification of port 1",
         [](Pages& p) {
             Show(p, p.netware);
             Click(p.netware, N::IDC_JOB_NOTIFICATION);
         },
         {{".6.3.2.4.10.1.9.1", "2"}}},
        {"frame format in Advanced NetWare",
         [&](Pages& p) {
             Show(p, p.netware);
             ui.ExpectDialog(CAdvNetWareModel::IDD, [](CDialog& d) {
                 CComboBox* frames = d.GetComboBox(CAdvNetWareModel::IDC_FRAME_FORMAT);
                 uiinput::ChooseComboItem(*frames, frames->GetCurSel() == 1 ? 2 : 1);
                 uiinput::ClickButton(*d.GetButton(IDOK));
             });
             Click(p.netware, N::IDC_ADVANCED);
         },
         {{".6.3.2.4.2.0", "2"}}},
        // A queue assigned: the derived mode and row stay what the unit holds.
        {"Q2 assigned to port 1",
         [](Pages& p) {
             Show(p, p.bindery);
             Select(p.bindery, B::IDC_AVAILABLE, {"FS1", "Q2"});
             Select(p.bindery, B::IDC_SELECTED, {"Port 1"});
             uiinput::ClickButton(*p.bindery.GetButton(B::IDC_ADD));
         },
         {}},
        // The mode changed, with nothing configured: NetWare printing is not
        // configured (port 1's PCL column, which RPrinter fills with the
        // default file server, stays as the unit holds it).
        {"RPrinter chosen",
         [](Pages& p) {
             Show(p, p.netware);
             Click(p.netware, N::IDC_RPRINTER);
         },
         {{".6.3.2.4.3.0", "1"}, {".6.3.2.4.9.1.2.1", ""}}},
    };
    for (const auto& row : changes) {
        SCOPED_TRACE(row.name);
        StartUnconfigured();
        EXPECT_TRUE(Run(row.act));
        EXPECT_EQ(Written(), row.written);
        for (const auto& [oid, value] : row.written) EXPECT_EQ(Value(oid), value) << oid;
    }
}

// An NDS printer object cleared from a port is the directory's change: no
// print-server file of the bindery is touched (the Bindery page never
// opened), though the print server services a bindery queue.
TEST_F(NetWareLookAndChangeTest, AnNdsChangeWritesNoBinderyFile) {
    auto unitWithNds = Unit(5, 2);
    unitWithNds.values[".6.3.2.4.13.0"] = wztest::Utf16(ndstest::kPs1);
    unitWithNds.values[".6.3.2.4.14.0"] = ndstest::PaddedAcme();
    unitWithNds.values[".6.3.2.4.15.0"] = "FS1";
    unitWithNds.values[".6.3.2.4.10.1.3.1"] = "1";
    ReseedWorld([](netsim::NetSimBuilder& b) {
        ndstest::SeedNdsWorld(b);
        b.server("FS1")
            .queue("Q2")
            .printServer("PS1", 0x12)
            .member("Q2", kQueue, "Q_SERVERS", "PS1", kPrintServer);
    });
    StartSheetUnit(unitWithNds);
    const std::string routing = Path(std::string("servers/FS1/volumes/") + kFolder1 + "/ROUTING");
    ASSERT_FALSE(std::filesystem::exists(routing));
    EXPECT_TRUE(Run([this](Pages& p) {
        Show(p, p.nds);
        ASSERT_EQ(p.nds.GetDlgItemText(NdsPageModel::IDC_PRINTER), "P1.SALES.ACME");
        ui.ExpectDialog(CNdsPrinterModel::IDD, [](CDialog& d) {
            uiinput::ClickButton(*d.GetButton(CNdsPrinterModel::IDC_CLEAR));
            uiinput::ClickButton(*d.GetButton(IDOK));
        });
        Click(p.nds, NdsPageModel::IDC_MODIFY_PRINTER);
    }));
    EXPECT_FALSE(std::filesystem::exists(routing));
}

// A unit that takes the port settings and refuses the queue scan time: the
// save stops with its report, and says that the unit now holds part of it.
TEST_F(NetWareLookAndChangeTest, ASaveRefusedAfterPartOfItLandedSaysSo) {
    StartUnconfigured();
    auto scan = unit->Find(".6.3.2.4.6.0");
    ASSERT_TRUE(scan.has_value());
    scan->m_minValue = 1;
    scan->m_maxValue = 100;
    unit->Agent().Mib().Add(*scan);
    std::vector<std::string> reports;
    InstallErrorBoxPresenter([&](const ErrorBoxRequest& r) {
        reports.push_back(r.text);
        return IDOK;
    });
    CConfigPropSheet sheet("Print Server Configuration - " + address);
    ASSERT_EQ(sheet.Init(&target, 1, 0), 0);
    CNetWarePage* netware = NetWarePage(sheet);
    ASSERT_NE(netware, nullptr);
    ClearLog();
    ui.ExpectDialog(0, [&](CDialog& d) {
        auto& s = static_cast<CPropertySheet&>(d);
        ASSERT_TRUE(s.SetActivePage(netware));
        Click(*netware, N::IDC_JOB_NOTIFICATION);
        Type(*netware, N::IDC_SCAN_TIME, "200");
        ui.ExpectBox(3126, IDOK);
        ui.ExpectBox(8060, IDOK);
        s.PressButton(PSBTN_OK);
        ui.Verify();
        s.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    RemoveErrorBoxPresenter();
    ui.Verify();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("Cannot save the NetWare information.", 0), 0u) << reports[0];
    EXPECT_EQ(Value(".6.3.2.4.10.1.9.1"), "2");  // landed
    EXPECT_NE(Value(".6.3.2.4.6.0"), "200");
    EXPECT_EQ(unit->ResetCount(), 0);
}

// Save to a file from one unit, restore into another through the sheet: the
// three NetWare sections as the Part lists their variables, and the second
// unit holding the first one's values for each of them after OK.
TEST_F(NetWareSheetFlowTest, NetWareSectionsSavedFromOneUnitRestoreIntoAnother) {
    using Section = std::map<std::string, std::string>;
    const Section port1 = {{".6.3.2.4.10.1.3.1", "<2>255"},   {".6.3.2.4.10.1.4.1", "<2>2"},
                           {".6.3.2.4.10.1.5.1", "<4>FONTQ"}, {".6.3.2.4.10.1.6.1", "<4>"},
                           {".6.3.2.4.10.1.7.1", "<2>2"},     {".6.3.2.4.10.1.8.1", "<2>12"},
                           {".6.3.2.4.10.1.9.1", "<2>2"}};
    const Section port2 = {{".6.3.2.4.10.1.3.2", "<2>9"}, {".6.3.2.4.10.1.4.2", "<2>1"},
                           {".6.3.2.4.10.1.5.2", "<4>"},  {".6.3.2.4.10.1.6.2", "<4>"},
                           {".6.3.2.4.10.1.7.2", "<2>1"}, {".6.3.2.4.10.1.8.2", "<2>0"},
                           {".6.3.2.4.10.1.9.2", "<2>1"}};
    // Level 5: indices 2 to 6, 8, 10, 11, 12, 14 and 17, and the password typed.
    const Section netware = {
        {".6.3.2.4.1.0", "<2>2"},   {".6.3.2.4.2.0", "<2>4"},          {".6.3.2.4.3.0", "<2>2"},
        {".6.3.2.4.4.0", "<4>PS1"}, {".6.3.2.4.5.0", "<4>nwpass"},     {".6.3.2.4.6.0", "<2>20"},
        {".6.3.2.4.8.0", "<2>1"},   {".6.3.2.4.10.1.5.1", "<4>FONTQ"}, {".6.3.2.4.16.0", "<2>2"},
        {".6.3.2.4.17.0", "<2>3"},  {".6.3.2.4.19.0", "<2>2"},         {".6.3.2.4.21.0", "<2>2"}};
    const Section nds = {{".6.3.2.4.13.0", "<4>CN=PS1.O=ACME"},
                         {".6.3.2.4.14.0", "<4>ACME_TREE"},
                         {".6.3.2.4.15.0", "<4>FS1"}};

    auto first = Unit(5, 2);
    for (const auto& section : {port1, port2, netware, nds})
        for (const auto& [oid, value] : section) first.values[oid] = value.substr(3);
    first.values.erase(".6.3.2.4.5.0");  // write-only: typed at the save
    first.values[".6.3.2.4.13.0"] = Utf16("CN=PS1.O=ACME");
    StartSheetUnit(first);
    const std::string file = FreshFile("netware_sections.cfg");
    SaveSheetToFile(file, "nwpass");
    const std::string prefix = Full("");
    auto read = [&](const char* name) {
        Section out;
        for (const std::string& line : ReadPrivateProfileSection(name, file.c_str())) {
            const size_t eq = line.find('=');
            std::string key = line.substr(0, eq);
            if (key.rfind(prefix, 0) == 0) key = key.substr(prefix.size());
            out[key] = line.substr(eq + 1);
        }
        return out;
    };
    EXPECT_EQ(read("NetWarePort1"), port1);
    EXPECT_EQ(read("NetWarePort2"), port2);
    EXPECT_EQ(read("NetWare"), netware);
    EXPECT_EQ(read("NDS"), nds);
    std::map<std::string, std::string> saved;
    for (const auto& section : {port1, port2, netware, nds})
        for (const auto& [oid, value] : section)
            if (oid != ".6.3.2.4.5.0") saved[oid] = Value(oid);

    // The second unit: its own settings everywhere, another print-server
    // name; OK at once, or after a look at both NetWare pages.
    for (bool looked : {false, true}) {
        SCOPED_TRACE(looked ? "pages looked at" : "OK at once");
        auto second = Unit(5, 2);
        second.values[".6.3.2.4.4.0"] = "PS2";
        StartSheetUnit(second);
        RunSheetWithOk(
            [&](CPropertySheet& s, CNetWarePage& netware, CNetWareBinderyPage& bindery) {
                if (!looked) return;
                ASSERT_TRUE(s.SetActivePage(&netware));
                EXPECT_EQ(netware.GetDlgItemText(N::IDC_SCAN_TIME), "20");
                EXPECT_EQ(netware.IsDlgButtonChecked(N::IDC_FONT_DOWNLOAD), BST_CHECKED);
                EXPECT_EQ(netware.GetDlgItemText(N::IDC_FORM_NUMBER), "12");
                ASSERT_TRUE(s.SetActivePage(&bindery));
                EXPECT_EQ(bindery.GetDlgItemText(B::IDC_NAME), "PS1");
            },
            file.c_str());
        std::map<std::string, std::string> restored;
        for (const auto& [oid, value] : saved) restored[oid] = Value(oid);
        EXPECT_EQ(restored, saved);
        EXPECT_EQ(SetValues()[".6.3.2.4.5.0"], "nwpass");
    }
}

// A file saved from one unit restores into a second unit of the same profile
// with no error, with the NetWare client on the workstation or without it.
TEST_F(NetWareSheetFlowTest, FilesRestoreBetweenUnitsOfOneProfileWithoutError) {
    const struct {
        const char* profile;
        int client;
    } rows[] = {{"full", 0}, {"full", 1}, {"tokenring", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.profile) + (row.client ? " with" : " without") +
                     " the NetWare client");
        auto first = Profile(row.profile);
        first.values["1.3.6.1.2.1.1.6.0"] = "Room 7";
        StartSheetUnit(first);
        const std::string file = FreshFile(std::string("round_trip_") + row.profile + ".cfg");
        SaveSheetToFile(file, "", row.client);
        StartSheetUnit(Profile(row.profile));
        CConfigPropSheet sheet("Print Server Configuration - " + address);
        ASSERT_EQ(sheet.Init(&target, row.client, 0, file.c_str()), 0);
        EXPECT_EQ(sheet.RestoreFromFile(), 0);  // a 5356 box would fail the hooks
        ui.Verify();
    }
}

// The NDS names of a hand-written file, restored into a unit that also has its
// IPX side on the same agent (as psim runs it), are on the unit after OK.
TEST_F(NetWareSheetFlowTest, NdsNamesRestoredIntoAUnitWithItsIpxSideAreWritten) {
    StartSheetUnit(Unit(5, 2));
    sim::SimUnit face(sim::SimHwAddress(2), address);
    sim::SimIpxLink ipxSide(face, {}, unit->SharedAgent());
    const std::string file = FreshFile("nds_names.cfg");
    for (const auto& [suffix, value] :
         std::map<std::string, std::string>{{".6.3.2.4.13.0", "<4>CN=PS1.O=ACME"},
                                            {".6.3.2.4.14.0", "<4>ACME_TREE"},
                                            {".6.3.2.4.15.0", "<4>FS1"}})
        ASSERT_TRUE(
            WritePrivateProfileString("NDS", Full(suffix).c_str(), value.c_str(), file.c_str()));
    RunSheetWithOk([](CPropertySheet&, CNetWarePage&, CNetWareBinderyPage&) {}, file.c_str());
    EXPECT_EQ(Value(".6.3.2.4.13.0"), Utf16("CN=PS1.O=ACME"));
    EXPECT_EQ(Value(".6.3.2.4.14.0"), "ACME_TREE");
    EXPECT_EQ(Value(".6.3.2.4.15.0"), "FS1");
}

// A file of an NPrinter unit restored into a PServer unit: the NetWare page
// shows the file's mode, and OK keeps it with its printer number and NDS name.
TEST_F(NetWareSheetFlowTest, AnNPrinterFileRestoredIntoAPServerUnitKeepsItsMode) {
    auto first = Unit(5, 3);
    first.values[".6.3.2.4.10.1.5.1"] = "FS1";
    first.values[".6.3.2.4.10.1.3.1"] = "7";
    first.values[".6.3.2.4.13.0"] = Utf16("CN=NPS1.O=ACME");
    StartSheetUnit(first);
    const std::string file = FreshFile("nprinter.cfg");
    SaveSheetToFile(file, "");
    StartSheetUnit(Unit(5, 2));
    RunSheetWithOk(
        [&](CPropertySheet& s, CNetWarePage& netware, CNetWareBinderyPage&) {
            // This unit services Q1 and Q3: the mode handler warns at the
            // controls' fill and again as the page is shown.
            ui.ExpectBox(5380, IDOK);
            ui.ExpectBox(5380, IDOK);
            ASSERT_TRUE(s.SetActivePage(&netware));
            EXPECT_EQ(netware.IsDlgButtonChecked(N::IDC_NPRINTER), BST_CHECKED);
            EXPECT_EQ(netware.GetDlgItemText(N::IDC_PRINTER_NUMBER), "7");
        },
        file.c_str());
    EXPECT_EQ(Value(".6.3.2.4.3.0"), "3");
    EXPECT_EQ(Value(".6.3.2.4.10.1.3.1"), "7");
    EXPECT_EQ(Value(".6.3.2.4.10.1.5.1"), "FS1");
    EXPECT_EQ(Value(".6.3.2.4.13.0"), Utf16("CN=NPS1.O=ACME"));
}

}  // namespace
