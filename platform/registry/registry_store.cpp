#include "platform/registry/registry_store.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/text_codec.h"
#include "platform/registry/folders.h"

namespace {

// How long the opening waits for another program's write transaction to end.
constexpr int kBusyTimeoutMs = 5000;
// How long a write waits for it later, on whatever thread (the window's, most
// often): long enough for another instance's short transactions, and past it a
// value is kept and written when the lock goes, so no further write waits.
constexpr int kWriteBusyMs = 1000;

bool IsLockFailure(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// Roots have fixed ids so the predefined handles need no lookup.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS reg_key("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " parent INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " fold TEXT NOT NULL,"
    " UNIQUE(parent, fold));"
    "CREATE TABLE IF NOT EXISTS reg_value("
    " key INTEGER NOT NULL,"
    " seq INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " fold TEXT NOT NULL,"
    " type INTEGER NOT NULL,"
    " data BLOB NOT NULL,"
    " UNIQUE(key, fold));"
    "CREATE INDEX IF NOT EXISTS reg_value_order ON reg_value(key, seq);"
    "INSERT OR IGNORE INTO reg_key(id, parent, name, fold) VALUES"
    " (1, 0, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER'),"
    " (2, 0, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE');";

// A store whose tables do not have our columns is not ours to use.
const char* const kSchemaProbe[] = {
    "SELECT id, parent, name, fold FROM reg_key WHERE 0",
    "SELECT key, seq, name, fold, type, data FROM reg_value WHERE 0",
};

// Names beyond ASCII folded as an older program folded them (a-z only) get
// the fold they are looked up by now. A name whose new fold its neighbour
// already holds keeps the old one, so both stay as reachable as they were.
int Refold(sqlite3* db) {
    for (const char* table : {"reg_key", "reg_value"}) {
        std::vector<std::pair<sqlite3_int64, std::string>> changes;
        sqlite3_stmt* stmt = nullptr;
        int rc =
            sqlite3_prepare_v2(db, (std::string("SELECT rowid, name, fold FROM ") + table).c_str(),
                               -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            const auto* fold = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            const std::string text = name ? name : "";
            bool wide = false;
            for (char c : text) wide = wide || static_cast<unsigned char>(c) >= 0x80;
            if (!wide) continue;
            std::string now = textcodec::FoldCase(text);
            if (now != (fold ? fold : ""))
                changes.emplace_back(sqlite3_column_int64(stmt, 0), std::move(now));
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) return rc;
        if (changes.empty()) continue;
        rc = sqlite3_prepare_v2(
            db, (std::string("UPDATE OR IGNORE ") + table + " SET fold=?1 WHERE rowid=?2").c_str(),
            -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        for (const auto& [row, fold] : changes) {
            sqlite3_bind_text(stmt, 1, fold.c_str(), static_cast<int>(fold.size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_int64(stmt, 2, row);
            rc = sqlite3_step(stmt);
            sqlite3_reset(stmt);
            if (rc != SQLITE_DONE) break;
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) return rc;
    }
    return SQLITE_OK;
}

// SQLITE_OK for an empty database or one with our tables as we make them;
// SQLITE_NOTADB for anything else (another program's, or tables of another
// shape); the error itself when the file cannot even be read.
int CheckShape(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type='table'", -1, &stmt,
                                nullptr);
    if (rc != SQLITE_OK) return rc;
    bool ours = false, foreign = false;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (name == "reg_key" || name == "reg_value")
            ours = true;
        else if (name != "sqlite_sequence")
            foreign = true;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return rc;
    if (foreign) return SQLITE_NOTADB;
    if (!ours) return SQLITE_OK;
    for (const char* probe : kSchemaProbe) {
        rc = sqlite3_prepare_v2(db, probe, -1, &stmt, nullptr);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK) return (rc & 0xff) == SQLITE_ERROR ? SQLITE_NOTADB : rc;
    }
    return SQLITE_OK;
}

// SQLITE_OK when the integrity check finds nothing wrong. It reads every page,
// so a damaged one shows at the opening, not half-way through a session.
int QuickCheck(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        rc = text && std::strcmp(reinterpret_cast<const char*>(text), "ok") == 0 ? SQLITE_OK
                                                                                 : SQLITE_CORRUPT;
    }
    sqlite3_finalize(stmt);
    return rc;
}

std::mutex g_hookMutex;
RegReportHook g_hook;

// This process's id, taken again in a forked child: asking the kernel on every
// call cost an import of thousands of values a good part of its time.
std::atomic<pid_t> g_pid{0};

pid_t ProcessId() {
    static const bool registered = [] {
        g_pid = ::getpid();
        ::pthread_atfork(nullptr, nullptr, [] { g_pid = ::getpid(); });
        return true;
    }();
    (void)registered;
    return g_pid.load(std::memory_order_relaxed);
}

void DefaultReport(const RegStoreReport& report) {
    static const char* const kWhat[] = {
        "is damaged",
        "is damaged and could not be moved aside",
        "cannot be written",
        "has no room",
        "is locked by another program",
        "cannot be opened",
        "failed a write",
        "is held by another program; changes are kept",
        "was held by another program at the end; changes were lost",
        "failed a write; the change was not made",
    };
    std::string line = "the settings store " + report.path + " " +
                       kWhat[static_cast<int>(report.problem)] + " (" + report.detail + ")";
    if (report.problem == RegStoreProblem::Damaged)
        line += "; kept as " + report.aside + ", an empty store was started";
    else if (report.problem == RegStoreProblem::ReadOnly ||
             report.problem == RegStoreProblem::DiskFull ||
             report.problem == RegStoreProblem::Locked ||
             report.problem == RegStoreProblem::Unreadable ||
             report.problem == RegStoreProblem::DamagedNotMoved)
        line += report.settingsRead ? "; settings were read, changes will not be kept"
                                    : "; settings will not be kept after this session";
    std::fprintf(stderr, "corvane: %s.\n", line.c_str());
}

RegStoreProblem ProblemOfErrno(int error) {
    switch (error) {
        case EROFS:
        case EACCES:
        case EPERM:
            return RegStoreProblem::ReadOnly;
        case ENOSPC:
        case EDQUOT:
            return RegStoreProblem::DiskFull;
        default:
            return RegStoreProblem::Unreadable;
    }
}

RegStoreProblem ProblemOfSqlite(int rc, int error) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return RegStoreProblem::Damaged;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return RegStoreProblem::ReadOnly;
        case SQLITE_FULL:
            return RegStoreProblem::DiskFull;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return RegStoreProblem::Locked;
        default:
            return ProblemOfErrno(error);
    }
}

