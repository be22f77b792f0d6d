// INI files through the private-profile calls.

#include "platform/registry/private_profile.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "platform/registry/test_hooks.h"
#include "tests/support/fifo_watch.h"
#include "tests/support/scratch.h"

namespace {

using testsupport::ReadBytes;
using testsupport::WriteBytes;

// FilesIn returns the folder's entries except "." and "..", or an empty list when the folder
// cannot be opened. Order is whatever readdir gives, so callers only compare single-name lists or
// emptiness.
std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
    return names;
}

// The NUL-separated list form, with its closing NUL.
std::string List(std::initializer_list<const char*> items) {
    // List turns {"a", "b"} into "a\0b\0\0", five characters: each item ends in its own NUL, and
    // one more NUL closes the list.
    std::string list;
    for (const char* item : items) {
        list += item;
        list.push_back('\0');
    }
    list.push_back('\0');
    return list;
}

// A folder of its own for each test.
class PrivateProfileTest : public ::testing::Test {
protected:
    // Each test gets a folder named after the test. The folder is removed first, so files left by
    // an earlier run cannot affect the result.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = testsupport::ScratchPath(std::string("ini-") + info->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_file = m_dir + "/settings.ini";
    }

    std::string Get(const char* section, const char* key, const char* def, DWORD size,
                    DWORD* returned) {
        // The buffer is one byte larger than the size passed and filled with '#'. The extra byte
        // is a guard that changes only if the call writes past the size it was given.
        std::vector<char> buffer(size + 1, '#');
        *returned = GetPrivateProfileString(section, key, def, buffer.data(), size, m_file.c_str());
        EXPECT_EQ('#', buffer[size]) << "wrote past the buffer";
        // All size bytes are returned, embedded NULs included, so list results can be compared
        // whole. Callers wanting text take c_str() up to the first NUL.
        return std::string(buffer.data(), size ? size : 0);
    }

    // The reads of kLegacy by the Windows rules, and its lists.
    void ExpectWindowsReads();
    void ExpectLists();

    std::string m_dir, m_file;
};

// kLegacy mixes line endings: CR LF, a bare LF after the section header, and a bare CR after
// GetTimeout=700. It also has a header padded with spaces, two keys differing only in case, and a
// second section named GENERAL.
const char* const kLegacy =
    "; written by hand\r\n"
    "[General]\n"
    "  CurrentView = Lab View  \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Half=\"abc\r\n"
    "Empty=\r\n"
    "Number=42abc\r\n"
    "Negative=-5\r\n"
    "Dup=first\r\n"
    "dup=second\r\n"
    "[ timeouts ]\r\n"
    "GetTimeout=700\r"
    "[GENERAL]\r\n"
    "Extra=only in the second section of that name\r\n";

}  // namespace

// ExpectWindowsReads checks these rules. Values are trimmed. One matching pair of double or single
// quotes is removed, keeping the spaces inside, while a lone quote stays. A present empty value
// beats the default, and the first of duplicate keys wins. Only the first section of a name
// counts. The default loses its trailing whitespace only, so "  the default \t " becomes "  the
// default", 13 characters. A result longer than the buffer is cut to size - 1.
void PrivateProfileTest::ExpectWindowsReads() {
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        DWORD size;
        std::string text;  // what the buffer holds up to its NUL
        DWORD returned;
    } cases[] = {
        {"general", "currentview", "", 260, "Lab View", 8},
        {"GENERAL", "CURRENTVIEW", "", 260, "Lab View", 8},
        {"General", "Quoted", "", 260, "  spaced  ", 10},
        {"General", "Single", "", 260, "x", 1},
        {"General", "Half", "", 260, "\"abc", 4},
        {"General", "Empty", "dflt", 260, "", 0},  // present, so not the default
        {"General", "Dup", "", 260, "first", 5},
        {"General", "Extra", "none", 260, "none", 4},  // the first section counts
        {"Timeouts", "GetTimeout", "", 260, "700", 3},
        {"General", "Missing", "  the default \t ", 260, "  the default", 13},
        {"General", "Missing", nullptr, 260, "", 0},
        {"Nowhere", "CurrentView", "<*>", 258, "<*>", 3},
        {"General", "CurrentView", "", 5, "Lab ", 4},  // cut to size - 1
        {"General", "CurrentView", "", 1, "", 0},
        {"General", "Missing", "abcdef", 4, "abc", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + " size " + std::to_string(c.size));
        // The 999 preset catches a call that returns without setting the count.
        DWORD returned = 999;
        std::string buffer = Get(c.section, c.key, c.def, c.size, &returned);
        EXPECT_EQ(c.returned, returned);
        EXPECT_EQ(c.text, std::string(buffer.c_str()));
    }
    struct IntCase {
        const char* key;
        int def;
        UINT expected;
    } ints[] = {
        {"Number", 1, 42},     {"Negative", 1, static_cast<UINT>(-5)},
        {"Empty", 9, 9},       {"Missing", 9, 9},
        {"CurrentView", 9, 0},
    };
    // GetPrivateProfileInt parses leading digits, so "42abc" gives 42, and "-5" comes back as a
    // UINT bit pattern. An empty or missing value gives the default. Text with no digits, "Lab
    // View", gives 0, not the default.
    for (const IntCase& c : ints)
        EXPECT_EQ(c.expected, GetPrivateProfileInt("General", c.key, c.def, m_file.c_str()))
            << c.key;
    // "[ timeouts ]" matches "TIMEOUTS" once trimmed, and the bare CR still ends the GetTimeout
    // line, so 700 is read.
    EXPECT_EQ(700u, GetPrivateProfileInt("TIMEOUTS", "gettimeout", 0, m_file.c_str()));
}

