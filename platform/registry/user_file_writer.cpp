/*
 * Writes files the user names through one checked path. The name is followed through a link to a
 * regular file or taken as a new file. It is refused when it names anything else or a file without
 * write permission. Replace mode writes a hidden temporary beside the target, syncs it, renames it
 * over the target and syncs the folder, while the append modes write to the target itself. A
 * failure stays in the writer's error number, so later Write and Commit calls fail too.
 */
#include "platform/registry/user_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/registry/test_hooks.h"

namespace {

std::atomic<unsigned> g_tempCounter{0};
std::atomic<bool> g_failBeforeReplace{false};
std::atomic<long long> g_faultAfter{-1};
std::atomic<bool> g_faultKills{false};

// The file a name stands for: the name itself when new or a regular file, the
// file a link leads to when that is a regular file. *exists tells which;
// false (errno EINVAL) for anything else, a dangling link included.
bool ResolveTarget(const std::string& path, std::string* target, struct stat* st, bool* exists) {
    *exists = false;
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    // A name that does not exist yet is a new file under that name; any other lstat failure keeps
    // its own errno.
    if (::lstat(path.c_str(), st) != 0) {
        if (errno != ENOENT) return false;
        *target = path;
        return true;
    }
    *target = path;
    // A link is followed to its final file; a dangling link makes realpath fail and is refused as
    // EINVAL.
    if (S_ISLNK(st->st_mode)) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real) {
            errno = EINVAL;
            return false;
        }
        *target = real;
        std::free(real);
        if (::stat(target->c_str(), st) != 0) {
            errno = EINVAL;
            return false;
        }
    }
    if (!S_ISREG(st->st_mode)) {
        errno = EINVAL;
        return false;
    }
    *exists = true;
    return true;
}

// 0, or the error number that refuses writing to path.
int CheckName(const std::string& path, std::string* target, struct stat* st, bool* exists) {
    if (!ResolveTarget(path, target, st, exists)) return errno;
    // Both the owner's write bit and access() must allow writing, so a file without its write bit
    // is refused even when access() would pass.
    if (*exists && (!(st->st_mode & S_IWUSR) || ::access(target->c_str(), W_OK) != 0))
        return EACCES;
    return 0;
}

std::string Reason(int error) {
    return error == EINVAL ? "not a regular file" : std::strerror(error);
}

// For example, "a/b.ini" gives "a", "/b.ini" gives "/" and "b.ini" gives ".".
std::string Folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// How many of size bytes may go out before the armed fault strikes; size when
// none is armed.
std::size_t AllowedBeforeFault(unsigned long long written, std::size_t size) {
    // With the fault armed at 10 bytes, 8 already written and a 5-byte block, 2 bytes are allowed;
    // once 10 are written, none are.
    const long long after = g_faultAfter.load();
    if (after < 0) return size;
    const unsigned long long limit = static_cast<unsigned long long>(after);
    if (written + size <= limit) return size;
    return written >= limit ? 0 : static_cast<std::size_t>(limit - written);
}

// Loops over short writes and retries on EINTR; a write of zero bytes is reported as EIO, so a
// failure always carries an errno.
bool WriteAll(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void FileFailBeforeReplaceForTest(bool fail) {
    g_failBeforeReplace = fail;
}

void FileWriteFaultForTest(long long afterBytes, bool kill) {
    g_faultKills = kill;
    g_faultAfter = afterBytes;
}

CUserFileWriter::~CUserFileWriter() {
    Abandon();
}

bool CUserFileWriter::Fail(int error) {
    m_nError = error ? error : EIO;
    return false;
}

std::string CUserFileWriter::GetReason() const {
    return m_nError == 0 ? std::string() : Reason(m_nError);
}

bool CUserFileWriter::Open(const std::string& path, Mode mode) {
    Abandon();
    m_nError = 0;
    m_nWritten = 0;
    m_mode = mode;
    struct stat st {};
    bool exists = false;
    std::string target;
    if (const int refused = CheckName(path, &target, &st, &exists)) return Fail(refused);

    if (mode != Mode::Replace) {
        // Without O_NONBLOCK a FIFO swapped in since the check would hold open().
        const int fd =
            ::open(target.c_str(),
                   O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        // Opening a FIFO write-only without blocking fails with ENXIO when nobody reads it, and
        // that is reported as not a regular file.
        if (fd < 0) return Fail(errno == ENXIO ? EINVAL : errno);
        struct stat now {};
        if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode) ||
            (mode == Mode::AppendEmptied && ::ftruncate(fd, 0) != 0)) {
            // When fstat itself failed, now stays zeroed, so that case also counts as not a
            // regular file; a failed truncate keeps its own errno.
            const int error = S_ISREG(now.st_mode) ? errno : EINVAL;
            ::close(fd);
            return Fail(error);
        }
        m_fd = fd;
        m_strTarget = target;
        return true;
    }

    const std::string folder = Folder(target), base = BaseName(target);
    std::string temporary;
    int fd = -1;
    // For target /home/u/a.ini, process 42 and counter 7 the name is "/home/u/.a.ini.tmp-42-7".
    // O_EXCL moves on to the next name only on EEXIST, up to 100 names; any other error stops at
    // once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = (folder == "/" ? "" : folder) + "/." + base + ".tmp-" +
                    std::to_string(::getpid()) + "-" + std::to_string(g_tempCounter++);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return Fail(errno);
    }
    if (fd < 0) return Fail(EEXIST);
    // A new file gets 0666 less the umask instead.
    if (exists) {
        // The file keeps its mode, and its owner where we may give it back.
        if (::fchmod(fd, st.st_mode & 07777) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            return Fail(error);
        }
        // A file system without owners keeps its own.
        if (::geteuid() == 0) (void)!::fchown(fd, st.st_uid, st.st_gid);
    }
    m_fd = fd;
    m_strTarget = target;
    m_strTemporary = temporary;
    return true;
}

