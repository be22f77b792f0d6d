// The simulated unit's discovery side: its reply against one written by hand
// from the reply table, the request rules (silent when listed, set-address),
// the fault knobs, and configured against active settings.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

#include "platform/net/send_guard.h"
#include "sim/discovery/discovery_reply.h"
#include "sim/farm.h"
#include "sim/unit.h"
#include "tests/access/reply_builder.h"
#include "tests/support/loopback.h"

namespace {

// A two-port profile whose ports match Expected, so replies built from the two can be compared.
sim::SimProfile Profile() {
    sim::SimProfile p;
    p.productNumber = "X1234";
    p.productType = "ZedraPrint 300";
    p.datecode = "199901";
    p.systemName = "FrontDesk";
    p.ports = {{1, 1, "LPT1"}, {2, 2, "COM"}};
    return p;
}

// The gateway is written to the configured settings and Reset then makes them active, as
// ResetMakesConfiguredSettingsActive shows that configured settings only take effect on Reset. The
// hardware address ends in 0A 0B 0C, the id the request tests use for this unit.
std::unique_ptr<sim::SimUnit> MakeUnit(const sim::SimProfile& profile = Profile()) {
    auto unit = std::make_unique<sim::SimUnit>(sim::HwAddress{0x00, 0x11, 0x22, 0x0A, 0x0B, 0x0C},
                                               "10.1.2.3", profile);
    sim::SimSettings s = unit->Configured();
    s.gateway = "10.1.2.254";
    unit->SetConfigured(s);
    unit->Reset();
    return unit;
}

// The hand-built reply with the same ports as Profile; format is set per row.
testreply::Reply Expected() {
    testreply::Reply r;
    r.ports = {{1, 1, "LPT1"}, {2, 2, "COM"}};
    return r;
}

// Wraps raw datagram bytes as a request from 127.0.0.1.
sim::SimRequest Request(std::vector<uint8_t> bytes) {
    sim::SimRequest r;
    r.from = "127.0.0.1";
    r.bytes = std::move(bytes);
    return r;
}

}  // namespace

// Each reply format is compared byte for byte with the one testreply::Build makes; only format 3
// gets a serial text in the profile.
TEST(SimDiscovery, ReplyMatchesTheTable) {
    struct Row {
        uint8_t format;
        const char* serial;
    } rows[] = {{1, ""}, {2, ""}, {3, "SN4711"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.format));
        sim::SimProfile profile = Profile();
        profile.format = row.format;
        profile.serialText = row.serial;
        testreply::Reply expected = Expected();
        expected.format = row.format;
        EXPECT_EQ(MakeUnit(profile)->BuildReply(), testreply::Build(expected));
    }
}

TEST(SimDiscovery, FaultsChangeTheReply) {
    auto owned = MakeUnit();
    sim::SimUnit& unit = *owned;
    const std::vector<uint8_t> plain = unit.BuildReply();
    struct Row {
        const char* name;
        // set changes one fault knob, and check reads the reply bytes at the offset that knob
        // should alter.
        void (*set)(sim::SimFaults&);
        void (*check)(const std::vector<uint8_t>&);
    } rows[] = {
        {"format", [](sim::SimFaults& f) { f.formatByte = 4; },
         [](const std::vector<uint8_t>& r) { EXPECT_EQ(r[3], 4); }},
        {"short", [](sim::SimFaults& f) { f.replyLength = 100; },
         [](const std::vector<uint8_t>& r) { EXPECT_EQ(r.size(), 100u); }},
        {"ports", [](sim::SimFaults& f) { f.portCountByte = 7; },
         [](const std::vector<uint8_t>& r) { EXPECT_EQ(r[346], 7); }},
        {"tag", [](sim::SimFaults& f) { f.foreignTag = "XYZ"; },
         [](const std::vector<uint8_t>& r) {
             EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[49]), 3), "XYZ");
         }},
        {"unterminated", [](sim::SimFaults& f) { f.unterminated = true; },
         [](const std::vector<uint8_t>& r) {
             EXPECT_NE(r[4 + 7], 0);         // product number fills its 8 bytes
             EXPECT_NE(r[74 + 127], 0);      // system name its 128
             EXPECT_NE(r[347 + 2 + 15], 0);  // printer name its 16
         }},
    };
    // Each row starts from a default SimFaults and replaces the unit's faults with it, so only one
    // knob differs from the plain reply.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sim::SimFaults faults;
        row.set(faults);
        unit.SetFaults(faults);
        const auto reply = unit.BuildReply();
        // Every knob must change the bytes, not only pass its own check.
        EXPECT_NE(reply, plain);
        row.check(reply);
    }
}

