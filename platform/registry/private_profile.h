#pragma once
// INI files through the Windows private-profile calls, with their semantics.
//
// Reading: section and key names compare ignoring ASCII case (and surrounding
// blanks); a value is trimmed of surrounding blanks and then of one pair of
// matching surrounding quotes (" or '); the first section and the first key of
// a name count; lines starting with ";" are comments; LF, CR LF and CR all end
// lines; a missing or unreadable file reads as empty. The caller's buffer size
// is honoured exactly as Windows does it (see each call).
//
// Writing: every line ends with CR LF; lines not touched keep their text; a new
// key goes after the last line of its section, a new section at the end. The
// file is replaced atomically through the guarded writer (user_file_writer.h:
// a temporary file in the same folder, synced, then renamed), keeping its
// mode; a file without its write permission is read-only, as on Windows, and
// the write fails, as does a name that is no regular file (a FIFO, a device,
// a link to one). A name or value that would
// break the line structure (a line break; "=" in a key; "]" in a section) fails
// the write instead of landing in the file. Writes within one process are
// serialised; two processes writing the same file at once can lose one change.
//
// File names: "\" counts as "/"; a bare name (no folder) is taken in the Windows
// folder (folders.h), as Windows does; when no file of exactly that name exists,
// one whose name differs only in case is used, since the files come from a
// case-insensitive world.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/types.h"

// Key given: the value, or the default (trailing blanks removed), cut to
// nSize - 1 characters and NUL-terminated; returns the characters copied.
// Key null: the section's key names; section null: the section names; each
// NUL-terminated with a further NUL after the last; when that does not fit,
// the list is cut, ends with two NULs, and nSize - 2 is returned.
DWORD GetPrivateProfileString(const char* lpAppName, const char* lpKeyName, const char* lpDefault,
                              char* lpReturnedString, DWORD nSize, const char* lpFileName);
// The decimal number the value starts with (sign allowed, "12abc" is 12, text
// without digits is 0); the default when the key is missing or empty.
UINT GetPrivateProfileInt(const char* lpAppName, const char* lpKeyName, int nDefault,
                          const char* lpFileName);
// Null key: deletes the section; null value: deletes the key. All three null:
// nothing is cached, so nothing to flush (TRUE).
BOOL WritePrivateProfileString(const char* lpAppName, const char* lpKeyName, const char* lpString,
                               const char* lpFileName);
// The section's lines as "key=value" (key and value trimmed, quotes kept) in
// file order, in the list form above.
DWORD GetPrivateProfileSection(const char* lpAppName, char* lpReturnedString, DWORD nSize,
                               const char* lpFileName);
// Replaces the section's lines with the given list ("k=v\0k2=v2\0\0"); a null
// list deletes the section.
BOOL WritePrivateProfileSection(const char* lpAppName, const char* lpString,
                                const char* lpFileName);
DWORD GetPrivateProfileSectionNames(char* lpszReturnBuffer, DWORD nSize, const char* lpFileName);

// Our own callers: the same reading without a buffer limit.
std::string ReadPrivateProfileString(const char* section, const char* key, const char* def,
                                     const char* file);
std::vector<std::string> ReadPrivateProfileSection(const char* section, const char* file);
// The section's key names as the key-null listing gives them, however many.
std::vector<std::string> ReadPrivateProfileKeyNames(const char* section, const char* file);
// The file the calls above would use for this name.
std::string ResolvePrivateProfilePath(const char* lpFileName);

// While one lives, reads of its file on the thread that made it come from one
// parsed copy, taken when it was made, through an index: a restore that asks
// for hundreds of keys reads and parses the file once instead of per key. A
// write to the file from this process drops the copy (the next read parses
// the file again). The results are those of the calls above.
class CPrivateProfileSnapshot {
public:
    explicit CPrivateProfileSnapshot(const char* lpFileName);
    ~CPrivateProfileSnapshot();
    CPrivateProfileSnapshot(const CPrivateProfileSnapshot&) = delete;
    CPrivateProfileSnapshot& operator=(const CPrivateProfileSnapshot&) = delete;

    // How many key reads found their key in the file so far: none after a
    // restore means the file held nothing for what was asked.
    unsigned GetValuesFound() const;

    struct Data;

private:
    std::unique_ptr<Data> m_pData;
};

// While one lives, writes of its file on the thread that made it change one
// copy in memory (begun empty, or from the file), and reads come from that
// copy. Commit() puts the copy in place in one step, as every write does: a
// file that cannot be written whole (a full disk) is left as it was. Nothing
// reaches the file without Commit().
class CPrivateProfileBatch {
public:
    CPrivateProfileBatch(const char* lpFileName, bool startEmpty);
    ~CPrivateProfileBatch();
    CPrivateProfileBatch(const CPrivateProfileBatch&) = delete;
    CPrivateProfileBatch& operator=(const CPrivateProfileBatch&) = delete;

    // False when the file was not replaced; the system's error number then.
    bool Commit();
    int GetError() const { return m_nError; }

    struct Data;

private:
    std::unique_ptr<Data> m_pData;
    int m_nError = 0;
};
