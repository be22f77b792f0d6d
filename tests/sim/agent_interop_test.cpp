// net-snmp's command-line tools against the agent on loopback: a peer
// nobody here wrote reads, walks and sets it, and meets its silence.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sim/agent/agent_endpoints.h"
#include "tests/sim/agent_test_mib.h"
#include "tests/support/loopback.h"
#include "tests/support/scratch.h"

namespace {

using namespace sim;
using agenttest::O;

// Only the fixed /usr/bin paths are checked; tools found elsewhere on PATH still make the tests
// skip.
bool HaveTools() {
    return ::access("/usr/bin/snmpget", X_OK) == 0 && ::access("/usr/bin/snmpwalk", X_OK) == 0 &&
           ::access("/usr/bin/snmpset", X_OK) == 0;
}

// Runs a net-snmp tool (arguments are ours, no outside text) and gives its output.
std::string RunTool(const std::string& command, int* status = nullptr) {
    // stderr is merged into the pipe so that error text such as Timeout, noSuchName or readOnly
    // lands in the returned output.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    // On popen failure a marker string is returned and *status is left as the caller set it.
    if (!pipe) return "<popen failed>";
    std::string out;
    char buf[512];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    const int rc = ::pclose(pipe);
    // The exit code when the tool exited normally; -1 when it ended any other way, such as by a
    // signal.
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

class AgentInterop : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp returns from it and skips the test body, so nothing below runs
        // without the tools.
        if (!HaveTools()) GTEST_SKIP() << "net-snmp's tools (package snmp) are not installed";
        // No MIB files, no user configuration, persistent files in our scratch folder.
        ::setenv("MIBS", "", 1);
        // Made here, so the tools do not announce making them.
        ::mkdir(testsupport::ScratchPath("snmp").c_str(), 0700);
        ::mkdir(testsupport::ScratchPath("snmp/cert_indexes").c_str(), 0700);
        ::setenv("SNMP_PERSISTENT_DIR", testsupport::ScratchPath("snmp").c_str(), 1);
        ::setenv("SNMPCONFPATH", testsupport::ScratchPath("snmp").c_str(), 1);
        m_agent = agenttest::MakeAgent();
        m_endpoint = std::make_unique<AgentUdpEndpoint>(m_agent);
        m_ip = testsupport::LoopbackAddress(2);
        // Base port + 1, so this agent does not take the same port as the UDP endpoint test.
        ASSERT_EQ(0, m_endpoint->Start(m_ip, testsupport::LoopbackPortBase() + 1));
        // The target uses the port the endpoint reports, not the one requested.
        m_target = m_ip + ":" + std::to_string(m_endpoint->Port());
    }

    std::string Tool(const std::string& tool, const std::string& community, const std::string& args,
                     int* status = nullptr) {
        // SNMPv1, numeric OIDs in output, no retries and a one-second timeout, so a silent agent
        // sees exactly one request and the tool gives up after about a second.
        return RunTool(tool + " -v1 -c " + community + " -On -r 0 -t 1 " + m_target + " " + args,
                       status);
    }

    std::shared_ptr<SimAgent> m_agent;
    std::unique_ptr<AgentUdpEndpoint> m_endpoint;
    std::string m_ip, m_target;
};

