// The print-server files byte for byte against hand-written hex, foreign
// files, and the failures that must leave a file as it was.

#include "netware/print_server_files.h"

#include <filesystem>

#include "access/env/nw_binding.h"
#include "tests/netware/netware_world.h"
#include "tests/support/nwsim_fixture.h"

namespace fs = std::filesystem;
using namespace nwtest;

namespace {

// Tests the print-server file helpers against the simulated NetWare world: the folder names, the
// FILESERV server list, the ROUTING and QUEUE records, and the PRINT files. Written files are
// compared byte for byte with hex fixtures. Foreign files are seeded into the world before Seed
// and then read back. The failure tests turn on netpath's write and commit fault hooks and then
// check that the old files are untouched. Local and Fs1 map a server's volume folder to its path
// on disk.
class FilesTest : public NwSimTest {
protected:
    void SetUp() override {
        NwSimTest::SetUp();
        SeedNetWareWorld(World());
    }
    // Clears both fault hooks, so a failure injected in one test cannot reach the next.
    void TearDown() override {
        netpath::FailNthWriteForTest(0);
        netpath::FailCommitForTest(false);
    }
    std::string Local(const std::string& server, const std::string& folder,
                      const std::string& name) const {
        // For example, Local("FS1", kFolder1, "FILESERV") gives Path("servers/FS1/volumes/" +
        // kFolder1 + "/FILESERV").
        return Path("servers/" + server + "/volumes/" + folder + "/" + name);
    }
    std::string Fs1(const std::string& name) const { return Local("FS1", kFolder1, name); }
};

TEST_F(FilesTest, FolderNamesFollowTheIdInNetWareOrder) {
    Seed();
    // The id is byte-swapped before it is printed, so a stored 0x12000000 names folder 00000012.
    EXPECT_EQ(SwapBytes32(0x12000000u), 0x00000012u);
    std::string path;
    ASSERT_EQ(GetPrintServerDir("FS1", "PS1", path), 0);
    // The folder is eight lowercase hex digits below SYS\SYSTEM on the given server.
    EXPECT_EQ(path, "FS1\\SYS\\SYSTEM\\00000012");
    ASSERT_EQ(GetPrintServerDir("FS2", "PS1", path), 0);
    EXPECT_EQ(path, "FS2\\SYS\\SYSTEM\\0000abcd");
    // The sentinel shows that both failures leave the output untouched.
    path = "unchanged";
    EXPECT_EQ(GetPrintServerDir("FS1", "NOPS", path), NW_ERR_NO_SUCH_OBJECT);
    EXPECT_NE(GetPrintServerDir("FS3", "PS1", path), 0);  // no connection: its failure
    EXPECT_EQ(path, "unchanged");
}

TEST_F(FilesTest, FileServerListReadsKnownServersOnceAndWritesExactly) {
    Seed();
    std::vector<std::string> list{"FS1", "FS2"};
    ASSERT_EQ(ReadFileServerList("FS1", "PS1", list), 0);
    // Reading appends to the list it is given, skips names it already holds, and drops servers
    // that are not known.
    EXPECT_EQ(list, (std::vector<std::string>{"FS1", "FS2", "FS3"}));  // GONE dropped, FS2 once
    std::vector<std::string> none;
    // A missing print server or a missing file returns 0 and adds nothing. Only FS3's failed
    // connection returns an error.
    EXPECT_EQ(ReadFileServerList("FS1", "NOPS", none), 0);
    EXPECT_EQ(ReadFileServerList("FS2", "PS1", none), 0);  // missing there
    EXPECT_TRUE(none.empty());
    EXPECT_NE(ReadFileServerList("FS3", "PS1", none), 0);

    ASSERT_EQ(WriteFileServerList("FS1", "PS1", {"FS2", "FS3"}), 0);
    EXPECT_EQ(testsupport::ReadBytes(Fs1("FILESERV")), HexFile("fileserv_fs2_fs3.hex"));
    // A name over 47 characters is refused and the old file stays.
    EXPECT_EQ(WriteFileServerList("FS1", "PS1", {"FS9", std::string(48, 'X')}), -1);
    EXPECT_EQ(testsupport::ReadBytes(Fs1("FILESERV")), HexFile("fileserv_fs2_fs3.hex"));
    // FS2: JOE may not write there.
    EXPECT_EQ(WriteFileServerList("FS2", "PS1", {"FS1"}), -1);
    // A refused write leaves no FILESERV behind on FS2.
    EXPECT_FALSE(fs::exists(Local("FS2", kFolder2, "FILESERV")));
}

TEST_F(FilesTest, QueueFilesAreWrittenByteForByte) {
    Seed();
    {
        auto routing = OpenQueueFile("w", "FS1", "PS1", 2, 0);
        ASSERT_NE(routing, nullptr);
        EXPECT_EQ(WriteQueueRecord(*routing, 2, "FS1", "Q1", 1), 0);
        EXPECT_EQ(WriteQueueRecord(*routing, 2, "FS2", "Q2", -1), 0);  // unassigned: port 1
        // The over-long name is refused with -1, and the two records already written still reach
        // the file at Commit.
        EXPECT_EQ(WriteQueueRecord(*routing, 2, "FS1", std::string(48, 'Q'), 0), -1);
        ASSERT_TRUE(routing->Commit());
    }
    EXPECT_EQ(testsupport::ReadBytes(Fs1("ROUTING")), HexFile("routing_fs1_q1_port2.hex"));
    {
        auto queue = OpenQueueFile("w", "FS1", "PS1", 3, 7);
        ASSERT_NE(queue, nullptr);
        // Records of kind 3 are written with an empty server name.
        EXPECT_EQ(WriteQueueRecord(*queue, 3, "", "Q1", 0), 0);
        EXPECT_EQ(WriteQueueRecord(*queue, 3, "", "Q3", 4), 0);
        ASSERT_TRUE(queue->Commit());
    }
    EXPECT_EQ(testsupport::ReadBytes(Fs1("QUEUE.007")), HexFile("queue_007.hex"));
    ASSERT_EQ(WritePrinterFile("FS1", "PS1", 7), 0);
    EXPECT_EQ(testsupport::ReadBytes(Fs1("PRINT.007")), HexFile("print_007_new.hex"));
    // An existing PRINT file keeps its printer's name; every other byte is rewritten.
    testsupport::WriteBytes(Fs1("PRINT.005"),
                            "LASER" + std::string(43, '\0') + std::string(22, 'z'));
    ASSERT_EQ(WritePrinterFile("FS1", "PS1", 5), 0);
    EXPECT_EQ(testsupport::ReadBytes(Fs1("PRINT.005")), HexFile("print_005_kept.hex"));
    EXPECT_EQ(OpenQueueFile("r", "FS1", "NOPS", 2, 0), nullptr);
    EXPECT_EQ(OpenQueueFile("r", "FS3", "PS1", 2, 0), nullptr);
    EXPECT_EQ(WritePrinterFile("FS2", "PS1", 1), -1);  // no right to write
}

TEST_F(FilesTest, ForeignRecordsAreReadSafely) {
    // This record's 48-byte name has no terminating zero, and the reader skips it.
    std::string noZero = std::string(48, 'N') + ServerRecord("Q9") + std::string("\x01\x00", 2);
    World().file(std::string(kFolder1) + "/ROUTING",
                 RoutingRecord("FS1", "Q1", 2) + noZero + RoutingRecord("FS1", "Q2", 0) +
                     RoutingRecord("FS1", "Q3", 0xFFFF) + RoutingRecord("FS2", "Q4", 1) +
                     RoutingRecord("FS1", "CUT", 3).substr(0, 60));
    World().file(std::string(kFolder1) + "/QUEUE.000",
                 QueueRecord("Q1") + std::string(48, 'X') + '\1' + ServerRecord("Q2") + '\0');
    Seed();
    auto routing = OpenQueueFile("r", "FS1", "PS1", 2, 0);
    ASSERT_NE(routing, nullptr);
    struct Rec {
        std::string server, queue;
        int port;
        bool operator==(const Rec&) const = default;
    };
    std::vector<Rec> got;
    Rec r;
    while (ReadQueueRecord(*routing, 2, r.server, r.queue, r.port) == 0) got.push_back(r);
    // The stored port 2 reads as 1 and 1 reads as 0, while 0 and 0xFFFF both read as -1. The
    // truncated CUT record ends the reading.
    EXPECT_EQ(got, (std::vector<Rec>{
                       {"FS1", "Q1", 1}, {"FS1", "Q2", -1}, {"FS1", "Q3", -1}, {"FS2", "Q4", 0}}));
    auto queue = OpenQueueFile("r", "FS1", "PS1", 3, 0);
    ASSERT_NE(queue, nullptr);
    std::vector<std::string> queues;
    while (ReadQueueRecord(*queue, 3, r.server, r.queue, r.port) == 0) queues.push_back(r.queue);
    EXPECT_EQ(queues, (std::vector<std::string>{"Q1", "Q2"}));  // byte 48 is ignored
}

TEST_F(FilesTest, FailedWritesLeaveTheOldFiles) {
    World().file(std::string(kFolder1) + "/PRINT.001", "OLD PRINT");
    Seed();
    const std::string oldServers = testsupport::ReadBytes(Fs1("FILESERV"));
    // The second write fails partway, and the list written before it must survive intact.
    netpath::FailNthWriteForTest(2);
    EXPECT_EQ(WriteFileServerList("FS1", "PS1", {"A", "B", "C"}), -1);
    EXPECT_EQ(testsupport::ReadBytes(Fs1("FILESERV")), oldServers);
    // A failing commit must also leave FILESERV and PRINT.001 as they were.
    netpath::FailCommitForTest(true);
    EXPECT_EQ(WriteFileServerList("FS1", "PS1", {"A"}), -1);
    EXPECT_EQ(WritePrinterFile("FS1", "PS1", 1), -1);
    netpath::FailCommitForTest(false);
    EXPECT_EQ(testsupport::ReadBytes(Fs1("FILESERV")), oldServers);
    EXPECT_EQ(testsupport::ReadBytes(Fs1("PRINT.001")), "OLD PRINT");
    // The listing proves that no partial or temporary file was left beside the two originals.
    std::vector<std::string> entries;
    for (const auto& e :
         fs::directory_iterator(Path(std::string("servers/FS1/volumes/") + kFolder1)))
        entries.push_back(e.path().filename());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"FILESERV", "PRINT.001"}));
}

}  // namespace
