#pragma once
// The page models against a simulated unit on this test's own loopback
// block: a profile (by name, or a named profile with value lines added)
// gives the unit, a session reads it, and every error box is kept.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "access/env/error_report.h"
#include "res/string_table.h"
#include "tests/access/mib_sim_fixture.h"

class PageModelTest : public SimUnitTest {
protected:
    void SetUp() override {
        InstallErrorBoxPresenter([this](const ErrorBoxRequest& r) {
            boxes.push_back(r.text);
            return IDOK;
        });
    }
    void TearDown() override {
        RemoveErrorBoxPresenter();
        session.reset();
        SimUnitTest::TearDown();
    }
    // A named profile with "key=value" lines over it.
    void StartWith(const std::string& name, const std::string& extra = {}, int host = 2) {
        auto base = sim::FindProfile(name);
        ASSERT_TRUE(base.has_value()) << name;
        std::string error;
        auto more = sim::ParseProfile(extra, &error);
        ASSERT_TRUE(more.has_value()) << error;
        // Lines that differ from a default profile's override the named one.
        const sim::DeviceProfile plain;
        for (auto field : {&sim::DeviceProfile::general, &sim::DeviceProfile::ports,
                           &sim::DeviceProfile::tcpip, &sim::DeviceProfile::portCount,
                           &sim::DeviceProfile::tokenRing, &sim::DeviceProfile::etherTalkPorts})
            if ((*more).*field != plain.*field) (*base).*field = (*more).*field;
        for (const auto& [oid, text] : more->values) base->values[oid] = text;
        StartUnitOf(*base, host);
        session = OpenSession(50);
    }
    void Restart(const std::string& name, const std::string& extra = {}) {
        session.reset();
        StartWith(name, extra);
    }
    // The Sets the unit received since the log was cleared, as identifiers.
    // Whether a box shown so far holds the text of a string id.
    bool BoxSays(UINT id) const {
        const std::string text = LoadString(id).value_or("?");
        for (const std::string& b : boxes)
            if (b.find(text) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<CSnmpSession> session;
    std::vector<std::string> boxes;
};
