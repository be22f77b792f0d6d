// Serial searches over virtual COM ports, each with a simulated unit (or
// nothing) at its end: one record per listed port, a cancel that ends the
// walk, and the port names a search accepts.

#include <chrono>
#include <thread>

#include "access/discovery/serial_print_server.h"
#include "access/discovery/serial_search_list.h"
#include "access/env/please_wait_dlg.h"
#include "platform/serial/comm_port.h"
#include "sim/links/serial_link.h"
#include "snmp/winsnmp.h"
#include "tests/access/search_fixture.h"
#include "tests/support/scratch.h"

using namespace testdiscovery;

namespace {

class SerialSearchTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        ASSERT_EQ(SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr), SNMPAPI_SUCCESS);
    }
    void TearDown() override {
        m_links.clear();
        m_units.clear();
        for (int n = 1; n <= 9; ++n) serial::SetPortPath(n, "");
        SnmpCleanup();
        SearchTest::TearDown();
    }
    // COMn with a unit at its end; answerBreaks false: a device that stays silent.
    sim::SimSerialLink& Attach(int n, sim::SimProfile profile = {}, bool answerBreaks = true) {
        const std::string path = testsupport::ScratchPath("serial.COM" + std::to_string(n));
        serial::SetPortPath(n, path);
        m_units.push_back(std::make_unique<sim::SimUnit>(
            sim::SimHwAddress(static_cast<uint32_t>(n)), "0.0.0.0", profile));
        m_links.push_back(std::make_unique<sim::SimSerialLink>(*m_units.back()));
        m_links.back()->Endpoint().SetAnswerBreaks(answerBreaks);
        EXPECT_EQ(m_links.back()->Start(path), 0);
        return *m_links.back();
    }
    // COMn mapped to a path with nothing there.
    static void Dead(int n) {
        serial::SetPortPath(n, testsupport::ScratchPath("serial.nothing" + std::to_string(n)));
    }

    std::vector<std::unique_ptr<sim::SimUnit>> m_units;
    std::vector<std::unique_ptr<sim::SimSerialLink>> m_links;
};

CSearchSettings Ports(std::vector<std::string> entries) {
    CSearchSettings s;  // no build flag: the serial search walks its entries anyway
    s.m_searchList = std::move(entries);
    return s;
}

const CPrintServer* ByPort(const MainFrame& frame, const std::string& port) {
    for (const auto& r : frame.records)
        if (port == r->GetColumnText(COL_SERIAL_PORT)) return r.get();
    return nullptr;
}

TEST_F(SerialSearchTest, OneRecordPerListedPortDeadPortsNoResponse) {
    sim::SimProfile two;
    two.systemName = "Second";
    two.ports = {{1, 1, "P1"}, {2, 4, "P2"}};
    Attach(1);
    Dead(2);
    Attach(3, two);
    CSerialSearchList list(frame.GetSafeHwnd());
    list.StartSearch(Ports({"COM1", "COM2", "COM3"}));
    ASSERT_TRUE(frame.WaitDone());
    list.StopSearch();

    ASSERT_EQ(frame.records.size(), 3u);
    struct Row {
        const char* port;
        BOOL replied;
        const char* hw;
        const char* name;
        int ports;
        DWORD general;
        const char* status;  // of port 0; No Response is an error with the default masks
    } rows[] = {
        {"COM1", TRUE, "001122000001", "Simulated", 1, 0, "Good"},
        {"COM2", FALSE, "", "", 1, STATUS_NO_RESPONSE, "Error"},
        {"COM3", TRUE, "001122000003", "Second", 2, 0, "Good"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.port);
        const CPrintServer* r = ByPort(frame, row.port);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->HasReplied(), row.replied);
        EXPECT_STREQ(r->GetColumnText(COL_HW_ADDRESS), row.hw);
        EXPECT_STREQ(r->GetColumnText(COL_SYSTEM_NAME), row.name);
        EXPECT_EQ(r->GetPortCount(), row.ports);
        EXPECT_EQ(r->GetGeneralStatus(), row.general);
        EXPECT_STREQ(r->GetColumnText(COL_STATUS), row.status);
        EXPECT_EQ(r->GetColumnText(COL_IP_ADDRESS) != nullptr, true);
    }
    // The second port of COM3's unit is off-line with paper out.
    EXPECT_EQ(ByPort(frame, "COM3")->GetPortStatus(1), STATUS_OFFLINE | STATUS_PAPER_OUT);
    EXPECT_EQ(ByPort(frame, "COM2")->GetStatusLevel(0), LEVEL_ERROR);
    // Each unit saw one handshake and one discovery frame, then the goodbye.
    for (size_t k = 0; k < m_links.size(); ++k) {
        SCOPED_TRACE(k);
        const auto frames = m_links[k]->Endpoint().Frames();
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.front().m_type, sim::kFrameDiscovery);
        EXPECT_TRUE(frames.front().m_payload.empty());
    }
}

