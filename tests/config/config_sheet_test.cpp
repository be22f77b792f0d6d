// The configuration sheet over recording pages on a simulated unit: which
// pages load and are added, in what order, what is reported under which
// category, what a save writes and when the unit is reset.

#include <gtest/gtest.h>

#include <algorithm>

#include "access/env/error_report.h"
#include "access/groups/tcp_ip_group.h"
#include "config/sheet/config_pause.h"
#include "config/sheet/config_prop_sheet.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "res/resource_ids.h"
#include "tests/access/mib_sim_fixture.h"
#include "tests/config/sheet_fakes.h"
#include "tests/support/scratch.h"

namespace {

// Tests CConfigPropSheet over recording fake pages on a simulated unit. CFakeSheetSlots installs
// fakes that log calls such as "tcpip.load" into m_log and return the codes set in m_log.results.
// That lets each test dictate failures and compare the call order that Init, SaveToDevice,
// RestoreFromFile and SaveToFile produce. Error boxes are reduced to their bracketed tags in
// m_reports, and pauses are collected in m_pauses instead of slept. Init must succeed before any
// save or restore call.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

class ConfigSheetTest : public SimUnitTest {
protected:
    void SetUp() override {
        InstallErrorBoxPresenter([this](const ErrorBoxRequest& r) {
            // Keep the tags: "(IP5300,SN3094)".
            const auto open = r.text.rfind('(');
            // For "text (IP5300,SN3094)", rfind finds the last '('. substr starts one past it and
            // takes size-open-2 characters, dropping the '(' and the closing ')', which yields
            // "IP5300,SN3094". A text with no '(' is kept whole.
            m_reports.push_back(open == std::string::npos
                                    ? r.text
                                    : r.text.substr(open + 1, r.text.size() - open - 2));
            return IDOK;
        });
        m_oldPause = SetConfigPause([this](DWORD ms) { m_pauses.push_back(ms); });
        // This unit has no discovery face: finding it again only waits this long.
        g_nResetTimeout = 1;
    }
    void TearDown() override {
        RemoveErrorBoxPresenter();
        SetConfigPause(m_oldPause);
        g_nResetTimeout = 40;
        SimUnitTest::TearDown();
    }
    // A wait window that keeps its text and progress (the fixture's is silent).
    void Start(const std::string& profile, int host = 2) {
        StartUnit(profile, host);
        target.pWaitDlg = &m_wait;
    }
    // Captions come in the order pages were added to the sheet, which differs from the order they
    // were loaded in.
    std::vector<std::string> Captions(const CConfigPropSheet& sheet) const {
        std::vector<std::string> out;
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            out.push_back(sheet.GetPage(i)->GetCaption());
        return out;
    }
    // Builds an expected report: the code's tag, then a comma and the detail's tag. If ErrorTag
    // gives an empty detail tag, the comma and detail are left off, and the report is the code's
    // tag alone.
    static std::string Tags(UINT code, int cat, UINT detail, int detailCat) {
        std::string t = ErrorTag(code, cat);
        const std::string d = ErrorTag(detail, detailCat);
        return d.empty() ? t : t + "," + d;
    }

