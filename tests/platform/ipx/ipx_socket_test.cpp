// IPX and SPX behind the ws:: calls, each test with a hub of its own.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ipx/ipx.h"
#include "platform/ipx/ipx_endpoint.h"
#include "platform/ipx/ipx_hub.h"
#include "tests/platform/net/net_fixture.h"
#include "tests/support/loopback.h"

namespace {

using namespace nettest;
using ipx::IpxAddress;

const sockaddr* Sa(const ws::SOCKADDR_IPX& a) {
    return reinterpret_cast<const sockaddr*>(&a);
}

// Builds an IPX socket address from a network number, a node and a socket number given in host
// order. The agent bound with 0x900F later reads back htons(0x900F), so ToSockAddr puts the socket
// number in network order.
ws::SOCKADDR_IPX Ipx(std::uint32_t net, const std::array<std::uint8_t, 6>& node,
                     std::uint16_t socket) {
    IpxAddress a;
    ipx::SetNetNumber(&a, net);
    a.m_node = node;
    a.m_socket = socket;
    return ipx::ToSockAddr(a);
}

// Reads a socket's bound name. The length check makes sure the whole IPX address came back. On
// failure the EXPECTs are recorded and the zero-filled address is still returned, so the test goes
// on.
ws::SOCKADDR_IPX NameOfIpx(ws::SOCKET s) {
    ws::SOCKADDR_IPX a{};
    int length = sizeof a;
    EXPECT_EQ(0, ws::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length));
    EXPECT_EQ(static_cast<int>(sizeof a), length);
    return a;
}

// Asks for the catalog twice. The first call, with no buffer, only reports the byte size needed.
// The vector is sized from that plus one entry so it is never empty: a reported size of three
// entries gives four. If the second call fails it returns SOCKET_ERROR, the loop runs zero times
// and the answer is false.
bool HasIpxProtocol(int type, int protocol) {
    DWORD size = 0;
    ws::WSAEnumProtocols(nullptr, nullptr, &size);
    std::vector<ws::WSAPROTOCOL_INFO> all(size / sizeof(ws::WSAPROTOCOL_INFO) + 1);
    size = static_cast<DWORD>(all.size() * sizeof(ws::WSAPROTOCOL_INFO));
    const int n = ws::WSAEnumProtocols(nullptr, all.data(), &size);
    for (int i = 0; i < n; ++i) {
        if (all[i].iAddressFamily == AF_IPX && all[i].iSocketType == type &&
            all[i].iProtocol == protocol)
            return true;
    }
    return false;
}

// Each test gets its own hub, started on a loopback address and named in the hub environment
// variable. IpxWithoutHub shows that without a running hub the provider lists no IPX protocols and
// refuses AF_IPX sockets. So SetUp installs the provider and starts the hub before any test body
// runs.
class IpxSockets : public CWinsockTest {
protected:
    void SetUp() override {
        CWinsockTest::SetUp();
        ipx::InstallIpxProvider();
        // The last argument is the network number the adapter reports:
        // ProtocolsAndTheAdapterAddress expects the netnum bytes 00 00 00 0A from IPX_ADDRESS and
        // from getsockname.
        ASSERT_EQ(0, m_hub.Start(testsupport::LoopbackAddress(1), 0, 0x0000000A));
        ::setenv(ipx::kHubEnvironment, m_hub.Location().ToText().c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv(ipx::kHubEnvironment);
        m_hub.Stop();
        CWinsockTest::TearDown();
    }

    // Opens and binds an IPX datagram socket. The default name, all zeros after the family, lets
    // the provider choose: ProtocolsAndTheAdapterAddress sees the adapter's network and node and a
    // non-zero socket number. The 2000 ms SO_RCVTIMEO bounds every blocking recv, so a lost
    // datagram ends in WSAETIMEDOUT instead of a hang.
    ws::SOCKET BoundIpx(const ws::SOCKADDR_IPX& at = ws::SOCKADDR_IPX{AF_IPX, {}, {}, 0}) {
        const ws::SOCKET s = ws::socket(AF_IPX, SOCK_DGRAM, ws::NSPROTO_IPX);
        EXPECT_NE(ws::INVALID_SOCKET, s) << ws::WSAGetLastError();
        EXPECT_EQ(0, ws::bind(s, Sa(at), sizeof at)) << ws::WSAGetLastError();
        DWORD ms = 2000;
        ws::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &ms, sizeof ms);
        return s;
    }

