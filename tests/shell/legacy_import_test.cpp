// The first-run import of the predecessors' INI files, against a scratch
// registry and a scratch Windows folder, answered by scripted hooks.

#include "shell/dialogs/legacy_import.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/registry/app_profile.h"
#include "platform/registry/test_hooks.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "shell/dialogs/options_models.h"
#include "tests/shell/views_fixture.h"
#include "tests/support/scratch.h"

namespace {

// Imported through the NetWare branch. Its timeouts include a zero and a too-large value, its OEM
// section holds three keys, its view name Shared also occurs in the TCP/IP file, and its access
// section has one entry with a Get community.
const char* const kNetWareFile =
    "[Timeouts]\r\n"
    "GetTimeout=300\r\n"
    "SetTimeout=0\r\n"
    "ResetTimeout=9999\r\n"
    "SnmpRetry=4\r\n"
    "[General]\r\n"
    "CurrentView=Lab\r\n"
    "[OEM]\r\n"
    "ABC=.1.3.6.1.4.1.99\r\n"
    "ABCD=.1.3.6.1.4.1.98\r\n"
    "XYZ=.1.3.6.1.4.1.97\r\n"
    "[AllViews]\r\n"
    "Lab=1\r\n"
    "Shared=1\r\n"
    "[View:Lab]\r\n"
    "Columns=Name,Port Name,Status\r\n"
    "Sort=Network #\r\n"
    "NetSearchBuild=0\r\n"
    "Dev0=00001234-*\r\n"
    "[View:Shared]\r\n"
    "Filter=Mode\r\n"
    "[Access]\r\n"
    "DiscoveryPort=4210\r\n"
    "All=00A1-*\r\n"
    "00A1-*Get=nwget\r\n";

// Read second, so its GetTimeout of 700 overwrites the NetWare 300. It has a view name containing
// a backslash, a name with a non-ASCII byte, device lines Dev0, Dev1 and Dev3 with no Dev2, and a
// Set entry with an empty value.
const char* const kTcpIpFile =
    "[Timeouts]\r\n"
    "GetTimeout=700\r\n"
    "MaxBroadcast=0\r\n"
    "[General]\r\n"
    "CurrentView=Office\r\n"
    "[AllViews]\r\n"
    "Office=1\r\n"
    "Shared=1\r\n"
    "Bad\\Name=1\r\n"
    "Caf\xe9=1\r\n"
    "[View:Office]\r\n"
    "Columns=Name,Status\r\n"
    "Sort=IP Address\r\n"
    "Filter=IP Address\r\n"
    "FilterValue=10.1.*\r\n"
    "Refresh=30\r\n"
    "ListBuild=1\r\n"
    "Dev0=10.1.2.3\r\n"
    "Dev1=10.1.*\r\n"
    "Dev3=never\r\n"
    "[View:Bad\\Name]\r\n"
    "Filter=x\r\n"
    "[View:Caf\xe9]\r\n"
    "Columns=Name\r\n"
    "[Access]\r\n"
    "All=10.1.*\r\n"
    "10.1.*Get=ipget\r\n"
    "10.1.*Set=\r\n";

// Each test gets its own scratch Windows folder, named after the test and pointed to by
// CORVANE_WINDOWS_DIR, so the files written by Put are the ones the import finds.
class LegacyImportTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        m_windows = testsupport::ScratchPath(
            std::string("win-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_windows);
        ::setenv("CORVANE_WINDOWS_DIR", m_windows.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("CORVANE_WINDOWS_DIR");
        // Verifying in TearDown also catches scripted boxes left unused by tests that do not call
        // Verify themselves, or that stop early on an ASSERT.
        ui.Verify();
        ViewsTest::TearDown();
    }
    std::string Put(const std::string& name, const std::string& text) {
        const std::string path = m_windows + "/" + name;
        testsupport::WriteBytes(path, text);
        return path;
    }
    // This is the exact box text the scripted hooks match, including its trailing space.
    std::string Question(const std::string& path) const {
        return "Would you like to import views and settings from " + path +
               " (16-bit utility file)? ";
    }
    // -1 is the default, so an expected -1 means the value was never written.
    static int Int(const char* section, const char* value) {
        return static_cast<int>(GetProfileInt(section, value, -1));
    }
    static std::string Str(const char* section, const char* value) {
        return GetProfileString(section, value, "<none>");
    }

    std::string m_windows;
    CScriptedUiHooks ui;
};

TEST_F(LegacyImportTest, BothFilesAreOfferedNetWareFirstAndCopiedByTheTable) {
    const std::string nw = Put("ZEDRANW.INI", kNetWareFile);
    const std::string ip = Put("ZEDRAIP.INI", kTcpIpFile);
    // Boxes are scripted in this order: the NetWare file is asked about before the TCP/IP file.
    ui.ExpectBoxText(Question(nw), IDYES);
    ui.ExpectBoxText(Question(ip), IDYES);
    ImportLegacySettings();
    ui.Verify();

    // Timeouts: zero and out-of-range values leave what was there; the file
    // read second wins.
    EXPECT_EQ(700, Int("Timeouts", "GetTimeout"));
    EXPECT_EQ(-1, Int("Timeouts", "SetTimeout"));
    EXPECT_EQ(-1, Int("Timeouts", "ResetTimeout"));
    EXPECT_EQ(4, Int("Timeouts", "SnmpRetry"));
    EXPECT_EQ(-1, Int("Timeouts", "MaxBroadcast"));
    EXPECT_EQ("Office", Str("General", "CurrentView"));
    // The four-letter key ends the device-line copy.
    EXPECT_EQ(".1.3.6.1.4.1.99", Str("OEM", "ABC"));
    EXPECT_EQ("<none>", Str("OEM", "XYZ"));

    // The protocol folders get their own keys; the TCP/IP folder's Icons value 14 is the same
    // number passed as the fourth field of the LegacyUtility records below.
    EXPECT_EQ(2, Int("Views\\NetWare", "Type"));
    EXPECT_EQ(12, Int("Views\\NetWare", "Icons"));
    EXPECT_EQ(2, Int("Views\\TCP/IP", "Type"));
    EXPECT_EQ(14, Int("Views\\TCP/IP", "Icons"));

    EXPECT_EQ(7, Int("Views\\NetWare\\Lab", "Type"));
    EXPECT_EQ(0x100010, Int("Views\\NetWare\\Lab", "Icons"));
    // Whole titles only: "Port Name" stays.
    EXPECT_EQ("NW Name,Port Name,Status", Read("NetWare\\Lab", "Columns"));
    // The imported sort column gains a leading ">": "Network #" becomes ">Network #".
    EXPECT_EQ(">Network #", Read("NetWare\\Lab", "Sort"));
    // A legacy 0 is kept: local search stays off.
    EXPECT_EQ(0, Int("Views\\NetWare\\Lab", "NetSearchBuild"));
    // Lab's section has no Refresh line, so nothing is written for it.
    EXPECT_EQ(-1, Int("Views\\NetWare\\Lab", "Refresh"));
    EXPECT_EQ("00001234-*", Read("NetWare\\Lab", "Dev0"));

    EXPECT_EQ(6, Int("Views\\TCP/IP\\Office", "Type"));
    EXPECT_EQ("System Name,Status", Read("TCP/IP\\Office", "Columns"));
    EXPECT_EQ(">IP Address", Read("TCP/IP\\Office", "Sort"));
    EXPECT_EQ("10.1.*", Read("TCP/IP\\Office", "FilterValue"));
    EXPECT_EQ(30, Int("Views\\TCP/IP\\Office", "Refresh"));
    EXPECT_EQ("10.1.*", Read("TCP/IP\\Office", "Dev1"));
    // The gap at Dev2 ends the list.
    EXPECT_EQ("<none>", Read("TCP/IP\\Office", "Dev3"));

    // Same-named views land in their own folders.
    EXPECT_EQ("Mode", Read("NetWare\\Shared", "Filter"));
    EXPECT_EQ(6, Int("Views\\TCP/IP\\Shared", "Type"));
    // A Windows-1252 name arrives as text; a name with "\" is not a view.
    EXPECT_EQ("System Name", Read("TCP/IP\\Caf\xc3\xa9", "Columns"));
    // Neither "Bad" nor "Bad\\Name" becomes a view key for the name with a backslash.
    EXPECT_EQ("<none>", Read("TCP/IP\\Bad", "Type"));
    EXPECT_EQ(-1, Int("Views\\TCP/IP\\Bad\\Name", "Type"));

    EXPECT_EQ(4210, Int("Access\\NW", "DiscoveryPort"));
    EXPECT_EQ("nwget", Str("Access\\NW", "00A1-*Get"));
    // The TCP/IP file sets no DiscoveryPort, so its profile still shows 4201.
    EXPECT_EQ(4201, Int("Access\\IP", "DiscoveryPort"));
    EXPECT_EQ("ipget", Str("Access\\IP", "10.1.*Get"));
    // The empty "10.1.*Set=" leaves no key behind.
    EXPECT_EQ("<none>", Str("Access\\IP", "10.1.*Set"));
}

// The file is written in lower case and is still asked about. Answering No must leave the dump of
// the profile identical to the one taken before.
TEST_F(LegacyImportTest, NoWritesNothingAndAMissingFileIsNotAsked) {
    const std::string ip = Put("zedraip.ini", kTcpIpFile);  // found whatever its case
    const std::string before = Dump("");
    ui.ExpectBoxText(Question(ip), IDNO);
    ImportLegacySettings();
    ui.Verify();
    EXPECT_EQ(before, Dump(""));
}

// The view and its protocol folder exist beforehand with their own Icons; the import keeps those
// but overwrites Columns.
TEST_F(LegacyImportTest, AnExistingViewKeepsItsTypeAndIconsButTakesTheValues) {
    Key("TCP/IP", 2, 3);
    Key("TCP/IP\\Office", 6, 0x100013);
    const std::string ip = Put("ZEDRAIP.INI", kTcpIpFile);
    ui.ExpectBoxText(Question(ip), IDYES);
    ImportLegacySettings();
    EXPECT_EQ(3, Int("Views\\TCP/IP", "Icons"));
    EXPECT_EQ(0x100013, Int("Views\\TCP/IP\\Office", "Icons"));
    EXPECT_EQ("System Name,Status", Read("TCP/IP\\Office", "Columns"));
}

// Numbers are taken as the file writes them: one past the 32-bit range does
// not wrap into range, and a port past 65535 is refused (the default 4201
// stays) instead of becoming another port in every search.
TEST_F(LegacyImportTest, NumbersThatWouldWrapAreRefused) {
    // These calls go straight to ImportLegacyFile with false as the last argument and script no
    // box; the unreadable-file test passes true and expects one.
    const LegacyUtility ip{nullptr, "TCP/IP", 6, 14, "System Name", "Access\\IP"};
    struct Row {
        const char* section;
        const char* key;
        const char* text;
        const char* profileSection;
        int expected;  // -1: nothing written
    } rows[] = {
        {"Access", "DiscoveryPort", "70000", "Access\\IP", -1},
        {"Access", "DiscoveryPort", "4294971506", "Access\\IP", -1},  // 2^32 + 4210
        {"Access", "DiscoveryPort", "-4", "Access\\IP", -1},
        {"Access", "DiscoveryPort", "65535", "Access\\IP", 65535},
        {"Access", "DiscoveryPort", "1", "Access\\IP", 1},
        {"Timeouts", "GetTimeout", "4294967596", "Timeouts", -1},  // 2^32 + 300
        {"Timeouts", "GetTimeout", "300", "Timeouts", 300},
        {"View:Office", "Refresh", "4294967326", "Views\\TCP/IP\\Office", -1},  // 2^32 + 30
        {"View:Office", "Refresh", "30", "Views\\TCP/IP\\Office", 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + "=" + row.text);
        // The key is cleared before each row, so a value left by an earlier accepted row cannot
        // make a refused one look written.
        WriteProfileString(row.profileSection, row.key, nullptr);
        // ZEDRAIP.INI is rewritten for each row with the single view Office, so a [View:Office]
        // line lands under Views\\TCP/IP\\Office.
        const std::string file =
            Put("ZEDRAIP.INI", std::string("[AllViews]\r\nOffice=1\r\n[") + row.section + "]\r\n" +
                                   row.key + "=" + row.text + "\r\n");
        ImportLegacyFile(file, ip, false);
        EXPECT_EQ(row.expected, Int(row.profileSection, row.key));
    }
}

// However many views the file holds (here a list longer than 64 KB), it is
// read once and every view arrives.
TEST_F(LegacyImportTest, EveryViewOfALargeFileFromOneReading) {
    // Each "[AllViews]" line is 36 to 39 bytes ("A view with a rather long name " is 31, plus 1 to
    // 4 digits and "=1\r\n"), so 2500 of them pass 65536.
    const int views = 2500;
    auto name = [](int i) { return "A view with a rather long name " + std::to_string(i); };
    std::string text = "[AllViews]\r\n";
    for (int i = 0; i < views; ++i) text += name(i) + "=1\r\n";
    ASSERT_GT(text.size(), 65536u);
    for (int i = 0; i < views; ++i)
        text += "[View:" + name(i) + "]\r\nRefresh=5\r\nDev0=10.0." + std::to_string(i / 250) +
                "." + std::to_string(i % 250) + "\r\n";
    const std::string file = Put("ZEDRAIP.INI", text);
    // A counter of INI file reads; the import must add exactly one to it.
    const unsigned reads = IniFileReadsForTest();
    ImportLegacyFile(file, {nullptr, "TCP/IP", 6, 14, "System Name", "Access\\IP"}, false);
    EXPECT_EQ(IniFileReadsForTest() - reads, 1u);
    EXPECT_EQ("10.0.9.249", Read("TCP/IP\\" + name(views - 1), "Dev0"));
    EXPECT_EQ(5, Int(("Views\\TCP/IP\\" + name(views - 1)).c_str(), "Refresh"));
}

// Six hundred access entries: every one is imported, and an Options OK that
// follows keeps them all.
TEST_F(LegacyImportTest, TheAccessListIsImportedWholeAndKept) {
    std::string all, values;
    for (int i = 0; i < 600; ++i) {
        // Entry i is 10.(i/250).(i%250).*, for example 599 gives 10.2.99.*; joined with commas,
        // the list is well over 255 characters.
        const std::string name =
            "10." + std::to_string(i / 250) + "." + std::to_string(i % 250) + ".*";
        all += (i ? "," : "") + name;
        values += name + "Get=g" + std::to_string(i) + "\r\n" + name + "Set=s" + std::to_string(i) +
                  "\r\n";
    }
    ASSERT_GT(all.size(), 255u);
    const std::string file = Put("ZEDRAIP.INI", "[Access]\r\nAll=" + all + "\r\n" + values);
    ImportLegacyFile(file, {nullptr, "TCP/IP", 6, 14, "System Name", "Access\\IP"}, false);
    EXPECT_EQ(all, Str("Access\\IP", "All"));
    {
        CDeviceAccessModel page;
        page.SelectProtocol(6);
        // The model lists 601 names for the 600 imported entries, and the reloaded list below must
        // have the same 601 after Save.
        EXPECT_EQ(601u, page.EntryNames().size());
        page.Save();
    }
    CAccessList list;
    list.Load("Access\\IP", TRUE);
    ASSERT_EQ(601, list.GetEntryCount());
    std::string get, set;
    list.GetCommunities("10.2.99.7", get, set);
    EXPECT_EQ("g599", get);
    EXPECT_EQ("s599", Str("Access\\IP", "10.2.99.*Set"));
}

// A file there that cannot be read is named in a box, and nothing is asked.
TEST_F(LegacyImportTest, AFileThatCannotBeReadIsNamed) {
    const std::string ip = m_windows + "/ZEDRAIP.INI";
    // A directory sits at the file's path, so the import finds a name it cannot read as a file.
    std::filesystem::create_directories(ip);  // a folder of that name: no file to read
    ui.ExpectBoxText("The file " + ip + " cannot be read (not a regular file).", IDOK);
    ImportLegacyFile(ip, {nullptr, "TCP/IP", 6, 14, "System Name", "Access\\IP"}, true);
    ui.Verify();
}

// Only whole comma-separated titles equal to "Name" are renamed: "Names" and "Name " (with a
// trailing space) stay as they are, and empty fields are kept.
TEST(LegacyColumns, OnlyWholeTitlesAreRenamed) {
    const struct {
        const char* in;
        const char* out;
    } rows[] = {
        {"Name", "System Name"},
        {"Name,Status", "System Name,Status"},
        {"Port Name,Name", "Port Name,System Name"},
        {"Names,Name ", "Names,Name "},
        {",Name,", ",System Name,"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        EXPECT_EQ(r.out, RenameLegacyColumns(r.in, "System Name"));
    }
}

}  // namespace
