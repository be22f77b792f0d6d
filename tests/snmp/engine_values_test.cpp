// Entities, contexts, object identifiers, binding lists and PDUs.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/snmp/engine_fixture.h"

using namespace snmptest;

namespace {

// Each test gets a started engine and one open session in m_session.
class SnmpValuesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_session = SnmpOpen(0, 0);
        ASSERT_NE(m_session, 0u);
    }
    HSNMP_SESSION m_session = 0;
};

TEST_F(SnmpValuesTest, EntityTextsChooseTheTransport) {
    // Accepted forms are dotted IPv4, COM1 to COM3 with or without a trailing colon, and IPX as
    // hex network digits, a '-' or ':' and 12 node digits. Lowercase IPX comes back in uppercase,
    // and 123 comes back as 00001230. All-zero addresses are accepted but cannot be converted
    // back.
    struct Row {
        const char* text;
        smiUINT32 error;   // 0: accepted
        const char* back;  // SnmpEntityToStr
        smiUINT32 backError;
    } rows[] = {
        {"10.0.0.7", 0, "10.0.0.7", 0},
        {"10.1.2.3", 0, "10.1.2.3", 0},
        {"0.0.0.0", 0, "0.0.0.0", SNMPAPI_ENTITY_UNKNOWN},
        {"COM2", 0, "COM2", 0},
        {"COM1:", 0, "COM1", 0},
        {"COM10", SNMPAPI_ENTITY_UNKNOWN, nullptr, 0},
        {"COM", SNMPAPI_ENTITY_UNKNOWN, nullptr, 0},
        {"com2", SNMPAPI_ENTITY_UNKNOWN, nullptr, 0},  // not COM: read as IPX
        {"printhost", SNMPAPI_ENTITY_UNKNOWN, nullptr, 0},
        {"0000000A-00C0FFEE0001", 0, "0000000A-00C0FFEE0001", 0},
        {"0000000a:00c0ffee0001", 0, "0000000A-00C0FFEE0001", 0},
        {"123-00C0FFEE0001", 0, "00001230-00C0FFEE0001", 0},  // odd digits shift
        {"0-000000000000", 0, "00000000-000000000000", SNMPAPI_ENTITY_UNKNOWN},
        {"0A-00C0FFEE", SNMPAPI_ENTITY_UNKNOWN, nullptr, 0},           // 11 characters
        {"00000000A-00C0FFEE01", SNMPAPI_ENTITY_UNKNOWN, nullptr, 0},  // 9-digit network
        {"0000000A_00C0FFEE0001", SNMPAPI_ENTITY_UNKNOWN, nullptr, 0},
        {"0000000G-00C0FFEE0001", SNMPAPI_ENTITY_UNKNOWN, nullptr, 0},
    };
    // An accepted text must convert back to the expected form. A refused one makes no handle and
    // leaves its error on the session.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const HSNMP_ENTITY e = SnmpStrToEntity(m_session, r.text);
        if (r.error) {
            EXPECT_EQ(e, 0u);
            EXPECT_EQ(SnmpGetLastError(m_session), r.error);
            continue;
        }
        ASSERT_NE(e, 0u);
        char buf[64] = {};
        EXPECT_EQ(SnmpEntityToStr(e, sizeof buf, buf), r.backError ? 0u : 1u);
        if (r.backError) {
            EXPECT_EQ(SnmpGetLastError(0), r.backError);
        }
        EXPECT_STREQ(buf, r.back);
        EXPECT_EQ(SnmpFreeEntity(e), 1u);
    }
}

