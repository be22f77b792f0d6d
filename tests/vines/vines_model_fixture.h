#pragma once
// A page model of the VINES subsystem read from a simulated "vines" unit,
// with the test directory of the stand-in client and scripted boxes.

#include <functional>
#include <memory>

#include "platform/ui/testing/scripted_hooks.h"
#include "tests/access/mib_sim_fixture.h"
#include "tests/vines/vines_world.h"

template <class Model>
class VinesModelTest : public SimUnitTest, public VinesWorld {
protected:
    void SetUp() override { SetUpWorld(); }
    void TearDown() override {
        m_model.reset();
        TearDownWorld();
        SimUnitTest::TearDown();
    }
    // A "vines" unit changed by edit, read into a new model.
    void Read(const std::function<void(sim::DeviceProfile&)>& edit) {
        m_model.reset();
        auto p = Profile("vines");
        if (edit) edit(p);
        StartUnitOf(p);
        g_nGetTimeout = g_nSetTimeout = 30;
        m_session = OpenSession(30);
        m_model = std::make_unique<Model>();
        ASSERT_EQ(m_model->LoadFromDevice(*m_session), 0);
    }

    CScriptedUiHooks m_ui;
    std::unique_ptr<CSnmpSession> m_session;
    std::unique_ptr<Model> m_model;
};