TEST_F(AgentInterop, SnmpgetReadsEverySyntax) {
    struct Case {
        const char* oid;
        const char* line;
    } cases[] = {
        {"1.3.6.1.2.1.1.5.0", ".1.3.6.1.2.1.1.5.0 = STRING: \"PS-1\""},
        {"1.3.6.1.2.1.1.2.0", ".1.3.6.1.2.1.1.2.0 = OID: .1.3.6.1.4.1.4242.1"},
        {"1.3.6.1.2.1.1.3.0", ".1.3.6.1.2.1.1.3.0 = Timeticks: (12345) 0:02:03.45"},
        {"1.3.6.1.2.1.2.2.1.5.1", ".1.3.6.1.2.1.2.2.1.5.1 = Gauge32: 10000000"},
        {"1.3.6.1.4.1.4242.2.1.0", ".1.3.6.1.4.1.4242.2.1.0 = INTEGER: -7"},
        {"1.3.6.1.4.1.4242.2.2.0", ".1.3.6.1.4.1.4242.2.2.0 = IpAddress: 127.0.0.5"},
        {"1.3.6.1.4.1.4242.2.3.0", ".1.3.6.1.4.1.4242.2.3.0 = Counter32: 4294967295"},
        {"1.3.6.1.4.1.4242.2.4.0", ".1.3.6.1.4.1.4242.2.4.0 = Hex-STRING: 00 FF 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oid);
        int status = -1;
        std::string out = Tool("snmpget", "public", c.oid, &status);
        while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
        EXPECT_EQ(0, status);
        EXPECT_EQ(c.line, out);
    }
    // What went on the wire, as the agent decoded it.
    const auto log = m_agent->Requests();
    // With no retries and every get answered, each snmpget logs exactly one request.
    ASSERT_EQ(std::size(cases), log.size());
    EXPECT_EQ("public", log[0].m_message.m_community);
    EXPECT_EQ(kGetRequest, log[0].m_message.m_pdu);
    EXPECT_EQ(O("1.3.6.1.2.1.1.5.0"), log[0].m_message.m_bindings.at(0).m_oid);
    // A get request carries Null as the value of each binding.
    EXPECT_EQ(Syntax::Null, log[0].m_message.m_bindings.at(0).m_value.m_syntax);

    // A name the agent does not have: noSuchName, as net-snmp reports it.
    const std::string missing = Tool("snmpget", "public", "1.3.6.1.2.1.1.9.0");
    EXPECT_NE(std::string::npos, missing.find("noSuchName")) << missing;
}

TEST_F(AgentInterop, SnmpwalkSeesTheMibInOrderAndSnmpsetWritesAllOrNothing) {
    // Walks the system subtree with GetNext until an answer falls outside it.
    const std::string walk = Tool("snmpwalk", "public", "1.3.6.1.2.1.1");
    std::vector<std::string> oids;
    for (std::size_t start = 0; start < walk.size();) {
        const std::size_t end = walk.find('\n', start);
        const std::string line = walk.substr(start, end - start);
        // The OID is the text up to the first space; empty lines are skipped.
        if (!line.empty()) oids.push_back(line.substr(0, line.find(' ')));
        // A last line without a newline is taken whole by substr and then ends the loop.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const std::vector<std::string> expect = {".1.3.6.1.2.1.1.1.0", ".1.3.6.1.2.1.1.2.0",
                                             ".1.3.6.1.2.1.1.3.0", ".1.3.6.1.2.1.1.4.0",
                                             ".1.3.6.1.2.1.1.5.0"};
    // The agent's next entry after 1.3.6.1.2.1.1.5.0 lies outside the subtree, so the walk stops
    // after five OIDs, in numeric order.
    EXPECT_EQ(expect, oids) << walk;

    int status = -1;
    // Both bindings go in one set request with the set community.
    Tool("snmpset", "private", "1.3.6.1.2.1.1.5.0 s NEW-NAME 1.3.6.1.4.1.4242.2.1.0 i 99", &status);
    EXPECT_EQ(0, status);
    EXPECT_EQ("NEW-NAME", m_agent->Mib().Get(O("1.3.6.1.2.1.1.5.0"))->m_value.m_octets);
    EXPECT_EQ(99, m_agent->Mib().Get(O("1.3.6.1.4.1.4242.2.1.0"))->m_value.m_integer);

    // The second binding is read-only: nothing is written, and the tool names it.
    const std::string refused =
        Tool("snmpset", "private", "1.3.6.1.2.1.1.5.0 s OTHER 1.3.6.1.2.1.1.1.0 s x", &status);
    // A refused set makes the tool exit with a nonzero status.
    EXPECT_NE(0, status);
    EXPECT_NE(std::string::npos, refused.find("readOnly")) << refused;
    EXPECT_NE(std::string::npos, refused.find(".1.3.6.1.2.1.1.1.0")) << refused;
    // The first binding was writable, yet its old value stays, because the read-only second
    // binding failed the whole request.
    EXPECT_EQ("NEW-NAME", m_agent->Mib().Get(O("1.3.6.1.2.1.1.5.0"))->m_value.m_octets);
}

TEST_F(AgentInterop, AWrongCommunityGetsNoAnswer) {
    int status = -1;
    const std::string out = Tool("snmpget", "wrong", "1.3.6.1.2.1.1.5.0", &status);
    EXPECT_NE(0, status);
    // With no answer and no retries the tool reports a timeout.
    EXPECT_NE(std::string::npos, out.find("Timeout")) << out;
    ASSERT_EQ(1u, m_agent->Requests().size());
    EXPECT_EQ("wrong", m_agent->Requests()[0].m_message.m_community);
    // The request is still logged, with its community, but marked unanswered.
    EXPECT_FALSE(m_agent->Requests()[0].m_answered);
}

}  // namespace
