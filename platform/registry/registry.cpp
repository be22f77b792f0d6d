/*
 * Implements the Windows registry calls over a SQLite database held by CRegStore: keys are rows of
 * reg_key (id, parent, name and a case-folded name), and values are rows of reg_value tied to a
 * key id and ordered by seq. An HKEY is a small number indexing g_handles, which records the key
 * id, the rights asked for and the store's generation, so a handle made before the generation
 * changed reads as deleted; the two predefined roots map to fixed ids. Most calls open the store
 * through a CRegCall. A change of keys runs as one write transaction through InWriteTransaction. A
 * value write goes straight to the store or, when the store is busy or deferring, is kept as a
 * pending write that later reads see first. CRegWriteBatch holds the store's mutex from its
 * construction to End(), grouping writes into one batch or one deferral.
 */
#include "platform/registry/registry.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

#include "platform/core/text_codec.h"
#include "platform/registry/registry_store.h"
#include "platform/registry/test_hooks.h"

namespace {

// Fixed row ids of HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE: Lookup maps the two roots here, and
// the delete and move calls refuse to remove them.
constexpr std::int64_t kUserRoot = 1;
constexpr std::int64_t kMachineRoot = 2;
// Limits in bytes: a key name longer than 255 fails SplitPath with ERROR_INVALID_PARAMETER, and a
// value name longer than 16383 fails RegSetValueEx the same way.
constexpr std::size_t kMaxKeyName = 255;
constexpr std::size_t kMaxValueName = 16383;

// What an open handle stands for: the key's row id, the rights given at open (checked by
// LookupFor), and the store's generation when it was made; Lookup answers ERROR_KEY_DELETED once
// that generation has moved on.
struct KeyHandle {
    std::int64_t key;
    REGSAM access;
    std::uint64_t generation;
};

// Guarded by the store's mutex, like everything below.
std::unordered_map<std::uint32_t, KeyHandle> g_handles;
// Starts at 1, so a handle never equals nullptr, which Lookup and RegCloseKey reject.
std::uint32_t g_nextHandle = 1;
// Tree steps left before one fails, as TreeStep counts them; -1 off. RegDeleteTree and RunTreeOp
// set it back to -1 when done, so it never outlives one tree operation.
int g_treeFault = -1;
// Value writes left before every further one fails as on a full disk; -1 off.
int g_valueFault = -1;

// Names are compared ignoring case beyond ASCII too, as the dialogs compare them.
std::string Fold(std::string_view name) {
    // The result is what the fold columns hold, so every lookup by name binds Fold(name) rather
    // than the name itself.
    return textcodec::FoldCase(name);
}

// A null value name is the empty name, the key's default value.
std::string ValueName(const char* name) {
    return name ? std::string(name) : std::string();
}

bool IsPredefined(HKEY h) {
    return h == HKEY_CURRENT_USER || h == HKEY_LOCAL_MACHINE;
}

// Predefined roots always resolve, with full rights and the current generation, so they never read
// as stale. Other handles are found by their low 32 bits; a handle that is unknown, null or from
// an older generation fails.
LONG Lookup(CRegStore& store, HKEY h, KeyHandle* out) {
    if (h == HKEY_CURRENT_USER || h == HKEY_LOCAL_MACHINE) {
        *out = {h == HKEY_CURRENT_USER ? kUserRoot : kMachineRoot, KEY_ALL_ACCESS,
                store.Generation()};
        return ERROR_SUCCESS;
    }
    auto it = g_handles.find(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(h)));
    if (h == nullptr || it == g_handles.end()) return ERROR_INVALID_HANDLE;
    if (it->second.generation != store.Generation()) return ERROR_KEY_DELETED;
    *out = it->second;
    return ERROR_SUCCESS;
}

HKEY NewHandle(CRegStore& store, std::int64_t key, REGSAM access) {
    std::uint32_t id = g_nextHandle++;
    if (g_nextHandle >= 0x80000000u) g_nextHandle = 1;  // never meet the predefined ones
    g_handles[id] = {key, access, store.Generation()};
    return reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(id));
}

