#include "tests/support/scratch.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Runs before any other static initialiser of a test program, so no socket a
// global makes, and no test run by hand outside CTest, can reach past loopback.
struct GuardFirst {
    GuardFirst() { ::setenv("CORVANE_NET_SANDBOX", "loopback", 0); }
};
__attribute__((init_priority(101))) GuardFirst g_guardFirst;
}  // namespace

namespace testsupport {

static std::string ScratchRoot() {
    const char* s = std::getenv("CORVANE_TEST_SCRATCH");
    if (s && *s) return s;
    // Run by hand outside CTest: a private folder in /tmp.
    static std::string fallback =
        (fs::temp_directory_path() / ("corvane-test-" + std::to_string(::getpid()))).string();
    return fallback;
}

void PrepareScratch() {
    std::string root = ScratchRoot();
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root, ec);
    // Outside CTest nothing else set these: keep the real user's files out of reach.
    setenv("CORVANE_TEST_SCRATCH", root.c_str(), 0);
    setenv("CORVANE_REGISTRY", (root + "/registry.db").c_str(), 0);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 0);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 0);
    setenv("CORVANE_NET_SANDBOX", "loopback", 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

std::string ScratchPath(const std::string& name) {
    return ScratchRoot() + "/" + name;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

void WriteBytes(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

}  // namespace testsupport