void PrivateProfileTest::ExpectLists() {
    DWORD returned = 0;
    // A null section lists the section names as written, without header spaces, and the second
    // GENERAL is not listed again. The count, 17, excludes the final NUL.
    std::string sections = Get(nullptr, nullptr, "ignored", 64, &returned);
    EXPECT_EQ(std::string("General\0timeouts\0\0", 18), sections.substr(0, 18));
    EXPECT_EQ(17u, returned);
    // Too small: cut, double NUL at the end, size - 2.
    sections = Get(nullptr, "ignored", nullptr, 11, &returned);
    EXPECT_EQ(std::string("General\0t\0\0", 11), sections);
    EXPECT_EQ(9u, returned);

    // Keys come from the first General section only, in file order. "dup" is not listed after
    // "Dup".
    std::string keys = Get("general", nullptr, nullptr, 200, &returned);
    std::string expected =
        List({"CurrentView", "Quoted", "Single", "Half", "Empty", "Number", "Negative", "Dup"});
    EXPECT_EQ(expected, keys.substr(0, expected.size()));
    EXPECT_EQ(expected.size() - 1, returned);

    char lines[64];
    returned = GetPrivateProfileSection("Timeouts", lines, sizeof lines, m_file.c_str());
    // The literal is 16 bytes with its implicit NUL: 14 characters of line, its NUL, then the NUL
    // that closes the list. The count, 15, leaves out the last.
    EXPECT_EQ(std::string("GetTimeout=700\0", 16), std::string(lines, 16));
    EXPECT_EQ('\0', lines[15]);
    EXPECT_EQ(15u, returned);
    // ReadPrivateProfileSection keeps both duplicate keys and the quotes, but trims the spaces
    // around the key and value.
    EXPECT_EQ((std::vector<std::string>{"CurrentView=Lab View", "Quoted=\"  spaced  \"",
                                        "Single='x'", "Half=\"abc", "Empty=", "Number=42abc",
                                        "Negative=-5", "Dup=first", "dup=second"}),
              ReadPrivateProfileSection("General", m_file.c_str()));
    char names[32];
    EXPECT_EQ(17u, GetPrivateProfileSectionNames(names, sizeof names, m_file.c_str()));
}

TEST_F(PrivateProfileTest, ReadsWithWindowsRules) {
    WriteBytes(m_file, kLegacy);
    ExpectWindowsReads();
}

TEST_F(PrivateProfileTest, ListsSectionsKeysAndLines) {
    WriteBytes(m_file, kLegacy);
    ExpectLists();
}

