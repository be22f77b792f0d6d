#pragma once
// A simulated unit on this test's own loopback block, with a session to it
// through a silent wait window. The engine is started once per test program.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "access/env/please_wait_dlg.h"
#include "access/session/mib_settings.h"
#include "access/session/snmp_session.h"
#include "sim/agent/agent_ber.h"
#include "sim/mib/device_unit.h"
#include "tests/support/loopback.h"
#include "tests/support/scratch.h"

class SnmpEngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_EQ(SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr), 1u);
    }
    void TearDown() override { SnmpCleanup(); }
};

class SimUnitTest : public ::testing::Test {
protected:
    // Starts a unit of the named profile at host number host of the block.
    void StartUnit(const std::string& profile, int host = 2) {
        auto p = sim::FindProfile(profile);
        ASSERT_TRUE(p.has_value()) << profile;
        StartUnitOf(*p, host);
    }
    // A second start replaces the unit (a test that needs another profile).
    void StartUnitOf(const sim::DeviceProfile& p, int host = 2) {
        if (unit) unit->Stop();
        g_strEnterpriseOid = p.enterprise;
        address = testsupport::LoopbackAddress(host);
        unit = std::make_unique<sim::CSimDeviceUnit>(p, address);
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
        g_strEnterpriseOid.clear();
        g_nGetTimeout = g_nSetTimeout = 500;
    }
    static sim::DeviceProfile Profile(const std::string& name) {
        auto p = sim::FindProfile(name);
        EXPECT_TRUE(p.has_value()) << name;
        return p.value_or(sim::DeviceProfile{});
    }
    // A scratch file that does not exist yet.
    static std::string FreshFile(const std::string& name) {
        std::string f = testsupport::ScratchPath(name);
        std::remove(f.c_str());
        return f;
    }
    std::string Full(const std::string& suffix) const { return unit->Enterprise() + suffix; }

    // What the unit received.
    std::vector<sim::AgentRequest> Log() const { return unit->Agent().Requests(); }
    size_t RequestCount() const { return Log().size(); }
    void ClearLog() { unit->Agent().ClearRequests(); }
    std::vector<std::string> Oids(const sim::AgentRequest& r) const {
        std::vector<std::string> oids;
        for (const auto& b : r.m_message.m_bindings) oids.push_back(sim::OidText(b.m_oid));
        return oids;
    }
    // The identifiers of every Set binding the unit received, in order.
    std::vector<std::string> SetOids() const {
        std::vector<std::string> out;
        for (const auto& r : Log())
            if (r.m_message.m_pdu == sim::kSetRequest)
                for (const auto& o : Oids(r)) out.push_back(o);
        return out;
    }
    std::vector<size_t> BindingCounts() const {
        std::vector<size_t> counts;
        for (const auto& r : Log()) counts.push_back(r.m_message.m_bindings.size());
        return counts;
    }
    void Queue(sim::FaultKind kind, int count = 1, int index = 0, int delayMs = 150) {
        sim::AgentFault fault = sim::AgentFault::Of(kind);
        fault.m_index = index;
        fault.m_delayMs = delayMs;
        fault.m_copies = 3;
        fault.m_size = 400;
        for (int i = 0; i < count; ++i) unit->Agent().QueueFault(fault);
    }

    CPleaseWaitDlg wait{0, TRUE};
    CSnmpTarget target;
    std::string address;
    std::unique_ptr<sim::CSimDeviceUnit> unit;
};
