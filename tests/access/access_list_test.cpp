/*
 * Tests the wildcard matcher and CAccessList. The list loads per-address GET/SET community pairs
 * and a discovery port from a profile section, looks up an address by exact name first, then by
 * the first matching pattern, then by "<Default>", and saves the result back. Each fixture test
 * begins by deleting the three access sections, so entries come only from what the test writes.
 * Later tests fork a writer and kill it mid-save to show the section ends up holding either the
 * old list or the new one whole. They also check that saving an unchanged list writes nothing,
 * even while another holder locks the store.
 */
#include "access/env/access_list.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "access/discovery/match_wildcard.h"
#include "platform/registry/app_profile.h"
#include "tests/platform/registry/store_faults.h"

namespace {

// The cases show that matching ignores case ("ps-Lab-7" against "*lab*"), that a star must cover
// at least one character, and that '?' is an ordinary character.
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
        // MatchWildcard returns zero on a match, so the result is compared with 0 rather than used
        // as a bool.
        EXPECT_EQ(MatchWildcard(c.text, c.pattern) == 0, c.match);
    }
    // Only the first 127 characters count on either side.
    const std::string longText = std::string(127, 'a') + "zzz";
    // 127 'a's followed by "zzz" still match 127 'A's, because the text beyond 127 characters is
    // ignored.
    EXPECT_EQ(MatchWildcard(longText, std::string(127, 'A')), 0);
    // The pattern is cut at 127 characters too, so the trailing "q" is never compared.
    EXPECT_EQ(MatchWildcard(longText, std::string(127, 'A') + "q"), 0);
    // 126 characters of text against a 127-character pattern fails, so the cut is not just a
    // prefix test.
    EXPECT_NE(MatchWildcard(std::string(126, 'a'), std::string(127, 'A')), 0);
}

class AccessListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A null key and value removes the whole section, the usual profile convention.
        for (const char* s : {kAccessSectionIp, kAccessSectionNetWare, kAccessSectionSerial})
            WriteProfileString(s, nullptr, nullptr);
    }
    // An entry's communities live under the keys name+"Get" and name+"Set" in the IP section,
    // which is where Load reads them.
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

// A section with nothing in it still yields exactly one entry, "<Default>", with the built-in
// default community for both GET and SET. The discovery port is 4201 when no DiscoveryPort value
// exists.
TEST_F(AccessListTest, EmptySectionGivesTheDefaultEntry) {
    CAccessList list;
    EXPECT_EQ(list.GetDiscoveryPort(), 4201);
    list.Load(kAccessSectionNetWare, FALSE);
    ASSERT_STREQ(list.GetEntryName(0), "<Default>");
    EXPECT_EQ(list.GetEntryName(1), nullptr);
    // Any index outside the list, negative ones included, gives a null name rather than failing.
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
    // The loop stops at the first null name, the end of the list.
    for (int i = 0; list.GetEntryName(i); ++i) names.push_back(list.GetEntryName(i));
    // "<Default>" always comes first, followed by the "All" names in their listed order.
    EXPECT_EQ(names, (std::vector<std::string>{"<Default>", "10.0.*", "10.0.0.*", "10.0.0.5",
                                               "10.9.9.9"}));
}

TEST_F(AccessListTest, EmptyNamesBetweenCommasAreEntries) {
    // The empty name between the two commas becomes entry 2, because index 0 is "<Default>", which
    // pushes COM2 to index 3.
    WriteProfileString(kAccessSectionSerial, "All", "COM1,,COM2");
    CAccessList list;
    list.Load(kAccessSectionSerial, FALSE);
    ASSERT_STREQ(list.GetEntryName(2), "");
    EXPECT_STREQ(list.GetEntryName(3), "COM2");
    EXPECT_EQ(list.GetEntryName(4), nullptr);
}

// Load with FALSE keeps in-memory edits made since the last load. Load with TRUE rereads the
// still-empty section and drops them, back to the default community.
TEST_F(AccessListTest, LoadWithoutForceKeepsEditsAndForceRereads) {
    CAccessList list;
    list.Load(kAccessSectionIp, FALSE);
    // SetEntry returns 0 here both when adding a pattern and when changing "<Default>".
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

    // Neither "<Default>" nor an absent name is removed. Both calls return 0 and leave every index
    // where it was.
    EXPECT_EQ(list.RemoveEntry("<Default>"), 0);
    EXPECT_EQ(list.RemoveEntry("10.9.9.9"), 0);
    EXPECT_STREQ(list.GetEntryName(0), "<Default>");
    EXPECT_STREQ(list.GetEntryName(2), "10.0.0.2");
    // Removing an entry moves the later entries down one place.
    list.RemoveEntry("10.0.0.1");
    EXPECT_STREQ(list.GetEntryName(1), "10.0.0.2");
    EXPECT_EQ(list.GetEntryName(2), nullptr);

    // Fields keep the sizes of an SNMP target.
    list.SetEntry(std::string(40, 'n'), std::string(40, 'g'), "s");
    // SetEntry cuts the name to 32 characters and the GET community to 31. The entry is then found
    // under the 32-character name.
    EXPECT_EQ(std::string(list.GetEntryName(2)), std::string(32, 'n'));
    EXPECT_EQ(Communities(list, std::string(32, 'n')).first, std::string(31, 'g'));

    // RemoveAll also drops "<Default>", leaving no entry at index 0.
    list.RemoveAll();
    EXPECT_EQ(list.GetEntryName(0), nullptr);
}

