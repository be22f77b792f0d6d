#include "access/env/access_list.h"

#include <gtest/gtest.h>

#include "access/discovery/match_wildcard.h"
#include "platform/registry/app_profile.h"

namespace {

TEST(MatchWildcard, PatternsAsTheFilterAndAccessListsUseThem) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    const Case cases[] = {
        {"printer", "P*R", true},
        {"AB", "AB*", false},  // a trailing star needs a character
        {"ABC", "AB*", true},
        {"", "*", false},
        {"", "", true},
        {"x", "", false},
        {"10.1.2.3", "10.1.*", true},
        {"10.2.1.3", "10.1.*", false},
        {"10.0.0.5", "10.0.0.5", true},
        {"10.0.0.50", "10.0.0.5", false},
        {"10.0.0.5", "10.0.0.50", false},
        {"ps-Lab-7", "*lab*", true},
        {"ABC", "AB*BC", true},  // the part behind the star may reuse matched characters
        {"XABCY", "*ABC*", true},
        {"XABY", "*ABC*", false},
        {"abc", "a*c*", false},
        {"a.b.c", "*.*.*", true},
        {"COM1", "com?", false},  // only '*' is special
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " ~ " + c.pattern);
        EXPECT_EQ(MatchWildcard(c.text, c.pattern) == 0, c.match);
    }
    // Only the first 127 characters count on either side.
    const std::string longText = std::string(127, 'a') + "zzz";
    EXPECT_EQ(MatchWildcard(longText, std::string(127, 'A')), 0);
    EXPECT_EQ(MatchWildcard(longText, std::string(127, 'A') + "q"), 0);
    EXPECT_NE(MatchWildcard(std::string(126, 'a'), std::string(127, 'A')), 0);
}

class AccessListTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* s : {kAccessSectionIp, kAccessSectionNetWare, kAccessSectionSerial})
            WriteProfileString(s, nullptr, nullptr);
    }
    static void Put(const char* name, const char* get, const char* set) {
        WriteProfileString(kAccessSectionIp, (std::string(name) + "Get").c_str(), get);
        WriteProfileString(kAccessSectionIp, (std::string(name) + "Set").c_str(), set);
    }
    static std::pair<std::string, std::string> Communities(const CAccessList& list,
                                                           const std::string& address) {
        std::pair<std::string, std::string> out;
        list.GetCommunities(address, out.first, out.second);
        return out;
    }
};

TEST_F(AccessListTest, EmptySectionGivesTheDefaultEntry) {
    CAccessList list;
    EXPECT_EQ(list.GetDiscoveryPort(), 4201);
    list.Load(kAccessSectionNetWare, FALSE);
    ASSERT_STREQ(list.GetEntryName(0), "<Default>");
    EXPECT_EQ(list.GetEntryName(1), nullptr);
    EXPECT_EQ(list.GetEntryName(-1), nullptr);
    EXPECT_EQ(Communities(list, "00000001-00A0B1C2D3E4"),
              std::make_pair(std::string("vorkat"), std::string("vorkat")));
    EXPECT_EQ(list.GetDiscoveryPort(), 4201);
}

TEST_F(AccessListTest, ExactNamesWinThenTheFirstPatternThenTheDefault) {
    WriteProfileString(kAccessSectionIp, "All", "10.0.*,10.0.0.*,10.0.0.5,10.9.9.9");
    Put("<Default>", "pubD", "privD");
    Put("10.0.*", "pubA", "privA");
    Put("10.0.0.*", "pubB", "privB");
    Put("10.0.0.5", "pubC", "privC");
    // 10.9.9.9 has no values: the default community.
    WriteProfileInt(kAccessSectionIp, "DiscoveryPort", 4300);

    CAccessList list;
    list.Load(kAccessSectionIp, FALSE);
    EXPECT_EQ(list.GetDiscoveryPort(), 4300);
    struct Case {
        const char* address;
        const char* get;
        const char* set;
    };
    const Case cases[] = {
        {"10.0.0.5", "pubC", "privC"},  // exact, though two patterns come first
        {"10.0.0.9", "pubA", "privA"},  // the first pattern that matches
        {"10.0.7.1", "pubA", "privA"},
        {"10.9.9.9", "vorkat", "vorkat"},  // exact entry without values
        {"10.1.0.9", "pubD", "privD"},     // nothing matches: "<Default>"
        {"<Default>", "pubD", "privD"},    // the options page asks by name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(Communities(list, c.address),
                  std::make_pair(std::string(c.get), std::string(c.set)));
    }
    std::vector<std::string> names;
    for (int i = 0; list.GetEntryName(i); ++i) names.push_back(list.GetEntryName(i));
    EXPECT_EQ(names, (std::vector<std::string>{"<Default>", "10.0.*", "10.0.0.*", "10.0.0.5",
                                               "10.9.9.9"}));
}