TEST_F(SnmpValuesTest, EntityTextNeedsRoom) {
    const HSNMP_ENTITY ipx = SnmpStrToEntity(m_session, "0000000A-00C0FFEE0001");
    const HSNMP_ENTITY udp = SnmpStrToEntity(m_session, "10.1.2.3");
    const HSNMP_ENTITY com = SnmpStrToEntity(m_session, "COM3");
    char buf[32];
    EXPECT_EQ(SnmpEntityToStr(ipx, 21, buf), 0u);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_OUTPUT_TRUNCATED);
    EXPECT_EQ(SnmpEntityToStr(ipx, 22, buf), 1u);
    EXPECT_EQ(SnmpEntityToStr(udp, 8, buf), 0u);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_OUTPUT_TRUNCATED);
    EXPECT_EQ(SnmpEntityToStr(udp, 9, buf), 1u);
    EXPECT_EQ(SnmpEntityToStr(com, 4, buf), 0u);
    // With room for only COM3's four characters the call fails, but it still leaves them in the
    // buffer, unterminated.
    EXPECT_EQ(std::string(buf, 4), "COM3");
    // A session handle is not an entity, and 99 is not an open session.
    EXPECT_EQ(SnmpEntityToStr(m_session, sizeof buf, buf), 0u);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_ENTITY_INVALID);
    EXPECT_EQ(SnmpStrToEntity(99, "10.0.0.1"), 0u);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_SESSION_INVALID);
}

TEST_F(SnmpValuesTest, ContextsHoldUpTo256Octets) {
    // One more than the 256-octet limit, so each row can take a prefix of it.
    const std::string big(257, 'c');
    struct Row {
        size_t len;
        smiUINT32 error;
    } rows[] = {
        {1, 0}, {6, 0}, {256, 0}, {257, SNMPAPI_OUTPUT_TRUNCATED}, {0, SNMPAPI_CONTEXT_INVALID}};
    // Lengths 1 to 256 are accepted; 257 is refused as truncated, and an empty context as invalid.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.len);
        const HSNMP_CONTEXT c = Community(m_session, big.substr(0, r.len));
        if (r.error) {
            EXPECT_EQ(c, 0u);
            EXPECT_EQ(SnmpGetLastError(m_session), r.error);
            continue;
        }
        ASSERT_NE(c, 0u);
        smiOCTETS back;
        ASSERT_EQ(SnmpContextToStr(c, &back), 1u);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(back.ptr), back.len), big.substr(0, r.len));
        // Freeing the returned octets sets their pointer to null.
        SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &back);
        EXPECT_EQ(back.ptr, nullptr);
        EXPECT_EQ(SnmpFreeContext(c), 1u);
    }
    // A null octets pointer is refused the same way as an empty context.
    EXPECT_EQ(SnmpStrToContext(m_session, nullptr), 0u);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_CONTEXT_INVALID);
}

TEST_F(SnmpValuesTest, DottedTextToIdentifier) {
    struct Row {
        const char* text;
        smiUINT32 count;  // 0: refused with 9
        const char* back;
    } rows[] = {
        {"1.3.6.1.2.1.1.5.0", 9, "1.3.6.1.2.1.1.5.0"},
        {"7", 1, "7"},
        {".1.3", 2, "1.3"},
        {"1..3", 3, "1.0.3"},
        {"1.3.", 3, "1.3.0"},
        {"1.3.6.4294967295", 4, "1.3.6.4294967295"},
        {"1.3.x", 0, nullptr},
        {"x", 0, nullptr},
        {"", 0, nullptr},
        {"1.3 ", 0, nullptr},
        {"-1.3", 0, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        smiOID oid;
        // The return is the count of subidentifiers. A leading dot is skipped, an empty part reads
        // as 0 (1..3 gives 1.0.3), and a trailing dot adds a 0. Letters, spaces, a sign or empty
        // text are refused.
        EXPECT_EQ(SnmpStrToOid(r.text, &oid), r.count);
        if (!r.count) {
            EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_OID_INVALID);
            // A refused text leaves the identifier empty.
            EXPECT_EQ(oid.len, 0u);
            continue;
        }
        char buf[64];
        // SnmpOidToStr returns the length written including the terminator: "7" gives 2.
        EXPECT_EQ(SnmpOidToStr(&oid, sizeof buf, buf), std::strlen(r.back) + 1);
        EXPECT_STREQ(buf, r.back);
        SnmpFreeDescriptor(SNMP_SYNTAX_OID, &oid);
    }
}

