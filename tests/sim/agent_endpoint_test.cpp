// The agent reached over its three endpoints: UDP on loopback, the IPX hub
// and the virtual serial line with its breaks and frames.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/ipx/ipx_endpoint.h"
#include "platform/ipx/ipx_hub.h"
#include "platform/serial/comm_port.h"
#include "sim/agent/agent_endpoints.h"
#include "tests/sim/agent_test_mib.h"
#include "tests/support/loopback.h"
#include "tests/support/scratch.h"

namespace {

using namespace sim;
using agenttest::Ask;
using agenttest::O;
using agenttest::Request;
using Bytes = std::vector<std::uint8_t>;

// Decodes a whole received datagram or frame payload as one SNMP message; an empty optional means
// the bytes did not decode.
std::optional<SnmpMessage> Decode(const Bytes& b) {
    return DecodeMessage(b.data(), b.size());
}

// A UDP client on the test's own block: one request, the answers within waitMs.
std::vector<Bytes> UdpExchange(const std::string& ip, std::uint16_t port, const Bytes& request,
                               int waitMs) {
    // The socket is never bound, so the first sendto gives it an ephemeral port and the agent's
    // answers come back to that port.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    ::inet_pton(AF_INET, ip.c_str(), &to.sin_addr);
    ::sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    std::vector<Bytes> answers;
    pollfd p{fd, POLLIN, 0};
    // Each poll waits waitMs afresh, so collection goes on while answers keep arriving within
    // waitMs of each other, and the call always lasts at least waitMs after the last one; with 500
    // ms, a copy held for 200 ms and its twin are both caught.
    while (::poll(&p, 1, waitMs) > 0) {
        // A datagram longer than 4096 bytes is cut to the buffer by recv; resize keeps only the
        // length received.
        Bytes b(4096);
        const ssize_t n = ::recv(fd, b.data(), b.size(), 0);
        // A receive error ends collection with the answers gathered so far.
        if (n < 0) break;
        b.resize(static_cast<std::size_t>(n));
        answers.push_back(b);
    }
    ::close(fd);
    return answers;
}

TEST(AgentUdp, AnswersOnAnyLoopbackAddressWithItsDelays) {
    auto agent = agenttest::MakeAgent();
    AgentUdpEndpoint endpoint(agent);
    // An address outside loopback is refused with EINVAL, and the endpoint can still be started
    // afterwards.
    EXPECT_EQ(EINVAL, endpoint.Start("192.0.2.1", 0));
    const std::uint16_t port = testsupport::LoopbackPortBase();
    ASSERT_EQ(0, endpoint.Start(testsupport::LoopbackAddress(7), port));
    EXPECT_EQ(port, endpoint.Port());

    // Exactly one answer is expected, so the agent sends no stray copies when no fault is queued.
    auto answers = UdpExchange(testsupport::LoopbackAddress(7), port,
                               Request(kGetRequest, 11, {Ask("1.3.6.1.2.1.1.5.0")}), 300);
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ("PS-1", Decode(answers[0])->m_bindings[0].m_value.m_octets);
    ASSERT_EQ(1u, agent->Requests().size());
    EXPECT_EQ(AgentTransport::Udp, agent->Requests()[0].m_via);
    // rfind with position 0 is a starts-with test: the logged sender is text beginning with
    // "127.".
    EXPECT_EQ(0u, agent->Requests()[0].m_from.rfind("127.", 0));

    // A delayed duplicate: both copies, the first after the delay.
    AgentFault f = AgentFault::Of(FaultKind::Duplicate);
    // The delay applies to the duplicate fault's answers, so both copies are held back.
    f.m_delayMs = 200;
    agent->QueueFault(f);
    // Timed from before the send, so the elapsed time covers the agent's delay plus the round
    // trip.
    const auto start = std::chrono::steady_clock::now();
    answers = UdpExchange(testsupport::LoopbackAddress(7), port,
                          Request(kGetRequest, 12, {Ask("1.3.6.1.2.1.1.5.0")}), 500);
    // At least 200 ms elapsed shows the first copy was held for the delay; the 500 ms wait leaves
    // room for the second copy after it.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(2u, answers.size());

    // Serial-only faults are silence here.
    agent->QueueFault(AgentFault::Of(FaultKind::ErrorFrame));
    // An error-frame fault has no UDP form, so the request gets no datagram at all; a shorter wait
    // is enough because only silence is checked.
    EXPECT_TRUE(UdpExchange(testsupport::LoopbackAddress(7), port,
                            Request(kGetRequest, 13, {Ask("1.3.6.1.2.1.1.5.0")}), 150)
                    .empty());

    // A unit whose address changed answers on the new one only.
    ASSERT_EQ(0, endpoint.Rebind(testsupport::LoopbackAddress(8)));
    // After Rebind the same port answers on loopback address 8.
    EXPECT_EQ(1u, UdpExchange(testsupport::LoopbackAddress(8), port,
                              Request(kGetRequest, 14, {Ask("1.3.6.1.2.1.1.5.0")}), 300)
                      .size());
    // The old address 7 must now be silent.
    EXPECT_TRUE(UdpExchange(testsupport::LoopbackAddress(7), port,
                            Request(kGetRequest, 15, {Ask("1.3.6.1.2.1.1.5.0")}), 100)
                    .empty());
}

TEST(AgentIpx, AnswersOnTheSnmpSocketOfItsNode) {
    ipx::CIpxHub hub;
    // The hub's third argument comes back as the endpoint's network number, checked below.
    ASSERT_EQ(0, hub.Start(testsupport::LoopbackAddress(1), 0, 0x0A));
    auto agent = agenttest::MakeAgent();
    AgentIpxEndpoint endpoint(agent);
    ipx::IpxAddress at;
    // Only the node is filled in; the socket and network number of the endpoint's address are
    // supplied by Start, as the two checks after it show.
    at.m_node = {0x00, 0x40, 0x17, 0x12, 0x34, 0x56};
    ASSERT_EQ(0, endpoint.Start(at, hub.Location()));
    EXPECT_EQ(0x900F, endpoint.Address().m_socket);
    EXPECT_EQ(0x0Au, ipx::NetNumber(endpoint.Address()));

    ipx::CIpxEndpoint client;
    // The client opens with a default address; the agent later logs the client's resulting
    // address, in text form, as the sender.
    ASSERT_EQ(0, client.Open(ipx::IpxAddress{}, hub.Location()));
    const Bytes request = Request(kGetNextRequest, 3, {Ask("1.3.6.1.2.1.1")});
    ASSERT_EQ(0, client.SendTo(endpoint.Address(), request.data(), request.size()));
    std::uint8_t buf[1500];
    ipx::IpxHeader h;
    // h receives the IPX header of the answer; its source must equal the agent endpoint's address,
    // so the answer leaves from the same socket the request was sent to.
    const int n = client.Receive(buf, sizeof buf, &h, 1000);
    ASSERT_GT(n, 0);
    EXPECT_EQ(endpoint.Address(), h.m_source);
    const auto answer = DecodeMessage(buf, static_cast<std::size_t>(n));
    ASSERT_TRUE(answer);
    // A GetNext on the subtree's own OID answers with its first leaf.
    EXPECT_EQ(O("1.3.6.1.2.1.1.1.0"), answer->m_bindings[0].m_oid);
    ASSERT_EQ(1u, agent->Requests().size());
    EXPECT_EQ(AgentTransport::Ipx, agent->Requests()[0].m_via);
    EXPECT_EQ(client.Address().ToText(), agent->Requests()[0].m_from);
}

// Each test gets a fresh agent whose serial endpoint serves a scratch socket path; the workstation
// side opens that same path as a comm port, and the test and the endpoint share m_agent.
class AgentSerial : public ::testing::Test {
protected:
    void SetUp() override {
        m_agent = agenttest::MakeAgent();
        m_endpoint = std::make_unique<AgentSerialEndpoint>(m_agent);
        m_path = testsupport::ScratchPath("line.sock");
        ASSERT_EQ(0, m_endpoint->Start(m_path));
        serial::CommResult result;
        m_port = serial::OpenCommPath(m_path, &result);
        ASSERT_EQ(serial::CommResult::Ok, result);
        serial::CommTimeouts t;
        // Bounds for what must come, beyond any scheduler stall.
        t.m_readInterval = 5000;
        t.m_readTotalConstant = 10000;
        t.m_writeTotalConstant = 5000;
        m_port->SetTimeouts(t);
    }

