#pragma once
// The SQLite connection behind the registry calls. Internal to platform/registry.
//
// One connection per process, guarded by one mutex that every registry call
// holds for its whole (short) transaction. A call takes a CRegCall, which opens
// the store when needed and, when it ends, deals with damage found during the
// call and then tells the report hook outside the lock.

#include <sqlite3.h>
#include <sys/types.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/registry/registry.h"

class CRegStore {
public:
    static CRegStore& Instance();

    // Recursive: a write batch holds it while its thread's calls take it again.
    std::recursive_mutex& Mutex() { return m_mutex; }

    // The rest needs the mutex held.
    // Opens the store when it is not open (or was opened by a parent process).
    // Before a write outside a batch, follows the path to the file there now.
    LONG Ensure(bool writes = false);
    void Close();
    // Counts openings of a different database (damage replaced, store closed),
    // so handles into an older one are recognised.
    std::uint64_t Generation() const { return m_generation; }
    // Cached statement for a literal SQL text; null after a failure (noted).
    sqlite3_stmt* Prepare(const char* sql);
    // Maps an SQLite result to a registry result; notes damage.
    LONG Fail(int rc);
    // BEGIN IMMEDIATE for writers so they never have to upgrade a read lock;
    // inside a write batch, a savepoint of the batch's transaction.
    LONG Begin(bool write);
    // A write batch's transaction (nested batches join the outer one): false
    // when the lock cannot be had now, and the calls go on one by one.
    bool BeginBatch();
    void EndBatch();
    bool InBatch() const { return m_batchDepth > 0 || m_deferDepth > 0; }
    // A write batch begun while another program held the lock: its value
    // writes are all kept, and land together when it ends or later, never a
    // part of them on its own.
    void BeginDeferral() { ++m_deferDepth; }
    // A batch whose troubles are not the user's to hear of (the window's
    // layout): its refusals and its kept values are not told.
    void BeginQuiet() { ++m_quietDepth; }
    void EndQuiet() { --m_quietDepth; }
    bool Quiet() const { return m_quietDepth > 0; }
    bool EndDeferral() { return --m_deferDepth == 0; }
    bool Deferring() const { return m_deferDepth > 0; }
    LONG Commit();
    void Rollback();
    // After the call: replaces a store found damaged. Reports go to the queue.
    void Finish();
    std::vector<RegStoreReport> TakeReports();
    // After a failed step: a failed write is told once per user action (a
    // lock held by another program is the caller's to deal with). Inside a
    // batch it fails the whole batch, told when the batch ends.
    void NoteStepFailure(int rc, bool writes);
    // A user action begins (the outermost told batch, a change of keys outside
    // one): its troubles are told again, once.
    void BeginAction();
    // Whether something of the action so far was refused or failed.
    bool ActionRefused() const { return m_actionRefused; }
    // A write of the batch failed: the rest of it is refused, and the batch
    // ends rolled back.
    bool BatchFailed() const { return m_batchDepth > 0 && m_batchFailed; }
    // A value the batch writes, named when the batch cannot be saved.
    void NoteBatchWrite(std::int64_t key, const std::string& name);

    // A value write the lock kept out of the file, waiting to be written.
    struct PendingWrite {
        std::int64_t key = 0;
        std::string name;
        std::string fold;
        bool erase = false;
        DWORD type = 0;
        std::vector<BYTE> data;
        std::string where;   // "key\value", for the report
        bool quiet = false;  // of a quiet batch: not named when lost
    };
    bool HasPending() const { return !m_pending.empty(); }
    // Keeps a write; the first of a lock is reported.
    void Defer(PendingWrite write);
    // The latest kept write of that value, or null.
    const PendingWrite* FindPending(std::int64_t key, const std::string& fold) const;
    // Writes every kept write in one transaction when the lock can be had
    // within waitMs (negative: as long as a write waits); true when none is left.
    bool FlushPending(int waitMs);
    // Reports what is still kept as lost, and forgets it.
    void DropPending();
    // A change of keys the lock refused: told each time, but inside a kept
    // batch once for the whole batch, naming each key once (EndRefusals).
    void ReportLockedChange(const std::string& what);
    void EndRefusals();
    // A kept batch is whole or nothing too: when a change of keys in it was
    // refused, its kept values (those after the first index) are dropped and
    // named with the refusal.
    std::size_t PendingCount() const { return m_pending.size(); }
    void DropPendingSince(std::size_t first);
    // The path of a key, root first, for reports.
    std::string KeyPath(std::int64_t key);
    std::string Path();

private:
    struct OpenFailure {
        RegStoreProblem problem = RegStoreProblem::Unreadable;
        std::string detail;
    };
    enum class AsideResult { Moved, Replaced, Failed };

