// The BER codec: values and messages, written and read, good and bad.

#include "snmp/ber_codec.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/snmp/engine_fixture.h"

using namespace snmptest;
using snmpengine::BerCoder;

namespace {

// Failure sets *error to the coder's code and returns an empty vector. Success sets *error to 0.
ByteVec EncodeOne(const smiVALUE& v, smiUINT32* error, size_t room = 1408) {
    // room caps the output size, which lets rows force SNMPAPI_OUTPUT_TRUNCATED or allow very
    // large strings.
    std::vector<smiBYTE> buf(room);
    BerCoder coder = BerCoder::Encoder(buf.data(), buf.size());
    if (!coder.EncodeValue(v)) {
        *error = coder.Error();
        return {};
    }
    *error = 0;
    // The octets are copied out before buf, the coder's output area, is destroyed at return.
    return ByteVec(coder.Result(), coder.Result() + coder.ResultLength());
}

// "syntax:value", or "E<code>".
std::string DecodeOne(const ByteVec& bytes) {
    // The decoder reads straight from the caller's vector, so bytes must outlive the coder.
    BerCoder coder = BerCoder::Decoder(bytes.data(), bytes.size());
    smiVALUE v;
    // append, not "E" + ...: g++ 12 warns falsely (-Wrestrict) on that at -O3.
    if (!coder.DecodeValue(v)) return std::string("E").append(std::to_string(coder.Error()));
    std::string text = ValueText(v);
    // OIDs also get "#len" so rows can check the sub-identifier count. For example, 06 02 27 05
    // gives "6:0.39.5#3".
    if (v.syntax == SNMP_SYNTAX_OID) text.append("#").append(std::to_string(v.value.oid.len));
    // The decoded value may own memory, such as string octets or OID arrays, so it is freed before
    // returning.
    SnmpFreeDescriptor(v.syntax, &v.value);
    return text;
}

TEST(BerValueTest, EncodesTheShortestForms) {
    const std::string s200(200, 'a'), s300(300, 'b'), empty, s1406(1406, 'x');
    // The length octets change form at each of these sizes.
    const std::string s127(127, 'c'), s128(128, 'd'), s255(255, 'e'), s256(256, 'f');
    const std::string s65535(65535, 'g'), s65536(65536, 'h');
    // The 64K strings need more room than the default 1408.
    constexpr size_t kLarge = 70000;
    const std::string ip("\x7F\x00\x00\x01", 4);
    const unsigned char bits[] = {0xA5, 0xC0};
    smiUINT32 ids[] = {1, 3, 6, 1, 2, 1, 1, 3, 0};
    // Sub-identifier 200 is written as 81 48 (1·128 + 72). 4294967295 needs five groups, 8F FF FF
    // FF 7F.
    smiUINT32 big[] = {1, 3, 200, 4294967295u};
    smiUINT32 one[] = {1};
    // The first two sub-identifiers are written as one number, 40·first + second. With 2 as the
    // first, 80 + 4294967215 = 4294967295 still fits 32 bits, while pairOver reaches 4294967296
    // and must fail with SNMPAPI_OID_INVALID.
    smiUINT32 pairMax[] = {2, 4294967215u};
    smiUINT32 pairOver[] = {2, 4294967216u};
    auto num = [](smiUINT32 syntax, smiUINT32 u) {
        smiVALUE v;
        v.syntax = syntax;
        v.value.uNumber = u;
        return v;
    };
    auto oid = [](smiUINT32* p, smiUINT32 n) {
        smiVALUE v;
        v.syntax = SNMP_SYNTAX_OID;
        v.value.oid = {n, p};
        return v;
    };
    // The length is counted in bits. Ten bits in two octets leave 6 unused, which is the 06 after
    // the length, while bits16 leaves 0.
    smiVALUE bitsValue;
    bitsValue.syntax = SNMP_SYNTAX_BITS;
    bitsValue.value.string = {10, const_cast<smiLPBYTE>(bits)};
    smiVALUE bits16 = bitsValue;
    bits16.value.string.len = 16;
    smiVALUE c64;
    c64.syntax = SNMP_SYNTAX_CNTR64;
    // hNumber = {1, 0} is encoded as 2^32 (46 05 01 00 00 00 00), so the first half is the high 32
    // bits.
    c64.value.hNumber = {1, 0};
    smiVALUE c64max = c64;
    c64max.value.hNumber = {0xFFFFFFFF, 0xFFFFFFFF};
    smiVALUE bad;
    // Syntax 0x48 has no encoding, and encoding it must fail with SNMPAPI_MESSAGE_INVALID.
    bad.syntax = 0x48;

    // Positive integers whose top bit is set gain a leading 00: 128 is 02 02 00 80, and the
    // counter maximum takes five octets. In "too long", 1406 octets plus a tag and the length 82
    // 05 7E make 1410, more than the 1408 room.
    struct Row {
        const char* what;
        smiVALUE value;
        ByteVec bytes;
        smiUINT32 error;
        size_t room = 1408;
    } rows[] = {
        {"int 0", IntValue(0), Bytes({0x02, 0x01, 0x00}), 0},
        {"int -1", IntValue(-1), Bytes({0x02, 0x01, 0xFF}), 0},
        {"int 127", IntValue(127), Bytes({0x02, 0x01, 0x7F}), 0},
        {"int 128", IntValue(128), Bytes({0x02, 0x02, 0x00, 0x80}), 0},
        {"int -129", IntValue(-129), Bytes({0x02, 0x02, 0xFF, 0x7F}), 0},
        {"int min", IntValue(INT32_MIN), Bytes({0x02, 0x04, 0x80, 0, 0, 0}), 0},
        {"counter max", num(SNMP_SYNTAX_CNTR32, 4294967295u),
         Bytes({0x41, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}), 0},
        {"gauge 0", num(SNMP_SYNTAX_GAUGE32, 0), Bytes({0x42, 0x01, 0x00}), 0},
        {"ticks 128", num(SNMP_SYNTAX_TIMETICKS, 128), Bytes({0x43, 0x02, 0x00, 0x80}), 0},
        {"counter64 2^32", c64, Bytes({0x46, 0x05, 0x01, 0, 0, 0, 0}), 0},
        {"counter64 max", c64max,
         Bytes({0x46, 0x09, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 0},
        {"sysUpTime", oid(ids, 9), Bytes({0x06, 0x08, 0x2B, 6, 1, 2, 1, 1, 3, 0}), 0},
        {"oid groups", oid(big, 4),
         Bytes({0x06, 0x08, 0x2B, 0x81, 0x48, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}), 0},
        {"bits 10", bitsValue, Bytes({0x03, 0x03, 0x06, 0xA5, 0xC0}), 0},
        {"bits 16", bits16, Bytes({0x03, 0x03, 0x00, 0xA5, 0xC0}), 0},
        {"null", NullValue(), Bytes({0x05, 0x00}), 0},
        {"empty string", OctetsValue(empty), Bytes({0x04, 0x00}), 0},
        {"ip", OctetsValue(ip, SNMP_SYNTAX_IPADDR), Bytes({0x40, 4, 0x7F, 0, 0, 1}), 0},
        {"127 octets", OctetsValue(s127), Cat({Bytes({0x04, 0x7F}), ByteVec(127, 'c')}), 0},
        {"128 octets", OctetsValue(s128), Cat({Bytes({0x04, 0x81, 0x80}), ByteVec(128, 'd')}), 0},
        {"200 octets", OctetsValue(s200), Cat({Bytes({0x04, 0x81, 0xC8}), ByteVec(200, 'a')}), 0},
        {"255 octets", OctetsValue(s255), Cat({Bytes({0x04, 0x81, 0xFF}), ByteVec(255, 'e')}), 0},
        {"256 octets", OctetsValue(s256), Cat({Bytes({0x04, 0x82, 0x01, 0x00}), ByteVec(256, 'f')}),
         0},
        {"65535 octets", OctetsValue(s65535),
         Cat({Bytes({0x04, 0x82, 0xFF, 0xFF}), ByteVec(65535, 'g')}), 0, kLarge},
        {"65536 octets", OctetsValue(s65536),
         Cat({Bytes({0x04, 0x83, 0x01, 0x00, 0x00}), ByteVec(65536, 'h')}), 0, kLarge},
        {"300 octets", OctetsValue(s300), Cat({Bytes({0x04, 0x82, 0x01, 0x2C}), ByteVec(300, 'b')}),
         0},
        {"first pair at 32 bits", oid(pairMax, 2),
         Bytes({0x06, 0x05, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}), 0},
        {"first pair past 32 bits", oid(pairOver, 2), {}, SNMPAPI_OID_INVALID},
        {"one sub-identifier", oid(one, 1), {}, SNMPAPI_OID_INVALID},
        {"unknown syntax", bad, {}, SNMPAPI_MESSAGE_INVALID},
        {"too long", OctetsValue(s1406), {}, SNMPAPI_OUTPUT_TRUNCATED},
    };
    // Each row is checked for both its error and its exact octets. Failing rows expect no octets
    // at all.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        smiUINT32 error = 0;
        const ByteVec out = EncodeOne(r.value, &error, r.room);
        // Both the error code and the octets are compared even for failing rows, which must leave
        // the output empty.
        EXPECT_EQ(error, r.error);
        EXPECT_EQ(out, r.bytes);
        // Everything written reads back as the same value.
        if (!r.error) {
            smiUINT32 again = 0;
            const std::string text = DecodeOne(out);
            // rfind with position 0 tests whether the text starts with 'E', the error form
            // DecodeOne produces.
            ASSERT_EQ(text.rfind('E', 0), std::string::npos) << text;
            BerCoder coder = BerCoder::Decoder(out.data(), out.size());
            smiVALUE v;
            ASSERT_TRUE(coder.DecodeValue(v));
            // Re-encoding the decoded value proves the decoder keeps enough to reproduce the
            // shortest form, for example a BITS length of 10 rather than 16.
            EXPECT_EQ(EncodeOne(v, &again, r.room), out);
            SnmpFreeDescriptor(v.syntax, &v.value);
        }
    }
}

TEST(BerValueTest, DecodesWithinBounds) {
    // The length 0x41 covers 65 content octets: 0x2B followed by 1 to 64. 0x2B splits into 1.3, so
    // the OID has 66 sub-identifiers, the "#66" checked below.
    ByteVec longOid{0x06, 0x41, 0x2B};
    for (int i = 0; i < 64; ++i) longOid.push_back(static_cast<smiBYTE>(i + 1));
    // The split of the first octet follows 40·first + second. 0x27 = 39 gives 0.39, 0x4F = 79
    // gives 1.39, and 81 48 = 200 gives 2.120, since a first value of 2 takes everything from 80
    // up.
    struct Row {
        const char* what;
        ByteVec bytes;
        std::string result;
    } rows[] = {
        {"five-octet -1", Bytes({0x02, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}), "2:-1"},
        {"five octets, no zero", Bytes({0x02, 0x05, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), "E11"},
        {"six octets", Bytes({0x02, 0x06, 0, 0, 0, 0, 0, 1}), "E11"},
        {"negative", Bytes({0x02, 0x02, 0xFF, 0x7F}), "2:-129"},
        {"empty integer", Bytes({0x02, 0x00}), "E11"},
        {"unsigned first octet", Bytes({0x41, 0x01, 0xFF}), "41:255"},
        {"counter max", Bytes({0x41, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}), "41:4294967295"},
        {"counter64 nine", Bytes({0x46, 0x09, 0, 0, 0, 0, 1, 0, 0, 0, 0}), "46:4294967296"},
        {"counter64 ten", Bytes({0x46, 0x0A, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}), "E11"},
        {"four length octets", Bytes({0x02, 0x84, 0, 0, 0, 1, 5}), "2:5"},
        {"five length octets", Bytes({0x02, 0x85, 0, 0, 0, 0, 1, 5}), "E11"},
        {"huge length", Bytes({0x04, 0x84, 0xFF, 0xFF, 0xFF, 0xFF, 1}), "E11"},
        {"length past the end", Bytes({0x04, 0x05, 'a', 'b'}), "E11"},
        {"length octets missing", Bytes({0x04, 0x82, 0x01}), "E11"},
        {"no length", Bytes({0x04}), "E11"},
        {"nothing", {}, "E11"},
        {"high tag number", Bytes({0x1F, 0x01, 0x00}), "E19"},
        {"unknown tag", Bytes({0x48, 0x01, 0x00}), "E19"},
        {"null with content", Bytes({0x05, 0x01, 0x00}), "E19"},
        {"oid split 0", Bytes({0x06, 0x02, 0x27, 0x05}), "6:0.39.5#3"},
        {"oid split 1", Bytes({0x06, 0x01, 0x4F}), "6:1.39#2"},
        {"oid split 2", Bytes({0x06, 0x02, 0x81, 0x48}), "6:2.120#2"},
        {"oid 65 sub-identifiers", longOid, ""},
        {"empty oid", Bytes({0x06, 0x00}), "E11"},
        {"oid cut in a group", Bytes({0x06, 0x02, 0x2B, 0x81}), "E11"},
        {"sub-identifier at 32 bits", Bytes({0x06, 0x06, 0x2B, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}),
         "6:1.3.4294967295#3"},
        {"sub-identifier past 32 bits", Bytes({0x06, 0x06, 0x2B, 0x90, 0x80, 0x80, 0x80, 0x00}),
         "E11"},
        {"leading zero groups stay in 32 bits",
         Bytes({0x06, 0x07, 0x2B, 0x80, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}), "6:1.3.4294967295#3"},
        {"first number past 32 bits", Bytes({0x06, 0x05, 0x90, 0x80, 0x80, 0x80, 0x00}), "E11"},
        {"bits", Bytes({0x03, 0x03, 0x06, 0xA5, 0xC0}), "3:10bA5C0"},
        {"bits unused 8", Bytes({0x03, 0x02, 0x08, 0xFF}), "E19"},
        {"empty bits", Bytes({0x03, 0x01, 0x00}), "3:0b"},
        {"indefinite string", Bytes({0x04, 0x80, 'h', 'i', 0x00, 0x00}), "4:6869"},
        {"indefinite, no end", Bytes({0x04, 0x80, 'h', 'i'}), "E11"},
        {"exception", Bytes({0x81, 0x00}), "81:"},
    };
    // Each row's bytes are decoded alone. An error row's text is "E" followed by the code.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::string got = DecodeOne(r.bytes);
        // An empty expected result marks the long OID. Its text is too long to spell out, so only
        // the sub-identifier count at the end is compared.
        if (r.result.empty()) {
            EXPECT_EQ(got.substr(got.size() - 3), "#66");
        } else {
            EXPECT_EQ(got, r.result);
        }
    }
}

class BerMessageTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_session = SnmpOpen(0, 0);
        // A zero entity would make every encode below fail, so the assertion stops the test early.
        m_entity = SnmpStrToEntity(m_session, "127.0.0.1");
        ASSERT_NE(m_entity, 0u);
    }