// Save writes "All" without "<Default>", writes each entry's Get/Set keys, and writes the port.
// After an entry is removed, a second Save deletes that entry's keys, so saving replaces the
// section instead of merging into it.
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

// A list as Load gives it: name, GET and SET of every entry.
std::vector<std::string> Rows(const char* section) {
    // Reloads with force so that each row reflects the store rather than any earlier object. Each
    // row is "name get set".
    CAccessList list;
    list.Load(section, TRUE);
    std::vector<std::string> rows;
    for (int i = 0; list.GetEntryName(i); ++i) {
        std::string get, set;
        list.GetCommunities(list.GetEntryName(i), get, set);
        rows.push_back(std::string(list.GetEntryName(i)) + " " + get + " " + set);
    }
    return rows;
}

// Three hundred entries; the edit drops 30, changes 100 and adds 30.
void WriteListA() {
    CRegWriteBatch batch;
    // Clears the section first so no values from earlier writes remain beside the 300 new entries.
    WriteProfileString(kAccessSectionIp, nullptr, nullptr);
    std::string all;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "10.1." + std::to_string(i / 100) + "." + std::to_string(i % 100);
        all += (i ? "," : "") + name;
        WriteProfileString(kAccessSectionIp, (name + "Get").c_str(),
                           ("ga" + std::to_string(i)).c_str());
        WriteProfileString(kAccessSectionIp, (name + "Set").c_str(),
                           ("sa" + std::to_string(i)).c_str());
    }
    WriteProfileString(kAccessSectionIp, "All", all.c_str());
}

void EditToB(CAccessList& list) {
    for (int i = 0; i < 30; ++i) list.RemoveEntry("10.1.0." + std::to_string(i));
    for (int i = 100; i < 200; ++i)
        list.SetEntry("10.1." + std::to_string(i / 100) + "." + std::to_string(i % 100),
                      "gb" + std::to_string(i), "sb" + std::to_string(i));
    for (int i = 0; i < 30; ++i) list.SetEntry("10.2.0." + std::to_string(i), "gn", "sn");
}

