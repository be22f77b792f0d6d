/*
 * Starts other processes with posix_spawnp, each in a new session, and makes sure each one is
 * waited for so it leaves no zombie. Fire-and-forget launches hand the pid to a detached thread
 * that blocks in waitpid. The opener for addresses and documents returns its pid in an
 * OpenerProcess instead; the caller either polls it with OpenerEnded or gives it up with
 * ReapWhenEnded. Addresses must carry one of three schemes, and documents are made absolute paths
 * before the opener sees them.
 */
#include "platform/launch/launch.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

// Passed to posix_spawnp so each child inherits this process's current environment.
extern char** environ;

namespace {

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

std::string Opener() {
    const char* s = std::getenv("CORVANE_URL_OPENER");
    // An empty CORVANE_URL_OPENER counts as unset and falls back to xdg-open.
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

// Starts argv in a session of its own (closing our terminal does not end it).
bool Spawn(const std::vector<std::string>& argv, pid_t* started, std::string* error) {
    if (argv.empty() || argv[0].empty()) {
        SetError(error, "no program given");
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // posix_spawnp takes char* const[]. The strings stay alive in argv for the whole call.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    int rc = posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        // posix_spawnp returns the error number itself rather than setting errno.
        SetError(error, argv[0] + ": " + std::strerror(rc));
        return false;
    }
    *started = pid;
    return true;
}

void ReapInBackground(pid_t pid) {
    std::thread([pid] {
        int status = 0;
        // Retries only on EINTR. Without this wait, the ended child would stay a zombie.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

bool StartOpener(const std::string& target, OpenerProcess* opener, std::string* error) {
    OpenerProcess started;
    started.program = Opener();
    if (!Spawn({started.program, target}, &started.pid, error)) return false;
    *opener = started;
    return true;
}

}  // namespace

std::string FindProgramOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    // A name with a slash is never searched. An unset PATH also gives "".
    if (name.empty() || name.find('/') != std::string::npos || !path) return {};
    std::string dirs = path;
    size_t start = 0;
    // The <= visits the segment after the last colon, and empty segments are skipped rather than
    // meaning the current directory. For example, PATH "/bin:" tries "/bin", skips "", and the
    // loop ends at start 6.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            const std::string candidate = dir + "/" + name;
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec) &&
                access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

bool LaunchProgram(const std::vector<std::string>& argv, std::string* error) {
    pid_t pid = -1;
    if (!Spawn(argv, &pid, error)) return false;
    // The pid goes to the background thread; the caller never sees it.
    ReapInBackground(pid);
    return true;
}

bool StartOpenUrl(const std::string& url, OpenerProcess* opener, std::string* error) {
    if (!HasScheme(url, "http://") && !HasScheme(url, "https://") && !HasScheme(url, "mailto:")) {
        SetError(error, "not an http, https or mailto address: " + url);
        return false;
    }
    return StartOpener(url, opener, error);
}

bool StartOpenDocument(const std::string& path, OpenerProcess* opener, std::string* error) {
    std::error_code ec;
    // canonical fails for a path that does not exist and resolves symlinks.
    auto full = std::filesystem::canonical(path, ec);
    if (ec || !std::filesystem::is_regular_file(full, ec)) {
        SetError(error, "no such file: " + path);
        return false;
    }
    // An absolute path: never mistaken for an option of the opener.
    return StartOpener(full.string(), opener, error);
}

bool OpenerEnded(const OpenerProcess& opener, bool* ok, std::string* error) {
    int status = 0;
    pid_t done = -1;
    do {
        done = waitpid(opener.pid, &status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    // 0 from WNOHANG means the handler is still running.
    if (done == 0) return false;
    if (done < 0) {
        // Reaped elsewhere (a SIGCHLD handler of a library): no answer to be had.
        *ok = true;
        return true;
    }
    *ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!*ok)
        SetError(error, opener.program + ": failed (status " +
                            std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
    return true;
}

void ReapWhenEnded(const OpenerProcess& opener) {
    if (opener.pid > 0) ReapInBackground(opener.pid);
}

std::string OwnExecutablePath() {
    char self[PATH_MAX];
    // readlink writes no terminating NUL, so the length n bounds the string.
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
    // The given args follow this program's path, which becomes argv[0].
    argv.insert(argv.end(), args.begin(), args.end());
    return LaunchProgram(argv, error);
}
