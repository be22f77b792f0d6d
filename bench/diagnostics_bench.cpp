// ReadStatus of the diagnostics sheet against a fully featured simulated unit
// with 50 rows in its TCP connection table: the requests it sends beside the
// fewest the groups allow (each group's level Get, then its variables, 17 in
// the first request and at most 32 in each after, and one GetNext per
// connection row plus the one that ends the walk), its wall time, and a
// replay of the same requests over a plain socket after each read. The goal
// is the wall time over the replay, as for the configuration sheet's load: a
// request here carries up to 32 bindings, so one Get of sysName (the agent's
// round trip, printed too) is no measure of it. Exits non-zero when the goal
// is missed or a read failed.

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "access/env/please_wait_dlg.h"
#include "access/groups/ether_talk_port_group.h"
#include "access/session/mib_settings.h"
#include "bench/round_trip.h"
#include "config/diagnostics/diagnostics_prop_sheet.h"
#include "platform/core/qt_bridge.h"
#include "sim/agent/agent_ber.h"
#include "sim/mib/device_unit.h"
#include "tests/support/loopback.h"

namespace {

// The client layer's cost over the bare exchanges, as for the sheet's load.
constexpr double kGoal = 1.5;

using benchsupport::Clock;
using benchsupport::Median;
using benchsupport::Micros;
using benchsupport::RawRoundTrips;
constexpr int kConnectionRows = 50;

// Requests for n variables: 17 in the first, at most 32 in each after.
size_t Chunks(int n) {
    if (n <= 0) return 0;
    if (n <= CMibGroup::kFirstRequest) return 1;
    return 1 + static_cast<size_t>((n - CMibGroup::kFirstRequest + 31) / 32);
}

int Included(const CMibGroup& g) {
    int n = 0;
    for (int i = 0; i < g.GetVariableCount(); ++i)
        if (!g.IsExcluded(i)) ++n;
    return n;
}

// A group with a level variable: its level Get, then its variables.
size_t WithLevel(const CMibGroup& g) {
    return 1 + Chunks(Included(g));
}

size_t Minimum(CDiagnosticsPropSheet& sheet, int etherTalkPorts) {
    size_t n = 0;
    CPortsGroup& ports = sheet.m_printerPage.Model().m_group;
    n += WithLevel(ports);
    int count = 0;
    ports.GetPortCount(count);
    for (int p = 0; p < count; ++p)
        if (CPortEntryGroup* port = ports.GetPortGroup(p)) n += WithLevel(*port);
    n += WithLevel(sheet.m_printServerPage.Model().m_group);
    CNetworkStatusModel& network = sheet.m_networkPage.Model();
    n += WithLevel(network.m_list);
    if (network.m_list.GetTable() != nullptr) n += Chunks(Included(*network.m_list.GetTable()));
    if (network.m_pTcpIp) n += WithLevel(*network.m_pTcpIp) + kConnectionRows + 1;
    if (network.m_pLanManager) n += WithLevel(*network.m_pLanManager);
    if (network.m_pEtherTalk) {
        n += WithLevel(*network.m_pEtherTalk);
        for (int p = 0; p < etherTalkPorts; ++p) n += WithLevel(CEtherTalkPortGroup(p));
    }
    n += Chunks(Included(sheet.m_systemPage.Model().m_group));  // MIB-II: no level
    n += WithLevel(sheet.m_techSupportPage.Model().m_group);
    n += WithLevel(sheet.m_statisticsPage.Model().m_group);
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("CORVANE_NET_SANDBOX", "loopback", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    InstallQtBridge();
    if (SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr) != 1) {
        std::printf("engine did not start\n");
        return 1;
    }
    auto profile = sim::FindProfile("full");
    for (int i = 0; i < kConnectionRows; ++i)
        profile->tcpConnections.push_back(
            {5, "0.0.0.0", 9100 + i % 3,
             "10.1." + std::to_string(i / 200) + "." + std::to_string(i % 200 + 1), 1024 + i});
    const std::string address = testsupport::LoopbackAddress(2);
    sim::CSimDeviceUnit unit(*profile, address);
    std::string error;
    if (!unit.Start(&error)) {
        std::printf("unit did not start: %s\n", error.c_str());
        return 1;
    }
    g_strEnterpriseOid = profile->enterprise;
    CPleaseWaitDlg wait(0, TRUE);
    CSnmpTarget target = benchsupport::UnitTarget(address, &wait);

    constexpr int kReads = 20;
    std::vector<double> readMs, roundTripUs, replayMs;
    size_t requests = 0, minimum = 0;
    int failures = 0;
    for (int i = 0; i < kReads; ++i) {
        unit.Agent().ClearRequests();
        CDiagnosticsPropSheet sheet("Status - " + address);
        const auto start = Clock::now();
        if (sheet.ReadStatus(&target, 0, "bench", 0) != 0) ++failures;
        readMs.push_back(Micros(start, Clock::now()) / 1000.0);
        requests = unit.Agent().Requests().size();
        minimum = Minimum(sheet, profile->etherTalkPorts);
        replayMs.push_back(benchsupport::Replay(address, unit.Agent().Requests()));
        // The agent's round trip between the reads, so both see the same load.
        auto trips = RawRoundTrips(address, 20);
        roundTripUs.insert(roundTripUs.end(), trips.begin(), trips.end());
    }
    const double trip = Median(roundTripUs);
    const double read = Median(readMs);
    std::printf("diagnostics_read_status_requests %zu\n", requests);
    std::printf("diagnostics_read_status_minimum_requests %zu\n", minimum);
    std::printf("diagnostics_read_status_connection_rows %d\n", kConnectionRows);
    std::printf("diagnostics_read_status_median_ms %.2f\n", read);
    std::printf("agent_round_trip_median_us %.1f\n", trip);
    const double replay = Median(replayMs);
    const double ratio = replay > 0 ? read / replay : 0;
    std::printf("diagnostics_replay_median_ms %.2f\n", replay);
    std::printf("diagnostics_goal_ms %.2f (%.1f x replay)\n", kGoal * replay, kGoal);
    std::printf("diagnostics_over_replay %.2f (read / replay; goal <= %.1f)\n", ratio, kGoal);
    std::printf("diagnostics_read_failures %d\n", failures);
    unit.Stop();
    SnmpCleanup();
    RemoveQtBridge();
    const bool met = failures == 0 && ratio > 0 && ratio <= kGoal;
    if (!met) std::printf("goal missed\n");
    return met ? 0 : 1;
}
