#pragma once
// A simulated unit beside a seeded NetWare world (netware_world.h), for the
// tests of the NetWare configuration and of the pages and dialogs built on it.

#include <memory>
#include <string>
#include <vector>

#include "netware/netware_config.h"
#include "platform/netpath/network_file.h"
#include "tests/access/mib_sim_fixture.h"
#include "tests/netware/netware_world.h"
#include "tests/support/nwsim_fixture.h"

namespace nwtest {

class NetWareUnitTest : public SimUnitTest, public NwSimWorld {
protected:
    void SetUp() override {
        SetUpWorld();
        SeedNetWareWorld(World());
    }
    void TearDown() override {
        netpath::FailNthWriteForTest(0);
        netpath::FailCommitForTest(false);
        SimUnitTest::TearDown();
    }
    // A unit whose default file server (row 0) is FS1 and whose print server is PS1.
    static sim::DeviceProfile Unit(int netwareLevel, int mode) {
        auto p = *sim::FindProfile("matrix-5-6-5-" + std::to_string(netwareLevel));
        p.values[".6.3.2.4.4.0"] = "PS1";
        p.values[".6.3.2.4.3.0"] = std::to_string(mode);
        p.netwareServers = mode == 3 ? 0 : 1;
        p.values[".6.3.2.4.9.1.2.1"] = "FS1";
        return p;
    }
    void Start(const sim::DeviceProfile& p) {
        Seed();
        StartUnitOf(p);
        g_nGetTimeout = g_nSetTimeout = 30;
        session = OpenSession(30);
    }
    std::unique_ptr<CNetWareConfig> Load() {
        auto config = std::make_unique<CNetWareConfig>();
        EXPECT_EQ(config->ReadAttachedServers(), 0);
        EXPECT_EQ(config->LoadFromDevice(session.get()), 0);
        return config;
    }
    static std::string Report(CNetWareConfig& config) {
        std::string text;
        EXPECT_EQ(config.FormatQueueReport(text), 0);
        return text;
    }
    std::string Fs1(const std::string& name) const {
        return Path(std::string("servers/FS1/volumes/") + kFolder1 + "/" + name);
    }
    std::vector<std::string> Q1Servers() const {
        netsim::World w = Stored();
        netsim::Server* s = w.FindServer("FS1");
        std::vector<std::string> names;
        for (uint32_t id : s->Find("Q2", kQueue)->FindProperty("Q_SERVERS")->members)
            names.push_back(s->Find(id)->name);
        return names;
    }
    std::unique_ptr<CSnmpSession> session;
};

}  // namespace nwtest
