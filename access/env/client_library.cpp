/*
 * Resolves a client library's path: the environment variable's value first, otherwise fileName
 * beside the running program.
 */
#include "access/env/client_library.h"

#include <cstdlib>
#include <filesystem>

#include "platform/launch/launch.h"

std::string FindClientLibrary(const char* environmentVariable, const char* fileName) {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv(environmentVariable); env && *env) {
        std::error_code ec;
        // The error_code makes a failed check count as not a directory. Any other value is
        // returned unchecked.
        if (fs::is_directory(env, ec)) return (fs::path(env) / fileName).string();
        return env;
    }
    const std::string self = OwnExecutablePath();
    if (self.empty()) return {};
    return (fs::path(self).parent_path() / fileName).string();
}
