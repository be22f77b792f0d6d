// Build-time generator: strings.txt -> C++ table. Usage: <in.txt> <out.cpp> <symbol>.
// Errors name the file and line, in the form compilers use, and fail the build.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "res/string_table_parse.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <strings.txt> <out.cpp> <symbol>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot open\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();

    std::vector<res::ParsedString> entries;
    std::string error;
    if (!res::ParseStringTable(text.str(), entries, error)) {
        std::fprintf(stderr, "%s:%s\n", argv[1], error.c_str());
        return 1;
    }
    // Written beside the target and renamed, so a failed run leaves no table behind.
    std::string tmp = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << res::EmitStringTable(entries, argv[3]);
        if (!out) {
            std::fprintf(stderr, "%s: cannot write\n", tmp.c_str());
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, argv[2], ec);
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", argv[2], ec.message().c_str());
        return 1;
    }
    return 0;
}
