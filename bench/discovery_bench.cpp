// Discovery on loopback against simulated farms: a subnet scan of 254 units
// and a broadcast pass with 180 units. Prints the wall time, the units found
// and the waits the algorithm itself must sit out (the collecting waits that
// end by timeout), with the ratio of the two. Then farms of 1,000 and 5,000
// units (more with arguments), searched by both pass kinds, the directed
// broadcast entry and the local network: found/total and wall time of each.
// With --psim PORT UNITS SEARCHES it searches a psim farm instead.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "access/discovery/discovery_settings.h"
#include "access/discovery/ip_search_list.h"
#include "platform/core/message_queue.h"
#include "platform/core/msg_target.h"
#include "platform/core/wait.h"
#include "platform/net/send_guard.h"
#include "platform/net/winsock.h"
#include "res/message_ids.h"
#include "sim/farm.h"
#include "tests/support/loopback.h"

namespace {

class Frame : public CMsgTarget {
public:
    LRESULT WindowProc(UINT message, WPARAM, LPARAM) override {
        if (message == UM_DEVICEFOUND) {
            if (auto record = TakeMessagePayload<CPrintServer>())
                hw.insert(record->GetColumnText(COL_HW_ADDRESS));
        } else if (message == UM_SEARCHDONE) {
            done = true;
        }
        return 0;
    }
    std::set<std::string> hw;
    bool done = false;
};

struct Result {
    double wallMs;
    size_t found;
    double fixedMs;
};

// fixedMs 0: one collecting timeout per request of the pass.
Result Run(sim::SimFarm* farm, const CSearchSettings& settings, double fixedMs) {
    Frame frame;
    CIpSearchList list(frame.GetSafeHwnd());
    const auto start = std::chrono::steady_clock::now();
    list.StartSearch(settings);
    PumpWait([&] { return frame.done; }, nullptr, 120000);
    const auto end = std::chrono::steady_clock::now();
    list.StopSearch();
    size_t requests = 0;
    for (size_t u = 0; farm && u < farm->Size(); ++u)
        requests = std::max(requests, farm->Unit(u).Requests().size());
    const double wall = std::chrono::duration<double, std::milli>(end - start).count();
    double fixed = g_nBroadcastTimeout * static_cast<double>(requests);
    if (fixedMs > 0) {
        // Every host answers, so the batch waits end on replies: what runs out
        // is the last wait (when every reply was in before it) or else the
        // wait for stragglers after it.
        fixed = wall >= fixedMs ? fixedMs : g_nBroadcastTimeout;
    }
    return {wall, frame.hw.size(), fixed};
}

void Print(const char* name, size_t units, const Result& r) {
    std::printf("%s: units %zu, found %zu, wall %.0f ms, fixed waits %.0f ms, ratio %.2f\n", name,
                units, r.found, r.wallMs, r.fixedMs, r.wallMs / r.fixedMs);
}

}  // namespace

// `searches` passes of each kind over `units` units on the discovery port:
// a farm of this process, or (farm null) one that runs elsewhere, such as psim.
void SearchBoth(sim::SimFarm* farm, int units, int searches) {
    CSearchSettings directed;
    directed.m_bListBuild = TRUE;
    directed.m_searchList = {"127.255.255.255<DB>"};
    CSearchSettings local;
    local.m_bNetSearchBuild = TRUE;
    for (const auto& [name, settings] :
         {std::pair{"directed broadcast", &directed}, std::pair{"local network", &local}}) {
        for (int i = 0; i < searches; ++i) {
            for (size_t u = 0; farm && u < farm->Size(); ++u) farm->Unit(u).ClearRequests();
            const Result r = Run(farm, *settings, 0);
            std::printf("%s, %d units: found %zu/%d, wall %.0f ms\n", name, units, r.found, units,
                        r.wallMs);
        }
    }
}

// One farm of `units` on its own port.
bool Scale(uint16_t port, int units, int searches) {
    sim::SimFarm::Options options;
    options.port = port;
    g_nDiscoveryPort = port;
    sim::SimFarm farm(options);
    for (int n = 1; n <= units; ++n) farm.AddUnit(testsupport::LoopbackFarmAddress(n));
    if (!farm.Start()) {
        std::fprintf(stderr, "%s\n", farm.Error().c_str());
        return false;
    }
    SearchBoth(&farm, units, searches);
    return true;
}

int main(int argc, char** argv) {
    // Whatever the caller's environment says: nothing leaves loopback.
    ::setenv("CORVANE_NET_SANDBOX", "loopback", 1);
    if (ws::CurrentNetSandbox() != ws::NetSandbox::Loopback) return 1;
    ws::WSADATA data;
    if (ws::WSAStartup(ws::MAKEWORD(1, 1), &data) != 0) return 1;
    if (argc == 5 && std::string(argv[1]) == "--psim") {
        // discovery_bench --psim PORT UNITS SEARCHES: a psim farm already running.
        g_nDiscoveryPort = std::atoi(argv[2]);
        SearchBoth(nullptr, std::atoi(argv[3]), std::atoi(argv[4]));
        ws::WSACleanup();
        return 0;
    }
    const uint16_t port = testsupport::LoopbackPortBase();
    g_nDiscoveryPort = port;

    {
        sim::SimFarm::Options options;
        options.port = port;
        options.sharedAddress = "";
        sim::SimFarm farm(options);
        for (int host = 1; host <= 254; ++host) farm.AddUnit(testsupport::LoopbackAddress(host));
        if (!farm.Start()) {
            std::fprintf(stderr, "%s\n", farm.Error().c_str());
            return 1;
        }
        CSearchSettings settings;
        settings.m_bListBuild = TRUE;
        settings.m_searchList = {testsupport::LoopbackPrefix() + "*"};
        // The scan's last wait (2000 ms) runs out once every reply is in.
        Print("subnet scan", farm.Size(), Run(&farm, settings, 2000));
    }
    {
        sim::SimFarm::Options options;
        options.port = static_cast<uint16_t>(port + 1);
        g_nDiscoveryPort = options.port;
        sim::SimFarm farm(options);
        for (int host = 1; host <= 180; ++host) farm.AddUnit(testsupport::LoopbackAddress(host));
        if (!farm.Start()) {
            std::fprintf(stderr, "%s\n", farm.Error().c_str());
            return 1;
        }
        CSearchSettings settings;
        settings.m_bNetSearchBuild = TRUE;
        Print("broadcast pass", farm.Size(), Run(&farm, settings, 0));
    }
    // A unit is a socket: room for the largest farm.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {1000, 5000};
    for (size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i] > 0 && !Scale(static_cast<uint16_t>(port + 2 + i), sizes[i], 3)) return 1;
    ws::WSACleanup();
    return 0;
}
