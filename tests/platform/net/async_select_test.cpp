// Notifications of WSAAsyncSelect and WinSock's re-enabling rules.

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/winsock.h"
#include "tests/platform/net/net_fixture.h"

namespace {

using namespace nettest;
using ws::FD_ACCEPT;
using ws::FD_CLOSE;
using ws::FD_CONNECT;
using ws::FD_READ;
using ws::FD_WRITE;

// Every stream event except FD_ACCEPT, for sockets that connect rather than listen.
constexpr long kStreamEvents = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;

// Select registers a socket with the fixture's event log window and message. Calling it again
// replaces the registration, which DatagramWriteIsAnnouncedOnceAtRegistration uses to get FD_WRITE
// announced anew.
class AsyncSelect : public CWinsockTest {
protected:
    int Select(ws::SOCKET s, long events) {
        return ws::WSAAsyncSelect(s, m_log.GetSafeHwnd(), kSocketMsg, events);
    }
    CSocketEventLog m_log;
};

TEST_F(AsyncSelect, DatagramWriteIsAnnouncedOnceAtRegistration) {
    const ws::SOCKET s = BoundUdp();
    ASSERT_EQ(0, Select(s, FD_READ | FD_WRITE));
    ASSERT_TRUE(m_log.WaitFor(s, FD_WRITE));
    // A send that succeeds does not re-enable FD_WRITE.
    const sockaddr_in self = NameOf(s);
    // The datagram to itself is read back before counting, so the send has completed when the
    // FD_WRITE count is checked.
    ASSERT_EQ(1, ws::sendto(s, "x", 1, 0, Sa(self), sizeof self));
    char b[4];
    ASSERT_TRUE(m_log.WaitFor(s, FD_READ));
    ASSERT_EQ(1, ws::recv(s, b, sizeof b, 0));
    m_log.Settle();
    EXPECT_EQ(1, m_log.Count(s, FD_WRITE));
    // A new registration announces it again.
    ASSERT_EQ(0, Select(s, FD_READ | FD_WRITE));
    EXPECT_TRUE(m_log.WaitFor(s, FD_WRITE, 2));
    ws::closesocket(s);
}

// Two datagrams queued before any recv give one FD_READ. Each recv re-enables it, including a recv
// that fails with WSAEWOULDBLOCK.
TEST_F(AsyncSelect, ReadIsOneShotUntilTheNextRead) {
    const ws::SOCKET receiver = BoundUdp();
    const ws::SOCKET sender = BoundUdp();
    const sockaddr_in to = NameOf(receiver);
    ASSERT_EQ(0, Select(receiver, FD_READ));
    ASSERT_EQ(1, ws::sendto(sender, "1", 1, 0, Sa(to), sizeof to));
    ASSERT_TRUE(m_log.WaitFor(receiver, FD_READ));
    ASSERT_EQ(1, ws::sendto(sender, "2", 1, 0, Sa(to), sizeof to));
    m_log.Settle();
    EXPECT_EQ(1, m_log.Count(receiver, FD_READ)) << "two datagrams queued, one FD_READ";

    char b[4];
    ASSERT_EQ(1, ws::recv(receiver, b, sizeof b, 0));
    EXPECT_EQ('1', b[0]);
    // Data remains after the read: announced again.
    ASSERT_TRUE(m_log.WaitFor(receiver, FD_READ, 2));
    ASSERT_EQ(1, ws::recv(receiver, b, sizeof b, 0));
    EXPECT_EQ('2', b[0]);
    m_log.Settle();
    EXPECT_EQ(2, m_log.Count(receiver, FD_READ));
    EXPECT_EQ(0, m_log.Count(receiver, FD_WRITE)) << "not asked for";

    // A read that finds nothing re-enables too: the next datagram is announced.
    EXPECT_EQ(ws::SOCKET_ERROR, ws::recv(receiver, b, sizeof b, 0));
    EXPECT_EQ(ws::WSAEWOULDBLOCK, ws::WSAGetLastError());
    ASSERT_EQ(1, ws::sendto(sender, "3", 1, 0, Sa(to), sizeof to));
    EXPECT_TRUE(m_log.WaitFor(receiver, FD_READ, 3));
    ws::closesocket(sender);
    ws::closesocket(receiver);
}

TEST_F(AsyncSelect, CancelledOrClosedSocketsAreQuiet) {
    const ws::SOCKET receiver = BoundUdp();
    const ws::SOCKET sender = BoundUdp();
    const sockaddr_in to = NameOf(receiver);
    ASSERT_EQ(0, Select(receiver, FD_READ));
    // A zero window and event mask cancel notifications, so the datagram below arrives
    // unannounced.
    ASSERT_EQ(0, ws::WSAAsyncSelect(receiver, 0, 0, 0));
    ASSERT_EQ(1, ws::sendto(sender, "1", 1, 0, Sa(to), sizeof to));
    m_log.Settle();
    EXPECT_EQ(0, m_log.Count(receiver, FD_READ));
    // The socket stays non-blocking, as WinSock leaves it.
    char b[4];
    EXPECT_EQ(1, ws::recv(receiver, b, sizeof b, 0));
    EXPECT_EQ(ws::SOCKET_ERROR, ws::recv(receiver, b, sizeof b, 0));
    EXPECT_EQ(ws::WSAEWOULDBLOCK, ws::WSAGetLastError());
    // With notifications on, the socket cannot be made blocking.
    ASSERT_EQ(0, Select(receiver, FD_READ));
    DWORD off = 0;
    // FIONBIO with 0 asks for blocking mode, which is refused with WSAEINVAL while FD_READ is
    // registered.
    EXPECT_EQ(ws::SOCKET_ERROR, ws::ioctlsocket(receiver, FIONBIO, &off));
    EXPECT_EQ(ws::WSAEINVAL, ws::WSAGetLastError());
    // Closing a registered socket brings no further FD_READ for it.
    ws::closesocket(receiver);
    m_log.Settle();
    EXPECT_EQ(0, m_log.Count(receiver, FD_READ));
    ws::closesocket(sender);
}

// A connect on a registered stream socket returns WSAEWOULDBLOCK, and its outcome arrives as the
// FD_CONNECT error: 0 at a listener, WSAECONNREFUSED at a closed port.
TEST_F(AsyncSelect, ConnectReportsItsOutcome) {
    const ws::SOCKET listener = Listener();
    struct Case {
        const char* what;
        sockaddr_in to;
        int error;
    } cases[] = {
        {"listener", NameOf(listener), 0},
        {"closed port", Address("127.0.0.1", ClosedTcpPort()), ws::WSAECONNREFUSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ws::SOCKET s = ws::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_EQ(0, Select(s, kStreamEvents));
        ASSERT_EQ(ws::SOCKET_ERROR, ws::connect(s, Sa(c.to), sizeof c.to));
        EXPECT_EQ(ws::WSAEWOULDBLOCK, ws::WSAGetLastError());
        ASSERT_TRUE(m_log.WaitFor(s, FD_CONNECT));
        EXPECT_EQ(c.error, m_log.ErrorOf(s, FD_CONNECT));
        if (c.error == 0) {
            ASSERT_TRUE(m_log.WaitFor(s, FD_WRITE));
            // A successful connect gives exactly FD_CONNECT and then FD_WRITE, and a second
            // connect reports WSAEISCONN.
            EXPECT_EQ((std::vector<long>{FD_CONNECT, FD_WRITE}), m_log.EventsOf(s));
            EXPECT_EQ(ws::SOCKET_ERROR, ws::connect(s, Sa(c.to), sizeof c.to));
            EXPECT_EQ(ws::WSAEISCONN, ws::WSAGetLastError());
        } else {
            m_log.Settle();
            // A refused connect gives FD_CONNECT alone, with no FD_WRITE or FD_CLOSE after it.
            EXPECT_EQ((std::vector<long>{FD_CONNECT}), m_log.EventsOf(s));
        }
        ws::closesocket(s);
    }
    ws::closesocket(listener);
}

TEST_F(AsyncSelect, AcceptIsOneShotUntilTheNextAccept) {
    const ws::SOCKET listener = Listener();
    const sockaddr_in where = NameOf(listener);
    ASSERT_EQ(0, Select(listener, FD_ACCEPT | FD_WRITE));
    std::vector<ws::SOCKET> clients;
    // The clients are not registered, so their connects block until each returns 0, before any
    // accept.
    for (int i = 0; i < 2; ++i) {
        clients.push_back(ws::socket(AF_INET, SOCK_STREAM, 0));
        ASSERT_EQ(0, ws::connect(clients.back(), Sa(where), sizeof where));
    }
    ASSERT_TRUE(m_log.WaitFor(listener, FD_ACCEPT));
    m_log.Settle();
    // Two pending connections still give one FD_ACCEPT. accept re-enables it, so the second
    // pending connection is announced after the first accept.
    EXPECT_EQ(1, m_log.Count(listener, FD_ACCEPT));
    const ws::SOCKET first = ws::accept(listener, nullptr, nullptr);
    ASSERT_NE(ws::INVALID_SOCKET, first);
    ASSERT_TRUE(m_log.WaitFor(listener, FD_ACCEPT, 2));
    const ws::SOCKET second = ws::accept(listener, nullptr, nullptr);
    ASSERT_NE(ws::INVALID_SOCKET, second);
    // Accepted sockets take the listener's notifications: FD_WRITE at once.
    EXPECT_TRUE(m_log.WaitFor(first, FD_WRITE));
    EXPECT_TRUE(m_log.WaitFor(second, FD_WRITE));
    // The listener asked for FD_WRITE too but gets none itself.
    EXPECT_EQ(0, m_log.Count(listener, FD_WRITE));
    for (ws::SOCKET s : {first, second, listener}) ws::closesocket(s);
    for (ws::SOCKET s : clients) ws::closesocket(s);
}

TEST_F(AsyncSelect, PeerEndComesAfterTheDataBeforeIt) {
    struct Case {
        const char* what;
        bool reset;
        int closeError;
    } cases[] = {
        {"orderly close", false, 0},
        {"reset", true, ws::WSAECONNRESET},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ws::SOCKET client, server;
        ConnectedPair(&client, &server);
        ASSERT_EQ(0, Select(client, kStreamEvents));
        ASSERT_TRUE(m_log.WaitFor(client, FD_WRITE));
        if (c.reset) {
            // SO_LINGER on with a zero timeout makes closesocket reset the connection instead of
            // closing it in order.
            const ws::LINGER abort{1, 0};
            ASSERT_EQ(0, ws::setsockopt(server, SOL_SOCKET, SO_LINGER, &abort, sizeof abort));
        } else {
            ASSERT_EQ(3, ws::send(server, "abc", 3, 0));
        }
        ws::closesocket(server);

        char b[8];
        // In the orderly case FD_CLOSE is held back while the 3 bytes are unread. It comes after
        // they are read, and recv then returns 0.
        if (!c.reset) {
            ASSERT_TRUE(m_log.WaitFor(client, FD_READ));
            m_log.Settle();
            EXPECT_EQ(0, m_log.Count(client, FD_CLOSE)) << "data still unread";
            ASSERT_EQ(3, ws::recv(client, b, sizeof b, 0));
        }
        ASSERT_TRUE(m_log.WaitFor(client, FD_CLOSE));
        EXPECT_EQ(c.closeError, m_log.ErrorOf(client, FD_CLOSE));
        if (c.reset) {
            EXPECT_EQ(ws::SOCKET_ERROR, ws::recv(client, b, sizeof b, 0));
            EXPECT_EQ(ws::WSAECONNRESET, ws::WSAGetLastError());
        } else {
            EXPECT_EQ(0, ws::recv(client, b, sizeof b, 0));
        }
        m_log.Settle();
        // Either way FD_CLOSE arrives exactly once, even after the recv that saw the end.
        EXPECT_EQ(1, m_log.Count(client, FD_CLOSE));
        ws::closesocket(client);
    }
}

TEST_F(AsyncSelect, WriteReturnsOnceABlockedSendHasRoom) {
    ws::SOCKET client, server;
    ConnectedPair(&client, &server);
    const int small = 4096;
    // A 4096-byte send buffer lets the path fill after few sends.
    ASSERT_EQ(0, ws::setsockopt(client, SOL_SOCKET, SO_SNDBUF, &small, sizeof small));
    ASSERT_EQ(0, Select(client, FD_WRITE));
    ASSERT_TRUE(m_log.WaitFor(client, FD_WRITE));

    // Fill the path until a send would block (bounded: the peer reads
    // nothing). Loopback may still move queued data on and free room: each
    // blocked send then earns exactly one FD_WRITE, and the socket is filled
    // again until it stays full and quiet.
    const std::string chunk(16384, 'w');
    int sent = 0;
    // writes starts at 1 for the FD_WRITE already seen at registration. A round is quiet when
    // sends block and the count stays where it was. For example, a count of 2 after round one and
    // still 2 after round two ends the loop after round two, with writes at 2.
    int writes = 1;
    bool quiet = false;
    for (int round = 0; round < 20 && !quiet; ++round) {
        bool blocked = false;
        for (int i = 0; i < 2000 && !blocked; ++i) {
            const int n = ws::send(client, chunk.data(), static_cast<int>(chunk.size()), 0);
            if (n == ws::SOCKET_ERROR) {
                ASSERT_EQ(ws::WSAEWOULDBLOCK, ws::WSAGetLastError());
                blocked = true;
            } else {
                sent += n;
            }
        }
        ASSERT_TRUE(blocked);
        m_log.Settle();
        const int now = m_log.Count(client, FD_WRITE);
        // Each blocked send may earn at most one new FD_WRITE.
        ASSERT_LE(now, writes + 1);
        quiet = now == writes;
        writes = now;
    }
    ASSERT_TRUE(quiet);

    // Reading every byte sent empties the path, so the last blocked send earns exactly one more
    // FD_WRITE.
    std::vector<char> buf(65536);
    for (int got = 0; got < sent;) {
        const int n = ws::recv(server, buf.data(), static_cast<int>(buf.size()), 0);
        ASSERT_GT(n, 0) << ws::WSAGetLastError();
        got += n;
    }
    EXPECT_TRUE(m_log.WaitFor(client, FD_WRITE, writes + 1));
    ws::closesocket(client);
    ws::closesocket(server);
}

}  // namespace
