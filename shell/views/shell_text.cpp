/*
 * Loads shell strings, giving "" for an id the table lacks, and fills each %s or %i in a pattern
 * with the next argument.
 */
#include "shell/views/shell_text.h"

#include "res/string_table.h"

std::string ShellText(UINT id) {
    return LoadString(id).value_or(std::string());
}

std::string FormatText(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() &&
            (pattern[i + 1] == 's' || pattern[i + 1] == 'i')) {
            // A place with no argument left becomes empty, and extra arguments are ignored.
            if (next < args.size()) out += args[next++];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}
