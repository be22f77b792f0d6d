// Every string id the program declares or shows has a text in the compiled
// table: the IDS_ names, and the ids (numbers, or k-constants of the same
// file) handed to the message-box, error-report, wait-text and text calls.
// A merge that drops a line of strings*.txt fails here, naming the id and
// where it is used. A declaration marked "code only" is a result code.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "res/string_table.h"

namespace {

namespace fs = std::filesystem;

// Reads the file as raw bytes, so the offsets used below are offsets into the file as stored.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int LineOf(const std::string& text, std::size_t offset) {
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

// Returns the whole line that holds offset, without its newline. It is used to look for a "code
// only" mark on a declaration's line.
std::string LineAt(const std::string& text, std::size_t offset) {
    const std::size_t begin = text.rfind('\n', offset);
    const std::size_t end = text.find('\n', offset);
    const std::size_t from = begin == std::string::npos ? 0 : begin + 1;
    return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// id -> the first place that needs its text.
using Uses = std::map<unsigned long, std::string>;

// emplace keeps the first entry for an id, so an id used in many places reports only the first
// place scanned.
void Need(Uses& uses, unsigned long id, const fs::path& file, const std::string& text,
          std::size_t at, const std::string& what) {
    uses.emplace(id, file.string() + ":" + std::to_string(LineOf(text, at)) + " " + what);
}

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::size_t SkipBlanks(const std::string& text, std::size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at;
}

std::size_t WordEnd(const std::string& text, std::size_t at) {
    while (at < text.size() && IsWordChar(text[at])) ++at;
    return at;
}

// Each "<word> = <number>" whose word passes keep, with its offset.
template <class Keep, class Take>
void Assignments(const std::string& text, Keep keep, Take take) {
    // Only the start of a word is tried, and a position inside a word is stepped over.
    for (std::size_t at = 0; at < text.size();) {
        if (!IsWordChar(text[at]) || (at > 0 && IsWordChar(text[at - 1]))) {
            ++at;
            continue;
        }
        const std::size_t end = WordEnd(text, at);
        const std::string word = text.substr(at, end - at);
        std::size_t p = SkipBlanks(text, end);
        // A second = means a comparison, not an assignment, so the word is skipped.
        if (keep(word) && p < text.size() && text[p] == '=' &&
            (p + 1 >= text.size() || text[p + 1] != '=')) {
            p = SkipBlanks(text, p + 1);
            const std::size_t digits = p;
            while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) ++p;
            // The number must end at a non-word character or a u suffix. "IDS_X = 5012u" yields
            // 5012, while "kMask = 0x10" stops at the x and is ignored.
            if (p > digits && (p >= text.size() || !IsWordChar(text[p]) || text[p] == 'u'))
                take(word, std::stoul(text.substr(digits, p - digits)), at);
        }
        at = end;
    }
}

// A k followed by a capital letter, so kMax counts and key does not.
bool IsConstantName(const std::string& word) {
    return word.size() > 1 && word[0] == 'k' && std::isupper(static_cast<unsigned char>(word[1]));
}

void ScanFile(const fs::path& file, Uses& uses) {
    static const char* const kCalls[] = {"ReportError",       "ReportApp",         "AfxMessageBox",
                                         "AfxMessageBoxText", "NetWareMessageBox", "ShowPjlMessage",
                                         "MakeReport",        "SetTextId",         "Refuse",
                                         "ShellText",         "LoadString"};
    const std::string text = Slurp(file);
    std::map<std::string, unsigned long> constants;
    // Constants are collected before the calls are scanned, so a call can use a constant defined
    // further down the file.
    Assignments(text, IsConstantName,
                [&](const std::string& word, unsigned long value, std::size_t) {
                    constants.emplace(word, value);
                });
    Assignments(
        text, [](const std::string& word) { return word.rfind("IDS_", 0) == 0; },
        [&](const std::string& word, unsigned long value, std::size_t at) {
            if (LineAt(text, at).find("code only") == std::string::npos)
                Need(uses, value, file, text, at, word);
        });
    for (const char* call : kCalls) {
        const std::string name = call;
        for (std::size_t at = text.find(name); at != std::string::npos;
             at = text.find(name, at + 1)) {
            // The match must be a whole word, so the AfxMessageBox inside AfxMessageBoxText is not
            // taken as a call. The longer name is searched for on its own.
            if ((at > 0 && IsWordChar(text[at - 1])) || WordEnd(text, at) != at + name.size())
                continue;
            std::size_t p = SkipBlanks(text, at + name.size());
            if (p >= text.size() || text[p] != '(') continue;
            p = SkipBlanks(text, p + 1);
            const std::size_t end = WordEnd(text, p);
            // Only the first argument is read, and only up to its first non-word character.
            std::string argument = text.substr(p, end - p);
            if (argument.empty()) continue;
            unsigned long id = 0;
            if (std::isdigit(static_cast<unsigned char>(argument[0]))) {
                if (argument.back() == 'u') argument.pop_back();
                // A hexadecimal or any other non-decimal literal is not counted.
                if (argument.find_first_not_of("0123456789") != std::string::npos) continue;
                id = std::stoul(argument);
            } else if (auto c = constants.find(argument);
                       IsConstantName(argument) && c != constants.end()) {
                id = c->second;
            } else {
                continue;  // a variable, or a constant of another file
            }
            Need(uses, id, file, text, at, name + "(" + argument + ")");
        }
    }
}

TEST(StringIds, EveryDeclaredOrShownIdHasAText) {
    const fs::path root = CORVANE_SOURCE_ROOT;
    Uses uses;
    for (const char* folder :
         {"snmp", "access", "config", "netware", "vines", "shell", "app", "res", "platform"}) {
        // A folder missing from the source tree is skipped instead of being iterated.
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
                ScanFile(entry.path(), uses);
        }
    }
    // The scan itself works: the ids of the wait window and the error report are seen.
    ASSERT_GT(uses.size(), 300u);
    ASSERT_TRUE(uses.count(5012));
    // Each id is looked up in the compiled table, and a failure names the first place the id was
    // found.
    for (const auto& [id, where] : uses)
        EXPECT_TRUE(LoadString(static_cast<unsigned int>(id)).has_value())
            << "string " << id << " has no text: " << where;
}

}  // namespace
