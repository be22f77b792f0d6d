// The NetWare, NetWare Bindery, NDS and VINES pages of the real sheet over
// PServer, RPrinter and NPrinter units: two pages looked at (or a change taken
// back) and OK send no Set, make no writing call into the NetWare world,
// change none of its files, ask nothing and reset nothing; a change alone
// writes its own variables and world calls only.

#include <QTest>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "access/env/error_report.h"
#include "netware/nds/nds_page.h"
#include "platform/registry/private_profile.h"
#include "platform/ui/testing/user_input.h"
#include "tests/netware/netware_sheet_fixture.h"
#include "tests/support/nds_world.h"
#include "vines/vines_page.h"
#include "vines/vines_page_model.h"

using namespace nwtest;
using B = CNetWareBinderyModel;
using N = CNetWarePageModel;

namespace {

const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

std::string Utf16(const std::string& ascii) {
    std::string out;
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
}

enum class Kind { PServer, RPrinter, NPrinter };
enum PageId { kNetWare, kBindery, kNds, kVines, kPageCount };
const char* const kPageNames[] = {"NetWare", "Bindery", "NDS", "VINES"};

struct Sheet {
    CConfigPropSheet& sheet;
    CDevicePage* pages[kPageCount];
};

class NetWareLookTableTest : public NetWareSheetTest {
protected:
    // Ordinals that change the world, and the write-access test a file
    // opened for writing passes first.
    static bool Writes(const std::string& line) {
        static const std::set<std::string> writing = {
            "NwOrd14", "NwOrd18", "NwOrd20", "NwOrd21", "NwOrd22", "NwOrd25", "NwOrd26",
            "NwOrd27", "NwOrd28", "NwOrd29", "NwOrd30", "NwOrd31", "NwOrd32", "NwOrd49",
            "NwOrd50", "NwOrd51", "NwOrd59", "NwOrd60", "NwOrd61", "NwOrd62", "NwOrd66"};
        const std::string call = line.substr(0, line.find('\t'));
        if (writing.count(call)) return true;
        return call == "nwsim_access" && line.find(",2\t") != std::string::npos;
    }
    std::vector<std::string> WritingCalls(size_t from) const {
        std::vector<std::string> out;
        const auto log = CallLog();
        for (size_t i = from; i < log.size(); ++i)
            if (Writes(log[i])) out.push_back(log[i].substr(0, log[i].rfind('\t')));
        return out;
    }
    // Every file of the world but the call log, path to bytes.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(m_root)) {
            if (!e.is_regular_file() || e.path().filename() == "calls.log") continue;
            out[e.path().string()] = testsupport::ReadBytes(e.path().string());
        }
        return out;
    }

    // Besides the standard world: FS4 to FS10, attached, each with a queue
    // QA that PS1 services and named in FS1's FILESERV (eight file servers
    // serviced with FS1), and FS11 with QB, attached and serviced nowhere.
    static void SeedEightServers(netsim::NetSimBuilder& b) {
        std::string fileserv = ServerRecord("FS2") + ServerRecord("FS3") + ServerRecord("GONE");
        for (int n = 4; n <= 10; ++n) {
            const std::string fs = "FS" + std::to_string(n);
            b.server(fs)
                .queue("QA")
                .printServer("PS1", 0x40 + n)
                .member("QA", kQueue, "Q_SERVERS", "PS1", kPrintServer);
            b.attach(fs, "SUPERVISOR");
            fileserv += ServerRecord(fs);
        }
        b.server("FS11").queue("QB").printServer("PS1", 0x51).attach("FS11", "SUPERVISOR");
        b.server("FS1").file(std::string(kFolder1) + "/FILESERV", fileserv);
    }

    void StartKind(Kind kind, bool eightServers = false) {
        sim::DeviceProfile p = Unit(5, kind == Kind::PServer ? 2 : 3);
        if (kind == Kind::NPrinter) {
            ReseedWorld([](netsim::NetSimBuilder& b) {
                ndstest::SeedNdsWorld(b);
                b.server("FS1").printServer("PS_SIM", 0x12);
            });
            p.values[".6.3.2.4.4.0"] = "PS_SIM";
            p.values[".6.3.2.4.13.0"] = Utf16(ndstest::kPs1);
            p.values[".6.3.2.4.14.0"] = ndstest::PaddedAcme();
            p.values[".6.3.2.4.15.0"] = "FS1";
        } else {
            ReseedWorld([kind, eightServers](netsim::NetSimBuilder& b) {
                SeedNetWareWorld(b);
                if (eightServers) SeedEightServers(b);
                if (kind == Kind::RPrinter)
                    b.server("FS1").file(std::string(kFolder1) + "/QUEUE.007", QueueRecord("Q1"));
            });
        }
        if (kind != Kind::PServer) {
            p.values[".6.3.2.4.10.1.5.1"] = "FS1";  // RPrinter's default file server
            p.values[".6.3.2.4.10.1.3.1"] = kind == Kind::RPrinter ? "7" : "255";
        }
        p.values[".6.3.3.4.1.0"] = "ps1@sales@acme";
        p.values[".6.3.3.4.4.1.2.1"] = "Laser1@Sales@Acme";
        p.values[".6.3.3.4.4.1.3.1"] = "2";
        StartSheetUnit(p);
    }

    struct Outcome {
        bool asked;  // "Save changes and reset print server?"
        std::map<std::string, std::string> sets;
        std::vector<std::string> calls;  // writing calls into the world
        bool filesChanged;
        int resets;
    };
    // The user's act on the sheet, then OK (confirming the question when it comes).
    Outcome Run(const std::function<void(Sheet&)>& act) {
        CConfigPropSheet sheet("Print Server Configuration - " + address);
        Outcome o{};
        EXPECT_EQ(sheet.Init(&target, 1, 0), 0);
        Sheet s{sheet,
                {sheet.m_pNetWarePage.get(), sheet.m_pNetWareBinderyPage.get(),
                 sheet.m_pNdsPage.get(), sheet.m_pVinesPage.get()}};
        for (CDevicePage* page : s.pages)
            if (!page) {
                ADD_FAILURE() << "a page is missing";
                return o;
            }
        ClearLog();
        const size_t calls = CallLog().size();
        const auto files = Files();
        ui.ExpectDialog(0, [&](CDialog&) {
            act(s);
            if (::testing::Test::HasFatalFailure()) return;
            ui.Verify();
            o.asked = sheet.HasEdits();
            if (o.asked) ui.ExpectBox(3126, IDOK);
            sheet.PressButton(PSBTN_OK);
        });
        EXPECT_EQ(sheet.DoModal(), IDOK);
        ui.Verify();
        o.sets = SetValues();
        o.sets.erase(".2.2.0");  // the reset's
        o.calls = WritingCalls(calls);
        o.filesChanged = Files() != files;
        o.resets = unit->ResetCount();
        return o;
    }
    void Show(Sheet& s, int page) {
        ASSERT_TRUE(s.sheet.SetActivePage(s.pages[page])) << kPageNames[page];
    }

    // The boxes a page shows as it opens, by unit.
    static std::vector<UINT> BoxesOnShow(Kind kind, int page) {
        if (kind == Kind::NPrinter && page == kBindery) return {5346};
        return {};
    }
};

