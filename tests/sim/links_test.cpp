// The simulated units' serial and IPX sides: the SPX replies byte by byte
// from their tables, SAP answers on the hub, the bindery entry, and the
// serial line's handshake and discovery frame.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <thread>

#include "platform/ipx/ipx_endpoint.h"
#include "platform/ipx/ipx_hub.h"
#include "platform/nwapi/netsim_builder.h"
#include "platform/serial/comm_port.h"
#include "platform/serial/virtual_line.h"
#include "sim/links/ipx_link.h"
#include "sim/links/serial_link.h"
#include "sim/mib/device_unit.h"
#include "tests/support/loopback.h"
#include "tests/support/scratch.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads at most width bytes from offset at and stops at the first NUL; the caller must keep at +
// width inside the buffer unless a NUL comes sooner.
std::string TextAt(const Bytes& b, size_t at, size_t width) {
    const char* p = reinterpret_cast<const char*>(b.data() + at);
    return std::string(p, ::strnlen(p, width));
}

// Five ports with varied first two fields; the firmware text is what the info and port-status rows
// expect at their offsets.
sim::SimProfile Profile() {
    sim::SimProfile p;
    p.productType = "EtherPrint M";
    p.datecode = "960115";
    p.firmware = "Paper Low";
    p.ports = {{1, 1, "A"}, {2, 1, "B"}, {2, 4, "C"}, {2, 2, "D"}, {1, 5, "E"}};
    return p;
}