TEST_F(SerialSearchTest, CancelDuringHandshakeEndsTheWalk) {
    Attach(1);
    sim::SimSerialLink& silent = Attach(2, {}, false);
    sim::SimSerialLink& third = Attach(3);
    CSerialSearchList list(frame.GetSafeHwnd());
    list.StartSearch(Ports({"COM1", "COM2", "COM3"}));
    // Wait until the silent unit is being called with breaks, then stop.
    const DWORD start = GetTickCount();
    while (silent.Endpoint().BreaksSeen() == 0 && TicksSince(start) < 10000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GT(silent.Endpoint().BreaksSeen(), 0);
    // While the stop waits for the handshake to give up, this thread's
    // messages keep flowing.
    struct Ticker : CMsgTarget {
        LRESULT WindowProc(UINT message, WPARAM, LPARAM) override {
            if (message == WM_TIMER) ++ticks;
            return 0;
        }
        int ticks = 0;
    } ticker;
    ASSERT_NE(SetTimer(ticker.GetSafeHwnd(), 1, 20), 0u);
    const DWORD stopStart = GetTickCount();
    list.StopSearch();
    const DWORD stopped = TicksSince(stopStart);
    KillTimer(ticker.GetSafeHwnd(), 1);
    // Ticks arrived while the stop waited (how many depends on the scheduler).
    EXPECT_GT(ticker.ticks, 0) << "over " << stopped << " ms";
    ASSERT_TRUE(frame.WaitDone(30000));

    EXPECT_EQ(third.Endpoint().BreaksSeen(), 0) << "the port after the cancel was queried";
    ASSERT_EQ(frame.records.size(), 2u);
    EXPECT_TRUE(ByPort(frame, "COM1")->HasReplied());
    EXPECT_FALSE(ByPort(frame, "COM2")->HasReplied());
}

TEST_F(SerialSearchTest, PrinterColumnsAreReadOverTheSameLine) {
    sim::SimProfile two;
    two.ports = {{1, 1, "A"}, {1, 1, "B"}};
    sim::SimSerialLink& link = Attach(8, two);
    CSerialSearchList list(frame.GetSafeHwnd());
    CSearchSettings s = Ports({"COM8"});
    s.m_dwColumns = 0x20000;  // Printer ID
    list.StartSearch(s);
    ASSERT_TRUE(frame.WaitDone());
    list.StopSearch();
    g_bReadPrinterIds.store(FALSE);
    ASSERT_EQ(frame.records.size(), 1u);
    CPrintServer& r = *frame.records[0];
    r.SelectPort(1);
    EXPECT_STREQ(r.GetColumnText(COL_PRINTER_DISPLAY), "READY 2");
    EXPECT_STREQ(r.GetColumnText(COL_PRINTER_ID), "MODEL 2");
    EXPECT_EQ(link.Agent().Requests().size(), 1u);
}

TEST_F(SerialSearchTest, FindOrAddTakesOnlyPortNames) {
    sim::SimSerialLink& link = Attach(4);
    CSerialSearchList list(frame.GetSafeHwnd());
    for (const char* bad : {"COM0", "COM10", "com4", "COM", "COM4:", "LPT1"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(list.FindOrAdd(bad), -1);
    }
    EXPECT_EQ(link.Endpoint().BreaksSeen(), 0) << "a refused name reached the line";
    EXPECT_EQ(list.FindOrAdd("COM4"), 0);
    EXPECT_EQ(list.GetSize(), 1);
    // The query's goodbye may still be on the line when it returns: count
    // from when it has come, or a late one reads as a second query.
    const auto saidGoodbye = [&] {
        const std::vector<sim::SerialFrame> seen = link.Endpoint().Frames();
        return !seen.empty() && seen.back().m_type == sim::kFrameGoodbye;
    };
    for (int i = 0; i < 500 && !saidGoodbye(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(saidGoodbye()) << "the query did not end with a goodbye frame";
    // Found again by any column, without a query.
    const size_t frames = link.Endpoint().Frames().size();
    EXPECT_EQ(list.FindOrAdd("001122000004"), 0);
    EXPECT_EQ(list.FindOrAdd("COM4"), 0);
    EXPECT_EQ(link.Endpoint().Frames().size(), frames);
    Dead(5);
    EXPECT_EQ(list.FindOrAdd("COM5"), -1);

    std::vector<std::string> names;
    list.FillAddressList(names);
    EXPECT_EQ(names, (std::vector<std::string>{"COM1", "COM2", "COM3", "COM4", "COM5", "COM6",
                                               "COM7", "COM8", "COM9"}));
}

TEST_F(SerialSearchTest, StatusTextAndRetryOfTheRecord) {
    sim::SimProfile three;
    three.ports = {{1, 1, "A"}, {2, 2, "B"}, {1, 5, "C"}};
    three.firmware = "None";
    Attach(6, three);
    CPleaseWaitDlg wait(0, TRUE);
    CSerialPrintServer record(&wait);
    EXPECT_EQ(record.GetTargetKind(), 0);
    EXPECT_EQ(record.QueryWithRetry(0, "COM6"), 0);
    std::string text;
    EXPECT_EQ(record.GetStatusText(text, 255), 0);
    EXPECT_EQ(text,
              "Printer 1: On-line\nPrinter 2: Off-line: No Printer Attached\n"
              "Printer 3: On-line: Paper Jam\nGeneral Status: None");
    EXPECT_STREQ(record.GetColumnText(COL_SERIAL_PORT), "COM6");
    EXPECT_STREQ(record.GetQueryAddress(), "COM6");

    // Its unit goes silent (resetting): the record keeps what it last told,
    // and its status becomes No Response.
    m_links.back()->Stop();
    EXPECT_EQ(record.Query(nullptr), -1);
    EXPECT_FALSE(record.HasReplied());
    EXPECT_EQ(record.GetGeneralStatus(), STATUS_NO_RESPONSE);
    EXPECT_STREQ(record.GetColumnText(COL_SYSTEM_NAME), "Simulated");
    EXPECT_STREQ(record.GetColumnText(COL_HW_ADDRESS), "001122000006");
    EXPECT_STREQ(record.GetColumnText(COL_STATUS), "Error");
    EXPECT_EQ(record.GetPortCount(), 3);
    EXPECT_STREQ(record.GetColumnText(COL_PORT_NAME), "A");

    Dead(7);
    CSerialPrintServer dead(&wait);
    EXPECT_EQ(dead.QueryWithRetry(0, "COM7"), -1);
    EXPECT_EQ(dead.GetGeneralStatus(), STATUS_NO_RESPONSE);
}

}  // namespace
