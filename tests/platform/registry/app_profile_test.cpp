// The framework's profile calls under the application's root.

#include "platform/registry/app_profile.h"

#include "tests/platform/registry/registry_fixture.h"

namespace {

// Each test gets the per-test store that RegistryTest prepares, and one CAppProfile whose registry
// key is set before the test body runs.
class AppProfileTest : public RegistryTest {
protected:
    void SetUp() override {
        // The base SetUp must run first. It points the store at this test's own file and closes
        // any open store, so the profile never touches a store left over from an earlier test.
        RegistryTest::SetUp();
        // This key name becomes the second level of the root the tests expect, directly under
        // Software.
        m_profile.SetRegistryKey("Morv Group, Inc.");
    }

    // The key of a section, opened the plain way, or null.
    static HKEY Section(const char* path) {
        // RegOpenKeyEx's result is ignored, so key stays null when the section does not exist. The
        // tests rely on that null to show that a section was deleted or never made. Opening from
        // HKEY_CURRENT_USER bypasses CAppProfile, so the checks see where values really landed.
        HKEY key = nullptr;
        RegOpenKeyEx(HKEY_CURRENT_USER,
                     (std::string("Software\\Morv Group, Inc.\\Corvane\\") + path).c_str(), 0,
                     KEY_ALL_ACCESS, &key);
        return key;
    }

    // The profile under test. Its root is "Software", then the key name set in SetUp, then an
    // application level.
    CAppProfile m_profile;
};

}  // namespace

TEST_F(AppProfileTest, WritesLandUnderTheApplicationRoot) {
    // GetProfileRoot has no trailing backslash.
    EXPECT_EQ("Software\\Morv Group, Inc.\\Corvane", m_profile.GetProfileRoot());
    ASSERT_TRUE(m_profile.WriteProfileInt("Timeouts", "GetTimeout", 700));
    ASSERT_TRUE(m_profile.WriteProfileString("Access\\IP", "All", "10.0.0.5,10.0.0.*"));
    // Writing to a nested section creates every missing level of it.
    ASSERT_TRUE(m_profile.WriteProfileInt("General\\ControlBars\\Bar0", "Width", -1));

    ScopedKey timeouts(Section("Timeouts"));
    DWORD value = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryDword(timeouts, "GetTimeout", &value));
    EXPECT_EQ(700u, value);
    ScopedKey ip(Section("Access\\IP"));
    std::string text;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryString(ip, "All", &text));
    EXPECT_EQ("10.0.0.5,10.0.0.*", text);
    ScopedKey bar(Section("General\\ControlBars\\Bar0"));
    // Only the nested section's existence is checked here; its value is read back through the
    // profile below.
    EXPECT_NE(nullptr, static_cast<HKEY>(bar));

    // Section and entry names are matched without regard to case. The stored 700 wins over the
    // default 500.
    EXPECT_EQ(700u, m_profile.GetProfileInt("TIMEOUTS", "gettimeout", 500));
    // The -1 written as an int comes back as a UINT with every bit set.
    EXPECT_EQ(static_cast<UINT>(-1),
              m_profile.GetProfileInt("General\\ControlBars\\Bar0", "Width", 0));
    EXPECT_EQ("10.0.0.5,10.0.0.*", m_profile.GetProfileString("access\\ip", "ALL", ""));

    m_profile.SetAppName("Other");
    // SetAppName changes the root's last level, so the same section is no longer found and the
    // default 500 comes back.
    EXPECT_EQ(500u, m_profile.GetProfileInt("Timeouts", "GetTimeout", 500));
}

// GetProfileInt accepts only a REG_DWORD of exactly four bytes. A string "500", a two-byte or
// eight-byte REG_DWORD, a REG_BINARY and an absent entry all give the default 4201.
TEST_F(AppProfileTest, MissingOrMistypedValuesGiveTheDefault) {
    // GetSectionKey creates the section, since nothing was written there before this call returns
    // a non-null key.
    ScopedKey key(m_profile.GetSectionKey("Odd"));
    ASSERT_NE(nullptr, static_cast<HKEY>(key));
    const BYTE two[] = {1, 2};
    const BYTE eight[8] = {9};
    ASSERT_EQ(ERROR_SUCCESS, RegSetString(key, "Text", "500"));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueEx(key, "Short", 0, REG_DWORD, two, sizeof two));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueEx(key, "Long", 0, REG_DWORD, eight, sizeof eight));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueEx(key, "Bin", 0, REG_BINARY, eight, 4));
    ASSERT_EQ(ERROR_SUCCESS, RegSetDword(key, "Number", 3));

    for (const char* entry : {"Text", "Short", "Long", "Bin", "Absent"})
        EXPECT_EQ(4201u, m_profile.GetProfileInt("Odd", entry, 4201)) << entry;
    // A missing section gives the default, just as a missing entry does.
    EXPECT_EQ(4201u, m_profile.GetProfileInt("No such section", "Number", 4201));
    EXPECT_EQ(3u, m_profile.GetProfileInt("Odd", "Number", 4201));

    // GetProfileString accepts only string values. A DWORD or binary value reads as the default,
    // like an absent entry.
    for (const char* entry : {"Number", "Bin", "Absent"})
        EXPECT_EQ("vorkat", m_profile.GetProfileString("Odd", entry, "vorkat")) << entry;
    EXPECT_EQ("", m_profile.GetProfileString("Odd", "Absent"));
    EXPECT_EQ("500", m_profile.GetProfileString("Odd", "Text", "vorkat"));

    // The vector starts with one element, so the check that follows can show a failed read clears
    // it rather than leaving it untouched.
    std::vector<BYTE> data{1};
    EXPECT_FALSE(m_profile.GetProfileBinary("Odd", "Text", data));
    EXPECT_TRUE(data.empty());
    // Binary reads return exactly the stored length, 4 bytes here.
    EXPECT_TRUE(m_profile.GetProfileBinary("Odd", "Bin", data));
    EXPECT_EQ(4u, data.size());

    // Reading made nothing.
    EXPECT_EQ(nullptr, Section("No such section"));
}