// Failures that mean the change did not reach the file (not a refused request).
bool IsWriteFailure(int rc) {
    switch (rc & 0xff) {
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_NOMEM:
            return true;
        default:
            return false;
    }
}

// Words for a failure; "disk I/O error" says less than the system's reason.
std::string FailureText(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    const int error = sqlite3_system_errno(db);
    if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && error)
        return std::strerror(error);
    const std::string text = sqlite3_errmsg(db);
    return text.empty() || text == "not an error" ? sqlite3_errstr(rc) : text;
}

// A path as a file: URI, so one holding "?", "#" or "%" opens the same file.
std::string FileUri(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7f) {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri;
}

// Makes every missing folder of the path's parent, mode 0700.
void MakeParents(const std::string& path) {
    for (std::size_t pos = path.find('/', 1); pos != std::string::npos;
         pos = path.find('/', pos + 1)) {
        std::string dir = path.substr(0, pos);
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return;
    }
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

const char* const kSqlSetValue =
    "INSERT INTO reg_value(key, seq, name, fold, type, data)"
    " SELECT ?1, (SELECT coalesce(max(seq), 0) + 1 FROM reg_value WHERE key=?1),"
    " ?2, ?3, ?4, ?5 WHERE EXISTS(SELECT 1 FROM reg_key WHERE id=?1)"
    " ON CONFLICT(key, fold) DO UPDATE SET type=excluded.type, data=excluded.data";
const char* const kSqlDeleteValue = "DELETE FROM reg_value WHERE key=?1 AND fold=?2";

std::string RegDefaultStorePath() {
    const char* env = std::getenv("CORVANE_REGISTRY");
    if (env && *env) return env;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/corvane/registry.db";
    return UserHomeFolder() + "/.config/corvane/registry.db";
}

RegReportHook RegSetReportHook(RegReportHook hook) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    RegReportHook old = std::move(g_hook);
    g_hook = std::move(hook);
    return old;
}

