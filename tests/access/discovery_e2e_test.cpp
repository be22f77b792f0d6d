// TCP/IP searches against simulated print servers on loopback: single
// queries, broadcast passes, directed broadcasts, the multicast entry, subnet
// scans, address files, and the faults a unit can show.

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <thread>

#include "access/discovery/discovery_datagram.h"
#include "access/discovery/discovery_socket.h"
#include "access/discovery/ip_print_server.h"
#include "access/env/please_wait_dlg.h"
#include "tests/access/search_fixture.h"
#include "tests/support/fifo_watch.h"
#include "tests/support/loopback.h"
#include "tests/support/scratch.h"

using namespace testdiscovery;
using testsupport::LoopbackAddress;

namespace {

// Builds a default fault set, lets the lambda change only the fields a unit needs, and returns it,
// so each faulty unit is declared in one expression.
template <class F>
sim::SimFaults With(F change) {
    sim::SimFaults faults;
    change(faults);
    return faults;
}

// Only the list-build switch is turned on, so a search runs just the given entries: plain
// addresses, File<path>, Multicast<n>, a "<DB>" directed broadcast or a prefix ending in "*".
CSearchSettings Entries(std::vector<std::string> entries) {
    CSearchSettings s;
    s.m_bListBuild = TRUE;
    s.m_searchList = std::move(entries);
    return s;
}

}  // namespace

// Host 2 answers with the default profile and host 3 with a three-port profile in format 3. Host 4
// is silent, host 5 answers in an unknown format, and host 9 has no unit at all.
TEST_F(SearchTest, QueryOfOneAddress) {
    auto farm = MakeFarm(0, "");
    sim::SimProfile three;
    three.format = 3;
    three.serialText = "S0000042";
    three.ports = {{1, 1, "A"}, {2, 4, "B"}, {1, 3, "C"}};
    three.firmware = "Self Test Detected an Error";
    farm->AddUnit(LoopbackAddress(2));
    farm->AddUnit(LoopbackAddress(3), three);
    farm->AddUnit(LoopbackAddress(4)).SetFaults(With([](sim::SimFaults& f) { f.silent = true; }));
    farm->AddUnit(LoopbackAddress(5)).SetFaults(With([](sim::SimFaults& f) { f.formatByte = 4; }));
    ASSERT_TRUE(farm->Start()) << farm->Error();

    CPleaseWaitDlg wait(0, TRUE);
    {
        // A reply in a format this program does not know.
        CIpPrintServer record(&wait);
        std::string text;
        // QueryAddress returns 0 because a datagram came back, but the record still counts as not
        // replied, since the format byte of 4 is not one it can read.
        EXPECT_EQ(record.QueryAddress(LoopbackAddress(5).c_str()), 0);  // it did answer
        EXPECT_FALSE(record.HasReplied());
        EXPECT_EQ(record.GetStatusText(text, 255), -1);
        EXPECT_EQ(text, "Unknown Format");
        record.SelectPort(-1);
        EXPECT_STREQ(record.GetColumnText(COL_STATUS), "Bad Format");
    }
    struct Row {
        int host;
        int result;
        const char* serial;
        int ports;
    } rows[] = {{2, 0, "1", 1}, {3, 0, "S0000042", 3}, {4, -1, "", 1}, {9, -1, "", 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.host);
        CIpPrintServer record(&wait);
        BYTE reply[kDiscoveryReplySize] = {};
        record.SelectPort(-1);
        EXPECT_EQ(record.QueryWithRetry(0, LoopbackAddress(row.host).c_str()), row.result);
        EXPECT_STREQ(record.GetColumnText(COL_SERIAL_NUMBER), row.serial);
        EXPECT_EQ(record.GetPortCount(), row.ports);
        EXPECT_EQ(record.HasReplied(), row.result == 0);
        if (row.result == 0) {
            EXPECT_STREQ(record.GetColumnText(COL_IP_ADDRESS), LoopbackAddress(row.host).c_str());
            EXPECT_EQ(record.Query(reply), 0);
            // Byte 3 of the raw reply follows the profile's format: 3 for host 3 and 1 for the
            // default units.
            EXPECT_EQ(reply[3], row.host == 3 ? 3 : 1);
            std::string text;
            EXPECT_EQ(record.GetStatusText(text, 255), 0);
            if (row.host == 3) {
                EXPECT_EQ(text,
                          "Printer 1: On-line\nPrinter 2: Off-line: Paper Out\nPrinter 3: On-line: "
                          "Toner Low\n"
                          "General Status: Self Test Detected an Error");
                // With 1 instead of 255 the text covers only the second port, the off-line one. It
                // is headed "Printer:" without a number, and the general status is still appended.
                std::string one;
                EXPECT_EQ(record.GetStatusText(one, 1), 0);
                EXPECT_EQ(
                    one,
                    "Printer: Off-line: Paper Out\nGeneral Status: Self Test Detected an Error");
            } else {
                EXPECT_EQ(text, "Printer 1: On-line\nGeneral Status: None");
            }
        } else {
            // With no reply the general status is STATUS_NO_RESPONSE, and the fixed message comes
            // back with -1 whatever port argument is passed.
            EXPECT_EQ(record.GetGeneralStatus(), STATUS_NO_RESPONSE);
            std::string text;
            EXPECT_EQ(record.GetStatusText(text, 0), -1);
            EXPECT_EQ(text, "Cannot communicate with the print server.");
        }
    }
    // Each query sent the 6-byte request with no ids.
    for (const auto& request : farm->Unit(0).Requests())
        EXPECT_EQ(request.bytes, (std::vector<uint8_t>{'.', ',', ':', 1, 0, 0}));
}

