// The hub and its endpoints without the socket layer: header and location
// parsing, unicast and broadcast delivery, honest sources, registrations.

#include "platform/ipx/ipx_hub.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ipx/ipx_endpoint.h"
#include "platform/net/winsock.h"
#include "tests/support/loopback.h"

namespace {

using namespace ipx;

// Nodes differ only in their last byte, which keeps the addresses in these tests short.
IpxAddress Addr(std::uint32_t net, std::uint8_t nodeLast, std::uint16_t socket) {
    IpxAddress a;
    SetNetNumber(&a, net);
    a.m_node = {0x00, 0xC0, 0xFF, 0xEE, 0x00, nodeLast};
    a.m_socket = socket;
    return a;
}

TEST(IpxHeader, ReadsWhatWasWrittenAndChecksTheLength) {
    IpxHeader h;
    // Three payload bytes after the header give the 33 (00 21) in the expected bytes.
    h.m_length = kHeaderBytes + 3;
    h.m_packetType = kPacketTypeSpx;
    h.m_dest = Addr(0x0A, 1, 0x900F);
    h.m_source = Addr(0x0B, 2, 0x4001);
    std::uint8_t bytes[kHeaderBytes + 3] = {};
    WriteHeader(h, bytes);
    // Most significant first: length 00 21, dest net 00 00 00 0A, socket 90 0F.
    const std::vector<std::uint8_t> expectStart = {0xFF, 0xFF, 0x00, 0x21, 0x00,
                                                   0x05, 0x00, 0x00, 0x00, 0x0A};
    EXPECT_EQ(expectStart, std::vector<std::uint8_t>(bytes, bytes + 10));
    // The destination network sits at offsets 6 to 9 and its six-byte node at 10 to 15, which puts
    // the socket at 16 and 17.
    EXPECT_EQ(0x90, bytes[16]);
    EXPECT_EQ(0x0F, bytes[17]);
    IpxHeader back;
    ASSERT_TRUE(ReadHeader(bytes, sizeof bytes, &back));
    EXPECT_EQ(h.m_dest, back.m_dest);
    EXPECT_EQ(h.m_source, back.m_source);
    EXPECT_EQ(kPacketTypeSpx, back.m_packetType);
    // A buffer one byte shorter than the declared 33 is refused, as is one shorter than a header.
    EXPECT_FALSE(ReadHeader(bytes, sizeof bytes - 1, &back));  // length says 33
    EXPECT_FALSE(ReadHeader(bytes, kHeaderBytes - 1, &back));
}

// Only 127.x.x.x addresses with a numeric port from 1 to 65535 parse. Names, other addresses, a
// missing or empty port, port 0 and 65536 are all refused.
TEST(IpxHubLocation, OnlyLoopbackWithAPort) {
    struct Case {
        const char* text;
        bool ok;
        std::uint16_t port;
    } cases[] = {
        {"127.0.0.1:4900", true, 4900},   {"127.40.2.9:1", true, 1},
        {"127.0.0.1:65535", true, 65535}, {"127.0.0.1:65536", false, 0},
        {"127.0.0.1:0", false, 0},        {"127.0.0.1", false, 0},
        {"127.0.0.1:", false, 0},         {"10.0.0.1:4900", false, 0},
        {"0.0.0.0:4900", false, 0},       {"localhost:4900", false, 0},
        {"127.0.0.1:49a", false, 0},      {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto hub = ParseHubLocation(c.text);
        ASSERT_EQ(c.ok, hub.has_value());
        if (c.ok) {
            EXPECT_EQ(c.port, hub->m_port);
        }
    }
}

// Each test gets a fresh hub on loopback address 1 serving network 0x0A, and endpoints reach it
// through m_where.
class IpxHub : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, m_hub.Start(testsupport::LoopbackAddress(1), 0, 0x0A));
        m_where = m_hub.Location();
    }

    // A payload from one endpoint, awaited with a bound no scheduler stall of a
    // loaded machine reaches; a payload that must not come is given 100 ms.
    static std::string Take(CIpxEndpoint& e, IpxHeader* h = nullptr, int timeoutMs = 10000) {
        std::uint8_t buf[2048];
        const int n = e.Receive(buf, sizeof buf, h, timeoutMs);
        return n < 0 ? std::string("<none>") : std::string(reinterpret_cast<char*>(buf), n);
    }
    static int Send(CIpxEndpoint& e, const IpxAddress& to, const std::string& data) {
        return e.SendTo(to, reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    }

    CIpxHub m_hub;
    HubLocation m_where;
};

