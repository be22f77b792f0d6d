// Configuration files: the value tags, the keys, what stays out, the error
// paths, values the INI form cannot carry, and byte-for-byte files saved from
// a simulated unit's groups.

#include <fstream>
#include <functional>
#include <memory>

#include "access/groups/community_group.h"
#include "access/groups/ports_group.h"
#include "access/groups/tcp_ip_group.h"
#include "access/groups/token_ring_group.h"
#include "access/nw_groups/ipx_trap_dest_group.h"
#include "platform/registry/private_profile.h"
#include "res/string_ids_mib.h"
#include "tests/access/mib_sim_fixture.h"
#include "tests/support/scratch.h"

namespace {

// Registering through a static initializer sets up the SNMP engine before any test in this file
// runs.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

// SetUp stores this prefix in g_strEnterpriseOid. Every file key below is this prefix followed by
// a variable's suffix.
const std::string kPrefix = "1.3.6.1.4.1.32473.2.2.3.5";

// Three variables of the three filed syntaxes, and one kept out.
class ThreeValues : public CMibGroup {
public:
    // Index 0 becomes an IpAddress, 1 an INTEGER and 2 an OCTET STRING once Fill runs. Index 3 is
    // excluded: saves skip it and loads leave it alone.
    ThreeValues() {
        AddVariableText(".6.3.1.4.1.0");
        AddVariableText(".6.3.1.4.4.0");
        AddVariableText(".6.3.1.5.1.0");
        AddVariableText(".6.3.1.1.0");
        Exclude(3);
    }
    // Gives every variable a value and therefore a syntax. A group that is never filled keeps NULL
    // syntax, and a load then refuses with kSnmpWrongSyntax (see LoadErrors).
    void Fill() {
        BYTE ip[4] = {10, 1, 2, 3};
        GetVariable(0)->SetIpAddress(4, ip);
        GetVariable(1)->SetInt(-1);
        GetVariable(2)->SetString("abc");
        GetVariable(3)->SetInt(5);
    }
};

// Path of a hand-written expected file under the MIB_TEST_DATA folder.
std::string DataFile(const std::string& name) {
    return std::string(MIB_TEST_DATA) + "/" + name;
}

class FileTest : public ::testing::Test {
protected:
    // Each test gets a file named after itself, removed first so that saves start from nothing.
    // The prefix is set here because groups build their keys from it when constructed, as the
    // other-device case in LoadErrors shows.
    void SetUp() override {
        g_strEnterpriseOid = kPrefix;
        file = testsupport::ScratchPath(
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               ".cfg";
        std::remove(file.c_str());
    }
    // Clears the prefix so that later tests in the binary do not inherit it.
    void TearDown() override { g_strEnterpriseOid.clear(); }
    // An ASSERT in this helper ends only the helper; the test goes on with the next line.
    void Write(const char* section, const std::string& key, const std::string& value) {
        ASSERT_TRUE(WritePrivateProfileString(section, key.c_str(), value.c_str(), file.c_str()));
    }
    std::string file;
};

TEST_F(FileTest, SavesTaggedValuesUnderFullIdentifiers) {
    ThreeValues group;
    group.Fill();
    // Only the three included variables are written, each under its full identifier as a tag and a
    // value. Tags seen in these tests: <0> IpAddress, <2> INTEGER, <4> OCTET STRING, <x> hex
    // octets, <*> leave as is. The bytes must equal the expected file.
    ASSERT_EQ(group.SaveToFileId(IDS_SECTION_TCPIP, file.c_str()), 0);
    EXPECT_EQ(testsupport::ReadBytes(file),
              testsupport::ReadBytes(DataFile("three_values/expected.cfg")));

    ThreeValues back;
    back.Fill();
    back.GetVariable(1)->SetInt(7);
    back.GetVariable(3)->SetInt(9);
    ASSERT_EQ(back.LoadFromFileId(IDS_SECTION_TCPIP, file.c_str()), 0);
    int n = 0;
    back.GetInt(1, n);
    EXPECT_EQ(n, -1);
    EXPECT_TRUE(back.IsModified(1));
    EXPECT_FALSE(back.IsModified(0));  // same value: not marked
    back.GetInt(3, n);
    EXPECT_EQ(n, 9);  // excluded: neither written nor read
}

TEST_F(FileTest, LoadErrors) {
    struct Row {
        const char* name;
        const char* ipValue;   // of the first variable; nullptr: key absent
        const char* intValue;  // of the second
        int expected;
        // Value of variable 1 after the load; it starts at 7.
        int intAfter;
        // Whether variable 1 ends up marked modified.
        bool intMarked;
    } rows[] = {
        {"absent keys", nullptr, nullptr, 0, 7, false},
        {"unknown tag", "<0>10.1.2.3", "<3>5", kMibBadTag, 7, false},
        {"no angle brackets", "<0>10.1.2.3", "abc", kMibBadTag, 7, false},
        {"empty value", "<0>10.1.2.3", "", kMibBadTag, 7, false},
        {"absent marker", "<*>", "<*>", 0, 7, false},
        {"bad dotted quad goes on", "<0>10.1.2", "<2>12", kMibNotThreeDots, 12, true},
        {"dotted quad above 255", "<0>10.1.2.300", "<2>12", kMibBadDottedQuad, 12, true},
        // Read as a signed 32-bit value: what lies outside is refused, not wrapped.
        {"above 32 bits", "<0>10.1.2.3", "<2>4294967297", kMibBadDigit, 7, false},
        {"one above the largest", "<0>10.1.2.3", "<2>2147483648", kMibBadDigit, 7, false},
        {"one below the smallest", "<0>10.1.2.3", "<2>-2147483649", kMibBadDigit, 7, false},
        {"largest", "<0>10.1.2.3", "<2>2147483647", 0, 2147483647, true},
        {"smallest", "<0>10.1.2.3", "<2>-2147483648", 0, -2147483647 - 1, true},
        {"not a number", "<0>10.1.2.3", "<2>12x", kMibBadDigit, 7, false},
        {"no digits", "<0>10.1.2.3", "<2>-", kMibBadDigit, 7, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::remove(file.c_str());
        // An unrelated key makes the section exist even in rows where both variable keys are
        // absent.
        Write("TCP/IP", "unrelated", "x");
        if (row.ipValue) Write("TCP/IP", kPrefix + ".6.3.1.4.1.0", row.ipValue);
        if (row.intValue) Write("TCP/IP", kPrefix + ".6.3.1.4.4.0", row.intValue);
        ThreeValues group;
        group.Fill();
        group.GetVariable(1)->SetInt(7);
        // The load is not all or nothing. A bad IpAddress returns its error, yet the INTEGER after
        // it still loads (12, marked). A bad INTEGER keeps 7 unmarked. Unknown tags, missing
        // brackets and empty values give kMibBadTag. Integers must fit a signed 32-bit value:
        // 2147483648 is one too many and gives kMibBadDigit.
        EXPECT_EQ(group.LoadFromFile("TCP/IP", file.c_str()), row.expected);
        int n = 0;
        group.GetInt(1, n);
        EXPECT_EQ(n, row.intAfter);
        EXPECT_EQ(group.IsModified(1), row.intMarked);
        EXPECT_FALSE(group.IsModified(0));
    }
    // Restoring into a group never read from a device changes nothing.
    ThreeValues unread;
    // Without Fill every variable has NULL syntax, so the load stops with kSnmpWrongSyntax and
    // variable 1 stays NULL.
    EXPECT_EQ(
        unread.LoadFromFileId(IDS_SECTION_TCPIP, DataFile("three_values/expected.cfg").c_str()),
        kSnmpWrongSyntax);
    EXPECT_EQ(unread.GetVariable(1)->GetSyntax(), SNMP_SYNTAX_NULL);
    // Keys of another device line read as absent.
    std::string saved = g_strEnterpriseOid;
    // Constructed under another prefix, so its keys differ from the file's. The prefix is put back
    // before Fill and the load.
    g_strEnterpriseOid = "1.3.6.1.4.1.99.1";
    ThreeValues other;
    g_strEnterpriseOid = saved;
    other.Fill();
    other.GetVariable(1)->SetInt(7);
    EXPECT_EQ(
        other.LoadFromFileId(IDS_SECTION_TCPIP, DataFile("three_values/expected.cfg").c_str()), 0);
    int n = 0;
    other.GetInt(1, n);
    // Still 7: no key matched, and the load returned 0, just as it does for absent keys.
    EXPECT_EQ(n, 7);
}

// A page's rule for a variable: a filed value outside it is not loaded and
// the load says so; the group's own value is accepted whatever the rule.
TEST_F(FileTest, ValuesOutsideTheirRuleAreNotLoaded) {
    struct Row {
        const char* name;
        CValueRule rule;
        int var;  // 1 the INTEGER (holds 7), 2 the OCTET STRING (holds "abc")
        const char* value;
        // 0, or kMibValueRefused when the filed value breaks the rule.
        int expected;
    } rows[] = {
        {"text at its limit", CValueRule::MaxOctets(5), 2, "<4>abcde", 0},
        {"text above its limit", CValueRule::MaxOctets(5), 2, "<4>abcdef", kMibValueRefused},
        {"held text above the limit", CValueRule::MaxOctets(2), 2, "<4>abc", 0},
        {"one of the lengths", CValueRule::Lengths({2, 4}), 2, "<4>wxyz", 0},
        {"none of the lengths", CValueRule::Lengths({2, 4}), 2, "<4>wxy", kMibValueRefused},
        {"a listed value", CValueRule::OneOf({1, 2, 5}), 1, "<2>5", 0},
        {"an unlisted value", CValueRule::OneOf({1, 2, 5}), 1, "<2>99", kMibValueRefused},
        {"the held value, unlisted", CValueRule::OneOf({1, 2, 5}), 1, "<2>7", 0},
        {"inside the range", CValueRule::Range(0, 6), 1, "<2>6", 0},
        {"below the range", CValueRule::Range(0, 6), 1, "<2>-1", kMibValueRefused},
        {"above the range", CValueRule::Range(0, 6), 1, "<2>8", kMibValueRefused},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::remove(file.c_str());
        const std::string text = row.value;
        Write("TCP/IP", kPrefix + (row.var == 1 ? ".6.3.1.4.4.0" : ".6.3.1.5.1.0"), text);
        ThreeValues group;
        group.Fill();
        group.GetVariable(1)->SetInt(7);
        // Attaches the rule to the variable by index; the rule is checked against values read from
        // the file.
        group.SetFileRule(row.var, row.rule);
        EXPECT_EQ(group.LoadFromFile("TCP/IP", file.c_str()), row.expected);
        std::string now;
        if (row.var == 1) {
            int n = 0;
            group.GetInt(1, n);
            now = "<2>" + std::to_string(n);
        } else {
            group.GetText(2, now);
            now = "<4>" + now;
        }
        // A refused value leaves the held one (<2>7 or <4>abc); an accepted one reads back exactly
        // as written. For example, Lengths({2,4}) accepts "wxyz", with 4 octets, and refuses
        // "wxy", with 3.
        EXPECT_EQ(now, row.expected == 0 ? text : std::string(row.var == 1 ? "<2>7" : "<4>abc"));
        // A refused value must not leave the variable marked modified.
        EXPECT_FALSE(group.IsModified(row.var) && row.expected != 0);
    }
}

// Concatenates n copies of s; an n of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    while (n-- > 0) out += s;
    return out;
}

// Octet strings go to the file whole or not at all: what a line cannot carry
// as it is goes as hex digits under the tag "x" and comes back octet for octet.
TEST_F(FileTest, OctetStringsSurviveOrAreRefused) {
    struct Row {
        const char* name;
        std::string octets;
        // kSnmpNoValue when the octets cannot be filed; the key is then not written at all.
        int saveResult;
        std::string stored;  // the value in the file; empty: "<4>" and the octets
    } rows[] = {
        {"255 octets", std::string(255, 'q'), 0, ""},
        {"255 octets with a NUL", std::string(254, 'q') + '\0', 0,
         "<x>" + Repeat("71", 254) + "00"},
        {"256 octets", std::string(256, 'q'), kSnmpNoValue, ""},
        {"300 octets", std::string(300, 'q'), kSnmpNoValue, ""},
        {"line break", "two\r\nlines", 0, "<x>74776F0D0A6C696E6573"},
        {"NUL", std::string("L\0\xFC", 3), 0, "<x>4C00FC"},
        {"switch sequence with a NUL", std::string("\x1B\0\xE5\xFC", 4), 0, "<x>1B00E5FC"},
        {"trailing blank", "name ", 0, "<x>6E616D6520"},
        {"leading blank", " name", 0, "<x>206E616D65"},
        {"inner blanks and quotes", "\"a b\"", 0, ""},
        {"empty", "", 0, ""},
        {"escape and high octets",
         "\x1B"
         "E\xE9",
         0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::remove(file.c_str());
        ThreeValues group;
        group.Fill();
        group.GetVariable(2)->SetBytes(reinterpret_cast<const BYTE*>(row.octets.data()),
                                       row.octets.size());
        // Octets that a line can hold as they are go as <4> text, including inner blanks, quotes,
        // escape and high octets. A NUL, CR LF, or a leading or trailing blank switches the value
        // to <x>, two upper-case hex digits per octet, e.g. 'L', 0, 0xFC gives 4C00FC. Anything
        // above 255 octets is refused even as plain text.
        EXPECT_EQ(group.SaveToFile("S", file.c_str()), row.saveResult);
        // The default "none" shows that a refused save left no key behind.
        std::string stored =
            ReadPrivateProfileString("S", (kPrefix + ".6.3.1.5.1.0").c_str(), "none", file.c_str());
        if (row.saveResult != 0) {
            EXPECT_EQ(stored, "none");
            continue;
        }
        EXPECT_EQ(stored, row.stored.empty() ? "<4>" + row.octets : row.stored);
        ThreeValues back;
        back.Fill();
        // A different held value makes sure the octets compared below came from the file.
        back.GetVariable(2)->SetString("different");
        ASSERT_EQ(back.LoadFromFile("S", file.c_str()), 0);
        std::vector<BYTE> octets;
        back.GetVariable(2)->GetBytes(octets);
        EXPECT_EQ(std::string(octets.begin(), octets.end()), row.octets);
    }
}

// Hex digits under "x" that are no octets leave the value as it was; "<4>"
// text that looks like hex is still the text itself, as older files hold it.
TEST_F(FileTest, HexTaggedValuesLoadOnlyWhole) {
    struct Row {
        const char* name;
        std::string value;
        int result;
        std::string expected;
    } rows[] = {
        {"hex", "<x>4C00FC", 0, std::string("L\0\xFC", 3)},
        {"lower case", "<x>4c00fc", 0, std::string("L\0\xFC", 3)},
        {"empty", "<x>", 0, ""},
        {"odd count", "<x>4C0", kMibBadDigit, "abc"},
        {"not hex", "<x>4G", kMibBadDigit, "abc"},
        {"over 255 octets", "<x>" + std::string(512, 'A'), kMibBadDigit, "abc"},
        {"plain text of hex digits", "<4>4C00FC", 0, "4C00FC"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::remove(file.c_str());
        Write("S", kPrefix + ".6.3.1.5.1.0", row.value);
        ThreeValues group;
        group.Fill();
        // <x> loads only an even count of hex digits, in either case, up to 255 octets. 512 digits
        // would make 256 octets, so the load gives kMibBadDigit and the held "abc" stays. "<x>"
        // alone loads as an empty value.
        EXPECT_EQ(group.LoadFromFile("S", file.c_str()), row.result);
        std::vector<BYTE> octets;
        group.GetVariable(2)->GetBytes(octets);
        EXPECT_EQ(std::string(octets.begin(), octets.end()), row.expected);
    }
}

// The NetWare trap destination's binary numbers go to the file as hexadecimal digits
// and come back whole; a file holding the octets themselves still loads.
TEST_F(FileTest, NetWareTrapNumbersAsHex) {
    // Node of six octets, network of four zero octets and the three INTEGERs at 3, so that every
    // variable has a syntax before a save or load.
    auto fill = [](CIpxTrapDestGroup& g) {
        const BYTE node[6] = {0x00, 0xC0, 0xFF, 0x0A, 0x00, 0x0D};
        const BYTE net[4] = {0, 0, 0, 0};
        g.GetVariable(CIpxTrapDestGroup::kNodeAddress)->SetBytes(node, 6);
        g.GetVariable(CIpxTrapDestGroup::kNetworkAddress)->SetBytes(net, 4);
        for (int i : {CIpxTrapDestGroup::kUnshown, CIpxTrapDestGroup::kPrinterTraps,
                      CIpxTrapDestGroup::kPortsToTrap})
            g.GetVariable(i)->SetInt(3);
    };
    CIpxTrapDestGroup saved;
    fill(saved);
    // Ports-to-trap goes from 3 to 5 in the file, so each load below into a group holding 3 finds
    // a different value and marks it.
    ASSERT_EQ(saved.SetPortsToTrap(5), 0);
    ASSERT_EQ(saved.SaveToFileId(IDS_SECTION_TRAPDEST, file.c_str()), 0);
    // IDS_SECTION_TRAPDEST resolves to this section name in the file.
    const std::string section = "NetWareTrapDest1";
    const std::string nodeKey =
        saved.GetVariable(CIpxTrapDestGroup::kNodeAddress)->GetName().GetText();
    const std::string netKey =
        saved.GetVariable(CIpxTrapDestGroup::kNetworkAddress)->GetName().GetText();
    // Node and network are filed as <4> with the upper-case hex digits of their octets; the
    // all-zero network becomes 00000000.
    EXPECT_EQ(ReadPrivateProfileString(section.c_str(), nodeKey.c_str(), "none", file.c_str()),
              "<4>00C0FF0A000D");
    EXPECT_EQ(ReadPrivateProfileString(section.c_str(), netKey.c_str(), "none", file.c_str()),
              "<4>00000000");

    struct Row {
        const char* name;
        std::string node;  // written over the saved key; empty keeps our form
        int result;
        std::string expected;  // node as hex after the load
        bool modified;
    } rows[] = {
        {"our own form", "", 0, "00C0FF0A000D", false},
        {"another number", "<4>0010A4bc0001", 0, "0010A4BC0001", true},
        {"raw octets", "<4>node-1", 0, "6E6F64652D31", true},
        {"raw octets, odd count of digits", "<4>ABC", 0, "414243", true},
        {"left as it is", "<*>", 0, "00C0FF0A000D", false},
        {"wrong syntax tag", "<2>5", kSnmpWrongSyntax, "00C0FF0A000D", false},
        {"unknown tag", "<9>5", kMibBadTag, "00C0FF0A000D", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The file persists from row to row; only the first row keeps the node as saved.
        if (!row.node.empty()) Write(section.c_str(), nodeKey, row.node);
        CIpxTrapDestGroup back;
        fill(back);
        // A <4> value that is an even count of hex digits loads as those octets, so 0010A4bc0001
        // gives 00 10 A4 BC 00 01. Any other value is taken as the octets themselves, so "ABC"
        // gives 41 42 43 and "node-1" its six characters.
        EXPECT_EQ(back.LoadFromFileId(IDS_SECTION_TRAPDEST, file.c_str()), row.result);
        std::string hex;
        ASSERT_EQ(back.GetNodeAddressHex(hex), 0);
        EXPECT_EQ(hex, row.expected);
        EXPECT_EQ(back.IsModified(CIpxTrapDestGroup::kNodeAddress), row.modified);
        EXPECT_FALSE(back.IsModified(CIpxTrapDestGroup::kNetworkAddress));
        // Ports-to-trap is checked except after an unknown tag. With a wrong syntax tag on the
        // node it still loads and is marked.
        if (row.result != kMibBadTag) {
            EXPECT_TRUE(back.IsModified(CIpxTrapDestGroup::kPortsToTrap));
        }
    }
}

// An unset locally administered address is six zero octets: filed as digits it
// survives the file, where the raw octets could not be saved at all.
TEST_F(FileTest, TokenRingAddressAsHex) {
    // Sets the address and puts the four INTEGERs at 1, so that every variable has a syntax.
    auto fill = [](CTokenRingGroup& g, const BYTE(&address)[6]) {
        g.GetVariable(CTokenRingGroup::kLocalAddress)->SetBytes(address, 6);
        for (int i : {CTokenRingGroup::kPriority, CTokenRingGroup::kEarlyTokenRelease,
                      CTokenRingGroup::kPacketSize, CTokenRingGroup::kRouting})
            g.GetVariable(i)->SetInt(1);
    };
    const BYTE zero[6] = {};
    CTokenRingGroup saved;
    fill(saved, zero);
    ASSERT_EQ(saved.SaveToFile("TR", file.c_str()), 0);
    const std::string key = saved.GetVariable(CTokenRingGroup::kLocalAddress)->GetName().GetText();
    EXPECT_EQ(ReadPrivateProfileString("TR", key.c_str(), "none", file.c_str()), "<4>000000000000");

    CTokenRingGroup back;
    const BYTE other[6] = {0x40, 1, 2, 3, 4, 5};
    fill(back, other);
    // Loading into a group holding 40 01 02 03 04 05 restores six zero octets and marks the
    // address changed.
    ASSERT_EQ(back.LoadFromFile("TR", file.c_str()), 0);
    std::string hex;
    ASSERT_EQ(back.GetLocalAddressHex(hex), 0);
    EXPECT_EQ(hex, "000000000000");
    EXPECT_TRUE(back.IsModified(CTokenRingGroup::kLocalAddress));
}

// Every binary value filed as digits comes back as the same octets, whatever
// length the receiving unit's value has: save from one, restore into another.
TEST_F(FileTest, BinaryValuesRestoreExactlyIntoAnotherUnit) {
    using Bytes = std::vector<BYTE>;
    auto tokenRing = [](const Bytes& address) {
        auto g = std::make_unique<CTokenRingGroup>();
        g->GetVariable(CTokenRingGroup::kLocalAddress)->SetBytes(address.data(), address.size());
        for (int i : {CTokenRingGroup::kPriority, CTokenRingGroup::kEarlyTokenRelease,
                      CTokenRingGroup::kPacketSize, CTokenRingGroup::kRouting})
            g->GetVariable(i)->SetInt(1);
        return std::unique_ptr<CMibGroup>(std::move(g));
    };
    // Gives a factory that puts the supplied bytes into the variable at index, over a node of six
    // 0x11 octets and a network of four 0x22 octets.
    auto ipxTrap = [](int index) {
        return [index](const Bytes& value) {
            auto g = std::make_unique<CIpxTrapDestGroup>();
            const Bytes node(6, 0x11), net(4, 0x22);
            g->GetVariable(CIpxTrapDestGroup::kNodeAddress)->SetBytes(node.data(), node.size());
            g->GetVariable(CIpxTrapDestGroup::kNetworkAddress)->SetBytes(net.data(), net.size());
            g->GetVariable(index)->SetBytes(value.data(), value.size());
            for (int i : {CIpxTrapDestGroup::kUnshown, CIpxTrapDestGroup::kPrinterTraps,
                          CIpxTrapDestGroup::kPortsToTrap})
                g->GetVariable(i)->SetInt(3);
            return std::unique_ptr<CMibGroup>(std::move(g));
        };
    };
    const struct Row {
        const char* name;
        std::function<std::unique_ptr<CMibGroup>(const Bytes&)> make;
        int index;
        Bytes saved, held;  // the first unit's value, the second's before the restore
    } rows[] = {
        {"Token Ring address into eight octets",
         tokenRing,
         CTokenRingGroup::kLocalAddress,
         {0x40, 0, 0, 0, 0, 0x01},
         Bytes(8, 0x40)},
        {"Token Ring address into none",
         tokenRing,
         CTokenRingGroup::kLocalAddress,
         {0x40, 0, 0, 0, 0, 0x01},
         {}},
        {"empty Token Ring address",
         tokenRing,
         CTokenRingGroup::kLocalAddress,
         {},
         {0x40, 1, 2, 3, 4, 5}},
        {"trap node into three octets",
         ipxTrap(CIpxTrapDestGroup::kNodeAddress),
         CIpxTrapDestGroup::kNodeAddress,
         {0x00, 0xC0, 0xFF, 0x0A, 0x00, 0x0D},
         {0xAB, 0xCD, 0xEF}},
        {"trap node of digits' own codes",
         ipxTrap(CIpxTrapDestGroup::kNodeAddress),
         CIpxTrapDestGroup::kNodeAddress,
         {'4', '1', '4', '2', '4', '3'},
         Bytes(12, 0)},
        {"trap network into six octets",
         ipxTrap(CIpxTrapDestGroup::kNetworkAddress),
         CIpxTrapDestGroup::kNetworkAddress,
         {0xDE, 0xAD, 0x00, 0x01},
         Bytes(6, 0x7F)},
        {"128-octet trap network",
         ipxTrap(CIpxTrapDestGroup::kNetworkAddress),
         CIpxTrapDestGroup::kNetworkAddress,
         Bytes(128, 0xA5),
         {1, 2, 3, 4}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::remove(file.c_str());
        // The same factory builds both units, so they differ only in the value under test. The
        // held bytes of the second unit need not have the saved length.
        auto first = row.make(row.saved);
        ASSERT_EQ(first->SaveToFile("S", file.c_str()), 0);
        auto second = row.make(row.held);
        ASSERT_EQ(second->LoadFromFile("S", file.c_str()), 0);
        // Every included variable must end with the first unit's octets. Excluded ones are skipped
        // because the file does not carry them.
        for (int i = 0; i < first->GetVariableCount(); ++i) {
            Bytes want, got;
            first->GetVariable(i)->GetBytes(want);
            second->GetVariable(i)->GetBytes(got);
            if (!first->IsExcluded(i)) {
                EXPECT_EQ(got, want) << i;
            }
        }
        // Marked exactly when the filed octets differ from the held ones. An empty address differs
        // from six octets, so that row is marked too. The octets '4','1','4','2','4','3' come back
        // as those codes, not as their hex reading.
        EXPECT_EQ(second->IsModified(row.index), row.saved != row.held);
    }
    // A value longer than its digits can carry whole is refused, never cut.
    auto tooLong = ipxTrap(CIpxTrapDestGroup::kNetworkAddress)(Bytes(129, 1));
    EXPECT_EQ(tooLong->SaveToFile("S", file.c_str()), kSnmpNoValue);
}

TEST_F(FileTest, WriteOnlyValuesOnlyWhenTyped) {
    CCommunityGroup community;
    community.GetVariable(CCommunityGroup::kGetCommunity)->SetString("public");
    community.GetVariable(CCommunityGroup::kTrapCommunity)->SetString("traps");
    const std::string setKey = kPrefix + ".3.4.0";
    // An empty set community writes no key and leaves nothing pending.
    ASSERT_EQ(community.SaveToFileWithSetCommunity(IDS_SECTION_SNMP, file.c_str(), ""), 0);
    EXPECT_EQ(ReadPrivateProfileString("SNMP", setKey.c_str(), "none", file.c_str()), "none");
    EXPECT_FALSE(community.IsSetCommunityPending());
    CCommunityGroup loaded;
    loaded.GetVariable(CCommunityGroup::kGetCommunity)->SetString("public");
    loaded.GetVariable(CCommunityGroup::kTrapCommunity)->SetString("traps");
    // A file without the set-community key loads with nothing pending, and the group keeps its
    // three variables.
    ASSERT_EQ(loaded.LoadFromFileId(IDS_SECTION_SNMP, file.c_str()), 0);
    EXPECT_FALSE(loaded.IsSetCommunityPending());
    EXPECT_EQ(loaded.GetVariableCount(), 3);

    // A typed set community is written as <4>newset and the group still counts three variables.
    // Loading it makes the value pending, and GetPendingSetCommunity reads it back.
    ASSERT_EQ(community.SaveToFileWithSetCommunity(IDS_SECTION_SNMP, file.c_str(), "newset"), 0);
    EXPECT_EQ(ReadPrivateProfileString("SNMP", setKey.c_str(), "none", file.c_str()), "<4>newset");
    EXPECT_EQ(community.GetVariableCount(), 3);
    ASSERT_EQ(loaded.LoadFromFileId(IDS_SECTION_SNMP, file.c_str()), 0);
    EXPECT_TRUE(loaded.IsSetCommunityPending());
    EXPECT_EQ(loaded.GetPendingSetCommunity(), "newset");
}

// A unit's port and community groups, saved, match the file written by hand.
class SavedFromUnit : public SimUnitTest {};

TEST_F(SavedFromUnit, PortsAndCommunities) {
    StartUnit("matrix-5-6-5-2");
    g_nGetTimeout = 30;
    auto session = OpenSession(30);
    std::string file = testsupport::ScratchPath("ports_and_communities.cfg");
    std::remove(file.c_str());
    CPortsGroup ports;
    CCommunityGroup community;
    CTcpIpGroup tcp;
    ASSERT_EQ(ports.Refresh(*session), 0);
    ASSERT_EQ(community.Refresh(*session), 0);
    ASSERT_EQ(tcp.Refresh(*session), 0);
    ASSERT_EQ(ports.SaveToFileId(IDS_SECTION_PORT, file.c_str()), 0);
    // Ports and communities, including the typed set community, must equal the hand-written file
    // byte for byte.
    ASSERT_EQ(community.SaveToFileWithSetCommunity(IDS_SECTION_SNMP, file.c_str(), "newset"), 0);
    EXPECT_EQ(testsupport::ReadBytes(file),
              testsupport::ReadBytes(DataFile("ports_and_communities/expected.cfg")));

    const std::string passwordKey = kPrefix + ".6.3.1.4.14.0";
    // The password follows the set-community rule: an empty one writes no key, and a typed one is
    // written as <4> text.
    ASSERT_EQ(tcp.SaveToFileWithPassword(IDS_SECTION_TCPIP, file.c_str(), ""), 0);
    EXPECT_EQ(ReadPrivateProfileString("TCP/IP", passwordKey.c_str(), "none", file.c_str()),
              "none");
    ASSERT_EQ(tcp.SaveToFileWithPassword(IDS_SECTION_TCPIP, file.c_str(), "secret1"), 0);
    EXPECT_EQ(ReadPrivateProfileString("TCP/IP", passwordKey.c_str(), "none", file.c_str()),
              "<4>secret1");

    // Restored into a fresh read of the unit, only what differs is written.
    ASSERT_TRUE(WritePrivateProfileString("Port2", (kPrefix + ".6.2.3.2.1.7.2").c_str(), "<2>2",
                                          file.c_str()));
    // Fresh reads hold the unit's current values, so only the edited port value and the typed
    // password differ from the file.
    CPortsGroup restored;
    CTcpIpGroup restoredTcp;
    ASSERT_EQ(restored.Refresh(*session), 0);
    ASSERT_EQ(restoredTcp.Refresh(*session), 0);
    ASSERT_EQ(restored.LoadFromFileId(IDS_SECTION_PORT, file.c_str()), 0);
    ASSERT_EQ(restoredTcp.LoadFromFileId(IDS_SECTION_TCPIP, file.c_str()), 0);
    // Empties the simulated unit's request log so that only the set requests below are counted.
    ClearLog();
    ASSERT_EQ(restored.SetModified(*session), 0);
    ASSERT_EQ(restoredTcp.SetModified(*session), 0);
    auto log = Log();
    // One set request per group, each naming only its changed variable: the port key, then the
    // password key.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(Oids(log[0]), std::vector<std::string>{kPrefix + ".6.2.3.2.1.7.2"});
    EXPECT_EQ(Oids(log[1]), std::vector<std::string>{passwordKey});
}

}  // namespace