// Of six units, the foreign-tag unit and the 300-byte reply are dropped. The delayed, duplicated
// unit and the unit with a bad port-count byte each still yield two records.
TEST_F(SearchTest, BroadcastPassWithFaultyUnits) {
    auto farm = MakeFarm(1);
    g_nOemCount = 1;
    g_strOemTags[0] = "QKP";            // our own tag also in the device-line table: two records
    farm->AddUnit(LoopbackAddress(2));  // QKP: 2 records
    farm->AddUnit(LoopbackAddress(3)).SetFaults(With([](sim::SimFaults& f) {
        f.foreignTag = "XYZ";
    }));  // dropped
    farm->AddUnit(LoopbackAddress(4)).SetFaults(With([](sim::SimFaults& f) {
        f.replyLength = 300;
    }));  // dropped
    farm->AddUnit(LoopbackAddress(5)).SetFaults(With([](sim::SimFaults& f) {
        f.delayMs = 150;
        f.duplicates = 2;
    }));                                                          // 2 records
    farm->AddUnit(LoopbackAddress(6), {}, sim::SimHwAddress(4));  // same id as unit 4
    farm->AddUnit(LoopbackAddress(7)).SetFaults(With([](sim::SimFaults& f) {
        f.portCountByte = 7;
        f.unterminated = true;
    }));  // 2
    ASSERT_TRUE(farm->Start()) << farm->Error();

    CIpSearchList list(frame.GetSafeHwnd());
    CSearchSettings settings;
    settings.m_bNetSearchBuild = TRUE;
    Search(list, settings);
    EXPECT_EQ(frame.done, 1);
    // Six records share only three hardware ids. The port check below holds even for the unit
    // whose port-count byte is 7.
    EXPECT_EQ(frame.records.size(), 6u);
    EXPECT_EQ(frame.HwAddresses(),
              (std::set<std::string>{"001122000001", "001122000004", "001122000006"}));
    for (const auto& r : frame.records) {
        EXPECT_TRUE(r->HasReplied());
        EXPECT_LE(r->GetPortCount(), 6);
    }
    ASSERT_FALSE(frame.statusIds.empty());
    EXPECT_EQ(frame.statusIds.front(), 6101u);
    // The second request named the units heard in the first; the foreign one too.
    const auto requests = farm->Unit(1).Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].to, "127.255.255.255");
    // A request has six header bytes plus three per named id, so 18 bytes means four ids were
    // named in round two.
    EXPECT_EQ(requests[1].bytes.size(), 6u + 3 * 4);
    EXPECT_TRUE(list.GetSize() == 0);  // records went to the main frame
}

