/*
 * Records socket notifications for tests, starts and ends the socket layer around each test, and
 * builds loopback sockets and addresses. CSocketEventLog's WindowProc appends each kSocketMsg to
 * m_events as a (socket, event, error) triple. WaitFor and Settle pump messages so those
 * notifications get dispatched. Count, ErrorOf and EventsOf then answer from that log.
 * CWinsockTest pairs one WSAStartup in SetUp with one WSACleanup in TearDown. The socket helpers
 * report failures with non-fatal EXPECTs and still return their socket, while ConnectedPair's
 * ASSERTs return from the helper early.
 */
#include "tests/platform/net/net_fixture.h"

#include <arpa/inet.h>

#include <cstdlib>

#include "platform/core/wait.h"

namespace nettest {

namespace {

// These programs may also be started by hand: keep the guard on for them too.
const bool kGuarded = ::setenv("CORVANE_NET_SANDBOX", "loopback", 0) == 0;

}  // namespace

// Keeps every kSocketMsg in arrival order and ignores all other messages. wParam carries the
// socket, and lParam packs event and error, which the WSAGETSELECT macros split apart.
LRESULT CSocketEventLog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kSocketMsg)
        m_events.push_back({static_cast<ws::SOCKET>(wParam), ws::WSAGETSELECTEVENT(lParam),
                            ws::WSAGETSELECTERROR(lParam)});
    return 0;
}

// The count is a total over the whole log, not over this wait. If one FD_READ on s was recorded
// earlier, WaitFor(s, FD_READ, 2) needs just one more. No cancel flag is passed, so false means
// the kWaitMs limit ran out.
bool CSocketEventLog::WaitFor(ws::SOCKET s, long event, int count) {
    return PumpWait([&] { return Count(s, event) >= count; }, nullptr, kWaitMs) ==
           WaitOutcome::Arrived;
}

void CSocketEventLog::Settle() {
    // Passes no predicate and no cancel flag. Tests call this before checking that a notification
    // did not come.
    PumpWait({}, nullptr, kSettleMs);
}

int CSocketEventLog::Count(ws::SOCKET s, long event) const {
    int n = 0;
    // Adds the bool of each match to n, so n counts events of this kind on s across the whole log.
    for (const SocketEvent& e : m_events) n += e.socket == s && e.event == event;
    return n;
}

int CSocketEventLog::ErrorOf(ws::SOCKET s, long event) const {
    for (const SocketEvent& e : m_events) {
        // Only the first match is returned, so a later event of the same kind on s with another
        // error is never seen. An empty log also gives -1.
        if (e.socket == s && e.event == event) return e.error;
    }
    return -1;
}

std::vector<long> CSocketEventLog::EventsOf(ws::SOCKET s) const {
    std::vector<long> events;
    for (const SocketEvent& e : m_events) {
        if (e.socket == s) events.push_back(e.event);
    }
    return events;
}

void CWinsockTest::SetUp() {
    // kGuarded only says that setenv did not fail. With overwrite 0, a value already set in the
    // environment is kept as it was.
    ASSERT_TRUE(kGuarded);
    // Asks for version 1.1. A failure here ends the test before any socket is made.
    ASSERT_EQ(0, ws::WSAStartup(ws::MAKEWORD(1, 1), &m_data));
}

void CWinsockTest::TearDown() {
    // Must return 0, which holds only if SetUp's one start-up is the only one left open.
    EXPECT_EQ(0, ws::WSACleanup());
}

sockaddr_in Address(const char* dotted, std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    // inet_addr already returns network byte order, so only the port needs htons.
    a.sin_addr.s_addr = ws::inet_addr(dotted);
    return a;
}

const sockaddr* Sa(const sockaddr_in& a) {
    return reinterpret_cast<const sockaddr*>(&a);
}

sockaddr* Sa(sockaddr_in* a) {
    return reinterpret_cast<sockaddr*>(a);
}

sockaddr_in NameOf(ws::SOCKET s) {
    sockaddr_in a{};
    int length = sizeof a;
    // On a failed getsockname the zeroed address is returned, with a non-fatal failure recorded.
    EXPECT_EQ(0, ws::getsockname(s, Sa(&a), &length));
    return a;
}

ws::SOCKET BoundUdp() {
    const ws::SOCKET s = ws::socket(AF_INET, SOCK_DGRAM, 0);
    EXPECT_NE(ws::INVALID_SOCKET, s);
    // Port 0 lets the system choose a port. Callers read it back with NameOf.
    const sockaddr_in any = Address("127.0.0.1", 0);
    EXPECT_EQ(0, ws::bind(s, Sa(any), sizeof any));
    return s;
}

ws::SOCKET Listener() {
    const ws::SOCKET s = ws::socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_NE(ws::INVALID_SOCKET, s);
    const sockaddr_in any = Address("127.0.0.1", 0);
    EXPECT_EQ(0, ws::bind(s, Sa(any), sizeof any));
    // A backlog of 8 leaves room for the single connect that ConnectedPair makes before it
    // accepts.
    EXPECT_EQ(0, ws::listen(s, 8));
    return s;
}

std::uint16_t ClosedTcpPort() {
    const ws::SOCKET s = ws::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in any = Address("127.0.0.1", 0);
    EXPECT_EQ(0, ws::bind(s, Sa(any), sizeof any));
    // The socket is bound but never listens. After the close, nothing listens on the port number
    // returned.
    const std::uint16_t port = ntohs(NameOf(s).sin_port);
    ws::closesocket(s);
    return port;
}

void ConnectedPair(ws::SOCKET* client, ws::SOCKET* server) {
    const ws::SOCKET listener = Listener();
    const sockaddr_in where = NameOf(listener);
    *client = ws::socket(AF_INET, SOCK_STREAM, 0);
    // A blocking connect completes against the listen backlog before accept is called, so one
    // thread can make both ends.
    ASSERT_EQ(0, ws::connect(*client, Sa(where), sizeof where)) << ws::WSAGetLastError();
    *server = ws::accept(listener, nullptr, nullptr);
    ASSERT_NE(ws::INVALID_SOCKET, *server);
    // The listener is closed once the accepted end exists. Only the two connected sockets remain
    // for the caller to close.
    ws::closesocket(listener);
}

}  // namespace nettest
