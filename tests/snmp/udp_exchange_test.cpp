// Requests and answers over real UDP sockets on loopback, with a scripted
// agent on port 161 of this test's own address.

#include <arpa/inet.h>

#include <chrono>
#include <thread>

#include "tests/snmp/udp_peer.h"
#include "tests/support/loopback.h"

using namespace snmptest;

namespace {

class SnmpUdpTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The agent listens on port 161 of LoopbackAddress(2). Traps are later sent to port 162 of
        // LoopbackAddress(1).
        m_agentAddress = testsupport::LoopbackAddress(2);
        m_agent = std::make_unique<CUdpPeer>(m_agentAddress, 161);
        ASSERT_TRUE(m_agent->Ok());
        m_session = SnmpOpen(m_target.GetSafeHwnd(), kNotifyMsg);
        m_entity = SnmpStrToEntity(m_session, m_agentAddress.c_str());
        m_context = Community(m_session, "public");
        Oid name("1.3.6.1.2.1.1.5");
        const smiVALUE null = NullValue();
        m_vbl = SnmpCreateVbl(m_session, &name.oid, &null);
        m_pdu = SnmpCreatePdu(m_session, SNMP_PDU_GET, 0, 0, 0, m_vbl);
        ASSERT_NE(m_pdu, 0u);
    }

    // Sends the request; the agent receives it. Returns the request id.
    SNMPAPI_STATUS SendAndReceive(ByteVec* request = nullptr) {
        // SnmpSendMsg returns the request id, or 0 on failure.
        const SNMPAPI_STATUS id = SnmpSendMsg(m_session, 0, m_entity, m_context, m_pdu);
        ByteVec got;
        // Receive also stores the engine socket's address in m_client. Every answer the agent
        // sends goes there, so a send must come before any SendTo(..., m_client).
        EXPECT_TRUE(m_agent->Receive(&got, &m_client));
        if (request) *request = got;
        return id;
    }

    struct Received {
        smiUINT32 status = 0;
        HSNMP_ENTITY src = 0, dst = 0;
        HSNMP_CONTEXT ctx = 0;
        HSNMP_PDU pdu = 0;
    };
    // status is the answer's request id, or 0. The handles are set only when something was read.
    Received Recv() {
        Received r;
        r.status = SnmpRecvMsg(m_session, &r.src, &r.dst, &r.ctx, &r.pdu);
        return r;
    }
    // The binding list is fetched from the pdu so it can be freed with the other handles. Free is
    // used on received results only.
    void Free(const Received& r) {
        HSNMP_VBL list = 0;
        SnmpGetPduData(r.pdu, nullptr, nullptr, nullptr, nullptr, &list);
        SnmpFreeVbl(list);
        SnmpFreePdu(r.pdu);
        SnmpFreeContext(r.ctx);
        SnmpFreeEntity(r.src);
        SnmpFreeEntity(r.dst);
    }

    CNotifyCounter m_target;
    std::string m_agentAddress;
    std::unique_ptr<CUdpPeer> m_agent;
    sockaddr_in m_client = {};
    HSNMP_SESSION m_session = 0;
    HSNMP_ENTITY m_entity = 0;
    HSNMP_CONTEXT m_context = 0;
    HSNMP_VBL m_vbl = 0;
    HSNMP_PDU m_pdu = 0;
};

