// The serial transport over a virtual cable to a scripted device.

#include <chrono>

#include "platform/serial/comm_port.h"
#include "tests/snmp/serial_device.h"
#include "tests/snmp/udp_peer.h"
#include "tests/support/scratch.h"

using namespace snmptest;

namespace {

// Port 3 is what the "COM3" entity names, so mapping it to the scratch socket sends that entity to
// the device.
constexpr int kPort = 3;

class SnmpSerialTest : public EngineTest {
protected:
    void StartDevice(bool answerBreaks) {
        const std::string path = testsupport::ScratchPath("com3.sock");
        serial::SetPortPath(kPort, path);
        // The device listens on the path before the session exists, so the engine finds it on
        // first use.
        m_device = std::make_unique<CSerialDevice>(path, answerBreaks);
        ASSERT_TRUE(m_device->Ok());
        // The session's notifications go to m_target, whose count Exchange waits on.
        m_session = SnmpOpen(m_target.GetSafeHwnd(), kNotifyMsg);
        m_entity = SnmpStrToEntity(m_session, "COM3");
        m_context = Community(m_session, "public");
        Oid name("1.3.6.1.2.1.1.5");
        const smiVALUE null = NullValue();
        m_vbl = SnmpCreateVbl(m_session, &name.oid, &null);
        m_pdu = SnmpCreatePdu(m_session, SNMP_PDU_GET, 0, 0, 0, m_vbl);
        ASSERT_NE(m_pdu, 0u);
    }
    void TearDown() override {
        // The engine is torn down while the device still listens. The port mapping is cleared
        // last, so no later test reaches this socket path.
        EngineTest::TearDown();
        m_device.reset();
        serial::SetPortPath(kPort, "");
    }

    // The encoded request the engine writes for m_pdu with id.
    static ByteVec Request(int id) {
        // A GetRequest (tag 0xA0) with the request id, error status 0, error index 0 and a null
        // binding for the name OID. The id is encoded as a single octet, so it must fit one, as 2
        // does.
        return Message(0, Tlv(0xA0, Cat({Tlv(0x02, {static_cast<smiBYTE>(id)}), Tlv(0x02, {0}),
                                         Tlv(0x02, {0}), Tlv(0x30, NullBinding(5))})));
    }

    // Sends m_pdu and reads the answer: the request id or 0, and the code.
    smiUINT32 Exchange(smiUINT32* error) {
        // The notification count is taken before the send, so WaitFor waits for exactly one new
        // notification.
        const int before = m_target.m_count;
        if (SnmpSendMsg(m_session, 0, m_entity, m_context, m_pdu) == 0) {
            *error = SnmpGetLastError(m_session);
            return 0;
        }
        // Every accepted send is expected to notify once, even when the exchange then fails; the
        // failure is read from SnmpRecvMsg's last error.
        EXPECT_TRUE(m_target.WaitFor(before + 1));
        HSNMP_ENTITY src = 0, dst = 0;
        HSNMP_CONTEXT ctx = 0;
        HSNMP_PDU pdu = 0;
        const smiUINT32 id = SnmpRecvMsg(m_session, &src, &dst, &ctx, &pdu);
        *error = pdu ? 0 : SnmpGetLastError(m_session);
        if (pdu) {
            // Every handle the receive created is freed, the binding list included, so repeated
            // exchanges do not use up the session's handles.
            HSNMP_VBL list = 0;
            SnmpGetPduData(pdu, nullptr, nullptr, nullptr, nullptr, &list);
            SnmpFreeVbl(list);
            SnmpFreePdu(pdu);
            SnmpFreeContext(ctx);
            SnmpFreeEntity(src);
            SnmpFreeEntity(dst);
        }
        return id;
    }