// The 181 delays of i % 60 ms spread the replies across 0 to 59 ms, so several units answer within
// each millisecond.
TEST_F(SearchTest, ManyUnitsEndTheirPassAndAreFoundOnce) {
    auto farm = MakeFarm(2);
    // Spread over 60 ms, as units on a wire answer, so no reply is lost to a full buffer.
    for (int i = 0; i < 181; ++i)
        farm->AddUnit(LoopbackAddress(1 + i)).SetFaults(With([i](sim::SimFaults& f) {
            f.delayMs = i % 60;
        }));
    ASSERT_TRUE(farm->Start()) << farm->Error();
    CIpSearchList list(frame.GetSafeHwnd());
    // The stored retry setting does not bound the pass. The collecting wait
    // outlasts a loaded scheduler, so round one hears every unit.
    const int savedMax = g_nMaxBroadcast, savedTimeout = g_nBroadcastTimeout;
    g_nMaxBroadcast = 1;
    g_nBroadcastTimeout = 2000;
    Search(list, Entries({"127.255.255.255<DB>"}));
    // Both globals are restored right after the search, before any expectation, so later tests see
    // the stored values again.
    g_nMaxBroadcast = savedMax;
    g_nBroadcastTimeout = savedTimeout;
    EXPECT_EQ(frame.records.size(), 181u);
    EXPECT_EQ(frame.HwAddresses().size(), 181u);
    // Round one: no ids; round two: 179 ids, after which the list starts empty.
    const auto last = farm->Unit(180).Requests();
    ASSERT_GE(last.size(), 2u);
    EXPECT_EQ(last[0].bytes.size(), 6u);
    // Bytes 4 and 5 hold the id count low byte first, 179 here. That is two short of the 181 units
    // heard, because a request names at most kMaxHeardIds ids.
    EXPECT_EQ(last[1].bytes[4] | (last[1].bytes[5] << 8), 179);
    // Even with 181 units and lost rounds allowed for, the pass sends no more than its fixed
    // request bound.
    EXPECT_LE(last.size(), static_cast<size_t>(CIpSearchList::kMaxPassRequests));
}

// Replies lost in the first rounds: units that answer only the second or the
// third request, behind more than 179 units already found. The pass goes on
// while a round finds anyone new, and every request names 179 found units.
TEST_F(SearchTest, UnitsHeardLateBehindManyKnownOnesAreFound) {
    auto farm = MakeFarm(12);
    constexpr int kUnits = 400;
    for (int n = 1; n <= kUnits; ++n) farm->AddUnit(testsupport::LoopbackFarmAddress(n));
    // The last two units ignore their first one and first two requests. They can only be heard in
    // rounds two and three, so at least three requests must go out.
    farm->Unit(kUnits - 2).SetFaults(With([](sim::SimFaults& f) { f.missedRequests = 1; }));
    farm->Unit(kUnits - 1).SetFaults(With([](sim::SimFaults& f) { f.missedRequests = 2; }));
    ASSERT_TRUE(farm->Start()) << farm->Error();
    const int savedTimeout = g_nBroadcastTimeout;
    g_nBroadcastTimeout = 250;
    CIpSearchList list(frame.GetSafeHwnd());
    Search(list, Entries({"127.255.255.255<DB>"}));
    g_nBroadcastTimeout = savedTimeout;
    EXPECT_EQ(frame.HwAddresses().size(), static_cast<size_t>(kUnits));
    EXPECT_EQ(frame.records.size(), static_cast<size_t>(kUnits));
    const auto requests = farm->Unit(0).Requests();
    ASSERT_GE(requests.size(), 3u);
    // From round two on, 400 units are already known, more than a request can name, so every later
    // request is full at kMaxHeardIds ids.
    for (size_t r = 1; r < requests.size(); ++r)
        EXPECT_EQ(requests[r].bytes.size(), 6u + 3 * kMaxHeardIds) << r;
}

// A unit that names another unit id in every reply is "new" every round: the
// pass ends at its fixed bound of requests, each reply delivered once.
TEST_F(SearchTest, EndlesslyNewUnitsEndThePassAtItsBound) {
    auto farm = MakeFarm(11);
    farm->AddUnit(LoopbackAddress(2)).SetFaults(With([](sim::SimFaults& f) {
        f.newIdEachReply = true;
    }));
    ASSERT_TRUE(farm->Start()) << farm->Error();
    const int savedTimeout = g_nBroadcastTimeout;
    g_nBroadcastTimeout = 100;
    CIpSearchList list(frame.GetSafeHwnd());
    Search(list, Entries({"127.255.255.255<DB>"}));
    g_nBroadcastTimeout = savedTimeout;
    // Since each reply carries an unseen id, every round finds someone new. The request count
    // therefore hits kMaxPassRequests exactly, and each reply adds one record.
    EXPECT_EQ(farm->Unit(0).Requests().size(),
              static_cast<size_t>(CIpSearchList::kMaxPassRequests));
    EXPECT_EQ(frame.records.size(), static_cast<size_t>(CIpSearchList::kMaxPassRequests));
}