TEST_F(SnmpUdpTest, RequestAndAnswerWithNotification) {
    ByteVec request;
    // The session's first request gets id 2.
    EXPECT_EQ(SendAndReceive(&request), 2u);
    EXPECT_EQ(request, Message(0, Tlv(0xA0, Cat({Tlv(0x02, {2}), Tlv(0x02, {0}), Tlv(0x02, {0}),
                                                 Tlv(0x30, NullBinding(5))}))));

    // The answer's id 2 matches the request, so it is delivered with a notification.
    ASSERT_TRUE(m_agent->SendTo(Message(0, Response(2, NullBinding(5))), m_client));
    ASSERT_TRUE(m_target.WaitFor(1));
    const Received r = Recv();
    EXPECT_EQ(r.status, 2u);
    ASSERT_NE(r.pdu, 0u);
    char text[32];
    EXPECT_EQ(SnmpEntityToStr(r.src, sizeof text, text), 1u);
    EXPECT_EQ(text, m_agentAddress);
    EXPECT_EQ(SnmpEntityToStr(r.dst, sizeof text, text), 0u);
    EXPECT_STREQ(text, "0.0.0.0");
    smiINT type = 0;
    HSNMP_VBL list = 0;
    SnmpGetPduData(r.pdu, &type, nullptr, nullptr, nullptr, &list);
    EXPECT_EQ(type, SNMP_PDU_RESPONSE);
    EXPECT_EQ(BindingTexts(list), std::vector<std::string>{"1.3.6.1.2.1.1.5=5:"});
    smiBYTE last[1408];
    smiUINT32 lastLen = 0;
    // SnmpCopyLastMessage gives the raw octets of the last message read, the whole encoded
    // response.
    ASSERT_EQ(SnmpCopyLastMessage(last, &lastLen), 1u);
    EXPECT_EQ(ByteVec(last, last + lastLen), Message(0, Response(2, NullBinding(5))));
    Free(r);

    // A resend keeps the id; nothing waits, so nothing more can be read.
    EXPECT_EQ(SendAndReceive(), 2u);
    // With no answer waiting, the read fails with TRANSPORT_IO and leaves every out handle at 0.
    const Received none = Recv();
    EXPECT_EQ(none.status, 0u);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_TRANSPORT_IO);
    EXPECT_EQ(none.src, 0u);
    EXPECT_EQ(none.pdu, 0u);
}

TEST_F(SnmpUdpTest, OneStaleAnswerIsDroppedBeforeASend) {
    SendAndReceive();
    // Both answers arrive late, after the exchange for the request has no reply.
    ASSERT_TRUE(m_agent->SendTo(Message(0, Response(61, {})), m_client));
    ASSERT_TRUE(m_agent->SendTo(Message(0, Response(62, {})), m_client));
    // WaitFor(1) plus Settle lets both datagrams arrive and notify before the next send.
    ASSERT_TRUE(m_target.WaitFor(1));
    m_target.Settle();
    SendAndReceive();
    // The first late answer was dropped by the send, the second was not.
    EXPECT_EQ(Recv().status, 62u);
    EXPECT_EQ(Recv().status, 0u);
}

