// The WinSock-shaped calls on loopback: start-up, error numbers, datagram
// truncation, blocking calls with time-outs, select, names.

#include "platform/net/winsock.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/net/net_fixture.h"

namespace {

using namespace nettest;

// Before start-up, socket and WSACleanup both fail with WSANOTINITIALISED. A request for version
// 0.1 is refused. Start-up counts references: two successful calls need two clean-ups, and only
// the last clean-up closes sockets that are still open.
TEST(WinsockStartup, CallsNeedStartupAndCleanupCounts) {
    EXPECT_EQ(ws::INVALID_SOCKET, ws::socket(AF_INET, SOCK_DGRAM, 0));
    EXPECT_EQ(ws::WSANOTINITIALISED, ws::WSAGetLastError());
    EXPECT_EQ(ws::SOCKET_ERROR, ws::WSACleanup());
    EXPECT_EQ(ws::WSANOTINITIALISED, ws::WSAGetLastError());
    // The error comes back as the return value, not through SOCKET_ERROR and WSAGetLastError.
    EXPECT_EQ(ws::WSAVERNOTSUPPORTED, ws::WSAStartup(ws::MAKEWORD(0, 1), nullptr));

    ws::WSADATA data;
    ASSERT_EQ(0, ws::WSAStartup(ws::MAKEWORD(1, 1), &data));
    EXPECT_EQ(ws::MAKEWORD(1, 1), data.wVersion);
    EXPECT_GE(data.iMaxSockets, 2);
    EXPECT_NE(0u, std::strlen(data.szDescription));
    // A second start-up, asking for 2.2, also succeeds and raises the count to two.
    ASSERT_EQ(0, ws::WSAStartup(ws::MAKEWORD(2, 2), &data));

    const ws::SOCKET s = ws::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_NE(ws::INVALID_SOCKET, s);
    EXPECT_EQ(0, ws::WSACleanup());
    // One reference is left: the socket lives on.
    DWORD n = 0;
    // FIONREAD is used only to tell whether the handle is still a socket.
    EXPECT_EQ(0, ws::ioctlsocket(s, FIONREAD, &n));
    EXPECT_EQ(0, ws::WSACleanup());
    // The last clean-up closed it.
    EXPECT_EQ(ws::SOCKET_ERROR, ws::ioctlsocket(s, FIONREAD, &n));
    EXPECT_EQ(ws::WSAENOTSOCK, ws::WSAGetLastError());
}

class Winsock : public CWinsockTest {};

// Each case is a lambda that must return SOCKET_ERROR and leave the listed code. The last error is
// reset to 0 first, so a code left by an earlier case cannot satisfy a later one.
TEST_F(Winsock, ErrnoBecomesTheWinsockNumber) {
    struct Case {
        const char* what;
        int error;
        std::function<int()> call;
    };
    // Holds a port for the address-in-use case and serves as a bound UDP socket for the
    // non-blocking read and the send to 0.0.0.0.
    const ws::SOCKET taken = BoundUdp();
    const sockaddr_in takenName = NameOf(taken);
    const std::vector<Case> cases = {
        {"bind to a port in use", ws::WSAEADDRINUSE,
         [&] {
             const ws::SOCKET s = ws::socket(AF_INET, SOCK_DGRAM, 0);
             const int r = ws::bind(s, Sa(takenName), sizeof takenName);
             ws::closesocket(s);
             return r;
         }},
        {"bind to an address not of this host", ws::WSAEADDRNOTAVAIL,
         [&] {
             const ws::SOCKET s = ws::socket(AF_INET, SOCK_DGRAM, 0);
             const sockaddr_in foreign = Address("192.0.2.1", 0);
             const int r = ws::bind(s, Sa(foreign), sizeof foreign);
             ws::closesocket(s);
             return r;
         }},
        {"non-blocking read with nothing there", ws::WSAEWOULDBLOCK,
         [&] {
             DWORD on = 1;
             // FIONBIO stays on for the rest of the test. The only later use of taken is a sendto,
             // which it does not affect.
             EXPECT_EQ(0, ws::ioctlsocket(taken, FIONBIO, &on));
             char b[8];
             return ws::recv(taken, b, sizeof b, 0);
         }},
        {"send on an unconnected stream", ws::WSAENOTCONN,
         [&] {
             const ws::SOCKET s = ws::socket(AF_INET, SOCK_STREAM, 0);
             const int r = ws::send(s, "x", 1, 0);
             ws::closesocket(s);
             return r;
         }},
        {"blocking connect to a closed port", ws::WSAECONNREFUSED,
         [&] {
             const ws::SOCKET s = ws::socket(AF_INET, SOCK_STREAM, 0);
             const sockaddr_in closed = Address("127.0.0.1", ClosedTcpPort());
             const int r = ws::connect(s, Sa(closed), sizeof closed);
             ws::closesocket(s);
             return r;
         }},
        {"read after a datagram to a closed port", ws::WSAECONNRESET,
         [&] {
             // A datagram to a port that was bound and then closed draws an unreachable reply on
             // loopback. The connected socket's next recv reports that reply as WSAECONNRESET.
             // SO_RCVTIMEO bounds the recv if no reply comes.
             const ws::SOCKET s = BoundUdp();
             const ws::SOCKET gone = BoundUdp();
             const sockaddr_in closed = NameOf(gone);
             ws::closesocket(gone);
             const DWORD ms = 1000;
             EXPECT_EQ(0, ws::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &ms, sizeof ms));
             EXPECT_EQ(0, ws::connect(s, Sa(closed), sizeof closed));
             EXPECT_EQ(1, ws::send(s, "x", 1, 0));
             char b[8];
             const int r = ws::recv(s, b, sizeof b, 0);
             ws::closesocket(s);
             return r;
         }},
        {"a handle that was closed", ws::WSAENOTSOCK,
         [&] {
             const ws::SOCKET s = ws::socket(AF_INET, SOCK_DGRAM, 0);
             ws::closesocket(s);
             // The second close of the same handle is the call under test.
             return ws::closesocket(s);
         }},
        {"unknown family", ws::WSAEAFNOSUPPORT,
         [&] {
             // socket returns a handle, so the lambda maps INVALID_SOCKET to SOCKET_ERROR to fit
             // the shared check.
             return ws::socket(AF_UNIX, SOCK_STREAM, 0) == ws::INVALID_SOCKET ? ws::SOCKET_ERROR
                                                                              : 0;
         }},
        {"sendto address 0.0.0.0", ws::WSAEADDRNOTAVAIL,
         [&] {
             const sockaddr_in none = Address("0.0.0.0", 4201);
             return ws::sendto(taken, "x", 1, 0, Sa(none), sizeof none);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ws::WSASetLastError(0);
        EXPECT_EQ(ws::SOCKET_ERROR, c.call());
        EXPECT_EQ(c.error, ws::WSAGetLastError());
    }
    ws::closesocket(taken);
}

TEST_F(Winsock, OversizedDatagramFailsWithMsgSizeAndKeepsItsStart) {
    const ws::SOCKET receiver = BoundUdp();
    const ws::SOCKET sender = BoundUdp();
    const sockaddr_in to = NameOf(receiver);
    std::string big(100, 'x');
    // The letters a to z repeat, so the memcmp below proves that the 40 bytes kept are the
    // datagram's start.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    ASSERT_EQ(100, ws::sendto(sender, big.data(), 100, 0, Sa(to), sizeof to));
    ASSERT_EQ(3, ws::sendto(sender, "end", 3, 0, Sa(to), sizeof to));

    DWORD waiting = 0;
    ASSERT_EQ(0, ws::ioctlsocket(receiver, FIONREAD, &waiting));
    // FIONREAD reports the first datagram's 100 bytes, not the 103 bytes queued in all.
    EXPECT_EQ(100u, waiting);

    char buf[40] = {};
    sockaddr_in from{};
    int fromLen = sizeof from;
    // A 40-byte buffer for a 100-byte datagram fails with WSAEMSGSIZE, but the buffer and the
    // source address are still filled.
    EXPECT_EQ(ws::SOCKET_ERROR, ws::recvfrom(receiver, buf, sizeof buf, 0, Sa(&from), &fromLen));
    EXPECT_EQ(ws::WSAEMSGSIZE, ws::WSAGetLastError());
    EXPECT_EQ(0, std::memcmp(buf, big.data(), sizeof buf));
    EXPECT_EQ(NameOf(sender).sin_port, from.sin_port);
    // The cut datagram is gone; the next one is whole.
    EXPECT_EQ(3, ws::recvfrom(receiver, buf, sizeof buf, 0, nullptr, nullptr));
    EXPECT_EQ(0, std::memcmp(buf, "end", 3));
    ws::closesocket(sender);
    ws::closesocket(receiver);
}

TEST_F(Winsock, ArrivalTimesStampEachDatagramWhenItCame) {
    const ws::SOCKET receiver = BoundUdp();
    const ws::SOCKET sender = BoundUdp();
    const ws::SOCKET plain = BoundUdp();
    const sockaddr_in to = NameOf(receiver);
    DWORD nonBlocking = 1;
    ASSERT_EQ(0, ws::ioctlsocket(receiver, FIONBIO, &nonBlocking));
    ASSERT_EQ(0, ws::ioctlsocket(plain, FIONBIO, &nonBlocking));
    ASSERT_EQ(0, ws::EnableArrivalTimes(receiver));
    // Delivery on loopback may lag the send a little on a busy machine.
    auto waitReadable = [](ws::SOCKET s) {
        // A select with a 2 s limit that is true only when s became readable.
        ws::fd_set readable;
        ws::FdZero(&readable);
        ws::FdSet(s, &readable);
        const timeval limit{2, 0};
        return ws::select(0, &readable, nullptr, nullptr, &limit) == 1;
    };
    // While no other socket of the host has stamps on, the kernel switches
    // them on a while later (it patches its code from a worker): until then
    // datagrams are stamped as they are read. Wait for it by the clock, not
    // by a count of tries, which a fast loop uses up in a millisecond.
    char buf[8];
    ws::ArrivalTime at;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Each pass sends, waits for and reads one datagram, until a stamp is known or 2 s have
    // passed.
    while (!at.known && std::chrono::steady_clock::now() < deadline) {
        ASSERT_EQ(1, ws::sendto(sender, "w", 1, 0, Sa(to), sizeof to));
        ASSERT_TRUE(waitReadable(receiver));
        ASSERT_EQ(1, ws::recvfromAt(receiver, buf, sizeof buf, 0, nullptr, nullptr, &at));
        if (!at.known) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(at.known);

    // The clock is read around each send to bracket the stamps. The first datagram must be stamped
    // between before and between, the second between between and after.
    const std::int64_t before = ws::ArrivalClockNow();
    ASSERT_EQ(1, ws::sendto(sender, "a", 1, 0, Sa(to), sizeof to));
    const std::int64_t between = ws::ArrivalClockNow();
    ASSERT_EQ(3, ws::sendto(sender, "big", 3, 0, Sa(to), sizeof to));
    const std::int64_t after = ws::ArrivalClockNow();
    sockaddr_in from{};
    int fromLen = sizeof from;
    ASSERT_TRUE(waitReadable(receiver));
    // A peek stamps as a read does, and leaves the datagram.
    ASSERT_EQ(1, ws::recvfromAt(receiver, buf, sizeof buf, MSG_PEEK, nullptr, nullptr, &at));
    ASSERT_EQ(1, ws::recvfromAt(receiver, buf, sizeof buf, 0, Sa(&from), &fromLen, &at));
    EXPECT_EQ(NameOf(sender).sin_port, from.sin_port);
    EXPECT_TRUE(at.known);
    EXPECT_GE(at.ns, before);
    EXPECT_LE(at.ns, between);
    // A cut datagram still has its stamp.
    ASSERT_TRUE(waitReadable(receiver));
    // A 2-byte buffer for the 3-byte "big" datagram.
    EXPECT_EQ(ws::SOCKET_ERROR, ws::recvfromAt(receiver, buf, 2, 0, nullptr, nullptr, &at));
    EXPECT_EQ(ws::WSAEMSGSIZE, ws::WSAGetLastError());
    EXPECT_TRUE(at.known);
    EXPECT_GE(at.ns, between);
    EXPECT_LE(at.ns, after);
    // Nothing waiting: no stamp.
    EXPECT_EQ(ws::SOCKET_ERROR,
              ws::recvfromAt(receiver, buf, sizeof buf, 0, nullptr, nullptr, &at));
    EXPECT_EQ(ws::WSAEWOULDBLOCK, ws::WSAGetLastError());
    EXPECT_FALSE(at.known);

    // A socket that did not ask has none; a stream cannot ask.
    const sockaddr_in plainName = NameOf(plain);
    ASSERT_EQ(1, ws::sendto(sender, "p", 1, 0, Sa(plainName), sizeof plainName));
    ASSERT_TRUE(waitReadable(plain));
    ASSERT_EQ(1, ws::recvfromAt(plain, buf, sizeof buf, 0, nullptr, nullptr, &at));
    EXPECT_FALSE(at.known);
    const ws::SOCKET stream = ws::socket(AF_INET, SOCK_STREAM, 0);
    // Only datagram sockets take stamps. A stream socket is refused with WSAEOPNOTSUPP.
    EXPECT_EQ(ws::SOCKET_ERROR, ws::EnableArrivalTimes(stream));
    EXPECT_EQ(ws::WSAEOPNOTSUPP, ws::WSAGetLastError());
    for (const ws::SOCKET s : {receiver, sender, plain, stream}) ws::closesocket(s);
}

TEST_F(Winsock, BlockingCallsEndWithTimedOut) {
    const ws::SOCKET udp = BoundUdp();
    const DWORD ms = 50;
    // The limit is a DWORD of milliseconds, and getsockopt must return the same 50.
    ASSERT_EQ(0, ws::setsockopt(udp, SOL_SOCKET, SO_RCVTIMEO, &ms, sizeof ms));
    DWORD got = 0;
    int length = sizeof got;
    ASSERT_EQ(0, ws::getsockopt(udp, SOL_SOCKET, SO_RCVTIMEO, &got, &length));
    EXPECT_EQ(ms, got);
    char buf[8];
    EXPECT_EQ(ws::SOCKET_ERROR, ws::recvfrom(udp, buf, sizeof buf, 0, nullptr, nullptr));
    EXPECT_EQ(ws::WSAETIMEDOUT, ws::WSAGetLastError());
    ws::closesocket(udp);

    // A stream whose peer never answers.
    ws::SOCKET client, server;
    // The server end never sends, so the client's recv can end only through its 50 ms limit.
    ConnectedPair(&client, &server);
    ASSERT_EQ(0, ws::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &ms, sizeof ms));
    EXPECT_EQ(ws::SOCKET_ERROR, ws::recv(client, buf, sizeof buf, 0));
    EXPECT_EQ(ws::WSAETIMEDOUT, ws::WSAGetLastError());
    ws::closesocket(client);
    ws::closesocket(server);
}

TEST_F(Winsock, BlockingStreamExchangeAndOrderlyEnd) {
    ws::SOCKET client, server;
    ConnectedPair(&client, &server);
    sockaddr_in peer{};
    int peerLen = sizeof peer;
    ASSERT_EQ(0, ws::getpeername(server, Sa(&peer), &peerLen));
    EXPECT_EQ(NameOf(client).sin_port, peer.sin_port);

    // A request larger than one segment goes out in one blocking send.
    const std::string request(200000, 'r');
    ASSERT_EQ(static_cast<int>(request.size()),
              ws::send(client, request.data(), static_cast<int>(request.size()), 0));
    std::string received;
    char buf[4096];
    // A stream recv may return any part of the data, so the loop reads 4096 bytes at a time until
    // all 200000 have come.
    while (received.size() < request.size()) {
        const int n = ws::recv(server, buf, sizeof buf, 0);
        ASSERT_GT(n, 0) << ws::WSAGetLastError();
        received.append(buf, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(request, received);

    ASSERT_EQ(5, ws::send(server, "reply", 5, 0));
    // The server closes right after its reply. The client still reads the 5 bytes, then recv
    // returns 0 for the orderly end.
    ws::closesocket(server);
    ASSERT_EQ(5, ws::recv(client, buf, sizeof buf, 0));
    EXPECT_EQ(0, std::memcmp(buf, "reply", 5));
    EXPECT_EQ(0, ws::recv(client, buf, sizeof buf, 0));
    ws::closesocket(client);
}

TEST_F(Winsock, SelectReportsReadableWritableAndFailedConnects) {
    const ws::SOCKET receiver = BoundUdp();
    const ws::SOCKET sender = BoundUdp();
    const timeval none{0, 0};
    ws::fd_set readable;
    ws::FdZero(&readable);
    ws::FdSet(receiver, &readable);
    // A zero timeval only polls. Nothing is queued yet, so select returns 0 and clears receiver
    // from the set.
    EXPECT_EQ(0, ws::select(0, &readable, nullptr, nullptr, &none));
    EXPECT_FALSE(ws::FdIsSet(receiver, &readable));

    const sockaddr_in to = NameOf(receiver);
    ASSERT_EQ(2, ws::sendto(sender, "hi", 2, 0, Sa(to), sizeof to));
    const timeval second{1, 0};
    // select cleared receiver from readable, so it is put back before the second call.
    ws::FdSet(receiver, &readable);
    ws::fd_set writable;
    ws::FdZero(&writable);
    ws::FdSet(sender, &writable);
    // The result counts marked sockets across all sets: receiver readable plus sender writable
    // makes 2.
    EXPECT_EQ(2, ws::select(0, &readable, &writable, nullptr, &second));
    EXPECT_TRUE(ws::FdIsSet(receiver, &readable));
    EXPECT_TRUE(ws::FdIsSet(sender, &writable));

    // A non-blocking connect that fails shows in the exception set only.
    const ws::SOCKET tcp = ws::socket(AF_INET, SOCK_STREAM, 0);
    DWORD on = 1;
    ASSERT_EQ(0, ws::ioctlsocket(tcp, FIONBIO, &on));
    const sockaddr_in closed = Address("127.0.0.1", ClosedTcpPort());
    // A non-blocking connect reports WSAEWOULDBLOCK even though a refusal follows.
    EXPECT_EQ(ws::SOCKET_ERROR, ws::connect(tcp, Sa(closed), sizeof closed));
    EXPECT_EQ(ws::WSAEWOULDBLOCK, ws::WSAGetLastError());
    ws::fd_set failed;
    ws::FdZero(&writable);
    ws::FdSet(tcp, &writable);
    ws::FdZero(&failed);
    ws::FdSet(tcp, &failed);
    // One socket is counted. It is marked in the failed set and not in the writable one.
    EXPECT_EQ(1, ws::select(0, nullptr, &writable, &failed, &second));
    EXPECT_FALSE(ws::FdIsSet(tcp, &writable));
    EXPECT_TRUE(ws::FdIsSet(tcp, &failed));
    int error = 0;
    int length = sizeof error;
    // SO_ERROR gives the refusal as the WinSock number.
    ASSERT_EQ(0, ws::getsockopt(tcp, SOL_SOCKET, SO_ERROR, &error, &length));
    EXPECT_EQ(ws::WSAECONNREFUSED, error);

    ws::closesocket(tcp);
    ws::closesocket(sender);
    ws::closesocket(receiver);
}

TEST_F(Winsock, HostNamesAndAddressTexts) {
    struct Case {
        const char* name;
        int error;
        const char* address;
    } cases[] = {
        {"localhost", 0, "127.0.0.1"},
        {"LOCALHOST", 0, "127.0.0.1"},
        {"127.0.0.9", 0, "127.0.0.9"},
        {"10.1.2.3", 0, "10.1.2.3"},
        {"no-such-host.invalid", ws::WSAHOST_NOT_FOUND, nullptr},
        {"", ws::WSAHOST_NOT_FOUND, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        in_addr found{};
        // LookupHostAddress returns the error code and fills found. gethostbyname returns a list
        // with exactly one address, or null with the same code left in WSAGetLastError.
        EXPECT_EQ(c.error, ws::LookupHostAddress(c.name, &found));
        hostent* host = ws::gethostbyname(c.name);
        if (c.address) {
            EXPECT_STREQ(c.address, ws::inet_ntoa(found));
            ASSERT_NE(nullptr, host);
            ASSERT_NE(nullptr, host->h_addr_list[0]);
            EXPECT_EQ(nullptr, host->h_addr_list[1]);
            in_addr first;
            std::memcpy(&first, host->h_addr_list[0], sizeof first);
            EXPECT_STREQ(c.address, ws::inet_ntoa(first));
        } else {
            EXPECT_EQ(nullptr, host);
            EXPECT_EQ(c.error, ws::WSAGetLastError());
        }
    }
    EXPECT_EQ(INADDR_NONE, ws::inet_addr("not.an.address"));
    EXPECT_EQ(INADDR_NONE, ws::inet_addr(nullptr));
    // The four parts 192, 0, 2 and 254 are the bytes C0, 00, 02 and FE, and inet_addr returns them
    // in network order.
    EXPECT_EQ(htonl(0xC00002FE), ws::inet_addr("192.0.2.254"));

    char name[256];
    ASSERT_EQ(0, ws::gethostname(name, sizeof name));
    EXPECT_NE(0u, std::strlen(name));
    // A 1-byte buffer leaves room for no name before the terminator, so the call fails with
    // WSAEFAULT.
    EXPECT_EQ(ws::SOCKET_ERROR, ws::gethostname(name, 1));
    EXPECT_EQ(ws::WSAEFAULT, ws::WSAGetLastError());
}

TEST_F(Winsock, ProtocolEnumerationSizesItsBuffer) {
    DWORD length = 0;
    // With no buffer and a length of 0, the call fails with WSAENOBUFS and sets length to the size
    // of two entries.
    EXPECT_EQ(ws::SOCKET_ERROR, ws::WSAEnumProtocols(nullptr, nullptr, &length));
    EXPECT_EQ(ws::WSAENOBUFS, ws::WSAGetLastError());
    ASSERT_EQ(2 * sizeof(ws::WSAPROTOCOL_INFO), length);
    std::vector<ws::WSAPROTOCOL_INFO> all(2);
    ASSERT_EQ(2, ws::WSAEnumProtocols(nullptr, all.data(), &length));
    const int udpOnly[] = {IPPROTO_UDP, 0};
    // The protocol list ends with 0. Asking only for UDP returns one entry, an internet datagram
    // socket.
    ASSERT_EQ(1, ws::WSAEnumProtocols(udpOnly, all.data(), &length));
    EXPECT_EQ(AF_INET, all[0].iAddressFamily);
    EXPECT_EQ(SOCK_DGRAM, all[0].iSocketType);
    const int ipxOnly[] = {1000, 0};
    // A protocol number that is not offered gives 0 entries, not an error.
    EXPECT_EQ(0, ws::WSAEnumProtocols(ipxOnly, all.data(), &length));
}

}  // namespace

namespace {

// A receive buffer past net.core.rmem_max is granted where the process may go
// past the cap, as WinSock grants it; Linux reports twice the size asked.
TEST_F(Winsock, ReceiveBufferPastTheSystemCap) {
    // A plain socket probes whether SO_RCVBUFFORCE is allowed. On Linux that needs the right to go
    // past the cap.
    const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int small = 4096;
    const bool mayForce =
        ::setsockopt(probe, SOL_SOCKET, SO_RCVBUFFORCE, &small, sizeof small) == 0;
    ::close(probe);
    if (!mayForce) GTEST_SKIP() << "this process may not go past net.core.rmem_max";
    const ws::SOCKET s = ws::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_NE(ws::INVALID_SOCKET, s);
    long cap = 0;
    if (std::FILE* file = std::fopen("/proc/sys/net/core/rmem_max", "r")) {
        // cap stays 0 when the file cannot be read or parsed. The 1 MiB floor below then applies.
        if (std::fscanf(file, "%ld", &cap) != 1) cap = 0;
        std::fclose(file);
    }
    // Four times the larger of the cap and 1 MiB. For example, a cap of 212992 gives 4 * 1048576 =
    // 4194304.
    const int asked = static_cast<int>(std::max<long>(cap, 1 << 20) * 4);
    EXPECT_EQ(0, ws::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &asked, sizeof asked));
    int granted = 0;
    int length = sizeof granted;
    EXPECT_EQ(0, ws::getsockopt(s, SOL_SOCKET, SO_RCVBUF, &granted, &length));
    // Only a lower bound is checked, since the reported size may be doubled.
    EXPECT_GE(granted, asked);
    ws::closesocket(s);
}

}  // namespace
