// The IPX transport through an in-process hub, with a scripted agent on
// IPX socket 0x900F.

#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>

#include "platform/ipx/ipx.h"
#include "platform/ipx/ipx_hub.h"
#include "tests/snmp/udp_peer.h"
#include "tests/support/loopback.h"

using namespace snmptest;

namespace {

// Each test starts a hub on loopback address 1 and points the transport at it through an
// environment variable. It then binds a plain IPX socket as the agent and prepares a session, an
// entity for the agent's address, and a Get PDU for 1.3.6.1.2.1.1.5.
class SnmpIpxTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(ws::WSAStartup(ws::MAKEWORD(1, 1), &m_data), 0);
        ipx::InstallIpxProvider();
        ASSERT_EQ(m_hub.Start(testsupport::LoopbackAddress(1), 0, 0x0000000A), 0);
        ::setenv(ipx::kHubEnvironment, m_hub.Location().ToText().c_str(), 1);
        m_agent = Bound(kSnmpIpxSocket);
        ws::SOCKADDR_IPX name = {};
        int len = sizeof name;
        // getsockname reports the network and node the hub assigned, which the entity string must
        // carry.
        ws::getsockname(m_agent, reinterpret_cast<sockaddr*>(&name), &len);
        char text[32];
        // The entity text is eight hex digits of network, a dash, then twelve of node; this is the
        // form SnmpStrToEntity is given here and SnmpEntityToStr gives back.
        std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X%02X%02X%02X%02X",
                      name.sa_netnum[0], name.sa_netnum[1], name.sa_netnum[2], name.sa_netnum[3],
                      name.sa_nodenum[0], name.sa_nodenum[1], name.sa_nodenum[2],
                      name.sa_nodenum[3], name.sa_nodenum[4], name.sa_nodenum[5]);
        m_agentText = text;
        m_agentName = name;
        m_session = SnmpOpen(m_target.GetSafeHwnd(), kNotifyMsg);
        m_entity = SnmpStrToEntity(m_session, m_agentText.c_str());
        m_context = Community(m_session, "public");
        Oid name5("1.3.6.1.2.1.1.5");
        const smiVALUE null = NullValue();
        m_pdu = SnmpCreatePdu(m_session, SNMP_PDU_GET, 0, 0, 0,
                              SnmpCreateVbl(m_session, &name5.oid, &null));
        ASSERT_NE(m_pdu, 0u);
    }
    void TearDown() override {
        EngineTest::TearDown();
        ws::closesocket(m_agent);
        ::unsetenv(ipx::kHubEnvironment);
        m_hub.Stop();
        ws::WSACleanup();
    }

    // Binds a datagram socket to the given IPX socket number with a 3-second receive timeout, so
    // AgentReceive returns false instead of blocking when nothing arrives.
    ws::SOCKET Bound(WORD socketNumber) {
        const ws::SOCKET s = ws::socket(AF_IPX, SOCK_DGRAM, ws::NSPROTO_IPX);
        ws::SOCKADDR_IPX at = {};
        at.sa_family = AF_IPX;
        at.sa_socket = htons(socketNumber);
        EXPECT_EQ(ws::bind(s, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
        DWORD ms = 3000;
        ws::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &ms, sizeof ms);
        return s;
    }

    bool AgentReceive(ByteVec* data, ws::SOCKADDR_IPX* from) {
        char buf[1500];
        // recvfrom needs len set to the size of the address buffer on entry.
        int len = sizeof *from;
        const int n =
            ws::recvfrom(m_agent, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(from), &len);
        if (n < 0) return false;
        data->assign(buf, buf + n);
        return true;
    }
    bool AgentSend(const ByteVec& data, const ws::SOCKADDR_IPX& to) {
        return ws::sendto(m_agent, reinterpret_cast<const char*>(data.data()),
                          static_cast<int>(data.size()), 0, reinterpret_cast<const sockaddr*>(&to),
                          sizeof to) == static_cast<int>(data.size());
    }

    ws::WSADATA m_data;
    ipx::CIpxHub m_hub;
    CNotifyCounter m_target;
    ws::SOCKET m_agent = ws::INVALID_SOCKET;
    ws::SOCKADDR_IPX m_agentName = {};
    std::string m_agentText;
    HSNMP_SESSION m_session = 0;
    HSNMP_ENTITY m_entity = 0;
    HSNMP_CONTEXT m_context = 0;
    HSNMP_PDU m_pdu = 0;
};

TEST_F(SnmpIpxTest, RequestAndAnswerThroughTheHub) {
    ASSERT_NE(m_entity, 0u) << m_agentText;
    // The engine's request id is 2 here, as both the return value and the encoded request show.
    EXPECT_EQ(SnmpSendMsg(m_session, 0, m_entity, m_context, m_pdu), 2u);
    ByteVec request;
    ws::SOCKADDR_IPX client = {};
    ASSERT_TRUE(AgentReceive(&request, &client));
    EXPECT_EQ(request, Message(0, Tlv(0xA0, Cat({Tlv(0x02, {2}), Tlv(0x02, {0}), Tlv(0x02, {0}),
                                                 Tlv(0x30, NullBinding(5))}))));
    // The reply goes back to the address the request came from, so it reaches the engine's socket
    // through the hub.
    ASSERT_TRUE(AgentSend(Message(0, Response(2, NullBinding(5))), client));
    ASSERT_TRUE(m_target.WaitFor(1));
    HSNMP_ENTITY src = 0, dst = 0;
    HSNMP_CONTEXT ctx = 0;
    HSNMP_PDU pdu = 0;
    EXPECT_EQ(SnmpRecvMsg(m_session, &src, &dst, &ctx, &pdu), 2u);
    ASSERT_NE(pdu, 0u);
    char text[32];
    EXPECT_EQ(SnmpEntityToStr(src, sizeof text, text), 1u);
    EXPECT_EQ(text, m_agentText);
    // The destination entity converts with status 0, and the test expects the all-zero address
    // text in the buffer.
    EXPECT_EQ(SnmpEntityToStr(dst, sizeof text, text), 0u);
    EXPECT_STREQ(text, "00000000-000000000000");
}

TEST_F(SnmpIpxTest, TrapsOnSocket9010) {
    // Registering for this entity's traps makes the engine listen on the trap socket. The agent
    // sends to the same network and node but to that socket number.
    ASSERT_EQ(SnmpRegister(m_session, m_entity, 0, 0, nullptr, 1), 1u);
    ws::SOCKADDR_IPX trapTo = m_agentName;
    trapTo.sa_socket = htons(kSnmpIpxTrapSocket);
    // An empty v1 trap is still delivered, with the trap PDU type.
    ASSERT_TRUE(AgentSend(V1Trap(0, 0, {}), trapTo));
    ASSERT_TRUE(m_target.WaitFor(1));
    HSNMP_ENTITY src = 0, dst = 0;
    HSNMP_CONTEXT ctx = 0;
    HSNMP_PDU pdu = 0;
    EXPECT_EQ(SnmpRecvMsg(m_session, &src, &dst, &ctx, &pdu), 1u);
    smiINT type = 0;
    SnmpGetPduData(pdu, &type, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(type, SNMP_PDU_TRAP);
}

TEST_F(SnmpIpxTest, WithoutAHubIpxIsUnavailable) {
    ::unsetenv(ipx::kHubEnvironment);
    // Only the variable is gone and the hub keeps running, so the failure comes from the missing
    // variable, checked when the message is sent.
    EXPECT_EQ(SnmpSendMsg(m_session, 0, m_entity, m_context, m_pdu), 0u);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_TL_NOT_INITIALIZED);
}

}  // namespace