TEST_F(SearchTest, SubnetScanQueriesEveryHost) {
    auto farm = MakeFarm(3, "");
    for (int host = 1; host <= 255; ++host)
        farm->AddUnit(testsupport::LoopbackPrefix() + std::to_string(host));
    // Unit 99 is host 100 on the prefix.
    farm->Unit(99).SetFaults(With([](sim::SimFaults& f) { f.silent = true; }));
    ASSERT_TRUE(farm->Start()) << farm->Error();
    CIpSearchList list(frame.GetSafeHwnd());
    Search(list, Entries({testsupport::LoopbackPrefix() + "*"}));
    // A scan lists only hosts that answered: 255 units minus the silent one gives 254. A single
    // address entry, by contrast, lists a silent host as a no-response record.
    EXPECT_EQ(frame.records.size(), 254u);
    // Every unit, the silent one too, got exactly one request, so a subnet scan does not retry a
    // host.
    for (size_t u = 0; u < farm->Size(); ++u) EXPECT_EQ(farm->Unit(u).Requests().size(), 1u) << u;
}

TEST_F(SearchTest, EntriesOfEveryKind) {
    auto farm = MakeFarm(4);
    farm->AddUnit(LoopbackAddress(2));
    farm->AddUnit(LoopbackAddress(3));
    farm->AddUnit(LoopbackAddress(4)).SetFaults(With([](sim::SimFaults& f) { f.silent = true; }));
    farm->AddUnit(LoopbackAddress(5));
    ASSERT_TRUE(farm->Start()) << farm->Error();

    const std::string file = testsupport::ScratchPath("addresses.txt");
    testsupport::WriteBytes(file, LoopbackAddress(2) + " front desk\r\n\r\n" + LoopbackAddress(4) +
                                      "\r\n" + LoopbackAddress(5) + "\r\n");
    const std::string wordy = testsupport::ScratchPath("wordy.txt");
    testsupport::WriteBytes(wordy,
                            "printer " + LoopbackAddress(2) + "\n" + LoopbackAddress(5) + "\n");
    // A FIFO nobody writes and a folder are passed over like a missing file;
    // a writer that would free a reader blocked on the FIFO never finds one.
    const std::string fifo = testsupport::ScratchPath("fifo.txt");
    // An earlier run may have left the FIFO behind, and mkfifo fails on an existing path, so it is
    // removed first.
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = testsupport::ScratchPath("folder.txt");
    ::mkdir(folder.c_str(), 0700);
    // The watch runs for the whole table, so any row that opens the FIFO for reading is caught.
    testsupport::FifoReaderWatch watch(fifo);
    struct Row {
        std::vector<std::string> entries;
        std::vector<std::string> listed;  // IP Address column of each record, in order
        size_t noResponse;
    } rows[] = {
        {{"File<" + file + ">"}, {LoopbackAddress(2), LoopbackAddress(4)}, 1},
        {{LoopbackAddress(4), LoopbackAddress(3)}, {LoopbackAddress(4), LoopbackAddress(3)}, 1},
        {{"Multicast<4>"}, {}, 0},
        {{"File<" + testsupport::ScratchPath("missing.txt") + ">", LoopbackAddress(3)},
         {LoopbackAddress(3)},
         0},
        {{"File<" + fifo + ">", LoopbackAddress(3)}, {LoopbackAddress(3)}, 0},
        {{"File<" + folder + ">", LoopbackAddress(3)}, {LoopbackAddress(3)}, 0},
        // A line that begins with a word asks an empty address: listed, and the file ends.
        {{"File<" + wordy + ">", LoopbackAddress(3)}, {"", LoopbackAddress(3)}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entries.front());
        // The frame is shared by every row, so its records and done count are cleared before each
        // search.
        frame.records.clear();
        frame.done = 0;
        CIpSearchList list(frame.GetSafeHwnd());
        Search(list, Entries(row.entries));
        size_t noResponse = 0;
        std::vector<std::string> listed;
        for (const auto& r : frame.records) {
            listed.push_back(r->GetColumnText(COL_IP_ADDRESS));
            // The comparison adds 1 for each record whose unit never answered.
            noResponse += r->GetGeneralStatus() == STATUS_NO_RESPONSE;
        }
        if (row.entries.front() == "Multicast<4>") {
            // The guard turns the group into loopback's broadcast: every answering unit.
            EXPECT_EQ(listed.size(), 3u);
        } else {
            EXPECT_EQ(listed, row.listed);
        }
        EXPECT_EQ(noResponse, row.noResponse);
    }
    EXPECT_FALSE(watch.Stop());
}