CRegStore& CRegStore::Instance() {
    static CRegStore* store = new CRegStore;  // lives to the end of the process
    return *store;
}

std::string CRegStore::Path() {
    return m_db ? m_path : RegDefaultStorePath();
}

LONG CRegStore::Ensure(bool writes) {
    // A connection must not cross a fork: the child leaves the parent's alone
    // and opens its own.
    if (m_db && m_pid != ProcessId()) Abandon();
    if (m_db && writes && !m_memory && !InBatch() && !HasPending()) FollowPath();
    if (m_db) return ERROR_SUCCESS;

    const std::string path = RegDefaultStorePath();
    OpenFailure why;
    if (OpenAt(path, &why)) return ERROR_SUCCESS;
    if (why.problem == RegStoreProblem::Damaged) {
        std::string aside, error;
        AsideResult moved = MoveAside(path, &aside, &error);
        if (moved == AsideResult::Failed) {
            Report(
                {RegStoreProblem::DamagedNotMoved, path, "", why.detail + "; " + error, false, ""});
            OpenEmptyMemory();
            return m_db ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
        }
        if (moved == AsideResult::Moved)
            Report({RegStoreProblem::Damaged, path, aside, why.detail, false, ""});
        if (OpenAt(path, &why)) return ERROR_SUCCESS;
    }
    // The file cannot be used: the session runs on what it holds, read once,
    // and is told that nothing changed now will be kept.
    bool read = why.problem != RegStoreProblem::Damaged && CopyToMemory(path);
    if (!read) OpenEmptyMemory();
    Report({why.problem, path, "", why.detail, read, ""});
    return m_db ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
}

bool CRegStore::OpenAt(const std::string& path, OpenFailure* why) {
    MakeParents(path);
    // Create it ourselves so its mode is 0600 whatever the umask; SQLite
    // gives its -wal and -shm files the mode of the database.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        why->problem = ProblemOfErrno(errno);
        why->detail = std::strerror(errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) == 0) {
        if ((st.st_mode & 07777) != 0600) ::fchmod(fd, 0600);
        m_dev = st.st_dev;
        m_ino = st.st_ino;
    }
    ::close(fd);  // before SQLite opens it, so no lock of SQLite's is lost

    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        why->problem = ProblemOfSqlite(rc, db ? sqlite3_system_errno(db) : 0);
        why->detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return false;
    }
    return Adopt(db, path, why);
}