    // Binds an SPX stream socket to the given socket number on the local adapter and listens with
    // a backlog of 5. SpxToNobodyIsRefusedAndANameIsHeldOnce shows that the name is claimed by
    // listen: a second bind to it succeeds and only its listen fails.
    ws::SOCKET SpxListener(std::uint16_t socket) {
        const ws::SOCKET s = ws::socket(AF_IPX, SOCK_STREAM, ws::NSPROTO_SPX);
        EXPECT_NE(ws::INVALID_SOCKET, s);
        const ws::SOCKADDR_IPX at = Ipx(0, {}, socket);
        EXPECT_EQ(0, ws::bind(s, Sa(at), sizeof at));
        EXPECT_EQ(0, ws::listen(s, 5)) << ws::WSAGetLastError();
        return s;
    }

    ipx::CIpxHub m_hub;
};

// A plain TEST without the fixture, so it calls WSAStartup and WSACleanup itself and starts with
// no hub. With the hub variable unset, the IPX protocols are missing from the catalog and AF_IPX
// sockets fail with WSAEAFNOSUPPORT.
TEST(IpxWithoutHub, NoProtocolsAndNoSockets) {
    ws::WSADATA data;
    ASSERT_EQ(0, ws::WSAStartup(ws::MAKEWORD(1, 1), &data));
    ipx::InstallIpxProvider();
    ::unsetenv(ipx::kHubEnvironment);
    EXPECT_FALSE(HasIpxProtocol(SOCK_DGRAM, ws::NSPROTO_IPX));
    EXPECT_EQ(ws::INVALID_SOCKET, ws::socket(AF_IPX, SOCK_DGRAM, ws::NSPROTO_IPX));
    EXPECT_EQ(ws::WSAEAFNOSUPPORT, ws::WSAGetLastError());
    // A hub named but not running counts as none.
    const std::string nobody =
        testsupport::LoopbackAddress(3) + ":" + std::to_string(testsupport::LoopbackPortBase() + 1);
    ::setenv(ipx::kHubEnvironment, nobody.c_str(), 1);
    EXPECT_FALSE(HasIpxProtocol(SOCK_DGRAM, ws::NSPROTO_IPX));
    ::unsetenv(ipx::kHubEnvironment);
    EXPECT_EQ(0, ws::WSACleanup());
}