// Default settings turn on no kind of search, so nothing may be sent. The search must still post
// its one completion quickly.
TEST_F(SearchTest, EmptyViewEndsAtOnce) {
    auto farm = MakeFarm(5);
    farm->AddUnit(LoopbackAddress(2));
    ASSERT_TRUE(farm->Start()) << farm->Error();
    CIpSearchList list(frame.GetSafeHwnd());
    const DWORD start = GetTickCount();
    Search(list, CSearchSettings{});
    EXPECT_LT(TicksSince(start), 1000u);
    EXPECT_EQ(frame.done, 1);
    EXPECT_TRUE(frame.records.empty());
    EXPECT_EQ(farm->ReceivedCount(), 0u);
}

// Thirty-eight silent units keep a background search busy with retries. StopSearch must end it
// within two seconds, post done once and leave some entries unlisted.
TEST_F(SearchTest, StopSearchCancelsARunningSearch) {
    auto farm = MakeFarm(6, "");
    for (int host = 2; host < 40; ++host)
        farm->AddUnit(LoopbackAddress(host)).SetFaults(With([](sim::SimFaults& f) {
            f.silent = true;
        }));
    ASSERT_TRUE(farm->Start()) << farm->Error();
    std::vector<std::string> entries;
    for (int host = 2; host < 40; ++host) entries.push_back(LoopbackAddress(host));
    CIpSearchList list(frame.GetSafeHwnd());
    list.StartSearch(Entries(entries));
    EXPECT_TRUE(list.IsRunning());
    // The message pump runs for 800 ms so the worker has started querying before it is stopped.
    PumpWait({}, nullptr, 800);
    const DWORD start = GetTickCount();
    list.StopSearch();
    EXPECT_LT(TicksSince(start), 2000u);
    EXPECT_FALSE(list.IsRunning());
    EXPECT_EQ(frame.done, 1);
    EXPECT_LT(frame.records.size(), entries.size());
}

TEST_F(SearchTest, FindOrAddAppendsDirectlyOnThisThread) {
    auto farm = MakeFarm(7, "");
    farm->AddUnit(LoopbackAddress(2));
    farm->AddUnit(LoopbackAddress(3)).SetFaults(With([](sim::SimFaults& f) { f.silent = true; }));
    ASSERT_TRUE(farm->Start()) << farm->Error();
    CIpSearchList list(frame.GetSafeHwnd());
    // FindOrAdd queries an unknown address and adds the record only on a reply, returning 0.
    EXPECT_EQ(list.FindOrAdd(LoopbackAddress(2).c_str()), 0);
    EXPECT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.FindOrAdd(LoopbackAddress(2).c_str()), 0);  // held now: no query
    EXPECT_EQ(farm->Unit(0).Requests().size(), 1u);
    // A silent address returns -1 and is not added, so the size stays 1.
    EXPECT_EQ(list.FindOrAdd(LoopbackAddress(3).c_str()), -1);
    EXPECT_EQ(list.GetSize(), 1);
    PumpWait({}, nullptr, 50);
    // FindOrAdd stores into the list itself, so after pumping, the frame has received no records.
    EXPECT_TRUE(frame.records.empty());  // nothing was posted
}