    CRegStore() = default;
    bool OpenAt(const std::string& path, OpenFailure* why);
    // Takes an open connection as the store: checks its shape, adds the schema.
    bool Adopt(sqlite3* db, const std::string& path, OpenFailure* why);
    bool CopyToMemory(const std::string& path);
    void OpenEmptyMemory();
    void Abandon();
    void DropConnection();
    // The file at the store's path is no longer the one open (removed, or
    // replaced by a copy as a backup or sync tool does): the store is opened
    // at the path again, our own content first written there when it was
    // removed, so a change goes where the next start reads it.
    void FollowPath();
    AsideResult MoveAside(const std::string& path, std::string* aside, std::string* error);
    void Report(RegStoreReport report) { m_reports.push_back(std::move(report)); }

    std::recursive_mutex m_mutex;
    sqlite3* m_db = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> m_stmts;
    std::string m_path;  // of the open database (":memory:" as fallback)
    bool m_memory = false;
    bool m_damaged = false;
    bool m_writing = false;  // inside a write transaction
    bool m_reportedWrite = false;
    bool m_reportedGone = false;  // the path's file could not be made again
    bool m_actionRefused = false;
    bool m_batchFailed = false;
    std::string m_batchFailure;              // the system's words for it
    std::vector<std::string> m_batchWrites;  // where each value written is
    std::unordered_map<std::int64_t, std::string> m_batchPaths;
    std::uint64_t m_generation = 1;
    pid_t m_pid = 0;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
    std::vector<RegStoreReport> m_reports;
    std::vector<PendingWrite> m_pending;
    bool m_reportedDeferred = false;
    int m_batchDepth = 0;
    int m_deferDepth = 0;
    int m_quietDepth = 0;
    std::vector<std::string> m_refused;  // by a kept batch, to be told at its end
    bool m_savepoint = false;            // a call's savepoint inside the batch
};

// Tells the reports to the hook; the caller holds no lock of the store's own.
void RegDeliverReports(const std::vector<RegStoreReport>& reports);

// One registry call: holds the store's mutex for its lifetime.
class CRegCall {
public:
    // A call that may write checks first that the store's path still names
    // the file it opened.
    enum Kind { Reads, Writes };
    explicit CRegCall(Kind kind = Reads);
    ~CRegCall();
    CRegCall(const CRegCall&) = delete;
    CRegCall& operator=(const CRegCall&) = delete;

    LONG Error() const { return m_error; }
    CRegStore& Store() { return m_store; }

private:
    CRegStore& m_store;
    std::unique_lock<std::recursive_mutex> m_lock;
    LONG m_error;
};

// A cached statement in use; reset and unbound when it goes out of scope.
class CStmt {
public:
    CStmt(CRegStore& store, const char* sql) : m_store(store), m_stmt(store.Prepare(sql)) {}
    ~CStmt();
    CStmt(const CStmt&) = delete;
    CStmt& operator=(const CStmt&) = delete;

    bool Ok() const { return m_stmt != nullptr; }
    void Bind(int i, std::int64_t v) { sqlite3_bind_int64(m_stmt, i, v); }
    void Bind(int i, const std::string& s);
    void BindBlob(int i, const void* data, std::size_t size);
    // SQLITE_ROW, SQLITE_DONE, or an error (already noted by the store).
    int Step();
    std::int64_t Int(int col) { return sqlite3_column_int64(m_stmt, col); }
    std::string Text(int col);
    const BYTE* Blob(int col) { return static_cast<const BYTE*>(sqlite3_column_blob(m_stmt, col)); }
    std::size_t Bytes(int col) {
        return static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, col));
    }
    int Changes() { return sqlite3_changes(sqlite3_db_handle(m_stmt)); }
    std::int64_t LastInsertId() { return sqlite3_last_insert_rowid(sqlite3_db_handle(m_stmt)); }

private:
    CRegStore& m_store;
    sqlite3_stmt* m_stmt;
};

// Resolves the store's path from the environment.
std::string RegDefaultStorePath();

// The value writes, shared by the calls and the writing of kept values:
// ?1 key, ?2 name, ?3 folded name, ?4 type, ?5 data (delete: ?1 key, ?2 folded name).
extern const char* const kSqlSetValue;
extern const char* const kSqlDeleteValue;
