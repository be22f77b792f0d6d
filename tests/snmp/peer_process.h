#pragma once
// Outside programs as test peers (net-snmp's agent and tools, tshark): run
// from an argument vector, never through a shell, each bounded in time.

#include <sys/types.h>

#include <string>
#include <vector>

namespace snmptest {

// The full path of a program on PATH or in /usr/sbin, or "" when absent.
std::string FindProgram(const std::string& name);

struct ProcessResult {
    int exitCode = -1;   // -1: could not start, or killed at the deadline
    std::string output;  // standard output and standard error
};

// Runs argv[0] with extra environment entries ("NAME=value"), waits at most
// timeoutMs (generous: tshark alone takes seconds to start on a loaded machine).
ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& env = {}, int timeoutMs = 60000);

// Starts argv[0] in the background with extra environment entries, its
// output to outFd (-1: /dev/null); keepFd (when not -1) stays open in it.
// The child's pid, or -1.
pid_t StartProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                   int outFd = -1, int keepFd = -1);
// Ends a started process: SIGTERM, then SIGKILL after a second; pid becomes -1.
void EndProcess(pid_t& pid);

// net-snmp's agent on address:161 with a configuration and a persistent
// folder of its own under folder.
class CSnmpd {
public:
    CSnmpd() = default;
    ~CSnmpd();
    CSnmpd(const CSnmpd&) = delete;
    CSnmpd& operator=(const CSnmpd&) = delete;
    // False with the reason in *why when it did not come up.
    // extraLines are appended to its configuration ("override -rw <oid> octet_str \"\"").
    bool Start(const std::string& address, const std::string& folder, std::string* why,
               const std::vector<std::string>& extraLines = {});
    void Stop();

private:
    pid_t m_pid = -1;
};

// The environment net-snmp's programs run with here: no MIB files loaded.
std::vector<std::string> NetSnmpEnvironment(const std::string& folder);

}  // namespace snmptest