// Checks the four IPX and SPX entries the catalog must list, then what a bound datagram socket
// reports about its single adapter.
TEST_F(IpxSockets, ProtocolsAndTheAdapterAddress) {
    struct Case {
        int type, protocol;
    } cases[] = {{SOCK_DGRAM, ws::NSPROTO_IPX},
                 {SOCK_SEQPACKET, ws::NSPROTO_SPX},
                 {SOCK_STREAM, ws::NSPROTO_SPX},
                 {SOCK_SEQPACKET, ws::NSPROTO_SPXII}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protocol);
        EXPECT_TRUE(HasIpxProtocol(c.type, c.protocol));
    }
    const ws::SOCKET s = BoundIpx();
    int adapters = 0;
    int length = sizeof adapters;
    // IPX_MAX_ADAPTER_NUM reports one adapter, so only adapter number 0 is valid.
    ASSERT_EQ(0, ws::getsockopt(s, ws::NSPROTO_IPX, ws::IPX_MAX_ADAPTER_NUM, &adapters, &length));
    EXPECT_EQ(1, adapters);
    // Zero-filling sets adapternum to 0, the one adapter, before the query.
    ws::IPX_ADDRESS_DATA data{};
    length = sizeof data;
    ASSERT_EQ(0, ws::getsockopt(s, ws::NSPROTO_IPX, ws::IPX_ADDRESS, &data, &length));
    const std::uint8_t net[4] = {0, 0, 0, 0x0A};
    EXPECT_EQ(0, std::memcmp(net, data.netnum, 4));
    EXPECT_EQ(0, std::memcmp(ipx::LocalNode().data(), data.nodenum, 6));
    // Adapter 1 is past the single adapter counted above, so the same query now fails.
    data.adapternum = 1;
    EXPECT_EQ(ws::SOCKET_ERROR,
              ws::getsockopt(s, ws::NSPROTO_IPX, ws::IPX_ADDRESS, &data, &length));

    // The bound name: the adapter's network and node, a dynamic socket number.
    const ws::SOCKADDR_IPX name = NameOfIpx(s);
    EXPECT_EQ(AF_IPX, name.sa_family);
    EXPECT_EQ(0, std::memcmp(net, name.sa_netnum, 4));
    EXPECT_EQ(0, std::memcmp(ipx::LocalNode().data(), name.sa_nodenum, 6));
    EXPECT_NE(0, name.sa_socket);
    ws::closesocket(s);

    // A datagram socket with protocol 0, or a stream socket with NSPROTO_IPX, names a protocol the
    // type does not offer and fails with WSAEPROTONOSUPPORT. SOCK_RAW is a type the family does
    // not offer and fails with WSAESOCKTNOSUPPORT.
    struct Bad {
        int type, protocol, error;
    } bad[] = {{SOCK_DGRAM, 0, ws::WSAEPROTONOSUPPORT},
               {SOCK_STREAM, ws::NSPROTO_IPX, ws::WSAEPROTONOSUPPORT},
               {SOCK_RAW, ws::NSPROTO_IPX, ws::WSAESOCKTNOSUPPORT}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.protocol);
        EXPECT_EQ(ws::INVALID_SOCKET, ws::socket(AF_IPX, b.type, b.protocol));
        EXPECT_EQ(b.error, ws::WSAGetLastError());
    }
}

TEST_F(IpxSockets, DatagramsBetweenSocketsKeepTheirSource) {
    // The agent binds a chosen node and socket number 0x900F; the client takes the provider's
    // choice.
    const ws::SOCKET agent = BoundIpx(Ipx(0, {0x00, 0x40, 0x17, 0, 0, 1}, 0x900F));
    const ws::SOCKET client = BoundIpx();
    const ws::SOCKADDR_IPX agentName = NameOfIpx(agent);
    EXPECT_EQ(htons(0x900F), agentName.sa_socket);

    // A second bind to a socket number in use fails.
    const ws::SOCKET twin = ws::socket(AF_IPX, SOCK_DGRAM, ws::NSPROTO_IPX);
    EXPECT_EQ(ws::SOCKET_ERROR, ws::bind(twin, Sa(agentName), sizeof agentName));
    EXPECT_EQ(ws::WSAEADDRINUSE, ws::WSAGetLastError());
    ws::closesocket(twin);

    ASSERT_EQ(5, ws::sendto(client, "hello", 5, 0, Sa(agentName), sizeof agentName));
    // Polls FIONREAD up to 100 times, 10 ms apart, about one second, because the datagram passes
    // through the hub before it is queued. The count is the 5 bytes of the one datagram.
    DWORD pending = 0;
    for (int i = 0; i < 100 && pending == 0; ++i) {
        ws::ioctlsocket(agent, FIONREAD, &pending);
        if (!pending) ::usleep(10000);
    }
    EXPECT_EQ(5u, pending);
    char buf[64];
    ws::SOCKADDR_IPX from{};
    int fromLen = sizeof from;
    ASSERT_EQ(
        5, ws::recvfrom(agent, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen));
    EXPECT_EQ("hello", std::string(buf, 5));
    const ws::SOCKADDR_IPX clientName = NameOfIpx(client);
    // The source equals the client's bound name byte for byte, so network, node and socket number
    // all survive the trip.
    EXPECT_EQ(0, std::memcmp(&clientName, &from, sizeof from));

    // The answer goes back to where the request came from; a short buffer fails it.
    ASSERT_EQ(7, ws::sendto(agent, "answer!", 7, 0, Sa(from), sizeof from));
    // The 7-byte answer does not fit in 3 bytes, so recvfrom fails with WSAEMSGSIZE.
    EXPECT_EQ(ws::SOCKET_ERROR, ws::recvfrom(client, buf, 3, 0, nullptr, nullptr));
    EXPECT_EQ(ws::WSAEMSGSIZE, ws::WSAGetLastError());

    // A blocking read with nothing there ends at SO_RCVTIMEO.
    DWORD ms = 100;
    ws::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &ms, sizeof ms);
    // WSAETIMEDOUT here also shows that the answer that was too long was dropped, not left queued.
    EXPECT_EQ(ws::SOCKET_ERROR, ws::recv(client, buf, sizeof buf, 0));
    EXPECT_EQ(ws::WSAETIMEDOUT, ws::WSAGetLastError());

    // A name that is not an IPX address.
    const sockaddr_in inet = Address("127.0.0.1", 9);
    EXPECT_EQ(ws::SOCKET_ERROR, ws::sendto(client, "x", 1, 0, nettest::Sa(inet), sizeof inet));
    EXPECT_EQ(ws::WSAEAFNOSUPPORT, ws::WSAGetLastError());
    // Twelve bytes is shorter than the 14-byte SOCKADDR_IPX. So a name with the right family but a
    // short length fails with WSAEFAULT, not WSAEAFNOSUPPORT.
    EXPECT_EQ(ws::SOCKET_ERROR, ws::sendto(client, "x", 1, 0, Sa(agentName), 12));
    EXPECT_EQ(ws::WSAEFAULT, ws::WSAGetLastError());
    ws::closesocket(agent);
    ws::closesocket(client);
}

