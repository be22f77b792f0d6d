#pragma once
// Reads the text form of the string table (see strings.txt). Shared by the
// build-time generator and the tests, so both read the file the same way.

#include <string>
#include <vector>

namespace res {

struct ParsedString {
    unsigned int id = 0;
    std::string text;  // escapes resolved; UTF-8 bytes as written
    int line = 0;      // 1-based line of the source file
};

// Parses the whole file. On success fills out (sorted by id) and returns true.
// On the first bad line returns false with error "<line>: <reason>".
bool ParseStringTable(const std::string& source, std::vector<ParsedString>& out,
                      std::string& error);

// The C++ source of a table named symbol (type res::StringEntry[], plus
// <symbol>Size), from entries sorted by id.
std::string EmitStringTable(const std::vector<ParsedString>& entries, const std::string& symbol);

}  // namespace res
