#include "platform/launch/launch.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace {

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

std::string Opener() {
    const char* s = std::getenv("CORVANE_URL_OPENER");
    return (s && *s) ? s : "xdg-open";
}

bool HasScheme(const std::string& url, const char* scheme) {
    size_t n = std::strlen(scheme);
    if (url.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

}  // namespace

namespace {

// Starts argv; with checkMs > 0 waits that long for it to end, and an exit
// with a failure status is a failure (the desktop opener reports a page or
// file it cannot open that way). A program still running then counts as
// started. Reaped in the background either way.
bool Spawn(const std::vector<std::string>& argv, std::string* error, int checkMs) {
    if (argv.empty() || argv[0].empty()) {
        SetError(error, "no program given");
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own session: closing our terminal does not end it.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    int rc = posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        SetError(error, argv[0] + ": " + std::strerror(rc));
        return false;
    }
    for (int waited = 0; waited < checkMs; waited += 20) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
            SetError(error, argv[0] + ": failed (status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
            return false;
        }
        if (done < 0 && errno != EINTR) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Reap it whenever it ends so no zombie stays behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

// How long an opener may take to say it failed.
constexpr int kOpenerCheckMs = 3000;

}  // namespace

std::string FindProgramOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (name.empty() || name.find('/') != std::string::npos || !path) return {};
    std::string dirs = path;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            const std::string candidate = dir + "/" + name;
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

bool LaunchProgram(const std::vector<std::string>& argv, std::string* error) {
    return Spawn(argv, error, 0);
}

bool OpenUrl(const std::string& url, std::string* error) {
    if (!HasScheme(url, "http://") && !HasScheme(url, "https://") && !HasScheme(url, "mailto:")) {
        SetError(error, "not an http, https or mailto address: " + url);
        return false;
    }
    return Spawn({Opener(), url}, error, kOpenerCheckMs);
}

bool OpenDocument(const std::string& path, std::string* error) {
    std::error_code ec;
    auto full = std::filesystem::canonical(path, ec);
    if (ec || !std::filesystem::is_regular_file(full, ec)) {
        SetError(error, "no such file: " + path);
        return false;
    }
    // An absolute path: never mistaken for an option of the opener.
    return Spawn({Opener(), full.string()}, error, kOpenerCheckMs);
}

std::string OwnExecutablePath() {
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    return std::string(self, static_cast<size_t>(n));
}

bool LaunchSelf(const std::vector<std::string>& args, std::string* error) {
    const std::string self = OwnExecutablePath();
    if (self.empty()) {
        SetError(error, "cannot find this program's own file");
        return false;
    }
    std::vector<std::string> argv{self};
    argv.insert(argv.end(), args.begin(), args.end());
    return LaunchProgram(argv, error);
}
