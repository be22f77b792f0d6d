// The guarded writer of the files a user names: what it refuses, what a
// refusal and a failed write leave behind, and the two ways it writes.

#include "platform/registry/user_file_writer.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/registry/test_hooks.h"
#include "tests/support/fifo_watch.h"
#include "tests/support/scratch.h"

namespace {

using testsupport::ReadBytes;
using testsupport::WriteBytes;
namespace fs = std::filesystem;

class UserFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = testsupport::ScratchPath(std::string("w-") + info->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        FileWriteFaultForTest(-1);
        for (int fd : m_sockets) ::close(fd);
    }

    std::string Path(const std::string& name) const { return m_dir + "/" + name; }
    // A listening Unix socket at path.
    bool Socket(const std::string& path) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        m_sockets.push_back(fd);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) return false;
        std::memcpy(address.sun_path, path.c_str(), path.size());
        return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    // The names left in the folder (a temporary left behind shows here).
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string m_dir;
    std::vector<int> m_sockets;
};

std::string Kind(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "missing";
    if (S_ISLNK(st.st_mode)) return "link";
    if (S_ISFIFO(st.st_mode)) return "fifo";
    if (S_ISCHR(st.st_mode)) return "device";
    if (S_ISSOCK(st.st_mode)) return "socket";
    if (S_ISDIR(st.st_mode)) return "folder";
    return "file";
}

// Anything but a regular file or a new name is refused in either mode, at
// once and before it is opened: a FIFO is never opened to write, a link is
// not followed onto a device or FIFO, and what the name stood for is left
// as it was.
TEST_F(UserFileWriterTest, ANameThatIsNoRegularFileIsRefusedAtOnceAndLeftAsItWas) {
    const std::string full = testsupport::DeviceForTest(m_dir, "full");
    const std::string null = testsupport::DeviceForTest(m_dir, "null");
    if (full.empty() || null.empty()) GTEST_SKIP() << "no device node to try safely";
    // A socket's name must be short: it lives in a folder of its own under /tmp.
    char shortFolder[] = "/tmp/corvane-sockXXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(shortFolder));
    const std::string fifo = Path("pipe"), socket = std::string(shortFolder) + "/s";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    ASSERT_TRUE(Socket(socket));
    ASSERT_EQ(0, ::symlink(socket.c_str(), Path("to-sock").c_str()));
    ASSERT_EQ(0, ::mkdir(Path("folder").c_str(), 0700));
    ASSERT_EQ(0, ::symlink(fifo.c_str(), Path("to-pipe").c_str()));
    ASSERT_EQ(0, ::symlink(full.c_str(), Path("to-full").c_str()));
    ASSERT_EQ(0, ::symlink(null.c_str(), Path("to-null").c_str()));
    ASSERT_EQ(0, ::symlink(Path("nothing-here").c_str(), Path("dangling").c_str()));
    struct Row {
        std::string path;
        const char* kind;  // what the name is, before and after
    };
    const Row rows[] = {
        {Path("pipe"), "fifo"},     {Path("to-pipe"), "link"},  {Path("to-full"), "link"},
        {Path("to-null"), "link"},  {socket, "socket"},         {Path("to-sock"), "link"},
        {Path("folder"), "folder"}, {Path("dangling"), "link"}, {full, "device"},
        {null, "device"},
    };
    for (CUserFileWriter::Mode mode :
         {CUserFileWriter::Mode::Replace, CUserFileWriter::Mode::Append,
          CUserFileWriter::Mode::AppendEmptied}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.path + " mode " + std::to_string(static_cast<int>(mode)));
            const std::string& path = row.path;
            testsupport::FifoWriterWatch watch(fifo);
            ASSERT_TRUE(watch.Opened());
            const auto start = std::chrono::steady_clock::now();
            CUserFileWriter out;
            EXPECT_FALSE(out.Open(path, mode));
            EXPECT_EQ(EINVAL, out.GetError());
            EXPECT_EQ("not a regular file", out.GetReason());
            EXPECT_EQ("not a regular file", UserFileWriteProblem(path));
            EXPECT_FALSE(out.Write("x"));
            EXPECT_FALSE(out.Commit());
            int error = 0;
            EXPECT_FALSE(WriteUserFile(path, "x", &error));
            EXPECT_EQ(EINVAL, error);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
            EXPECT_FALSE(watch.Stop());
            EXPECT_EQ(row.kind, Kind(path));
        }
    }
    EXPECT_EQ("fifo", Kind(fifo));
    EXPECT_EQ("device", Kind(full));
    EXPECT_EQ("device", Kind(null));
    EXPECT_EQ("missing", Kind(Path("nothing-here")));
    EXPECT_EQ("socket", Kind(socket));
    std::vector<std::string> names = Names();
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& n) { return n.rfind("device-", 0) == 0; }),
                names.end());
    EXPECT_EQ((std::vector<std::string>{"dangling", "folder", "pipe", "to-full", "to-null",
                                        "to-pipe", "to-sock"}),
              names);
    for (int fd : m_sockets) ::close(fd);
    m_sockets.clear();
    fs::remove_all(shortFolder);
}

