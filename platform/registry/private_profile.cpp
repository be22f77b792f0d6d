/*
 * Reads and writes INI files in the manner of the Windows private-profile calls. A file is parsed
 * into lines, with any BOM remembered, and lines are classified again on each lookup. Names match
 * case-insensitively for ASCII only, and reads take the first section and first key of a name.
 * Each write goes through Rewrite: under one process-wide mutex it reads the file, changes it,
 * replaces it only if something changed, and bumps a generation counter. Two thread-local stacks
 * redirect calls. While a CPrivateProfileBatch lives, reads and writes for its file use in-memory
 * lines until Commit. While a CPrivateProfileSnapshot lives, reads use a prebuilt index that is
 * rebuilt whenever the generation has moved.
 */
#include "platform/registry/private_profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/registry/folders.h"
#include "platform/registry/test_hooks.h"
#include "platform/registry/user_file.h"
#include "platform/registry/user_file_writer.h"

namespace {

// Serializes read, change and replace for every file in this process; being a std::mutex, it does
// not hold off other processes.
std::mutex g_writeMutex;
std::atomic<unsigned> g_fileReads{0};
// Bumped by every file this process replaces: a snapshot taken before is stale.
std::atomic<unsigned> g_writeGeneration{0};

constexpr const char* kBlanks = " \t";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Only spaces and tabs are trimmed.
std::string_view Trim(std::string_view s) {
    std::size_t begin = s.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos) return {};
    std::size_t end = s.find_last_not_of(kBlanks);
    return s.substr(begin, end - begin + 1);
}

// ASCII-only case folding: "Abc" matches "aBC", but bytes outside a-z must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

enum class Kind { Blank, Comment, Section, Entry, Other };

struct Line {
    Kind kind;
    std::string_view name;   // section or key
    std::string_view value;  // entry only
};