    ByteVec Encode(HSNMP_CONTEXT ctx, HSNMP_PDU pdu, smiUINT32* error) {
        smiOCTETS out;
        // SnmpEncodeMsg returns the message length, or 0 on failure. On failure, the session's
        // last error becomes *error.
        const SNMPAPI_STATUS n = SnmpEncodeMsg(m_session, 0, m_entity, ctx, pdu, &out);
        *error = n ? 0 : SnmpGetLastError(m_session);
        if (!n) return {};
        // The returned count must match the length in the output descriptor.
        EXPECT_EQ(n, out.len);
        ByteVec bytes(out.ptr, out.ptr + out.len);
        // The engine's output buffer is copied and then freed through the descriptor, so the
        // caller holds only the vector.
        SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &out);
        return bytes;
    }

    // 0 on success with *pdu and *ctx set, else the error.
    smiUINT32 Decode(const ByteVec& bytes, HSNMP_CONTEXT* ctx, HSNMP_PDU* pdu,
                     smiUINT32* length = nullptr) {
        smiOCTETS in;
        in.len = static_cast<smiUINT32>(bytes.size());
        // The vector's octets are passed without copying. The const_cast only satisfies the
        // descriptor type.
        in.ptr = const_cast<smiLPBYTE>(bytes.data());
        // The source and destination entities are not wanted and are passed as null.
        const SNMPAPI_STATUS n = SnmpDecodeMsg(m_session, nullptr, nullptr, ctx, pdu, &in);
        // The raw return is stored even on failure, where it is 0.
        if (length) *length = n;
        return n ? 0 : SnmpGetLastError(m_session);
    }

    HSNMP_SESSION m_session = 0;
    HSNMP_ENTITY m_entity = 0;
};

