#pragma once
// The pattern test of the device-access lists and the display filter: '*'
// stands for any run of characters, letters compare without regard to case,
// each side within its first 127 characters.
//
// After a mismatch behind a star the text resumes at the position given by
// the number of mismatches so far, counted from the text's start (not from
// where the star was reached). Stored views and access lists were written
// against this behaviour, so it is kept: AB*BC matches ABC, and a trailing
// star needs at least one character (AB* does not match AB).

#include <string>

// 0 when text matches pattern, non-zero otherwise.
int MatchWildcard(const std::string& text, const std::string& pattern);
