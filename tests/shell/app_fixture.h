#pragma once
// The whole program in the test process: a fresh registry seeded by hand, a
// farm of simulated print servers on this process's loopback block and port
// range, and the application object started as the program starts it, with
// scripted hooks answering every box and dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "access/discovery/discovery_settings.h"
#include "platform/core/message_queue.h"
#include "platform/core/wait.h"
#include "platform/registry/app_profile.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "shell/frame/main_frame.h"
#include "shell/frame/zedra32_app.h"
#include "sim/farm.h"
#include "tests/shell/views_fixture.h"
#include "tests/support/loopback.h"

class AppTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        m_savedPort = g_nDiscoveryPort;
        WriteProfileInt("Access\\IP", "DiscoveryPort", testsupport::LoopbackPortBase());
        WriteProfileInt("Timeouts", "Broadcast", 200);
    }
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        if (farm) farm->Stop();
        ui->Verify();
        ui.reset();
        g_nDiscoveryPort = m_savedPort;
        g_nOemCount = 0;
        ViewsTest::TearDown();
    }
    // Units answering at hosts 2, 3, ... of this process's block.
    void StartFarm(const std::vector<std::string>& names, int ports = 1) {
        sim::SimFarm::Options options;
        options.port = testsupport::LoopbackPortBase();
        options.sharedAddress = "";
        farm = std::make_unique<sim::SimFarm>(options);
        for (size_t i = 0; i < names.size(); ++i) {
            sim::SimProfile profile;
            profile.systemName = names[i];
            profile.ports.resize(static_cast<size_t>(ports));
            farm->AddUnit(testsupport::LoopbackAddress(static_cast<int>(i) + 2), profile);
        }
        ASSERT_TRUE(farm->Start()) << farm->Error();
    }
    // A TCP/IP view that searches the entries only.
    static void IpView(const std::string& path, const std::vector<std::string>& entries,
                       const std::string& columns = "System Name,IP Address,H/W Address") {
        Key(path, 6, 16);
        Value(path, "Columns", columns);
        WriteProfileInt(("Views\\" + path).c_str(), "NetSearchBuild", 0);
        WriteProfileInt(("Views\\" + path).c_str(), "ListBuild", 1);
        for (size_t i = 0; i < entries.size(); ++i)
            Value(path, ("dev" + std::to_string(i)).c_str(), entries[i]);
    }
    BOOL Start(const std::vector<std::string>& args = {}) {
        app = std::make_unique<CZedra32App>();
        return app->InitInstance(args, testsupport::ScratchPath("bin/corvane"));
    }
    CMainFrame& Frame() { return *app->GetMainFrame(); }
    // Pumps until the frame's search has started and ended.
    bool WaitSearchDone(DWORD limitMs = 30000) {
        bool started = false;
        return PumpWait(
                   [&] {
                       started = started || Frame().IsSearching();
                       return started && !Frame().IsSearching();
                   },
                   nullptr, limitMs) == WaitOutcome::Arrived;
    }
    void Pump(DWORD ms = 50) {
        PumpWait([] { return false; }, nullptr, ms);
    }

    std::unique_ptr<CScriptedUiHooks> ui = std::make_unique<CScriptedUiHooks>();
    std::unique_ptr<sim::SimFarm> farm;
    std::unique_ptr<CZedra32App> app;
    int m_savedPort = 0;
};