bool CUserFileWriter::Write(std::string_view data) {
    // A write on a writer that is not open keeps the earlier error, or gives EBADF when there was
    // none.
    if (m_fd < 0) return Fail(m_nError ? m_nError : EBADF);
    if (m_nError != 0) return false;
    const std::size_t allowed = AllowedBeforeFault(m_nWritten, data.size());
    if (!WriteAll(m_fd, data.data(), allowed)) return Fail(errno);
    m_nWritten += allowed;
    // The fault strikes once: it disarms itself, then either kills the process or fails as a full
    // disk, with the allowed bytes already written.
    if (allowed < data.size()) {
        g_faultAfter = -1;
        if (g_faultKills) ::raise(SIGKILL);
        return Fail(ENOSPC);
    }
    return true;
}

bool CUserFileWriter::Commit() {
    if (m_fd < 0) return Fail(m_nError ? m_nError : EBADF);
    // The data is synced before the rename, so the name never points at a file whose bytes are not
    // on disk; an earlier write error wins over fsync's.
    bool ok = m_nError == 0 && ::fsync(m_fd) == 0;
    int error = ok ? 0 : (m_nError ? m_nError : errno);
    // A close error counts only when nothing failed before, so the first error is the one kept.
    if (::close(m_fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    m_fd = -1;
    if (m_mode != Mode::Replace) {
        m_strTarget.clear();
        return ok ? true : Fail(error);
    }
    // The test fault strikes after the temporary is complete and synced, so the old file must come
    // through it whole.
    if (ok && g_failBeforeReplace) {
        ok = false;
        error = EIO;
    }
    if (ok && ::rename(m_strTemporary.c_str(), m_strTarget.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    // On any failure the temporary is removed and the target is left as it was.
    if (!ok) {
        ::unlink(m_strTemporary.c_str());
        m_strTemporary.clear();
        m_strTarget.clear();
        return Fail(error);
    }
    const int folder = ::open(Folder(m_strTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);  // the rename itself; the data is safe already
        ::close(folder);
    }
    m_strTemporary.clear();
    m_strTarget.clear();
    return true;
}

// The append modes have no temporary, so only the descriptor is closed; Replace also removes its
// unfinished temporary.
void CUserFileWriter::Abandon() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_strTemporary.empty()) ::unlink(m_strTemporary.c_str());
    m_strTemporary.clear();
    m_strTarget.clear();
}

// The && chain stops at the first failure, and the destructor then removes any temporary that was
// left.
bool WriteUserFile(const std::string& path, std::string_view data, int* error) {
    CUserFileWriter out;
    const bool ok = out.Open(path) && out.Write(data) && out.Commit();
    if (!ok && error) *error = out.GetError();
    return ok;
}

// Makes only the name check: a name that passes can still fail at Open, for example when its
// folder cannot be written.
std::string UserFileWriteProblem(const std::string& path) {
    struct stat st {};
    bool exists = false;
    std::string target;
    const int refused = CheckName(path, &target, &st, &exists);
    return refused == 0 ? std::string() : Reason(refused);
}