// The request id written is 2 though 0 was passed when the PDU was made, and decoding reads back
// 2.
TEST_F(BerMessageTest, GetRequestEncodesByteForByte) {
    Oid name("1.3.6.1.2.1.1.3.0");
    const smiVALUE null = NullValue();
    const HSNMP_VBL vbl = SnmpCreateVbl(m_session, &name.oid, &null);
    const HSNMP_PDU pdu = SnmpCreatePdu(m_session, SNMP_PDU_GET, 0, 0, 0, vbl);
    const HSNMP_CONTEXT ctx = Community(m_session, "public");
    smiUINT32 error = 0;
    const ByteVec bytes = Encode(ctx, pdu, &error);
    EXPECT_EQ(error, 0u);
    // The outer length 0x26 = 38 plus the two header octets gives 40, the length the decode must
    // report.
    EXPECT_EQ(bytes, Bytes({0x30, 0x26, 0x02, 0x01, 0x00, 0x04, 0x06, 'p',  'u',  'b',
                            'l',  'i',  'c',  0xA0, 0x19, 0x02, 0x01, 0x02, 0x02, 0x01,
                            0x00, 0x02, 0x01, 0x00, 0x30, 0x0E, 0x30, 0x0C, 0x06, 0x08,
                            0x2B, 0x06, 0x01, 0x02, 0x01, 0x01, 0x03, 0x00, 0x05, 0x00}));

    // It reads back as the same message.
    HSNMP_CONTEXT c2 = 0;
    HSNMP_PDU p2 = 0;
    smiUINT32 length = 0;
    // Decoding is expected to use every one of the 40 octets.
    ASSERT_EQ(Decode(bytes, &c2, &p2, &length), 0u);
    EXPECT_EQ(length, 40u);
    smiINT type = 0;
    smiINT32 id = 0;
    HSNMP_VBL list = 0;
    // SnmpGetPduData returns 1 on success. The null outputs skip error status and index.
    ASSERT_EQ(SnmpGetPduData(p2, &type, &id, nullptr, nullptr, &list), 1u);
    EXPECT_EQ(type, SNMP_PDU_GET);
    EXPECT_EQ(id, 2);
    // "5:" is the text of a NULL value with no content.
    EXPECT_EQ(BindingTexts(list), std::vector<std::string>{"1.3.6.1.2.1.1.3.0=5:"});
    smiOCTETS community;
    ASSERT_EQ(SnmpContextToStr(c2, &community), 1u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(community.ptr), community.len), "public");
    SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &community);
    // Re-encoding the decoded context and PDU must reproduce the original octets exactly.
    EXPECT_EQ(Encode(c2, p2, &error), bytes);

    // Encoding failures: no list, a bad name, an unknown type, a foreign context.
    const HSNMP_PDU noList = SnmpCreatePdu(m_session, SNMP_PDU_GET, 0, 0, 0, 0);
    // An encode of a PDU without a binding list must fail with SNMPAPI_ALLOC_ERROR.
    Encode(ctx, noList, &error);
    EXPECT_EQ(error, SNMPAPI_ALLOC_ERROR);
    // A name with a single sub-identifier fails like the "one sub-identifier" value row.
    Oid shortName("1");
    const HSNMP_VBL badName = SnmpCreateVbl(m_session, &shortName.oid, &null);
    Encode(ctx, SnmpCreatePdu(m_session, SNMP_PDU_GET, 0, 0, 0, badName), &error);
    EXPECT_EQ(error, SNMPAPI_OID_INVALID);
    // 0xA8 is not a PDU type the encoder accepts.
    Encode(ctx, SnmpCreatePdu(m_session, 0xA8, 0, 0, 0, vbl), &error);
    EXPECT_EQ(error, SNMPAPI_MESSAGE_INVALID);
    // A context made on a different session is refused with SNMPAPI_ENTITY_INVALID.
    const HSNMP_SESSION other = SnmpOpen(0, 0);
    Encode(Community(other, "x"), pdu, &error);
    EXPECT_EQ(error, SNMPAPI_ENTITY_INVALID);
}