TEST(SimDiscovery, RequestRules) {
    auto owned = MakeUnit();
    sim::SimUnit& unit = *owned;
    // Query with no ids, with other ids, with this unit's id, and junk.
    EXPECT_EQ(unit.HandleDiscovery(Request({'.', ',', ':', 1, 0, 0})).reply.size(), 548u);
    // A query listing one id that is not this unit's still gets the full 548-byte reply.
    EXPECT_EQ(unit.HandleDiscovery(Request({'.', ',', ':', 1, 1, 0, 1, 2, 3})).reply.size(), 548u);
    // The second listed id, 0A 0B 0C, is this unit's, so being listed keeps the unit quiet.
    EXPECT_TRUE(unit.HandleDiscovery(Request({'.', ',', ':', 1, 2, 0, 1, 2, 3, 0x0A, 0x0B, 0x0C}))
                    .reply.empty());
    // A different first byte is not a discovery request, and the unit answers nothing.
    EXPECT_TRUE(unit.HandleDiscovery(Request({'x', ',', ':', 1, 0, 0})).reply.empty());
    // A query cut off after its type byte is also dropped.
    EXPECT_TRUE(unit.HandleDiscovery(Request({'.', ',', ':', 1})).reply.empty());
    // Set-address for another unit, then for this one.
    auto other = unit.HandleDiscovery(Request({'.', ',', ':', 2, 0x0A, 0x0B, 0x0D, 10, 9, 9, 9}));
    // The id 0A 0B 0D is not this unit's, so no address is named and the active address stays as
    // it was.
    EXPECT_TRUE(other.requestedAddress.empty());
    EXPECT_EQ(unit.ActiveAddress(), "10.1.2.3");
    // The unit names the address; the farm decides whether it can move there.
    auto mine = unit.HandleDiscovery(Request({'.', ',', ':', 2, 0x0A, 0x0B, 0x0C, 10, 9, 9, 9}));
    EXPECT_EQ(mine.requestedAddress, "10.9.9.9");
    EXPECT_EQ(unit.ActiveAddress(), "10.1.2.3");
    // AcceptAddress returns the old address and moves both the active and the configured address
    // to the new one.
    EXPECT_EQ(unit.AcceptAddress("10.9.9.9"), "10.1.2.3");
    EXPECT_EQ(unit.ActiveAddress(), "10.9.9.9");
    EXPECT_EQ(unit.Configured().ip, "10.9.9.9");
    // Five queries plus two set-address requests make 7: every datagram is logged, including the
    // ignored and junk ones.
    EXPECT_EQ(unit.Requests().size(), 7u);
    // Silent answers nothing, not even a set-address.
    unit.SetFaults({.silent = true,
                    .delayMs = 0,
                    .duplicates = 0,
                    .formatByte = -1,
                    .replyLength = 0,
                    .portCountByte = -1,
                    .unterminated = false,
                    .foreignTag = {},
                    .reportedAddress = {}});
    // With silent set, a query gets no reply and a set-address for this unit names no address.
    EXPECT_TRUE(unit.HandleDiscovery(Request({'.', ',', ':', 1, 0, 0})).reply.empty());
    EXPECT_TRUE(unit.HandleDiscovery(Request({'.', ',', ':', 2, 0x0A, 0x0B, 0x0C, 10, 1, 1, 1}))
                    .requestedAddress.empty());
}