TEST_F(SnmpValuesTest, IdentifierTextCopyAndCompare) {
    Oid a("1.3.6.1.4");
    Oid b("1.3.6.2");
    Oid prefix("1.3.6");
    smiOID empty;
    char buf[10];
    // "1.3.6.1.4" has 9 characters, so 9 octets are too few, while 10 fit exactly and the call
    // returns 10.
    EXPECT_EQ(SnmpOidToStr(&a.oid, 9, buf), 0u);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_OUTPUT_TRUNCATED);
    EXPECT_EQ(SnmpOidToStr(&a.oid, 10, buf), 10u);
    EXPECT_EQ(SnmpOidToStr(&empty, 10, buf), 0u);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_OID_INVALID);
    // A refused identifier leaves the buffer as empty text.
    EXPECT_STREQ(buf, "");

    smiOID copy;
    // The copy returns its count of subidentifiers.
    EXPECT_EQ(SnmpOidCopy(&a.oid, &copy), 5u);
    EXPECT_EQ(OidText(copy), "1.3.6.1.4");
    SnmpFreeDescriptor(SNMP_SYNTAX_OID, &copy);
    EXPECT_EQ(SnmpOidCopy(&empty, &copy), 0u);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_OID_INVALID);

    struct Row {
        const smiOID* x;
        const smiOID* y;
        smiUINT32 maxlen;
        smiINT result;
    } rows[] = {
        {&a.oid, &b.oid, 0, -1},      {&b.oid, &a.oid, 0, 1},      {&a.oid, &a.oid, 0, 0},
        {&prefix.oid, &a.oid, 0, -1}, {&a.oid, &prefix.oid, 0, 1}, {&prefix.oid, &a.oid, 3, 0},
        {&a.oid, &b.oid, 3, 0},       {&a.oid, &b.oid, 4, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(OidText(*r.x) + " vs " + OidText(*r.y) + " max " + std::to_string(r.maxlen));
        smiINT result = 7;
        // result starts at 7, so a call that leaves it unwritten fails the check.
        EXPECT_EQ(SnmpOidCompare(r.x, r.y, r.maxlen, &result), 1u);
        EXPECT_EQ(result, r.result);
    }
    smiINT result;
    // Comparing against an empty identifier fails with OID_INVALID.
    EXPECT_EQ(SnmpOidCompare(&a.oid, &empty, 0, &result), 0u);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_OID_INVALID);
}