// Once the socket has read a stamped answer, the drop is made at the read
// after the send; what comes out must be what an immediate drop gives.
TEST_F(SnmpUdpTest, StaleAnswerDropAfterAnExchange) {
    struct Step {
        // For 'l', id is the request id of the response the agent sends; for 's', id is unused.
        char what;  // 'l' a datagram from the agent, 's' a send
        int id;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // The expected read results, in order, ending with 0 once nothing is left.
        std::vector<smiUINT32> read;  // what the reads then give, 0 for nothing
    };
    // Each send drops one waiting answer. In the last case the first send drops 61 and the second
    // drops 70, so only 71 is read.
    const std::vector<Case> cases = {
        {"one late answer before the send", {{'l', 61}, {'s', 0}, {'l', 70}}, {70, 0}},
        {"two late answers: the second stays", {{'l', 61}, {'l', 62}, {'s', 0}}, {62, 0}},
        {"an answer after the send stays", {{'s', 0}, {'l', 70}, {'l', 71}}, {70, 71, 0}},
        {"nothing waiting", {{'s', 0}}, {0}},
        {"a second send drops what came after the first",
         {{'l', 61}, {'s', 0}, {'l', 70}, {'s', 0}, {'l', 71}},
         {71, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An answered exchange first, so the socket has read a stamped datagram.
        SendAndReceive();
        ASSERT_TRUE(m_agent->SendTo(Message(0, Response(2, {})), m_client));
        // m_count is cumulative across cases, so the wait is for one more than the current count.
        ASSERT_TRUE(m_target.WaitFor(m_target.m_count + 1));
        Received first = Recv();
        ASSERT_EQ(first.status, 2u);
        Free(first);
        for (const Step& step : c.steps) {
            if (step.what == 's') {
                SendAndReceive();
            } else {
                ASSERT_TRUE(m_agent->SendTo(Message(0, Response(step.id, {})), m_client));
            }
            // The pause lets each datagram arrive before the next step, so the order of the steps
            // is the order the socket sees.
            m_target.Settle(40);
        }
        // Every case reads until nothing is left, so the next case starts with an empty socket.
        for (const smiUINT32 id : c.read) {
            const Received r = Recv();
            EXPECT_EQ(r.status, id);
            if (r.pdu) Free(r);
        }
    }
}

TEST_F(SnmpUdpTest, AnswerWithIdZeroIsASuccess) {
    SendAndReceive();
    ASSERT_TRUE(m_agent->SendTo(Message(0, Response(0, {})), m_client));
    ASSERT_TRUE(m_target.WaitFor(1));
    const Received r = Recv();
    // A response with id 0 gives status 0 even though it succeeded. Only the pdu handle and a last
    // error of 1 tell the two apart.
    EXPECT_EQ(r.status, 0u);
    EXPECT_NE(r.pdu, 0u);
    EXPECT_NE(r.ctx, 0u);
    EXPECT_EQ(SnmpGetLastError(m_session), 1u);
}

TEST_F(SnmpUdpTest, GarbageLeaksNoHandles) {
    SendAndReceive();
    // Every sort of bad datagram: random octets, cut messages, messages with
    // trailing octets, 33 bindings, one larger than the buffer (which, unlike
    // an empty socket, is a failed receive: too big).
    const ByteVec good = Message(0, Response(9, Bindings(3)));
    std::vector<ByteVec> garbage;
    // A fixed seed makes the random datagrams the same on every run. Each octet takes the state
    // shifted right by 16.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 100; ++i) {
        ByteVec g;
        switch (i % 5) {
            case 0:
                // The length is 1 + (i*7 % 200): i = 5 gives 36 octets.
                for (int k = 0; k < 1 + i * 7 % 200; ++k) {
                    seed = seed * 1103515245 + 12345;
                    g.push_back(static_cast<smiBYTE>(seed >> 16));
                }
                break;
            case 1:
                // A prefix of the good message, i % good.size() octets long.
                g.assign(good.begin(), good.begin() + static_cast<long>(i % good.size()));
                break;
            case 2:
                g = Cat({good, Bytes({0})});
                break;
            case 3:
                g = Message(0, Response(9, Bindings(33)));
                break;
            default:
                // 1500 octets is more than the engine's receive buffer, so this row fails as too
                // big rather than undecodable.
                g.assign(1500, 0x30);
                break;
        }
        garbage.push_back(g);
    }
    for (size_t i = 0; i < garbage.size(); ++i) {
        SCOPED_TRACE(i);
        // Loopback delivers before sendto returns, so the datagram is there.
        ASSERT_TRUE(m_agent->SendTo(garbage[i], m_client));
        const Received r = Recv();
        EXPECT_EQ(r.status, 0u);
        EXPECT_EQ(r.pdu, 0u);
        EXPECT_EQ(r.src, 0u);
        // Only rows with i % 5 == 4, the 1500-octet ones, report TL_PDU_TOO_BIG; every other row
        // reports OUTPUT_TRUNCATED.
        EXPECT_EQ(SnmpGetLastError(m_session),
                  i % 5 == 4 ? SNMPAPI_TL_PDU_TOO_BIG : SNMPAPI_OUTPUT_TRUNCATED);
        // The thread's messages are pumped now and then, so the notifications from a hundred
        // datagrams do not pile up unhandled.
        if (i % 10 == 0) m_target.Settle(1);
    }
    // 5 handles are in use; 58 more can be made, and the session still works.
    std::vector<HSNMP_VBL> lists;
    // Exactly 58 lists can be created and the 59th fails. That shows no failed receive left a
    // handle allocated.
    for (int i = 0; i < 58; ++i) {
        lists.push_back(SnmpCreateVbl(m_session, nullptr, nullptr));
        ASSERT_NE(lists.back(), 0u) << i;
    }
    EXPECT_EQ(SnmpCreateVbl(m_session, nullptr, nullptr), 0u);
    for (HSNMP_VBL l : lists) SnmpFreeVbl(l);
    // After the flood, the session still sends, and an answer with id 9 is read with status 9.
    SendAndReceive();
    ASSERT_TRUE(m_agent->SendTo(good, m_client));
    const Received r = Recv();
    EXPECT_EQ(r.status, 9u);
}

TEST_F(SnmpUdpTest, ReceiveNeedsEveryOutPointer) {
    HSNMP_ENTITY src = 0, dst = 0;
    HSNMP_CONTEXT ctx = 0;
    HSNMP_PDU pdu = 0;
    // Nothing sent yet: no transport is open.
    EXPECT_EQ(SnmpRecvMsg(m_session, &src, &dst, &ctx, &pdu), 0u);
    EXPECT_EQ(SnmpGetLastError(m_session), 0u);
    struct Row {
        const char* what;
        LPHSNMP_ENTITY src;
        LPHSNMP_ENTITY dst;
        LPHSNMP_CONTEXT ctx;
        LPHSNMP_PDU pdu;
        smiUINT32 error;
    } rows[] = {
        {"source", nullptr, &dst, &ctx, &pdu, SNMPAPI_ENTITY_INVALID},
        {"destination", &src, nullptr, &ctx, &pdu, SNMPAPI_ENTITY_INVALID},
        {"context", &src, &dst, nullptr, &pdu, SNMPAPI_CONTEXT_INVALID},
        {"pdu", &src, &dst, &ctx, nullptr, SNMPAPI_PDU_INVALID},
    };
    // Each missing out pointer is rejected with the error of its kind.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(SnmpRecvMsg(m_session, r.src, r.dst, r.ctx, r.pdu), 0u);
        EXPECT_EQ(SnmpGetLastError(m_session), r.error);
    }
    // An unknown session fails; its error is read back through session 0.
    EXPECT_EQ(SnmpRecvMsg(99, &src, &dst, &ctx, &pdu), 0u);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_SESSION_INVALID);
}

