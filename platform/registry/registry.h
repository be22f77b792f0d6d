#pragma once
// The registry the system keeps its settings in: HKEY_CURRENT_USER, and a small
// HKEY_LOCAL_MACHINE beside it, in one SQLite database, reached through the
// Windows calls the system makes.
//
// Store: CORVANE_REGISTRY, else $XDG_CONFIG_HOME/corvane/registry.db, else
// ~/.config/corvane/registry.db; the file is mode 0600 in a folder made 0700. WAL
// journal, a busy timeout and one short transaction per call, so a second
// instance of the program shares the store safely. Every call is thread-safe.
//
// Names: key and value names compare ignoring ASCII case and keep the case they
// were first written with. Subkeys enumerate sorted ignoring case (upper-case
// fold, as Windows); values enumerate in the order they were created, as Windows
// gives them: overwriting keeps a value's place, deleting and writing it again
// puts it last. A key name is 1 to 255 bytes without "\"; paths join names with
// "\" (a trailing "\" is ignored, an empty name inside a path is an error).
//
// Values: any type number and size are stored as given, except that REG_SZ data
// always ends with one NUL (added when the caller left it out). The raw calls
// give back what is stored; the typed readers (RegQueryDword, RegQueryString,
// RegQueryBinary, and the profile calls above them) treat a value of another
// type or, for a DWORD, of another size than 4 as missing.
//
// Handles: a handle names its key, not its path. When the key is deleted every
// call on the handle fails with ERROR_KEY_DELETED, even if a key of the same
// path is made again. RegMoveTree moves keys, so a handle into a moved tree
// follows it. A handle opened without an access right fails the calls that need
// it with ERROR_ACCESS_DENIED, as on Windows. The predefined handles need no
// closing and cannot be deleted.
//
// A damaged store (not an SQLite file, another program's, or failing its
// integrity check) is moved aside as <path>.damaged-<date>-<time>, never over an
// earlier one, reported through the report hook, and replaced by an empty one;
// the call that found the damage fails with ERROR_BADDB unless it was the
// opening itself. A store that cannot be written (read-only, full, locked past
// the busy timeout) is read once into memory and the session runs on that copy.
//
// Another program that holds the store's write lock later (a second instance
// in a long write) does not make writes wait for seconds: a value written or
// deleted meanwhile is kept in memory, read back from there, and written in
// order as soon as the lock is free (at the next call, or RegRetryPendingWrites
// on a timer); this is reported once. A change of keys (create, delete, copy,
// move) cannot wait so: it fails with ERROR_BUSY and is reported each time,
// or once at the end of a write batch for all that the batch tried. A value
// written several times is named once when it is reported lost.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/types.h"

using LONG = std::int32_t;
using REGSAM = DWORD;

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;

// Macros, as on Windows: usable in any static initialiser, whatever the order.
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))

// Result codes (Windows numbers).
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_OUTOFMEMORY = 14;
constexpr LONG ERROR_DISK_FULL = 112;
constexpr LONG ERROR_BAD_PATHNAME = 161;
constexpr LONG ERROR_BUSY = 170;
constexpr LONG ERROR_ALREADY_EXISTS = 183;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_NO_MORE_ITEMS = 259;
constexpr LONG ERROR_BADDB = 1009;
constexpr LONG ERROR_REGISTRY_IO_FAILED = 1016;
constexpr LONG ERROR_KEY_DELETED = 1018;

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

// Access rights.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_DELETE = 0x00010000;  // the standard right DELETE
constexpr REGSAM KEY_READ = 0x00020019;
constexpr REGSAM KEY_WRITE = 0x00020006;
constexpr REGSAM KEY_EXECUTE = KEY_READ;
constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;

// RegCreateKeyEx options and dispositions.
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Keys. A null or empty sub key opens a new handle to hKey's own key. On failure
// *phkResult is null.
LONG RegOpenKeyEx(HKEY hKey, const char* lpSubKey, DWORD ulOptions, REGSAM samDesired,
                  PHKEY phkResult);
LONG RegOpenKey(HKEY hKey, const char* lpSubKey, PHKEY phkResult);  // all access
// Creates every missing key on the path; the disposition tells whether the last
// one already existed. lpClass and lpSecurityAttributes are ignored.
LONG RegCreateKeyEx(HKEY hKey, const char* lpSubKey, DWORD Reserved, char* lpClass, DWORD dwOptions,
                    REGSAM samDesired, const void* lpSecurityAttributes, PHKEY phkResult,
                    DWORD* lpdwDisposition);