TEST_F(SnmpValuesTest, BindingListsCopyAndIndex) {
    Oid name("1.3.6.1.2.1.1.5.0");
    Oid other("1.3.6.1.2.1.1.6.0");
    const std::string text = "printer";
    const smiVALUE octets = OctetsValue(text);
    const HSNMP_VBL vbl = SnmpCreateVbl(m_session, &name.oid, &octets);
    ASSERT_NE(vbl, 0u);
    EXPECT_EQ(SnmpCountVbl(vbl), 1u);

    // Values are deep copies of every syntax.
    const unsigned char bits[] = {0xA5, 0xC0};
    smiVALUE b;
    b.syntax = SNMP_SYNTAX_BITS;
    b.value.string.len = 10;  // bits: two octets
    b.value.string.ptr = const_cast<smiLPBYTE>(bits);
    smiVALUE c64;
    c64.syntax = SNMP_SYNTAX_CNTR64;
    c64.value.hNumber = {1, 2};
    smiVALUE oidValue;
    oidValue.syntax = SNMP_SYNTAX_OID;
    oidValue.value.oid = other.oid;
    smiVALUE bad;
    bad.syntax = 0x48;
    // Index 0 appends to the end of the list.
    ASSERT_EQ(SnmpSetVb(vbl, 0, &other.oid, &b), 1u);
    ASSERT_EQ(SnmpSetVb(vbl, 0, &other.oid, &c64), 1u);
    ASSERT_EQ(SnmpSetVb(vbl, 0, &other.oid, &oidValue), 1u);
    // An unknown syntax, a null name and a null value are each refused with their own code, and
    // none of them adds a binding.
    EXPECT_EQ(SnmpSetVb(vbl, 0, &other.oid, &bad), 0u);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_SYNTAX_INVALID);
    EXPECT_EQ(SnmpSetVb(vbl, 0, nullptr, &b), 0u);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_OID_INVALID);
    EXPECT_EQ(SnmpSetVb(vbl, 0, &other.oid, nullptr), 0u);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_OTHER_ERROR);
    // The prefix is the syntax code in hex: octets 4, bits 3, counter64 46, OID 6. The 10 bits
    // print as "10b" plus two octets, and the counter prints as 1 × 2^32 + 2.
    EXPECT_EQ(BindingTexts(vbl), (std::vector<std::string>{
                                     "1.3.6.1.2.1.1.5.0=4:7072696E746572",
                                     "1.3.6.1.2.1.1.6.0=3:10bA5C0",
                                     "1.3.6.1.2.1.1.6.0=46:4294967298",
                                     "1.3.6.1.2.1.1.6.0=6:1.3.6.1.2.1.1.6.0",
                                 }));

    // Replacing keeps the position; a failed replacement keeps the old binding.
    const smiVALUE five = IntValue(5);
    EXPECT_EQ(SnmpSetVb(vbl, 2, &name.oid, &five), 1u);
    EXPECT_EQ(SnmpSetVb(vbl, 2, &name.oid, &bad), 0u);
    // With four bindings, index 5 is past the end; only indices from 1 to the count replace a
    // binding.
    EXPECT_EQ(SnmpSetVb(vbl, 5, &name.oid, &five), 0u);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_INDEX_INVALID);
    // Index 2 now holds the integer, untouched by the failed replacement.
    EXPECT_EQ(BindingTexts(vbl)[1], "1.3.6.1.2.1.1.5.0=2:5");

    // Duplicates are independent.
    const HSNMP_VBL dup = SnmpDuplicateVbl(m_session, vbl);
    ASSERT_NE(dup, 0u);
    // Deleting the first binding moves the rest up, so the replaced integer is now first, while
    // the duplicate still has all four bindings.
    EXPECT_EQ(SnmpDeleteVb(vbl, 1), 1u);
    EXPECT_EQ(SnmpCountVbl(vbl), 3u);
    EXPECT_EQ(BindingTexts(vbl)[0], "1.3.6.1.2.1.1.5.0=2:5");
    EXPECT_EQ(SnmpCountVbl(dup), 4u);
    EXPECT_EQ(BindingTexts(dup)[0], "1.3.6.1.2.1.1.5.0=4:7072696E746572");

    smiOID n;
    smiVALUE v;
    // An empty string comes back as no octets at all, never a stray pointer.
    const std::string none;
    const smiVALUE empty = OctetsValue(none);
    ASSERT_EQ(SnmpSetVb(vbl, 1, &name.oid, &empty), 1u);
    // A non-null pointer is planted first, so the check proves SnmpGetVb writes null rather than
    // leaving the old value.
    v.value.string.ptr = reinterpret_cast<smiLPBYTE>(&v);
    ASSERT_EQ(SnmpGetVb(vbl, 1, &n, &v), 1u);
    EXPECT_EQ(v.value.string.len, 0u);
    EXPECT_EQ(v.value.string.ptr, nullptr);
    SnmpFreeDescriptor(SNMP_SYNTAX_OID, &n);
    SnmpFreeDescriptor(v.syntax, &v.value);
    // With three bindings, both 0 and 4 are out of range for reading and for deleting.
    for (smiUINT32 index : {0u, 4u}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(SnmpGetVb(vbl, index, &n, &v), 0u);
        EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_INDEX_INVALID);
        EXPECT_EQ(SnmpDeleteVb(vbl, index), 0u);
    }
    // A list of another session is refused by duplication.
    const HSNMP_SESSION other2 = SnmpOpen(0, 0);
    // vbl belongs to m_session, so duplicating it for other2 fails.
    EXPECT_EQ(SnmpDuplicateVbl(other2, vbl), 0u);
    EXPECT_EQ(SnmpGetLastError(other2), SNMPAPI_VBL_INVALID);
    // A first binding that cannot be copied makes no list.
    smiVALUE odd;
    odd.syntax = 0x99;
    EXPECT_EQ(SnmpCreateVbl(m_session, &name.oid, &odd), 0u);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_SYNTAX_INVALID);
    // The failure is recorded on the task as well as on the session.
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_SYNTAX_INVALID);
}

