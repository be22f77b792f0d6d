// The configuration sheet's Init (the full load of every page the program
// has, the NetWare pages over a seeded stand-in NetWare world) on a fully
// featured simulated unit, and a SaveToDevice that needs no reset, each round
// followed by a replay of the requests it sent over a plain socket, and the
// agent's raw round-trip time measured in the same run. Requests per page are
// laid over the order test's plan (tests/config/sheet_wire_plan.h) and shown
// beside what that plan expects. Everything runs on this process's own
// loopback block.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "access/env/nw_binding.h"
#include "access/env/please_wait_dlg.h"
#include "access/session/mib_settings.h"
#include "app/sheet_pages.h"
#include "bench/round_trip.h"
#include "config/sheet/config_prop_sheet.h"
#include "platform/nwapi/netsim_builder.h"
#include "sim/mib/device_unit.h"
#include "tests/config/sheet_wire_plan.h"
#include "tests/support/loopback.h"
#include "tests/support/nds_world.h"

using benchsupport::Clock;
using benchsupport::Median;
using benchsupport::Micros;

namespace {

// Per page: expected and measured requests, then the totals.
size_t PrintPages(const char* what, const std::vector<sheetwire::Page>& plan,
                  const sheetwire::Match& m) {
    int expected = 0, measured = 0;
    for (size_t p = 0; p < plan.size(); ++p) {
        int e = sheetwire::Requests(plan[p]), n = 0;
        for (int c : m.counts[p]) n += c;
        std::printf("%s_requests_page %-22s expected %3d measured %3d\n", what, plan[p].name, e, n);
        expected += e;
        measured += n;
    }
    std::printf("%s_requests expected %d measured %d unplanned %zu\n", what, expected, measured,
                m.unexpected.size());
    for (const auto& u : m.unexpected) std::printf("%s_unplanned %s\n", what, u.c_str());
    return static_cast<size_t>(measured) + m.unexpected.size();
}

}  // namespace

int main() {
    setenv("CORVANE_NET_SANDBOX", "loopback", 1);
    setenv("CORVANE_NWAPI", CORVANE_NWAPI_STANDIN, 0);
    char folder[] = "/tmp/config_sheet_bench.XXXXXX";
    if (!mkdtemp(folder)) {
        std::printf("no scratch folder\n");
        return 1;
    }
    setenv("CORVANE_NWSIM", folder, 1);
    {
        netsim::NetSimBuilder world(folder);
        if (!ndstest::SeedNdsWorld(world).Write()) {
            std::printf("NetWare world not written\n");
            return 1;
        }
    }
    NwLoadClientLibrary();
    InstallSheetPages();
    if (SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr) != 1) {
        std::printf("engine did not start\n");
        return 1;
    }
    const std::string address = testsupport::LoopbackAddress(2);
    const sim::DeviceProfile profile = sheetwire::FullUnit();
    sim::CSimDeviceUnit unit(profile, address);
    std::string error;
    if (!unit.Start(&error)) {
        std::printf("unit did not start: %s\n", error.c_str());
        return 1;
    }
    g_strEnterpriseOid = profile.enterprise;
    CPleaseWaitDlg wait(0, FALSE);
    CSnmpTarget target = benchsupport::UnitTarget(address, &wait);

    const auto loadPlan = sheetwire::LoadPlan();
    const std::vector<sheetwire::Page> savePlan = {sheetwire::ResetDecision(false)};
    constexpr int kRounds = 20;
    std::vector<double> loadMs, saveMs, loadReplayMs;
    std::vector<sim::AgentRequest> loadLog, saveLog;
    int failures = 0, pages = 0;
    for (int i = 0; i < kRounds; ++i) {
        CConfigPropSheet sheet("Print Server Configuration - " + address);
        unit.Agent().ClearRequests();
        auto start = Clock::now();
        if (sheet.Init(&target, 1, 0) != 0) ++failures;
        loadMs.push_back(Micros(start, Clock::now()) / 1000.0);
        loadLog = unit.Agent().Requests();
        loadReplayMs.push_back(benchsupport::Replay(address, loadLog));
        pages = sheet.GetPageCount();
        // Nothing changed: the save reads the unit's state and decides on no reset.
        unit.Agent().ClearRequests();
        start = Clock::now();
        if (sheet.SaveToDevice() != 0) ++failures;
        saveMs.push_back(Micros(start, Clock::now()) / 1000.0);
        saveLog = unit.Agent().Requests();
    }
    const double rttUs = Median(benchsupport::RawRoundTrips(address, 300));
    const double load = Median(loadMs), save = Median(saveMs), loadReplay = Median(loadReplayMs);
    std::printf("sheet_pages %d failures %d\n", pages, failures);
    const size_t loadRequests =
        PrintPages("sheet_load", loadPlan,
                   sheetwire::Lay(loadPlan, sheetwire::FromLog(loadLog, profile.enterprise)));
    std::printf("sheet_load_wall_ms %.2f\n", load);
    std::printf("sheet_load_replay_ms %.2f\n", loadReplay);
    const double overReplay = loadReplay > 0 ? load / loadReplay : 0;
    std::printf("sheet_load_over_replay %.2f (wall / replay of its requests; goal <= 1.5)\n",
                overReplay);
    std::printf("agent_round_trip_us %.1f\n", rttUs);
    std::printf("sheet_load_ratio %.2f (wall / (requests x round trip))\n",
                load * 1000.0 / (static_cast<double>(loadRequests) * rttUs));
    const size_t saveRequests =
        PrintPages("sheet_save", savePlan,
                   sheetwire::Lay(savePlan, sheetwire::FromLog(saveLog, profile.enterprise)));
    std::printf("sheet_save_wall_ms %.2f\n", save);
    std::printf("sheet_save_ratio %.2f\n",
                save * 1000.0 / (static_cast<double>(saveRequests) * rttUs));
    unit.Stop();
    SnmpCleanup();
    std::filesystem::remove_all(folder);
    const bool met = failures == 0 && overReplay > 0 && overReplay <= 1.5;
    if (!met) std::printf("goal missed\n");
    return met ? 0 : 1;
}