    // Because ASSERT in a void helper returns only from the helper, a failed write is reported but
    // the calling test goes on.
    void Write(const Bytes& b) {
        DWORD written = 0;
        ASSERT_TRUE(m_port->Write(b.data(), static_cast<DWORD>(b.size()), &written));
        ASSERT_EQ(b.size(), written);
    }
    // One frame: its type and payload; type -1 when none came.
    int ReadFrame(Bytes* payload, Bytes* header = nullptr) {
        Bytes h(6);
        DWORD got = 0;
        // A timeout or short read returns -1 before the payload is touched.
        if (!m_port->Read(h.data(), 6, &got) || got != 6) return -1;
        if (header) *header = h;
        const std::size_t length = h[4] | (std::size_t{h[5]} << 8);
        payload->assign(length, 0);
        // A zero length skips the second read, so an empty frame reads only its header.
        if (length &&
            (!m_port->Read(payload->data(), static_cast<DWORD>(length), &got) || got != length))
            return -1;
        return h[3];
    }
    // Three breaks, then the device's answer, as the workstation connects.
    bool Handshake() {
        // The mask is set before the breaks are sent so that the device's answering break is
        // recorded for WaitEvent.
        m_port->SetEventMask(serial::EV_BREAK | serial::EV_ERR);
        for (int i = 0; i < 3; ++i) {
            if (!m_port->SetBreak()) return false;
            ::usleep(20000);
            if (!m_port->ClearBreak()) return false;
            ::usleep(20000);
        }
        DWORD events = 0;
        // True only if a wait of up to 10 s ends with an event and that event includes a break.
        return m_port->WaitEvent(&events, 10000) == serial::WaitResult::Event &&
               (events & serial::EV_BREAK);
    }

