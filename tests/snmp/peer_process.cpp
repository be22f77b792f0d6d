/*
 * Starts, watches and ends the outside programs the SNMP tests talk to. StartProcess forks and
 * runs a program by full path, with the caller's environment entries laid over the current
 * environment and standard output and error wired to a given descriptor. RunProcess builds on it
 * to collect a program's output through a pipe under a deadline, and EndProcess ends a child with
 * SIGTERM, then SIGKILL. FindProgram supplies the full paths that execve needs. CSnmpd combines
 * these to run snmpd from a private folder and waits until the agent answers.
 */
#include "tests/snmp/peer_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

extern char** environ;

namespace snmptest {

namespace {

// The pointers point into strings, so that vector must not change until execve. The trailing null
// ends the list as execve expects.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// Copies the current environment, except entries whose NAME= prefix matches one in extra, then
// appends extra. With extra HOME=/x, an entry HOME=/root is dropped but HOMEDIR=... stays, because
// the '=' is part of the compared prefix.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& x : extra)
            replaced |= entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

}  // namespace

pid_t StartProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                   int outFd, int keepFd) {
    if (argv.empty()) return -1;
    // Every vector is built before fork, so the child does no allocation of its own before execve.
    std::vector<std::string> env = MergedEnvironment(extraEnv);
    std::vector<std::string> args = argv;
    std::vector<char*> argp = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    const pid_t pid = ::fork();
    // The parent gets the child's pid, or -1 from a failed fork, and returns here; only the child
    // continues.
    if (pid != 0) return pid;
    // A test that dies leaves no peer behind.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Standard input reads /dev/null. Output and error go to outFd, or also to /dev/null when
    // outFd is negative.
    const int devnull = ::open("/dev/null", O_RDWR);
    ::dup2(devnull, 0);
    ::dup2(outFd >= 0 ? outFd : devnull, 1);
    ::dup2(outFd >= 0 ? outFd : devnull, 2);
    // Clearing the descriptor flags removes close-on-exec, so keepFd is inherited by the new
    // program.
    if (keepFd >= 0) ::fcntl(keepFd, F_SETFD, 0);
    ::execve(argp[0], argp.data(), envp.data());
    ::_exit(127);
}

// Asks the child to end with SIGTERM and polls every 20 ms for up to about a second, then kills
// and reaps it. pid becomes -1, so a second call does nothing.
void EndProcess(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 50 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (::waitpid(pid, &status, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    pid = -1;
}

std::string FindProgram(const std::string& name) {
    // PATH is searched first, then /usr/sbin and /sbin, where daemons such as snmpd often live.
    // Empty entries are skipped, and an empty string means the program was not found.
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    path += ":/usr/sbin:/sbin";
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = path.find(':', start);
        const std::string dir = path.substr(start, end == std::string::npos ? end : end - start);
        const std::string candidate = dir + "/" + name;
        if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return "";
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         int timeoutMs) {
    ProcessResult result;
    int pipeFds[2];
    // O_CLOEXEC keeps the pipe out of the program, except as the standard output and error that
    // StartProcess duplicates onto it.
    if (argv.empty() || ::pipe2(pipeFds, O_CLOEXEC) != 0) return result;
    const pid_t pid = StartProcess(argv, env, pipeFds[1]);
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool killed = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            ::kill(pid, SIGKILL);
            killed = true;
            break;
        }
        pollfd p = {pipeFds[0], POLLIN, 0};
        // A poll timeout or interruption loops back and recomputes the time left.
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char buf[4096];
        const ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
        // End of file or a read error ends collection; the child is then reaped below.
        if (n <= 0) break;
        result.output.append(buf, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // exitCode keeps its default when the child was killed at the deadline or ended by a signal.
    if (!killed && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

std::vector<std::string> NetSnmpEnvironment(const std::string& folder) {
    // Empty MIBS and MIBDIRS keep the tools from loading MIB files. The config path, persistent
    // store and HOME all live in folder, away from user settings.
    return {"MIBS=", "MIBDIRS=", "SNMPCONFPATH=" + folder,
            "SNMP_PERSISTENT_DIR=" + folder + "/persist", "HOME=" + folder};
}

// Stops the agent on destruction; EndProcess returns at once when no agent is running.
CSnmpd::~CSnmpd() {
    Stop();
}

bool CSnmpd::Start(const std::string& address, const std::string& folder, std::string* why,
                   const std::vector<std::string>& extraLines) {
    const std::string snmpd = FindProgram("snmpd");
    if (snmpd.empty()) {
        *why = "snmpd is not installed";
        return false;
    }
    ::mkdir(folder.c_str(), 0700);
    const std::string conf = folder + "/snmpd.conf";
    {
        std::ofstream out(conf);
        out << "agentAddress udp:" << address << ":161\n"
            << "rocommunity public 127.0.0.0/8\n"
            << "rwcommunity private 127.0.0.0/8\n"
            << "sysLocation corvane lab\n";
        for (const auto& line : extraLines) out << line << "\n";
    }
    // -f keeps snmpd in the foreground, so m_pid is the agent itself, and -C skips the default
    // config files so only this one is read.
    m_pid = StartProcess(
        {snmpd, "-f", "-C", "-c", conf, "-Lf", folder + "/snmpd.log", "-p", folder + "/snmpd.pid"},
        NetSnmpEnvironment(folder), -1);
    if (m_pid < 0) {
        *why = "snmpd could not be started";
        return false;
    }
    // Up once it answers; bounded.
    const std::string snmpget = FindProgram("snmpget");
    // Up to 50 tries, each an snmpget with a 0.2-second timeout and no retries, followed by a 100
    // ms pause.
    for (int i = 0; i < 50; ++i) {
        const ProcessResult r = RunProcess({snmpget, "-v1", "-c", "public", "-t", "0.2", "-r", "0",
                                            "-On", address, "1.3.6.1.2.1.1.5.0"},
                                           NetSnmpEnvironment(folder), 3000);
        if (r.exitCode == 0) return true;
        int status = 0;
        // If snmpd has already exited it is reaped here and m_pid cleared, so Stop will not signal
        // that pid.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            *why = "snmpd ended at once (see " + folder + "/snmpd.log)";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    *why = "snmpd did not answer";
    // An agent that never answered is ended before failure is reported.
    Stop();
    return false;
}

void CSnmpd::Stop() {
    EndProcess(m_pid);
}

}  // namespace snmptest