TEST_F(IpxHub, RefusesAnAddressOutsideLoopback) {
    CIpxHub other;
    // A non-loopback address makes Start return EINVAL and leaves the hub stopped.
    EXPECT_EQ(EINVAL, other.Start("192.0.2.1", 0, 1));
    EXPECT_FALSE(other.Running());
}

TEST_F(IpxHub, RegistrationFillsInNetworkNodeAndSocket) {
    CIpxEndpoint a, b;
    // An empty address is filled with the hub's network, the local node and a dynamic socket. Each
    // such open gets a different socket.
    ASSERT_EQ(0, a.Open(IpxAddress{}, m_where));
    EXPECT_EQ(0x0Au, NetNumber(a.Address()));
    EXPECT_EQ(LocalNode(), a.Address().m_node);
    EXPECT_GE(a.Address().m_socket, kFirstDynamicSocket);
    ASSERT_EQ(0, b.Open(IpxAddress{}, m_where));
    EXPECT_NE(a.Address().m_socket, b.Address().m_socket);

    CIpxEndpoint fixed, again;
    ASSERT_EQ(0, fixed.Open(Addr(0x0B, 7, 0x900F), m_where));
    EXPECT_EQ(Addr(0x0B, 7, 0x900F), fixed.Address());
    // A taken address is refused until its holder closes.
    EXPECT_EQ(ws::WSAEADDRINUSE, again.Open(Addr(0x0B, 7, 0x900F), m_where));
    fixed.Close();
    EXPECT_EQ(0, again.Open(Addr(0x0B, 7, 0x900F), m_where));

    CIpxEndpoint broadcastNode;
    IpxAddress bad = Addr(0x0B, 7, 0x9000);
    bad.m_node = kBroadcastNode;
    // The broadcast node cannot be bound as an endpoint's own address.
    EXPECT_EQ(ws::WSAEADDRNOTAVAIL, broadcastNode.Open(bad, m_where));
}

TEST_F(IpxHub, AnEndpointThatVanishedIsForgotten) {
    // Registers by hand and closes without a word, as a crashed program would.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in hub = m_where.SockAddr();
    ASSERT_EQ(0, ::connect(fd, reinterpret_cast<const sockaddr*>(&hub), sizeof hub));
    // The registration is a message type, an endpoint kind and the address. Byte 1 of the reply
    // holds the status.
    std::uint8_t reg[2 + kAddressBytes] = {kMsgRegister, kKindDatagram};
    WriteAddress(Addr(0x0A, 9, 0x900F), reg + 2);
    ASSERT_EQ(static_cast<ssize_t>(sizeof reg), ::send(fd, reg, sizeof reg, 0));
    std::uint8_t reply[64];
    ASSERT_GT(::recv(fd, reply, sizeof reply, 0), 1);
    ASSERT_EQ(kStatusOk, reply[1]);
    ::close(fd);

    CIpxEndpoint heir;
    // The address of the silently closed client must be free again.
    EXPECT_EQ(0, heir.Open(Addr(0x0A, 9, 0x900F), m_where));
}

