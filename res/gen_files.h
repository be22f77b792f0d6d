#pragma once
// File reading and writing of the build-time generators (string table, help
// pages). Failures are said on stderr in the compilers' "file: reason" form.

#include <string>

namespace res {

// The whole file; false (and said) when it cannot be opened.
bool ReadSourceFile(const std::string& path, std::string& text);
// Written beside the target and renamed, so a failed run leaves no half file.
bool WriteGeneratedFile(const std::string& path, const std::string& text);

}  // namespace res
