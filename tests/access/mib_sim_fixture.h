#pragma once
// A simulated unit on this test's own loopback block, with a session to it
// through a silent wait window. The engine is started once per test program.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "access/mib_settings.h"
#include "access/please_wait_dlg.h"
#include "access/snmp_session.h"
#include "sim/mib/unit_agent.h"
#include "tests/support/loopback.h"

class SnmpEngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_EQ(SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr), 1u); }
    void TearDown() override { SnmpCleanup(); }
};

class SimUnitTest : public ::testing::Test {
protected:
    // Starts a unit of the named profile at host number host of the block.
    void StartUnit(const std::string& profile, int host = 2) {
        auto p = sim::FindProfile(profile);
        ASSERT_TRUE(p.has_value()) << profile;
        g_strEnterpriseOid = p->enterprise;
        address = testsupport::LoopbackAddress(host);
        unit = std::make_unique<sim::CSimUnitAgent>(*p, address);
        unit->SetOtherSenderAddress(testsupport::LoopbackAddress(host + 100));
        std::string error;
        ASSERT_TRUE(unit->Start(&error)) << error;
        target = CSnmpTarget{};
        target.nKind = kTargetUdp;
        CopyTargetText(target.szAddress, sizeof target.szAddress, address.c_str());
        CopyTargetText(target.szGetCommunity, sizeof target.szGetCommunity, "public");
        CopyTargetText(target.szSetCommunity, sizeof target.szSetCommunity, "private");
        target.pWaitDlg = &wait;
    }
    std::unique_ptr<CSnmpSession> OpenSession(int timeoutHundredths = 20) {
        int error = -1;
        auto session = std::make_unique<CSnmpSession>(&target, error);
        EXPECT_EQ(error, 0);
        session->SetTimeout(timeoutHundredths);
        return session;
    }
    void TearDown() override {
        if (unit) unit->Stop();
        g_strEnterpriseOid = kDefaultEnterpriseOid;
        g_nGetTimeout = g_nSetTimeout = 500;
    }
    std::string Full(const std::string& suffix) const { return unit->Enterprise() + suffix; }

    CPleaseWaitDlg wait{0, TRUE};
    CSnmpTarget target;
    std::string address;
    std::unique_ptr<sim::CSimUnitAgent> unit;
};