    CNotifyCounter m_target;
    std::unique_ptr<CSerialDevice> m_device;
    HSNMP_SESSION m_session = 0;
    HSNMP_ENTITY m_entity = 0;
    HSNMP_CONTEXT m_context = 0;
    HSNMP_VBL m_vbl = 0;
    HSNMP_PDU m_pdu = 0;
};

TEST_F(SnmpSerialTest, ExchangeHandshakesOnceAndSaysGoodbye) {
    StartDevice(true);
    // Two replies are queued because a resend keeps request id 2, so both exchanges expect answers
    // for id 2.
    m_device->QueueReply(Frame(0, Message(0, Response(2, NullBinding(5)))));
    m_device->QueueReply(Frame(0, Message(0, Response(2, NullBinding(6)))));
    smiUINT32 error = 0;
    EXPECT_EQ(Exchange(&error), 2u);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(Exchange(&error), 2u);
    // Both exchanges ran over one connection: one handshake in all.
    EXPECT_EQ(m_device->Handshakes(), 1);
    ASSERT_TRUE(m_device->WaitFrames(2));
    // The first frame carries the encoded request as a type 0 frame.
    EXPECT_EQ(m_device->Frames()[0], Frame(0, Request(2)));

    // The port is held exclusively while the session is connected.
    const HSNMP_SESSION other = SnmpOpen(m_target.GetSafeHwnd(), kNotifyMsg);
    smiBYTE block[548];
    EXPECT_EQ(SnmpQuerySerialDevice(other, SnmpStrToEntity(other, "COM3"), sizeof block, block),
              SNMPAPI_TL_UNDELIVERABLE);
    SnmpClose(other);

    // Closing a connected session writes the goodbye frame, type 0xFF with no payload. The device
    // gives it no reply.
    ASSERT_EQ(SnmpClose(m_session), 1u);
    ASSERT_TRUE(m_device->WaitFrames(3));
    EXPECT_EQ(m_device->Frames()[2], Bytes({0x2E, 0x2C, 0x3A, 0xFF, 0x00, 0x00}));
}

TEST_F(SnmpSerialTest, DiscoveryQueryAndItsLimits) {
    StartDevice(true);
    ByteVec block(548);
    // The fill pattern depends on position: i*7 is cut to a byte, so i = 40 gives 280, stored as
    // 24.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<smiBYTE>(i * 7);
    m_device->QueueReply(Frame(1, block));
    m_device->QueueReply(Frame(1, block));  // to a buffer too small
    m_device->QueueReply(Frame(0, block));  // not a discovery answer
    m_device->QueueReply(Frame(1, block));
    smiBYTE buf[548] = {};
    // The replies are taken in queue order: this query gets the first, the too-small query the
    // second, the failing query the third and the last query the fourth.
    EXPECT_EQ(SnmpQuerySerialDevice(m_session, m_entity, sizeof buf, buf), 1u);
    EXPECT_EQ(ByteVec(buf, buf + sizeof buf), block);
    ASSERT_TRUE(m_device->WaitFrames(1));
    // The discovery request is a type 1 frame with an empty payload.
    EXPECT_EQ(m_device->Frames()[0], Bytes({0x2E, 0x2C, 0x3A, 0x01, 0x00, 0x00}));
    // A 500-octet buffer cannot hold the 548-octet answer. The transport code is returned
    // directly.
    EXPECT_EQ(SnmpQuerySerialDevice(m_session, m_entity, 500, buf), SNMPAPI_TL_PDU_TOO_BIG);
    EXPECT_EQ(SnmpQuerySerialDevice(m_session, m_entity, sizeof buf, buf), 0u);
    // Neither failure left octets behind.
    std::fill(std::begin(buf), std::end(buf), 0);
    EXPECT_EQ(SnmpQuerySerialDevice(m_session, m_entity, sizeof buf, buf), 1u);
    EXPECT_EQ(ByteVec(buf, buf + sizeof buf), block);
    // All four queries shared one handshake.
    EXPECT_EQ(m_device->Handshakes(), 1);
    // The query's code is not a last error; a dead entity is.
    EXPECT_EQ(SnmpGetLastError(m_session), 1u);
    // A binding-list handle passed as the entity fails, and the failure is kept as the last error.
    EXPECT_EQ(SnmpQuerySerialDevice(m_session, m_vbl, sizeof buf, buf), 0u);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_ENTITY_INVALID);
}

