// The NetWare and NDS groups against simulated units: which variables each
// level brings, the connection-status table and the port groups (bounded),
// the write-only password, the configuration-file sections, and the NDS
// name's exact conversion between UTF-16LE and our UTF-8 text.

#include <cstdio>

#include "access/nw_groups/nds_group.h"
#include "access/nw_groups/netware_group.h"
#include "access/nw_groups/netware_port_list_group.h"
#include "platform/registry/private_profile.h"
#include "res/string_ids_mib.h"
#include "tests/access/mib_sim_fixture.h"
#include "tests/support/scratch.h"

namespace {

const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

// Builds the UTF-16LE octets of a UTF-16 string, low byte first for each code unit. The result is
// always twice the unit count: u"PS" gives "\x50\x00\x53\x00", and a surrogate pair such as
// U+1F5A8 gives four octets.
std::string U16(const std::u16string& s) {
    std::string out;
    for (char16_t u : s) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

class NetWareGroupTest : public SimUnitTest {
protected:
    // Each test calls Start before it touches session. It starts a simulated unit from the
    // profile, sets both global get and set timeouts to 30, then opens a fresh session with the
    // same value, replacing any session opened before.
    void Start(const sim::DeviceProfile& p) {
        StartUnitOf(p);
        g_nGetTimeout = g_nSetTimeout = 30;
        session = OpenSession(30);
    }
    void Start(const std::string& name) { Start(Profile(name)); }
    static std::string File(const std::string& name) { return FreshFile(name); }
    // Owned by the fixture; it stays null until Start has run.
    std::unique_ptr<CSnmpSession> session;
};

TEST_F(NetWareGroupTest, LevelsBringTheirVariablesOnce) {
    // Each row gives the level held on the device, the variable count expected after Refresh, the
    // extension indexes (from kChecksum up) that must report excluded, and the value GetFlags must
    // return.
    const struct {
        const char* name;
        int level;  // on the device; -1: 0 reported by a level-5 unit
        int variables;
        std::vector<int> excludedExtensions;
        int flags;  // GetFlags
        int requestsForFlags;
    } rows[] = {
        {"level 1", 1, 11, {}, 11, 0},           {"level 2", 2, 14, {13}, 10, 0},
        {"level 3", 3, 16, {13, 15}, 10, 0},     {"level 4", 4, 17, {13, 15, 16}, 10, 0},
        {"level 5", 5, 18, {13, 15, 16}, 10, 0}, {"level 0", -1, 18, {13, 15, 16}, 11, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A negative level picks the level-5 profile. The next line then forces .6.3.2.1.0 to "0",
        // so the group reports level 0 yet still holds the level-5 count of 18; its flags are 11,
        // as at level 1, rather than the 10 of levels 2 to 5.
        auto p = Profile("matrix-5-6-5-" + std::to_string(row.level < 0 ? 5 : row.level));
        if (row.level < 0) p.values[".6.3.2.1.0"] = "0";
        Start(p);
        CNetWareGroup group;
        ASSERT_EQ(group.Refresh(*session), 0);
        EXPECT_EQ(group.GetLevel(), row.level < 0 ? 0 : row.level);
        EXPECT_EQ(group.GetVariableCount(), row.variables);
        // Only indexes from kChecksum to variables - 1 are checked. For example, level 3 with 16
        // variables must exclude exactly 13 and 15 and no other index in that range.
        for (int i = CNetWareGroup::kChecksum; i < row.variables; ++i) {
            bool excluded = std::find(row.excludedExtensions.begin(), row.excludedExtensions.end(),
                                      i) != row.excludedExtensions.end();
            EXPECT_EQ(group.IsExcluded(i), excluded) << i;
        }
        // Refreshing again neither adds variables nor rebuilds the table.
        CNetWareServerTable* table = group.GetServerTable();
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(group.Refresh(*session), 0);
        EXPECT_EQ(group.GetVariableCount(), row.variables);
        // Pointer identity shows that the second Refresh kept the same table object instead of
        // building a new one.
        EXPECT_EQ(group.GetServerTable(), table);
        // The log is cleared just before GetFlags, so the zero request count shows the flags come
        // from values already read by Refresh.
        ClearLog();
        int flags = 0;
        EXPECT_EQ(group.GetFlags(flags), 0);
        EXPECT_EQ(flags, row.flags);
        EXPECT_EQ(RequestCount(), 0u);
    }
}

TEST_F(NetWareGroupTest, ConnectionRowsAndPortsAreBounded) {
    // Each row caps the held rows at 64 and the held ports at 16. A claimed count of 100000 keeps
    // 64 rows and fails Refresh. Forty ports keep 16, and a device with no rows still reports one
    // port.
    struct Row {
        const char* name;
        int servers;           // rows on the device
        const char* rowCount;  // value of .6.3.2.4.8.0, or null
        int ports;
        int heldRows, heldPorts;
        bool refreshes;
    } rows[] = {
        {"no rows", 0, nullptr, 1, 0, 1, true},
        {"three rows, six ports", 3, nullptr, 6, 3, 6, true},
        {"a count of 100000", 3, "100000", 3, 64, 3, false},
        {"forty ports", 1, nullptr, 40, 1, 16, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto p = Profile("matrix-5-6-5-5");
        p.netwareServers = row.servers;
        p.portCount = row.ports;
        // Without a count, the profile's own value of .6.3.2.4.8.0 stands.
        if (row.rowCount) p.values[".6.3.2.4.8.0"] = row.rowCount;
        Start(p);
        CNetWareGroup group;
        // The return code is kept rather than asserted, because the oversized-count row expects
        // Refresh to fail but still checks what was held.
        int rc = group.Refresh(*session);
        EXPECT_EQ(rc == 0, row.refreshes) << rc;
        EXPECT_EQ(group.GetServerRows(), row.heldRows);
        std::string name;
        // With no rows there is no table at all, so even index 0 is out of range.
        if (row.heldRows == 0) {
            EXPECT_EQ(group.GetServerTable(), nullptr);
            EXPECT_EQ(group.GetServerName(name, 0), kMibRowOutOfRange);
        } else if (row.refreshes) {
            ASSERT_EQ(group.GetServerName(name, row.heldRows - 1), 0);
            EXPECT_EQ(name, "FS" + std::to_string(row.heldRows));
            std::string status;
            ASSERT_EQ(group.GetServerStatusText(status, 0), 0);
            EXPECT_EQ(status, "Up");
        }
        // The same bounds hold for every row: -1 and heldRows itself are both outside the table.
        EXPECT_EQ(group.GetServerName(name, -1), kMibRowOutOfRange);
        EXPECT_EQ(group.GetServerName(name, row.heldRows), kMibRowOutOfRange);

        CNetWarePortListGroup ports;
        // Before any Refresh no ports are known, so even port 0 is rejected.
        EXPECT_EQ(ports.CheckPort(0), kMibPortOutOfRange);  // nothing read yet
        ASSERT_EQ(ports.Refresh(*session), 0);
        int count = 0;
        ASSERT_EQ(ports.GetPortCount(count), 0);
        EXPECT_EQ(count, row.heldPorts);
        // Valid ports run from 0 to heldPorts - 1. With forty ports, 15 has a group and 16 has
        // none.
        EXPECT_NE(ports.GetPortGroup(row.heldPorts - 1), nullptr);
        EXPECT_EQ(ports.GetPortGroup(row.heldPorts), nullptr);
        EXPECT_EQ(ports.CheckPort(row.heldPorts), kMibPortOutOfRange);
        EXPECT_EQ(ports.CheckPort(-1), kMibPortOutOfRange);
        CNetWarePortGroup* first = ports.GetPortGroup(0);
        int number = 0;
        // Dereferencing first is sound here because every row holds at least one port. Every
        // simulated port reports printer number 255.
        ASSERT_EQ(first->GetPrinterNumber(number), 0);
        EXPECT_EQ(number, 255);
        ASSERT_EQ(ports.Refresh(*session), 0);
        // The second Refresh keeps the same port-group objects.
        EXPECT_EQ(ports.GetPortGroup(0), first);  // not rebuilt
    }
}

// Values 1 to 5 have plain state names, and the 0x1xx, 0x2xx and 0x3xx codes have their own texts;
// 0x102 and 0x105 share one. Any other value falls back to lowercase, unpadded hex: 0x1AB reads
// "Unknown Error (0x1ab)" and 0 reads "Unknown Error (0x0)".
TEST_F(NetWareGroupTest, StatusAndValueTexts) {
    const struct {
        int value;
        const char* status;
    } statuses[] = {
        {1, "Up"},
        {2, "Down"},
        {3, "Startup In Progress"},
        {4, "Reattaching"},
        {5, "Connection Failed"},
        {0x102, "Unknown File Server"},
        {0x105, "Unknown File Server"},
        {0x114, "Can't Login"},
        {0x200, "No Such Queue"},
        {0x203, "Unable to Attach to Queue"},
        {0x300, "Bad Connection"},
        {0x301, "Bad Service Connection"},
        {0x1AB, "Unknown Error (0x1ab)"},
        {0, "Unknown Error (0x0)"},
    };
    for (const auto& s : statuses) EXPECT_EQ(CNetWareServerTable::StatusText(s.value), s.status);

    CNetWareGroup group;
    // The lambda writes an integer straight into the group's variable, with no session, calls the
    // text getter through the member pointer, and returns the text. Unmapped values give
    // "UNKNOWN", for example frame type 1 or mode 1.
    auto text = [&](int index, int value, int (CNetWareGroup::*get)(std::string&) const) {
        group.GetVariable(index)->SetInt(value);
        std::string t;
        EXPECT_EQ((group.*get)(t), 0);
        return t;
    };
    EXPECT_EQ(text(CNetWareGroup::kFrameType, 2, &CNetWareGroup::GetFrameTypeText), "Ethernet II");
    EXPECT_EQ(text(CNetWareGroup::kFrameType, 7, &CNetWareGroup::GetFrameTypeText),
              "Token Ring Snap");
    EXPECT_EQ(text(CNetWareGroup::kFrameType, 1, &CNetWareGroup::GetFrameTypeText), "UNKNOWN");
    EXPECT_EQ(text(CNetWareGroup::kFrameFormat, 1, &CNetWareGroup::GetFrameFormatText),
              "Automatic Sensing");
    EXPECT_EQ(text(CNetWareGroup::kFrameFormat, 4, &CNetWareGroup::GetFrameFormatText),
              "Ethernet 802.2");
    EXPECT_EQ(text(CNetWareGroup::kMode, 2, &CNetWareGroup::GetModeText), "PServer");
    EXPECT_EQ(text(CNetWareGroup::kMode, 3, &CNetWareGroup::GetModeText), "RPrinter");
    EXPECT_EQ(text(CNetWareGroup::kMode, 1, &CNetWareGroup::GetModeText), "UNKNOWN");
}

// The password is sent with the group's one write and never read.
TEST_F(NetWareGroupTest, PasswordOnlyInTheWriteThatCarriesIt) {
    Start("matrix-5-6-5-3");
    CNetWareGroup group;
    ASSERT_EQ(group.Refresh(*session), 0);
    // No request sent by Refresh names the password identifier .6.3.2.4.5.0, so the password is
    // never read from the device.
    for (const auto& r : Log())
        for (const auto& oid : Oids(r)) EXPECT_NE(oid, Full(".6.3.2.4.5.0"));
    // Three changes are queued: a scalar, the write-only password and a cell in server row 1.
    ASSERT_EQ(group.SetQueueScanTime(50), 0);
    ASSERT_EQ(group.SetPassword("pw1"), 0);
    ASSERT_EQ(group.SetServerName("FS9", 0), 0);
    ClearLog();
    // The write takes exactly two requests. The first carries the scan time and then the password,
    // in that order, with "pw1" as the second binding. The second carries the table cell alone.
    ASSERT_EQ(group.SetModified(*session), 0);
    auto log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(Oids(log[0]), (std::vector<std::string>{Full(".6.3.2.4.6.0"), Full(".6.3.2.4.5.0")}));
    EXPECT_EQ(log[0].m_message.m_bindings[1].m_value.m_octets, "pw1");
    EXPECT_EQ(Oids(log[1]), std::vector<std::string>{Full(".6.3.2.4.9.1.2.1")});
    // The count stays at 16, the level-3 count, after the write.
    EXPECT_EQ(group.GetVariableCount(), 16);
    EXPECT_EQ(unit->Find(".6.3.2.4.9.1.2.1")->m_value.m_octets, "FS9");
}

TEST_F(NetWareGroupTest, SectionsPasswordAndStatusValuesInFiles) {
    Start("matrix-5-6-5-5");
    const std::string file = File("netware.cfg");
    CNetWareGroup group;
    CNetWarePortListGroup ports;
    ASSERT_EQ(group.Refresh(*session), 0);
    ASSERT_EQ(ports.Refresh(*session), 0);
    const std::string passwordKey = Full(".6.3.2.4.5.0");
    // With an empty password, no password key is filed at all.
    ASSERT_EQ(group.SaveToFileWithPassword(IDS_SECTION_NETWARE, file.c_str(), ""), 0);
    EXPECT_EQ(ReadPrivateProfileString("NetWare", passwordKey.c_str(), "none", file.c_str()),
              "none");
    // Port sections are numbered from 1. Port 2's printer number is filed as the integer "<2>255";
    // there is no port 3 because the profile has two ports; and column .2 of port 1 is left out of
    // the file.
    ASSERT_EQ(ports.SaveToFileId(IDS_SECTION_NETWARE_PORT, file.c_str()), 0);
    EXPECT_EQ(ReadPrivateProfileString("NetWarePort2", Full(".6.3.2.4.10.1.3.2").c_str(), "none",
                                       file.c_str()),
              "<2>255");
    EXPECT_EQ(ReadPrivateProfileString("NetWarePort3", Full(".6.3.2.4.10.1.3.3").c_str(), "none",
                                       file.c_str()),
              "none");  // two ports
    EXPECT_EQ(ReadPrivateProfileString("NetWarePort1", Full(".6.3.2.4.10.1.2.1").c_str(), "none",
                                       file.c_str()),
              "none");  // kept out
    // Filed, but read-only on the device.
    EXPECT_EQ(ReadPrivateProfileString("NetWare", Full(".6.3.2.4.1.0").c_str(), "", file.c_str()),
              "<2>2");
    EXPECT_EQ(ReadPrivateProfileString("NetWare", Full(".6.3.2.4.8.0").c_str(), "", file.c_str()),
              "<2>2");

    // A file without a password writes none; the status values are not restored.
    WritePrivateProfileString("NetWare", Full(".6.3.2.4.1.0").c_str(), "<2>5", file.c_str());
    WritePrivateProfileString("NetWare", Full(".6.3.2.4.8.0").c_str(), "<2>9", file.c_str());
    WritePrivateProfileString("NetWare", Full(".6.3.2.4.6.0").c_str(), "<2>77", file.c_str());
    CNetWareGroup restored;
    ASSERT_EQ(restored.Refresh(*session), 0);
    ASSERT_EQ(restored.LoadFromFileId(IDS_SECTION_NETWARE, file.c_str()), 0);
    EXPECT_FALSE(restored.IsPasswordSet());
    EXPECT_FALSE(restored.IsModified(CNetWareGroup::kFrameType));
    EXPECT_FALSE(restored.IsModified(CNetWareGroup::kServerCount));
    ClearLog();
    ASSERT_EQ(restored.SetModified(*session), 0);
    ASSERT_EQ(RequestCount(), 1u);
    EXPECT_EQ(Oids(Log()[0]), std::vector<std::string>{Full(".6.3.2.4.6.0")});

    // With a password, it is filed under its full identifier and restored for the next write.
    ASSERT_EQ(group.SaveToFileWithPassword(IDS_SECTION_NETWARE, file.c_str(), "secret"), 0);
    EXPECT_EQ(ReadPrivateProfileString("NetWare", passwordKey.c_str(), "none", file.c_str()),
              "<4>secret");
    EXPECT_EQ(group.GetVariableCount(), 18);
    CNetWareGroup withPassword;
    ASSERT_EQ(withPassword.Refresh(*session), 0);
    ASSERT_EQ(withPassword.LoadFromFileId(IDS_SECTION_NETWARE, file.c_str()), 0);
    EXPECT_TRUE(withPassword.IsPasswordSet());
    EXPECT_EQ(withPassword.GetPassword(), "secret");
    EXPECT_EQ(withPassword.GetVariableCount(), 18);
}

// Octets convert to text only when the conversion is exact; otherwise the getter returns
// kSnmpNoValue and leaves its output untouched. Up to 255 UTF-16 units are accepted and 256 are
// rejected, as are an odd octet count and an unpaired surrogate of either kind. The pair for
// U+1F5A8 becomes four UTF-8 bytes.
TEST(NdsName, ConvertsExactlyOrNotAtAll) {
    const struct {
        const char* name;
        std::string octets;
        bool converts;
        std::string text;
    } rows[] = {
        {"empty", "", true, ""},
        {"ASCII", U16(u"PS1.SALES.ACME"), true, "PS1.SALES.ACME"},
        {"non-ASCII", U16(u"Dr\u00FCcker.\u65E5\u672C"), true,
         "Dr\xC3\xBC"
         "cker.\xE6\x97\xA5\xE6\x9C\xAC"},
        {"surrogate pair", U16(u"\U0001F5A8"), true, "\xF0\x9F\x96\xA8"},
        {"255 units", U16(std::u16string(255, u'a')), true, std::string(255, 'a')},
        {"256 units", U16(std::u16string(256, u'a')), false, ""},
        {"odd octets", std::string("a\0b", 3), false, ""},
        {"unpaired high surrogate", U16(u"a") + std::string("\x00\xD8", 2), false, ""},
        {"unpaired low surrogate", std::string("\x00\xDC", 2) + U16(u"a"), false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CNdsGroup group;
        // The octets are placed directly in the variable, with no device involved.
        group.GetVariable(CNdsGroup::kPrintServerName)
            ->SetBytes(reinterpret_cast<const BYTE*>(row.octets.data()), row.octets.size());
        // The sentinel shows that a failed conversion does not touch the output.
        std::string text = "unchanged";
        EXPECT_EQ(group.GetPrintServerName(text), row.converts ? 0 : kSnmpNoValue);
        EXPECT_EQ(text, row.converts ? row.text : "unchanged");
        if (!row.converts) continue;
        // And back: the same octets, so nothing is marked.
        EXPECT_EQ(group.SetPrintServerName(row.text), 0);
        EXPECT_FALSE(group.IsModified(CNdsGroup::kPrintServerName));
    }
    // The limit counts UTF-16 units, not characters. 254 letters plus one surrogate pair make 256
    // units and are rejected, although that is only 255 characters. A lone 0xE9 byte and the
    // overlong C0 AF are not valid UTF-8 and are also rejected.
    const struct {
        const char* name;
        std::string text;
        bool accepted;
    } sets[] = {
        {"255 characters", std::string(255, 'z'), true},
        {"256 characters", std::string(256, 'z'), false},
        {"254 and a pair", std::string(254, 'z') + "\xF0\x9F\x96\xA8", false},
        {"not UTF-8", "caf\xE9", false},
        {"overlong", "\xC0\xAF", false},
    };
    for (const auto& row : sets) {
        SCOPED_TRACE(row.name);
        CNdsGroup group;
        // Each row starts from an empty name, so any accepted text differs from it and is marked
        // modified.
        group.GetVariable(CNdsGroup::kPrintServerName)->SetBytes(nullptr, 0);
        EXPECT_EQ(group.SetPrintServerName(row.text), row.accepted ? 0 : kSnmpNoValue);
        EXPECT_EQ(group.IsModified(CNdsGroup::kPrintServerName), row.accepted);
        std::vector<BYTE> octets;
        group.GetVariable(CNdsGroup::kPrintServerName)->GetBytes(octets);
        // Accepted ASCII takes two octets per character, so 255 'z' give 510 octets. A rejected
        // text leaves the name empty.
        EXPECT_EQ(octets.size(), row.accepted ? 2 * row.text.size() : 0u);
    }
}

TEST_F(NetWareGroupTest, NdsGroupReadsWritesAndFilesTheName) {
    auto p = Profile("matrix-5-6-5-5");
    // On the unit, the name is held as UTF-16LE and the tree as plain octets.
    p.values[".6.3.2.4.13.0"] = U16(u"PS\u00C9.ACME");
    p.values[".6.3.2.4.14.0"] = "ACME_TREE";
    Start(p);
    CNdsGroup group;
    // The level is unknown until Refresh and reads 1 afterwards.
    EXPECT_EQ(group.GetLevel(), kMibLevelUnknown);
    ASSERT_EQ(group.Refresh(*session), 0);
    EXPECT_EQ(group.GetLevel(), 1);
    // A single request of four bindings makes up the whole Refresh.
    ASSERT_EQ(RequestCount(), 1u);  // no level read of its own
    EXPECT_EQ(Log()[0].m_message.m_bindings.size(), 4u);
    std::string name, serial;
    ASSERT_EQ(group.GetPrintServerName(name), 0);
    EXPECT_EQ(name, "PS\xC3\x89.ACME");
    ASSERT_EQ(group.GetSerialNumber(serial), 0);
    EXPECT_EQ(serial, "S1234567");

    const std::string file = File("nds.cfg");
    const std::string key = Full(".6.3.2.4.13.0");
    // The name is filed as UTF-8 text under "<4>" and the tree as "<4>ACME_TREE"; the serial
    // number at .1.5.0 is not filed.
    ASSERT_EQ(group.SaveToFileId(IDS_SECTION_NDS, file.c_str()), 0);
    EXPECT_EQ(ReadPrivateProfileString("NDS", key.c_str(), "", file.c_str()), "<4>PS\xC3\x89.ACME");
    EXPECT_EQ(ReadPrivateProfileString("NDS", Full(".6.3.2.4.14.0").c_str(), "", file.c_str()),
              "<4>ACME_TREE");
    EXPECT_EQ(ReadPrivateProfileString("NDS", Full(".1.5.0").c_str(), "none", file.c_str()),
              "none");
    // A group never read (no NetWare client) files no name at all.
    const std::string unreadFile = File("nds_unread.cfg");
    CNdsGroup unread;
    ASSERT_EQ(unread.SaveToFileId(IDS_SECTION_NDS, unreadFile.c_str()), 0);
    EXPECT_EQ(ReadPrivateProfileString("NDS", key.c_str(), "none", unreadFile.c_str()), "none");
    // Blanks at either end and a line break go through the file byte for byte.
    for (const std::string odd : {" NDS\xC3\xBCname ", "two\r\nlines", "\tNDS"}) {
        SCOPED_TRACE(odd);
        const std::string oddFile = File("nds_odd.cfg");
        CNdsGroup named;
        ASSERT_EQ(named.Refresh(*session), 0);
        ASSERT_EQ(named.SetPrintServerName(odd), 0);
        ASSERT_EQ(named.SaveToFileId(IDS_SECTION_NDS, oddFile.c_str()), 0);
        EXPECT_EQ(ReadPrivateProfileString("NDS", key.c_str(), "", oddFile.c_str()).substr(0, 3),
                  "<x>");
        CNdsGroup back;
        ASSERT_EQ(back.Refresh(*session), 0);
        ASSERT_EQ(back.LoadFromFileId(IDS_SECTION_NDS, oddFile.c_str()), 0);
        std::string name;
        ASSERT_EQ(back.GetPrintServerName(name), 0);
        EXPECT_EQ(name, odd);
    }

    // Each row sets the name entry, or removes it when the value is null, plus a file-server
    // entry. It then loads into a freshly refreshed group and checks the name octets and the
    // modified mark. The first three characters are always skipped as the tag: "<4" gives an empty
    // name, "<2>5" gives "5" and "ACME-PS1" gives "E-PS1". Bytes that are not UTF-8, such as
    // "PS\x80\xC9", are read as Windows-1252, giving U+20AC and U+00C9.
    const struct {
        const char* name;
        const char* value;  // null: no entry
        int rc;
        std::string octets;  // the name afterwards
        bool modified;
    } rows[] = {
        {"absent", nullptr, 0, U16(u"PS\u00C9.ACME"), false},
        {"same name", "<4>PS\xC3\x89.ACME", 0, U16(u"PS\u00C9.ACME"), false},
        {"empty", "<4>", 0, "", true},
        {"Windows-1252", "<4>PS\x80\xC9", 0, U16(u"PS\u20AC\u00C9"), true},
        {"255 characters", nullptr, 0, "", false},
        {"256 characters", nullptr, kSnmpNoValue, U16(u"PS\u00C9.ACME"), false},
        // Whatever stands in the tag's place is skipped; the section goes on.
        {"\"<4\"", "<4", 0, "", true},
        {"\"<2>5\"", "<2>5", 0, U16(u"5"), true},
        {"no tag", "ACME-PS1", 0, U16(u"E-PS1"), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string value = row.value ? row.value : "";
        std::string octets = row.octets;
        // The long values are built here instead of in the table. Only the 255-character row
        // expects new octets, and its modified mark is added at the comparison below.
        if (std::string(row.name) == "255 characters") {
            value = "<4>" + std::string(255, 'n');
            octets = U16(std::u16string(255, u'n'));
        } else if (std::string(row.name) == "256 characters") {
            value = "<4>" + std::string(256, 'n');
        }
        // A null value deletes the key, so an entry left by the previous row cannot leak into the
        // absent row.
        WritePrivateProfileString("NDS", key.c_str(), value.empty() ? nullptr : value.c_str(),
                                  file.c_str());
        // The file server is rewritten on every row. Reading it back shows the rest of the section
        // still loads when the name is rejected, as it is in the 256-character row.
        WritePrivateProfileString("NDS", Full(".6.3.2.4.15.0").c_str(), "<4>FS9", file.c_str());
        CNdsGroup restored;
        ASSERT_EQ(restored.Refresh(*session), 0);
        EXPECT_EQ(restored.LoadFromFileId(IDS_SECTION_NDS, file.c_str()), row.rc);
        std::string server;
        ASSERT_EQ(restored.GetFileServer(server), 0);
        EXPECT_EQ(server, "FS9");
        std::vector<BYTE> got;
        restored.GetVariable(CNdsGroup::kPrintServerName)->GetBytes(got);
        EXPECT_EQ(std::string(got.begin(), got.end()), octets);
        EXPECT_EQ(restored.IsModified(CNdsGroup::kPrintServerName),
                  row.modified || std::string(row.name) == "255 characters");
    }

    // Written to the device as UTF-16LE code units; the serial number never.
    CNdsGroup writer;
    ASSERT_EQ(writer.Refresh(*session), 0);
    ASSERT_EQ(writer.SetPrintServerName("\xE2\x82\xAC"
                                        "1"),
              0);
    ASSERT_EQ(writer.SetTree("T2"), 0);
    ClearLog();
    ASSERT_EQ(writer.SetModified(*session), 0);
    ASSERT_EQ(RequestCount(), 1u);
    EXPECT_EQ(Oids(Log()[0]), (std::vector<std::string>{key, Full(".6.3.2.4.14.0")}));
    EXPECT_EQ(unit->Find(".6.3.2.4.13.0")->m_value.m_octets, U16(u"\u20AC1"));
}

}  // namespace
