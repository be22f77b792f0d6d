// Build-time generator: strings*.txt -> C++ table.
// Usage: <out.cpp> <symbol> <in.txt>... Several inputs form one table, so each
// area of the program keeps its texts in a file of its own.
// Errors name the file and line, in the form compilers use, and fail the build.

#include <algorithm>
#include <cstdio>
#include <map>

#include "res/gen_files.h"
#include "res/string_table_parse.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <out.cpp> <symbol> <strings.txt>...\n", argv[0]);
        return 2;
    }
    std::vector<res::ParsedString> entries;
    std::map<unsigned int, std::string> where;  // id -> "file:line" of its first definition
    for (int a = 3; a < argc; ++a) {
        std::string text;
        if (!res::ReadSourceFile(argv[a], text)) return 1;
        std::vector<res::ParsedString> part;
        std::string error;
        if (!res::ParseStringTable(text, part, error)) {
            std::fprintf(stderr, "%s:%s\n", argv[a], error.c_str());
            return 1;
        }
        for (auto& e : part) {
            std::string here = std::string(argv[a]) + ":" + std::to_string(e.line);
            auto [it, fresh] = where.emplace(e.id, here);
            if (!fresh) {
                std::fprintf(stderr, "%s: duplicate string id %u (first at %s)\n", here.c_str(),
                             e.id, it->second.c_str());
                return 1;
            }
            entries.push_back(std::move(e));
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const res::ParsedString& a, const res::ParsedString& b) { return a.id < b.id; });

    return res::WriteGeneratedFile(argv[1], res::EmitStringTable(entries, argv[2])) ? 0 : 1;
}
