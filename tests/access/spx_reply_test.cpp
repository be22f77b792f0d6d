// The SAP and SPX reply readers: what a reply of each command must hold
// before a field is read, the entry bound of a SAP reply, the port-status
// layouts of the model table, and the UTF-16 names.

#include "access/discovery/spx_reply.h"

#include <gtest/gtest.h>

#include <cstring>

#include "access/discovery/ipx_socket.h"
#include "access/env/community_scramble.h"

namespace {

using Bytes = std::vector<BYTE>;

// Lays out one 64-byte SAP entry as the reader expects it. The type goes high byte first in bytes
// 0 and 1. The name is copied without a terminator into bytes 2 to 49, at most 48 bytes. Only the
// last byte of the 4-byte net field (ending at 53) and of the 6-byte node field (ending at 59) is
// set. Socket 0x400B goes high byte first at 60 and 61.
Bytes SapEntryBytes(WORD type, const std::string& name, BYTE netLast, BYTE nodeLast) {
    Bytes e(64, 0);
    e[0] = static_cast<BYTE>(type >> 8);
    e[1] = static_cast<BYTE>(type & 0xFF);
    std::memcpy(e.data() + 2, name.data(), std::min<size_t>(name.size(), 48));
    e[53] = netLast;
    e[59] = nodeLast;
    e[60] = 0x40;
    e[61] = 0x0B;
    return e;
}

// Puts the 2-byte reply type 0x0002 in front of the entries. A non-zero cut truncates the whole
// reply to that many bytes: for example, 2 + 64 + 63 leaves the second entry one byte short.
Bytes Sap(const std::vector<Bytes>& entries, size_t cut = 0) {
    Bytes out = {0, 2};
    for (const Bytes& e : entries) out.insert(out.end(), e.begin(), e.end());
    if (cut) out.resize(cut);
    return out;
}

// Only the two device-line types are read. The first entry of any other type stops the scan, so a
// later device entry is lost. A truncated entry, or a reply without its type word, yields nothing.
TEST(SapReplyTest, EntriesWithinTheLengthWhileDeviceLineTypes) {
    const Bytes a = SapEntryBytes(0x0363, "OMR12345", 0x01, 0x11);
    const Bytes b = SapEntryBytes(0x0927, "QKP777", 0x02, 0x22);
    const Bytes other = SapEntryBytes(0x0004, "FS1", 0x03, 0x33);
    const Bytes full48 = SapEntryBytes(0x0363, std::string(48, 'N'), 0x04, 0x44);
    struct Row {
        const char* title;
        Bytes reply;
        std::vector<std::string> addresses;
    } rows[] = {
        {"both device-line types", Sap({a, b}), {"00000001-000000000011", "00000002-000000000022"}},
        {"a foreign type ends the entries", Sap({a, other, b}), {"00000001-000000000011"}},
        {"a cut entry is not read", Sap({a, b}, 2 + 64 + 63), {"00000001-000000000011"}},
        {"reply type only", Sap({}), {}},
        {"shorter than the reply type", Bytes{0}, {}},
        {"a name filling its field", Sap({full48}), {"00000004-000000000044"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        const auto entries = ReadSapReply(row.reply.data(), row.reply.size());
        std::vector<std::string> addresses;
        for (const SapEntry& e : entries) {
            addresses.push_back(IpxAddressText(e.m_net.data(), e.m_node.data()));
            // Holds even for the row whose name fills all 48 bytes, so the reader keeps at most 47
            // characters of a name.
            EXPECT_LE(e.m_strName.size(), 47u);
            EXPECT_EQ(e.m_nSocket, 0x400B);
        }
        EXPECT_EQ(addresses, row.addresses);
    }
    // 66 bytes is exactly the type word plus one entry, the smallest length at which the entry is
    // read.
    EXPECT_EQ(ReadSapReply(Sap({a}).data(), 66)[0].m_strName, "OMR12345");
    const auto request = BuildSapRequest(3, 0x0927);
    // The request is a count word and a type word, both high byte first.
    EXPECT_EQ(Bytes(request.begin(), request.end()), (Bytes{0x00, 0x03, 0x09, 0x27}));
}

// A net of up to 8 hex digits and a node of up to 12 are each zero-padded on the left, and the
// output is upper case. A missing dash, a 9-digit net, a 13-digit node or a non-hex digit is
// refused.
TEST(SapReplyTest, AddressTexts) {
    BYTE net[4], node[6];
    struct Row {
        const char* text;
        bool ok;
        const char* normal;
    } rows[] = {
        {"0000ABCD-001122334455", true, "0000ABCD-001122334455"},
        {"abcd-1", true, "0000ABCD-000000000001"},
        {"00000000-FFFFFFFFFFFF", true, "00000000-FFFFFFFFFFFF"},
        {"0000ABCD001122334455", false, ""},
        {"123456789-00", false, ""},
        {"1-1122334455667", false, ""},
        {"12G4-00", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // ASSERT so that a parse which wrongly succeeds or fails stops this row before net and
        // node are formatted.
        ASSERT_EQ(ParseIpxAddressText(row.text, net, node), row.ok);
        if (row.ok) {
            EXPECT_EQ(IpxAddressText(net, node), row.normal);
        }
    }
}

// An Info reply of format 1 or 2 written field by field from its table.
Bytes Info12(BYTE format, bool flagWord, const std::string& firmware, int ports) {
    // Every field offset below is relative to q. q is 2, or 4 when the flag word at byte 2 is
    // present. The buffer starts zeroed, so each string written is terminated by the zeros after
    // it.
    Bytes r(512, 0);
    r[0] = format;
    size_t q = 2;
    if (flagWord) {
        r[2] = 1;
        q = 4;
    }
    // Copies only the characters of t; the zero fill supplies the end of each field.
    auto put = [&](size_t at, const std::string& t) {
        std::memcpy(r.data() + q + at, t.data(), t.size());
    };
    put(1, "PS-3100");
    put(9, "ZedraPrint");
    put(29, "200104");
    const BYTE node[6] = {0x00, 0x11, 0x22, 0x0A, 0x0B, 0x0C};
    std::memcpy(r.data() + q + 51, node, 6);
    put(57, "658188");
    r[q + 66] = 2;
    put(67, "FS1");
    put(115, "QKP658188");
    // The get community is scrambled with node byte 5 and the set community with node byte 4. The
    // reader must use the reply's own node bytes to get "public" and "private" back.
    BYTE get[32] = "public", set[32] = "private";
    ScrambleCommunity(get, 32, node[5]);
    ScrambleCommunity(set, 32, node[4]);
    std::memcpy(r.data() + q + 167, get, 32);
    std::memcpy(r.data() + q + 199, set, 32);
    put(231, firmware);
    // The port count byte is written unclamped, so 200 is stored as 200.
    r[q + 311] = static_cast<BYTE>(ports);
    // Each port entry is 18 bytes: on-line byte, state byte, then name. At most six are written;
    // the sixth ends at q + 312 + 108 = 424 at most, inside 512.
    for (int k = 0; k < ports && k < 6; ++k) {
        r[q + 312 + 18 * k] = 2;
        r[q + 313 + 18 * k] = 4;
        put(314 + 18 * k, "LPT" + std::to_string(k + 1));
    }
    return r;
}

// The format-0 layout is fixed at 60 bytes. The product number word is read low byte first (0x044C
// = 1100). The serial 658188 equals 0x0A0B0C, the bytes at 24 to 26 taken high byte first. The
// last node byte comes from offset 32.
TEST(SpxReplyTest, InfoRepliesOfEveryFormat) {
    Bytes zero(60, 0);
    zero[2] = 0x4C;  // 1100, little-endian
    zero[3] = 0x04;
    std::memcpy(zero.data() + 4, "EtherPrint M", 12);
    zero[24] = 0x0A;
    zero[25] = 0x0B;
    zero[26] = 0x0C;
    zero[27] = 0x00;
    zero[32] = 0x99;
    std::memcpy(zero.data() + 53, "9540AB", 6);
    SpxInfo info;
    // A result of 0 means a known format that was read completely.
    ASSERT_EQ(ReadSpxInfoReply(zero.data(), zero.size(), &info), 0);
    EXPECT_EQ(info.m_strProductNumber, "1100M");
    EXPECT_EQ(info.m_strProductType, "EtherPrint M");
    EXPECT_EQ(info.m_strSerial, "658188");
    EXPECT_EQ(info.m_strDatecode, "9540AB");
    EXPECT_EQ(info.m_node[5], 0x99);
    // One byte short of the 60-byte layout gives -1, not a partial read.
    EXPECT_EQ(ReadSpxInfoReply(zero.data(), 59, &info), -1);

    // Formats 1 and 2 share one field table, and the flag word only shifts every field by two
    // bytes. All four combinations must read the same values.
    for (bool flag : {false, true}) {
        for (BYTE format : {BYTE{1}, BYTE{2}}) {
            SCOPED_TRACE(std::to_string(format) + (flag ? " with flag word" : ""));
            const Bytes r = Info12(format, flag, "Error: None", 2);
            ASSERT_EQ(ReadSpxInfoReply(r.data(), r.size(), &info), 0);
            EXPECT_EQ(info.m_nFormat, format);
            EXPECT_EQ(info.m_strProductNumber, "PS-3100");
            EXPECT_EQ(info.m_strSerial, "658188");
            EXPECT_EQ(info.m_nMode, 2);
            EXPECT_EQ(info.m_strFileServer, "FS1");
            EXPECT_EQ(info.m_strNwName, "QKP658188");
            EXPECT_EQ(info.m_strGetCommunity, "public");
            EXPECT_EQ(info.m_strSetCommunity, "private");
            EXPECT_EQ(info.m_strFirmware, "Error: None");
            ASSERT_EQ(info.m_ports.size(), 2u);
            EXPECT_EQ(info.m_ports[1].m_strName, "LPT2");
            EXPECT_EQ(info.m_ports[1].m_nState, 4);
            // Mirrors the shift that Info12 applies, so the cut lengths below fall at the same
            // field in each case.
            const size_t q = flag ? 4 : 2;
            // Cut inside the second port entry: not read at all.
            EXPECT_EQ(ReadSpxInfoReply(r.data(), q + 312 + 18 + 17, &info), -1);
            // A length of q + 311 ends just before the port count byte, so the count itself is
            // missing.
            EXPECT_EQ(ReadSpxInfoReply(r.data(), q + 311, &info), -1);
        }
    }
    // A port count above six reads six entries, which fit in the 512 bytes.
    const Bytes many = Info12(1, true, "None", 200);
    ASSERT_EQ(ReadSpxInfoReply(many.data(), many.size(), &info), 0);
    EXPECT_EQ(info.m_ports.size(), 6u);
    // Any format other than 0, 1 and 2 is reported by returning the format byte itself, 7 here.
    Bytes unknown = Info12(1, false, "None", 1);
    unknown[0] = 7;
    EXPECT_EQ(ReadSpxInfoReply(unknown.data(), unknown.size(), &info), 7);
    // Two bytes are too few even for an unknown format, and give -1 rather than 7.
    EXPECT_EQ(ReadSpxInfoReply(unknown.data(), 2, &info), -1);
}

// The mode is at byte 3, the file server at 4 and the NW name at 52. The NW name field has 60
// unterminated 'N's, and only 47 are kept.
TEST(SpxReplyTest, ConfigCommunityAndPortStatus) {
    Bytes config(256, 0);
    config[3] = 1;
    std::memcpy(config.data() + 4, "FS9", 3);
    std::memset(config.data() + 52, 'N', 60);  // no terminator in its field
    SpxConfig c;
    ASSERT_EQ(ReadSpxConfigReply(config.data(), config.size(), &c), 0);
    EXPECT_EQ(c.m_nMode, 1);
    EXPECT_EQ(c.m_strFileServer, "FS9");
    EXPECT_EQ(c.m_strNwName, std::string(47, 'N'));
    // Four bytes end before the mode byte, so the reply is refused.
    EXPECT_EQ(ReadSpxConfigReply(config.data(), 4, &c), -1);
    // At 20 bytes the reply is accepted. Each name is bounded by the reply's end, so "FS9" is
    // still read and the NW name, which starts at 52, is empty.
    ASSERT_EQ(ReadSpxConfigReply(config.data(), 20, &c), 0);  // a reply ending early: bounded names
    EXPECT_EQ(c.m_strNwName, "");
    config[0] = 9;
    // As with Info, a non-zero first byte is the return value.
    EXPECT_EQ(ReadSpxConfigReply(config.data(), config.size(), &c), 9);

    // The get community starts at 62 and the set community at 94. Forty 'S' bytes come back as 32,
    // so the set field is 32 bytes wide.
    Bytes community(256, 0);
    std::memcpy(community.data() + 62, "get1", 4);
    std::memset(community.data() + 94, 'S', 40);
    std::string get, set;
    ASSERT_EQ(ReadSpxCommunityReply(community.data(), community.size(), &get, &set), 0);
    EXPECT_EQ(get, "get1");
    EXPECT_EQ(set, std::string(32, 'S'));
    // A reply that ends exactly where the get field begins is refused.
    EXPECT_EQ(ReadSpxCommunityReply(community.data(), 62, &get, &set), -1);

    // The product string selects the layout and the number of ports (one to four here). The
    // expected pairs are what the reader reports, not raw reply bytes. For each layout, a reply
    // one byte short gives -1, an unknown product gives -1, and a non-zero first byte is returned
    // as the result.
    struct Row {
        const char* product;
        Bytes reply;
        int result;
        std::vector<std::pair<BYTE, BYTE>> ports;  // on-line, printer state
        const char* firmware;
    } rows[] = {
        {"1100", {0, 0, 2, 'N', 'o', 'n', 'e', 0}, 0, {{2, 4}}, "None"},
        {"1200", {0, 0, 0, 1, 'x', 0}, 0, {{2, 1}}, "Not Selected As Printer Input"},
        {"1200", {0, 0, 1, 4, 'O', 'K', 0}, 0, {{2, 2}}, "OK"},
        {"1300", {0, 0, 0, 1, 9, 9, 'N', 0}, 0, {{1, 1}, {2, 1}}, "N"},
        {"1400M", {0, 0, 0, 1, 2, 4, 0}, 0, {{1, 1}, {2, 1}, {2, 4}, {2, 2}}, ""},
        {"1400X", {0, 0, 0, 7, 2, 4, 0}, 0, {{1, 1}, {2, 15}}, ""},
        {"1300", {0, 0, 0, 1, 9, 9}, -1, {}, ""},
        {"1200", {0, 0, 0, 1}, -1, {}, ""},
        {"1100", {0, 0, 2}, -1, {}, ""},
        {"9999", {0, 0, 0, 0, 0, 0, 0}, -1, {}, ""},
        {"1100", {5, 0, 0, 0}, 5, {}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.product) + " " + std::to_string(row.reply.size()));
        SpxPortStatus status;
        ASSERT_EQ(ReadSpxPortStatusReply(row.reply.data(), row.reply.size(), row.product, &status),
                  row.result);
        // Only a successful read fills the status, so the checks are skipped otherwise.
        if (row.result != 0) continue;
        std::vector<std::pair<BYTE, BYTE>> ports;
        for (const SpxPortEntry& e : status.m_ports) ports.push_back({e.m_nOnline, e.m_nState});
        EXPECT_EQ(ports, row.ports);
        EXPECT_EQ(status.m_strFirmware, row.firmware);
    }
}

// Little-endian UTF-16 becomes UTF-8. max limits output bytes: "abc" with max 2 gives "ab". A
// character that would pass the limit is dropped whole: 'a' plus U+00E9 (2 UTF-8 bytes) needs 3
// bytes, so only "a" fits in 2. Reading stops at a NUL unit. A trailing odd byte and an unpaired
// surrogate half are dropped.
TEST(SpxReplyTest, Utf16NamesOnCharacterBoundaries) {
    struct Row {
        const char* title;
        Bytes bytes;
        size_t max;
        std::string text;
    } rows[] = {
        {"ascii", {'P', 0, 'S', 0, '1', 0}, 47, "PS1"},
        {"odd length drops the half unit", {'P', 0, 'S', 0, '1'}, 47, "PS"},
        {"stops at NUL", {'A', 0, 0, 0, 'B', 0}, 47, "A"},
        {"two-byte character", {0xE9, 0x00, 'x', 0}, 47, "\xC3\xA9x"},
        {"surrogate pair", {0x3D, 0xD8, 0x00, 0xDE}, 47, "\xF0\x9F\x98\x80"},
        {"pair cut in the middle", {'a', 0, 0x3D, 0xD8}, 47, "a"},
        {"lone low half", {0x00, 0xDE, 'b', 0}, 47, "b"},
        {"limit never splits a character", {'a', 0, 0xE9, 0x00}, 2, "a"},
        {"limit in bytes", {'a', 0, 'b', 0, 'c', 0}, 2, "ab"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(Utf16ToText(row.bytes.data(), row.bytes.size(), row.max), row.text);
    }
}

}  // namespace