// Request ids and error fields either side of one content octet, written by
// the engine and read back through it, each position on its own.
TEST_F(BerMessageTest, PduNumbersCrossTheOneOctetFormExactly) {
    // Each row gives the fewest content octets for n. 128 and 255 need a leading 00, while -128
    // still fits in one octet (80).
    struct Row {
        smiINT32 n;
        ByteVec content;
    } rows[] = {
        {1, Bytes({0x01})},
        {127, Bytes({0x7F})},
        {128, Bytes({0x00, 0x80})},
        {-1, Bytes({0xFF})},
        {-128, Bytes({0x80})},
        {-129, Bytes({0xFF, 0x7F})},
        {255, Bytes({0x00, 0xFF})},
        {INT32_MAX, Bytes({0x7F, 0xFF, 0xFF, 0xFF})},
        {INT32_MIN, Bytes({0x80, 0x00, 0x00, 0x00})},
    };
    Oid name("1.3.6.1.2.1.1.3.0");
    const smiVALUE null = NullValue();
    const HSNMP_CONTEXT ctx = Community(m_session, "public");
    // Every message carries the same one binding, 1.3.6.1.2.1.1.3.0 with NULL.
    const ByteVec binding = Tlv(
        0x30, Tlv(0x30, Cat({Tlv(0x06, Bytes({0x2B, 6, 1, 2, 1, 1, 3, 0})), Bytes({0x05, 0x00})})));
    for (const Row& r : rows) {
        // Field 0 is the request id, 1 the error status, 2 the error index. The fields not under
        // test hold 9, 0 and 0.
        for (int field = 0; field < 3; ++field) {
            SCOPED_TRACE(std::to_string(r.n) + " in field " + std::to_string(field));
            // The id is 9 when it is not under test, so its expected content is the single octet
            // 09.
            const smiINT32 id = field == 0 ? r.n : 9;
            const smiINT status = field == 1 ? r.n : 0;
            const smiINT index = field == 2 ? r.n : 0;
            const HSNMP_VBL vbl = SnmpCreateVbl(m_session, &name.oid, &null);
            const HSNMP_PDU pdu =
                SnmpCreatePdu(m_session, SNMP_PDU_RESPONSE, id, status, index, vbl);
            smiUINT32 error = 0;
            const ByteVec bytes = Encode(ctx, pdu, &error);
            EXPECT_EQ(error, 0u);
            // A zero integer is written as the one content octet 00.
            const ByteVec other = Bytes({0x00});
            EXPECT_EQ(
                bytes,
                Message(0, Tlv(0xA2, Cat({Tlv(0x02, field == 0 ? r.content : Bytes({9})),
                                          Tlv(0x02, field == 1 ? r.content : other),
                                          Tlv(0x02, field == 2 ? r.content : other), binding}))));
            HSNMP_CONTEXT c2 = 0;
            HSNMP_PDU p2 = 0;
            ASSERT_EQ(Decode(bytes, &c2, &p2), 0u);
            smiINT32 gotId = 0;
            smiINT gotStatus = 0, gotIndex = 0;
            HSNMP_VBL list = 0;
            ASSERT_EQ(SnmpGetPduData(p2, nullptr, &gotId, &gotStatus, &gotIndex, &list), 1u);
            EXPECT_EQ(gotId, id);
            EXPECT_EQ(gotStatus, status);
            EXPECT_EQ(gotIndex, index);
            // Every handle made in the iteration is freed in the same iteration, so the 27 passes
            // don't accumulate handles.
            SnmpFreeVbl(list);
            SnmpFreePdu(p2);
            SnmpFreeContext(c2);
            SnmpFreePdu(pdu);
            SnmpFreeVbl(vbl);
        }
    }
}