    std::shared_ptr<SimAgent> m_agent;
    std::unique_ptr<AgentSerialEndpoint> m_endpoint;
    std::string m_path;
    std::unique_ptr<serial::CCommPort> m_port;
};

TEST_F(AgentSerial, BreaksAreAnsweredAndFramesCarryRequests) {
    ASSERT_TRUE(Handshake());
    // Polls for up to 1000 × 10 ms = 10 s until the endpoint has counted the three breaks.
    for (int i = 0; i < 1000 && m_endpoint->BreaksSeen() < 3; ++i) ::usleep(10000);
    EXPECT_EQ(3, m_endpoint->BreaksSeen());
    ::usleep(100000);
    // Drops whatever arrived during the handshake, so the next ReadFrame starts at a frame header.
    m_port->Purge(serial::PURGE_RXCLEAR);

    // A 548-byte discovery block, which is the payload length the discovery case below expects.
    m_endpoint->SetDiscoveryBlock([] { return Bytes(548, 0x5A); });
    // Noise before a frame is skipped.
    Bytes request = Request(kGetRequest, 41, {Ask("1.3.6.1.2.1.1.5.0")});
    // One noise byte equals the first header byte checked below, so the endpoint must also skip a
    // false start before it finds the frame.
    Bytes noisy = {0x00, 0x2E, 0x13};
    const Bytes frame = SerialFrameBytes(kFrameSnmp, request);
    noisy.insert(noisy.end(), frame.begin(), frame.end());
    Write(noisy);
    Bytes payload, header;
    ASSERT_EQ(kFrameSnmp, ReadFrame(&payload, &header));
    // The first four header bytes are fixed; the fourth is the type byte ReadFrame returns, so
    // kFrameSnmp is zero here.
    EXPECT_EQ(Bytes({0x2E, 0x2C, 0x3A, 0x00}), Bytes(header.begin(), header.begin() + 4));
    const auto answer = Decode(payload);
    ASSERT_TRUE(answer);
    EXPECT_EQ(41, answer->m_requestId);
    EXPECT_EQ("PS-1", answer->m_bindings[0].m_value.m_octets);

    // Each case names the frame sent and the answer frame's type and payload length; an unknown
    // type 7 gets an error frame with no payload.
    struct Case {
        const char* what;
        Bytes sent;
        int type;
        std::size_t length;
    } cases[] = {
        {"discovery", SerialFrameBytes(kFrameDiscovery, {}), kFrameDiscovery, 548},
        {"unknown type", SerialFrameBytes(7, {1, 2}), kFrameError, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.sent);
        ASSERT_EQ(c.type, ReadFrame(&payload));
        EXPECT_EQ(c.length, payload.size());
    }

    // Serial faults: an error frame, a spoiled marker, an answer too long for the buffer.
    m_agent->QueueFault(AgentFault::Of(FaultKind::ErrorFrame));
    Write(SerialFrameBytes(kFrameSnmp, request));
    // With an error-frame fault the request is answered by an error frame instead of the SNMP
    // answer.
    EXPECT_EQ(kFrameError, ReadFrame(&payload));
    m_agent->QueueFault(AgentFault::Of(FaultKind::BadMarker));
    Write(SerialFrameBytes(kFrameSnmp, request));
    // ReadFrame never checks the marker bytes, which is why a frame with a spoiled marker can
    // still be read and its type seen.
    ASSERT_EQ(kFrameSnmp, ReadFrame(&payload, &header));
    EXPECT_NE(Bytes({0x2E, 0x2C, 0x3A}), Bytes(header.begin(), header.begin() + 3));
    AgentFault big = AgentFault::Of(FaultKind::Oversized);
    big.m_size = 1500;
    m_agent->QueueFault(big);
    Write(SerialFrameBytes(kFrameSnmp, request));
    ASSERT_EQ(kFrameSnmp, ReadFrame(&payload, &header));
    // The length field of the oversized answer is at least 1500; ReadFrame consumes the whole
    // payload, so the line stays aligned for the goodbye frame.
    EXPECT_GE(header[4] | (header[5] << 8), 1500);

    Write(SerialFrameBytes(kFrameGoodbye, {}));
    // Seven frames came in: the noisy request, discovery, the unknown type, the three fault
    // requests and the goodbye.
    ASSERT_TRUE(m_endpoint->WaitForFrames(7, 10000));
    const auto frames = m_endpoint->Frames();
    EXPECT_EQ(kFrameGoodbye, frames.back().m_type);
    // Requests()[0] is the first SNMP request, the one sent behind the noise.
    EXPECT_EQ(AgentTransport::Serial, m_agent->Requests()[0].m_via);
}

TEST_F(AgentSerial, ADeviceThatIsOffAnswersNoBreakAndTheLineSurvivesReopening) {
    // With break answers off, the device stands for one that is switched off.
    m_endpoint->SetAnswerBreaks(false);
    m_port->SetEventMask(serial::EV_BREAK);
    ASSERT_TRUE(m_port->SetBreak());
    ASSERT_TRUE(m_port->ClearBreak());
    DWORD events = 0;
    // Pending after 300 ms means no break came back.
    EXPECT_EQ(serial::WaitResult::Pending, m_port->WaitEvent(&events, 300));

    // The workstation closes and opens its port again: the device goes on.
    m_port.reset();
    serial::CommResult result;
    // Reopening the same path must work after the earlier port was destroyed, while the endpoint
    // keeps running.
    m_port = serial::OpenCommPath(m_path, &result);
    ASSERT_EQ(serial::CommResult::Ok, result);
    serial::CommTimeouts t;
    t.m_readInterval = 5000;
    t.m_readTotalConstant = 10000;
    m_port->SetTimeouts(t);
    Write(SerialFrameBytes(kFrameSnmp, Request(kGetRequest, 42, {Ask("1.3.6.1.2.1.1.4.0")})));
    Bytes payload;
    ASSERT_EQ(kFrameSnmp, ReadFrame(&payload));
    // The answer on the reopened line shows the endpoint still parses frames after the workstation
    // side went away and came back.
    EXPECT_EQ("admin", Decode(payload)->m_bindings[0].m_value.m_octets);
}

}  // namespace
