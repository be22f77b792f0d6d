// The configuration sheet's Init (the full load of every page the program
// has) on a fully featured simulated unit, and a SaveToDevice that needs no
// reset, beside the agent's raw round-trip time measured in the same run.
// Every page the program fills the factory table with takes part. Everything
// runs on this process's own loopback block.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "access/mib_settings.h"
#include "access/please_wait_dlg.h"
#include "bench/round_trip.h"
#include "config/config_prop_sheet.h"
#include "netware/sheet_pages.h"
#include "sim/mib/device_unit.h"
#include "tests/support/loopback.h"

using benchsupport::Clock;
using benchsupport::Median;
using benchsupport::Micros;

int main() {
    setenv("CORVANE_NET_SANDBOX", "loopback", 1);
    InstallSheetPages();
    if (SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr) != 1) {
        std::printf("engine did not start\n");
        return 1;
    }
    const std::string address = testsupport::LoopbackAddress(2);
    auto profile = sim::FindProfile("full");
    sim::CSimDeviceUnit unit(*profile, address);
    std::string error;
    if (!unit.Start(&error)) {
        std::printf("unit did not start: %s\n", error.c_str());
        return 1;
    }
    g_strEnterpriseOid = profile->enterprise;
    CPleaseWaitDlg wait(0, FALSE);
    CSnmpTarget target;
    CopyTargetText(target.szAddress, sizeof target.szAddress, address.c_str());
    CopyTargetText(target.szGetCommunity, sizeof target.szGetCommunity, "public");
    CopyTargetText(target.szSetCommunity, sizeof target.szSetCommunity, "private");
    target.pWaitDlg = &wait;

    constexpr int kRounds = 20;
    std::vector<double> loadMs, saveMs;
    size_t loadRequests = 0, saveRequests = 0;
    int failures = 0, pages = 0;
    for (int i = 0; i < kRounds; ++i) {
        CConfigPropSheet sheet("Print Server Configuration - " + address);
        unit.Agent().ClearRequests();
        auto start = Clock::now();
        if (sheet.Init(&target, 0, 0) != 0) ++failures;
        loadMs.push_back(Micros(start, Clock::now()) / 1000.0);
        loadRequests = unit.Agent().Requests().size();
        pages = sheet.GetPageCount();
        // Nothing changed: the save reads the unit's state and decides on no reset.
        unit.Agent().ClearRequests();
        start = Clock::now();
        if (sheet.SaveToDevice() != 0) ++failures;
        saveMs.push_back(Micros(start, Clock::now()) / 1000.0);
        saveRequests = unit.Agent().Requests().size();
    }
    const double rttUs = Median(benchsupport::RawRoundTrips(address, 300));
    const double load = Median(loadMs), save = Median(saveMs);
    std::printf("sheet_pages %d failures %d\n", pages, failures);
    std::printf("sheet_load_requests %zu\n", loadRequests);
    std::printf("sheet_load_wall_ms %.2f\n", load);
    std::printf("agent_round_trip_us %.1f\n", rttUs);
    std::printf("sheet_load_ratio %.2f (wall / (requests x round trip); goal <= 1.2)\n",
                load * 1000.0 / (static_cast<double>(loadRequests) * rttUs));
    std::printf("sheet_save_requests %zu\n", saveRequests);
    std::printf("sheet_save_wall_ms %.2f\n", save);
    std::printf("sheet_save_ratio %.2f\n", save * 1000.0 / (static_cast<double>(saveRequests) * rttUs));
    unit.Stop();
    SnmpCleanup();
    return 0;
}
