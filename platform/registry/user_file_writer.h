#pragma once
// Files the user names, written without ever blocking on them or writing into
// something that is no file. A FIFO would hold open() (and the window with
// it) until someone reads it; a device or socket named as the file, or a link
// that leads to one, would take the bytes or be replaced by a file. So the name
// must be a regular file (or a link to one) or a new name; anything else is
// refused before it is opened, and checked again on the descriptor in case it
// was swapped in between.
//
// Replace (the default) writes a temporary file beside the file, syncs it and
// renames it into place: a reader sees the old file or the new one, and a
// failed write, a full disk or a kill leaves the old file whole. A link stays a
// link: the file it names is replaced. The mode of a file that was there is
// kept, and a file without its write permission is refused, as on Windows.
//
// Append opens the file itself and adds to its end (a log): each Write lands
// as it comes, so what was written before a failure or a kill stays.
//
// Every writer of a file in this program goes through here: the INI files,
// the exports, the reports and logs, the stand-in worlds' stores and the
// files behind NetWare paths.

#include <cstddef>
#include <string>
#include <string_view>

class CUserFileWriter {
public:
    enum class Mode { Replace, Append, AppendEmptied };

    CUserFileWriter() = default;
    ~CUserFileWriter();  // a replacement not committed is dropped
    CUserFileWriter(const CUserFileWriter&) = delete;
    CUserFileWriter& operator=(const CUserFileWriter&) = delete;

    // False, with the error number and its words, when the name is refused or
    // cannot be opened; nothing is created or changed then. AppendEmptied
    // empties a file that is there (after the check) before the first Write.
    bool Open(const std::string& path, Mode mode = Mode::Replace);
    // The whole block or false; after a failure every later Write and the
    // Commit fail too.
    bool Write(std::string_view data);
    // Replace: syncs and renames into place; false leaves the old file.
    // Append: syncs and closes. False when anything written was lost.
    bool Commit();
    // Replace: drops what was written; Append: closes.
    void Abandon();

    bool IsOpen() const { return m_fd >= 0; }
    int GetError() const { return m_nError; }
    // The failure in words ("not a regular file", or the system's text).
    std::string GetReason() const;

private:
    bool Fail(int error);

    int m_fd = -1;
    Mode m_mode = Mode::Replace;
    int m_nError = 0;
    unsigned long long m_nWritten = 0;
    std::string m_strTarget;     // the file itself, links followed
    std::string m_strTemporary;  // Replace only
};

// The whole file in one step: data replaces the file at path, or the file is
// left as it was. The error number in *error (when given) on failure.
bool WriteUserFile(const std::string& path, std::string_view data, int* error = nullptr);
// Why path cannot be written as above ("" when it can be): the same check
// Open makes, for a command that asks before it does any work.
std::string UserFileWriteProblem(const std::string& path);