LONG RegCreateKey(HKEY hKey, const char* lpSubKey, PHKEY phkResult);  // all access
LONG RegCloseKey(HKEY hKey);
LONG RegFlushKey(HKEY hKey);

// Enumeration by index from 0; ERROR_NO_MORE_ITEMS past the end. Name sizes are
// in characters: on input the buffer size with its NUL, on output the length
// without it. A name that does not fit gives ERROR_MORE_DATA and the length it
// needs (without NUL). Class and last-write time are not kept: lpClass gets an
// empty text, the time pointer is ignored.
LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, char* lpName, DWORD* lpcchName, DWORD* lpReserved,
                  char* lpClass, DWORD* lpcchClass, void* lpftLastWriteTime);
LONG RegEnumKey(HKEY hKey, DWORD dwIndex, char* lpName, DWORD cchName);
// Our own: the names of every subkey at once, in the order RegEnumKeyEx gives
// them. Enumerating by index asks the store for the n-th name each time, so
// a key of thousands of subkeys is read in a time that grows with their square.
LONG RegEnumKeyNames(HKEY hKey, std::vector<std::string>* names);
// Data that does not fit gives ERROR_MORE_DATA with *lpcbData the size needed;
// the name and type are still returned then.
LONG RegEnumValue(HKEY hKey, DWORD dwIndex, char* lpValueName, DWORD* lpcchValueName,
                  DWORD* lpReserved, DWORD* lpType, BYTE* lpData, DWORD* lpcbData);

// Counts and the longest names (bytes, without NUL) and data; any pointer may be
// null.
LONG RegQueryInfoKey(HKEY hKey, char* lpClass, DWORD* lpcchClass, DWORD* lpReserved,
                     DWORD* lpcSubKeys, DWORD* lpcbMaxSubKeyLen, DWORD* lpcbMaxClassLen,
                     DWORD* lpcValues, DWORD* lpcbMaxValueNameLen, DWORD* lpcbMaxValueLen,
                     DWORD* lpcbSecurityDescriptor, void* lpftLastWriteTime);

// Values. A null or empty name is the key's default value. With lpData null the
// size alone is returned; a buffer too small gives ERROR_MORE_DATA and the size
// needed, and leaves the buffer as it was.
LONG RegQueryValueEx(HKEY hKey, const char* lpValueName, DWORD* lpReserved, DWORD* lpType,
                     BYTE* lpData, DWORD* lpcbData);
LONG RegSetValueEx(HKEY hKey, const char* lpValueName, DWORD Reserved, DWORD dwType,
                   const BYTE* lpData, DWORD cbData);
LONG RegDeleteValue(HKEY hKey, const char* lpValueName);

// Deletes a key without subkeys (ERROR_ACCESS_DENIED when it has some, as
// Windows); an empty sub key deletes hKey's own key.
LONG RegDeleteKey(HKEY hKey, const char* lpSubKey);
// Deletes the sub key with everything below it; with a null or empty sub key,
// every value and subkey of hKey's key (the key itself stays). One transaction.
LONG RegDeleteTree(HKEY hKey, const char* lpSubKey);

// Our own tree operations, each one transaction (all or nothing). The
// destination's parent must exist (ERROR_FILE_NOT_FOUND: none is made, as it
// would be a key without values); the destination itself must not exist
// (ERROR_ALREADY_EXISTS, also when it is the source under another case), nor
// lie inside the source (ERROR_INVALID_PARAMETER). A missing source gives
// ERROR_FILE_NOT_FOUND. The copy keeps value order, types and data exactly.
LONG RegCopyTree(HKEY hSrc, const char* lpSrcSubKey, HKEY hDst, const char* lpDstSubKey);
// Moves the key with everything below it; open handles follow it. A predefined
// root cannot be moved (ERROR_ACCESS_DENIED). A destination that is the
// source itself under another case renames the key in place.
LONG RegMoveTree(HKEY hSrc, const char* lpSrcSubKey, HKEY hDst, const char* lpDstSubKey);