// Within a snapshot every read gives what the plain reads give, from one
// reading of the file; a change made behind the program's back is not seen,
// one made through the calls is.
TEST_F(PrivateProfileTest, ASnapshotReadsTheFileOnceWithTheSameResults) {
    WriteBytes(m_file, kLegacy);
    {
        // The counter of file reads is taken before the snapshot, so only reads made during it are
        // counted.
        const unsigned before = IniFileReadsForTest();
        CPrivateProfileSnapshot snapshot(m_file.c_str());
        ExpectWindowsReads();
        ExpectLists();
        // Every call in both helpers together read the file exactly once.
        EXPECT_EQ(IniFileReadsForTest() - before, 1u);

        WriteBytes(m_file, "[General]\r\nCurrentView=Other\r\n");
        // The file was replaced behind the program's back, but the snapshot still answers with the
        // text it read.
        EXPECT_EQ(ReadPrivateProfileString("General", "CurrentView", "", m_file.c_str()),
                  "Lab View");
        ASSERT_TRUE(WritePrivateProfileString("General", "Added", "yes", m_file.c_str()));
        EXPECT_EQ(ReadPrivateProfileString("General", "Added", "", m_file.c_str()), "yes");
        // A write through the calls makes the snapshot take in the file as it now is, so the
        // change made behind its back shows up as well.
        EXPECT_EQ(ReadPrivateProfileString("General", "CurrentView", "", m_file.c_str()), "Other");
        // Another file is read as always.
        const std::string other = m_dir + "/other.ini";
        WriteBytes(other, "[A]\r\nB=c\r\n");
        EXPECT_EQ(ReadPrivateProfileString("a", "b", "", other.c_str()), "c");
    }
    WriteBytes(m_file, "[General]\r\nCurrentView=Third\r\n");
    // Once the snapshot is gone, reads see the file again.
    EXPECT_EQ(ReadPrivateProfileString("General", "CurrentView", "", m_file.c_str()), "Third");
}

TEST_F(PrivateProfileTest, MissingFileReadsAsEmpty) {
    m_file = m_dir + "/absent.ini";
    DWORD returned = 1;
    // A missing file returns the default and its length.
    EXPECT_EQ("<*>", std::string(Get("TCP/IP", "1.3.6.1.4.1", "<*>", 258, &returned).c_str()));
    EXPECT_EQ(3u, returned);
    std::string list = Get(nullptr, nullptr, nullptr, 16, &returned);
    EXPECT_EQ(0u, returned);
    // Listing a missing file gives an empty list, just the two closing NULs, and a count of 0.
    EXPECT_EQ(std::string("\0\0", 2), list.substr(0, 2));
    EXPECT_EQ(7u, GetPrivateProfileInt("Access", "DiscoveryPort", 7, m_file.c_str()));
    // Deleting from a missing file is no reason to make one.
    EXPECT_TRUE(WritePrivateProfileString("Access", "Key", nullptr, m_file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("Access", nullptr, nullptr, m_file.c_str()));
    // Neither delete made the file or anything else in the folder.
    EXPECT_TRUE(FilesIn(m_dir).empty());
}

// A FIFO or folder named as the file reads as an unreadable file at once
// (nobody ever opens the FIFO to read it), and a write to it fails.
TEST_F(PrivateProfileTest, AFifoOrFolderReadsAsUnreadableWithoutBlocking) {
    const std::string fifo = m_dir + "/pipe.ini", folder = m_dir + "/folder.ini";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0700));
    // The watch notes whether anyone opens the FIFO for reading. The test expects Stop to return
    // false, because nobody did.
    testsupport::FifoReaderWatch watch(fifo);
    for (const std::string& path : {fifo, folder}) {
        SCOPED_TRACE(path);
        EXPECT_EQ("<*>", ReadPrivateProfileString("SNMP", "k", "<*>", path.c_str()));
        { CPrivateProfileSnapshot snapshot(path.c_str()); }
        EXPECT_FALSE(WritePrivateProfileString("SNMP", "k", "<4>v", path.c_str()));
    }
    EXPECT_FALSE(watch.Stop());
    struct stat st {};
    ASSERT_EQ(0, ::stat(fifo.c_str(), &st));
    // The failed write left the FIFO in place rather than replacing it with a regular file.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Save Configuration writes a batch begun empty: onto a FIFO, or a link to a