// Two receivers share socket number 0x452 on different nodes, and BoundIpx expects both binds to
// succeed. Once SO_BROADCAST is set, one sendto to the broadcast node reaches both. Their blocking
// recv calls wait at most the 2000 ms set by BoundIpx.
TEST_F(IpxSockets, BroadcastNeedsPermissionAndReachesEveryListener) {
    const ws::SOCKET a = BoundIpx(Ipx(0, {0x00, 0x40, 0x17, 0, 0, 2}, 0x452));
    const ws::SOCKET b = BoundIpx(Ipx(0, {0x00, 0x40, 0x17, 0, 0, 3}, 0x452));
    const ws::SOCKET searcher = BoundIpx();
    const ws::SOCKADDR_IPX all = Ipx(0, ipx::kBroadcastNode, 0x452);
    EXPECT_EQ(ws::SOCKET_ERROR, ws::sendto(searcher, "sap", 3, 0, Sa(all), sizeof all));
    EXPECT_EQ(ws::WSAEACCES, ws::WSAGetLastError());
    const int on = 1;
    ASSERT_EQ(0, ws::setsockopt(searcher, SOL_SOCKET, SO_BROADCAST, &on, sizeof on));
    ASSERT_EQ(3, ws::sendto(searcher, "sap", 3, 0, Sa(all), sizeof all));
    char buf[16];
    EXPECT_EQ(3, ws::recv(a, buf, sizeof buf, 0));
    EXPECT_EQ(3, ws::recv(b, buf, sizeof buf, 0));
    for (ws::SOCKET s : {a, b, searcher}) ws::closesocket(s);
}