TEST_F(NetWareLookTableTest, TwoPagesLookedAtThenOkWriteNothing) {
    const std::pair<Kind, const char*> kinds[] = {
        {Kind::PServer, "PServer"}, {Kind::RPrinter, "RPrinter"}, {Kind::NPrinter, "NPrinter"}};
    for (const auto& [kind, kindName] : kinds)
        for (int a = 0; a < kPageCount; ++a)
            for (int b = a + 1; b < kPageCount; ++b) {
                SCOPED_TRACE(std::string(kindName) + ": " + kPageNames[a] + " and " +
                             kPageNames[b]);
                StartKind(kind);
                const Outcome o = Run([&, kind = kind](Sheet& s) {
                    for (int page : {a, b}) {
                        for (UINT box : BoxesOnShow(kind, page)) ui.ExpectBox(box, IDOK);
                        Show(s, page);
                    }
                });
                EXPECT_FALSE(o.asked);
                EXPECT_EQ(o.sets, (std::map<std::string, std::string>{}));
                EXPECT_EQ(o.calls, std::vector<std::string>{});
                EXPECT_FALSE(o.filesChanged);
                EXPECT_EQ(o.resets, 0);
            }
}

// A change taken back is no change; a change alone writes only its own
// variables and world calls.
TEST_F(NetWareLookTableTest, EachChangeWritesOnlyItselfAndATakenBackOneNothing) {
    const auto click = [](Sheet& s, int page, int id) {
        uiinput::ClickButton(*s.pages[page]->GetDlgItem(id));
    };
    const auto assign = [](Sheet& s) {
        CDialog& page = *s.pages[kBindery];
        Select(page, B::IDC_AVAILABLE, {"FS1", "Q2"});
        Select(page, B::IDC_SELECTED, {"Port 1"});
        uiinput::ClickButton(*page.GetDlgItem(B::IDC_ADD));
        ASSERT_NE(Item(Tree(page, B::IDC_SELECTED), {"Port 1", "FS1", "Q2"}), nullptr);
    };
    const auto typeUser = [](Sheet& s, const char* text) {
        QWidget* edit = s.pages[kVines]->GetDlgItem(CVinesPageModel::IDC_USER_NAME)->GetWidget();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    };
    const struct {
        const char* name;
        std::function<void(Sheet&)> act;
        Outcome expected;
        bool eightServers = false;
        Kind kind = Kind::PServer;
    } rows[] = {
        {"Font Download ticked and unticked",
         [&](Sheet& s) {
             Show(s, kNetWare);
             click(s, kNetWare, N::IDC_FONT_DOWNLOAD);
             click(s, kNetWare, N::IDC_FONT_DOWNLOAD);
         },
         {false, {}, {}, false, 0}},
        {"Job Notification ticked and unticked",
         [&](Sheet& s) {
             Show(s, kNetWare);
             click(s, kNetWare, N::IDC_JOB_NOTIFICATION);
             click(s, kNetWare, N::IDC_JOB_NOTIFICATION);
         },
         {false, {}, {}, false, 0}},
        {"RPrinter chosen and PServer again",
         [&](Sheet& s) {
             Show(s, kNetWare);
             click(s, kNetWare, N::IDC_RPRINTER);
             click(s, kNetWare, N::IDC_PSERVER);
         },
         {false, {}, {}, false, 0}},
        {"Q2 assigned and taken off",
         [&](Sheet& s) {
             Show(s, kBindery);
             assign(s);
             Select(*s.pages[kBindery], B::IDC_SELECTED, {"Port 1", "FS1", "Q2"});
             uiinput::ClickButton(*s.pages[kBindery]->GetDlgItem(B::IDC_REMOVE));
         },
         {false, {}, {}, false, 0}},
        {"VINES user name typed and typed back",
         [&](Sheet& s) {
             Show(s, kVines);
             typeUser(s, "x@y@z");
             typeUser(s, "ps1@sales@acme");
         },
         {false, {}, {}, false, 0}},
        // A ninth file server is refused: nothing changed.
        {">> refused with 5334",
         [&](Sheet& s) {
             Show(s, kBindery);
             std::vector<std::string> reports;
             InstallErrorBoxPresenter([&](const ErrorBoxRequest& r) {
                 reports.push_back(r.text);
                 return IDOK;
             });
             Select(*s.pages[kBindery], B::IDC_AVAILABLE, {"FS11", "QB"});
             Select(*s.pages[kBindery], B::IDC_SELECTED, {"Port 1"});
             uiinput::ClickButton(*s.pages[kBindery]->GetDlgItem(B::IDC_ADD));
             RemoveErrorBoxPresenter();
             ASSERT_EQ(reports.size(), 1u);
             EXPECT_EQ(reports[0].rfind("You have reached the maximum number of file servers", 0),
                       0u)
                 << reports[0];
         },
         {false, {}, {}, false, 0},
         true},
        {"Job Notification ticked",
         [&](Sheet& s) {
             Show(s, kNetWare);
             click(s, kNetWare, N::IDC_JOB_NOTIFICATION);
         },
         {true, {{".6.3.2.4.10.1.9.1", "2"}}, {}, false, 0}},
        // The new queue server, then ROUTING (new, in the print server's
        // folder) and FILESERV, without the server that is gone.
        {"Q2 assigned",
         [&](Sheet& s) {
             Show(s, kBindery);
             assign(s);
         },
         {true,
          {},
          {"NwOrd20\t1,\"Q2\",768,\"Q_SERVERS\",\"PS1\",1792",
           "nwsim_access\t\"FS1\\SYS\\SYSTEM\\00000012\",2",
           "nwsim_access\t\"FS1\\SYS\\SYSTEM\\00000012\\FILESERV\",2"},
          true,
          1}},
        // The new queue first, the files, and only then the old queue
        // loses the print server: no queue is left unserved meanwhile.
        {"Q1 taken off, Q2 assigned",
         [&](Sheet& s) {
             Show(s, kBindery);
             Select(*s.pages[kBindery], B::IDC_SELECTED, {"Port 1", "FS1", "Q1"});
             uiinput::ClickButton(*s.pages[kBindery]->GetDlgItem(B::IDC_REMOVE));
             assign(s);
         },
         {true,
          {},
          {"NwOrd20\t1,\"Q2\",768,\"Q_SERVERS\",\"PS1\",1792",
           "nwsim_access\t\"FS1\\SYS\\SYSTEM\\00000012\",2",
           "nwsim_access\t\"FS1\\SYS\\SYSTEM\\00000012\\FILESERV\",2",
           "NwOrd18\t1,\"Q1\",768,\"Q_SERVERS\",\"PS1\",1792"},
          true,
          1}},
        // Its queue goes to the new number's QUEUE and PRINT files, new in the
        // print server's folder, and FILESERV loses the server that is gone;
        // the Bindery page, which saves them, need not be shown.
        {"RPrinter: printer number 8",
         [&](Sheet& s) {
             Show(s, kNetWare);
             QWidget* edit = s.pages[kNetWare]->GetDlgItem(N::IDC_PRINTER_NUMBER)->GetWidget();
             QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(edit, "8");
         },
         {true,
          {{".6.3.2.4.10.1.3.1", "8"}},
          {"nwsim_access\t\"FS1\\SYS\\SYSTEM\\00000012\",2",
           "nwsim_access\t\"FS1\\SYS\\SYSTEM\\00000012\",2",
           "nwsim_access\t\"FS1\\SYS\\SYSTEM\\00000012\\FILESERV\",2"},
          true,
          1},
         false,
         Kind::RPrinter},
        // With the NDS page's admin rights found first.
        {"NPrinter: printer number 9",
         [&](Sheet& s) {
             for (UINT box : BoxesOnShow(Kind::NPrinter, kNds)) ui.ExpectBox(box, IDOK);
             Show(s, kNds);
             Show(s, kNetWare);
             QWidget* edit = s.pages[kNetWare]->GetDlgItem(N::IDC_PRINTER_NUMBER)->GetWidget();
             QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(edit, "9");
         },
         {true, {{".6.3.2.4.10.1.3.1", "9"}}, {}, false, 0},
         false,
         Kind::NPrinter},
        {"VINES user name typed",
         [&](Sheet& s) {
             Show(s, kVines);
             typeUser(s, "x@y@z");
         },
         {true, {{".6.3.3.4.1.0", "x@y@z"}}, {}, false, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StartKind(row.kind, row.eightServers);
        const Outcome o = Run(row.act);
        EXPECT_EQ(o.asked, row.expected.asked);
        EXPECT_EQ(o.sets, row.expected.sets);
        EXPECT_EQ(o.calls, row.expected.calls);
        EXPECT_EQ(o.filesChanged, row.expected.filesChanged);
        if (!row.expected.asked || row.expected.resets) {
            EXPECT_EQ(o.resets, row.expected.resets);
        }
    }
}

// A change that went into the groups (OK, then Cancel at "Save changes and
// reset print server?") and was then taken back is no change: the values the
// unit held at load are what the save compares with, not the groups' marks.
TEST_F(NetWareLookTableTest, AChangeTakenBackAfterACancelledSaveWritesNothing) {
    const auto typeUser = [](Sheet& s, const char* text) {
        QWidget* edit = s.pages[kVines]->GetDlgItem(CVinesPageModel::IDC_USER_NAME)->GetWidget();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    };
    const auto jobNotification = [](Sheet& s) {
        uiinput::ClickButton(*s.pages[kNetWare]->GetDlgItem(N::IDC_JOB_NOTIFICATION));
    };
    const struct {
        const char* name;
        int page;
        std::function<void(Sheet&)> change, takeBack;
    } rows[] = {
        {"Job Notification", kNetWare, jobNotification, jobNotification},
        {"VINES user name", kVines, [&](Sheet& s) { typeUser(s, "x@y@z"); },
         [&](Sheet& s) { typeUser(s, "ps1@sales@acme"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StartKind(Kind::PServer);
        const Outcome o = Run([&](Sheet& s) {
            Show(s, row.page);
            row.change(s);
            ui.ExpectBox(3126, IDCANCEL);
            uiinput::ClickButton(*s.sheet.GetButton(IDOK));
            ui.Verify();
            row.takeBack(s);
        });
        EXPECT_FALSE(o.asked);
        EXPECT_TRUE(o.sets.empty());
        EXPECT_TRUE(o.calls.empty());
        EXPECT_FALSE(o.filesChanged);
        EXPECT_EQ(o.resets, 0);
    }
}

// A bindery name restored from a file meets the check a typed one does
// before anything is written, whether its page was shown or not: 3007, the
// page and its name in front, nothing sent, nothing asked.
TEST_F(NetWareLookTableTest, ARestoredBinderyNameIsCheckedBeforeAnythingIsWritten) {
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "the Bindery page shown" : "the Bindery page never shown");
        StartKind(Kind::PServer);
        const std::string file = FreshFile(shown ? "bad_name_shown.cfg" : "bad_name.cfg");
        ASSERT_TRUE(WritePrivateProfileString("NetWare", Full(".6.3.2.4.4.0").c_str(), "<4>PS BAD*",
                                              file.c_str()));
        CConfigPropSheet sheet("Print Server Configuration - " + address);
        ASSERT_EQ(sheet.Init(&target, 1, 0, file.c_str()), 0);
        EXPECT_EQ(sheet.RestoreFromFile(), 0);
        CNetWareBinderyPage* bindery = BinderyPage(sheet);
        ASSERT_NE(bindery, nullptr);
        ClearLog();
        const size_t calls = CallLog().size();
        ui.ExpectDialog(0, [&](CDialog&) {
            if (shown) {
                ASSERT_TRUE(sheet.SetActivePage(bindery));
                EXPECT_EQ(bindery->GetDlgItemText(B::IDC_NAME), "PS BAD*");
            }
            ui.ExpectBox(3007, IDOK);
            sheet.PressButton(PSBTN_OK);
            ui.Verify();
            EXPECT_EQ(sheet.GetActivePage(), bindery);
            EXPECT_EQ(bindery->GetDlgItemText(B::IDC_NAME), "PS BAD*");
            sheet.PressButton(PSBTN_CANCEL);
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        ui.Verify();
        EXPECT_EQ(SetValues(), (std::map<std::string, std::string>{}));
        EXPECT_EQ(WritingCalls(calls), std::vector<std::string>{});
        EXPECT_EQ(Value(".6.3.2.4.4.0"), "PS1");
    }
}

}  // namespace
