/*
 * Gives NetWare-path file access through the installed resolver. Open checks rights with the
 * access hook, then maps the path to a local file with the map hook. It then either opens that
 * file for reading or starts a CUserFileWriter for writing. Reads go straight to the descriptor,
 * while writes, commits and abandons go to the writer, which replaces the target only at Commit.
 * The resolver hooks and the two test hooks are process-wide atomics, so they can be installed or
 * changed while other threads call in.
 */
#include "platform/netpath/network_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/registry/user_file.h"

namespace {

std::atomic<netpath::MapFn> g_map{nullptr};
std::atomic<netpath::AccessFn> g_access{nullptr};
std::atomic<int> g_failWrite{0};
std::atomic<bool> g_failCommit{false};

// Without an installed access hook every test is false, so every Open fails before any mapping is
// tried.
bool Access(const std::string& path, uint32_t mode) {
    netpath::AccessFn access = g_access.load();
    return access && access(path, mode) == 0;
}

// A map hook that reports success but leaves the local path empty still counts as a failure.
bool Map(const std::string& path, std::string* local) {
    netpath::MapFn map = g_map.load();
    return map && map(path, local) == 0 && !local->empty();
}

// The folder part of a network path ("FS\SYS\a" of "FS\SYS\a\b").
std::string Folder(const std::string& path) {
    // A path with no backslash or slash yields an empty folder, and that empty string is what the
    // write-right test then receives.
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Counts a write against the hook; true when this one must fail.
bool WriteFails() {
    // Counts down unless the counter is already 0. After FailNthWriteForTest(3), successive calls
    // see 3, 2 and 1, so only the third returns true, and the counter then stays at 0. A failed
    // compare_exchange reloads n and retries.
    int n = g_failWrite.load();
    while (n > 0 && !g_failWrite.compare_exchange_weak(n, n - 1)) {
    }
    return n == 1;
}

}  // namespace

namespace netpath {

void InstallResolver(MapFn map, AccessFn access) {
    g_map.store(map);
    g_access.store(access);
}

bool HasResolver() {
    return g_map.load() != nullptr && g_access.load() != nullptr;
}

void FailNthWriteForTest(int n) {
    g_failWrite.store(n > 0 ? n : 0);
}
void FailCommitForTest(bool fail) {
    g_failCommit.store(fail);
}

}  // namespace netpath

bool NetPathExists(const std::string& networkPath) {
    return Access(networkPath, netpath::kAccessExists);
}

bool NetPathWritable(const std::string& networkPath) {
    return Access(networkPath, netpath::kAccessWrite);
}

CNetworkFile::~CNetworkFile() {
    Abandon();
}

bool CNetworkFile::Open(const std::string& networkPath, const char* mode) {
    // Closes or drops whatever was open before, so a rejected mode or a failed check leaves the
    // object closed.
    Abandon();
    const bool write = mode && std::strcmp(mode, "w") == 0;
    if (!write && !(mode && std::strcmp(mode, "r") == 0)) return false;
    if (write) {
        const bool exists = NetPathExists(networkPath);
        // An existing file needs the write right on itself; a new file needs it on its folder.
        if (!NetPathWritable(exists ? networkPath : Folder(networkPath))) return false;
    }
    std::string local;
    if (!Map(networkPath, &local)) return false;
    if (write) return m_writer.Open(local);
    m_fd = OpenUserFile(local);
    return m_fd >= 0;
}

long CNetworkFile::Read(void* buffer, size_t size) {
    if (m_fd < 0) return -1;
    size_t done = 0;
    auto* out = static_cast<char*>(buffer);
    while (done < size) {
        // Retries after EINTR and keeps reading after short returns, so a count below size means
        // end of file.
        ssize_t n = ::read(m_fd, out + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<long>(done);
}

bool CNetworkFile::Write(const void* data, size_t size) {
    if (!m_writer.IsOpen()) return false;
    // A write failed by the hook never reaches the writer, so the temporary file is not touched.
    if (WriteFails()) return false;
    return m_writer.Write(std::string_view(static_cast<const char*>(data), size));
}

bool CNetworkFile::Commit() {
    if (m_fd >= 0) {
        // For a reader, Commit only closes the descriptor and always succeeds.
        Abandon();
        return true;
    }
    if (!m_writer.IsOpen()) return false;
    if (g_failCommit.load()) {
        // Drops the temporary file so the target stays as it was, matching what a real commit
        // failure leaves behind.
        m_writer.Abandon();
        return false;
    }
    return m_writer.Commit();
}

void CNetworkFile::Abandon() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_writer.Abandon();
}