// FIFO or a device, it is refused and what the name stood for stays.
TEST_F(PrivateProfileTest, ABatchIsNeverPutInPlaceOfAFifoOrADevice) {
    const std::string fifo = m_dir + "/pipe.cfg";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    ASSERT_EQ(0, ::symlink(fifo.c_str(), (m_dir + "/to-pipe.cfg").c_str()));
    // An empty result means there is no device node to use, and the test is skipped.
    const std::string null = testsupport::DeviceForTest(m_dir, "null");
    if (null.empty()) GTEST_SKIP() << "no device node to try safely";
    ASSERT_EQ(0, ::symlink(null.c_str(), (m_dir + "/to-null.cfg").c_str()));
    for (const char* name : {"/pipe.cfg", "/to-pipe.cfg", "/to-null.cfg"}) {
        SCOPED_TRACE(name);
        const std::string path = m_dir + name;
        testsupport::FifoWriterWatch watch(fifo);
        // true begins the batch empty.
        CPrivateProfileBatch batch(path.c_str(), true);
        // The write only goes into the batch's memory, so it succeeds. The refusal comes at
        // Commit, with EINVAL.
        ASSERT_TRUE(WritePrivateProfileString("SNMP", "k", "<4>v", path.c_str()));
        EXPECT_FALSE(batch.Commit());
        EXPECT_EQ(EINVAL, batch.GetError());
        // No one opened the FIFO for writing, even through the symlink.
        EXPECT_FALSE(watch.Stop());
    }
    struct stat st {};
    // lstat checks the name itself, so a FIFO replaced by a regular file or a link would fail
    // this.
    ASSERT_EQ(0, ::lstat(fifo.c_str(), &st));
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(0, ::stat(null.c_str(), &st));
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    ASSERT_EQ(0, ::lstat((m_dir + "/to-null.cfg").c_str(), &st));
    // The link to the device is still a link, not a file put in its place.
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A batch keeps its writes in memory, reads them back, and only Commit puts
// the file in place, with the mode the earlier file had.
TEST_F(PrivateProfileTest, ABatchWritesTheFileOnlyWhenCommitted) {
    const char* f = m_file.c_str();
    WriteBytes(m_file, "[Old]\r\nStale=1\r\n");
    ::chmod(f, 0640);
    {
        // Begun empty: the batch does not see the file's existing Old section.
        CPrivateProfileBatch batch(f, true);
        ASSERT_TRUE(WritePrivateProfileString("SNMP", "k", "<4>v", f));
        EXPECT_EQ("<4>v", ReadPrivateProfileString("SNMP", "k", "", f));
        EXPECT_EQ("", ReadPrivateProfileString("Old", "Stale", "", f));  // begun empty
    }
    // Destroying the batch without Commit leaves the file byte for byte.
    EXPECT_EQ("[Old]\r\nStale=1\r\n", ReadBytes(m_file));  // never committed
    {
        // false begins from the file's contents, so the Old section is kept in the result.
        CPrivateProfileBatch batch(f, false);
        ASSERT_TRUE(WritePrivateProfileString("SNMP", "k", "<4>v", f));
        EXPECT_EQ("[Old]\r\nStale=1\r\n", ReadBytes(m_file));
        ASSERT_TRUE(batch.Commit());
    }
    // The new section is appended after a blank line, with CR LF line ends.
    EXPECT_EQ("[Old]\r\nStale=1\r\n\r\n[SNMP]\r\nk=<4>v\r\n", ReadBytes(m_file));
    struct stat st {};
    ASSERT_EQ(0, ::stat(f, &st));
    // Commit keeps the earlier file's 0640 mode, and no temporary file is left beside it.
    EXPECT_EQ(0640u, st.st_mode & 07777);
    EXPECT_EQ(std::vector<std::string>{"settings.ini"}, FilesIn(m_dir));
}

TEST_F(PrivateProfileTest, WritesKeepTheRestAndEndLinesWithCrLf) {
    const char* f = m_file.c_str();
    ASSERT_TRUE(WritePrivateProfileString("TCP/IP", "1.3.6.1.4.1.32473.2.0", "<2>-1", f));
    ASSERT_TRUE(WritePrivateProfileString("TCP/IP", "1.3.6.1.4.1.32473.2.1", "<4>abc", f));
    ASSERT_TRUE(WritePrivateProfileString("SNMP", "Community", "<4>public", f));
    // A key that matches regardless of case is rewritten in place, keeping its position and the
    // spelling first written.
    ASSERT_TRUE(WritePrivateProfileString("tcp/ip", "1.3.6.1.4.1.32473.2.0", "<2>5", f));
    // A new key goes at the end of its section, which may be before other sections.
    ASSERT_TRUE(WritePrivateProfileString("TCP/IP", "Third", "<0>10.1.2.3", f));
    EXPECT_EQ(
        "[TCP/IP]\r\n1.3.6.1.4.1.32473.2.0=<2>5\r\n1.3.6.1.4.1.32473.2.1=<4>abc\r\nThird=<0>10.1."
        "2.3\r\n\r\n[SNMP]\r\nCommunity=<4>public\r\n",
        ReadBytes(m_file));

    ASSERT_TRUE(WritePrivateProfileString("TCP/IP", "third", nullptr, f));
    ASSERT_TRUE(WritePrivateProfileString("snmp", nullptr, nullptr, f));
    // Deleting the last section leaves the blank line that stood before it.
    EXPECT_EQ("[TCP/IP]\r\n1.3.6.1.4.1.32473.2.0=<2>5\r\n1.3.6.1.4.1.32473.2.1=<4>abc\r\n\r\n",
              ReadBytes(m_file));

    // A file written elsewhere: comments, spelling and order stay; line ends become CR LF.
    WriteBytes(m_file, "; keep me\n[Access]\nzGet = secret\n\n[Other]\nx=1\n");
    // "ZGET" updates zGet, keeping the file's spelling and dropping the spaces around '='.
    ASSERT_TRUE(WritePrivateProfileString("ACCESS", "ZGET", "new", f));
    ASSERT_TRUE(WritePrivateProfileString("Access", "DiscoveryPort", "4201", f));
    EXPECT_EQ("; keep me\r\n[Access]\r\nzGet=new\r\nDiscoveryPort=4201\r\n\r\n[Other]\r\nx=1\r\n",
              ReadBytes(m_file));

    ASSERT_TRUE(WritePrivateProfileSection("Other", "a=1\0b=2\0", f));
    // WritePrivateProfileSection replaces every line of the section with the NUL-separated list.
    EXPECT_EQ((std::vector<std::string>{"a=1", "b=2"}), ReadPrivateProfileSection("Other", f));
}

TEST_F(PrivateProfileTest, InputThatWouldBreakTheFileIsRefused) {
    const char* original = "[A]\r\nk=v\r\n";
    WriteBytes(m_file, original);
    const char* f = m_file.c_str();
    // Each refused input would add a line or a header, or make a key unreadable: a value with CR
    // LF, a key with '=', a section with ']', a key shaped like a header, a blank key, a null
    // section, and a section line that is a header.
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "line\r\n[B]", f));
    EXPECT_FALSE(WritePrivateProfileString("A", "k=x", "v", f));
    EXPECT_FALSE(WritePrivateProfileString("A]", "k", "v", f));
    EXPECT_FALSE(WritePrivateProfileString("A", "[B]", "v", f));
    EXPECT_FALSE(WritePrivateProfileString("A", "  ", "v", f));
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "v", f));
    EXPECT_FALSE(WritePrivateProfileSection("A", "[B]\0", f));
    // No refused call touched the file.
    EXPECT_EQ(original, ReadBytes(m_file));
}