// A new name and a regular file (or a link to one) are written: replaced
// whole with the mode the file had, the link kept as a link; appended to, or
// emptied first.
TEST_F(UserFileWriterTest, RegularFilesAndNewNamesAreWritten) {
    WriteBytes(Path("old.txt"), "old\r\n");
    ::chmod(Path("old.txt").c_str(), 0640);
    ASSERT_EQ(0, ::symlink(Path("old.txt").c_str(), Path("link.txt").c_str()));
    struct Row {
        const char* name;
        CUserFileWriter::Mode mode;
        const char* result;  // of old.txt, or of the new file
    };
    const Row rows[] = {
        {"new.txt", CUserFileWriter::Mode::Replace, "new"},
        {"old.txt", CUserFileWriter::Mode::Replace, "new"},
        {"link.txt", CUserFileWriter::Mode::Replace, "new"},
        {"old.txt", CUserFileWriter::Mode::Append, "old\r\nnew"},
        {"link.txt", CUserFileWriter::Mode::Append, "old\r\nnew"},
        {"old.txt", CUserFileWriter::Mode::AppendEmptied, "new"},
        {"new.txt", CUserFileWriter::Mode::Append, "new"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " mode " + std::to_string(static_cast<int>(row.mode)));
        WriteBytes(Path("old.txt"), "old\r\n");
        fs::remove(Path("new.txt"));
        CUserFileWriter out;
        ASSERT_TRUE(out.Open(Path(row.name), row.mode));
        EXPECT_EQ("", UserFileWriteProblem(Path(row.name)));
        ASSERT_TRUE(out.Write("ne"));
        ASSERT_TRUE(out.Write("w"));
        ASSERT_TRUE(out.Commit());
        const std::string written = std::string(row.name) == "new.txt" ? "new.txt" : "old.txt";
        EXPECT_EQ(row.result, ReadBytes(Path(written)));
        EXPECT_EQ("link", Kind(Path("link.txt")));
        struct stat st {};
        ASSERT_EQ(0, ::stat(Path("old.txt").c_str(), &st));
        EXPECT_EQ(0640u, st.st_mode & 07777);
        EXPECT_EQ(written == "new.txt" ? 3u : 2u, Names().size());  // no temporary left
    }
}

// A write that fails midway (a full disk): a replacement leaves the old file
// byte for byte and no temporary; an append keeps what went out before it,
// as a log must. A replacement not committed replaces nothing.
TEST_F(UserFileWriterTest, AFailedWriteLeavesTheOldFileOrWhatWasAppended) {
    const std::string file = Path("report.txt"), old = "old report\r\n";
    const std::string text(10000, 'n');
    struct Row {
        const char* name;
        CUserFileWriter::Mode mode;
        std::string after;
    };
    const Row rows[] = {
        {"replace", CUserFileWriter::Mode::Replace, old},
        {"append", CUserFileWriter::Mode::Append, old + std::string(4000, 'n')},
        {"append emptied", CUserFileWriter::Mode::AppendEmptied, std::string(4000, 'n')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteBytes(file, old);
        FileWriteFaultForTest(4000);
        CUserFileWriter out;
        ASSERT_TRUE(out.Open(file, row.mode));
        EXPECT_FALSE(out.Write(text));
        EXPECT_EQ(ENOSPC, out.GetError());
        EXPECT_FALSE(out.Write("more"));
        EXPECT_FALSE(out.Commit());
        EXPECT_EQ(row.after, ReadBytes(file));
        EXPECT_EQ(std::vector<std::string>{"report.txt"}, Names());
    }
    WriteBytes(file, old);
    {
        CUserFileWriter out;
        ASSERT_TRUE(out.Open(file));
        ASSERT_TRUE(out.Write(text));
    }
    EXPECT_EQ(old, ReadBytes(file));
    EXPECT_EQ(std::vector<std::string>{"report.txt"}, Names());
}

// A read-only file is not replaced, as on Windows.
TEST_F(UserFileWriterTest, AReadOnlyFileIsRefused) {
    WriteBytes(Path("ro.txt"), "keep");
    ::chmod(Path("ro.txt").c_str(), 0444);
    int error = 0;
    EXPECT_FALSE(WriteUserFile(Path("ro.txt"), "new", &error));
    EXPECT_EQ(EACCES, error);
    EXPECT_NE("", UserFileWriteProblem(Path("ro.txt")));
    EXPECT_EQ("keep", ReadBytes(Path("ro.txt")));
}

}  // namespace