// Typed readers: ERROR_FILE_NOT_FOUND when the value is missing or is not of
// the type asked for (a DWORD must be 4 bytes). A string stops at its first NUL.
LONG RegQueryDword(HKEY hKey, const char* lpValueName, DWORD* pValue);
LONG RegQueryString(HKEY hKey, const char* lpValueName, std::string* pValue);
LONG RegQueryBinary(HKEY hKey, const char* lpValueName, std::vector<BYTE>* pValue);
LONG RegSetDword(HKEY hKey, const char* lpValueName, DWORD value);
LONG RegSetString(HKEY hKey, const char* lpValueName, const std::string& value);

// While one lives, the calls of the thread that made it share one transaction,
// committed when it ends: an import of thousands of values writes the file
// once instead of once per value. Other threads' calls wait for it. Nested
// ones join the outermost. When the lock cannot be had at once (another
// program holds it), its value writes are all kept and written together, in
// one transaction, as soon as the lock is free (at its end or later); a change
// of keys inside it is refused (ERROR_BUSY), as it cannot wait, and then its
// kept values are dropped with it and named in the same report: the batch
// lands whole or not at all.
class CRegWriteBatch {
public:
    // Quiet: writes the user did not make (the window's layout at the end):
    // what the lock refuses or keeps of them is not told, and not named when
    // lost.
    enum Kind { Told, Quiet };
    explicit CRegWriteBatch(Kind kind = Told);
    ~CRegWriteBatch();
    CRegWriteBatch(const CRegWriteBatch&) = delete;
    CRegWriteBatch& operator=(const CRegWriteBatch&) = delete;

    // Ends the batch now (a nested one only gives the outer one's state so
    // far): false when a write of the action was refused or failed, so none
    // of it is in the store (a write that failed rolls the whole batch back)
    // and the caller must not show it as made. Values kept behind another
    // program's lock count as made.
    bool Commit();

private:
    void End();
    bool m_nested = false;
    bool m_ended = false;
    std::size_t m_firstKept = 0;  // of the store's kept values, the first of this batch
    bool m_active = false;
    bool m_deferring = false;
    bool m_quiet = false;
};

// The store itself.
// The database file in use, or the one the next call will open.
std::string RegGetStorePath();
// Closes the store; every handle but the predefined ones becomes invalid. The
// next call opens it again (reading CORVANE_REGISTRY anew).
void RegCloseStore();
// What is wrong with the store, as told to the report hook, and what was done.
enum class RegStoreProblem {
    Damaged,          // kept as `aside`; an empty store was started in its place
    DamagedNotMoved,  // could not be moved aside; this session runs on empty settings
    ReadOnly,         // the file cannot be written
    DiskFull,         // no room to write the file
    Locked,           // another program held it longer than the wait
    Unreadable,       // the file cannot be opened at all
    WriteFailed,      // a write failed after the store was opened
    WritesDeferred,   // another program holds the lock: values are kept until it lets go
    WritesLost,       // the lock was still held at the end: `changes` were not saved
    ChangesNotSaved,  // a user action's writes failed and were rolled back: `changes`
};
struct RegStoreReport {
    RegStoreProblem problem = RegStoreProblem::Unreadable;
    std::string path;    // the store's file
    std::string aside;   // Damaged: where the damaged file is kept
    std::string detail;  // the system's own words for the failure
    // ReadOnly, DiskFull, Locked, Unreadable: the session runs in memory, on a
    // copy read from the file (true) or on empty settings (false); nothing
    // changed in it is kept. WriteFailed: the store stays on the file.
    bool settingsRead = false;
    // WritesLost: the values not saved, "key\value" each, one a line; WriteFailed
    // for changes of keys refused by the lock: the keys, one a line.
    std::string changes;
};
// Where the store's problems are told, outside any lock: each problem at the
// opening that meets it, and a failed write once per user action. The default
// writes one line to stderr. Returns the previous hook; an empty hook restores
// the default. The hook may be called on any thread that uses the registry.
using RegReportHook = std::function<void(const RegStoreReport& report)>;
RegReportHook RegSetReportHook(RegReportHook hook);
// Writes the values kept while the store was locked, if the lock is free now;
// never waits. True when none is left waiting.
bool RegRetryPendingWrites();
// At the end of the session: waits up to waitMs for the lock; what still
// cannot be written is reported (WritesLost) and dropped. RegCloseStore does
// this too.
void RegEndPendingWrites(int waitMs);
