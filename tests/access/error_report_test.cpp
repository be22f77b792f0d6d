/*
 * Exercises the error reporter at two levels. ComposeErrorReport builds a message, a title and a
 * report flag from two code and category pairs, with texts from a lookup such as FakeStrings or
 * from the program's table. ReportError shows the composed text through an installed box presenter
 * and appends it to ZEDRALOG.TXT in the current folder. The profile value General/Log turns the
 * log on; the reporter reads it once and reads it again only after ForgetErrorLogSwitch.
 * ErrorLogTest gives each test its own folder and records every box and the thread that showed it,
 * so posted worker reports can be told apart from shown ones.
 */
#include "access/env/error_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/core/message_queue.h"
#include "platform/core/wait.h"
#include "platform/registry/app_profile.h"
#include "platform/ui/windows/ui_types.h"
#include "tests/support/scratch.h"

namespace {

// Texts that the program's table does not hold (templates with arguments).
const std::map<UINT, std::string> kTexts = {
    {5013, "Cannot create a socket."},
    {5306, "This utility needs updating, it does not support the newest firmware."},
    {5100, "Needs %1 to be shown."},
    {5101, "Two %2 here."},
    {5102, "Percent %s only."},
    {8010, "Corvane Error"},
};

// Lookup handed to ComposeErrorReport. An id absent from kTexts gives nullopt, and the 4444 case
// shows that this falls back to the category's generic text.
std::optional<std::string> FakeStrings(UINT id) {
    auto it = kTexts.find(id);
    if (it == kTexts.end()) return std::nullopt;
    return it->second;
}

TEST(ErrorReport, TextsTagsAndTitlesByCategory) {
    struct Case {
        UINT code1;
        int cat1;
        UINT code2;
        int cat2;
        const char* message;
        const char* title;
    };
    // The title comes from the first pair's category, and the message is each pair's text followed
    // by the tags in parentheses. For example, 10048 WINSOCK plus 5013 APP gives "Winsock Error."
    // + "Cannot create a socket." + "(WS10048,IP5013)". A first pair outside the categories leaves
    // an empty tag but keeps the comma before the second tag. A second pair outside them is
    // dropped whole, tag included.
    const Case cases[] = {
        {10048, ERRCAT_WINSOCK, 5013, ERRCAT_APP,
         "Winsock Error. Cannot create a socket. (WS10048,IP5013)", "Windows Sockets Error"},
        {5306, ERRCAT_APP, 0, ERRCAT_NONE,
         "This utility needs updating, it does not support the newest firmware. (IP5306)",
         "Corvane Error"},
        // Templates needing arguments and missing entries fall back.
        {5100, ERRCAT_APP, 0, ERRCAT_NONE, "Corvane Error (IP5100)", "Corvane Error"},
        {5101, ERRCAT_VIEW, 0, ERRCAT_NONE, "View Error (VW5101)", "Customize View Error"},
        {5102, ERRCAT_APP, 0, ERRCAT_NONE, "Corvane Error (IP5102)", "Corvane Error"},
        {4444, ERRCAT_APP, 0, ERRCAT_NONE, "Corvane Error (IP4444)", "Corvane Error"},
        {77, ERRCAT_SERIAL, 0, ERRCAT_NONE, "Serial Port Error. (CM77)", "Serial Port Error"},
        {35324, ERRCAT_NETWARE, 0, ERRCAT_NONE, "NetWare Error. (NW35324)", "NetWare Error"},
        {5013, ERRCAT_NETWARE, 0, ERRCAT_NONE, "Cannot create a socket. (NW5013)", "NetWare Error"},
        {5013, ERRCAT_VINES, 1, ERRCAT_VINES,
         "Cannot create a socket. Windows Error. (VNS5013,VNS1)", "VINES Error"},
        // WinSock and SNMP codes always read the category's text.
        {5013, ERRCAT_SNMP, 0, ERRCAT_NONE, "SNMP Error. (SN5013)", "SNMP Error"},
        {5306, ERRCAT_APP, 3094, ERRCAT_SNMP,
         "This utility needs updating, it does not support the newest firmware. SNMP Error. "
         "(IP5306,SN3094)",
         "Corvane Error"},
        // Codes that do not fit nine characters keep all their digits.
        {0xFFFFFFFFu, ERRCAT_WINDOWS, 0xFFFFFFFFu, ERRCAT_VINES,
         "Windows Error. Windows Error. (WIN4294967295,VNS4294967295)", "Windows Error"},
        // Categories outside 1 to 8.
        {1, 9, 0, ERRCAT_NONE, "Error ()", "Error"},
        {1, ERRCAT_NONE, 5013, ERRCAT_APP, "Error Cannot create a socket. (,IP5013)", "Error"},
        {5013, ERRCAT_APP, 12, 42, "Cannot create a socket. (IP5013)", "Corvane Error"},
        // 3161 is a cancel only as an SNMP code.
        {5013, ERRCAT_APP, 3161, ERRCAT_APP,
         "Cannot create a socket. Corvane Error (IP5013,IP3161)", "Corvane Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Every case here must still be reported; only the cancels in the next test clear the
        // flag.
        ErrorReportText r = ComposeErrorReport(c.code1, c.cat1, c.code2, c.cat2, FakeStrings);
        EXPECT_TRUE(r.report);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.title, c.title);
    }
}

// A second code of 2 cancels whatever its category is, including none; 3161 cancels only as SNMP.
// Either way the report flag comes back false.
TEST(ErrorReport, CancelsReportNothing) {
    struct Case {
        UINT code2;
        int cat2;
    };
    const Case cases[] = {
        {2, ERRCAT_NONE}, {2, ERRCAT_SNMP}, {2, ERRCAT_WINSOCK}, {3161, ERRCAT_SNMP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code2);
        EXPECT_FALSE(ComposeErrorReport(5013, ERRCAT_APP, c.code2, c.cat2, FakeStrings).report);
    }
}

// Without a lookup argument the program's own string table supplies the texts.
TEST(ErrorReport, ProgramTableTexts) {
    ErrorReportText r = ComposeErrorReport(5006, ERRCAT_APP, 10091, ERRCAT_WINSOCK);
    EXPECT_EQ(r.message, "Winsock cannot be initialized. Winsock Error. (IP5006,WS10091)");
    EXPECT_EQ(r.title, "Corvane Error");
    std::string text;
    LoadAppErrorText(5007, text);
    EXPECT_EQ(text, "Winsock doesn't support the minimum number of sockets.");
    // When an id has no table string, the application loader fills in the category's generic text.
    LoadAppErrorText(1, text);  // no such string
    EXPECT_EQ(text, "Corvane Error");
    LoadWindowsErrorText(1, text);
    EXPECT_EQ(text, "Windows Error.");
    // 5006 has an application text (see the first line), yet the Winsock loader still gives only
    // the category text.
    LoadWinsockErrorText(5006, text);
    EXPECT_EQ(text, "Winsock Error.");
}

// Runs each test in a folder of its own: the log lies in the current folder.
class ErrorLogTest : public ::testing::Test {
protected:
    // The scratch folder is made current before the Log value is deleted and the cached switch
    // forgotten, so each test starts with logging off and no log file present.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = testsupport::ScratchPath(std::string("log.") + info->name());
        std::filesystem::create_directories(m_dir);
        m_oldDir = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
        WriteProfileString("General", "Log", nullptr);
        ForgetErrorLogSwitch();
        // Appends under m_mu so that Boxes() returns a consistent copy. It answers with m_answer,
        // which is the value ReportError hands back when it shows a box.
        InstallErrorBoxPresenter([this](const ErrorBoxRequest& r) {
            std::lock_guard<std::mutex> lock(m_mu);
            m_boxes.push_back(r);
            m_boxThreads.push_back(std::this_thread::get_id());
            return m_answer;
        });
    }
    // Undoes SetUp: removes the presenter, returns to the old folder, and clears the Log value and
    // the cached switch so the next test reads them afresh.
    void TearDown() override {
        RemoveErrorBoxPresenter();
        std::filesystem::current_path(m_oldDir);
        WriteProfileString("General", "Log", nullptr);
        ForgetErrorLogSwitch();
    }
    // Reads through m_dir, the folder SetUp made current, so the path does not depend on the
    // current folder.
    std::string Log() const { return testsupport::ReadBytes(m_dir + "/ZEDRALOG.TXT"); }
    std::vector<ErrorBoxRequest> Boxes() {
        std::lock_guard<std::mutex> lock(m_mu);
        return m_boxes;
    }