TEST_F(SearchTest, SetAddressRequestMovesTheUnit) {
    auto farm = MakeFarm(8);
    sim::SimUnit& unit = farm->AddUnit(LoopbackAddress(2));
    ASSERT_TRUE(farm->Start()) << farm->Error();
    BYTE request[kSetAddressRequestSize];
    // The request ties the new address to the unit's hardware id, which the unit's own text
    // supplies.
    ASSERT_TRUE(BuildSetAddressRequest(unit.HwText().c_str(), LoopbackAddress(9).c_str(), request));
    CPleaseWaitDlg wait(0, TRUE);
    ws::SOCKET s;
    // The socket is opened on the wait dialog's window and closed right after the single send.
    ASSERT_EQ(OpenUdpDatagramSocket(&s, wait.GetSafeHwnd()), 0);
    EXPECT_EQ(SendDiscoveryDatagram(s, "255.255.255.255", request, sizeof request), 0);
    CloseDatagramSocket(s);
    // The unit moves asynchronously, so its address is polled for up to 100 pumps of 10 ms, about
    // one second.
    for (int i = 0; i < 100 && unit.ActiveAddress() != LoopbackAddress(9); ++i)
        PumpWait({}, nullptr, 10);
    EXPECT_EQ(unit.ActiveAddress(), LoopbackAddress(9));
    CIpPrintServer record(&wait);
    EXPECT_EQ(record.QueryAddress(LoopbackAddress(9).c_str()), 0);
    // Once moved, the unit no longer answers at its old address.
    EXPECT_EQ(record.QueryAddress(LoopbackAddress(2).c_str()), -1);
}

TEST_F(SearchTest, SearchInTheCallingThreadDropsLaterDuplicates) {
    auto farm = MakeFarm(9, "");
    farm->AddUnit(LoopbackAddress(2));
    ASSERT_TRUE(farm->Start()) << farm->Error();
    CIpSearchList list(frame.GetSafeHwnd());
    // Search runs on the calling thread. The repeated host 2 entry is dropped, while host 5, with
    // no unit, is kept as a record that never replied.
    list.Search(Entries({LoopbackAddress(2), LoopbackAddress(2), LoopbackAddress(5)}));
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_STREQ(list.GetDevice(0)->GetColumnText(COL_IP_ADDRESS), LoopbackAddress(2).c_str());
    EXPECT_FALSE(list.GetDevice(1)->HasReplied());
    // Unlike StartSearch, this path posts no completion to the frame.
    EXPECT_EQ(frame.done, 0);
}

TEST_F(SearchTest, QueryTargetFindsAUnitAgainAfterItsReset) {
    auto farm = MakeFarm(10, "");
    sim::SimUnit& unit = farm->AddUnit(LoopbackAddress(2));
    farm->AddUnit(LoopbackAddress(3)).SetFaults(With([](sim::SimFaults& f) { f.silent = true; }));
    // Host 2 starts silent, as if rebooting, and a thread clears its faults after 1200 ms.
    unit.SetFaults(With([](sim::SimFaults& f) { f.silent = true; }));  // rebooting
    ASSERT_TRUE(farm->Start()) << farm->Error();
    std::thread reboot([&unit] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        unit.SetFaults({});
    });
    CPleaseWaitDlg wait(0, TRUE);
    CIpPrintServer record(&wait);
    CSnmpTarget target;
    CopyTargetText(target.szAddress, sizeof target.szAddress, LoopbackAddress(2).c_str());
    const DWORD start = GetTickCount();
    // QueryTarget keeps retrying until the unit returns, so it succeeds but takes at least about
    // 1.1 s. It also stores the record's wait dialog in the target.
    EXPECT_EQ(record.QueryTarget(5, &target), 0);
    EXPECT_GE(TicksSince(start), 1100u);
    // Joined before the checks, so the thread has finished with the unit before anything else
    // touches it.
    reboot.join();
    EXPECT_EQ(target.pWaitDlg, &wait);
    EXPECT_STREQ(record.GetColumnText(COL_IP_ADDRESS), LoopbackAddress(2).c_str());
    EXPECT_TRUE(record.HasReplied());

    CSnmpTarget silent;
    CopyTargetText(silent.szAddress, sizeof silent.szAddress, LoopbackAddress(3).c_str());
    // A target that never answers gives -1 and leaves the record marked as not replied. A null
    // target also gives -1.
    EXPECT_EQ(record.QueryTarget(1, &silent), -1);
    EXPECT_FALSE(record.HasReplied());
    EXPECT_EQ(record.QueryTarget(1, nullptr), -1);
}