bool CRegStore::Adopt(sqlite3* db, const std::string& path, OpenFailure* why) {
    const bool memory = path == ":memory:";
    int rc = SQLITE_OK;
    auto fail = [&](int code) {
        why->problem = ProblemOfSqlite(code, sqlite3_system_errno(db));
        why->detail = FailureText(db, code);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return false;
    };
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Look before changing anything, so a file that is not our store is kept
    // exactly as it was found.
    if ((rc = CheckShape(db)) != SQLITE_OK) return fail(rc);
    if ((rc = QuickCheck(db)) != SQLITE_OK) return fail(rc);
    if (!memory) {
        if ((rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) !=
            SQLITE_OK)
            return fail(rc);
        if ((rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) !=
            SQLITE_OK)
            return fail(rc);
    }
    // Taking the write lock here also shows, at the start, a store that
    // cannot be written or that another program holds.
    if ((rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);
    if ((rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
    if ((rc = Refold(db)) != SQLITE_OK) return fail(rc);
    if ((rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);

    sqlite3_busy_timeout(db, kWriteBusyMs);
    m_db = db;
    m_path = path;
    m_memory = memory;
    m_pid = ProcessId();
    m_damaged = false;
    m_writing = false;
    m_reportedWrite = false;
    return true;
}

bool CRegStore::CopyToMemory(const std::string& path) {
    // Read-only first; immutable where not even the shared-memory index can
    // be made (a read-only file system).
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        sqlite3* src = nullptr;
        int rc =
            sqlite3_open_v2((FileUri(path) + query).c_str(), &src,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(src, kBusyTimeoutMs);
            rc = CheckShape(src);
        }
        if (rc == SQLITE_OK) rc = QuickCheck(src);
        sqlite3* mem = nullptr;
        if (rc == SQLITE_OK)
            rc = sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_backup* backup = sqlite3_backup_init(mem, "main", src, "main");
            rc = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
            if (backup && sqlite3_backup_finish(backup) != SQLITE_OK) rc = SQLITE_ERROR;
        }
        sqlite3_close(src);
        if (rc == SQLITE_DONE) {
            OpenFailure ignored;
            if (Adopt(mem, ":memory:", &ignored)) return true;
            mem = nullptr;  // closed by Adopt
        }
        sqlite3_close(mem);
    }
    return false;
}

void CRegStore::OpenEmptyMemory() {
    sqlite3* db = nullptr;
    OpenFailure ignored;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
        SQLITE_OK)
        Adopt(db, ":memory:", &ignored);
    else
        sqlite3_close(db);
}

void CRegStore::Abandon() {
    // Left open on purpose: closing would touch locks the parent still holds.
    m_db = nullptr;
    m_stmts.clear();
    m_pending.clear();  // the parent's to write
    m_reportedDeferred = false;
}

void CRegStore::DropConnection() {
    m_batchDepth = 0;
    m_deferDepth = 0;
    m_quietDepth = 0;
    m_savepoint = false;
    for (auto& entry : m_stmts) sqlite3_finalize(entry.second);
    m_stmts.clear();
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

void CRegStore::Close() {
    if (m_db && m_pid != ProcessId()) Abandon();
    if (!FlushPending(kBusyTimeoutMs)) DropPending();
    DropConnection();
    m_path.clear();
    ++m_generation;
}

void CRegStore::FollowPath() {
    struct stat st;
    const bool there = ::stat(m_path.c_str(), &st) == 0;
    if (there && st.st_dev == m_dev && st.st_ino == m_ino) return;
    if (!there && errno != ENOENT) return;  // cannot tell; the open file stays
    const std::string path = m_path;
    if (!there) {
        // Removed: what the session holds is written at the path first, so
        // the next start has every setting, not only the changes from now.
        std::string error;
        MakeParents(path);
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            error = std::strerror(errno);
        } else {
            ::close(fd);
            sqlite3* copy = nullptr;
            int rc = sqlite3_open_v2(path.c_str(), &copy,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
            if (rc == SQLITE_OK) {
                sqlite3_backup* backup = sqlite3_backup_init(copy, "main", m_db, "main");
                rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(copy);
                if (backup && sqlite3_backup_finish(backup) != SQLITE_OK && rc == SQLITE_DONE)
                    rc = sqlite3_errcode(copy);
            }
            if (rc != SQLITE_DONE) error = copy ? FailureText(copy, rc) : sqlite3_errstr(rc);
            sqlite3_close(copy);
            if (!error.empty()) ::unlink(path.c_str());
        }
        if (!error.empty()) {
            // The open file takes the change for this session; the user hears
            // that it will not be there at the next start.
            m_actionRefused = true;
            if (!m_reportedGone) Report({RegStoreProblem::WriteFailed, path, "", error, false, ""});
            m_reportedGone = true;
            return;
        }
    }
    DropConnection();
    m_path.clear();
    m_reportedGone = false;
    // Another file's keys are not the ones the handles name; a copy of our
    // own content keeps them.
    if (there) ++m_generation;
}

CRegStore::AsideResult CRegStore::MoveAside(const std::string& path, std::string* aside,
                                            std::string* error) {
    // Another instance may have replaced it already: then the file there now
    // is its fresh store, not ours to move.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || st.st_dev != m_dev || st.st_ino != m_ino)
        return AsideResult::Replaced;

    // link() never replaces a file, so an earlier damaged store is never
    // overwritten, even by another instance choosing the same name.
    const std::string stamp = path + ".damaged-" + TimeStamp();
    bool renamed = false;
    for (int n = 1;; ++n) {
        *aside = n == 1 ? stamp : stamp + "-" + std::to_string(n);
        if (Exists(*aside) || Exists(*aside + "-wal")) {
            if (n < 1000) continue;
            *error = std::strerror(EEXIST);
            return AsideResult::Failed;
        }
        if (::link(path.c_str(), aside->c_str()) == 0) break;
        if (errno == EEXIST) continue;  // taken since we looked
        // A file system without hard links: the name was free a moment ago.
        if ((errno == EPERM || errno == EXDEV) && ::rename(path.c_str(), aside->c_str()) == 0) {
            renamed = true;
            break;
        }
        *error = std::strerror(errno);
        return AsideResult::Failed;
    }
    if (!renamed && ::unlink(path.c_str()) != 0) {
        *error = std::strerror(errno);
        ::unlink(aside->c_str());
        return AsideResult::Failed;
    }
    // Its journal belongs with it; the shared-memory index is only derived.
    ::rename((path + "-wal").c_str(), (*aside + "-wal").c_str());
    ::rename((path + "-journal").c_str(), (*aside + "-journal").c_str());
    ::unlink((path + "-shm").c_str());
    return AsideResult::Moved;
}

sqlite3_stmt* CRegStore::Prepare(const char* sql) {
    auto it = m_stmts.find(sql);
    if (it != m_stmts.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        Fail(rc);
        return nullptr;
    }
    m_stmts.emplace(sql, stmt);
    return stmt;
}

LONG CRegStore::Fail(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return ERROR_SUCCESS;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            m_damaged = true;
            return ERROR_BADDB;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ERROR_BUSY;
        case SQLITE_FULL:
            return ERROR_DISK_FULL;
        case SQLITE_NOMEM:
            return ERROR_OUTOFMEMORY;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return ERROR_ACCESS_DENIED;
        case SQLITE_TOOBIG:
            return ERROR_INVALID_PARAMETER;
        default:
            return ERROR_REGISTRY_IO_FAILED;
    }
}

bool CRegStore::BeginBatch() {
    if (m_batchDepth > 0) {
        ++m_batchDepth;
        return true;
    }
    if (!m_db || sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    m_batchDepth = 1;
    return true;
}

void CRegStore::EndBatch() {
    if (m_batchDepth == 0 || m_batchDepth > 1) {
        if (m_batchDepth > 0) --m_batchDepth;
        return;
    }
    if (!m_db) {
        m_batchDepth = 0;
        return;
    }
    if (!m_batchFailed) {
        const int rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            m_writing = true;
            NoteStepFailure(rc, true);  // still inside the batch: fails it
            m_writing = false;
        }
    }
    if (m_batchFailed) {
        // Named before the rollback, while keys the batch made still exist.
        std::string changes;
        for (const std::string& where : m_batchWrites) changes += where + "\n";
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!Quiet() && !m_memory)
            Report(
                {changes.empty() ? RegStoreProblem::WriteFailed : RegStoreProblem::ChangesNotSaved,
                 m_path, "", m_batchFailure, false, changes});
        m_reportedWrite = true;
    }
    m_batchDepth = 0;
    m_batchFailed = false;
    m_batchWrites.clear();
    m_batchPaths.clear();
}