// Registering the client for FD_READ also makes it non-blocking. One datagram gives one FD_READ,
// and the recv re-enables it, so the second datagram gives a second one. The last recv, with the
// queue empty, returns WSAEWOULDBLOCK instead of waiting out SO_RCVTIMEO.
TEST_F(IpxSockets, ReadNotificationsArriveAndReArm) {
    CSocketEventLog log;
    const ws::SOCKET agent = BoundIpx();
    const ws::SOCKET client = BoundIpx();
    ASSERT_EQ(0, ws::WSAAsyncSelect(client, log.GetSafeHwnd(), kSocketMsg, ws::FD_READ));
    const ws::SOCKADDR_IPX to = NameOfIpx(client);
    ASSERT_EQ(2, ws::sendto(agent, "r1", 2, 0, Sa(to), sizeof to));
    ASSERT_TRUE(log.WaitFor(client, ws::FD_READ));
    char buf[16];
    EXPECT_EQ(2, ws::recv(client, buf, sizeof buf, 0));
    log.Settle();
    // Counting after Settle checks that the first datagram produced exactly one FD_READ.
    EXPECT_EQ(1, log.Count(client, ws::FD_READ));
    ASSERT_EQ(2, ws::sendto(agent, "r2", 2, 0, Sa(to), sizeof to));
    ASSERT_TRUE(log.WaitFor(client, ws::FD_READ, 2));
    EXPECT_EQ(2, ws::recv(client, buf, sizeof buf, 0));
    EXPECT_EQ(ws::SOCKET_ERROR, ws::recv(client, buf, sizeof buf, 0));
    EXPECT_EQ(ws::WSAEWOULDBLOCK, ws::WSAGetLastError());
    ws::closesocket(agent);
    ws::closesocket(client);
}

TEST_F(IpxSockets, SpxCarriesPacketsWholeBothWays) {
    const ws::SOCKET listener = SpxListener(0x400B);
    const ws::SOCKADDR_IPX at = NameOfIpx(listener);
    EXPECT_EQ(htons(0x400B), at.sa_socket);

    CSocketEventLog log;
    // Registering before connect makes the socket non-blocking, so connect may return 0 or
    // WSAEWOULDBLOCK; the outcome arrives as FD_CONNECT with error 0.
    const ws::SOCKET client = ws::socket(AF_IPX, SOCK_STREAM, ws::NSPROTO_SPX);
    ASSERT_EQ(0, ws::WSAAsyncSelect(client, log.GetSafeHwnd(), kSocketMsg,
                                    ws::FD_CONNECT | ws::FD_READ | ws::FD_CLOSE));
    const int r = ws::connect(client, Sa(at), sizeof at);
    EXPECT_TRUE(r == 0 || ws::WSAGetLastError() == ws::WSAEWOULDBLOCK);
    ASSERT_TRUE(log.WaitFor(client, ws::FD_CONNECT));
    EXPECT_EQ(0, log.ErrorOf(client, ws::FD_CONNECT));

    ws::SOCKADDR_IPX peer{};
    int peerLen = sizeof peer;
    // The listener is not registered and so stays blocking: accept waits for the connection. The
    // peer it returns must equal the client's bound name, and getpeername on the client must equal
    // the listener's name.
    const ws::SOCKET unit = ws::accept(listener, reinterpret_cast<sockaddr*>(&peer), &peerLen);
    ASSERT_NE(ws::INVALID_SOCKET, unit);
    const ws::SOCKADDR_IPX clientName = NameOfIpx(client);
    EXPECT_EQ(0, std::memcmp(&clientName, &peer, sizeof peer));
    ws::SOCKADDR_IPX unitPeer{};
    peerLen = sizeof unitPeer;
    ASSERT_EQ(0, ws::getpeername(client, reinterpret_cast<sockaddr*>(&unitPeer), &peerLen));
    EXPECT_EQ(0, std::memcmp(&at, &unitPeer, sizeof at));

    // Two packets sent back to back are received one at a time.
    const std::string info("A\0.,:1\0", 7);
    ASSERT_EQ(7, ws::send(client, info.data(), 7, 0));
    ASSERT_EQ(2, ws::send(client, "C\0", 2, 0));
    char buf[600];
    DWORD ms = 2000;
    ws::setsockopt(unit, SOL_SOCKET, SO_RCVTIMEO, &ms, sizeof ms);
    // Each recv returns one packet, 7 then 2 bytes, though the 600-byte buffer could hold both.
    // The boundaries are kept on this SOCK_STREAM socket.
    ASSERT_EQ(7, ws::recv(unit, buf, sizeof buf, 0));
    EXPECT_EQ(info, std::string(buf, 7));
    ASSERT_EQ(2, ws::recv(unit, buf, sizeof buf, 0));
    EXPECT_EQ('C', buf[0]);

    const std::string reply(512, 'r');
    ASSERT_EQ(512, ws::send(unit, reply.data(), 512, 0));
    ASSERT_TRUE(log.WaitFor(client, ws::FD_READ));
    // The 512-byte packet fits the 600-byte buffer and comes back whole in one recv.
    EXPECT_EQ(512, ws::recv(client, buf, sizeof buf, 0));

    // Closing the accepted socket reaches the client as FD_CLOSE.
    ws::closesocket(unit);
    ASSERT_TRUE(log.WaitFor(client, ws::FD_CLOSE));
    ws::closesocket(client);
    ws::closesocket(listener);
}

