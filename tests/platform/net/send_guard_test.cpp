// The send guard: what it decides for each mode, and that real sends and
// connects obey it.

#include "platform/net/send_guard.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/net/net_fixture.h"

namespace {

using namespace nettest;
using ws::NetSandbox;

in_addr_t A(const char* dotted) {
    // Returns the network-order form that GuardDestination and ParseLoopback take and store.
    return ws::inet_addr(dotted);
}

// Only the exact lower-case texts select Loopback or Netns. Unset and empty both mean Off. Any
// other text selects Closed, even a different capitalisation of a valid name. Closed is the mode
// that, per DecisionTable, lets only loopback through.
TEST(SendGuard, ModeFromTheVariable) {
    struct Case {
        const char* value;
        NetSandbox mode;
    } cases[] = {
        {nullptr, NetSandbox::Off},         {"", NetSandbox::Off},
        {"loopback", NetSandbox::Loopback}, {"netns", NetSandbox::Netns},
        {"Loopback", NetSandbox::Closed},   {"off", NetSandbox::Closed},
        {"1", NetSandbox::Closed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mode, ws::NetSandboxFromText(c.value)) << (c.value ? c.value : "(unset)");
    }
    // CTest runs every test with the guard on.
    EXPECT_EQ(NetSandbox::Loopback, ws::CurrentNetSandbox());
}

// The one loopback test every hub, unit and peer calls before it binds or
// sends: 127.0.0.0/8 in dotted form only.
TEST(SendGuard, LoopbackAddressText) {
    struct Case {
        const char* text;
        bool loopback;
    } cases[] = {
        {"127.0.0.1", true},
        {"127.0.0.2", true},
        {"127.255.255.255", true},
        {"128.0.0.1", false},
        {"126.255.255.255", false},
        {"10.0.0.1", false},
        {"255.255.255.255", false},
        {"0.0.0.0", false},
        {"localhost", false},
        {"127.0.0.1:4900", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        in_addr address{};
        // The address starts as a non-loopback value. That way a refused text, which must leave it
        // alone, can be told from one that wrote over it.
        address.s_addr = A("192.0.2.1");
        EXPECT_EQ(c.loopback, ws::ParseLoopback(c.text, &address));
        // A refused text leaves the address as it was.
        EXPECT_EQ(c.loopback ? A(c.text) : A("192.0.2.1"), address.s_addr);
        if (c.loopback) {
            EXPECT_TRUE(ws::IsLoopback(address.s_addr));
        }
    }
}

TEST(SendGuard, DecisionTable) {
    struct Case {
        NetSandbox mode;
        bool isolated;
        const char* to;
        int error;
        const char* goesTo;  // null when refused
    } cases[] = {
        {NetSandbox::Loopback, false, "127.0.0.1", 0, "127.0.0.1"},
        {NetSandbox::Loopback, false, "127.9.8.7", 0, "127.9.8.7"},
        {NetSandbox::Loopback, false, "192.0.2.254", ws::WSAENETUNREACH, nullptr},
        {NetSandbox::Loopback, false, "10.0.0.1", ws::WSAENETUNREACH, nullptr},
        {NetSandbox::Loopback, false, "192.168.1.255", ws::WSAENETUNREACH, nullptr},
        {NetSandbox::Loopback, false, "128.0.0.1", ws::WSAENETUNREACH, nullptr},
        {NetSandbox::Loopback, false, "126.255.255.255", ws::WSAENETUNREACH, nullptr},
        {NetSandbox::Loopback, false, "255.255.255.255", 0, "127.255.255.255"},
        {NetSandbox::Loopback, false, "233.252.0.1", 0, "127.255.255.255"},
        {NetSandbox::Loopback, false, "233.252.0.2", 0, "127.255.255.255"},
        {NetSandbox::Loopback, false, "233.252.0.3", ws::WSAENETUNREACH, nullptr},
        {NetSandbox::Loopback, false, "224.0.0.1", ws::WSAENETUNREACH, nullptr},
        // A verified namespace lets everything through unchanged ...
        {NetSandbox::Netns, true, "10.0.0.1", 0, "10.0.0.1"},
        {NetSandbox::Netns, true, "255.255.255.255", 0, "255.255.255.255"},
        {NetSandbox::Netns, true, "233.252.0.1", 0, "233.252.0.1"},
        // ... an unverified one only loopback, without redirects.
        {NetSandbox::Netns, false, "10.0.0.1", ws::WSAENETUNREACH, nullptr},
        {NetSandbox::Netns, false, "255.255.255.255", ws::WSAENETUNREACH, nullptr},
        {NetSandbox::Netns, false, "127.0.0.5", 0, "127.0.0.5"},
        {NetSandbox::Closed, true, "10.0.0.1", ws::WSAENETUNREACH, nullptr},
        {NetSandbox::Closed, false, "233.252.0.1", ws::WSAENETUNREACH, nullptr},
        {NetSandbox::Closed, false, "127.0.0.1", 0, "127.0.0.1"},
        {NetSandbox::Off, false, "10.0.0.1", 0, "10.0.0.1"},
        {NetSandbox::Off, false, "255.255.255.255", 0, "255.255.255.255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.mode) << " " << c.isolated << " " << c.to);
        // The three-argument form takes mode and isolation from the row instead of from the
        // process.
        const ws::GuardVerdict v = ws::GuardDestination(c.mode, c.isolated, A(c.to));
        EXPECT_EQ(c.error, v.error);
        // The address and redirected flag are checked only for rows that pass. A refused verdict's
        // address is not compared.
        if (c.goesTo) {
            EXPECT_EQ(A(c.goesTo), v.address);
            EXPECT_EQ(std::strcmp(c.to, c.goesTo) != 0, v.redirected);
        }
    }
}

// An empty fixture, so these tests get WinSock started and cleaned up around them.
class SendGuardSockets : public CWinsockTest {};

TEST_F(SendGuardSockets, SendsAndConnectsOutsideLoopbackAreRefused) {
    // Never go on unless this process is guarded: the sends below would leave the host.
    ASSERT_EQ(NetSandbox::Loopback, ws::CurrentNetSandbox());
    for (const char* to : {"192.0.2.254", "10.0.0.1"}) {
        SCOPED_TRACE(to);
        // Checks the verdict for the address first. The ASSERT stops the test before any real
        // sendto or connect if the guard would let it pass.
        ASSERT_EQ(ws::WSAENETUNREACH, ws::GuardDestination(A(to)).error);

        const ws::SOCKET udp = BoundUdp();
        const sockaddr_in discovery = Address(to, 4201);
        const char request[6] = {'.', ',', ':', 1, 0, 0};
        EXPECT_EQ(ws::SOCKET_ERROR,
                  ws::sendto(udp, request, sizeof request, 0, Sa(discovery), sizeof discovery));
        EXPECT_EQ(ws::WSAENETUNREACH, ws::WSAGetLastError());
        // A connect on a datagram socket only sets its default peer, but the guard refuses that
        // too. So no default peer outside loopback can be set for a later send.
        EXPECT_EQ(ws::SOCKET_ERROR, ws::connect(udp, Sa(discovery), sizeof discovery));
        EXPECT_EQ(ws::WSAENETUNREACH, ws::WSAGetLastError());
        ws::closesocket(udp);

        const ws::SOCKET tcp = ws::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in raw = Address(to, 9100);
        // A stream connect is refused with the same WSAENETUNREACH, not attempted and left to time
        // out.
        EXPECT_EQ(ws::SOCKET_ERROR, ws::connect(tcp, Sa(raw), sizeof raw));
        EXPECT_EQ(ws::WSAENETUNREACH, ws::WSAGetLastError());
        ws::closesocket(tcp);
    }
}

TEST_F(SendGuardSockets, LoopbackSendsPassAndBroadcastsComeBackOnLoopback) {
    ASSERT_EQ(NetSandbox::Loopback, ws::CurrentNetSandbox());
    // Every target below must be redirected. Otherwise the sends would go to a real broadcast or
    // group instead of back to this host.
    for (const char* to : {"255.255.255.255", "233.252.0.1", "233.252.0.2"})
        ASSERT_TRUE(ws::GuardDestination(A(to)).redirected) << to;

    // Bound to any address, so it hears loopback's broadcast as well.
    const ws::SOCKET receiver = ws::socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in any = Address("0.0.0.0", 0);
    ASSERT_EQ(0, ws::bind(receiver, Sa(any), sizeof any));
    // Every case sends to this same port, so each redirected datagram reaches this one receiver.
    const std::uint16_t port = ntohs(NameOf(receiver).sin_port);
    DWORD timeout = 1000;
    // A one-second limit turns a datagram that never comes into a failed recvfrom instead of a
    // hung test.
    ASSERT_EQ(0, ws::setsockopt(receiver, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout));

    struct Case {
        const char* to;
        bool broadcastOption;
        int error;  // 0: the receiver gets it
    } cases[] = {
        {"127.0.0.1", false, 0},
        {"255.255.255.255", true, 0},
        // As on WinSock, the limited broadcast needs SO_BROADCAST ...
        {"255.255.255.255", false, ws::WSAEACCES},
        // ... and a multicast group does not.
        {"233.252.0.1", false, 0},
        {"233.252.0.2", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to << " SO_BROADCAST " << c.broadcastOption);
        const ws::SOCKET sender = ws::socket(AF_INET, SOCK_DGRAM, 0);
        const int on = c.broadcastOption;
        // The option is set on every sender, to 0 or 1, so each case states it explicitly instead
        // of relying on the default.
        ASSERT_EQ(0, ws::setsockopt(sender, SOL_SOCKET, SO_BROADCAST, &on, sizeof on));
        const sockaddr_in dest = Address(c.to, port);
        const char text[] = "hello";
        const int sent = ws::sendto(sender, text, sizeof text, 0, Sa(dest), sizeof dest);
        if (c.error) {
            EXPECT_EQ(ws::SOCKET_ERROR, sent);
            EXPECT_EQ(c.error, ws::WSAGetLastError());
        } else {
            ASSERT_EQ(static_cast<int>(sizeof text), sent) << ws::WSAGetLastError();
            char got[16] = {};
            sockaddr_in from{};
            int fromLen = sizeof from;
            ASSERT_EQ(static_cast<int>(sizeof text),
                      ws::recvfrom(receiver, got, sizeof got, 0, Sa(&from), &fromLen))
                << ws::WSAGetLastError();
            EXPECT_STREQ(text, got);
            // The source port is the sender's own. The source address has 127 as its top byte
            // whether or not the send was redirected.
            EXPECT_EQ(NameOf(sender).sin_port, from.sin_port);
            EXPECT_EQ(127u, ntohl(from.sin_addr.s_addr) >> 24);
        }
        ws::closesocket(sender);
    }
    ws::closesocket(receiver);
}

// Joining a group is refused with WSAENETUNREACH, while setting the multicast TTL succeeds and
// reads back as 8.
TEST_F(SendGuardSockets, GroupMembershipIsRefusedUnderTheGuard) {
    const ws::SOCKET s = BoundUdp();
    ip_mreq group{};
    group.imr_multiaddr.s_addr = A("233.252.0.1");
    // INADDR_ANY leaves the choice of interface to the system.
    group.imr_interface.s_addr = htonl(INADDR_ANY);
    EXPECT_EQ(ws::SOCKET_ERROR,
              ws::setsockopt(s, IPPROTO_IP, IP_ADD_MEMBERSHIP, &group, sizeof group));
    EXPECT_EQ(ws::WSAENETUNREACH, ws::WSAGetLastError());
    // The time-to-live is only an option: it is taken.
    const int ttl = 8;
    EXPECT_EQ(0, ws::setsockopt(s, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl));
    int got = 0;
    int length = sizeof got;
    EXPECT_EQ(0, ws::getsockopt(s, IPPROTO_IP, IP_MULTICAST_TTL, &got, &length));
    EXPECT_EQ(ttl, got);
    ws::closesocket(s);
}

}  // namespace