LONG CRegStore::Begin(bool write) {
    if (m_batchDepth > 0) {
        if (m_batchFailed) return ERROR_REGISTRY_IO_FAILED;
        const int rc = sqlite3_exec(m_db, "SAVEPOINT reg_call", nullptr, nullptr, nullptr);
        m_savepoint = rc == SQLITE_OK;
        m_writing = write && m_savepoint;
        return m_savepoint ? ERROR_SUCCESS : Fail(rc);
    }
    CStmt stmt(*this, write ? "BEGIN IMMEDIATE" : "BEGIN");
    if (!stmt.Ok()) return ERROR_REGISTRY_IO_FAILED;
    int rc = stmt.Step();
    m_writing = write && rc == SQLITE_DONE;
    return rc == SQLITE_DONE ? ERROR_SUCCESS : Fail(rc);
}

LONG CRegStore::Commit() {
    if (m_batchDepth > 0) {
        const int rc = m_savepoint
                           ? sqlite3_exec(m_db, "RELEASE reg_call", nullptr, nullptr, nullptr)
                           : SQLITE_OK;
        m_savepoint = false;
        m_writing = false;
        return Fail(rc);
    }
    CStmt stmt(*this, "COMMIT");
    if (!stmt.Ok()) return ERROR_REGISTRY_IO_FAILED;
    int rc = stmt.Step();
    if (rc == SQLITE_DONE) m_writing = false;
    return rc == SQLITE_DONE ? ERROR_SUCCESS : Fail(rc);
}

