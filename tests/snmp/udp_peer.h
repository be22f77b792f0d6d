#pragma once
// A scripted UDP peer on plain POSIX sockets (not the engine's socket
// layer), and a message target that counts the session's notifications.

#include <netinet/in.h>

#include <cstdint>
#include <string>

#include "platform/core/msg_target.h"
#include "tests/snmp/engine_fixture.h"

namespace snmptest {

constexpr UINT kNotifyMsg = 2561;

class CNotifyCounter : public CMsgTarget {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Pumps this thread's messages until count notifications came in all.
    bool WaitFor(int count, DWORD timeoutMs = 3000);
    // Pumps for a short while, for notifications that must not come.
    void Settle(DWORD ms = 150);
    int m_count = 0;
};

class CUdpPeer {
public:
    // Binds address:port; Ok() tells whether it worked.
    CUdpPeer(const std::string& address, std::uint16_t port);
    ~CUdpPeer();
    bool Ok() const { return m_fd >= 0; }
    // One datagram within timeoutMs; false when none came.
    bool Receive(ByteVec* data, sockaddr_in* from, int timeoutMs = 3000);
    bool SendTo(const ByteVec& data, const sockaddr_in& to);

private:
    int m_fd = -1;
};

sockaddr_in InetAddress(const std::string& dotted, std::uint16_t port);

}  // namespace snmptest
