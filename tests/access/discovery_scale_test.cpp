// A network far larger than one request can name: every unit of a farm of
// 500 answers each pass at once, and each pass kind finds all of them, search
// after search.

#include <sys/resource.h>

#include <string>

#include "access/discovery/discovery_datagram.h"
#include "tests/access/search_fixture.h"
#include "tests/support/loopback.h"

using namespace testdiscovery;

namespace {

constexpr int kUnits = 500;

CSearchSettings Directed() {
    CSearchSettings s;
    s.m_bListBuild = TRUE;
    s.m_searchList = {"127.255.255.255<DB>"};
    return s;
}

CSearchSettings LocalNetwork() {
    CSearchSettings s;
    s.m_bNetSearchBuild = TRUE;
    return s;
}

}  // namespace

TEST_F(SearchTest, EveryUnitOfALargeNetworkIsFoundByEachPassKind) {
    // Each unit is a socket.
    rlimit files{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &files), 0);
    if (files.rlim_cur < kUnits + 256 && files.rlim_max >= kUnits + 256) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    auto farm = MakeFarm(0);
    for (int n = 1; n <= kUnits; ++n) farm->AddUnit(testsupport::LoopbackFarmAddress(n));
    ASSERT_TRUE(farm->Start()) << farm->Error();
    const struct {
        const char* name;
        CSearchSettings settings;
    } kinds[] = {{"directed broadcast", Directed()}, {"local network", LocalNetwork()}};
    // Shorter closing waits than a user's, so six searches take seconds; a
    // gap longer than this inside the burst only costs the pass another round.
    const int savedTimeout = g_nBroadcastTimeout;
    g_nBroadcastTimeout = 250;
    for (const auto& kind : kinds) {
        for (int search = 0; search < 3; ++search) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(search));
            frame.records.clear();
            frame.done = 0;
            for (size_t u = 0; u < farm->Size(); ++u) farm->Unit(u).ClearRequests();
            CIpSearchList list(frame.GetSafeHwnd());
            Search(list, kind.settings);
            EXPECT_EQ(frame.HwAddresses().size(), static_cast<size_t>(kUnits));
            EXPECT_EQ(frame.records.size(), static_cast<size_t>(kUnits));  // each once
            // After the first request every request names 179 units heard before.
            const auto requests = farm->Unit(kUnits - 1).Requests();
            ASSERT_GE(requests.size(), 2u);
            for (size_t r = 1; r < requests.size(); ++r)
                EXPECT_EQ(requests[r].bytes.size(), 6u + 3 * kMaxHeardIds) << r;
        }
    }
    g_nBroadcastTimeout = savedTimeout;
}