void CRegStore::Rollback() {
    m_writing = false;
    if (m_batchDepth > 0) {
        // Only the call's own part; the batch's transaction goes on.
        if (m_savepoint && m_db) {
            sqlite3_exec(m_db, "ROLLBACK TO reg_call", nullptr, nullptr, nullptr);
            sqlite3_exec(m_db, "RELEASE reg_call", nullptr, nullptr, nullptr);
        }
        m_savepoint = false;
        return;
    }
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void CRegStore::NoteStepFailure(int rc, bool writes) {
    if (IsLockFailure(rc)) return;
    if (m_memory || !(writes || m_writing) || !IsWriteFailure(rc)) return;
    m_actionRefused = true;
    if (m_batchDepth > 0) {
        // Told once, naming the batch's values, when it ends rolled back.
        if (!m_batchFailed) m_batchFailure = FailureText(m_db, rc);
        m_batchFailed = true;
        return;
    }
    if (m_reportedWrite) return;
    m_reportedWrite = true;
    Report({RegStoreProblem::WriteFailed, m_path, "", FailureText(m_db, rc), false, ""});
}

void CRegStore::BeginAction() {
    m_reportedWrite = false;
    m_actionRefused = false;
    m_batchFailed = false;
    m_batchFailure.clear();
    m_batchWrites.clear();
    m_batchPaths.clear();
}

void CRegStore::NoteBatchWrite(std::int64_t key, const std::string& name) {
    if (m_batchDepth == 0 || Quiet()) return;
    // Named now: a failed commit may already have rolled back the keys the
    // batch made. Each key's path is looked up once.
    auto path = m_batchPaths.find(key);
    if (path == m_batchPaths.end()) path = m_batchPaths.emplace(key, KeyPath(key)).first;
    m_batchWrites.push_back(path->second + "\\" + name);
}

std::string CRegStore::KeyPath(std::int64_t key) {
    std::string path;
    for (int depth = 0; key != 0 && depth < 512; ++depth) {
        CStmt stmt(*this, "SELECT parent, name FROM reg_key WHERE id=?1");
        if (!stmt.Ok()) break;
        stmt.Bind(1, key);
        if (stmt.Step() != SQLITE_ROW) break;
        path = path.empty() ? stmt.Text(1) : stmt.Text(1) + "\\" + path;
        key = stmt.Int(0);
    }
    return path;
}

void CRegStore::Defer(PendingWrite write) {
    write.where = KeyPath(write.key) + "\\" + write.name;
    write.quiet = Quiet();
    m_pending.push_back(std::move(write));
    if (m_reportedDeferred || Quiet()) return;
    m_reportedDeferred = true;
    Report({RegStoreProblem::WritesDeferred, m_path, "", sqlite3_errstr(SQLITE_BUSY), false, ""});
}

const CRegStore::PendingWrite* CRegStore::FindPending(std::int64_t key,
                                                      const std::string& fold) const {
    for (auto it = m_pending.rbegin(); it != m_pending.rend(); ++it)
        if (it->key == key && it->fold == fold) return &*it;
    return nullptr;
}

bool CRegStore::FlushPending(int waitMs) {
    if (m_pending.empty()) return true;
    if (!m_db) return false;
    if (waitMs < 0) waitMs = kWriteBusyMs;
    sqlite3_busy_timeout(m_db, waitMs);
    const int begin = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(m_db, kWriteBusyMs);
    if (begin != SQLITE_OK) return false;
    m_writing = true;
    bool ok = true;
    for (const PendingWrite& w : m_pending) {
        CStmt stmt(*this, w.erase ? kSqlDeleteValue : kSqlSetValue);
        if (!stmt.Ok()) {
            ok = false;
            break;
        }
        stmt.Bind(1, w.key);
        if (w.erase) {
            stmt.Bind(2, w.fold);
        } else {
            stmt.Bind(2, w.name);
            stmt.Bind(3, w.fold);
            stmt.Bind(4, static_cast<std::int64_t>(w.type));
            stmt.BindBlob(5, w.data.data(), w.data.size());
        }
        if (stmt.Step() != SQLITE_DONE) {
            ok = false;
            break;
        }
    }
    if (ok) ok = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        Rollback();
        return false;
    }
    m_writing = false;
    m_pending.clear();
    m_reportedDeferred = false;
    return true;
}