TEST_F(SnmpUdpTest, SessionWithoutTargetNeverWaits) {
    // A session opened with no window gets no notifications, and its reads never wait.
    const HSNMP_SESSION quiet = SnmpOpen(0, 0);
    const HSNMP_ENTITY agent = SnmpStrToEntity(quiet, m_agentAddress.c_str());
    const HSNMP_CONTEXT ctx = Community(quiet, "public");
    const HSNMP_PDU pdu = SnmpCreatePdu(quiet, SNMP_PDU_GET, 0, 0, 0, m_vbl);
    ASSERT_NE(SnmpSendMsg(quiet, 0, agent, ctx, pdu), 0u);
    ByteVec got;
    ASSERT_TRUE(m_agent->Receive(&got, &m_client));
    HSNMP_ENTITY src = 0, dst = 0;
    HSNMP_CONTEXT rctx = 0;
    HSNMP_PDU rpdu = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SnmpRecvMsg(quiet, &src, &dst, &rctx, &rpdu), 0u);
    EXPECT_EQ(SnmpGetLastError(quiet), SNMPAPI_TRANSPORT_IO);
    // The read must return in under 500 ms, which shows it did not block for an answer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    // Loopback delivers before sendto returns, so the next read finds the answer without waiting
    // for a notification.
    ASSERT_TRUE(m_agent->SendTo(Message(0, Response(2, {})), m_client));
    EXPECT_EQ(SnmpRecvMsg(quiet, &src, &dst, &rctx, &rpdu), 2u);
    EXPECT_NE(rpdu, 0u);
}