// Each row gives a command byte and SPX options, the reply size, and text and byte probes at fixed
// offsets; bytes that no probe names are not checked.
TEST(SimSpxReplyTest, RepliesFollowTheirTables) {
    // Hardware number 0x0A0B0C shows up in the format 0 reply as bytes 24 to 26 = 0x0A, 0x0B,
    // 0x0C, and product number 0x0578 is stored low byte first at offsets 2 and 3 (0x78, 0x05).
    sim::SimUnit unit(sim::SimHwAddress(0x0A0B0C), "0.0.0.0", Profile());
    struct Row {
        const char* title;
        uint8_t command;
        sim::SimSpxProfile spx;
        size_t size;
        std::vector<std::pair<size_t, std::string>> texts;
        std::vector<std::pair<size_t, uint8_t>> bytes;
    } rows[] = {
        {"info format 0",
         'A',
         {.format = 0, .productNumber = 0x0578},
         512,
         {{4, "EtherPrint M"}, {53, "960115"}},
         {{0, 0},
          {2, 0x78},
          {3, 0x05},
          {24, 0x0A},
          {25, 0x0B},
          {26, 0x0C},
          {27, 0x00},
          {32, 0x0C}}},
        {"info format 1",
         'A',
         {.format = 1, .mode = 2, .nwName = "N1"},
         512,
         {{3, "PS-3100"},
          {11, "EtherPrint M"},
          {31, "960115"},
          {59, "658188"},
          {69, "FS1"},
          {117, "N1"},
          {233, "Paper Low"},
          {316, "A"},
          {334, "B"}},
         {{0, 1}, {2, 0}, {53, 0x00}, {58, 0x0C}, {68, 2}, {313, 5}, {314, 1}, {315, 1}, {332, 2}}},
        {"info format 2 with flag word",
         'A',
         {.format = 2, .flagWord = true},
         512,
         {{5, "PS-3100"}, {61, "658188"}},
         {{0, 2}, {2, 1}, {315, 5}}},
        {"config",
         'C',
         {.mode = 1, .fileServer = "FSX", .nwName = "NAME"},
         256,
         {{4, "FSX"}, {52, "NAME"}},
         {{0, 0}, {3, 1}}},
        {"community", '_', {.statusByte = 0}, 256, {{62, "public"}, {94, "private"}}, {{0, 0}}},
        {"four-state port status",
         'P',
         {.format = 0, .productNumber = 1400},
         256,
         {{6, "Paper Low"}},
         {{0, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 4}}},
        {"selected-input, not selected",
         'P',
         {.format = 0, .productNumber = 1200, .selected = false},
         256,
         {{4, "Paper Low"}},
         {{2, 0}, {3, 0}}},
        {"single state",
         'P',
         {.format = 0, .productNumber = 1100},
         256,
         {{3, "Paper Low"}},
         {{2, 0}}},
        {"cut short", 'C', {.replyLength = 10}, 10, {}, {}},
        {"refused", 'C', {.statusByte = 7}, 256, {}, {{0, 7}}},
        {"unknown command", 'Z', {}, 0, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        // The size is asserted before the probes so that no probe indexes past the end: the
        // unknown command 'Z' gives an empty reply, and "cut short" gives exactly replyLength
        // bytes.
        const Bytes reply = sim::WriteSpxReply(row.command, unit, row.spx);
        ASSERT_EQ(reply.size(), row.size);
        for (const auto& [at, text] : row.texts)
            EXPECT_EQ(TextAt(reply, at, 80), text) << "at " << at;
        for (const auto& [at, value] : row.bytes) EXPECT_EQ(reply[at], value) << "at " << at;
    }
    EXPECT_EQ(sim::SimBinderyName(unit), "QKP658188");
    EXPECT_EQ(sim::SimDeviceType(unit), 0x0927);
}

TEST(SimIpxLinkTest, SapAnswersAndTheBinderyEntry) {
    ::setenv("CORVANE_NET_SANDBOX", "loopback", 0);
    ipx::CIpxHub hub;
    // The network number given here appears before the dash in the link's address text, and the
    // unit's hardware number 7 is the last byte of the node.
    ASSERT_EQ(hub.Start(testsupport::LoopbackAddress(1), 0, 0x00001234), 0);
    sim::SimProfile omr;
    omr.tag = "OMR";
    sim::SimUnit unit(sim::SimHwAddress(7), "0.0.0.0", omr);
    sim::SimIpxLink link(unit, {.answerSap = true});
    ASSERT_EQ(link.Start(0, hub.Location()), 0);
    EXPECT_EQ(link.AddressText(), "00001234-001122000007");

    ipx::CIpxEndpoint client;
    ASSERT_EQ(client.Open(ipx::IpxAddress{}, hub.Location()), 0);
    ipx::IpxAddress broadcast;
    broadcast.m_node = ipx::kBroadcastNode;
    // 0x452 is the IPX SAP socket; broadcasting there reaches every SAP responder on the hub.
    broadcast.m_socket = 0x452;
    struct Row {
        uint16_t serverType;
        bool answered;
    } rows[] = {{0x0927, false}, {0x0363, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.serverType);
        // The first two bytes select query type 1, followed by the server type with its high byte
        // first.
        const uint8_t request[] = {0, 1, static_cast<uint8_t>(row.serverType >> 8),
                                   static_cast<uint8_t>(row.serverType & 0xFF)};
        ASSERT_EQ(client.SendTo(broadcast, request, sizeof request), 0);
        uint8_t reply[128];
        ipx::IpxHeader header;
        // The unanswered row waits only 300 ms, which keeps the test short; a negative count means
        // nothing arrived.
        const int n = client.Receive(reply, sizeof reply, &header, row.answered ? 2000 : 300);
        if (!row.answered) {
            EXPECT_LT(n, 0);
            continue;
        }
        ASSERT_EQ(n, 66);
        EXPECT_EQ(reply[1], 2);  // the answer to a query of type 1
        EXPECT_EQ((reply[2] << 8) | reply[3], 0x0363);
        // The 48-byte server name field at offset 4 holds the tag followed by the hardware number
        // 7.
        EXPECT_EQ(TextAt(Bytes(reply, reply + n), 4, 48), "OMR7");
        const ipx::IpxAddress spx = ipx::ReadAddress(reply + 52);
        EXPECT_EQ(spx, link.SpxAddress());
        EXPECT_EQ(spx.m_socket, 0x400B);
    }
    // Both queries are logged, including the one that got no answer.
    EXPECT_EQ(link.SapRequests().size(), 2u);

    const std::string root = testsupport::ScratchPath("sim_links_bindery");
    netsim::NetSimBuilder builder(root);
    builder.server("FS1");
    link.Register(builder);
    netsim::BinderyObject* object = builder.world().servers[0].Find("OMR7", 0x0363);
    ASSERT_NE(object, nullptr);
    netsim::Property* address = object->FindProperty("NET_ADDRESS");
    ASSERT_NE(address, nullptr);
    ASSERT_GE(address->data.size(), 12u);
    // The first 12 bytes are the link's network 00001234, node 001122000007 and SPX socket 0x400B,
    // the same values as in the address text and the SAP reply above.
    EXPECT_EQ(Bytes(address->data.begin(), address->data.begin() + 12),
              (Bytes{0, 0, 0x12, 0x34, 0x00, 0x11, 0x22, 0x00, 0x00, 0x07, 0x40, 0x0B}));
    // The link is stopped before the hub it is attached to.
    link.Stop();
    hub.Stop();
}

// A unit with a device MIB shares its agent with its IPX side, as psim
// builds it: the IPX side adds nothing of its own over the device's objects.
TEST(SimIpxLinkTest, ADeviceAgentIsSharedAsItStands) {
    auto profile = sim::FindProfile("full");
    ASSERT_TRUE(profile.has_value());
    sim::CSimDeviceUnit device(*profile, testsupport::LoopbackAddress(2));
    sim::SimUnit unit(sim::SimHwAddress(2), testsupport::LoopbackAddress(2), Profile());
    const std::string prefix = device.Enterprise();
    // The four values are read before the link exists, so any change made by building the link
    // would show up below.
    const char* const suffixes[] = {".6.3.2.4.13.0", ".6.3.2.4.14.0", ".6.2.3.2.1.16.1",
                                    ".6.2.3.2.1.15.1"};
    std::vector<std::optional<sim::MibEntry>> before;
    for (const char* suffix : suffixes) before.push_back(device.Find(suffix));
    // The link gets the device's shared agent, not one of its own; afterwards every value and
    // access level must be unchanged, and entries that were missing must still be missing.
    sim::SimIpxLink link(unit, {}, device.SharedAgent());
    for (size_t i = 0; i < std::size(suffixes); ++i) {
        SCOPED_TRACE(suffixes[i]);
        const auto after = device.Find(suffixes[i]);
        ASSERT_EQ(after.has_value(), before[i].has_value());
        if (!after) continue;
        EXPECT_EQ(after->m_value.m_octets, before[i]->m_value.m_octets);
        EXPECT_EQ(after->m_access, before[i]->m_access);
    }
    // The NDS print-server name and tree take a Set, as the device table says.
    const std::vector<sim::SnmpBinding> nds = {
        {*sim::ParseOid(prefix + ".6.3.2.4.13.0"), sim::SnmpValue::Str(std::string("C\0N\0", 4))},
        {*sim::ParseOid(prefix + ".6.3.2.4.14.0"), sim::SnmpValue::Str("ACME_TREE")}};
    int index = -1;
    // The Set goes through the link's agent, and the device's Find sees the result, so both reach
    // the same store.
    EXPECT_EQ(link.Agent().Mib().SetAll(nds, &index), sim::kNoError);
    EXPECT_EQ(device.Find(".6.3.2.4.14.0")->m_value.m_octets, "ACME_TREE");
}

TEST(SimSerialLinkTest, HandshakeAndDiscoveryFrame) {
    const std::string path = testsupport::ScratchPath("sim_links.COM");
    sim::SimUnit unit(sim::SimHwAddress(9), "0.0.0.0", Profile());
    sim::SimSerialLink link(unit);
    ASSERT_EQ(link.Start(path), 0);
    serial::CommResult result;
    auto port = serial::OpenCommPath(path, &result);
    ASSERT_NE(port, nullptr);
    serial::CommTimeouts t;
    t.m_readInterval = 1000;
    t.m_readTotalConstant = 3000;
    port->SetTimeouts(t);
    // Watching for EV_BREAK lets WaitEvent report the break the unit sends back in answer to the
    // one sent below.
    port->SetEventMask(serial::EV_BREAK);
    ASSERT_TRUE(port->SetBreak());
    // The line is held in break for 20 ms before it is released.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(port->ClearBreak());
    DWORD events = 0;
    ASSERT_EQ(port->WaitEvent(&events, 2000), serial::WaitResult::Event);
    EXPECT_TRUE(events & serial::EV_BREAK) << "the break was not answered";
    // After a pause, whatever arrived during the handshake is purged, so the next read starts at
    // the reply header.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    port->Purge(serial::PURGE_RXCLEAR);

    const uint8_t query[] = {0x2E, 0x2C, 0x3A, 0x01, 0x00, 0x00};
    DWORD written = 0;
    ASSERT_TRUE(port->Write(query, sizeof query, &written));
    uint8_t header[6];
    DWORD got = 0;
    ASSERT_TRUE(port->Read(header, sizeof header, &got));
    ASSERT_EQ(got, 6u);
    EXPECT_EQ(Bytes(header, header + 6),
              (Bytes{0x2E, 0x2C, 0x3A, 0x01, 0x24, 0x02}));  // 548 octets
    Bytes block(548);
    ASSERT_TRUE(port->Read(block.data(), 548, &got));
    ASSERT_EQ(got, 548u);
    EXPECT_EQ(block, unit.BuildReply());
    EXPECT_EQ(TextAt(block, 0, 3), ":,.");
    // Counts at least the one break sent above.
    EXPECT_GE(link.Endpoint().BreaksSeen(), 1);
}

}  // namespace