// Short names and values are kept inside the binding, longer ones apart:
// either side of that room, what goes in comes out, in the list and in its
// duplicate.
TEST_F(SnmpValuesTest, BindingsKeepNamesAndValuesAtAnyLength) {
    // dotted(n, first) gives n subidentifiers: 1.3 followed by first + 2 up to first + n - 1. For
    // example, dotted(4, 7) is 1.3.9.10.
    auto dotted = [](int n, int first) {
        std::string text = "1.3";
        for (int i = 2; i < n; ++i) text += "." + std::to_string(first + i);
        return text;
    };
    const HSNMP_VBL vbl = SnmpCreateVbl(m_session, nullptr, nullptr);
    std::vector<std::string> expected;
    // Each name length is paired with each value length, from empty up to 300 octets, and each
    // name is made distinct through its first argument.
    for (int ids : {16, 17, 31, 32, 33, 128}) {
        for (int octets : {0, 39, 40, 41, 300}) {
            Oid name(dotted(ids, 1000 * ids).c_str());
            const std::string text(static_cast<size_t>(octets),
                                   static_cast<char>('a' + octets % 26));
            const smiVALUE value = OctetsValue(text);
            ASSERT_EQ(SnmpSetVb(vbl, 0, &name.oid, &value), 1u);
            // The expected text follows ValueText's format for octets: syntax 4, a colon, then two
            // hex digits per octet.
            std::string hex;
            for (char c : text) {
                char two[3];
                std::snprintf(two, sizeof two, "%02X", static_cast<unsigned char>(c));
                hex += two;
            }
            expected.push_back(dotted(ids, 1000 * ids) + "=4:" + hex);
            // Stops adding once the list is full, so the loop below still has room to append.
            if (SnmpCountVbl(vbl) == kSnmpMaxBindings) break;
        }
    }
    for (int ids : {2, 9, 10, 11, 40}) {
        Oid name("1.3.6.1.2.1.1.6.0");
        Oid value(dotted(ids, 7).c_str());
        smiVALUE v;
        v.syntax = SNMP_SYNTAX_OID;
        v.value.oid = value.oid;
        // When the list is full, the oldest binding is dropped from both the list and the expected
        // lines, so their order still matches.
        if (SnmpCountVbl(vbl) == kSnmpMaxBindings) {
            ASSERT_EQ(SnmpDeleteVb(vbl, 1), 1u);
            expected.erase(expected.begin());
        }
        ASSERT_EQ(SnmpSetVb(vbl, 0, &name.oid, &v), 1u);
        expected.push_back("1.3.6.1.2.1.1.6.0=6:" + dotted(ids, 7));
    }
    EXPECT_EQ(BindingTexts(vbl), expected);
    const HSNMP_VBL dup = SnmpDuplicateVbl(m_session, vbl);
    // The source is freed before the duplicate is read, so the duplicate must hold its own copy of
    // every name and value.
    SnmpFreeVbl(vbl);
    EXPECT_EQ(BindingTexts(dup), expected);
    SnmpFreeVbl(dup);
}

TEST_F(SnmpValuesTest, ListHoldsAtMost32Bindings) {
    const HSNMP_VBL vbl = SnmpCreateVbl(m_session, nullptr, nullptr);
    Oid name("1.3.6.1.2.1.1.1.0");
    const smiVALUE v = NullValue();
    // 32 appends fill the list; the 33rd fails as truncated and leaves the count at 32.
    for (int i = 0; i < 32; ++i) ASSERT_EQ(SnmpSetVb(vbl, 0, &name.oid, &v), 1u);
    EXPECT_EQ(SnmpSetVb(vbl, 0, &name.oid, &v), 0u);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_OUTPUT_TRUNCATED);
    EXPECT_EQ(SnmpCountVbl(vbl), 32u);
    // Replacing the last binding still works on a full list.
    EXPECT_EQ(SnmpSetVb(vbl, 32, &name.oid, &v), 1u);
}

