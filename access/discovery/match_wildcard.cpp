/*
 * Compares text with a '*' pattern after cutting both to 127 characters and upper-casing them; a
 * mismatch behind a star restarts the pattern just after the last star seen.
 */
#include "access/discovery/match_wildcard.h"

#include <cctype>

namespace {

constexpr std::size_t kMatchLength = 127;

std::string Upper(const std::string& s) {
    std::string out = s.substr(0, kMatchLength);
    // The cast to unsigned char keeps toupper defined for characters above 127.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

int MatchWildcard(const std::string& text, const std::string& pattern) {
    const std::string t = Upper(text);
    const std::string p = Upper(pattern);
    std::size_t ti = 0, pi = 0;
    bool starSeen = false;
    std::size_t restart = 0;
    std::size_t mismatches = 0;
    for (;;) {
        // The pattern running out while text remains is not caught here: it falls through as a
        // mismatch below.
        if (ti == t.size()) return pi == p.size() ? 0 : 1;
        if (pi < p.size() && p[pi] == '*') {
            starSeen = true;
            restart = ++pi;
            continue;
        }
        if (pi < p.size() && p[pi] == t[ti]) {
            ++ti;
            ++pi;
            continue;
        }
        if (!starSeen) return 1;
        // Each mismatch moves the resume point one further, so this ends.
        pi = restart;
        ti = ++mismatches;
    }
}