    std::string m_dir;
    std::filesystem::path m_oldDir;
    std::mutex m_mu;
    std::vector<ErrorBoxRequest> m_boxes;
    // Thread that ran each box, in the same order as m_boxes.
    std::vector<std::thread::id> m_boxThreads;
    int m_answer = IDOK;
};

TEST_F(ErrorLogTest, BoxIsAWarningWithTheTitleAndItsResultIsReturned) {
    m_answer = 77;
    // A shown box: the presenter's 77 comes back.
    EXPECT_EQ(ReportError(5006, ERRCAT_APP, 0, ERRCAT_NONE, TRUE), 77);
    // Show set to FALSE displays nothing and returns 0, and so do the two cancels below, which
    // leaves one box.
    EXPECT_EQ(ReportError(5006, ERRCAT_APP, 0, ERRCAT_NONE, FALSE), 0);
    EXPECT_EQ(ReportError(5006, ERRCAT_APP, 2, ERRCAT_NONE, TRUE), 0);
    EXPECT_EQ(ReportError(5006, ERRCAT_APP, 3161, ERRCAT_SNMP, TRUE), 0);
    std::vector<ErrorBoxRequest> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Winsock cannot be initialized. (IP5006)");
    EXPECT_EQ(boxes[0].caption, "Corvane Error");
    EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONWARNING);
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/ZEDRALOG.TXT"));  // Log absent: 0
}