// A rewrite cut short at the write itself, by a full disk or by the process
// killed there, leaves the old file whole: the new text goes to a file beside
// it and only a finished one takes its place. Each way of writing: a key, a
// section, and a batch put in place at once.
TEST_F(PrivateProfileTest, ARewriteCutShortByAFullDiskOrAKillLeavesTheOldFileWhole) {
    std::string original = "[Keep]\r\n";
    for (int i = 0; i < 50; ++i)
        original += "Key" + std::to_string(i) + "=value number " + std::to_string(i) + "\r\n";
    const char* f = m_file.c_str();
    // Three ways to rewrite the file: one key, a whole section, and a batch begun empty and
    // committed.
    const std::function<bool()> writes[] = {
        [&] { return WritePrivateProfileString("Keep", "Key0", "changed", f) == TRUE; },
        [&] { return WritePrivateProfileSection("Keep", "a=1\0b=2\0", f) == TRUE; },
        [&] {
            CPrivateProfileBatch batch(f, true);
            WritePrivateProfileString("New", "k", "v", f);
            return batch.Commit();
        },
    };
    for (bool kill : {false, true}) {
        for (size_t i = 0; i < std::size(writes); ++i) {
            SCOPED_TRACE(std::string(kill ? "killed" : "full disk") + ", write " +
                         std::to_string(i));
            // The folder is remade every round, so a temporary left by a killed child cannot
            // affect the next round.
            std::filesystem::remove_all(m_dir);
            std::filesystem::create_directories(m_dir);
            WriteBytes(m_file, original);
            if (!kill) {
                // With the fault hook armed the write fails as if the disk were full. -1 turns the
                // hook off again.
                FileWriteFaultForTest(5);
                EXPECT_FALSE(writes[i]());
                FileWriteFaultForTest(-1);
                // A failed write removes its temporary.
                EXPECT_EQ(std::vector<std::string>{"settings.ini"}, FilesIn(m_dir));
            } else {
                const pid_t child = ::fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    // The second argument makes the hook kill the process at the fault point
                    // instead of failing. The WIFSIGNALED check below proves the child really died
                    // inside the write.
                    FileWriteFaultForTest(5, true);
                    writes[i]();
                    ::_exit(0);  // not killed: the write never reached the disk
                }
                int status = 0;
                ASSERT_EQ(child, ::waitpid(child, &status, 0));
                ASSERT_TRUE(WIFSIGNALED(status)) << "the child was not killed in its write";
                EXPECT_EQ(SIGKILL, WTERMSIG(status));
            }
            // Whether the write failed or was killed, the old file is whole and reads as before.
            EXPECT_EQ(original, ReadBytes(m_file));
            EXPECT_EQ("value number 0", ReadPrivateProfileString("Keep", "Key0", "", f));
        }
    }
}