TEST(SimDiscovery, ResetMakesConfiguredSettingsActive) {
    // Records each address change as old>new, so the test can see how often and when it fires.
    struct Watcher : sim::SimService {
        void OnAddressChanged(sim::SimUnit& unit, const std::string& old) override {
            seen.push_back(old + ">" + unit.ActiveAddress());
        }
        std::vector<std::string> seen;
    };
    auto owned = MakeUnit();
    sim::SimUnit& unit = *owned;
    auto watcher = std::make_shared<Watcher>();
    unit.AttachService(watcher);
    sim::SimSettings next = unit.Configured();
    next.ip = "10.1.2.50";
    next.getCommunity = "north";
    unit.SetConfigured(next);
    // SetConfigured alone leaves the active community and address untouched.
    EXPECT_EQ(unit.Active().getCommunity, "public");
    EXPECT_EQ(unit.ActiveAddress(), "10.1.2.3");
    unit.Reset();
    EXPECT_EQ(unit.ActiveAddress(), "10.1.2.50");
    EXPECT_EQ(unit.Active().getCommunity, "north");
    // Exactly one change is seen, fired by Reset and not by SetConfigured.
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"10.1.2.3>10.1.2.50"}));
}

TEST(SimDiscovery, FarmAnswersOnItsUnitsAddresses) {
    ::setenv("CORVANE_NET_SANDBOX", "loopback", 0);
    // setenv with overwrite 0 keeps a sandbox value already in the environment, so the assertion
    // stops the test if that value is not loopback.
    ASSERT_EQ(ws::CurrentNetSandbox(), ws::NetSandbox::Loopback);
    sim::SimFarm::Options options;
    options.port = static_cast<uint16_t>(testsupport::LoopbackPortBase());
    options.sharedAddress = "";
    sim::SimFarm farm(options);
    farm.AddUnit(testsupport::LoopbackAddress(2));
    // With 2 duplicates this unit should answer each query three times.
    farm.AddUnit(testsupport::LoopbackAddress(3))
        .SetFaults({.silent = false,
                    .delayMs = 0,
                    .duplicates = 2,
                    .formatByte = -1,
                    .replyLength = 0,
                    .portCountByte = -1,
                    .unterminated = false,
                    .foreignTag = {},
                    .reportedAddress = {}});
    ASSERT_TRUE(farm.Start()) << farm.Error();

    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, testsupport::LoopbackAddress(1).c_str(), &local.sin_addr);
    // Binding with port 0 lets the system pick the port, and the source address 1 is what unit 0
    // must log as the sender.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    const uint8_t query[] = {'.', ',', ':', 1, 0, 0};
    for (int host : {2, 3}) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(options.port);
        ::inet_pton(AF_INET, testsupport::LoopbackAddress(host).c_str(), &to.sin_addr);
        // sendto must report all 6 query bytes sent.
        ASSERT_EQ(::sendto(fd, query, sizeof query, 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
                  6);
    }
    std::map<std::string, int> replies;
    pollfd p{fd, POLLIN, 0};
    // Reads until no datagram arrives for 500 ms; every reply must be 548 bytes, and they are
    // counted by source address, so each unit has to answer from its own address.
    while (::poll(&p, 1, 500) > 0) {
        uint8_t buffer[1024];
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n =
            ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        ASSERT_EQ(n, 548);
        char text[INET_ADDRSTRLEN];
        ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        ++replies[text];
    }
    ::close(fd);
    EXPECT_EQ(replies[testsupport::LoopbackAddress(2)], 1);
    // One reply plus two duplicates gives 3.
    EXPECT_EQ(replies[testsupport::LoopbackAddress(3)], 3);
    ASSERT_EQ(farm.Unit(0).Requests().size(), 1u);
    // The log holds both the sender and the unit address the query was sent to.
    EXPECT_EQ(farm.Unit(0).Requests()[0].from, testsupport::LoopbackAddress(1));
    EXPECT_EQ(farm.Unit(0).Requests()[0].to, testsupport::LoopbackAddress(2));
}