TEST_F(SnmpSerialTest, BrokenFramesDoNotDesynchroniseTheLine) {
    // Each broken reply is followed by a good one. Getting id 2 from the second exchange shows the
    // line is back in step.
    StartDevice(true);
    const ByteVec good = Frame(0, Message(0, Response(2, NullBinding(5))));
    struct Row {
        const char* what;
        ByteVec reply;
        smiUINT32 error;
    } rows[] = {
        {"wrong marker", Cat({Bytes({0x2E, 0x2C, 0x3B, 0, 5, 0}), ByteVec(5, 0x2E)}), 0},
        {"error frame", Frame(0xFE, ByteVec(20, 0x2E)), SNMPAPI_TL_OTHER},
        {"other type", Frame(7, ByteVec(9, 0x30)), 0},
        {"too big", Frame(0, 1500, ByteVec(1500, 0x2E)), SNMPAPI_TL_PDU_TOO_BIG},
        {"undecodable", Frame(0, Bytes({0x30, 0x03, 0x02, 0x01, 0x05})), SNMPAPI_OUTPUT_TRUNCATED},
        {"payload cut short", Frame(0, 50, ByteVec(10, 0x30)), SNMPAPI_TL_TIMEOUT},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        m_device->QueueReply(r.reply);
        m_device->QueueReply(good);
        // 99 is a marker value that Exchange must overwrite in every row.
        smiUINT32 error = 99;
        EXPECT_EQ(Exchange(&error), 0u);
        EXPECT_EQ(error, r.error);
        EXPECT_EQ(Exchange(&error), 2u);
        EXPECT_EQ(error, 0u);
    }
    // All twelve exchanges, broken or not, ran on one handshake.
    EXPECT_EQ(m_device->Handshakes(), 1);
}

TEST_F(SnmpSerialTest, SilentDeviceFailsAfterSixSeconds) {
    // This device never answers breaks, so the engine never connects.
    StartDevice(false);
    const auto start = std::chrono::steady_clock::now();
    smiUINT32 error = 0;
    EXPECT_EQ(Exchange(&error), 0u);
    EXPECT_EQ(error, SNMPAPI_TL_UNDELIVERABLE);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    // The failure must come after at least 6.1 s and before 8 s.
    EXPECT_GE(ms, 6100);
    EXPECT_LT(ms, 8000);
    // The engine may break more than once. Each break at least 400 ms after the previous one
    // counts again, hence at least one.
    EXPECT_GE(m_device->Handshakes(), 1);
    // No frame is written before a handshake succeeds.
    EXPECT_TRUE(m_device->Frames().empty());
    // Not connected: closing sends no goodbye.
    EXPECT_EQ(SnmpClose(m_session), 1u);
    // Waiting 200 ms with no frame shows that no goodbye was sent.
    EXPECT_FALSE(m_device->WaitFrames(1, 200));
}

TEST_F(SnmpSerialTest, MissingPortIsUndeliverable) {
    StartDevice(true);
    const HSNMP_ENTITY com9 = SnmpStrToEntity(m_session, "COM9");
    // Port 9 is mapped to a path where nothing listens.
    serial::SetPortPath(9, testsupport::ScratchPath("nothing-here"));
    smiBYTE buf[16];
    EXPECT_EQ(SnmpQuerySerialDevice(m_session, com9, sizeof buf, buf), SNMPAPI_TL_UNDELIVERABLE);
    serial::SetPortPath(9, "");
    // Trap registration on a serial entity is refused with TL_NOT_SUPPORTED.
    EXPECT_EQ(SnmpRegister(m_session, m_entity, 0, 0, nullptr, 1), 0u);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_TL_NOT_SUPPORTED);
}

}  // namespace