// Encoded messages may be held at once and freed in any order, from any
// thread: each keeps its own octets until it is freed.
TEST_F(BerMessageTest, EncodedMessagesHeldAtOnceKeepTheirOwnOctets) {
    // This name has no trailing .0, unlike the other tests.
    Oid name("1.3.6.1.2.1.1.3");
    const smiVALUE null = NullValue();
    const HSNMP_VBL vbl = SnmpCreateVbl(m_session, &name.oid, &null);
    const HSNMP_CONTEXT ctx = Community(m_session, "public");
    // The id is written as a single octet, which holds only for ids up to 127. The test uses 11 to
    // 17.
    auto expected = [&](int id) {
        return Message(0, Tlv(0xA0, Cat({Tlv(0x02, {static_cast<smiBYTE>(id)}), Tlv(0x02, {0}),
                                         Tlv(0x02, {0}), Tlv(0x30, NullBinding(3))})));
    };
    // An ASSERT inside the lambda returns only from the lambda. The test goes on and the later
    // comparisons report the failure.
    auto encode = [&](int id, smiOCTETS* out) {
        const HSNMP_PDU pdu = SnmpCreatePdu(m_session, SNMP_PDU_GET, id, 0, 0, vbl);
        ASSERT_NE(SnmpEncodeMsg(m_session, 0, m_entity, ctx, pdu, out), 0u);
        SnmpFreePdu(pdu);
    };
    auto octets = [](const smiOCTETS& o) { return ByteVec(o.ptr, o.ptr + o.len); };
    // Three encoded outputs are alive together, and each must keep its own octets.
    smiOCTETS held[3];
    encode(11, &held[0]);
    encode(12, &held[1]);
    encode(13, &held[2]);
    EXPECT_EQ(octets(held[0]), expected(11));
    EXPECT_EQ(octets(held[1]), expected(12));
    EXPECT_EQ(octets(held[2]), expected(13));
    // Freed out of order, one on another thread, while the others are read.
    SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &held[1]);
    // Joining at once makes the free finish before the next check reads held[0].
    std::thread([&] { SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &held[0]); }).join();
    // Freeing a descriptor clears its pointer.
    EXPECT_EQ(held[0].ptr, nullptr);
    smiOCTETS again[2];
    // New encodes after the frees must not disturb held[2], which is still in use.
    encode(14, &again[0]);
    encode(15, &again[1]);
    EXPECT_EQ(octets(held[2]), expected(13));
    EXPECT_EQ(octets(again[0]), expected(14));
    EXPECT_EQ(octets(again[1]), expected(15));
    for (smiOCTETS& o : again) SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &o);
    SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &held[2]);
    // A failed encode gives nothing out and leaves later ones whole.
    const HSNMP_PDU noList = SnmpCreatePdu(m_session, SNMP_PDU_GET, 0, 0, 0, 0);
    smiOCTETS none;
    // The failed encode returns 0, and none is never freed because nothing was given out.
    EXPECT_EQ(SnmpEncodeMsg(m_session, 0, m_entity, ctx, noList, &none), 0u);
    encode(16, &again[0]);
    encode(17, &again[1]);
    EXPECT_EQ(octets(again[0]), expected(16));
    EXPECT_EQ(octets(again[1]), expected(17));
    for (smiOCTETS& o : again) SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &o);
}

