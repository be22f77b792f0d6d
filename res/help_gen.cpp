// Build-time generator: res/help/*.txt -> the help pages beside the program.
// Usage: <out dir> <in.txt>... One page per help context a file names, and
// the contents. Errors name the file and line, as compilers do, and fail the
// build, so a page that quotes a message the string table lacks never ships.

#include <cstdio>
#include <filesystem>
#include <map>

#include "res/gen_files.h"
#include "res/help_page.h"
#include "res/string_table.h"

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
        std::string text;
        if (!res::ReadSourceFile(argv[a], text)) return 1;
        res::HelpSource page;
        std::string error;
        if (!res::ParseHelpSource(text, lookup, page, error)) {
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
    for (const res::HelpSource& page : pages)
        for (unsigned int context : page.contexts)
            if (!res::WriteGeneratedFile((outDir / res::HelpPageName(context)).string(),
                                         res::HelpPageHtml(page)))
                return 1;
    return res::WriteGeneratedFile((outDir / res::HelpContentsName()).string(),
                                   res::HelpContentsHtml(*contents, pages))
               ? 0
               : 1;
}
