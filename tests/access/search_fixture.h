#pragma once
// End-to-end searches against a simulated farm: a stand-in main frame that
// keeps the posted records and sees the end of the search.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "access/discovery/discovery_settings.h"
#include "access/discovery/ip_search_list.h"
#include "access/discovery/print_server.h"
#include "platform/core/message_queue.h"
#include "platform/core/msg_target.h"
#include "platform/core/wait.h"
#include "platform/net/send_guard.h"
#include "platform/net/winsock.h"
#include "res/message_ids.h"
#include "sim/farm.h"
#include "tests/support/loopback.h"

namespace testdiscovery {

class MainFrame : public CMsgTarget {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override {
        if (message == UM_DEVICEFOUND) {
            auto record = TakeMessagePayload<CPrintServer>();
            if (record && reinterpret_cast<WPARAM>(record.get()) == wParam)
                records.push_back(std::move(record));
        } else if (message == UM_SEARCHDONE) {
            ++done;
        } else if (message == UM_STATUSTEXT) {
            statusIds.push_back(static_cast<UINT>(wParam));
        }
        return 0;
    }
    // Pumps until the search has ended (or the limit).
    bool WaitDone(DWORD limitMs = 60000) {
        const int before = done;
        (void)before;
        return PumpWait([this] { return done > 0; }, nullptr, limitMs) == WaitOutcome::Arrived;
    }
    std::set<std::string> HwAddresses() const {
        std::set<std::string> hw;
        for (const auto& r : records) hw.insert(r->GetColumnText(COL_HW_ADDRESS));
        return hw;
    }
    std::vector<std::unique_ptr<CPrintServer>> records;
    std::vector<UINT> statusIds;
    int done = 0;
};

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Run by hand, outside CTest, the guard must still keep every send on loopback.
        ::setenv("CORVANE_NET_SANDBOX", "loopback", 0);
        ASSERT_EQ(ws::CurrentNetSandbox(), ws::NetSandbox::Loopback);
        ws::WSADATA data;
        ASSERT_EQ(ws::WSAStartup(ws::MAKEWORD(1, 1), &data), 0);
        m_savedPort = g_nDiscoveryPort;
    }
    void TearDown() override {
        g_nDiscoveryPort = m_savedPort;
        g_nOemCount = 0;
        ws::WSACleanup();
    }
    // A farm on a port of this process's own range.
    std::unique_ptr<sim::SimFarm> MakeFarm(int portOffset, std::string shared = "127.255.255.255") {
        sim::SimFarm::Options options;
        options.port = static_cast<uint16_t>(testsupport::LoopbackPortBase() + portOffset);
        options.sharedAddress = std::move(shared);
        g_nDiscoveryPort = options.port;
        return std::make_unique<sim::SimFarm>(options);
    }
    // Runs a whole search to its end.
    void Search(CIpSearchList& list, const CSearchSettings& settings) {
        list.StartSearch(settings);
        ASSERT_TRUE(frame.WaitDone());
        list.StopSearch();
    }

    MainFrame frame;
    int m_savedPort = 0;
};

}  // namespace testdiscovery