// The client is blocking, so connecting to a name that no listener holds is refused at once with
// WSAECONNREFUSED.
TEST_F(IpxSockets, SpxToNobodyIsRefusedAndANameIsHeldOnce) {
    const ws::SOCKET client = ws::socket(AF_IPX, SOCK_STREAM, ws::NSPROTO_SPX);
    const ws::SOCKADDR_IPX nobody = Ipx(0x0A, {0, 1, 2, 3, 4, 5}, 0x400B);
    EXPECT_EQ(ws::SOCKET_ERROR, ws::connect(client, Sa(nobody), sizeof nobody));
    EXPECT_EQ(ws::WSAECONNREFUSED, ws::WSAGetLastError());
    ws::closesocket(client);

    const ws::SOCKET first = SpxListener(0x400C);
    const ws::SOCKET second = ws::socket(AF_IPX, SOCK_SEQPACKET, ws::NSPROTO_SPX);
    const ws::SOCKADDR_IPX at = Ipx(0, {}, 0x400C);
    // The second socket binds the same name without error. Only its listen fails, with
    // WSAEADDRINUSE, so the name is taken when listening starts.
    ASSERT_EQ(0, ws::bind(second, Sa(at), sizeof at));
    EXPECT_EQ(ws::SOCKET_ERROR, ws::listen(second, 1));
    EXPECT_EQ(ws::WSAEADDRINUSE, ws::WSAGetLastError());
    ws::closesocket(second);
    // Once the first listener is gone, the name is free again.
    ws::closesocket(first);
    ::usleep(20000);
    // After a 20 ms pause a new listener claims 0x400C again; SpxListener records a failure if
    // listen still finds the name in use.
    const ws::SOCKET third = SpxListener(0x400C);
    ws::closesocket(third);
}