TEST_F(PrivateProfileTest, FailedRewriteLeavesTheOriginal) {
    const std::string original = "[Keep]\r\nAll=as it was\r\n";
    WriteBytes(m_file, original);
    ::chmod(m_file.c_str(), 0640);
    // The hook makes the rewrite fail after the new text is written but before it takes the old
    // file's place.
    FileFailBeforeReplaceForTest(true);
    EXPECT_FALSE(WritePrivateProfileString("Keep", "All", "changed", m_file.c_str()));
    FileFailBeforeReplaceForTest(false);
    EXPECT_EQ(original, ReadBytes(m_file));
    EXPECT_EQ(std::vector<std::string>{"settings.ini"}, FilesIn(m_dir));  // no temporary left

    // A read-only file stays as it is, as on Windows.
    ::chmod(m_file.c_str(), 0444);
    // A read-only file is refused, even though the folder would let a rename replace it.
    EXPECT_FALSE(WritePrivateProfileString("Keep", "All", "changed", m_file.c_str()));
    EXPECT_EQ(original, ReadBytes(m_file));

    // A successful write keeps the file's mode.
    ::chmod(m_file.c_str(), 0640);
    ASSERT_TRUE(WritePrivateProfileString("Keep", "All", "changed", m_file.c_str()));
    struct stat st;
    ASSERT_EQ(0, ::stat(m_file.c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777);

    // A folder we may not write into: the temporary cannot be made.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    ::chmod(m_dir.c_str(), 0500);
    EXPECT_FALSE(WritePrivateProfileString("Keep", "All", "again", m_file.c_str()));
    ::chmod(m_dir.c_str(), 0700);
    EXPECT_EQ("[Keep]\r\nAll=changed\r\n", ReadBytes(m_file));
}

TEST_F(PrivateProfileTest, BareNamesLiveInTheWindowsFolderFoundIgnoringCase) {
    std::string windows = m_dir + "/windows";
    ::mkdir(windows.c_str(), 0700);
    ::setenv("CORVANE_WINDOWS_DIR", windows.c_str(), 1);
    WriteBytes(windows + "/zedraip.ini", "[Timeouts]\r\nGetTimeout=300\r\n");
    // A bare name, and a name after a backslash, both resolve into CORVANE_WINDOWS_DIR, and the
    // file name is matched regardless of case.
    EXPECT_EQ(300u, GetPrivateProfileInt("Timeouts", "GetTimeout", 0, "ZEDRAIP.INI"));
    EXPECT_EQ(300u, GetPrivateProfileInt("Timeouts", "GetTimeout", 0,
                                         (windows + "\\ZedraIP.ini").c_str()));
    EXPECT_EQ(windows + "/zedraip.ini", ResolvePrivateProfilePath("ZEDRAIP.INI"));
    // Writing goes to the file that is there, not to a second one.
    ASSERT_TRUE(WritePrivateProfileString("Timeouts", "SetTimeout", "400", "ZEDRAIP.INI"));
    // Only the existing lower-case file is in the folder; no second file with the written spelling
    // appears.
    EXPECT_EQ(std::vector<std::string>{"zedraip.ini"}, FilesIn(windows));
    EXPECT_EQ(400u, GetPrivateProfileInt("Timeouts", "SetTimeout", 0, "zedraip.ini"));
    ::unsetenv("CORVANE_WINDOWS_DIR");
}