TEST_F(SnmpUdpTest, SendChecksItsArguments) {
    const HSNMP_SESSION other = SnmpOpen(0, 0);
    const HSNMP_CONTEXT foreign = Community(other, "public");
    const HSNMP_PDU foreignPdu = SnmpCreatePdu(other, SNMP_PDU_GET, 0, 0, 0, m_vbl);
    struct Row {
        const char* what;
        HSNMP_ENTITY src, dst;
        HSNMP_CONTEXT ctx;
        HSNMP_PDU pdu;
        smiUINT32 error;
    } rows[] = {
        {"source not an entity", m_context, m_entity, m_context, m_pdu, SNMPAPI_ENTITY_INVALID},
        {"destination missing", 0, 0, m_context, m_pdu, SNMPAPI_ENTITY_INVALID},
        {"context of another session", 0, m_entity, foreign, m_pdu, SNMPAPI_CONTEXT_INVALID},
        {"pdu of another session", 0, m_entity, m_context, foreignPdu, SNMPAPI_PDU_INVALID},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(SnmpSendMsg(m_session, r.src, r.dst, r.ctx, r.pdu), 0u);
        EXPECT_EQ(SnmpGetLastError(m_session), r.error);
    }
    // Nothing went out.
    ByteVec got;
    // No datagram arrives within 100 ms, so none of the rejected sends reached the wire.
    EXPECT_FALSE(m_agent->Receive(&got, &m_client, 100));
    // A live source entity is accepted and ignored.
    EXPECT_EQ(SnmpSendMsg(m_session, m_entity, m_entity, m_context, m_pdu), 2u);
    // A context as the source is still rejected, so the one datagram received next comes from the
    // accepted send.
    EXPECT_EQ(SnmpSendMsg(m_session, m_context, m_entity, m_context, m_pdu), 0u);
    EXPECT_TRUE(m_agent->Receive(&got, &m_client));
}

// Port 162 is shared by every process on the machine: wait for it to be free.
SNMPAPI_STATUS RegisterTraps(HSNMP_SESSION s, HSNMP_ENTITY src, smiUINT32 state) {
    // Retries up to 100 times, 100 ms apart, about ten seconds in all. Only TL_NOT_AVAILABLE is
    // retried; any other failure returns 0 at once.
    for (int i = 0; i < 100; ++i) {
        if (SnmpRegister(s, src, 0, 0, nullptr, state)) return 1;
        if (SnmpGetLastError(s) != SNMPAPI_TL_NOT_AVAILABLE) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

TEST_F(SnmpUdpTest, TrapsArriveOnTheTrapSocket) {
    const HSNMP_ENTITY serial = SnmpStrToEntity(m_session, "COM1");
    // Traps cannot be registered for a serial entity.
    EXPECT_EQ(SnmpRegister(m_session, serial, 0, 0, nullptr, 1), 0u);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_TL_NOT_SUPPORTED);

    ASSERT_EQ(RegisterTraps(m_session, 0, 1), 1u);
    // A second registration keeps the one trap socket.
    EXPECT_EQ(SnmpRegister(m_session, m_entity, 0, 0, nullptr, 1), 1u);
    // The trap socket is reached on port 162 of LoopbackAddress(1), not on the agent's own
    // address.
    const sockaddr_in trapPort = InetAddress(testsupport::LoopbackAddress(1), 162);
    ASSERT_TRUE(m_agent->SendTo(V1Trap(6, 17, NullBinding(1)), trapPort));
    ASSERT_TRUE(m_target.WaitFor(1));
    const Received r = Recv();
    EXPECT_EQ(r.status, 1u);
    smiINT type = 0;
    HSNMP_VBL list = 0;
    SnmpGetPduData(r.pdu, &type, nullptr, nullptr, nullptr, &list);
    EXPECT_EQ(type, SNMP_PDU_TRAP);
    EXPECT_EQ(SnmpCountVbl(list), 4u);
    char text[32];
    // The trap's source converts to the sending agent's address.
    EXPECT_EQ(SnmpEntityToStr(r.src, sizeof text, text), 1u);
    EXPECT_EQ(text, m_agentAddress);

    // State 0 closes it: a later trap is not seen.
    Free(r);
    // State 0 unregisters and closes the trap socket.
    EXPECT_EQ(SnmpRegister(m_session, 0, 0, 0, nullptr, 0), 1u);
    // The send result is not checked: with the socket closed, the trap must go unseen either way.
    m_agent->SendTo(V1Trap(0, 0, {}), trapPort);
    m_target.Settle();
    // The count is still 1, so no notification came for the later trap.
    EXPECT_EQ(m_target.m_count, 1);
    EXPECT_EQ(Recv().status, 0u);
}

}  // namespace
