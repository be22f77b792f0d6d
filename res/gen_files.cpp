/*
 * Reads and writes the generators' files as raw bytes, reporting each failure on stderr with the
 * path and a reason. A write goes first to the path plus .tmp, which is closed by its scope before
 * being renamed over the target, so a reader finds either the old file or the whole new text.
 */
#include "res/gen_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace res {

bool ReadSourceFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot open\n", path.c_str());
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

bool WriteGeneratedFile(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            std::fprintf(stderr, "%s: cannot write\n", tmp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

}  // namespace res
