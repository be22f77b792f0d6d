#pragma once
// The configuration sheet with every page the program has, beside the seeded
// NetWare world, on a simulated unit: the pages installed and the sheet's
// pauses and reset wait made short for the test's run.

#include <functional>

#include "access/env/please_wait_dlg.h"
#include "app/sheet_pages.h"
#include "config/sheet/config_pause.h"
#include "config/sheet/config_sheet_factories.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "tests/access/mib_sim_fixture.h"
#include "tests/support/nds_world.h"
#include "tests/support/nwsim_fixture.h"

class FullSheetTest : public SimUnitTest, public NwSimWorld {
protected:
    void SetUp() override {
        SetUpWorld();
        ndstest::SeedNdsWorld(World());
        Seed();
        m_saved = ConfigSheetFactories();
        InstallSheetPages();
        m_oldPause = SetConfigPause([](DWORD) {});
        g_nResetTimeout = 1;  // the unit has no discovery face: finding it again only waits
    }
    void TearDown() override {
        ConfigSheetFactories() = m_saved;
        SetConfigPause(m_oldPause);
        g_nResetTimeout = 40;
        SimUnitTest::TearDown();
    }

    CConfigSheetFactories m_saved;
    std::function<void(DWORD)> m_oldPause;
    CPleaseWaitDlg m_wait{0, FALSE};
    CScriptedUiHooks m_ui;
};
