#pragma once
// Helpers of the socket tests: a message target that records socket
// notifications, a fixture that starts the socket layer, loopback helpers.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/msg_target.h"
#include "platform/net/winsock.h"

namespace nettest {

constexpr UINT kSocketMsg = 1101;
// Upper bound of every wait for a notification that must come.
constexpr DWORD kWaitMs = 2000;
// How long a test lets a notification that must not come have its chance.
constexpr DWORD kSettleMs = 150;

struct SocketEvent {
    ws::SOCKET socket;
    long event;
    int error;
};

class CSocketEventLog : public CMsgTarget {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Pumps until event has reached s count times in all (or kWaitMs pass).
    bool WaitFor(ws::SOCKET s, long event, int count = 1);
    // Pumps for kSettleMs.
    void Settle();
    int Count(ws::SOCKET s, long event) const;
    // The error of the first such event, -1 when there is none.
    int ErrorOf(ws::SOCKET s, long event) const;
    // The events that reached s, in order.
    std::vector<long> EventsOf(ws::SOCKET s) const;

    std::vector<SocketEvent> m_events;
};

// Starts the socket layer for each test and ends it after.
class CWinsockTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    ws::WSADATA m_data;
};

sockaddr_in Address(const char* dotted, std::uint16_t port);
const sockaddr* Sa(const sockaddr_in& a);
sockaddr* Sa(sockaddr_in* a);
// The socket's bound address.
sockaddr_in NameOf(ws::SOCKET s);
// A UDP socket bound to 127.0.0.1, any port.
ws::SOCKET BoundUdp();
// A TCP socket listening on 127.0.0.1, any port.
ws::SOCKET Listener();
// A loopback port nobody listens on (bound for a moment, then closed).
std::uint16_t ClosedTcpPort();
// A connected TCP pair made with blocking calls: client and accepted end.
void ConnectedPair(ws::SOCKET* client, ws::SOCKET* server);

}  // namespace nettest
