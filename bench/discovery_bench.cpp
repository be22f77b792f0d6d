// Discovery on loopback against simulated farms: a subnet scan of 254 units
// and a broadcast pass with 180 units. Prints the wall time, the units found
// and the waits the algorithm itself must sit out (the collecting waits that
// end by timeout), with the ratio of the two.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "access/discovery_settings.h"
#include "access/ip_search_list.h"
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
            if (auto record = TakeMessagePayload<CPrintServer>()) hw.insert(record->GetColumnText(COL_HW_ADDRESS));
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
Result Run(sim::SimFarm& farm, const CSearchSettings& settings, double fixedMs) {
    Frame frame;
    CIpSearchList list(frame.GetSafeHwnd());
    const auto start = std::chrono::steady_clock::now();
    list.StartSearch(settings);
    PumpWait([&] { return frame.done; }, nullptr, 120000);
    const auto end = std::chrono::steady_clock::now();
    list.StopSearch();
    size_t requests = 0;
    for (size_t u = 0; u < farm.Size(); ++u) requests = std::max(requests, farm.Unit(u).Requests().size());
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
    std::printf("%s: units %zu, found %zu, wall %.0f ms, fixed waits %.0f ms, ratio %.2f\n", name, units,
                r.found, r.wallMs, r.fixedMs, r.wallMs / r.fixedMs);
}

}  // namespace

int main() {
    // Whatever the caller's environment says: nothing leaves loopback.
    ::setenv("CORVANE_NET_SANDBOX", "loopback", 1);
    if (ws::CurrentNetSandbox() != ws::NetSandbox::Loopback) return 1;
    ws::WSADATA data;
    if (ws::WSAStartup(ws::MAKEWORD(1, 1), &data) != 0) return 1;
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
        Print("subnet scan", farm.Size(), Run(farm, settings, 2000));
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
        Print("broadcast pass", farm.Size(), Run(farm, settings, 0));
    }
    ws::WSACleanup();
    return 0;
}