TEST_F(BerMessageTest, MessageStructureIsChecked) {
    // The fixture-built response message with two bindings is the base that the damaged variants
    // below are made from.
    const ByteVec good = Message(0, Response(5, Bindings(2)));
    ByteVec trailingInside = good;
    // Raising the outer length by one and appending a zero octet leaves one stray octet inside the
    // sequence after the PDU. This works because good's outer length is a single octet.
    trailingInside[1] += 1;
    trailingInside.push_back(0x00);
    // The outer header becomes 30 80 with indefinite length, and 00 00 is appended as the
    // end-of-contents marker. The rest of good is kept unchanged.
    ByteVec indefinite =
        Cat({Bytes({0x30, 0x80}), ByteVec(good.begin() + 2, good.end()), Bytes({0x00, 0x00})});
    // The ending 00 01 is not an end-of-contents marker, so the message is invalid rather than
    // truncated.
    ByteVec badEnd = indefinite;
    badEnd.back() = 0x01;
    // The length claims 5 octets more than exist, which is reported as truncation, not as invalid
    // structure.
    ByteVec pastEnd = good;
    pastEnd[1] += 5;
    // Each of these messages breaks one structural rule: a wrong tag for the version, community,
    // PDU type, request id, binding name or list.
    const ByteVec wrongVersionTag =
        Tlv(0x30, Cat({Tlv(0x04, {0}), Tlv(0x04, {'p'}), Response(5, Bindings(1))}));
    const ByteVec intCommunity =
        Tlv(0x30, Cat({Tlv(0x02, {0}), Tlv(0x02, {'p'}), Response(5, Bindings(1))}));
    const ByteVec badType = Message(0, Tlv(0xA8, {}));
    const ByteVec badRequestId =
        Message(0, Tlv(0xA2, Cat({Tlv(0x04, {1}), Tlv(0x02, {0}), Tlv(0x02, {0}), Tlv(0x30, {})})));
    const ByteVec bindingNotOid =
        Message(0, Response(5, Tlv(0x30, Cat({Tlv(0x04, {1}), Bytes({0x05, 0x00})}))));
    const ByteVec listNotSequence =
        Message(0, Tlv(0xA2, Cat({Tlv(0x02, {1}), Tlv(0x02, {0}), Tlv(0x02, {0}), Tlv(0x31, {})})));

    // The limits are exact: 32 bindings and a 256-octet community decode, while 33 and 257 fail
    // with SNMPAPI_OUTPUT_TRUNCATED. Only version 0 is accepted.
    struct Row {
        const char* what;
        ByteVec bytes;
        smiUINT32 error;
        size_t bindings;
    } rows[] = {
        {"good", good, 0, 2},
        {"32 bindings", Message(0, Response(5, Bindings(32))), 0, 32},
        {"33 bindings", Message(0, Response(5, Bindings(33))), SNMPAPI_OUTPUT_TRUNCATED, 0},
        {"community 256", Message(0, Response(5, Bindings(1)), std::string(256, 'c')), 0, 1},
        {"community 257", Message(0, Response(5, Bindings(1)), std::string(257, 'c')),
         SNMPAPI_OUTPUT_TRUNCATED, 0},
        {"version 1", Message(1, Response(5, Bindings(1))), SNMPAPI_MESSAGE_INVALID, 0},
        {"trailing octets inside", trailingInside, SNMPAPI_MESSAGE_INVALID, 0},
        {"indefinite, 00 00", indefinite, 0, 2},
        {"indefinite, 00 01", badEnd, SNMPAPI_MESSAGE_INVALID, 0},
        {"length past the end", pastEnd, SNMPAPI_OUTPUT_TRUNCATED, 0},
        {"cut short", ByteVec(good.begin(), good.end() - 3), SNMPAPI_OUTPUT_TRUNCATED, 0},
        {"not a sequence", Tlv(0x31, {}), SNMPAPI_MESSAGE_INVALID, 0},
        {"version not an integer", wrongVersionTag, SNMPAPI_MESSAGE_INVALID, 0},
        {"community not octets", intCommunity, SNMPAPI_MESSAGE_INVALID, 0},
        {"unknown pdu", badType, SNMPAPI_MESSAGE_INVALID, 0},
        {"request id not an integer", badRequestId, SNMPAPI_MESSAGE_INVALID, 0},
        {"binding name not an oid", bindingNotOid, SNMPAPI_MESSAGE_INVALID, 0},
        {"list not a sequence", listNotSequence, SNMPAPI_MESSAGE_INVALID, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The handles are preset to 7, so the check on failure proves the decoder itself set them
        // to 0.
        HSNMP_CONTEXT ctx = 7;
        HSNMP_PDU pdu = 7;
        smiUINT32 length = 0;
        EXPECT_EQ(Decode(r.bytes, &ctx, &pdu, &length), r.error);
        if (r.error) {
            EXPECT_EQ(ctx, 0u);
            EXPECT_EQ(pdu, 0u);
            continue;
        }
        // The reported length must count every octet, including the indefinite form's two end
        // octets.
        EXPECT_EQ(length, r.bytes.size());
        HSNMP_VBL list = 0;
        ASSERT_EQ(SnmpGetPduData(pdu, nullptr, nullptr, nullptr, nullptr, &list), 1u);
        EXPECT_EQ(SnmpCountVbl(list), r.bindings);
        SnmpFreeVbl(list);
        SnmpFreePdu(pdu);
        SnmpFreeContext(ctx);
    }
    // Failures left no handles behind: the whole table is still free.
    std::vector<HSNMP_VBL> lists;
    // The assertion streams i, so a shortage of handles shows at which create it happened.
    for (int i = 0; i < 61; ++i) {
        lists.push_back(SnmpCreateVbl(m_session, nullptr, nullptr));
        ASSERT_NE(lists.back(), 0u) << i;
    }
}

TEST_F(BerMessageTest, V1TrapsArriveAsV2Traps) {
    // Two NULL bindings for the coldStart row.
    const ByteVec two = Cat({NullBinding(5), NullBinding(6)});
    // Each converted list starts with sysUpTime.0 as TimeTicks (syntax 43) and then snmpTrapOID.0,
    // and ends with the enterprise binding. For example, generic 0 gives 1.3.6.1.6.3.1.1.5.1, and
    // enterpriseSpecific 17 gives the enterprise followed by .0.17.
    struct Row {
        const char* what;
        ByteVec bytes;
        std::vector<std::string> bindings;
    } rows[] = {
        {"coldStart",
         V1Trap(0, 0, two),
         {"1.3.6.1.2.1.1.3.0=43:1234", "1.3.6.1.6.3.1.1.4.1.0=6:1.3.6.1.6.3.1.1.5.1",
          "1.3.6.1.2.1.1.5=5:", "1.3.6.1.2.1.1.6=5:", "1.3.6.1.6.3.1.1.4.3.0=6:1.3.6.1.4.1.99"}},
        {"authenticationFailure",
         V1Trap(4, 0, {}),
         {"1.3.6.1.2.1.1.3.0=43:1234", "1.3.6.1.6.3.1.1.4.1.0=6:1.3.6.1.6.3.1.1.5.5",
          "1.3.6.1.6.3.1.1.4.3.0=6:1.3.6.1.4.1.99"}},
        {"enterpriseSpecific 17",
         V1Trap(6, 17, NullBinding(1)),
         {"1.3.6.1.2.1.1.3.0=43:1234", "1.3.6.1.6.3.1.1.4.1.0=6:1.3.6.1.4.1.99.0.17",
          "1.3.6.1.2.1.1.1=5:", "1.3.6.1.6.3.1.1.4.3.0=6:1.3.6.1.4.1.99"}},
        {"generic 9",
         V1Trap(9, 0, {}),
         {"1.3.6.1.2.1.1.3.0=43:1234", "1.3.6.1.6.3.1.1.4.1.0=6:1.3.6.1.6.3.1.1.5.0",
          "1.3.6.1.6.3.1.1.4.3.0=6:1.3.6.1.4.1.99"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        HSNMP_CONTEXT ctx = 0;
        HSNMP_PDU pdu = 0;
        ASSERT_EQ(Decode(r.bytes, &ctx, &pdu), 0u);
        // Status and index start at 9 so the zero checks prove the decoder wrote them.
        smiINT type = 0, status = 9, index = 9;
        smiINT32 id = 0;
        HSNMP_VBL list = 0;
        ASSERT_EQ(SnmpGetPduData(pdu, &type, &id, &status, &index, &list), 1u);
        EXPECT_EQ(type, SNMP_PDU_TRAP);
        // The converted trap must carry request id 1.
        EXPECT_EQ(id, 1);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(index, 0);
        EXPECT_EQ(BindingTexts(list), r.bindings);
        SnmpFreeVbl(list);
        SnmpFreePdu(pdu);
        SnmpFreeContext(ctx);
    }
    // 32 received bindings: the conversion keeps the first 32 in all.
    HSNMP_CONTEXT ctx = 0;
    HSNMP_PDU pdu = 0;
    // Decoding succeeds instead of failing like the 33-binding response, even though the
    // conversion adds bindings of its own.
    ASSERT_EQ(Decode(V1Trap(0, 0, Bindings(32)), &ctx, &pdu), 0u);
    HSNMP_VBL list = 0;
    // The return is not checked here. On failure, list stays 0 and the count below fails.
    SnmpGetPduData(pdu, nullptr, nullptr, nullptr, nullptr, &list);
    EXPECT_EQ(SnmpCountVbl(list), 32u);
}

}  // namespace
