// NetWare paths reach files only through the client's mapping and rights; a
// write replaces its target only at Commit, so every failure leaves the old
// file byte for byte.

#include "platform/netpath/network_file.h"

#include <filesystem>

#include "tests/support/nwsim_fixture.h"

namespace fs = std::filesystem;

namespace {

class NetPathTest : public NwSimTest {
protected:
    void SetUp() override {
        NwSimTest::SetUp();
        World()
            .server("FS1")
            .user("JOE")
            .printServer("PS1", 0x12)
            .file("SYS/SYSTEM/00000012/ROUTING", "old routing")
            .trustee("SYS/SYSTEM/00000012", "JOE", 0x0001, 0x01);  // read only
    }
    void TearDown() override {
        netpath::FailNthWriteForTest(0);
        netpath::FailCommitForTest(false);
    }
    std::string Folder() const { return Path("servers/FS1/volumes/SYS/SYSTEM/00000012"); }
    // Entries of the print server's folder: no temporary file is ever left.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Folder())) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    static bool WriteAll(const std::string& path, const std::vector<std::string>& blocks) {
        CNetworkFile f;
        if (!f.Open(path, "w")) return false;
        for (const auto& b : blocks)
            if (!f.Write(b.data(), b.size())) {
                f.Abandon();
                return false;
            }
        return f.Commit();
    }
};

TEST_F(NetPathTest, ReadsAndWritesThroughTheMappingOnly) {
    World().attach("FS1", "SUPERVISOR");
    Seed();
    ASSERT_TRUE(netpath::HasResolver());  // installed when the library loaded
    const struct {
        const char* path;
        bool exists, writable;
    } rows[] = {
        {"FS1\\SYS\\SYSTEM\\00000012\\ROUTING", true, true},
        {"\\\\FS1\\SYS\\SYSTEM\\00000012\\routing", true, true},
        {"FS1\\SYS\\SYSTEM\\00000012\\FILESERV", false, false},
        {"FS1\\SYS\\SYSTEM\\00000012", true, true},
        {"FS1\\SYS\\SYSTEM\\00000012\\..\\..\\..", false, false},
        {"FS2\\SYS\\SYSTEM", false, false},
        {"/etc/passwd", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(NetPathExists(row.path), row.exists);
        EXPECT_EQ(NetPathWritable(row.path), row.writable);
    }
    CNetworkFile f;
    ASSERT_TRUE(f.Open("\\\\FS1\\SYS\\SYSTEM\\00000012\\ROUTING", "r"));
    char buffer[8];
    EXPECT_EQ(f.Read(buffer, 8), 8);
    EXPECT_EQ(std::string(buffer, 8), "old rout");
    EXPECT_EQ(f.Read(buffer, 8), 3);  // short only at the end
    EXPECT_EQ(f.Read(buffer, 8), 0);
    EXPECT_TRUE(f.Commit());
    EXPECT_FALSE(f.Open("FS1\\SYS\\SYSTEM\\00000012", "r"));  // a folder is no file
    EXPECT_FALSE(f.Open("/etc/passwd", "r"));
    EXPECT_FALSE(f.Open(Path("servers/FS1/volumes/SYS/SYSTEM/00000012/ROUTING"), "r"));
    EXPECT_FALSE(f.Open("FS1\\SYS\\SYSTEM\\00000012\\ROUTING", "a"));

    // A new file, then a replaced one; nothing else is left in the folder.
    ASSERT_TRUE(WriteAll("FS1\\SYS\\SYSTEM\\00000012\\FILESERV", {"FS2", std::string(45, '\0')}));
    EXPECT_EQ(testsupport::ReadBytes(Folder() + "/FILESERV"), "FS2" + std::string(45, '\0'));
    ASSERT_TRUE(WriteAll("FS1\\SYS\\SYSTEM\\00000012\\ROUTING", {"new"}));
    EXPECT_EQ(testsupport::ReadBytes(Folder() + "/ROUTING"), "new");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"FILESERV", "ROUTING"}));
}

TEST_F(NetPathTest, FailuresLeaveTheOldFileWhole) {
    World().attach("FS1", "SUPERVISOR");
    Seed();
    const std::string routing = "FS1\\SYS\\SYSTEM\\00000012\\ROUTING";
    const struct {
        const char* name;
        int failWrite;
        bool failCommit;
        bool abandon;
    } rows[] = {
        {"first write fails", 1, false, false},    {"third write fails", 3, false, false},
        {"commit fails", 0, true, false},          {"abandoned", 0, false, true},
        {"destroyed unfinished", 0, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        netpath::FailNthWriteForTest(row.failWrite);
        netpath::FailCommitForTest(row.failCommit);
        {
            CNetworkFile f;
            ASSERT_TRUE(f.Open(routing, "w"));
            bool ok = true;
            for (int i = 0; i < 4 && ok; ++i) ok = f.Write("abcd", 4);
            EXPECT_EQ(ok, row.failWrite == 0);
            if (row.abandon) {
                f.Abandon();
            } else if (ok && row.failCommit) {
                EXPECT_FALSE(f.Commit());
            }
        }
        EXPECT_EQ(testsupport::ReadBytes(Folder() + "/ROUTING"), "old routing");
        EXPECT_EQ(Entries(), std::vector<std::string>{"ROUTING"});
        netpath::FailNthWriteForTest(0);
        netpath::FailCommitForTest(false);
    }
}

// The right to write comes from the server's trustees, never from file modes (CI runs as root).
TEST_F(NetPathTest, WritingNeedsTheServersWriteRight) {
    World().attach("FS1", "JOE");
    Seed();
    CNetworkFile f;
    EXPECT_TRUE(f.Open("FS1\\SYS\\SYSTEM\\00000012\\ROUTING", "r"));
    EXPECT_FALSE(f.Open("FS1\\SYS\\SYSTEM\\00000012\\ROUTING", "w"));
    EXPECT_FALSE(f.Open("FS1\\SYS\\SYSTEM\\00000012\\FILESERV", "w"));  // new: the folder's right
    EXPECT_EQ(testsupport::ReadBytes(Folder() + "/ROUTING"), "old routing");
    EXPECT_EQ(Entries(), std::vector<std::string>{"ROUTING"});
}

TEST_F(NetPathTest, WithoutTheClientNothingOpens) {
    World().attach("FS1", "SUPERVISOR");
    Seed();
    netpath::InstallResolver(nullptr, nullptr);
    CNetworkFile f;
    EXPECT_FALSE(f.Open("FS1\\SYS\\SYSTEM\\00000012\\ROUTING", "r"));
    EXPECT_FALSE(f.Open("FS1\\SYS\\SYSTEM\\00000012\\ROUTING", "w"));
    EXPECT_FALSE(NetPathExists("FS1\\SYS\\SYSTEM\\00000012\\ROUTING"));
    EXPECT_FALSE(NetPathWritable("FS1\\SYS\\SYSTEM"));
    netpath::InstallResolver(&NwMapNetworkPath, &NwAccessNetworkPath);
    EXPECT_TRUE(f.Open("FS1\\SYS\\SYSTEM\\00000012\\ROUTING", "r"));
}

}  // namespace