// "A\B\C" into its names; a trailing "\" is allowed, an empty name elsewhere not.
LONG SplitPath(const char* path, std::vector<std::string>* names) {
    names->clear();
    if (!path || !*path) return ERROR_SUCCESS;
    std::string_view rest(path);
    // Example: "A\B\" with a trailing backslash gives {"A","B"}, because the cut after "B" leaves
    // rest empty and the loop ends. A doubled or leading backslash meets an empty name and fails
    // with ERROR_BAD_PATHNAME. A null or empty path gives no names, meaning the base key itself.
    while (!rest.empty()) {
        std::size_t cut = rest.find('\\');
        std::string_view name = rest.substr(0, cut);
        if (name.empty()) return ERROR_BAD_PATHNAME;
        if (name.size() > kMaxKeyName) return ERROR_INVALID_PARAMETER;
        names->emplace_back(name);
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    return ERROR_SUCCESS;
}

LONG KeyAlive(CRegStore& store, std::int64_t key) {
    // ERROR_KEY_DELETED when the row is gone; any other SQLite result goes through store.Fail for
    // its registry error.
    CStmt stmt(store, "SELECT 1 FROM reg_key WHERE id=?1");
    if (!stmt.Ok()) return ERROR_REGISTRY_IO_FAILED;
    stmt.Bind(1, key);
    int rc = stmt.Step();
    if (rc == SQLITE_ROW) return ERROR_SUCCESS;
    return rc == SQLITE_DONE ? ERROR_KEY_DELETED : store.Fail(rc);
}

// After a query found nothing: was it the key that went away?
LONG Missing(CRegStore& store, std::int64_t key, LONG missing) {
    // A key still there keeps the caller's answer (ERROR_FILE_NOT_FOUND or ERROR_NO_MORE_ITEMS); a
    // key deleted under an open handle turns it into ERROR_KEY_DELETED.
    LONG alive = KeyAlive(store, key);
    return alive == ERROR_SUCCESS ? missing : alive;
}

LONG FindChild(CRegStore& store, std::int64_t parent, const std::string& name,
               std::int64_t* child) {
    // Matches on the folded name, so "Run" finds a child stored as "RUN"; *child is written only
    // on a match.
    CStmt stmt(store, "SELECT id FROM reg_key WHERE parent=?1 AND fold=?2");
    if (!stmt.Ok()) return ERROR_REGISTRY_IO_FAILED;
    stmt.Bind(1, parent);
    stmt.Bind(2, Fold(name));
    int rc = stmt.Step();
    if (rc == SQLITE_ROW) {
        *child = stmt.Int(0);
        return ERROR_SUCCESS;
    }
    return rc == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : store.Fail(rc);
}

LONG Walk(CRegStore& store, std::int64_t base, const std::vector<std::string>& names,
          std::int64_t* key) {
    // An empty path names base itself, which is only checked to still exist. A miss at the first
    // name may mean base has gone, so Missing tells the two apart. A miss deeper down is plain
    // ERROR_FILE_NOT_FOUND, since each parent passed was just found.
    if (names.empty()) {
        *key = base;
        return KeyAlive(store, base);
    }
    std::int64_t at = base;
    for (std::size_t i = 0; i < names.size(); ++i) {
        LONG rc = FindChild(store, at, names[i], &at);
        if (rc == ERROR_FILE_NOT_FOUND && i == 0) return Missing(store, base, rc);
        if (rc != ERROR_SUCCESS) return rc;
    }
    *key = at;
    return ERROR_SUCCESS;
}

// A key below base, by its path, for a report.
std::string KeyName(CRegStore& store, std::int64_t base, const char* subKey) {
    const std::string path = store.KeyPath(base);
    return subKey && *subKey ? path + "\\" + subKey : path;
}

// Whether the value is there, as the calls would read it (kept writes first).
LONG ValuePresent(CRegStore& store, std::int64_t key, const std::string& fold, bool* present) {
    // A kept write decides: a kept delete reads as absent even while the row is still stored.
    if (const CRegStore::PendingWrite* kept = store.FindPending(key, fold)) {
        *present = !kept->erase;
        return ERROR_SUCCESS;
    }
    CStmt stmt(store, "SELECT 1 FROM reg_value WHERE key=?1 AND fold=?2");
    if (!stmt.Ok()) return ERROR_REGISTRY_IO_FAILED;
    stmt.Bind(1, key);
    stmt.Bind(2, fold);
    const int step = stmt.Step();
    *present = step == SQLITE_ROW;
    return step == SQLITE_ROW || step == SQLITE_DONE ? ERROR_SUCCESS : store.Fail(step);
}

// Test fault: counts the write steps of a tree operation.
LONG TreeStep() {
    // With g_treeFault at 2, the first two steps pass and the third fails with
    // ERROR_REGISTRY_IO_FAILED, which also switches the count off, so only one step ever fails.
    if (g_treeFault < 0) return ERROR_SUCCESS;
    if (g_treeFault == 0) {
        g_treeFault = -1;
        return ERROR_REGISTRY_IO_FAILED;
    }
    --g_treeFault;
    return ERROR_SUCCESS;
}

LONG InsertKey(CRegStore& store, std::int64_t parent, const std::string& name, std::int64_t* key) {
    CStmt stmt(store, "INSERT INTO reg_key(parent, name, fold) VALUES(?1, ?2, ?3)");
    if (!stmt.Ok()) return ERROR_REGISTRY_IO_FAILED;
    stmt.Bind(1, parent);
    stmt.Bind(2, name);
    stmt.Bind(3, Fold(name));
    int rc = stmt.Step();
    if (rc != SQLITE_DONE) return store.Fail(rc);
    *key = stmt.LastInsertId();
    return ERROR_SUCCESS;
}

// Inside a write transaction: walks the path, creating what is missing.
LONG WalkCreate(CRegStore& store, std::int64_t base, const std::vector<std::string>& names,
                bool counted, std::int64_t* key, bool* created) {
    // base is checked first, so a path under a deleted key fails instead of hanging new rows off a
    // missing parent. *created ends true only when the last name was inserted: once one name is
    // inserted, all below it are new too, while a name that is found resets it. counted makes each
    // insert a TreeStep; RegCreateKeyEx passes false.
    LONG rc = KeyAlive(store, base);
    if (rc != ERROR_SUCCESS) return rc;
    *created = false;
    std::int64_t at = base;
    for (const std::string& name : names) {
        std::int64_t child = 0;
        rc = FindChild(store, at, name, &child);
        if (rc == ERROR_FILE_NOT_FOUND) {
            if (counted && (rc = TreeStep()) != ERROR_SUCCESS) return rc;
            rc = InsertKey(store, at, name, &child);
            *created = true;
        } else {
            *created = false;
        }
        if (rc != ERROR_SUCCESS) return rc;
        at = child;
    }
    *key = at;
    return ERROR_SUCCESS;
}

LONG ForEachSubtreeKey(CRegStore& store, std::int64_t top, std::vector<std::int64_t>* keys) {
    // Yields top itself and every key below it, found by following parent links downward in one
    // recursive query. The ids are gathered before any delete, so the deletes cannot disturb the
    // query.
    CStmt stmt(store,
               "WITH RECURSIVE t(id) AS (SELECT ?1 UNION ALL"
               " SELECT k.id FROM reg_key k JOIN t ON k.parent=t.id) SELECT id FROM t");
    if (!stmt.Ok()) return ERROR_REGISTRY_IO_FAILED;
    stmt.Bind(1, top);
    int rc;
    while ((rc = stmt.Step()) == SQLITE_ROW) keys->push_back(stmt.Int(0));
    return rc == SQLITE_DONE ? ERROR_SUCCESS : store.Fail(rc);
}

LONG DeleteValuesOf(CRegStore& store, std::int64_t key) {
    CStmt stmt(store, "DELETE FROM reg_value WHERE key=?1");
    if (!stmt.Ok()) return ERROR_REGISTRY_IO_FAILED;
    stmt.Bind(1, key);
    int rc = stmt.Step();
    return rc == SQLITE_DONE ? ERROR_SUCCESS : store.Fail(rc);
}

LONG DeleteKeyRow(CRegStore& store, std::int64_t key) {
    CStmt stmt(store, "DELETE FROM reg_key WHERE id=?1");
    if (!stmt.Ok()) return ERROR_REGISTRY_IO_FAILED;
    stmt.Bind(1, key);
    int rc = stmt.Step();
    return rc == SQLITE_DONE ? ERROR_SUCCESS : store.Fail(rc);
}

// Deletes the keys below top (and top itself when asked) with their values.
LONG DeleteSubtree(CRegStore& store, std::int64_t top, bool withTop) {
    // Each key costs two counted steps, one for its values and one for its row. With withTop
    // false, top keeps its row but still loses its values, along with everything below it.
    std::vector<std::int64_t> keys;
    LONG rc = ForEachSubtreeKey(store, top, &keys);
    if (rc != ERROR_SUCCESS) return rc;
    for (std::int64_t key : keys) {
        if ((rc = TreeStep()) != ERROR_SUCCESS) return rc;
        if ((rc = DeleteValuesOf(store, key)) != ERROR_SUCCESS) return rc;
        if (key == top && !withTop) continue;
        if ((rc = TreeStep()) != ERROR_SUCCESS) return rc;
        if ((rc = DeleteKeyRow(store, key)) != ERROR_SUCCESS) return rc;
    }
    return ERROR_SUCCESS;
}

// Is key the same as ancestor, or below it?
LONG IsWithin(CRegStore& store, std::int64_t key, std::int64_t ancestor, bool* within) {
    *within = false;
    // Climbs parent links from key: meeting ancestor on the way means within, while reaching
    // parent 0 or a missing row means not within. Example: C under B under A, ancestor A: the
    // climb visits C, then B, then A, which matches.
    for (std::int64_t at = key; at != 0;) {
        if (at == ancestor) {
            *within = true;
            return ERROR_SUCCESS;
        }
        CStmt stmt(store, "SELECT parent FROM reg_key WHERE id=?1");
        if (!stmt.Ok()) return ERROR_REGISTRY_IO_FAILED;
        stmt.Bind(1, at);
        int rc = stmt.Step();
        if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? ERROR_SUCCESS : store.Fail(rc);
        at = stmt.Int(0);
    }
    return ERROR_SUCCESS;
}

// Where a copy or move reads from and lands: the source key's id, the id of the destination's
// existing parent, and the last name of the destination path, which must not be there yet.
struct TreeEnds {
    std::int64_t source = 0;
    std::int64_t destParent = 0;
    std::string destName;
};

// Common checks of copy and move, inside their transaction. The destination's
// parent must be there: a parent made here would be a bare key, holding none
// of the values its readers look for.
LONG PrepareTree(CRegStore& store, HKEY hSrc, const char* srcPath, HKEY hDst, const char* dstPath,
                 TreeEnds* ends, bool renameInPlace) {
    KeyHandle src, dst;
    LONG rc = Lookup(store, hSrc, &src);
    if (rc == ERROR_SUCCESS) rc = Lookup(store, hDst, &dst);
    if (rc != ERROR_SUCCESS) return rc;
    std::vector<std::string> srcNames, dstNames;
    if ((rc = SplitPath(srcPath, &srcNames)) != ERROR_SUCCESS) return rc;
    if ((rc = SplitPath(dstPath, &dstNames)) != ERROR_SUCCESS) return rc;
    // The source must exist in full; otherwise its Walk error is returned.
    if ((rc = Walk(store, src.key, srcNames, &ends->source)) != ERROR_SUCCESS) return rc;
    if (dstNames.empty()) return ERROR_ALREADY_EXISTS;  // the destination is hDst itself
    ends->destName = dstNames.back();
    dstNames.pop_back();
    // The deepest key of the destination's path that is there, so a
    // destination inside the source is told as such even below missing keys.
    std::int64_t at = dst.key;
    bool whole = true;
    for (const std::string& name : dstNames) {
        std::int64_t child = 0;
        rc = FindChild(store, at, name, &child);
        if (rc == ERROR_FILE_NOT_FOUND) {
            whole = false;
            break;
        }
        if (rc != ERROR_SUCCESS) return rc;
        at = child;
    }
    // Example: source A and destination A\B\C with B missing: the climb stops at A, which is
    // within the source, so the answer is ERROR_INVALID_PARAMETER rather than
    // ERROR_FILE_NOT_FOUND.
    if (!whole) {
        bool inside = false;
        if ((rc = IsWithin(store, at, ends->source, &inside)) != ERROR_SUCCESS) return rc;
        return inside ? ERROR_INVALID_PARAMETER : ERROR_FILE_NOT_FOUND;
    }
    ends->destParent = at;
    std::int64_t existing = 0;
    rc = FindChild(store, ends->destParent, ends->destName, &existing);
    // A move onto the source's own name under another case renames it.
    if (rc == ERROR_SUCCESS)
        return renameInPlace && existing == ends->source ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS;
    if (rc != ERROR_FILE_NOT_FOUND) return rc;
    // A destination below the source would make a move put the source under itself, and a copy
    // read back the keys it just inserted, so both are refused.
    bool within = false;
    if ((rc = IsWithin(store, ends->destParent, ends->source, &within)) != ERROR_SUCCESS) return rc;
    return within ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
}

LONG CopyValues(CRegStore& store, std::int64_t from, std::int64_t to) {
    // One INSERT ... SELECT copies every value together with its seq, so the copy lists its values
    // in the source's order.
    CStmt stmt(store,
               "INSERT INTO reg_value(key, seq, name, fold, type, data)"
               " SELECT ?2, seq, name, fold, type, data FROM reg_value WHERE key=?1");
    if (!stmt.Ok()) return ERROR_REGISTRY_IO_FAILED;
    stmt.Bind(1, from);
    stmt.Bind(2, to);
    int rc = stmt.Step();
    return rc == SQLITE_DONE ? ERROR_SUCCESS : store.Fail(rc);
}

LONG Children(CRegStore& store, std::int64_t key,
              std::vector<std::pair<std::int64_t, std::string>>* children) {
    CStmt stmt(store, "SELECT id, name FROM reg_key WHERE parent=?1 ORDER BY fold");
    if (!stmt.Ok()) return ERROR_REGISTRY_IO_FAILED;
    stmt.Bind(1, key);
    int rc;
    while ((rc = stmt.Step()) == SQLITE_ROW) children->emplace_back(stmt.Int(0), stmt.Text(1));
    return rc == SQLITE_DONE ? ERROR_SUCCESS : store.Fail(rc);
}

LONG CopySubtree(CRegStore& store, std::int64_t from, std::int64_t toParent,
                 const std::string& name) {
    LONG rc = TreeStep();
    std::int64_t to = 0;
    if (rc == ERROR_SUCCESS) rc = InsertKey(store, toParent, name, &to);
    if (rc == ERROR_SUCCESS) rc = TreeStep();
    if (rc == ERROR_SUCCESS) rc = CopyValues(store, from, to);
    std::vector<std::pair<std::int64_t, std::string>> children;
    if (rc == ERROR_SUCCESS) rc = Children(store, from, &children);
    for (std::size_t i = 0; rc == ERROR_SUCCESS && i < children.size(); ++i)
        rc = CopySubtree(store, children[i].first, to, children[i].second);
    return rc;
}

// Runs a write transaction; commits when body succeeds, else rolls back. A
// change of keys cannot wait behind another program's lock, nor pass values
// still kept from before it: refused, and told each time, naming what.
template <typename Describe, typename Body>
LONG InWriteTransaction(CRegStore& store, Describe what, Body body) {
    // Outside a batch, each change begins its own action. what is called only to build a report,
    // so the name is not composed on success. A failure of the body or of the commit rolls
    // everything back, so a tree operation lands whole or not at all.
    if (!store.InBatch()) store.BeginAction();
    if (store.Deferring() || !store.FlushPending(-1)) {
        store.ReportLockedChange(what());
        return ERROR_BUSY;
    }
    LONG rc = store.Begin(true);
    // ERROR_BUSY from Begin means another program holds the lock: the change is reported and
    // refused, not kept.
    if (rc == ERROR_BUSY) store.ReportLockedChange(what());
    if (rc != ERROR_SUCCESS) return rc;
    rc = body();
    if (rc == ERROR_SUCCESS) rc = store.Commit();
    if (rc != ERROR_SUCCESS) store.Rollback();
    return rc;
}

// Opens the store for this call and resolves hKey, which must carry the right needed.
LONG LookupFor(CRegCall& call, HKEY hKey, REGSAM needed, KeyHandle* handle) {
    // Rights are tested with a bitwise AND, so a handle needs any bit of needed. Predefined roots
    // carry KEY_ALL_ACCESS and always pass.
    if (call.Error() != ERROR_SUCCESS) return call.Error();
    LONG rc = Lookup(call.Store(), hKey, handle);
    if (rc != ERROR_SUCCESS) return rc;
    return (handle->access & needed) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

void CopyOut(const std::string& text, char* buffer) {
    // Writes size + 1 bytes; each caller first checks that the buffer holds that many.
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
}

}  // namespace

void RegFailTreeAfterStepsForTest(int steps) {
    // The CRegCall around the assignment sets the global the same way every other access to these
    // globals is made.
    CRegCall call;
    g_treeFault = steps;
}

void RegFailValueWritesAfterForTest(int writes) {
    // 0 makes the next value write fail as on a full disk, and n lets n writes through first. No
    // call resets it, so every write after that fails until it is set to -1 again.
    CRegCall call;
    g_valueFault = writes;
}

LONG RegOpenKeyEx(HKEY hKey, const char* lpSubKey, DWORD ulOptions, REGSAM samDesired,
                  PHKEY phkResult) {
    (void)ulOptions;
    // *phkResult is nulled first, so every failure leaves it null. The path is walked without a
    // transaction. The new handle keeps samDesired as asked, without comparing it to the base
    // handle's rights. An empty or null subkey opens a new handle to the base key.
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    CRegCall call;
    if (call.Error() != ERROR_SUCCESS) return call.Error();
    CRegStore& store = call.Store();
    KeyHandle base;
    LONG rc = Lookup(store, hKey, &base);
    std::vector<std::string> names;
    if (rc == ERROR_SUCCESS) rc = SplitPath(lpSubKey, &names);
    std::int64_t key = 0;
    if (rc == ERROR_SUCCESS) rc = Walk(store, base.key, names, &key);
    if (rc == ERROR_SUCCESS) *phkResult = NewHandle(store, key, samDesired);
    return rc;
}

LONG RegOpenKey(HKEY hKey, const char* lpSubKey, PHKEY phkResult) {
    return RegOpenKeyEx(hKey, lpSubKey, 0, KEY_ALL_ACCESS, phkResult);
}

LONG RegCreateKeyEx(HKEY hKey, const char* lpSubKey, DWORD Reserved, char* lpClass, DWORD dwOptions,
                    REGSAM samDesired, const void* lpSecurityAttributes, PHKEY phkResult,
                    DWORD* lpdwDisposition) {
    (void)Reserved;
    (void)lpClass;
    (void)dwOptions;
    (void)lpSecurityAttributes;
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    CRegCall call(CRegCall::Writes);
    if (call.Error() != ERROR_SUCCESS) return call.Error();
    CRegStore& store = call.Store();
    KeyHandle base;
    LONG rc = Lookup(store, hKey, &base);
    std::vector<std::string> names;
    if (rc == ERROR_SUCCESS) rc = SplitPath(lpSubKey, &names);
    if (rc != ERROR_SUCCESS) return rc;
    std::int64_t key = 0;
    bool created = false;
    // A key that is there is opened without taking the write lock, so an
    // open waits on no other program.
    rc = Walk(store, base.key, names, &key);
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) return rc;
    // Inside the lock the path is walked again, because another program may have made the key
    // since the first Walk. In that case it is opened, created stays false, and the disposition
    // says REG_OPENED_EXISTING_KEY.
    if (rc == ERROR_FILE_NOT_FOUND)
        rc = InWriteTransaction(
            store, [&] { return KeyName(store, base.key, lpSubKey); },
            [&] {
                // Creating needs the right to; opening what exists does not.
                std::int64_t existing = 0;
                LONG found = Walk(store, base.key, names, &existing);
                if (found == ERROR_SUCCESS) {
                    key = existing;
                    return ERROR_SUCCESS;
                }
                if (found != ERROR_FILE_NOT_FOUND) return found;
                if (!(base.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
                return WalkCreate(store, base.key, names, false, &key, &created);
            });
    if (rc != ERROR_SUCCESS) return rc;
    *phkResult = NewHandle(store, key, samDesired);
    // created comes from WalkCreate: it is true only when the last name of the path was inserted.
    if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LONG RegCreateKey(HKEY hKey, const char* lpSubKey, PHKEY phkResult) {
    return RegCreateKeyEx(hKey, lpSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                          nullptr, phkResult, nullptr);
}

LONG RegCloseKey(HKEY hKey) {
    // Predefined roots are not in g_handles, so closing one does nothing. The generation is not
    // checked, so a handle gone stale can still be closed and freed.
    if (IsPredefined(hKey)) return ERROR_SUCCESS;
    CRegCall call;
    auto it = g_handles.find(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(hKey)));
    if (hKey == nullptr || it == g_handles.end()) return ERROR_INVALID_HANDLE;
    g_handles.erase(it);
    return ERROR_SUCCESS;
}

LONG RegFlushKey(HKEY hKey) {
    CRegCall call;
    if (call.Error() != ERROR_SUCCESS) return call.Error();
    KeyHandle handle;
    // Only validates the handle; values kept as pending writes stay kept.
    return Lookup(call.Store(), hKey, &handle);
}

LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, char* lpName, DWORD* lpcchName, DWORD* lpReserved,
                  char* lpClass, DWORD* lpcchClass, void* lpftLastWriteTime) {
    (void)lpReserved;
    (void)lpftLastWriteTime;
    if (!lpName || !lpcchName) return ERROR_INVALID_PARAMETER;
    CRegCall call;
    KeyHandle handle;
    LONG rc = LookupFor(call, hKey, KEY_ENUMERATE_SUB_KEYS, &handle);
    if (rc != ERROR_SUCCESS) return rc;
    CRegStore& store = call.Store();
    std::string name;
    {
        // dwIndex is an OFFSET into the children in folded-name order, with each call a fresh
        // query, so keys added or removed between calls shift later indexes.
        CStmt stmt(store,
                   "SELECT name FROM reg_key WHERE parent=?1 ORDER BY fold LIMIT 1 OFFSET ?2");
        if (!stmt.Ok()) return ERROR_REGISTRY_IO_FAILED;
        stmt.Bind(1, handle.key);
        stmt.Bind(2, static_cast<std::int64_t>(dwIndex));
        int step = stmt.Step();
        // Past the last child the answer is ERROR_NO_MORE_ITEMS, or ERROR_KEY_DELETED if the key
        // itself went.
        if (step == SQLITE_DONE) return Missing(store, handle.key, ERROR_NO_MORE_ITEMS);
        if (step != SQLITE_ROW) return store.Fail(step);
        name = stmt.Text(0);
    }
    // *lpcchName counts the NUL on the way in but not on the way out. Example: "Run" with a size
    // of 3 gets ERROR_MORE_DATA and 3; with a size of 4 it is copied and 3 is returned.
    if (*lpcchName < name.size() + 1) {
        *lpcchName = static_cast<DWORD>(name.size());
        return ERROR_MORE_DATA;
    }
    CopyOut(name, lpName);
    *lpcchName = static_cast<DWORD>(name.size());
    // No classes are stored, so the class comes back empty when a buffer is given.
    if (lpClass && lpcchClass && *lpcchClass > 0) {
        lpClass[0] = '\0';
        *lpcchClass = 0;
    }
    return ERROR_SUCCESS;
}

LONG RegEnumKeyNames(HKEY hKey, std::vector<std::string>* names) {
    if (!names) return ERROR_INVALID_PARAMETER;
    names->clear();
    CRegCall call;
    KeyHandle handle;
    LONG rc = LookupFor(call, hKey, KEY_ENUMERATE_SUB_KEYS, &handle);
    if (rc != ERROR_SUCCESS) return rc;
    CRegStore& store = call.Store();
    // Checked first, because an empty list alone cannot tell a key with no children from one that
    // was deleted.
    if ((rc = KeyAlive(store, handle.key)) != ERROR_SUCCESS) return rc;
    CStmt stmt(store, "SELECT name FROM reg_key WHERE parent=?1 ORDER BY fold");
    if (!stmt.Ok()) return ERROR_REGISTRY_IO_FAILED;
    stmt.Bind(1, handle.key);
    int step;
    while ((step = stmt.Step()) == SQLITE_ROW) names->push_back(stmt.Text(0));
    return step == SQLITE_DONE ? ERROR_SUCCESS : store.Fail(step);
}

LONG RegEnumKey(HKEY hKey, DWORD dwIndex, char* lpName, DWORD cchName) {
    // The size goes through a copy, so the caller's cchName is never written.
    DWORD size = cchName;
    return RegEnumKeyEx(hKey, dwIndex, lpName, &size, nullptr, nullptr, nullptr, nullptr);
}

LONG RegEnumValue(HKEY hKey, DWORD dwIndex, char* lpValueName, DWORD* lpcchValueName,
                  DWORD* lpReserved, DWORD* lpType, BYTE* lpData, DWORD* lpcbData) {
    (void)lpReserved;
    if (!lpValueName || !lpcchValueName || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
    CRegCall call;
    KeyHandle handle;
    LONG rc = LookupFor(call, hKey, KEY_QUERY_VALUE, &handle);
    if (rc != ERROR_SUCCESS) return rc;
    CRegStore& store = call.Store();
    // Values are listed in seq order from the stored rows only; a write still kept as pending is
    // seen by RegQueryValueEx but not here.
    CStmt stmt(
        store,
        "SELECT name, type, data FROM reg_value WHERE key=?1 ORDER BY seq LIMIT 1 OFFSET ?2");
    if (!stmt.Ok()) return ERROR_REGISTRY_IO_FAILED;
    stmt.Bind(1, handle.key);
    stmt.Bind(2, static_cast<std::int64_t>(dwIndex));
    int step = stmt.Step();
    if (step == SQLITE_DONE) return Missing(store, handle.key, ERROR_NO_MORE_ITEMS);
    if (step != SQLITE_ROW) return store.Fail(step);
    std::string name = stmt.Text(0);
    // The name is sized as in RegEnumKeyEx. When the data buffer is then too small, the name and
    // type are already written and only the needed size comes back, with ERROR_MORE_DATA. A null
    // lpData with lpcbData asks for the size alone.
    if (*lpcchValueName < name.size() + 1) {
        *lpcchValueName = static_cast<DWORD>(name.size());
        return ERROR_MORE_DATA;
    }
    CopyOut(name, lpValueName);
    *lpcchValueName = static_cast<DWORD>(name.size());
    if (lpType) *lpType = static_cast<DWORD>(stmt.Int(1));
    std::size_t size = stmt.Bytes(2);
    if (lpcbData) {
        if (lpData && *lpcbData < size) {
            *lpcbData = static_cast<DWORD>(size);
            return ERROR_MORE_DATA;
        }
        if (lpData && size) std::memcpy(lpData, stmt.Blob(2), size);
        *lpcbData = static_cast<DWORD>(size);
    }
    return ERROR_SUCCESS;
}

LONG RegQueryInfoKey(HKEY hKey, char* lpClass, DWORD* lpcchClass, DWORD* lpReserved,
                     DWORD* lpcSubKeys, DWORD* lpcbMaxSubKeyLen, DWORD* lpcbMaxClassLen,
                     DWORD* lpcValues, DWORD* lpcbMaxValueNameLen, DWORD* lpcbMaxValueLen,
                     DWORD* lpcbSecurityDescriptor, void* lpftLastWriteTime) {
    (void)lpReserved;
    (void)lpftLastWriteTime;
    CRegCall call;
    KeyHandle handle;
    LONG rc = LookupFor(call, hKey, KEY_QUERY_VALUE, &handle);
    if (rc != ERROR_SUCCESS) return rc;
    CRegStore& store = call.Store();
    if ((rc = store.Begin(false)) != ERROR_SUCCESS) return rc;  // one consistent look
    if ((rc = KeyAlive(store, handle.key)) != ERROR_SUCCESS) return rc;
    {
        CStmt stmt(store,
                   "SELECT count(*), coalesce(max(length(CAST(name AS BLOB))), 0)"
                   " FROM reg_key WHERE parent=?1");
        if (!stmt.Ok()) return ERROR_REGISTRY_IO_FAILED;
        stmt.Bind(1, handle.key);
        int step = stmt.Step();
        if (step != SQLITE_ROW) return store.Fail(step);
        if (lpcSubKeys) *lpcSubKeys = static_cast<DWORD>(stmt.Int(0));
        if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = static_cast<DWORD>(stmt.Int(1));
    }
    {
        CStmt stmt(store,
                   "SELECT count(*), coalesce(max(length(CAST(name AS BLOB))), 0),"
                   " coalesce(max(length(data)), 0) FROM reg_value WHERE key=?1");
        if (!stmt.Ok()) return ERROR_REGISTRY_IO_FAILED;
        stmt.Bind(1, handle.key);
        int step = stmt.Step();
        if (step != SQLITE_ROW) return store.Fail(step);
        if (lpcValues) *lpcValues = static_cast<DWORD>(stmt.Int(0));
        if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = static_cast<DWORD>(stmt.Int(1));
        if (lpcbMaxValueLen) *lpcbMaxValueLen = static_cast<DWORD>(stmt.Int(2));
    }
    // No classes or security descriptors are stored, so their sizes are 0.
    if (lpClass && lpcchClass && *lpcchClass > 0) lpClass[0] = '\0';
    if (lpcchClass) *lpcchClass = 0;
    if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
    if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
    store.Rollback();  // read only: nothing to commit
    return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY hKey, const char* lpValueName, DWORD* lpReserved, DWORD* lpType,
                     BYTE* lpData, DWORD* lpcbData) {
    (void)lpReserved;
    if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
    CRegCall call;
    KeyHandle handle;
    LONG rc = LookupFor(call, hKey, KEY_QUERY_VALUE, &handle);
    if (rc != ERROR_SUCCESS) return rc;
    CRegStore& store = call.Store();
    // Shared by kept and stored values. With lpcbData, a too-small lpData yields the needed size
    // and ERROR_MORE_DATA, while a null lpData yields just the size. Without lpcbData, only the
    // type is given.
    auto give = [&](DWORD type, const BYTE* data, std::size_t size) {
        if (lpType) *lpType = type;
        if (lpcbData) {
            if (lpData && *lpcbData < size) {
                *lpcbData = static_cast<DWORD>(size);
                return ERROR_MORE_DATA;
            }
            if (lpData && size) std::memcpy(lpData, data, size);
            *lpcbData = static_cast<DWORD>(size);
        }
        return ERROR_SUCCESS;
    };
    // A null name is the default value. The fold is what both kept writes and stored rows are
    // matched by.
    const std::string fold = Fold(ValueName(lpValueName));
    // A value kept while the store is locked reads as written.
    if (const CRegStore::PendingWrite* kept = store.FindPending(handle.key, fold)) {
        if (kept->erase) return Missing(store, handle.key, ERROR_FILE_NOT_FOUND);
        return give(kept->type, kept->data.data(), kept->data.size());
    }
    CStmt stmt(store, "SELECT type, data FROM reg_value WHERE key=?1 AND fold=?2");
    if (!stmt.Ok()) return ERROR_REGISTRY_IO_FAILED;
    stmt.Bind(1, handle.key);
    stmt.Bind(2, fold);
    int step = stmt.Step();
    if (step == SQLITE_DONE) return Missing(store, handle.key, ERROR_FILE_NOT_FOUND);
    if (step != SQLITE_ROW) return store.Fail(step);
    return give(static_cast<DWORD>(stmt.Int(0)), stmt.Blob(1), stmt.Bytes(1));
}

LONG RegSetValueEx(HKEY hKey, const char* lpValueName, DWORD Reserved, DWORD dwType,
                   const BYTE* lpData, DWORD cbData) {
    (void)Reserved;
    // A null buffer is allowed only with a size of 0.
    if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
    std::string name = ValueName(lpValueName);
    if (name.size() > kMaxValueName) return ERROR_INVALID_PARAMETER;
    // A string always ends with its NUL, so a reader never runs past it.
    std::string text;
    const void* data = lpData;
    std::size_t size = cbData;
    // Example: REG_SZ "abc" given as 3 bytes is stored as 4 bytes with the NUL, and cbData 0
    // stores a lone NUL. Data that already ends in a NUL is stored as given.
    if ((dwType == REG_SZ || dwType == REG_EXPAND_SZ) && (cbData == 0 || lpData[cbData - 1])) {
        if (cbData) text.assign(reinterpret_cast<const char*>(lpData), cbData);
        text.push_back('\0');
        data = text.data();
        size = text.size();
    }
    // The CRegCall is taken only after the name and data are checked and prepared, which needs no
    // store.
    CRegCall call(CRegCall::Writes);
    KeyHandle handle;
    LONG rc = LookupFor(call, hKey, KEY_SET_VALUE, &handle);
    if (rc != ERROR_SUCCESS) return rc;
    CRegStore& store = call.Store();
    // Keeps the write in the store's pending list instead of the database. The key is checked
    // first, so a write to a deleted key fails now rather than when the list is written out.
    auto keep = [&] {
        if ((rc = KeyAlive(store, handle.key)) != ERROR_SUCCESS) return rc;
        CRegStore::PendingWrite write;
        write.key = handle.key;
        write.name = name;
        write.fold = Fold(name);
        write.type = dwType;
        const BYTE* bytes = static_cast<const BYTE*>(data);
        write.data.assign(bytes, bytes + size);
        store.Defer(std::move(write));
        return ERROR_SUCCESS;
    };
    // Behind values still kept: kept too, in order, without waiting again.
    if (store.HasPending() || store.Deferring()) return keep();
    // A batch marked failed refuses further direct writes with ERROR_REGISTRY_IO_FAILED.
    if (store.BatchFailed()) return ERROR_REGISTRY_IO_FAILED;
    store.NoteBatchWrite(handle.key, name);
    // The test count: at 0 it records SQLITE_FULL as the failing step on the store and stays at 0,
    // so each later write fails the same way.
    if (g_valueFault == 0) {
        store.NoteStepFailure(SQLITE_FULL, true);
        return ERROR_DISK_FULL;
    }
    if (g_valueFault > 0) --g_valueFault;
    // One statement, so the key cannot go away between the check and the write.
    CStmt stmt(store, kSqlSetValue);
    if (!stmt.Ok()) return ERROR_REGISTRY_IO_FAILED;
    stmt.Bind(1, handle.key);
    stmt.Bind(2, name);
    stmt.Bind(3, Fold(name));
    stmt.Bind(4, static_cast<std::int64_t>(dwType));
    stmt.BindBlob(5, data, size);
    int step = stmt.Step();
    // Busy means another program holds the database, so the write is kept instead of failing. 0
    // changed rows is answered with ERROR_KEY_DELETED.
    if (store.Fail(step) == ERROR_BUSY) return keep();
    if (step != SQLITE_DONE) return store.Fail(step);
    return stmt.Changes() ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

LONG RegDeleteValue(HKEY hKey, const char* lpValueName) {
    CRegCall call(CRegCall::Writes);
    KeyHandle handle;
    LONG rc = LookupFor(call, hKey, KEY_SET_VALUE, &handle);
    if (rc != ERROR_SUCCESS) return rc;
    CRegStore& store = call.Store();
    const std::string fold = Fold(ValueName(lpValueName));
    // Presence is judged with kept writes first. Deleting a value twice while the store is locked
    // therefore gives ERROR_FILE_NOT_FOUND the second time, as it would unlocked.
    auto keep = [&] {
        bool present = false;
        if ((rc = ValuePresent(store, handle.key, fold, &present)) != ERROR_SUCCESS) return rc;
        if (!present) return Missing(store, handle.key, ERROR_FILE_NOT_FOUND);
        CRegStore::PendingWrite write;
        write.key = handle.key;
        write.name = ValueName(lpValueName);
        write.fold = fold;
        write.erase = true;
        store.Defer(std::move(write));
        return ERROR_SUCCESS;
    };
    if (store.HasPending() || store.Deferring()) return keep();
    if (store.BatchFailed()) return ERROR_REGISTRY_IO_FAILED;
    store.NoteBatchWrite(handle.key, ValueName(lpValueName));
    CStmt stmt(store, kSqlDeleteValue);
    if (!stmt.Ok()) return ERROR_REGISTRY_IO_FAILED;
    stmt.Bind(1, handle.key);
    stmt.Bind(2, fold);
    int step = stmt.Step();
    if (store.Fail(step) == ERROR_BUSY) return keep();
    if (step != SQLITE_DONE) return store.Fail(step);
    // No row deleted: either the value was not there or the key itself was deleted, and Missing
    // tells which.
    return stmt.Changes() ? ERROR_SUCCESS : Missing(store, handle.key, ERROR_FILE_NOT_FOUND);
}

LONG RegDeleteKey(HKEY hKey, const char* lpSubKey) {
    // A null subkey is refused, while an empty one names the handle's own key.
    if (!lpSubKey) return ERROR_INVALID_PARAMETER;
    CRegCall call(CRegCall::Writes);
    if (call.Error() != ERROR_SUCCESS) return call.Error();
    CRegStore& store = call.Store();
    KeyHandle base;
    LONG rc = Lookup(store, hKey, &base);
    std::vector<std::string> names;
    if (rc == ERROR_SUCCESS) rc = SplitPath(lpSubKey, &names);
    if (rc != ERROR_SUCCESS) return rc;
    return InWriteTransaction(
        store, [&] { return KeyName(store, base.key, lpSubKey); },
        [&] {
            std::int64_t key = 0;
            LONG found = Walk(store, base.key, names, &key);
            if (found != ERROR_SUCCESS) return found;
            // Deleting a root, or a key with children, answers ERROR_ACCESS_DENIED; a whole tree
            // is deleted through RegDeleteTree.
            if (key == kUserRoot || key == kMachineRoot) return ERROR_ACCESS_DENIED;
            CStmt child(store, "SELECT 1 FROM reg_key WHERE parent=?1 LIMIT 1");
            if (!child.Ok()) return ERROR_REGISTRY_IO_FAILED;
            child.Bind(1, key);
            int step = child.Step();
            if (step == SQLITE_ROW) return ERROR_ACCESS_DENIED;
            if (step != SQLITE_DONE) return store.Fail(step);
            // Values go first, then the row, both in the one transaction.
            LONG result = DeleteValuesOf(store, key);
            return result == ERROR_SUCCESS ? DeleteKeyRow(store, key) : result;
        });
}

LONG RegDeleteTree(HKEY hKey, const char* lpSubKey) {
    CRegCall call(CRegCall::Writes);
    if (call.Error() != ERROR_SUCCESS) return call.Error();
    CRegStore& store = call.Store();
    KeyHandle base;
    LONG rc = Lookup(store, hKey, &base);
    std::vector<std::string> names;
    if (rc == ERROR_SUCCESS) rc = SplitPath(lpSubKey, &names);
    if (rc != ERROR_SUCCESS) return rc;
    rc = InWriteTransaction(
        store, [&] { return KeyName(store, base.key, lpSubKey); },
        [&] {
            std::int64_t key = 0;
            LONG found = Walk(store, base.key, names, &key);
            if (found != ERROR_SUCCESS) return found;
            // An empty path empties the key (its values and all keys below it) but keeps the key,
            // which is also how a root can be cleared. A path deletes the named key together with
            // its tree.
            if (names.empty()) return DeleteSubtree(store, key, false);
            return DeleteSubtree(store, key, true);
        });
    // Reset whatever the outcome, so an armed step count never carries into a later call.
    g_treeFault = -1;
    return rc;
}

namespace {

// Copy and move share everything but what they do to the prepared ends, and
// both clear the test fault when they are done.
template <typename Body>
LONG RunTreeOp(HKEY hSrc, const char* lpSrcSubKey, HKEY hDst, const char* lpDstSubKey, bool move,
               Body body) {
    // A refusal report names both paths as "src -> dst". The move flag lets PrepareTree accept a
    // destination that is the source itself under a name differing only in case.
    CRegCall call(CRegCall::Writes);
    if (call.Error() != ERROR_SUCCESS) return call.Error();
    CRegStore& store = call.Store();
    LONG rc = InWriteTransaction(
        store,
        [&] {
            return std::string(lpSrcSubKey ? lpSrcSubKey : "") + " -> " +
                   (lpDstSubKey ? lpDstSubKey : "");
        },
        [&] {
            TreeEnds ends;
            LONG prepared = PrepareTree(store, hSrc, lpSrcSubKey, hDst, lpDstSubKey, &ends, move);
            if (prepared != ERROR_SUCCESS) return prepared;
            return body(store, ends);
        });
    g_treeFault = -1;
    return rc;
}

}  // namespace

LONG RegCopyTree(HKEY hSrc, const char* lpSrcSubKey, HKEY hDst, const char* lpDstSubKey) {
    return RunTreeOp(hSrc, lpSrcSubKey, hDst, lpDstSubKey, false,
                     [](CRegStore& store, const TreeEnds& ends) {
                         return CopySubtree(store, ends.source, ends.destParent, ends.destName);
                     });
}

LONG RegMoveTree(HKEY hSrc, const char* lpSrcSubKey, HKEY hDst, const char* lpDstSubKey) {
    return RunTreeOp(
        hSrc, lpSrcSubKey, hDst, lpDstSubKey, true, [](CRegStore& store, const TreeEnds& ends) {
            // The roots cannot be moved. One UPDATE re-parents and renames the source row; its
            // children point to it by id, so the whole tree follows without any other row
            // changing. Example: moving "Foo" to "foo" under the same parent passes PrepareTree
            // and only changes the stored case.
            if (ends.source == kUserRoot || ends.source == kMachineRoot) return ERROR_ACCESS_DENIED;
            LONG step = TreeStep();
            if (step != ERROR_SUCCESS) return step;
            CStmt stmt(store, "UPDATE reg_key SET parent=?2, name=?3, fold=?4 WHERE id=?1");
            if (!stmt.Ok()) return ERROR_REGISTRY_IO_FAILED;
            stmt.Bind(1, ends.source);
            stmt.Bind(2, ends.destParent);
            stmt.Bind(3, ends.destName);
            stmt.Bind(4, Fold(ends.destName));
            int done = stmt.Step();
            return done == SQLITE_DONE ? ERROR_SUCCESS : store.Fail(done);
        });
}

LONG RegQueryDword(HKEY hKey, const char* lpValueName, DWORD* pValue) {
    // A value too large for 4 bytes, of another type, or with a size other than 4 reads as
    // missing; other errors pass through unchanged.
    DWORD type = REG_NONE, value = 0, size = sizeof value;
    LONG rc =
        RegQueryValueEx(hKey, lpValueName, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    if (rc == ERROR_MORE_DATA || (rc == ERROR_SUCCESS && (type != REG_DWORD || size != 4)))
        return ERROR_FILE_NOT_FOUND;
    if (rc == ERROR_SUCCESS && pValue) *pValue = value;
    return rc;
}

LONG RegQueryBinary(HKEY hKey, const char* lpValueName, std::vector<BYTE>* pValue) {
    // Sized first; a concurrent writer can grow it in between, so retry.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = REG_NONE, size = 0;
        LONG rc = RegQueryValueEx(hKey, lpValueName, nullptr, &type, nullptr, &size);
        if (rc != ERROR_SUCCESS) return rc;
        if (type != REG_BINARY) return ERROR_FILE_NOT_FOUND;
        // At least one byte is allocated. An empty vector may give a null data(), which
        // RegQueryValueEx would take as a size-only query.
        std::vector<BYTE> data(size ? size : 1);
        rc = RegQueryValueEx(hKey, lpValueName, nullptr, &type, data.data(), &size);
        if (rc == ERROR_MORE_DATA) continue;
        if (rc != ERROR_SUCCESS) return rc;
        if (type != REG_BINARY) return ERROR_FILE_NOT_FOUND;
        data.resize(size);
        if (pValue) *pValue = std::move(data);
        return ERROR_SUCCESS;
    }
    // When all four attempts were outgrown, the answer is ERROR_BUSY.
    return ERROR_BUSY;
}

LONG RegQueryString(HKEY hKey, const char* lpValueName, std::string* pValue) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = REG_NONE, size = 0;
        LONG rc = RegQueryValueEx(hKey, lpValueName, nullptr, &type, nullptr, &size);
        if (rc != ERROR_SUCCESS) return rc;
        // Only REG_SZ is accepted; REG_EXPAND_SZ reads as missing here.
        if (type != REG_SZ) return ERROR_FILE_NOT_FOUND;
        // A std::string's data() is never null, so a size of 0 still makes a data read.
        std::string data(size, '\0');
        rc = RegQueryValueEx(hKey, lpValueName, nullptr, &type,
                             reinterpret_cast<BYTE*>(data.data()), &size);
        if (rc == ERROR_MORE_DATA) continue;
        if (rc != ERROR_SUCCESS) return rc;
        if (type != REG_SZ) return ERROR_FILE_NOT_FOUND;
        data.resize(size);
        // Cut at the first NUL, which drops the stored terminator and anything after an embedded
        // one.
        std::size_t end = data.find('\0');
        if (end != std::string::npos) data.resize(end);
        if (pValue) *pValue = std::move(data);
        return ERROR_SUCCESS;
    }
    return ERROR_BUSY;
}

LONG RegSetDword(HKEY hKey, const char* lpValueName, DWORD value) {
    // The DWORD's four bytes are stored in the machine's byte order.
    return RegSetValueEx(hKey, lpValueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                         sizeof value);
}

LONG RegSetString(HKEY hKey, const char* lpValueName, const std::string& value) {
    // size + 1 includes the terminator, so RegSetValueEx stores the bytes as given without adding
    // one.
    return RegSetValueEx(hKey, lpValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>(value.size() + 1));
}

std::string RegGetStorePath() {
    // Takes the mutex directly rather than a CRegCall, so asking for the path does not open the
    // store.
    std::lock_guard<std::recursive_mutex> lock(CRegStore::Instance().Mutex());
    return CRegStore::Instance().Path();
}

bool RegRetryPendingWrites() {
    {
        std::lock_guard<std::recursive_mutex> lock(CRegStore::Instance().Mutex());
        // With nothing kept, the answer is true without opening the store.
        if (!CRegStore::Instance().HasPending()) return true;
    }
    CRegCall call;  // its opening writes what is kept, if it can
    return !call.Store().HasPending();
}

void RegEndPendingWrites(int waitMs) {
    {
        std::lock_guard<std::recursive_mutex> lock(CRegStore::Instance().Mutex());
        if (!CRegStore::Instance().HasPending()) return;
    }
    CRegCall call;
    // Kept writes that cannot be written within waitMs are dropped, so those changes are lost.
    if (!call.Store().FlushPending(waitMs)) call.Store().DropPending();
}

void RegCloseStore() {
    // Kept writes get up to 5000 ms before being dropped. After Close every handle is forgotten,
    // so old handles answer ERROR_INVALID_HANDLE.
    RegEndPendingWrites(5000);
    std::lock_guard<std::recursive_mutex> lock(CRegStore::Instance().Mutex());
    CRegStore::Instance().Close();
    g_handles.clear();
}

CRegWriteBatch::CRegWriteBatch(Kind kind) {
    CRegStore& store = CRegStore::Instance();
    // Locked by hand because the mutex stays held past the constructor while the batch is active
    // or deferring, until End() unlocks it. It is recursive, so a nested batch on the same thread
    // locks it again.
    store.Mutex().lock();
    m_nested = store.InBatch();
    // When the store cannot be opened for writing, neither mode starts and the batch does nothing.
    if (store.Ensure(true) == ERROR_SUCCESS) {
        m_quiet = kind == Quiet;
        if (!m_nested && !m_quiet) store.BeginAction();
        if (m_quiet) store.BeginQuiet();
        // A batch starts only when nothing is deferring and kept writes can be written now.
        // Otherwise the batch defers, and m_firstKept marks where its own kept writes begin in the
        // pending list.
        if (!store.Deferring() && store.FlushPending(0) && store.BeginBatch()) {
            m_active = true;
        } else {
            // Locked: the batch's values are kept together, not one by one.
            store.BeginDeferral();
            m_deferring = true;
            m_firstKept = store.PendingCount();
        }
    }
    // When the batch did not start, reports are delivered after the unlock; an active or deferring
    // batch still holds the mutex here.
    std::vector<RegStoreReport> reports = store.TakeReports();
    if (!m_active && !m_deferring) store.Mutex().unlock();
    RegDeliverReports(reports);
}

CRegWriteBatch::~CRegWriteBatch() {
    End();
}

bool CRegWriteBatch::Commit() {
    CRegStore& store = CRegStore::Instance();
    // A nested batch leaves the ending to the outer one and only reports whether the action has
    // been refused so far.
    if (m_nested) {
        std::lock_guard<std::recursive_mutex> lock(store.Mutex());
        return !store.ActionRefused();
    }
    End();
    std::lock_guard<std::recursive_mutex> lock(store.Mutex());
    return !store.ActionRefused();
}

void CRegWriteBatch::End() {
    // Runs once, from Commit or the destructor, whichever comes first.
    if (m_ended) return;
    m_ended = true;
    if (!m_active && !m_deferring) return;
    CRegStore& store = CRegStore::Instance();
    if (m_active) store.EndBatch();
    // When EndDeferral reports true and the action was refused, only the writes this batch kept,
    // from m_firstKept on, are dropped. The rest are then tried at once, without waiting.
    if (m_deferring && store.EndDeferral()) {
        if (store.ActionRefused()) store.DropPendingSince(m_firstKept);
        store.EndRefusals();
        store.FlushPending(0);
    }
    if (m_quiet) store.EndQuiet();
    std::vector<RegStoreReport> reports = store.TakeReports();
    // Releases the lock taken in the constructor; reports are delivered after it, without the
    // store's mutex held.
    store.Mutex().unlock();
    RegDeliverReports(reports);
}