TEST_F(ErrorLogTest, EveryReportAddsOneLineAndTheSwitchIsReadOnce) {
    WriteProfileInt("General", "Log", 1);
    ReportError(5006, ERRCAT_APP, 0, ERRCAT_NONE, TRUE);
    // Logged even though show is FALSE: the log line does not depend on the box.
    ReportError(10048, ERRCAT_WINSOCK, 5007, ERRCAT_APP, FALSE);
    ReportError(5006, ERRCAT_APP, 2, ERRCAT_NONE, TRUE);  // cancelled: nothing
    // Switched off after the first report: this process keeps logging.
    WriteProfileInt("General", "Log", 0);
    ReportError(5010, ERRCAT_APP, 0, ERRCAT_NONE, FALSE);
    // Each line is the composed message, without the title, ended by CR LF. The cancelled report
    // wrote no line.
    EXPECT_EQ(Log(),
              "Winsock cannot be initialized. (IP5006)\r\n"
              "Winsock Error. Winsock doesn't support the minimum number of sockets. "
              "(WS10048,IP5007)\r\n"
              "This winsock version is not supported. (IP5010)\r\n");

    // A value other than 1 is off.
    ForgetErrorLogSwitch();
    WriteProfileInt("General", "Log", 2);
    ReportError(5010, ERRCAT_APP, 0, ERRCAT_NONE, FALSE);
    const std::string log = Log();
    // Still three lines, because the value 2, read afresh, turned logging off.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3);
}

TEST_F(ErrorLogTest, ALogThatCannotBeOpenedIsSkipped) {
    WriteProfileInt("General", "Log", 1);
    // A folder with the log's name makes the open fail. The report must still show its box and
    // return the answer, and the folder stays as it was.
    std::filesystem::create_directory(m_dir + "/ZEDRALOG.TXT");
    m_answer = 5;
    EXPECT_EQ(ReportError(5006, ERRCAT_APP, 0, ERRCAT_NONE, TRUE), 5);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(m_dir + "/ZEDRALOG.TXT"));
}

TEST_F(ErrorLogTest, LinesFromTwoThreadsStayWhole) {
    WriteProfileInt("General", "Log", 1);
    constexpr int kPerThread = 200;
    auto writer = [](UINT code) {
        for (int i = 0; i < kPerThread; ++i)
            ReportError(code, ERRCAT_WINSOCK, 5006, ERRCAT_APP, FALSE);
    };
    std::thread a(writer, 10048u), b(writer, 10061u);
    a.join();
    b.join();
    std::istringstream in(Log());
    std::map<std::string, int> counts;
    for (std::string line; std::getline(in, line);) ++counts[line];
    // getline keeps the CR, as the keys below show. Exactly two distinct lines, with 200 of each,
    // mean that no line was torn or interleaved.
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts["Winsock Error. Winsock cannot be initialized. (WS10048,IP5006)\r"],
              kPerThread);
    EXPECT_EQ(counts["Winsock Error. Winsock cannot be initialized. (WS10061,IP5006)\r"],
              kPerThread);
}

TEST_F(ErrorLogTest, WorkerReportIsPostedToThePresenterThreadWithoutWaiting) {
    WriteProfileInt("General", "Log", 1);
    std::atomic<int> result{-1};
    // The worker ends before this thread dispatches anything: it cannot have
    // waited for the box.
    std::thread worker(
        [&] { result = ReportError(10060, ERRCAT_WINSOCK, 5006, ERRCAT_APP, TRUE); });
    worker.join();
    // The worker gets 0 and its log line is already written before any box has been shown.
    EXPECT_EQ(result.load(), 0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Log(), "Winsock Error. Winsock cannot be initialized. (WS10060,IP5006)\r\n");

    // Pumping this thread's queue dispatches the posted box; 2000 ms bounds the wait.
    PumpWait([&] { return !Boxes().empty(); }, nullptr, 2000);
    std::vector<ErrorBoxRequest> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Winsock Error. Winsock cannot be initialized. (WS10060,IP5006)");
    EXPECT_EQ(boxes[0].caption, "Windows Sockets Error");
    // The box ran on the pumping thread, not on the worker.
    EXPECT_EQ(m_boxThreads[0], std::this_thread::get_id());
}

}  // namespace