TEST_F(AccessListTest, AKilledSaveLeavesTheOldListOrTheNewOneWhole) {
    WriteListA();
    const std::vector<std::string> a = Rows(kAccessSectionIp);
    std::vector<std::string> b;
    {
        CAccessList list;
        list.Load(kAccessSectionIp, TRUE);
        EditToB(list);
        for (int i = 0; list.GetEntryName(i); ++i) {
            std::string get, set;
            list.GetCommunities(list.GetEntryName(i), get, set);
            b.push_back(std::string(list.GetEntryName(i)) + " " + get + " " + set);
        }
    }
    // 300 named entries plus "<Default>" make 301. The edit removes 30 and adds 30, so list B also
    // has 301.
    ASSERT_EQ(a.size(), 301u);
    ASSERT_EQ(b.size(), 301u);

    // A forked writer saves the edit; it tells when it starts and ends. The
    // first round runs to its end and gives the length of the save.
    auto round = [](std::chrono::microseconds killAfter, bool kill) {
        // The forked child loads and edits the list, writes 'r' just before Save and 'd' after it,
        // then calls _exit so the test process's atexit handlers and static destructors do not run
        // in the child. Returns -1 microseconds if no pipe can be made.
        int pipes[2];
        if (::pipe(pipes) != 0) return std::chrono::microseconds(-1);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipes[0]);
            CAccessList list;
            list.Load(kAccessSectionIp, TRUE);
            EditToB(list);
            (void)!::write(pipes[1], "r", 1);
            list.Save(kAccessSectionIp);
            (void)!::write(pipes[1], "d", 1);
            ::_exit(0);
        }
        ::close(pipes[1]);
        // Blocks until the child is about to save, so the measured time covers only the save.
        char c = 0;
        (void)!::read(pipes[0], &c, 1);
        const auto start = std::chrono::steady_clock::now();
        // In kill mode the parent sleeps for killAfter and then sends SIGKILL. Otherwise it waits
        // for 'd', so the returned length spans the whole save.
        if (kill) {
            std::this_thread::sleep_for(killAfter);
            ::kill(pid, SIGKILL);
        } else {
            (void)!::read(pipes[0], &c, 1);
        }
        const auto length = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);
        ::waitpid(pid, nullptr, 0);
        ::close(pipes[0]);
        return length;
    };
    // This first round is never killed. It measures how long a save takes and leaves list B in the
    // store.
    const std::chrono::microseconds length = round({}, false);
    ASSERT_GT(length.count(), 0);
    // The edit's removed names were loaded from the store, so their Get/Set values must go too,
    // not just their place in "All".
    EXPECT_EQ(Rows(kAccessSectionIp), b);
    // The removed entries leave no values behind.
    EXPECT_EQ(GetProfileString(kAccessSectionIp, "10.1.0.7Get", "gone"), "gone");

    int kept = 0, saved = 0;
    // Kill times step through i*5% of the measured length, from 0 up to 115%. For example, i=10
    // kills at half the save time, and the last rounds usually let the save finish.
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE("killed after " + std::to_string(length.count() * i / 20) + " us");
        // The store is reset to list A before every round, so each kill starts from the same list.
        WriteListA();
        round(length * i / 20, true);
        const std::vector<std::string> rows = Rows(kAccessSectionIp);
        // Any other row set would mean that a partly written save became visible.
        EXPECT_TRUE(rows == a || rows == b) << rows.size() << " entries";
        kept += rows == a;
        saved += rows == b;
    }
    // How many rounds kept A and how many saved B are recorded as properties, not asserted,
    // because they depend on timing.
    RecordProperty("kept", kept);
    RecordProperty("saved", saved);
}

TEST_F(AccessListTest, AnUntouchedSaveWritesNothing) {
    // 10.0.0.* is listed with no Get/Set values, so Save would have to invent values for it to
    // differ from what is stored.
    WriteProfileString(kAccessSectionIp, "All", "10.0.0.*,10.0.0.7");
    Put("10.0.0.7", "g2", "s2");
    Put("<Default>", "pub", "priv");
    WriteProfileInt(kAccessSectionIp, "DiscoveryPort", 4300);
    // 10.0.0.* keeps its default communities without values.

    HKEY section = nullptr;
    // Opens the section's key directly under HKEY_CURRENT_USER, at the profile root plus
    // "\\Access\\IP", to see the raw value names.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER,
                           AfxGetAppProfile().GetProfileRoot().append("\\Access\\IP").c_str(), 0,
                           KEY_READ, &section),
              ERROR_SUCCESS);
    // Lists the value names in enumeration order and stops at the first call that does not
    // succeed. Names longer than the 64-byte buffer would end the list early.
    auto names = [section] {
        std::vector<std::string> out;
        char name[64];
        for (DWORD i = 0;; ++i) {
            DWORD size = sizeof name;
            if (RegEnumValue(section, i, name, &size, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            out.emplace_back(name);
        }
        return out;
    };
    const std::vector<std::string> before = names();

    std::vector<RegStoreReport> reports;
    // Every store report goes into reports, and the test expects none, neither from the locked
    // save nor from the free one.
    RegReportHook old = RegSetReportHook([&](const RegStoreReport& r) { reports.push_back(r); });
    {
        // Another program holds the store: an untouched OK has nothing to keep.
        storefaults::LockHolder holder(RegGetStorePath());
        // With the store held elsewhere, loading and saving an unchanged list must queue nothing,
        // and the test expects RegRetryPendingWrites to return true afterwards.
        ASSERT_TRUE(holder.Held());
        CAccessList list;
        list.Load(kAccessSectionIp, TRUE);
        list.Save(kAccessSectionIp);
        EXPECT_TRUE(RegRetryPendingWrites());
    }
    {
        CAccessList list;
        list.Load(kAccessSectionIp, TRUE);
        list.Save(kAccessSectionIp);
    }
    // Restores the previous hook so later tests are not collected here.
    RegSetReportHook(std::move(old));
    EXPECT_TRUE(reports.empty()) << reports.size() << " reports";
    // The same key, its values in the order they had.
    EXPECT_EQ(names(), before);
    // No Get value appeared for 10.0.0.*, so Save did not write out the default communities it had
    // filled in.
    EXPECT_EQ(GetProfileString(kAccessSectionIp, "10.0.0.*Get", "none"), "none");
    RegCloseKey(section);
}

}  // namespace
