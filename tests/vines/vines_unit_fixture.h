#pragma once
// A simulated VINES unit (profile "vines") for the sheet's and the wizard's
// VINES pages offscreen: the StreetTalk name dialog as the browser, no
// pauses, a short reset wait, scripted hooks and the unit's Sets. The test
// puts its page in the factory table (restored after it) and seeds its own
// directory (VinesWorld).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "config/sheet/config_pause.h"
#include "config/sheet/config_sheet_factories.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "tests/access/mib_sim_fixture.h"
#include "tests/vines/vines_world.h"
#include "vines/street_talk_name_dlg.h"

class VinesUnitTest : public SimUnitTest, public VinesWorld {
protected:
    void SetUp() override {
        m_oldSlots = ConfigSheetFactories();
        m_oldBrowser = SetStreetTalkNameBrowserFactory(
            [](void* module, HWND) -> std::unique_ptr<IStreetTalkNameBrowser> {
                return std::make_unique<CStreetTalkNameDlg>(module);
            });
        m_oldPause = SetConfigPause([](DWORD) {});
        g_nResetTimeout = 2;
    }
    void TearDown() override {
        SetConfigPause(m_oldPause);
        SetStreetTalkNameBrowserFactory(m_oldBrowser);
        ConfigSheetFactories() = m_oldSlots;
        g_nResetTimeout = 40;
        TearDownWorld();
        SimUnitTest::TearDown();
    }
    void StartVines(int host, const std::function<void(sim::DeviceProfile&)>& edit = {}) {
        auto p = Profile("vines");
        if (edit) edit(p);
        StartUnitOf(p, host);
        unit->SetResetSilence(std::chrono::milliseconds(200));
        target.pWaitDlg = &m_wait;
    }
    std::vector<sim::AgentRequest> Sets() const {
        std::vector<sim::AgentRequest> out;
        for (const auto& r : Log())
            if (r.m_message.m_pdu == sim::kSetRequest) out.push_back(r);
        return out;
    }
    void WaitForReset() {
        for (int i = 0; i < 60 && (unit->IsSilent() || unit->ResetCount() == 0); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    CPleaseWaitDlg m_wait{0, FALSE};
    CScriptedUiHooks m_ui;

private:
    CConfigSheetFactories m_oldSlots;
    StreetTalkNameBrowserFactory m_oldBrowser;
    std::function<void(DWORD)> m_oldPause;
};
