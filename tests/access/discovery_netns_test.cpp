// Real broadcast, directed broadcast and multicast, inside a network
// namespace of the test's own: the outer test records its namespace, then
// runs this program again under `unshare -n`, where a veth pair is made and
// the guard runs in netns mode. Nothing leaves the new namespace. Where
// namespaces cannot be made the outer test skips with a message.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "access/discovery/discovery_settings.h"
#include "access/discovery/ip_search_list.h"
#include "platform/core/message_queue.h"
#include "platform/core/wait.h"
#include "platform/net/send_guard.h"
#include "platform/net/winsock.h"
#include "res/message_ids.h"
#include "sim/farm.h"
#include "tests/access/search_fixture.h"

extern char** environ;

namespace {

constexpr const char* kInner = "CORVANE_NETNS_INNER";
constexpr uint16_t kPort = 4201;  // the namespace is ours: the real port is free

std::string ReadLink(const char* path) {
    char buffer[512];
    const ssize_t n = ::readlink(path, buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// Runs argv (no shell); the exit status, or -1.
int RunProgram(const std::vector<std::string>& args, char** env = environ, bool quiet = false) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Inside() {
    const char* inner = std::getenv(kInner);
    return inner && std::strcmp(inner, "1") == 0;
}

}  // namespace

TEST(DiscoveryNetns, RealBroadcastsInOwnNamespace) {
    if (Inside()) GTEST_SKIP() << "outer harness";
    // The probe makes a namespace with a veth pair, as the inner test will.
    if (::geteuid() != 0 || RunProgram({"unshare", "-n", "ip", "link", "add", "cvp0", "type",
                                        "veth", "peer", "name", "cvp1"},
                                       environ, true) != 0)
        GTEST_SKIP() << "network namespaces with a veth pair cannot be made here (needs root, "
                        "unshare -n and ip)";
    const std::string self = ReadLink("/proc/self/exe");
    const std::string ns = ReadLink("/proc/self/ns/net");
    ASSERT_FALSE(self.empty());
    ASSERT_FALSE(ns.empty());
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("CORVANE_NET_SANDBOX=", 0) == 0 ||
            entry.rfind("CORVANE_NETNS_HOST=", 0) == 0 ||
            entry.rfind(std::string(kInner) + "=", 0) == 0)
            continue;
        envText.push_back(entry);
    }
    envText.push_back("CORVANE_NET_SANDBOX=netns");
    envText.push_back("CORVANE_NETNS_HOST=" + ns);
    envText.push_back(std::string(kInner) + "=1");
    std::vector<char*> env;
    for (auto& entry : envText) env.push_back(entry.data());
    env.push_back(nullptr);
    EXPECT_EQ(RunProgram({"unshare", "-n", "--", self, "--gtest_filter=DiscoveryNetnsInner.*"},
                         env.data()),
              0);
}

class DiscoveryNetnsInner : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Inside()) GTEST_SKIP() << "runs only inside the namespace the outer test makes";
        // Every step is checked: a failure here ends the test before any send.
        const std::vector<std::vector<std::string>> setup = {
            {"ip", "link", "set", "lo", "up"},
            {"ip", "link", "add", "cv0", "type", "veth", "peer", "name", "cv1"},
            {"ip", "addr", "add", "10.77.0.1/24", "dev", "cv0"},
            {"ip", "addr", "add", "10.77.0.2/24", "dev", "cv1"},
            {"ip", "addr", "add", "10.77.0.3/24", "dev", "cv1"},
            {"ip", "addr", "add", "10.77.0.4/24", "dev", "cv1"},
            {"ip", "link", "set", "cv0", "up"},
            {"ip", "link", "set", "cv1", "up"},
            {"ip", "route", "add", "default", "dev", "cv0"},
        };
        for (const auto& step : setup)
            ASSERT_EQ(RunProgram(step), 0) << step[1] << " " << step[2] << " " << step.back();
        ASSERT_EQ(ws::CurrentNetSandbox(), ws::NetSandbox::Netns);
        ASSERT_TRUE(ws::NamespaceIsolated());
        ws::WSADATA data;
        ASSERT_EQ(ws::WSAStartup(ws::MAKEWORD(1, 1), &data), 0);
        g_nDiscoveryPort = kPort;
    }
    void TearDown() override {
        if (Inside()) ws::WSACleanup();
    }
};

TEST_F(DiscoveryNetnsInner, BroadcastDirectedBroadcastAndMulticast) {
    sim::SimFarm::Options options;
    options.port = kPort;
    options.sharedAddress = "0.0.0.0";
    options.multicastGroup = "233.252.0.1";
    // Joined where the request leaves: the stack loops the group back to
    // members on the sending interface, with the time-to-live as sent.
    options.multicastInterface = "10.77.0.1";
    sim::SimFarm farm(options);
    for (int host = 2; host <= 4; ++host) farm.AddUnit("10.77.0." + std::to_string(host));
    ASSERT_TRUE(farm.Start()) << farm.Error();

    struct Row {
        CSearchSettings settings;
        const char* to;
        int ttl;  // -1: not checked
    } rows[] = {
        {{TRUE, FALSE, {}, 0}, "255.255.255.255", -1},
        {{FALSE, TRUE, {"10.77.0.255<DB>"}, 0}, "10.77.0.255", -1},
        {{FALSE, TRUE, {"Multicast<4>"}, 0}, "233.252.0.1", 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.to);
        for (size_t u = 0; u < farm.Size(); ++u) farm.Unit(u).ClearRequests();
        testdiscovery::MainFrame frame;
        CIpSearchList list(frame.GetSafeHwnd());
        list.StartSearch(row.settings);
        ASSERT_TRUE(frame.WaitDone(20000));
        list.StopSearch();
        EXPECT_EQ(frame.HwAddresses().size(), 3u);
        for (const auto& r : frame.records) {
            const std::string ip = r->GetColumnText(COL_IP_ADDRESS);
            EXPECT_EQ(ip.rfind("10.77.0.", 0), 0u) << ip;
        }
        for (size_t u = 0; u < farm.Size(); ++u) {
            const auto requests = farm.Unit(u).Requests();
            ASSERT_FALSE(requests.empty());
            EXPECT_EQ(requests[0].to, row.to);
            EXPECT_EQ(requests[0].from, "10.77.0.1");
            if (row.ttl >= 0) {
                EXPECT_EQ(requests[0].ttl, row.ttl);
            }
        }
    }
}