    CCallLog m_log;
    std::vector<std::string> m_reports;
    std::vector<DWORD> m_pauses;
    std::function<void(DWORD)> m_oldPause;
    CScriptedUiHooks m_ui;
    CPleaseWaitDlg m_wait{0, FALSE};
};

TEST_F(ConfigSheetTest, LoadsEveryPageTheUnitSupportsInOrder) {
    Start("full");
    CFakeSheetSlots fakes(m_log, 2);
    CConfigPropSheet sheet("Print Server Configuration - " + address);
    ASSERT_EQ(sheet.Init(&target, TRUE, 1, nullptr), 0);
    // Loading runs in a fixed order that differs from the page order checked next. medium:2 is
    // logged after the Token Ring load, and becomes medium:1 when Token Ring is absent.
    EXPECT_EQ(m_log.calls,
              (std::vector<std::string>{"nwconfig.attach", "output.load:1", "snmp.load:private",
                                        "traps.load", "tokenring.load", "medium:2", "tcpip.load",
                                        "nwconfig.load", "netware.load", "bindery.load", "nds.load",
                                        "vines.load", "ethertalk.load:1", "protocols.load:2"}));
    EXPECT_EQ(Captions(sheet),
              (std::vector<std::string>{"tcpip", "netware", "nds", "bindery", "vines", "ethertalk",
                                        "output", "snmp", "protocols", "tokenring", "traps"}));
    EXPECT_EQ(m_wait.GetProgress(), 100);
    EXPECT_EQ(m_wait.GetText(), "Reading Current Configuration");
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(ConfigSheetTest, PagesLeftOutAndFailuresOfLoading) {
    struct Row {
        const char* name;
        std::map<std::string, int> results;
        int netWare;  // the NetWare flag given to Init
        int level;    // the NetWare group's level
        int rc;
        std::vector<std::string> reports;
        std::vector<std::string> pages;
    };
    const std::vector<std::string> all = {"tcpip",     "netware",   "nds",    "bindery",
                                          "vines",     "ethertalk", "output", "snmp",
                                          "protocols", "tokenring", "traps"};
    auto without = [&all](std::initializer_list<const char*> out) {
        std::vector<std::string> v;
        for (const auto& p : all)
            if (std::find(out.begin(), out.end(), p) == out.end()) v.push_back(p);
        return v;
    };
    // In these rows, codes 3164 and 3157 mark a page as absent: the page is left out and Init
    // returns 0. Any other failure makes Init return that code and raise exactly one report.
    const Row rows[] = {
        {"no output-port information", {{"output.load:0", 3164}}, 1, 2, 0, {}, without({"output"})},
        {"output port fails", {{"output.load:0", 3094}}, 1, 2, 3094, {Tags(5300, 1, 3094, 4)}, {}},
        {"no Token Ring interface",
         {{"tokenring.load", 3157}},
         1,
         2,
         0,
         {},
         without({"tokenring"})},
        {"Token Ring fails", {{"tokenring.load", 3156}}, 1, 2, 3156, {Tags(5319, 1, 3156, 4)}, {}},
        {"no NetWare client", {}, 0, 2, 0, {}, without({"netware", "nds", "bindery"})},
        {"connections unreadable",
         {{"nwconfig.attach", 0x8806}},
         1,
         2,
         0,
         {Tags(5325, 5, 0x8806, 5)},
         without({"netware", "nds", "bindery"})},
        {"NetWare level 1: no NDS", {}, 1, 1, 0, {}, without({"nds"})},
        {"NDS fails", {{"nds.load", 3094}}, 1, 2, 3094, {Tags(5317, 5, 3094, 5)}, {}},
        {"bindery fails", {{"bindery.load", 3094}}, 1, 2, 3094, {Tags(5330, 5, 3094, 4)}, {}},
        {"NetWare config fails",
         {{"nwconfig.load", 3094}},
         1,
         2,
         3094,
         {Tags(5315, 1, 3094, 4)},
         {}},
        {"TCP/IP fails", {{"tcpip.load", 3094}}, 1, 2, 3094, {Tags(5304, 1, 3094, 4)}, {}},
        {"SNMP fails", {{"snmp.load:private", 3094}}, 1, 2, 3094, {Tags(5301, 1, 3094, 4)}, {}},
        {"traps fail", {{"traps.load", 3094}}, 1, 2, 3094, {Tags(5303, 1, 3094, 4)}, {}},
        {"protocols fail", {{"protocols.load:2", 3094}}, 1, 2, 3094, {Tags(5302, 1, 3094, 4)}, {}},
    };
    Start("full");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The log is rebuilt for every row, so one row's results and calls cannot leak into the
        // next.
        m_log = CCallLog{};
        m_log.results = r.results;
        m_reports.clear();
        // The fakes are built after the results are set, with the row's NetWare level (level 1
        // leaves out NDS).
        CFakeSheetSlots fakes(m_log, r.level);
        CConfigPropSheet sheet("Sheet");
        EXPECT_EQ(sheet.Init(&target, r.netWare, 0, nullptr), r.rc);
        EXPECT_EQ(m_reports, r.reports);
        // Pages are compared only when Init succeeds; a failed Init's sheet is not checked.
        if (r.rc == 0) {
            EXPECT_EQ(Captions(sheet), r.pages);
        }
    }
    // Token Ring absent: the NetWare medium is Ethernet.
    m_log = CCallLog{};
    m_log.results = {{"tokenring.load", 3157}};
    CFakeSheetSlots fakes(m_log, 2);
    CConfigPropSheet sheet("Sheet");
    ASSERT_EQ(sheet.Init(&target, 1, 0, nullptr), 0);
    // With Token Ring absent the medium call is medium:1, instead of the medium:2 logged when
    // Token Ring loads.
    EXPECT_TRUE(m_log.Has("medium:1"));
    EXPECT_EQ(sheet.IsTokenRingPresent(), 0);
}

TEST_F(ConfigSheetTest, UnknownProtocolsAreReportedAndNoProtocolsLoadNoProtocolPage) {
    Start("wide");  // nine rows, one of type 7
    {
        CFakeSheetSlots fakes(m_log, 2);
        CConfigPropSheet sheet("Sheet");
        EXPECT_EQ(sheet.Init(&target, 0, 0, nullptr), 0);
        EXPECT_EQ(m_reports, (std::vector<std::string>{Tags(5306, 1, 0, 0)}));
        // With this profile the TCP/IP page's load is logged twice.
        EXPECT_EQ(std::count(m_log.calls.begin(), m_log.calls.end(), "tcpip.load"), 2);
    }
    // The first unit is stopped before another starts at host 3 with the empty profile.
    unit->Stop();
    m_log = CCallLog{};
    m_reports.clear();
    Start("empty", 3);
    CFakeSheetSlots fakes(m_log, 2);
    CConfigPropSheet sheet("Sheet");
    EXPECT_EQ(sheet.Init(&target, 1, 0, nullptr), 0);
    // With no protocol rows, the TCP/IP, NetWare, VINES and EtherTalk pages are gone, and no
    // report is made for that.
    EXPECT_EQ(Captions(sheet),
              (std::vector<std::string>{"output", "snmp", "protocols", "tokenring", "traps"}));
    EXPECT_EQ(m_wait.GetProgress(), 100);
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(ConfigSheetTest, EmptySlotsCostNoRequestAndAreNotAdded) {
    Start("full");
    CFakeSheetSlots fakes(m_log, 2);
    // Null factories leave their slots empty: no load request is made and no page is added.
    ConfigSheetFactories().vines = nullptr;
    ConfigSheetFactories().tokenRing = nullptr;
    CConfigPropSheet sheet("Sheet");
    ASSERT_EQ(sheet.Init(&target, 0, 0, nullptr), 0);
    EXPECT_FALSE(m_log.Has("vines.load"));
    EXPECT_EQ(Captions(sheet), (std::vector<std::string>{"tcpip", "ethertalk", "output", "snmp",
                                                         "protocols", "traps"}));
}

TEST_F(ConfigSheetTest, SaveWritesInOrderAndResetsOnlyWhenNeeded) {
    Start("full");
    unit->SetResetSilence(std::chrono::milliseconds(200));
    struct Row {
        const char* name;
        int queues, nds;
        bool resetRequired;  // a setting was changed on the unit before
        bool reset;
    };
    const Row rows[] = {
        {"nothing needs a reset", 0, 0, false, false},
        {"the unit asks for one", 0, 0, true, true},
        {"bindery queues changed", 1, 0, false, true},
        {"NDS assignments changed", 0, 1, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        m_log = CCallLog{};
        CFakeSheetSlots fakes(m_log, 2);
        fakes.queues = r.queues;
        fakes.nds = r.nds;
        CConfigPropSheet sheet("Sheet");
        ASSERT_EQ(sheet.Init(&target, 1, 0, nullptr), 0);
        // The reset-required value is raised through a separate session, by writing timeout
        // checking to a value different from its current one.
        if (r.resetRequired) {
            // Any setting written raises the unit's reset-required value.
            auto session = OpenSession();
            CTcpIpGroup tcp;
            ASSERT_EQ(tcp.Refresh(*session), 0);
            int checking = 0;
            ASSERT_EQ(tcp.GetTimeoutChecking(checking), 0);
            // 2 becomes 1 and any other value becomes 2, so the write always changes something.
            tcp.SetTimeoutChecking(checking == 2 ? 1 : 2);
            ASSERT_EQ(tcp.SetModified(*session), 0);
        }
        const int resetsBefore = unit->ResetCount();
        // Init's calls are cleared, so only the save's apply calls are compared.
        m_log.calls.clear();
        EXPECT_EQ(sheet.SaveToDevice(), 0);
        // Apply order is fixed and differs from both the load order and the page order.
        EXPECT_EQ(m_log.calls,
                  (std::vector<std::string>{"tcpip.apply", "output.apply", "snmp.apply",
                                            "netware.apply", "bindery.apply", "nds.apply",
                                            "protocols.apply", "nwconfig.apply", "vines.apply",
                                            "tokenring.apply", "ethertalk.apply", "traps.apply"}));
        EXPECT_EQ(m_wait.GetProgress(), 100);
        // The TCP/IP page's control was blank: the unit keeps the target's address.
        EXPECT_EQ(sheet.GetNewAddress(), address);
        if (r.reset) {
            EXPECT_EQ(unit->ResetCount(), resetsBefore + 1);  // found again after its reboot
            EXPECT_FALSE(unit->IsSilent());
        } else {
            EXPECT_EQ(unit->ResetCount(), resetsBefore);
        }
        EXPECT_TRUE(m_reports.empty());
    }
}

TEST_F(ConfigSheetTest, SaveStopsAtTheFirstFailingPage) {
    Start("full");
    struct Row {
        const char* call;
        std::string report;
    };
    // Each row fails one page's apply with 3094. The save returns that code, the failing apply is
    // the last call logged, and exactly one report carries its tags.
    const Row rows[] = {
        {"tcpip.apply", Tags(5307, 1, 3094, 4)},     {"output.apply", Tags(5308, 1, 3094, 4)},
        {"snmp.apply", Tags(5309, 1, 3094, 4)},      {"netware.apply", Tags(5316, 5, 3094, 4)},
        {"bindery.apply", Tags(5331, 5, 3094, 5)},   {"nds.apply", Tags(5324, 5, 3094, 0)},
        {"protocols.apply", Tags(5310, 1, 3094, 4)}, {"nwconfig.apply", Tags(5316, 1, 3094, 4)},
        {"vines.apply", Tags(5323, 1, 3094, 4)},     {"tokenring.apply", Tags(5320, 1, 3094, 4)},
        {"ethertalk.apply", Tags(5311, 1, 3094, 4)}, {"traps.apply", Tags(5312, 1, 3094, 4)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.call);
        m_log = CCallLog{};
        m_reports.clear();
        CFakeSheetSlots fakes(m_log, 2);
        CConfigPropSheet sheet("Sheet");
        ASSERT_EQ(sheet.Init(&target, 1, 0, nullptr), 0);
        m_log.calls.clear();
        m_log.results[r.call] = 3094;
        EXPECT_EQ(sheet.SaveToDevice(), 3094);
        EXPECT_EQ(m_log.calls.back(), r.call);
        EXPECT_EQ(m_reports, (std::vector<std::string>{r.report}));
    }
}

TEST_F(ConfigSheetTest, ResetAnswerUnreadablePausesThreeSecondsAndKeepsTheSheetOpen) {
    Start("full");
    unit->SetResetSilence(std::chrono::milliseconds(100));
    CFakeSheetSlots fakes(m_log, 2);
    fakes.queues = 1;
    CConfigPropSheet sheet("Sheet");
    ASSERT_EQ(sheet.Init(&target, 1, 0, nullptr), 0);
    // Where the reset Set falls among the save's requests.
    ClearLog();
    ASSERT_EQ(sheet.SaveToDevice(), 0);
    const auto log = Log();
    // Index of the first set request in the save's log, which the fault queue below uses to let
    // that many answers through.
    size_t before = 0;
    while (before < log.size() && log[before].m_message.m_pdu != sim::kSetRequest) ++before;
    ASSERT_LT(before, log.size());
    ASSERT_TRUE(m_pauses.empty());
    // Again, with the reset Set's answer unreadable.
    Queue(sim::FaultKind::None, static_cast<int>(before));
    Queue(sim::FaultKind::Undecodable);
    // That unreadable answer gives 3089, a single 3000 ms pause and no report, with the sheet left
    // open.
    EXPECT_EQ(sheet.SaveToDevice(), 3089);
    EXPECT_EQ(m_pauses, (std::vector<DWORD>{3000}));
    EXPECT_TRUE(m_reports.empty());
}

// A file that holds nothing for the unit's pages (not a configuration file,
// or its lines outside their sections) restores nothing, and says so instead
// of opening the sheet as if restored.
TEST_F(ConfigSheetTest, RestoreLoadsOnlyLoadedPagesAndSumsFailures) {
    Start("full");
    const std::string good = "[snmp]\r\nValue=<2>1\r\n";
    std::string octets(4096, '\0');
    // A fixed formula yields 4096 repeatable octets that form no configuration file.
    for (size_t i = 0; i < octets.size(); ++i) octets[i] = static_cast<char>((i * 7919 + 13) % 251);
    struct Row {
        const char* name;
        std::string file;
        std::map<std::string, int> results;
        int rc;
        bool box;
    };
    const Row rows[] = {
        {"all good", good, {}, 0, false},
        {"only the NetWare section", "[nwconfig]\r\nValue=<4>x\r\n", {}, 0, false},
        {"one value bad", good, {{"snmp.file", 7}}, 3336, true},
        {"NetWare file section bad", good, {{"nwconfig.file", 3334}}, 3336, true},
        {"random octets", octets, {}, CConfigPropSheet::kNothingRestored, true},
        {"lines outside their sections",
         "Value=<2>1\r\n[snmp]\r\n[traps]\r\n",
         {},
         CConfigPropSheet::kNothingRestored,
         true},
        {"empty file", "", {}, CConfigPropSheet::kNothingRestored, true},
        {"a section of a page left out",
         "[output]\r\nValue=<2>1\r\n",
         {},
         CConfigPropSheet::kNothingRestored,
         true},
    };
    const std::string file = testsupport::ScratchPath("unit.cfg");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        testsupport::WriteBytes(file, r.file);
        m_log = CCallLog{};
        m_log.results = r.results;
        m_log.results["output.load:0"] = 3164;  // no output port: left out, never restored
        CFakeSheetSlots fakes(m_log, 2);
        CConfigPropSheet sheet("Sheet");
        // The file path goes to Init; RestoreFromFile takes no path and uses the one given here.
        ASSERT_EQ(sheet.Init(&target, 0, 0, file.c_str()), 0);
        m_log.calls.clear();
        // The summary box is expected only for rows that set box; Verify fails if a box comes that
        // was not expected.
        if (r.box) m_ui.ExpectBox(5356, IDOK);
        EXPECT_EQ(sheet.RestoreFromFile(), r.rc);
        // Every step ran, even after a failure.
        EXPECT_EQ(m_log.calls, (std::vector<std::string>{
                                   "snmp.file", "protocols.file", "traps.file", "tokenring.file",
                                   "tcpip.file", "nwconfig.file", "vines.file", "ethertalk.file"}));
        m_ui.Verify();
    }
}

TEST_F(ConfigSheetTest, SaveToFileTakesTheWriteOnlyTextsAndStartsTheFileEmpty) {
    Start("full");
    const std::string file = testsupport::ScratchPath("save.cfg");
    {
        // The file is pre-filled with an old section, so the empty read-back below shows the save
        // started it afresh.
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("[SNMP]\r\nold=<4>secret\r\n", f);
        std::fclose(f);
    }
    CFakeSheetSlots fakes(m_log, 2);
    CConfigPropSheet sheet("Sheet");
    ASSERT_EQ(sheet.Init(&target, 1, 0, file.c_str()), 0);
    // The fake TCP/IP page's level decides which write-only fields the dialog enables.
    fakes.tcpIp->m_nLevel = 3;
    m_log.calls.clear();
    m_ui.ExpectDialog(IDD_WRITE_ONLY_INFO, [](CDialog& d) {
        // Every protocol of the unit enables its field; Telnet/HTTP from level 3.
        for (int id : {1201, 1202, 1203, 1204})
            EXPECT_TRUE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
        d.SetDlgItemText(1201, "newset");
        d.SetDlgItemText(1203, "nwpass");
        d.GetButton(IDOK)->Click();
    });
    EXPECT_EQ(sheet.SaveToFile(), 0);
    // The typed texts reach the fakes: field 1201 as the SNMP save's suffix and 1203 as the
    // NetWare configuration's; the other saves take none.
    EXPECT_EQ(m_log.calls,
              (std::vector<std::string>{"output.save", "snmp.save:newset", "protocols.save",
                                        "traps.save", "tokenring.save", "tcpip.save",
                                        "nwconfig.save:nwpass", "vines.save", "ethertalk.save"}));
    EXPECT_EQ(testsupport::ReadBytes(file), "");  // nothing of the old file is left
    m_ui.Verify();

    // Closed with Escape: all four texts empty, the save goes on; a failure is summed up.
    m_log.calls.clear();
    // One save now fails with 99; the sheet sums it up as 3336 and shows box 5357.
    m_log.results["traps.save"] = 99;
    fakes.tcpIp->m_nLevel = 2;
    m_ui.ExpectDialog(IDD_WRITE_ONLY_INFO, [](CDialog& d) {
        // At level 2 field 1202 is disabled.
        EXPECT_FALSE(d.GetDlgItem(1202)->IsWindowEnabled());
        d.SetDlgItemText(1201, "typed");
        // Ending with IDCANCEL stands for Escape; the text typed just before it is dropped and the
        // save still goes on.
        d.EndDialog(IDCANCEL);
    });
    m_ui.ExpectBox(5357, IDOK);
    EXPECT_EQ(sheet.SaveToFile(), 3336);
    EXPECT_TRUE(m_log.Has("snmp.save"));
    m_ui.Verify();
}

// Maps transport kinds to report categories; only these four inputs are checked here.
TEST_F(ConfigSheetTest, TransportCategories) {
    EXPECT_EQ(CConfigPropSheet::TransportCategory(0), 6);
    EXPECT_EQ(CConfigPropSheet::TransportCategory(2), 1);
    EXPECT_EQ(CConfigPropSheet::TransportCategory(6), 8);
    EXPECT_EQ(CConfigPropSheet::TransportCategory(3), 4);
}

}  // namespace
