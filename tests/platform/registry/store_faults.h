#pragma once
// Real troubles for the settings store's file. The mounts are made in this
// process's own mount namespace (made on first use), so nothing outside the
// test sees them: a small tmpfs that is filled up or remounted read-only. A
// child process holds a write transaction as another program would.

#include <fcntl.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace storefaults {

// "" once this thread has a private mount namespace, else why it has none
// (tests need root for it and skip with the reason).
inline std::string PrivateMountNamespace() {
    static const std::string result = [] {
        if (::unshare(CLONE_NEWNS) != 0)
            return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("making mounts private: ") + std::strerror(errno);
        return std::string();
    }();
    return result;
}

// A tmpfs of the given size on dir while it lives.
class ScopedTmpfs {
public:
    ScopedTmpfs(const std::string& dir, std::size_t bytes) : m_dir(dir) {
        ::mkdir(dir.c_str(), 0700);
        m_error = PrivateMountNamespace();
        if (!m_error.empty()) return;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0)
            m_error = std::string("mounting a tmpfs: ") + std::strerror(errno);
    }
    ~ScopedTmpfs() {
        if (m_error.empty()) ::umount2(m_dir.c_str(), MNT_DETACH);
    }
    ScopedTmpfs(const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;

    // "" when mounted.
    const std::string& Error() const { return m_error; }
    bool SetReadOnly(bool on) {
        return ::mount(nullptr, m_dir.c_str(), nullptr, MS_REMOUNT | (on ? MS_RDONLY : 0),
                       nullptr) == 0;
    }
    // Writes a filler file until no byte more fits.
    bool Fill() {
        int fd =
            ::open((m_dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        char block[4096] = {};
        for (std::size_t size = sizeof block; size > 0;)
            if (::write(fd, block, size) <= 0) size /= 2;
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }
    void Unfill() { ::unlink((m_dir + "/filler").c_str()); }

private:
    std::string m_dir;
    std::string m_error;
};

// Another process holding a write transaction on the database until Release.
class LockHolder {
public:
    explicit LockHolder(const std::string& path) {
        int held[2], release[2];
        if (::pipe(held) != 0 || ::pipe(release) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(held[0]);
            ::close(release[1]);
            sqlite3* db = nullptr;
            char ok =
                sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK
                    ? 'y'
                    : 'n';
            (void)!::write(held[1], &ok, 1);
            char go;
            (void)!::read(release[0], &go, 1);  // until released or the test ends
            ::_exit(0);
        }
        ::close(held[1]);
        ::close(release[0]);
        m_release = release[1];
        char ok = 'n';
        m_held = m_pid > 0 && ::read(held[0], &ok, 1) == 1 && ok == 'y';
        ::close(held[0]);
    }
    ~LockHolder() { Release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool Held() const { return m_held; }
    void Release() {
        if (m_release >= 0) ::close(m_release);
        m_release = -1;
        if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        m_held = false;
    }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_held = false;
};

// Empties the store's journal into the file and cuts it to nothing, as a
// checkpoint does: the next write must grow the journal, so on a full disk it
// fails rather than reusing room the journal held.
inline bool EmptyJournal(const std::string& path) {
    sqlite3* db = nullptr;
    bool ok =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// A value as another program reads it from the file (the first of that name
// in any key): its data, or "<none>".
inline std::string FileValue(const std::string& path, const char* name) {
    sqlite3* db = nullptr;
    std::string value = "<none>";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT data FROM reg_value WHERE name=?1", -1, &stmt,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
            if (sqlite3_step(stmt) == SQLITE_ROW)
                value.assign(static_cast<const char*>(sqlite3_column_blob(stmt, 0)),
                             static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

}  // namespace storefaults