// A section name runs to the first ']', or to the line end when there is none, so "[Net" names
// "Net". A line with no '=', or one that starts with '=', is Other and is never read as an entry.
Line Classify(std::string_view text) {
    std::string_view t = Trim(text);
    if (t.empty()) return {Kind::Blank, {}, {}};
    if (t[0] == ';') return {Kind::Comment, {}, {}};
    if (t[0] == '[') {
        std::size_t close = t.find(']');
        return {Kind::Section,
                Trim(t.substr(1, close == std::string_view::npos ? t.npos : close - 1)),
                {}};
    }
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos || eq == 0) return {Kind::Other, t, {}};
    // Key and value are both trimmed; " Key = a b " gives key "Key" and value "a b".
    return {Kind::Entry, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

struct IniText {
    bool bom = false;
    std::vector<std::string> lines;
};

// CRLF, a lone CR and a lone LF each end a line. "a\r\nb\n" gives "a" and "b", with no empty last
// line; "a\n\nb" keeps its empty middle line.
IniText Parse(std::string_view data) {
    IniText ini;
    if (data.substr(0, kBom.size()) == kBom) {
        ini.bom = true;
        data.remove_prefix(kBom.size());
    }
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t end = data.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            ini.lines.emplace_back(data.substr(start));
            break;
        }
        ini.lines.emplace_back(data.substr(start, end - start));
        start =
            end + ((data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n') ? 2 : 1);
    }
    return ini;
}

// Every line is written with CRLF, so a file read with LF endings is written back with CRLF.
std::string Serialize(const IniText& ini) {
    std::string out;
    if (ini.bom) out += kBom;
    for (const std::string& line : ini.lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

// A missing file reads as empty; any other failure too, but is told apart so
// a write does not replace a file it could not read.
bool ReadWhole(const std::string& path, std::string* data, bool* missing) {
    data->clear();
    *missing = false;
    // Never blocks on a FIFO or device named as the file: it reads as unreadable.
    int fd = OpenUserFile(path);
    // missing is set only for ENOENT, so for example a permission error stops Rewrite from
    // replacing the file.
    if (fd < 0) {
        *missing = errno == ENOENT;
        return false;
    }
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried rather than treated as a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        data->append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// A null or empty name and any read failure all give empty text, so reads fall back to their
// defaults.
IniText Load(const char* file) {
    ++g_fileReads;
    std::string path = ResolvePrivateProfilePath(file);
    std::string data;
    bool missing = false;
    if (path.empty() || !ReadWhole(path, &data, &missing)) return {};
    return Parse(data);
}

// Builds the keys of the snapshot index, which must fold exactly as SameName compares.
std::string Folded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return folded;
}

}  // namespace

struct CPrivateProfileSnapshot::Data {
    std::string name;
    Data* outer = nullptr;  // the one made before on this thread
    // The write generation seen at the last Take; Snapshot compares it with the current one to
    // decide whether to load again.
    unsigned generation = 0;
    // Counts index hits; it is mutable so that lookups through a const pointer can count.
    mutable unsigned found = 0;
    IniText ini;
    // Folded section name -> folded key name -> value: the first section and
    // the first key of a name, as the plain reads find them.
    std::unordered_map<std::string, std::unordered_map<std::string, std::string_view>> index;

    void Take() {
        // Read before loading, so a write that lands during the load leaves the snapshot stale and
        // the next lookup loads again.
        generation = g_writeGeneration.load();
        // Cleared before ini is replaced, because its string_views point into the old lines.
        index.clear();
        ini = Load(name.c_str());
        std::unordered_map<std::string, std::string_view>* keys = nullptr;
        for (const std::string& text : ini.lines) {
            Line line = Classify(text);
            if (line.kind == Kind::Section) {
                auto [at, fresh] = index.try_emplace(Folded(line.name));
                // A later section with a name already seen gets null, so its entries are skipped,
                // as FindValue searches only the first section; try_emplace keeps the first key of
                // a name.
                keys = fresh ? &at->second : nullptr;
            } else if (line.kind == Kind::Entry && keys) {
                keys->try_emplace(Folded(line.name), line.value);
            }
        }
    }
};

// The whole file's lines in memory, changed in place by writes made during the batch.
struct CPrivateProfileBatch::Data {
    std::string name;
    Data* outer = nullptr;
    IniText ini;
};

namespace {

// The innermost snapshot and batch of this thread. Constructors push and destructors pop, so on
// each thread these objects must be destroyed in the reverse order of their creation.
thread_local CPrivateProfileSnapshot::Data* t_snapshot = nullptr;
thread_local CPrivateProfileBatch::Data* t_batch = nullptr;

// Matches the name exactly as given, so "A.INI" and "a.ini" are separate batches even if they
// resolve to one file.
CPrivateProfileBatch::Data* Batch(const char* file) {
    if (!file) return nullptr;
    for (CPrivateProfileBatch::Data* data = t_batch; data; data = data->outer)
        if (data->name == file) return data;
    return nullptr;
}

// The snapshot of this file on this thread, taken again when a write came since.
const CPrivateProfileSnapshot::Data* Snapshot(const char* file) {
    if (!file) return nullptr;
    // Uses the same exact-name match as Batch.
    for (CPrivateProfileSnapshot::Data* data = t_snapshot; data; data = data->outer) {
        if (data->name != file) continue;
        if (data->generation != g_writeGeneration.load()) data->Take();
        return data;
    }
    return nullptr;
}

// A batch wins over a snapshot, and both win over a fresh load, so reads inside a batch see its
// unsaved changes.
template <typename Read>
auto WithIni(const char* file, Read read) {
    if (const CPrivateProfileBatch::Data* batch = Batch(file)) return read(batch->ini);
    if (const CPrivateProfileSnapshot::Data* data = Snapshot(file)) return read(data->ini);
    return read(Load(file));
}

struct Range {
    std::size_t header;  // the "[name]" line
    std::size_t end;     // one past the section's last line
};

// The sections of that name, in file order.
std::vector<Range> FindSections(const IniText& ini, std::string_view name) {
    std::vector<Range> found;
    bool inside = false;
    for (std::size_t i = 0; i < ini.lines.size(); ++i) {
        Line line = Classify(ini.lines[i]);
        if (line.kind != Kind::Section) continue;
        // A section ends at the next header of any name; the last one runs to the end of the file.
        if (inside) found.back().end = i;
        inside = SameName(line.name, name);
        if (inside) found.push_back({i, ini.lines.size()});
    }
    return found;
}

bool FindValue(const IniText& ini, std::string_view section, std::string_view key,
               std::string_view* value) {
    std::vector<Range> sections = FindSections(ini, section);
    if (sections.empty()) return false;
    // Only the first section of the name is searched, and within it the first matching key wins.
    for (std::size_t i = sections[0].header + 1; i < sections[0].end; ++i) {
        Line line = Classify(ini.lines[i]);
        if (line.kind == Kind::Entry && SameName(line.name, key)) {
            *value = line.value;
            return true;
        }
    }
    return false;
}

// Drops one pair of matching quotes: 'x' gives x, but a value that opens with ' and closes with "
// stays as it is.
std::string_view StripQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The first spelling of each name, in file order; a set of folded names keeps
// a list of thousands from comparing every name with every other.
struct UniqueNames {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    void Add(std::string_view name) {
        // Folded names decide duplicates, while the spelling kept is the first one seen.
        if (seen.insert(Folded(name)).second) names.emplace_back(name);
    }
};

std::vector<std::string> SectionNames(const IniText& ini) {
    UniqueNames unique;
    for (const std::string& text : ini.lines) {
        Line line = Classify(text);
        if (line.kind == Kind::Section) unique.Add(line.name);
    }
    return std::move(unique.names);
}

std::vector<std::string> KeyNames(const IniText& ini, std::string_view section) {
    UniqueNames unique;
    std::vector<Range> sections = FindSections(ini, section);
    if (sections.empty()) return {};
    for (std::size_t i = sections[0].header + 1; i < sections[0].end; ++i) {
        Line line = Classify(ini.lines[i]);
        if (line.kind == Kind::Entry) unique.Add(line.name);
    }
    return std::move(unique.names);
}

// Entries come back as trimmed key=value, Other lines come back trimmed, and blank and comment
// lines are dropped.
std::vector<std::string> SectionLines(const IniText& ini, std::string_view section) {
    std::vector<std::string> lines;
    std::vector<Range> sections = FindSections(ini, section);
    if (sections.empty()) return lines;
    for (std::size_t i = sections[0].header + 1; i < sections[0].end; ++i) {
        Line line = Classify(ini.lines[i]);
        if (line.kind == Kind::Entry)
            lines.push_back(std::string(line.name) + "=" + std::string(line.value));
        else if (line.kind == Kind::Other)
            lines.emplace_back(line.name);
    }
    return lines;
}

// Copies at most size - 1 characters and always adds the NUL; "hello" into 4 bytes gives "hel" and
// returns 3.
DWORD CopyText(std::string_view text, char* buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

// "a\0b\0\0"; cut to fit with a double NUL at the end, returning size - 2.
DWORD CopyList(const std::vector<std::string>& items, char* buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    // A 1-byte buffer can hold only the NUL.
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::string all;
    for (const std::string& item : items) {
        all += item;
        all.push_back('\0');
    }
    // {"a","b"} joins to "a\0b\0", 4 bytes, so it fits whole from size 5 and returns 4.
    if (all.size() + 1 <= size) {
        std::memcpy(buffer, all.data(), all.size());
        buffer[all.size()] = '\0';
        // An empty list with room gets two NULs.
        if (all.empty() && size > 1) buffer[1] = '\0';
        return static_cast<DWORD>(all.size());
    }
    // A list cut short may end mid-name: {"ab","c"} into 5 bytes gives "ab\0\0\0" and returns 3.
    std::memcpy(buffer, all.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

// Past the last non-blank, non-comment line of a section: where a new key goes.
std::size_t InsertPoint(const IniText& ini, const Range& range) {
    // With no entries, a new key goes right after the header.
    std::size_t at = range.header + 1;
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        Kind kind = Classify(ini.lines[i]).kind;
        if (kind == Kind::Entry || kind == Kind::Other) at = i + 1;
    }
    return at;
}

void AppendSection(IniText* ini, std::string_view name) {
    // Adds one blank line before the header unless the file is empty or already ends in a blank
    // line.
    if (!ini->lines.empty() && Classify(ini->lines.back()).kind != Kind::Blank)
        ini->lines.emplace_back();
    std::string header;
    header.reserve(name.size() + 2);
    header.append(1, '[').append(name).append(1, ']');
    ini->lines.push_back(std::move(header));
}

// Removes every section of the name, with the blank and comment lines inside them; erasing from
// the back keeps the earlier ranges' indices valid.
bool DeleteSections(IniText* ini, std::string_view name) {
    std::vector<Range> sections = FindSections(*ini, name);
    for (auto it = sections.rbegin(); it != sections.rend(); ++it)
        ini->lines.erase(ini->lines.begin() + static_cast<std::ptrdiff_t>(it->header),
                         ini->lines.begin() + static_cast<std::ptrdiff_t>(it->end));
    return !sections.empty();
}

bool DeleteKey(IniText* ini, std::string_view section, std::string_view key) {
    bool changed = false;
    std::vector<Range> sections = FindSections(*ini, section);
    for (auto it = sections.rbegin(); it != sections.rend(); ++it) {
        // Walks backwards through each section from its last line, so an erase does not shift
        // lines still to be checked. Every copy of the key in every section of the name is
        // removed.
        for (std::size_t i = it->end; i-- > it->header + 1;) {
            Line line = Classify(ini->lines[i]);
            if (line.kind == Kind::Entry && SameName(line.name, key)) {
                ini->lines.erase(ini->lines.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
    return changed;
}

// Only the first section and the first key of the name are changed, and duplicates elsewhere stay.
// A false result, meaning the value is already there, lets Rewrite leave the file alone.
bool SetKey(IniText* ini, std::string_view section, std::string_view key, std::string_view value) {
    std::vector<Range> sections = FindSections(*ini, section);
    if (sections.empty()) {
        AppendSection(ini, section);
        ini->lines.push_back(std::string(key) + "=" + std::string(value));
        return true;
    }
    const Range& range = sections[0];
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        Line line = Classify(ini->lines[i]);
        if (line.kind == Kind::Entry && SameName(line.name, key)) {
            if (line.value == value) return false;
            // Keeps the key as first written.
            ini->lines[i] = std::string(line.name) + "=" + std::string(value);
            return true;
        }
    }
    std::size_t at = InsertPoint(*ini, range);
    ini->lines.insert(ini->lines.begin() + static_cast<std::ptrdiff_t>(at),
                      std::string(key) + "=" + std::string(value));
    return true;
}

// Always reports a change, so the file is rewritten even when the body is identical.
bool ReplaceSection(IniText* ini, std::string_view section, const std::vector<std::string>& body) {
    std::vector<Range> sections = FindSections(*ini, section);
    if (sections.empty()) {
        AppendSection(ini, section);
        ini->lines.insert(ini->lines.end(), body.begin(), body.end());
        return true;
    }
    const Range& range = sections[0];
    std::size_t keepTail = InsertPoint(*ini, range);  // blank lines before the next section stay
    // Comments and blank lines lying between the old entries are removed with them.
    ini->lines.erase(ini->lines.begin() + static_cast<std::ptrdiff_t>(range.header + 1),
                     ini->lines.begin() + static_cast<std::ptrdiff_t>(keepTail));
    ini->lines.insert(ini->lines.begin() + static_cast<std::ptrdiff_t>(range.header + 1),
                      body.begin(), body.end());
    return true;
}

// A reader sees the old file or the new one, never a part; a FIFO, device or
// a link to one named as the file is refused, never replaced or written into.
bool ReplaceFile(const std::string& path, const std::string& data) {
    int error = 0;
    if (!WriteUserFile(path, data, &error)) {
        errno = error;  // the caller tells why
        return false;
    }
    // The bump makes every thread's snapshots load again on their next lookup.
    ++g_writeGeneration;
    return true;
}

// Reads, changes and replaces the file under the write lock. change() returns
// whether anything changed; an unchanged file is not rewritten.
template <typename Change>
BOOL Rewrite(const char* file, Change change) {
    // In a batch the change goes only to memory and reports TRUE even if nothing changed; Commit
    // writes it out.
    if (CPrivateProfileBatch::Data* batch = Batch(file)) {
        change(&batch->ini);
        return TRUE;
    }
    std::string path = ResolvePrivateProfilePath(file);
    if (path.empty()) return FALSE;
    std::lock_guard<std::mutex> lock(g_writeMutex);
    std::string data;
    bool missing = false;
    // A missing file starts empty and is created, while any other read failure leaves the file
    // untouched.
    if (!ReadWhole(path, &data, &missing) && !missing) return FALSE;
    IniText ini = Parse(data);
    // When nothing changed, the file and the generation are both left alone.
    if (!change(&ini)) return TRUE;
    return ReplaceFile(path, Serialize(ini)) ? TRUE : FALSE;
}

// Rejects names that would break the header line; an empty name is allowed.
bool ValidSection(std::string_view name) {
    return !HasLineBreak(name) && name.find(']') == std::string_view::npos;
}

// Rejects keys that would read back as another kind of line or split differently, such as "[x",
// ";x" or "a=b".
bool ValidKey(std::string_view key) {
    return !key.empty() && !HasLineBreak(key) && key.find('=') == std::string_view::npos &&
           key[0] != '[' && key[0] != ';';
}

}  // namespace

unsigned IniFileReadsForTest() {
    return g_fileReads.load();
}

// Backslashes become slashes, and a bare name goes into the Windows folder. An existing path is
// kept as it is, even a dangling link, since lstat is used. Otherwise the folder is searched for a
// case-insensitive match, so "WIN.INI" finds "win.ini". With no match, the built path is returned,
// and a write creates the file under that spelling.
std::string ResolvePrivateProfilePath(const char* lpFileName) {
    if (!lpFileName || !*lpFileName) return {};
    std::string path(lpFileName);
    for (char& c : path)
        if (c == '\\') c = '/';
    if (path.find('/') == std::string::npos) path = GetWindowsFolder() + "/" + path;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) return path;
    std::size_t slash = path.rfind('/');
    // For a file at the root, "/x.ini" gives folder "/" and the rebuilt path avoids a double
    // slash.
    std::string dir = slash == 0 ? "/" : path.substr(0, slash);
    std::string base = path.substr(slash + 1);
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return path;
    std::string found;
    while (struct dirent* entry = ::readdir(folder)) {
        if (SameName(entry->d_name, base)) {
            found = (dir == "/" ? "" : dir) + "/" + entry->d_name;
            break;
        }
    }
    ::closedir(folder);
    return found.empty() ? path : found;
}

// Loads and indexes the file at once, then becomes this thread's innermost snapshot.
CPrivateProfileSnapshot::CPrivateProfileSnapshot(const char* lpFileName)
    : m_pData(std::make_unique<Data>()) {
    m_pData->name = lpFileName ? lpFileName : "";
    m_pData->Take();
    m_pData->outer = t_snapshot;
    t_snapshot = m_pData.get();
}

CPrivateProfileSnapshot::~CPrivateProfileSnapshot() {
    t_snapshot = m_pData->outer;
}

// Only index hits are counted; misses and reads served by a batch are not.
unsigned CPrivateProfileSnapshot::GetValuesFound() const {
    return m_pData->found;
}

std::string ReadPrivateProfileString(const char* section, const char* key, const char* def,
                                     const char* file) {
    if (section && key) {
        std::string_view found;
        if (const CPrivateProfileBatch::Data* batch = Batch(file)) {
            if (FindValue(batch->ini, Trim(section), Trim(key), &found))
                return std::string(StripQuotes(found));
        } else if (const CPrivateProfileSnapshot::Data* data = Snapshot(file)) {
            auto keys = data->index.find(Folded(Trim(section)));
            if (keys != data->index.end()) {
                auto value = keys->second.find(Folded(Trim(key)));
                if (value != keys->second.end()) {
                    ++data->found;
                    return std::string(StripQuotes(value->second));
                }
            }
        } else {
            std::string_view value;
            IniText ini = Load(file);
            if (FindValue(ini, Trim(section), Trim(key), &value))
                return std::string(StripQuotes(value));
        }
    }
    // Only trailing blanks are cut from the default, so " a " gives " a".
    std::string_view fallback = def ? def : "";
    std::size_t end = fallback.find_last_not_of(kBlanks);
    return std::string(end == std::string_view::npos ? std::string_view()
                                                     : fallback.substr(0, end + 1));
}

// startEmpty skips the load, so Commit writes only what was set during the batch.
CPrivateProfileBatch::CPrivateProfileBatch(const char* lpFileName, bool startEmpty)
    : m_pData(std::make_unique<Data>()) {
    m_pData->name = lpFileName ? lpFileName : "";
    if (!startEmpty) m_pData->ini = Load(lpFileName);
    m_pData->outer = t_batch;
    t_batch = m_pData.get();
}

CPrivateProfileBatch::~CPrivateProfileBatch() {
    t_batch = m_pData->outer;
}

// Writes the lines whole even when nothing changed. m_nError is ENOENT for a name that cannot
// resolve, the errno of a failed replace, or 0 on success.
bool CPrivateProfileBatch::Commit() {
    const std::string path = ResolvePrivateProfilePath(m_pData->name.c_str());
    m_nError = ENOENT;
    if (path.empty()) return false;
    std::lock_guard<std::mutex> lock(g_writeMutex);
    const bool ok = ReplaceFile(path, Serialize(m_pData->ini));
    m_nError = ok ? 0 : errno;
    return ok;
}

std::vector<std::string> ReadPrivateProfileKeyNames(const char* section, const char* file) {
    if (!section) return {};
    return WithIni(file, [&](const IniText& ini) { return KeyNames(ini, Trim(section)); });
}

std::vector<std::string> ReadPrivateProfileSection(const char* section, const char* file) {
    if (!section) return {};
    return WithIni(file, [&](const IniText& ini) { return SectionLines(ini, Trim(section)); });
}

// A null section lists section names and a null key lists key names, both as double-NUL lists;
// otherwise the value, or the trimmed default, is cut to fit.
DWORD GetPrivateProfileString(const char* lpAppName, const char* lpKeyName, const char* lpDefault,
                              char* lpReturnedString, DWORD nSize, const char* lpFileName) {
    if (!lpAppName) return CopyList(WithIni(lpFileName, SectionNames), lpReturnedString, nSize);
    if (!lpKeyName)
        return CopyList(
            WithIni(lpFileName, [&](const IniText& ini) { return KeyNames(ini, Trim(lpAppName)); }),
            lpReturnedString, nSize);
    return CopyText(ReadPrivateProfileString(lpAppName, lpKeyName, lpDefault, lpFileName),
                    lpReturnedString, nSize);
}

// Reads an optional sign and the leading digits and stops at the first other character. "42abc"
// gives 42, "-1" gives 0xFFFFFFFF, and "x" gives 0 rather than the default; overflow wraps modulo
// 2^32.
UINT GetPrivateProfileInt(const char* lpAppName, const char* lpKeyName, int nDefault,
                          const char* lpFileName) {
    std::string value = ReadPrivateProfileString(lpAppName, lpKeyName, "", lpFileName);
    if (value.empty()) return static_cast<UINT>(nDefault);
    std::size_t i = 0;
    bool negative = false;
    if (value[i] == '-' || value[i] == '+') negative = value[i++] == '-';
    UINT number = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        number = number * 10u + static_cast<UINT>(value[i] - '0');
    return negative ? 0u - number : number;
}

BOOL WritePrivateProfileString(const char* lpAppName, const char* lpKeyName, const char* lpString,
                               const char* lpFileName) {
    // All three null succeeds without touching anything.
    if (!lpAppName && !lpKeyName && !lpString) return TRUE;
    if (!lpAppName) return FALSE;
    std::string_view section = Trim(lpAppName);
    if (!ValidSection(section)) return FALSE;
    // A null key deletes every section of that name.
    if (!lpKeyName)
        return Rewrite(lpFileName, [&](IniText* ini) { return DeleteSections(ini, section); });
    std::string_view key = Trim(lpKeyName);
    if (!ValidKey(key)) return FALSE;
    // A null value deletes the key wherever it appears in sections of that name.
    if (!lpString)
        return Rewrite(lpFileName, [&](IniText* ini) { return DeleteKey(ini, section, key); });
    // The value must be a single line; it is stored untrimmed but read back trimmed.
    if (HasLineBreak(lpString)) return FALSE;
    return Rewrite(lpFileName, [&](IniText* ini) { return SetKey(ini, section, key, lpString); });
}

DWORD GetPrivateProfileSection(const char* lpAppName, char* lpReturnedString, DWORD nSize,
                               const char* lpFileName) {
    return CopyList(ReadPrivateProfileSection(lpAppName, lpFileName), lpReturnedString, nSize);
}

BOOL WritePrivateProfileSection(const char* lpAppName, const char* lpString,
                                const char* lpFileName) {
    if (!lpAppName) return FALSE;
    std::string_view section = Trim(lpAppName);
    if (!ValidSection(section)) return FALSE;
    if (!lpString)
        return Rewrite(lpFileName, [&](IniText* ini) { return DeleteSections(ini, section); });
    std::vector<std::string> body;
    // lpString is a double-NUL list of lines, each kept as given; a single line that would read as
    // a section header fails the whole call.
    for (const char* p = lpString; *p; p += std::strlen(p) + 1) {
        if (HasLineBreak(p) || Classify(p).kind == Kind::Section) return FALSE;
        body.emplace_back(p);
    }
    return Rewrite(lpFileName, [&](IniText* ini) { return ReplaceSection(ini, section, body); });
}

// Each name appears once, in its first spelling, as a double-NUL list.
DWORD GetPrivateProfileSectionNames(char* lpszReturnBuffer, DWORD nSize, const char* lpFileName) {
    return CopyList(WithIni(lpFileName, SectionNames), lpszReturnBuffer, nSize);
}