TEST_F(AppProfileTest, BinaryRoundTrip) {
    std::vector<BYTE> placement(44);
    // The bytes count down from 255 (i = 0) to 212 (i = 43), so each position holds a different
    // value.
    for (std::size_t i = 0; i < placement.size(); ++i) placement[i] = static_cast<BYTE>(255 - i);
    ASSERT_TRUE(m_profile.WriteProfileBinary("General", "Placement", placement.data(),
                                             static_cast<UINT>(placement.size())));
    // A null pointer with length 0 stores an empty value. It reads back as success with an empty
    // vector, unlike an absent entry.
    ASSERT_TRUE(m_profile.WriteProfileBinary("General", "Empty", nullptr, 0));
    std::vector<BYTE> back;
    ASSERT_TRUE(m_profile.GetProfileBinary("General", "Placement", back));
    EXPECT_EQ(placement, back);
    ASSERT_TRUE(m_profile.GetProfileBinary("General", "Empty", back));
    EXPECT_TRUE(back.empty());
}

TEST_F(AppProfileTest, NullValueDeletesEntryNullEntryDeletesSection) {
    ASSERT_TRUE(m_profile.WriteProfileString("Access\\IP", "All", "a,b"));
    ASSERT_TRUE(m_profile.WriteProfileString("Access\\IP", "aGet", "public"));
    ASSERT_TRUE(m_profile.WriteProfileString("Access\\IP\\Deeper", "x", "1"));
    ASSERT_TRUE(m_profile.WriteProfileString("Access\\NW", "All", "c"));
    ASSERT_TRUE(m_profile.WriteProfileString("AccessLog", "All", "d"));

    // The delete matches "aget" to the stored "aGet" regardless of case.
    EXPECT_TRUE(m_profile.WriteProfileString("Access\\IP", "aget", nullptr));
    EXPECT_EQ("gone", m_profile.GetProfileString("Access\\IP", "aGet", "gone"));
    // Deleting an entry that is already gone still reports success.
    EXPECT_TRUE(m_profile.WriteProfileString("Access\\IP", "aGet", nullptr));  // already gone
    EXPECT_EQ("a,b", m_profile.GetProfileString("Access\\IP", "All", ""));

    // A null entry removes the section together with its subkeys. "Access\\NW" and "AccessLog"
    // survive, so the match is by whole path component, not by string prefix.
    EXPECT_TRUE(m_profile.WriteProfileString("access\\ip", nullptr, nullptr));
    EXPECT_EQ(nullptr, Section("Access\\IP"));
    EXPECT_EQ(nullptr, Section("Access\\IP\\Deeper"));
    EXPECT_EQ("c", m_profile.GetProfileString("Access\\NW", "All", ""));
    EXPECT_EQ("d", m_profile.GetProfileString("AccessLog", "All", ""));
    EXPECT_TRUE(m_profile.WriteProfileString("Access\\IP", nullptr, nullptr));  // already gone
    // A null section is refused.
    EXPECT_FALSE(m_profile.WriteProfileString(nullptr, "All", "x"));
}

TEST_F(AppProfileTest, ProcessWideCallsUseTheProcessWideRoot) {
    // The free functions share the process-wide profile. After this SetRegistryKey, they and
    // m_profile resolve to the same root.
    SetRegistryKey("Morv Group, Inc.");
    ASSERT_TRUE(WriteProfileInt("General", "RunIndex", 1));
    EXPECT_EQ(1u, m_profile.GetProfileInt("General", "RunIndex", 0));
    EXPECT_EQ(1u, GetProfileInt("General", "RunIndex", 0));
    EXPECT_EQ("Software\\Morv Group, Inc.\\Corvane", AfxGetAppProfile().GetProfileRoot());
    ScopedKey views;
    // GetAppRegistryKey hands back an open handle that the caller closes.
    HKEY root = AfxGetAppProfile().GetAppRegistryKey();
    ASSERT_NE(nullptr, root);
    DWORD disposition = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyEx(root, "Views", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                            views.Out(), &disposition));
    // REG_CREATED_NEW_KEY shows that Views did not exist under the application key before this
    // call.
    EXPECT_EQ(REG_CREATED_NEW_KEY, disposition);
    RegCloseKey(root);
}