TEST_F(AccessListTest, EmptyNamesBetweenCommasAreEntries) {
    WriteProfileString(kAccessSectionSerial, "All", "COM1,,COM2");
    CAccessList list;
    list.Load(kAccessSectionSerial, FALSE);
    ASSERT_STREQ(list.GetEntryName(2), "");
    EXPECT_STREQ(list.GetEntryName(3), "COM2");
    EXPECT_EQ(list.GetEntryName(4), nullptr);
}

TEST_F(AccessListTest, LoadWithoutForceKeepsEditsAndForceRereads) {
    CAccessList list;
    list.Load(kAccessSectionIp, FALSE);
    EXPECT_EQ(list.SetEntry("10.1.*", "g1", "s1"), 0);
    EXPECT_EQ(list.SetEntry("<Default>", "gd", "sd"), 0);
    list.Load(kAccessSectionIp, FALSE);
    EXPECT_EQ(Communities(list, "10.1.2.3"), std::make_pair(std::string("g1"), std::string("s1")));
    EXPECT_EQ(Communities(list, "10.2.2.3"), std::make_pair(std::string("gd"), std::string("sd")));
    list.Load(kAccessSectionIp, TRUE);
    EXPECT_EQ(list.GetEntryName(1), nullptr);
    EXPECT_EQ(Communities(list, "10.1.2.3"),
              std::make_pair(std::string("vorkat"), std::string("vorkat")));
}

TEST_F(AccessListTest, SetAndRemoveEntries) {
    CAccessList list;
    list.Load(kAccessSectionIp, FALSE);
    list.SetEntry("10.0.0.1", "a", "b");
    list.SetEntry("10.0.0.2", "c", "d");
    list.SetEntry("10.0.0.1", "e", "f");  // changes, does not append
    EXPECT_STREQ(list.GetEntryName(2), "10.0.0.2");
    EXPECT_EQ(list.GetEntryName(3), nullptr);
    EXPECT_EQ(Communities(list, "10.0.0.1"), std::make_pair(std::string("e"), std::string("f")));

    EXPECT_EQ(list.RemoveEntry("<Default>"), 0);
    EXPECT_EQ(list.RemoveEntry("10.9.9.9"), 0);
    EXPECT_STREQ(list.GetEntryName(0), "<Default>");
    EXPECT_STREQ(list.GetEntryName(2), "10.0.0.2");
    list.RemoveEntry("10.0.0.1");
    EXPECT_STREQ(list.GetEntryName(1), "10.0.0.2");
    EXPECT_EQ(list.GetEntryName(2), nullptr);

    // Fields keep the sizes of an SNMP target.
    list.SetEntry(std::string(40, 'n'), std::string(40, 'g'), "s");
    EXPECT_EQ(std::string(list.GetEntryName(2)), std::string(32, 'n'));
    EXPECT_EQ(Communities(list, std::string(32, 'n')).first, std::string(31, 'g'));

    list.RemoveAll();
    EXPECT_EQ(list.GetEntryName(0), nullptr);
}

TEST_F(AccessListTest, SaveReplacesTheSection) {
    {
        CAccessList list;
        list.Load(kAccessSectionIp, FALSE);
        list.SetEntry("<Default>", "pub", "priv");
        list.SetEntry("10.0.0.*", "g1", "s1");
        list.SetEntry("10.0.0.7", "g2", "s2");
        list.SetDiscoveryPort(4555);
        list.Save(kAccessSectionIp);
    }
    EXPECT_EQ(GetProfileString(kAccessSectionIp, "All", "?"), "10.0.0.*,10.0.0.7");
    EXPECT_EQ(GetProfileString(kAccessSectionIp, "<Default>Get", "?"), "pub");
    EXPECT_EQ(GetProfileString(kAccessSectionIp, "10.0.0.*Set", "?"), "s1");
    EXPECT_EQ(GetProfileInt(kAccessSectionIp, "DiscoveryPort", 0), 4555u);

    CAccessList list;
    list.Load(kAccessSectionIp, FALSE);
    EXPECT_EQ(list.GetDiscoveryPort(), 4555);
    list.RemoveEntry("10.0.0.*");
    list.Save(kAccessSectionIp);
    EXPECT_EQ(GetProfileString(kAccessSectionIp, "10.0.0.*Get", "gone"), "gone");
    EXPECT_EQ(GetProfileString(kAccessSectionIp, "10.0.0.*Set", "gone"), "gone");

    CAccessList again;
    again.Load(kAccessSectionIp, FALSE);
    EXPECT_STREQ(again.GetEntryName(1), "10.0.0.7");
    EXPECT_EQ(again.GetEntryName(2), nullptr);
    EXPECT_EQ(Communities(again, "10.0.0.3"),
              std::make_pair(std::string("pub"), std::string("priv")));
    EXPECT_EQ(Communities(again, "10.0.0.7"), std::make_pair(std::string("g2"), std::string("s2")));
}

}  // namespace
