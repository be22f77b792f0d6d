// The farm as the IP address dialogs meet it: a set-address request reaches
// its unit by directed broadcast (127.A.B.255) and by either discovery
// multicast group (redirected by the send guard) on a shared socket at the
// wildcard address; the unit moves only to a free loopback address; an
// unconfigured unit reports the factory address or 0.0.0.0 until it is given
// one; and the serial number a unit reports is the number of its id.

#include <chrono>
#include <thread>

#include "access/discovery/discovery_datagram.h"
#include "access/discovery/discovery_socket.h"
#include "access/discovery/ip_print_server.h"
#include "access/env/please_wait_dlg.h"
#include "sim/mib/device_unit.h"
#include "tests/access/search_fixture.h"
#include "tests/support/loopback.h"

using namespace testdiscovery;
using testsupport::LoopbackAddress;
using testsupport::LoopbackPrefix;

namespace {

class FarmAddressTest : public SearchTest {
protected:
    // Sends one set-address datagram through the program's socket layer and
    // waits until the farm has taken it.
    void Send(sim::SimFarm& farm, const BYTE* request, const std::string& to) {
        const size_t before = farm.ReceivedCount();
        ws::SOCKET s;
        ASSERT_EQ(OpenUdpDatagramSocket(&s, wait.GetSafeHwnd()), 0);
        EXPECT_EQ(SendDiscoveryDatagram(s, to.c_str(), request, kSetAddressRequestSize), 0);
        CloseDatagramSocket(s);
        for (int i = 0; i < 200 && farm.ReceivedCount() == before; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_GT(farm.ReceivedCount(), before);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the move itself
    }
    // What a single query at address hears.
    struct Seen {
        bool answered = false;
        std::string ip, serial;
        bool configured = false;
    };
    Seen Query(const std::string& address) {
        CIpPrintServer record(&wait);
        Seen seen;
        seen.answered = record.QueryAddress(address.c_str()) == 0;
        seen.ip = record.GetColumnText(COL_IP_ADDRESS);
        seen.serial = record.GetColumnText(COL_SERIAL_NUMBER);
        seen.configured = record.IsConfigured() != FALSE;
        return seen;
    }
    CPleaseWaitDlg wait{0, TRUE};
};

TEST_F(FarmAddressTest, SetAddressReachesItsUnitAndMovesItOnlyToAFreeLoopbackAddress) {
    auto farm = MakeFarm(0, "0.0.0.0");
    sim::SimUnit& first = farm->AddUnit(LoopbackAddress(2));
    sim::SimUnit& second = farm->AddUnit(LoopbackAddress(3));
    ASSERT_TRUE(farm->Start()) << farm->Error();
    const std::string directed = LoopbackPrefix() + "255";
    struct Row {
        const char* name;
        sim::SimUnit* unit;
        std::string address;  // asked for
        std::string to;       // sent to
        std::string heardAs;  // destination as the farm received it
        std::string expect;   // where the unit then answers
    } rows[] = {
        {"outside 127/8", &first, "10.1.2.3", directed, directed, LoopbackAddress(2)},
        {"held by the other unit", &first, LoopbackAddress(3), directed, directed,
         LoopbackAddress(2)},
        {"free, by directed broadcast", &first, LoopbackAddress(5), directed, directed,
         LoopbackAddress(5)},
        {"free, by the first multicast group", &second, LoopbackAddress(6), "233.252.0.1",
         "127.255.255.255", LoopbackAddress(6)},
        {"free, by the second multicast group", &first, LoopbackAddress(7), "233.252.0.2",
         "127.255.255.255", LoopbackAddress(7)},
        {"the limited broadcast", &second, LoopbackAddress(8), "255.255.255.255", "127.255.255.255",
         LoopbackAddress(8)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string before = row.unit->ActiveAddress();
        row.unit->ClearRequests();
        BYTE request[kSetAddressRequestSize];
        ASSERT_TRUE(
            BuildSetAddressRequest(row.unit->HwText().c_str(), row.address.c_str(), request));
        Send(*farm, request, row.to);
        ASSERT_EQ(row.unit->Requests().size(), 1u);
        EXPECT_EQ(row.unit->Requests()[0].to, row.heardAs);
        EXPECT_EQ(row.unit->ActiveAddress(), row.expect);
        EXPECT_TRUE(Query(row.expect).answered);
        if (row.expect != before) {
            EXPECT_FALSE(Query(before).answered);
        }
    }
    // Both units still hear their own addresses: nobody went deaf.
    EXPECT_TRUE(Query(first.ActiveAddress()).answered);
    EXPECT_TRUE(Query(second.ActiveAddress()).answered);
}

TEST_F(FarmAddressTest, UnconfiguredUnitReportsItsPlaceholderUntilGivenAnAddress) {
    auto farm = MakeFarm(1, "0.0.0.0");
    // Serial number 10597059 is the id A1 B2 C3.
    sim::SimUnit& factory = farm->AddUnit(LoopbackAddress(2), {}, sim::SimHwAddress(10597059));
    sim::SimUnit& blank = farm->AddUnit(LoopbackAddress(3));
    farm->AttachMib(0, *sim::FindProfile("full"));
    sim::SimFaults faults;
    faults.reportedAddress = "192.0.2.254";
    factory.SetFaults(faults);
    faults.reportedAddress = "0.0.0.0";
    blank.SetFaults(faults);
    ASSERT_TRUE(farm->Start()) << farm->Error();
    EXPECT_EQ(factory.HwText(), "001122A1B2C3");

    for (auto [unit, shown] : {std::pair{&factory, "192.0.2.254"}, std::pair{&blank, "0.0.0.0"}}) {
        SCOPED_TRACE(shown);
        const Seen seen = Query(unit->ActiveAddress());
        ASSERT_TRUE(seen.answered);
        EXPECT_EQ(seen.ip, shown);
        EXPECT_FALSE(seen.configured);
    }
    const Seen before = Query(LoopbackAddress(2));
    EXPECT_EQ(before.serial, "10597059");
    auto serial = farm->Mib(0)->Find(".1.5.0");
    ASSERT_TRUE(serial.has_value());
    EXPECT_EQ(serial->m_value.m_octets, "10597059");

    // Given an address by serial number, the unit reports it from then on.
    BYTE request[kSetAddressRequestSize];
    ASSERT_TRUE(BuildSetAddressRequest(DWORD{10597059}, LoopbackAddress(9).c_str(), request));
    Send(*farm, request, LoopbackPrefix() + "255");
    const Seen after = Query(LoopbackAddress(9));
    ASSERT_TRUE(after.answered);
    EXPECT_EQ(after.ip, LoopbackAddress(9));
    EXPECT_TRUE(after.configured);
    EXPECT_TRUE(factory.Faults().reportedAddress.empty());
    EXPECT_EQ(farm->Mib(0)->ActiveAddress(), LoopbackAddress(9));
    EXPECT_EQ(Query(LoopbackAddress(3)).ip, "0.0.0.0");  // the other one is untouched
}

}  // namespace