TEST_F(IpxHub, DeliversUnicastAndBroadcastWithTheSendersTrueSource) {
    CIpxEndpoint sender, one, two, otherSocket, otherNet;
    ASSERT_EQ(0, sender.Open(Addr(0x0A, 1, 0x4000), m_where));
    ASSERT_EQ(0, one.Open(Addr(0x0A, 2, 0x452), m_where));
    ASSERT_EQ(0, two.Open(Addr(0x0A, 3, 0x452), m_where));
    ASSERT_EQ(0, otherSocket.Open(Addr(0x0A, 4, 0x453), m_where));
    ASSERT_EQ(0, otherNet.Open(Addr(0x0B, 5, 0x452), m_where));

    IpxHeader h;
    ASSERT_EQ(0, Send(sender, Addr(0x0A, 2, 0x452), "unicast"));
    EXPECT_EQ("unicast", Take(one, &h));
    // The hub fills the source with the sender's registered address.
    EXPECT_EQ(sender.Address(), h.m_source);
    EXPECT_EQ(Addr(0x0A, 2, 0x452), h.m_dest);

    // Network 0 is the sender's own network.
    IpxAddress local = Addr(0, 3, 0x452);
    // Network 0 resolves to the sender's network 0x0A, so node 3 there receives it.
    ASSERT_EQ(0, Send(sender, local, "local"));
    EXPECT_EQ("local", Take(two));

    // A broadcast on network 0 reaches every endpoint of socket 0x452 on the sender's network, and
    // nothing on another socket or network.
    IpxAddress all = Addr(0, 0, 0x452);
    all.m_node = kBroadcastNode;
    ASSERT_EQ(0, Send(sender, all, "everyone"));
    EXPECT_EQ("everyone", Take(one));
    EXPECT_EQ("everyone", Take(two));
    // 100 ms is the short wait for a datagram that must not arrive.
    EXPECT_EQ("<none>", Take(otherSocket, nullptr, 100));
    EXPECT_EQ("<none>", Take(otherNet, nullptr, 100));

    // A broadcast on network 0B reaches that network only.
    all = Addr(0x0B, 0, 0x452);
    all.m_node = kBroadcastNode;
    ASSERT_EQ(0, Send(sender, all, "there"));
    EXPECT_EQ("there", Take(otherNet));
    EXPECT_EQ("<none>", Take(one, nullptr, 100));

    // Nobody at the address: dropped, nothing comes back.
    ASSERT_EQ(0, Send(sender, Addr(0x0A, 0x77, 0x452), "lost"));
    // An unknown destination still gives a successful send, and no error datagram returns to the
    // sender.
    EXPECT_EQ("<none>", Take(sender, nullptr, 100));
}

TEST_F(IpxHub, PayloadLimitsAndShortBuffers) {
    CIpxEndpoint a, b;
    ASSERT_EQ(0, a.Open(IpxAddress{}, m_where));
    ASSERT_EQ(0, b.Open(IpxAddress{}, m_where));
    const std::string big(kMaxPayload, 'x');
    // One byte over kMaxPayload is refused with WSAEMSGSIZE, while exactly kMaxPayload goes
    // through.
    EXPECT_EQ(ws::WSAEMSGSIZE, Send(a, b.Address(), big + "y"));
    ASSERT_EQ(0, Send(a, b.Address(), big));
    std::uint8_t buf[kMaxPayload];
    EXPECT_EQ(static_cast<int>(kMaxPayload), b.Receive(buf, sizeof buf, nullptr, 1000));

    ASSERT_EQ(0, Send(a, b.Address(), "0123456789"));
    ASSERT_EQ(0, Send(a, b.Address(), "next"));
    // A 4-byte buffer for a 10-byte datagram yields negative WSAEMSGSIZE, with the first four
    // bytes copied.
    EXPECT_EQ(-ws::WSAEMSGSIZE, b.Receive(buf, 4, nullptr, 1000));
    EXPECT_EQ(0, std::memcmp(buf, "0123", 4));
    // The rest of the cut datagram is gone; the next one is whole.
    pollfd ready{b.Fd(), POLLIN, 0};
    // The poll waits for the next datagram before NextSize reads its length, which is 4 for
    // "next".
    ASSERT_EQ(1, ::poll(&ready, 1, 10000));
    EXPECT_EQ(4u, b.NextSize());
    EXPECT_EQ("next", Take(b));
    // With a zero timeout and an empty queue, Receive returns negative WSAEWOULDBLOCK.
    EXPECT_EQ(-ws::WSAEWOULDBLOCK, b.Receive(buf, sizeof buf, nullptr, 0));
}

TEST(IpxHubAbsent, EndpointsAndProbesFailWithoutAHub) {
    ::unsetenv(kHubEnvironment);
    CIpxEndpoint e;
    // With the environment variable unset and no location given, no hub can be found.
    EXPECT_EQ(ws::WSAENETDOWN, e.Open(IpxAddress{}, std::nullopt));
    // A hub location where nobody listens.
    const auto nobody = ParseHubLocation(testsupport::LoopbackAddress(2) + ":" +
                                         std::to_string(testsupport::LoopbackPortBase()));
    ASSERT_TRUE(nobody);
    // The location parses, but nobody answers there, so the open times out.
    EXPECT_EQ(ws::WSAETIMEDOUT, e.Open(IpxAddress{}, nobody));
}

}  // namespace
