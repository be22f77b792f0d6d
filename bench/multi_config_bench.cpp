// Multi-unit configuration: Apply of ten settings (seven scalar, three per
// port) to a farm of 50 simulated units, each with four ports. Prints the
// requests the units received beside the expected count (per unit a Set per
// scalar setting, one port-count Get, a Set per per-port setting), the wall
// time of the whole pass, and a replay of the same requests unit after unit
// over a plain socket, with the ratio wall / replay. The agent's round trip
// for one Get of sysName is printed too, but it is no measure of a pass: a
// Set costs the simulated unit several times a Get. Exits non-zero when the
// ratio misses its goal, a request is missing or extra, or a unit failed.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "access/env/please_wait_dlg.h"
#include "access/session/mib_settings.h"
#include "access/session/snmp_session.h"
#include "access/session/snmp_target.h"
#include "bench/round_trip.h"
#include "config/multi/multi_config_list.h"
#include "sim/mib/device_unit.h"
#include "tests/support/loopback.h"

namespace {

using benchsupport::Clock;
using benchsupport::Median;
using benchsupport::Micros;
using benchsupport::RawRoundTrips;

constexpr int kUnits = 50;
constexpr int kPasses = 5;
// The client layer's cost over the bare exchanges, as for the sheet's load.
constexpr double kGoal = 1.5;

}  // namespace

int main() {
    setenv("CORVANE_NET_SANDBOX", "loopback", 1);
    if (SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr) != 1) {
        std::printf("engine did not start\n");
        return 1;
    }
    std::string error;
    auto profile =
        sim::ParseProfile("line=maker\nport_count=4\nprotocols=1:TCP/IP,2:NetWare\n", &error);
    if (!profile) {
        std::printf("profile: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::unique_ptr<sim::CSimDeviceUnit>> units;
    std::vector<std::string> addresses;
    for (int i = 0; i < kUnits; ++i) {
        addresses.push_back(testsupport::LoopbackAddress(2 + i));
        units.push_back(std::make_unique<sim::CSimDeviceUnit>(*profile, addresses.back()));
        if (!units.back()->Start(&error)) {
            std::printf("unit %d did not start: %s\n", i, error.c_str());
            return 1;
        }
    }
    g_strEnterpriseOid = profile->enterprise;

    CMultiConfigList list;
    list.AddTcpIpEnabled(TRUE);
    list.AddNetWareEnabled(TRUE);
    list.AddJetAdminSupport(FALSE);
    list.AddSubnetMask(0xFFFFFF00);
    list.AddTimeoutChecking(TRUE);
    list.AddSystemContact("Bench room");
    list.AddFrameFormat(1);
    list.AddLanguageSwitching(4);
    list.AddJobNotification(TRUE);
    list.AddConfigPageLanguage(1);
    const size_t scalars = list.Scalars().size(), perPort = list.PortSettings().size();
    const size_t expected = kUnits * (scalars + 1 + perPort);

    CPleaseWaitDlg wait(0, TRUE);
    std::vector<double> passMs, replayMs;
    size_t requests = 0;
    int failures = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        for (auto& u : units) u->Agent().ClearRequests();
        const auto start = Clock::now();
        for (const std::string& address : addresses) {
            CSnmpTarget target;
            CopyTargetText(target.szAddress, sizeof target.szAddress, address.c_str());
            CopyTargetText(target.szGetCommunity, sizeof target.szGetCommunity, "public");
            CopyTargetText(target.szSetCommunity, sizeof target.szSetCommunity, "private");
            target.pWaitDlg = &wait;
            int rc = 0;
            CSnmpSession session(&target, rc);
            if (rc == 0) rc = list.Apply(session, 0);
            if (rc != 0) ++failures;
        }
        passMs.push_back(Micros(start, Clock::now()) / 1000.0);
        requests = 0;
        for (auto& u : units) requests += u->Agent().Requests().size();
        // The same exchanges again, unit after unit, over a plain socket.
        std::vector<std::vector<sim::AgentRequest>> logs;
        for (auto& u : units) logs.push_back(u->Agent().Requests());
        double replay = 0;
        for (size_t i = 0; i < units.size(); ++i)
            replay += benchsupport::Replay(addresses[i], logs[i]);
        replayMs.push_back(replay);
    }
    const double rttUs = Median(RawRoundTrips(addresses.front(), 200));
    const double wallMs = Median(passMs);
    const double replayMedianMs = Median(replayMs);
    std::printf("units: %d, settings: %zu scalar + %zu per port, 4 ports each\n", kUnits, scalars,
                perPort);
    std::printf("requests: %zu (expected %zu)\n", requests, expected);
    std::printf("failures: %d\n", failures);
    std::printf("wall time per pass (median of %d): %.1f ms\n", kPasses, wallMs);
    std::printf("agent round trip (median): %.1f us\n", rttUs);
    std::printf("replay of the same requests (median): %.1f ms\n", replayMedianMs);
    const double ratio = replayMedianMs > 0 ? wallMs / replayMedianMs : 0;
    std::printf("ratio wall / replay: %.2f (goal <= %.1f)\n", ratio, kGoal);
    for (auto& u : units) u->Stop();
    SnmpCleanup();
    const bool met = failures == 0 && requests == expected && ratio > 0 && ratio <= kGoal;
    if (!met) std::printf("goal missed\n");
    return met ? 0 : 1;
}