TEST_F(SnmpValuesTest, PdusTakeRequestIdsFromTheTask) {
    const HSNMP_VBL vbl = SnmpCreateVbl(m_session, nullptr, nullptr);
    // Type 0 becomes GETNEXT, and id 0 takes the task's next request id; here the two PDUs receive
    // 2 and 3 in creation order.
    const HSNMP_PDU first = SnmpCreatePdu(m_session, 0, 0, 0, 0, vbl);
    const HSNMP_PDU second = SnmpCreatePdu(m_session, 0, 0, 0, 0, vbl);
    // An explicit type, id, status and index are kept as given.
    const HSNMP_PDU fixed = SnmpCreatePdu(m_session, SNMP_PDU_SET, 77, 3, 4, vbl);
    smiINT type = 0, status = 0, index = 0;
    smiINT32 id = 0;
    HSNMP_VBL list = 0;
    ASSERT_EQ(SnmpGetPduData(first, &type, &id, &status, &index, &list), 1u);
    EXPECT_EQ(type, SNMP_PDU_GETNEXT);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(list, vbl);
    // Null out-pointers are skipped.
    ASSERT_EQ(SnmpGetPduData(second, &type, &id, nullptr, nullptr, nullptr), 1u);
    EXPECT_EQ(id, 3);
    ASSERT_EQ(SnmpGetPduData(fixed, &type, &id, &status, &index, nullptr), 1u);
    EXPECT_EQ(type, SNMP_PDU_SET);
    EXPECT_EQ(id, 77);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(index, 4);

    const smiINT32 zero = 0;
    const smiINT get = SNMP_PDU_GET;
    // Setting id 0 again draws the next id, 4, rather than storing 0.
    ASSERT_EQ(SnmpSetPduData(fixed, &get, &zero, nullptr, nullptr, nullptr), 1u);
    ASSERT_EQ(SnmpGetPduData(fixed, &type, &id, nullptr, nullptr, nullptr), 1u);
    EXPECT_EQ(type, SNMP_PDU_GET);
    EXPECT_EQ(id, 4);

    // A duplicate shares the list and clears the error fields.
    const HSNMP_PDU dup = SnmpDuplicatePdu(m_session, fixed);
    // The duplicate keeps the id, clears the status, and refers to the same list handle rather
    // than to a copy.
    ASSERT_EQ(SnmpGetPduData(dup, &type, &id, &status, &index, &list), 1u);
    EXPECT_EQ(id, 4);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(list, vbl);
    const HSNMP_SESSION other = SnmpOpen(0, 0);
    // A PDU of m_session cannot be duplicated into another session.
    EXPECT_EQ(SnmpDuplicatePdu(other, fixed), 0u);
    EXPECT_EQ(SnmpGetLastError(other), SNMPAPI_PDU_INVALID);

    // Freeing a PDU leaves its list; closing the session frees both.
    ASSERT_EQ(SnmpFreePdu(first), 1u);
    // A freed PDU can no longer be read.
    EXPECT_EQ(SnmpGetPduData(first, &type, nullptr, nullptr, nullptr, nullptr), 0u);
    Oid name("1.3.6.1");
    const smiVALUE v = IntValue(1);
    // The list the freed PDU referred to still accepts bindings.
    EXPECT_EQ(SnmpSetVb(vbl, 0, &name.oid, &v), 1u);
    ASSERT_EQ(SnmpClose(m_session), 1u);
    // Closing the session frees the list and the remaining PDUs.
    EXPECT_EQ(SnmpFreeVbl(vbl), 0u);
    EXPECT_EQ(SnmpFreePdu(second), 0u);
}

}  // namespace