// The test plays the far end itself. The hub maps an SPX name to a TCP listener, and the raw bytes
// on the accepted TCP connection show how SPX packets are framed on the stream.
TEST_F(IpxSockets, AnSpxPacketSplitOnTheStreamIsReceivedWhole) {
    // A listener made by hand: a TCP socket whose address the hub hands out.
    const int tcp = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system choose; getsockname then fills in the port that the registration
    // carries.
    sockaddr_in where = Address(testsupport::LoopbackAddress(1).c_str(), 0);
    ASSERT_EQ(0, ::bind(tcp, nettest::Sa(&where), sizeof where));
    ASSERT_EQ(0, ::listen(tcp, 1));
    socklen_t length = sizeof where;
    ::getsockname(tcp, nettest::Sa(&where), &length);
    ipx::CHubLink link;
    ASSERT_EQ(0, link.Open(m_hub.Location()));
    // Registration message layout: message type, then kind, then the wanted IPX address from
    // offset 2. The listener's IPv4 address follows at 14 and its port at 18 and 19, high byte
    // first. These offsets leave 12 bytes for the address, so the message is 20 bytes when
    // kAddressBytes is 12.
    std::vector<std::uint8_t> reg(2 + ipx::kAddressBytes + 6);
    reg[0] = ipx::kMsgRegister;
    reg[1] = ipx::kKindSpx;
    IpxAddress unit;
    unit.m_node = {0x00, 0x40, 0x17, 0x00, 0x00, 0x09};
    unit.m_socket = 0x400B;
    ipx::WriteAddress(unit, reg.data() + 2);
    std::memcpy(reg.data() + 14, &where.sin_addr.s_addr, 4);
    reg[18] = static_cast<std::uint8_t>(ntohs(where.sin_port) >> 8);
    reg[19] = static_cast<std::uint8_t>(ntohs(where.sin_port) & 0xFF);
    // Register returns the address the hub granted, and the client connects to that address, not
    // to the requested unit.
    IpxAddress registered;
    ASSERT_EQ(0, link.Register(reg, &registered));

    CSocketEventLog log;
    const ws::SOCKET client = ws::socket(AF_IPX, SOCK_SEQPACKET, ws::NSPROTO_SPX);
    const ws::SOCKADDR_IPX to = ipx::ToSockAddr(registered);
    // The client is still blocking here, so connect returns 0 and the connection arrives at the
    // hand-made TCP listener.
    ASSERT_EQ(0, ws::connect(client, Sa(to), sizeof to));
    const int peer = ::accept(tcp, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    // Before any packet, kAddressBytes octets name the connecting SPX client. MSG_WAITALL collects
    // all of them even if TCP delivers them in pieces.
    std::uint8_t preamble[ipx::kAddressBytes];
    ASSERT_EQ(static_cast<ssize_t>(sizeof preamble),
              ::recv(peer, preamble, sizeof preamble, MSG_WAITALL));
    const ws::SOCKADDR_IPX clientName = NameOfIpx(client);
    EXPECT_EQ(ipx::FromSockAddr(clientName), ipx::ReadAddress(preamble));
    // FD_READ is registered only after the preamble is read, which makes the client non-blocking
    // for the rest of the test.
    ASSERT_EQ(0, ws::WSAAsyncSelect(client, log.GetSafeHwnd(), kSocketMsg, ws::FD_READ));

    // One octet of the length, then the rest of the length and half the packet.
    const std::uint8_t part1[] = {0x00};
    // Each packet is a two-octet length, high byte first, then its data. 00 05 then hello is the
    // first packet and 00 01 then ! the second. After part2, only 3 of the first packet's 7 octets
    // have arrived.
    const std::uint8_t part2[] = {0x05, 'h', 'e'};
    const std::uint8_t part3[] = {'l', 'l', 'o', 0x00, 0x01, '!'};
    char buf[16];
    ASSERT_EQ(1, ::send(peer, part1, sizeof part1, 0));
    ASSERT_EQ(3, ::send(peer, part2, sizeof part2, 0));
    // Data has arrived, so FD_READ fires, but the half packet is not handed out. recv reports
    // WSAEWOULDBLOCK, and that failed read re-enables FD_READ.
    ASSERT_TRUE(log.WaitFor(client, ws::FD_READ, 1));
    EXPECT_EQ(ws::SOCKET_ERROR, ws::recv(client, buf, sizeof buf, 0));
    EXPECT_EQ(ws::WSAEWOULDBLOCK, ws::WSAGetLastError());
    // The rest of hello completes the first packet, and the whole second packet arrives in the
    // same send.
    ASSERT_EQ(6, ::send(peer, part3, sizeof part3, 0));
    ASSERT_TRUE(log.WaitFor(client, ws::FD_READ, 2));
    ASSERT_EQ(5, ws::recv(client, buf, sizeof buf, 0));
    EXPECT_EQ("hello", std::string(buf, 5));
    // The next packet came in the same segment: it wakes the socket again.
    ASSERT_TRUE(log.WaitFor(client, ws::FD_READ, 3));
    ASSERT_EQ(1, ws::recv(client, buf, sizeof buf, 0));
    EXPECT_EQ('!', buf[0]);
    ws::closesocket(client);
    ::close(peer);
    ::close(tcp);
}

}  // namespace