void CRegStore::DropPending() {
    if (m_pending.empty()) return;
    // Each value once, as its last write left it.
    std::string changes;
    for (std::size_t i = 0; i < m_pending.size(); ++i) {
        const PendingWrite& w = m_pending[i];
        bool later = false;
        for (std::size_t j = i + 1; j < m_pending.size() && !later; ++j)
            later = m_pending[j].key == w.key && m_pending[j].fold == w.fold;
        if (!later && !w.quiet) changes += w.where + (w.erase ? " (deleted)\n" : "\n");
    }
    m_pending.clear();
    m_reportedDeferred = false;
    if (changes.empty()) return;
    Report({RegStoreProblem::WritesLost, Path(), "", sqlite3_errstr(SQLITE_BUSY), false, changes});
}

void CRegStore::ReportLockedChange(const std::string& what) {
    m_actionRefused = true;
    if (Quiet()) return;
    if (Deferring()) {
        for (const std::string& known : m_refused)
            if (known == what) return;
        m_refused.push_back(what);
        return;
    }
    Report({RegStoreProblem::WriteFailed, Path(), "", sqlite3_errstr(SQLITE_BUSY), false, what});
}

void CRegStore::DropPendingSince(std::size_t first) {
    if (first >= m_pending.size()) return;
    for (std::size_t i = first; i < m_pending.size(); ++i) {
        const PendingWrite& w = m_pending[i];
        if (w.quiet) continue;
        bool known = false;
        for (const std::string& k : m_refused) known = known || k == w.where;
        if (!known) m_refused.push_back(w.where);
    }
    m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(first), m_pending.end());
    if (m_pending.empty()) m_reportedDeferred = false;
}

void CRegStore::EndRefusals() {
    if (m_refused.empty()) return;
    std::string what;
    for (const std::string& key : m_refused) what += (what.empty() ? "" : "\n") + key;
    m_refused.clear();
    Report({RegStoreProblem::WriteFailed, Path(), "", sqlite3_errstr(SQLITE_BUSY), false, what});
}

void CRegStore::Finish() {
    if (!m_db) return;
    Rollback();  // a call that left a transaction open failed half-way
    if (!m_damaged) return;
    std::string why = sqlite3_errmsg(m_db);
    DropConnection();
    if (!m_memory) {
        std::string aside, error;
        switch (MoveAside(m_path, &aside, &error)) {
            case AsideResult::Moved:
                Report({RegStoreProblem::Damaged, m_path, aside, why, false, ""});
                break;
            case AsideResult::Failed:  // told by the next opening, which finds it again
            case AsideResult::Replaced:
                break;
        }
    }
    m_damaged = false;
    ++m_generation;  // the keys its handles named are gone
    // The next call opens the empty store.
}

std::vector<RegStoreReport> CRegStore::TakeReports() {
    std::vector<RegStoreReport> reports;
    reports.swap(m_reports);
    return reports;
}

CRegCall::CRegCall(Kind kind) : m_store(CRegStore::Instance()), m_lock(m_store.Mutex()) {
    m_error = m_store.Ensure(kind == Writes);
    // Kept values go first, so every write lands in the order it was made;
    // not while a batch is being kept, which lands only whole.
    if (m_error == ERROR_SUCCESS && m_store.HasPending() && !m_store.Deferring())
        m_store.FlushPending(0);
}

CRegCall::~CRegCall() {
    m_store.Finish();
    std::vector<RegStoreReport> reports = m_store.TakeReports();
    m_lock.unlock();
    RegDeliverReports(reports);
}

void RegDeliverReports(const std::vector<RegStoreReport>& reports) {
    if (reports.empty()) return;
    RegReportHook hook;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        hook = g_hook;
    }
    for (const RegStoreReport& report : reports) {
        if (hook)
            hook(report);
        else
            DefaultReport(report);
    }
}

CStmt::~CStmt() {
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
}

void CStmt::Bind(int i, const std::string& s) {
    sqlite3_bind_text(m_stmt, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void CStmt::BindBlob(int i, const void* data, std::size_t size) {
    if (size == 0)
        sqlite3_bind_zeroblob(m_stmt, i, 0);  // a null pointer would bind NULL
    else
        sqlite3_bind_blob64(m_stmt, i, data, size, SQLITE_TRANSIENT);
}

int CStmt::Step() {
    int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        m_store.Fail(rc);
        m_store.NoteStepFailure(rc, !sqlite3_stmt_readonly(m_stmt));
    }
    return rc;
}

std::string CStmt::Text(int col) {
    const unsigned char* text = sqlite3_column_text(m_stmt, col);
    return text ? std::string(reinterpret_cast<const char*>(text), Bytes(col)) : std::string();
}
