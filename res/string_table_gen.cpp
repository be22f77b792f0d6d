// Build-time generator: strings*.txt -> C++ table.
// Usage: <out.cpp> <symbol> <in.txt>... Several inputs form one table, so each
// area of the program keeps its texts in a file of its own.
// Errors name the file and line, in the form compilers use, and fail the build.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "res/string_table_parse.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <out.cpp> <symbol> <strings.txt>...\n", argv[0]);
        return 2;
    }
    std::vector<res::ParsedString> entries;
    std::map<unsigned int, std::string> where;  // id -> "file:line" of its first definition
    for (int a = 3; a < argc; ++a) {
        std::ifstream in(argv[a], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot open\n", argv[a]);
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        std::vector<res::ParsedString> part;
        std::string error;
        if (!res::ParseStringTable(text.str(), part, error)) {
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

    const char* outPath = argv[1];
    // Written beside the target and renamed, so a failed run leaves no table behind.
    std::string tmp = std::string(outPath) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << res::EmitStringTable(entries, argv[2]);
        if (!out) {
            std::fprintf(stderr, "%s: cannot write\n", tmp.c_str());
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, outPath, ec);
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", outPath, ec.message().c_str());
        return 1;
    }
    return 0;
}
