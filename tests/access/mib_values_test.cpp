// Value texts and accessors of the MIB groups, without a device: dotted
// quads, hexadecimal forms, escaped switch sequences, up time, the rendering
// of device text, the groups' value tables and the setters' change rules.

#include <gtest/gtest.h>

#include "access/groups/community_group.h"
#include "access/groups/port_entry_group.h"
#include "access/groups/protocol_enable_group.h"
#include "access/groups/system_info_group.h"
#include "access/groups/tcp_ip_group.h"
#include "access/groups/token_ring_group.h"
#include "access/session/mib_settings.h"

namespace {

// Builds an Octets value from a list of ints, each cast to one byte, so the rows below can write
// 255 or 0xC0 without casts; a value above 255 would wrap.
Octets Bytes(std::initializer_list<int> list) {
    Octets o;
    for (int b : list) o.push_back(static_cast<std::uint8_t>(b));
    return o;
}

TEST(MibValueText, DottedQuad) {
    struct Row {
        const char* text;
        int rc;
        Octets octets;
    } rows[] = {
        {"10.1.2.3", 0, Bytes({10, 1, 2, 3})},
        {"255.255.255.0", 0, Bytes({255, 255, 255, 0})},
        {"10.1.2", 3333, {}},
        {"10.1.2.3.4", 3333, {}},
        {"10.1.2.256", 3329, {}},
        {"10.1.2.x", 3329, {}},
        {"10..2.3", 3329, {}},
        {"0010.0001.0002.3", 3329, {}},  // 16 characters
        {"010.001.002.003", 0, Bytes({10, 1, 2, 3})},
        {"", 3333, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Filled with 9s first, so a passing row proves the parser wrote all four bytes instead of
        // leaving old ones.
        std::uint8_t address[4] = {9, 9, 9, 9};
        EXPECT_EQ(ParseDottedQuad(row.text, address), row.rc);
        // Only rows that succeed compare bytes; after a failure the buffer's contents are not
        // checked.
        if (row.rc == 0) {
            EXPECT_EQ(Octets(address, address + 4), row.octets);
        }
    }
}

// ParseHexOctets takes two digits per octet in either case. An odd trailing digit is dropped, so
// "0A1" gives the single byte 0x0A. A non-hex digit gives 3334, and the empty text gives 0 with no
// octets.
TEST(MibValueText, HexAndDecimal) {
    struct Row {
        const char* text;
        int rc;
        Octets octets;
    } rows[] = {
        {"0A1B", 0, Bytes({0x0A, 0x1B})},
        {"0a1b", 0, Bytes({0x0A, 0x1B})},
        {"0A1", 0, Bytes({0x0A})},
        {"0G", 3334, {}},
        {"", 0, {}},
        {"00C0FFEE0001", 0, Bytes({0x00, 0xC0, 0xFF, 0xEE, 0x00, 0x01})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        Octets out;
        EXPECT_EQ(ParseHexOctets(row.text, out), row.rc);
        if (row.rc == 0) {
            EXPECT_EQ(out, row.octets);
        }
    }
    Octets many;
    // 200 digits would make 100 octets, but only 64 come back and the call still returns 0: the
    // result is cut to the buffer, not refused.
    EXPECT_EQ(ParseHexOctets(std::string(200, 'A'), many), 0);
    EXPECT_EQ(many.size(), 64u);  // the octet buffer's size

    Octets mac = Bytes({0x00, 0xC0, 0xFF});
    // The colon form puts colons only between octets, so zero octets give the empty text; the
    // plain form joins uppercase pairs with nothing between.
    EXPECT_EQ(FormatColonHexOctets(mac.data(), mac.size()), "00:C0:FF");
    EXPECT_EQ(FormatColonHexOctets(mac.data(), 0), "");
    EXPECT_EQ(FormatHexOctets(mac.data(), mac.size()), "00C0FF");

    long n = -1;
    // ParseDecimal takes digits only: the empty text, a trailing letter and a minus sign each give
    // 3334.
    EXPECT_EQ(ParseDecimal("4201", n), 0);
    EXPECT_EQ(n, 4201);
    EXPECT_EQ(ParseDecimal("", n), 3334);
    EXPECT_EQ(ParseDecimal("12a", n), 3334);
    EXPECT_EQ(ParseDecimal("-1", n), 3334);
}

// Each row is checked both ways. Formatting writes a byte outside the printable range as its
// decimal value in angle brackets and a literal "<" as "<<", and parsing that text must give back
// the same bytes.
TEST(MibValueText, EscapedSwitchSequences) {
    struct Row {
        Octets octets;
        const char* text;
    } both[] = {
        {Bytes({0x1B, 'E'}), "<27>E"},
        {Bytes({'a', '<', 'b'}), "a<<b"},
        {Bytes({0, 255, '~'}), "<0><255>~"},
        {{}, ""},
    };
    for (const Row& row : both) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(FormatEscapedOctets(row.octets.data(), row.octets.size()), row.text);
        EXPECT_EQ(ParseEscapedText(row.text), row.octets);
    }
    // Parsing keeps text that is not a valid escape as literal characters: four digits, a value
    // over 255, a missing ">" or empty brackets. "<<27>" is an escaped "<" followed by the plain
    // "27>".
    struct Loose {
        const char* text;
        std::string octets;
    } loose[] = {
        {"<1234>", "<1234>"},  // four digits: left as it is
        {"<256>", "<256>"},    // not an octet
        {"<27", "<27"},        // no closing ">"
        {"<>x", "<>x"},       {"<<27>", "<27>"},
    };
    for (const Loose& row : loose) {
        SCOPED_TRACE(row.text);
        Octets out = ParseEscapedText(row.text);
        EXPECT_EQ(std::string(out.begin(), out.end()), row.octets);
    }
    // 128 octets are too many to format, so the text comes back empty; parsing 300 characters
    // stops at 128 octets.
    Octets tooLong(128, 'x');
    EXPECT_EQ(FormatEscapedOctets(tooLong.data(), tooLong.size()), "");
    EXPECT_EQ(ParseEscapedText(std::string(300, 'y')).size(), 128u);
}

TEST(MibValueText, UpTime) {
    // The input counts hundredths of a second: 9006005 holds 90060 whole seconds, which is 86400 +
    // 3600 + 60, so one day, one hour and one minute.
    EXPECT_EQ(FormatUpTime(9006005), "1 days 1 hours 1 mins 0.5 secs");
    EXPECT_EQ(FormatUpTime(705), "0 days 0 hours 0 mins 7.5 secs");
    EXPECT_EQ(FormatUpTime(0), "0 days 0 hours 0 mins 0.0 secs");
}

// GetText gives the octets as text when each byte is printable ASCII or one of CR, LF, tab, VT and
// FF; otherwise it gives space-separated uppercase hex pairs. Bytes above 0x7E count as not
// printable, so Latin-1 and UTF-8 both come out as hex.
TEST(SnmpVar, TextRendering) {
    struct Row {
        std::string octets;
        std::string text;
    } rows[] = {
        {"ABC", "ABC"},
        {std::string("A\0B", 3), "41 00 42"},
        {"line\r\nnext\tx", "line\r\nnext\tx"},
        {"~ \v\f", "~ \v\f"},
        {"caf\xE9", "63 61 66 E9"},               // Windows-1252 or binary: not printable
        {"\xC3\xA9t\xC3\xA9", "C3 A9 74 C3 A9"},  // nor UTF-8
        {"A\x7F", "41 7F"},
        {std::string(300, 'z'), std::string(259, 'z')},
        {std::string(100, '\x01'),
         [] {
             // 85 pairs joined by single spaces make 254 characters, so the hex form of 100 bytes
             // stops at whole pairs, while printable text is cut at 259 characters.
             std::string t;
             for (int i = 0; i < 85; ++i) t += i ? " 01" : "01";
             return t;
         }()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.substr(0, 20));
        // A fresh variable per row, so no syntax or length carries over from the row before.
        CSnmpVar var("1.3.6.1.2.1.1.5.0");
        var.SetBytes(reinterpret_cast<const BYTE*>(row.octets.data()), row.octets.size());
        std::string text;
        ASSERT_EQ(var.GetText(text), 0);
        EXPECT_EQ(text, row.text);
    }
    // The accessors check the syntax: reading an integer as text or as unsigned gives 3152.
    CSnmpVar number("1.3.6.1.2.1.1.5.0");
    number.SetInt(5);
    std::string text;
    EXPECT_EQ(number.GetText(text), 3152);
    DWORD u = 0;
    EXPECT_EQ(number.GetUnsigned(u), 3152);
    BYTE room[2];
    DWORD len = sizeof room;
    // Three octets do not fit a two-byte buffer, which gives 3153, as does reading an OID from a
    // variable given OID syntax but no value.
    CSnmpVar octets("1.3.6.1.2.1.1.5.0");
    octets.SetString("abc");
    EXPECT_EQ(octets.GetOctets(room, len), 3153);
    CSnmpVar empty;
    CSnmpOid oid;
    empty.SetSyntax(SNMP_SYNTAX_OID);
    EXPECT_EQ(empty.GetOidValue(oid), 3153);
}

// The setters' rules: a value of the variable's syntax must be there, and only
// a different value marks the variable.
TEST(MibGroup, SettersMarkOnlyChanges) {
    // The group's variables have never been read, so each setter returns 3152 until a value of the
    // right syntax is there.
    CTcpIpGroup group;
    EXPECT_EQ(group.SetAddressMode(2), 3152);  // never read
    EXPECT_EQ(group.SetIpAddress("10.1.2.3"), 3152);
    // Values placed directly, as if read from a unit: address mode 1 and address 10.0.0.1.
    group.GetVariable(CTcpIpGroup::kAddressMode)->SetInt(1);
    BYTE ip[4] = {10, 0, 0, 1};
    group.GetVariable(CTcpIpGroup::kIpAddress)->SetIpAddress(4, ip);

    // Writing the value already held returns 0 and leaves the flag clear; only a different value
    // sets it.
    EXPECT_EQ(group.SetAddressMode(1), 0);
    EXPECT_FALSE(group.IsModified(CTcpIpGroup::kAddressMode));
    EXPECT_EQ(group.SetAddressMode(2), 0);
    EXPECT_TRUE(group.IsModified(CTcpIpGroup::kAddressMode));
    EXPECT_EQ(group.SetIpAddress("10.0.0.1"), 0);
    EXPECT_FALSE(group.IsModified(CTcpIpGroup::kIpAddress));
    // A malformed address returns the parser's 3333 and marks nothing.
    EXPECT_EQ(group.SetIpAddress("10.0.0"), 3333);
    EXPECT_EQ(group.SetIpAddress("10.0.0.2"), 0);
    EXPECT_TRUE(group.IsModified(CTcpIpGroup::kIpAddress));
    std::string text;
    EXPECT_EQ(group.GetIpAddress(text), 0);
    EXPECT_EQ(text, "10.0.0.2");
    // A flag, once set, stays set even when the value goes back.
    EXPECT_EQ(group.SetAddressMode(1), 0);
    EXPECT_TRUE(group.IsModified(CTcpIpGroup::kAddressMode));
}

TEST(MibGroup, ValueTables) {
    CPortEntryGroup port(0);
    CSystemInfoGroup info;
    CTcpIpGroup tcp;
    struct Row {
        CMibGroup* group;
        int index;
        int value;
        // A plain function pointer: lambdas without captures convert to it, so rows for different
        // groups share one type.
        int (*text)(CMibGroup*, std::string&);
        const char* expected;
    };
    // Each row places an integer in a group's variable and checks the text its getter looks up.
    // Values missing from a table, such as state 3, output type 32763 or cable type 7, still
    // return 0 and give "UNKNOWN".
    Row rows[] = {
        {&port, CPortEntryGroup::kState, 1,
         [](CMibGroup* g, std::string& t) {
             return static_cast<CPortEntryGroup*>(g)->GetStateText(t);
         },
         "On-line"},
        {&port, CPortEntryGroup::kState, 3,
         [](CMibGroup* g, std::string& t) {
             return static_cast<CPortEntryGroup*>(g)->GetStateText(t);
         },
         "UNKNOWN"},
        {&port, CPortEntryGroup::kError, 15,
         [](CMibGroup* g, std::string& t) {
             return static_cast<CPortEntryGroup*>(g)->GetErrorText(t);
         },
         "Printer Error"},
        {&port, CPortEntryGroup::kOwner, 8,
         [](CMibGroup* g, std::string& t) {
             return static_cast<CPortEntryGroup*>(g)->GetCurrentProtocolText(t);
         },
         "Infrared"},
        {&port, CPortEntryGroup::kPrinterType, 2,
         [](CMibGroup* g, std::string& t) {
             return static_cast<CPortEntryGroup*>(g)->GetPrinterTypeText(t);
         },
         "HP LaserJet (except HP III)"},
        {&port, CPortEntryGroup::kMode, 5,
         [](CMibGroup* g, std::string& t) {
             return static_cast<CPortEntryGroup*>(g)->GetModeText(t);
         },
         "Pre/Post String"},
        {&port, CPortEntryGroup::kConfigPageLanguage, 1,
         [](CMibGroup* g, std::string& t) {
             return static_cast<CPortEntryGroup*>(g)->GetConfigPageLanguageText(t);
         },
         "Text"},
        {&port, CPortEntryGroup::kOutputType, 32766,
         [](CMibGroup* g, std::string& t) {
             return static_cast<CPortEntryGroup*>(g)->GetOutputTypeText(t);
         },
         "1284 (ECP or Fast Nibble Mode)"},
        {&port, CPortEntryGroup::kOutputType, 32763,
         [](CMibGroup* g, std::string& t) {
             return static_cast<CPortEntryGroup*>(g)->GetOutputTypeText(t);
         },
         "UNKNOWN"},
        {&info, CSystemInfoGroup::kCableType, 6,
         [](CMibGroup* g, std::string& t) {
             return static_cast<CSystemInfoGroup*>(g)->GetCableTypeText(t);
         },
         "Fiber 100fx"},
        {&info, CSystemInfoGroup::kCableType, 7,
         [](CMibGroup* g, std::string& t) {
             return static_cast<CSystemInfoGroup*>(g)->GetCableTypeText(t);
         },
         "UNKNOWN"},
        {&info, CSystemInfoGroup::kMibVersion, 3,
         [](CMibGroup* g, std::string& t) {
             return static_cast<CSystemInfoGroup*>(g)->GetMibVersionText(t);
         },
         "3"},
        {&tcp, CTcpIpGroup::kAddressSource, 5,
         [](CMibGroup* g, std::string& t) {
             return static_cast<CTcpIpGroup*>(g)->GetAddressSourceText(t);
         },
         "DHCP"},
        {&tcp, CTcpIpGroup::kAddressSource, 9,
         [](CMibGroup* g, std::string& t) {
             return static_cast<CTcpIpGroup*>(g)->GetAddressSourceText(t);
         },
         "UNKNOWN"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        row.group->GetVariable(row.index)->SetInt(row.value);
        std::string text;
        ASSERT_EQ(row.text(row.group, text), 0);
        EXPECT_EQ(text, row.expected);
    }
    // Speeds are in bits per second and map to their count of millions, so 16000000 gives "16 Mb"
    // and 16 Mbps.
    struct Speed {
        DWORD bits;
        const char* text;
        int mbps;
    } speeds[] = {{10000000, "10 Mb", 10},
                  {100000000, "100 Mb", 100},
                  {16000000, "16 Mb", 16},
                  {4000000, "4 Mb", 4}};
    CTokenRingGroup ring;
    for (const Speed& s : speeds) {
        SCOPED_TRACE(s.text);
        info.GetVariable(CSystemInfoGroup::kIfSpeed)->SetUnsigned(s.bits, SNMP_SYNTAX_GAUGE32);
        ring.GetVariable(CTokenRingGroup::kSpeed)->SetUnsigned(s.bits, SNMP_SYNTAX_GAUGE32);
        std::string text;
        ASSERT_EQ(info.GetNetSpeedText(text), 0);
        EXPECT_EQ(text, s.text);
        int mbps = 0;
        ASSERT_EQ(ring.GetSpeedMbps(mbps), 0);
        EXPECT_EQ(mbps, s.mbps);
    }
    Octets mac = Bytes({0x00, 0xC0, 0xFF, 0xEE, 0x00, 0x01});
    // Six hardware-address octets come back as colon-separated uppercase pairs.
    info.GetVariable(CSystemInfoGroup::kHwAddress)->SetBytes(mac.data(), mac.size());
    std::string text;
    ASSERT_EQ(info.GetHwAddressHex(text), 0);
    EXPECT_EQ(text, "00:C0:FF:EE:00:01");
    // Switch sequences come back escaped and go in unescaped.
    Octets seq = Bytes({0x1B, 'E'});
    // Byte 27 followed by 'E' reads back as "<27>E". Setting that same text parses to the stored
    // bytes and marks nothing, while "<27>&l0O" differs and marks the variable.
    port.GetVariable(CPortEntryGroup::kPclSequence)->SetBytes(seq.data(), seq.size());
    ASSERT_EQ(port.GetPclSequence(text), 0);
    EXPECT_EQ(text, "<27>E");
    EXPECT_EQ(port.SetPclSequence("<27>E"), 0);
    EXPECT_FALSE(port.IsModified(CPortEntryGroup::kPclSequence));
    EXPECT_EQ(port.SetPclSequence("<27>&l0O"), 0);
    EXPECT_TRUE(port.IsModified(CPortEntryGroup::kPclSequence));
}

// Twelve hex digits whose first byte lies from 0x40 to 0x7F pass. A first byte of 0x80 or 0x3F,
// ten digits, or a 'G' each give 3334.
TEST(MibGroup, TokenRingLocalAddress) {
    struct Row {
        const char* text;
        int rc;
    } rows[] = {{"400000000001", 0},    {"7FFFFFFFFFFF", 0},  {"800000000001", 3334},
                {"3F0000000001", 3334}, {"4000000000", 3334}, {"40000000000G", 3334}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(CTokenRingGroup::CheckLocalAddress(row.text), row.rc);
    }
    CTokenRingGroup ring;
    Octets zero(6, 0);
    // An all-zero address formats as twelve zeros with no separators, unlike the colon form of the
    // hardware address.
    ring.GetVariable(CTokenRingGroup::kLocalAddress)->SetBytes(zero.data(), zero.size());
    std::string text;
    ASSERT_EQ(ring.GetLocalAddressHex(text), 0);
    EXPECT_EQ(text, "000000000000");
    // Rejected text leaves the flag clear.
    EXPECT_EQ(ring.SetLocalAddressHex("4000000000GG"), 3334);
    EXPECT_FALSE(ring.IsModified(CTokenRingGroup::kLocalAddress));
    EXPECT_EQ(ring.SetLocalAddressHex("400000000001"), 0);
    EXPECT_TRUE(ring.IsModified(CTokenRingGroup::kLocalAddress));
}

// Relative identifiers take the enterprise prefix in force when the group is made.
TEST(MibGroup, EnterprisePrefixBinding) {
    // The global starts empty in this program, because no fixture here sets it.
    EXPECT_EQ(g_strEnterpriseOid, "");  // until a device command selects a line
    const std::string saved = kDefaultEnterpriseOid;
    // A group copies the prefix when it is built: the group made under the changed prefix keeps it
    // after the prefix is restored.
    g_strEnterpriseOid = "1.3.6.1.4.1.99.1";
    CTcpIpGroup oem;
    g_strEnterpriseOid = saved;
    CTcpIpGroup maker;
    EXPECT_EQ(oem.GetVariable(0)->GetName().GetText(), "1.3.6.1.4.1.99.1.6.3.1.4.1.0");
    EXPECT_EQ(maker.GetVariable(0)->GetName().GetText(), saved + ".6.3.1.4.1.0");
    CSystemInfoGroup info;  // MIB-II identifiers stay absolute
    EXPECT_EQ(info.GetVariable(CSystemInfoGroup::kIfSpeed)->GetName().GetText(),
              "1.3.6.1.2.1.2.2.1.5.1");
    // Port entry 2 names table row 3, so the constructor's index counts from zero while the
    // identifier's row counts from one.
    CPortEntryGroup port(2);
    EXPECT_EQ(port.GetVariable(CPortEntryGroup::kName)->GetName().GetText(),
              saved + ".6.2.3.2.1.2.3");
    // The protocol number goes after ".6.3." and ".2.0" follows. The text stays relative and
    // carries no enterprise prefix.
    EXPECT_EQ(CProtocolEnableGroup::EnableOidText(7), ".6.3.7.2.0");
    EXPECT_EQ(CProtocolEnableGroup::EnableOidText(2), ".6.3.2.2.0");
}

}  // namespace
