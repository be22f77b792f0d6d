// Build-time generator: res/help/*.txt -> the help pages beside the program.
// Usage: <out dir> <in.txt>... One page per help context a file names, and
// the contents. Errors name the file and line, as compilers do, and fail the
// build, so a page that quotes a message the string table lacks never ships.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "res/help_page.h"
#include "res/string_table.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    // Written beside the target and renamed, so a failed run leaves no half page.
    const std::filesystem::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <out dir> <help.txt>...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    std::vector<res::HelpSource> pages;
    std::optional<res::HelpSource> contents;
    std::map<unsigned int, std::string> where;  // context -> file that gives it
    const res::HelpMessageLookup lookup = [](unsigned int id) { return LoadString(id); };
    for (int a = 2; a < argc; ++a) {
        std::ifstream in(argv[a], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot open\n", argv[a]);
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        res::HelpSource page;
        std::string error;
        if (!res::ParseHelpSource(text.str(), lookup, page, error)) {
            std::fprintf(stderr, "%s:%s\n", argv[a], error.c_str());
            return 1;
        }
        if (page.contents) {
            if (contents) {
                std::fprintf(stderr, "%s: a second contents page\n", argv[a]);
                return 1;
            }
            contents = std::move(page);
            continue;
        }
        for (unsigned int context : page.contexts) {
            auto [it, fresh] = where.emplace(context, argv[a]);
            if (!fresh) {
                std::fprintf(stderr, "%s: context %u is already in %s\n", argv[a], context,
                             it->second.c_str());
                return 1;
            }
        }
        pages.push_back(std::move(page));
    }
    if (!contents) {
        std::fprintf(stderr, "%s: no contents page among the help files\n", argv[0]);
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    for (const res::HelpSource& page : pages) {
        for (unsigned int context : page.contexts) {
            if (!WriteFile(outDir / res::HelpPageName(context), res::HelpPageHtml(page))) {
                std::fprintf(stderr, "%s: cannot write\n", (outDir / res::HelpPageName(context)).c_str());
                return 1;
            }
        }
    }
    if (!WriteFile(outDir / res::HelpContentsName(), res::HelpContentsHtml(*contents, pages))) {
        std::fprintf(stderr, "%s: cannot write\n", (outDir / res::HelpContentsName()).c_str());
        return 1;
    }
    return 0;
}
