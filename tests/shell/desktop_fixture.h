#pragma once
// The desktop tier's fixture: one virtual desktop (Xvfb and openbox) per
// test program, simulated units on this process's loopback block, a
// settings store with a TCP/IP view of them, and the program started on the
// desktop as a user starts it. Test files of the tier derive from
// DesktopTest and add their cases beside the others.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry/app_profile.h"
#include "platform/registry/registry.h"
#include "sim/agent/agent_ber.h"
#include "sim/farm.h"
#include "sim/mib/device_unit.h"
#include "tests/snmp/peer_process.h"
#include "tests/support/loopback.h"
#include "tests/support/scratch.h"
#include "tests/support/x_desktop.h"

namespace desktoptest {

using testsupport::CXDesktop;
using testsupport::LoopbackAddress;
using testsupport::LoopbackPrefix;
using testsupport::XRect;

const char* const kTcpIpUnit =
    "line=maker\ngeneral=5\ncommands=1\ncommunity=1\nports=6\ntcpip=5\nnetware=0\nvines=0\n"
    "lanmanager=0\nethertalk=0\ntokenring=0\nport_count=2\ntrap_entries=2\nsmtp_entries=1\n"
    "ethertalk_ports=0\nnetware_servers=0\nvines_services=0\nprotocols=1:TCP/IP\n";

const char* const kMainTitle = "Corvane";
const char* const kSheetTitle = "Print Server Configuration";
const char* const kResetTitle = "Reset Print Server";
const char* const kWaitTitle = "Please Wait";
const char* const kErrorTitle = "Corvane Error";

inline void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Busy threads beside the program for a bounded time, so its timing varies
// as on a loaded machine.
class CCpuLoad {
public:
    CCpuLoad(int threads, int seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this, end] {
                volatile unsigned long sink = 0;
                while (!m_stop && std::chrono::steady_clock::now() < end)
                    for (int k = 0; k < 100000; ++k) sink = sink + static_cast<unsigned long>(k);
            });
    }
    ~CCpuLoad() {
        m_stop = true;
        for (auto& t : m_threads) t.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// A quarter of the cores kept busy, at least one: on two cores the program
// still has one.
inline int LoadThreads() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency() / 4));
}

class DesktopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_desktop = new CXDesktop;
        if (!s_desktop->Start(&s_why)) {
            delete s_desktop;
            s_desktop = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete s_desktop;
        s_desktop = nullptr;
    }

    void SetUp() override {
        if (!s_desktop) GTEST_SKIP() << "no desktop for this test: " << s_why;
        StartUnits(m_unitCount);
        PrepareRegistry();
        StartProgram();
    }
    void TearDown() override {
        if (HasFailure() && s_desktop) {
            const std::string path = testsupport::ScratchPath(
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                ".ppm");
            s_desktop->SaveScreen(path);
            std::printf("screen at the failure: %s\n", path.c_str());
        }
        snmptest::EndProcess(m_program);
        if (m_farm) m_farm->Stop();
    }

    void StartUnits(int count) {
        sim::SimFarm::Options options;
        options.port = testsupport::LoopbackPortBase();
        options.sharedAddress = m_sharedAddress;
        m_farm = std::make_unique<sim::SimFarm>(options);
        std::string error;
        auto profile = sim::ParseProfile(kTcpIpUnit, &error);
        ASSERT_TRUE(profile.has_value()) << error;
        for (int i = 0; i < count; ++i) {
            sim::SimProfile p;
            p.systemName = "unit-" + std::to_string(i + 1);
            p.ports.resize(static_cast<size_t>(m_ports));
            sim::SimUnit& unit = m_farm->AddUnit(
                LoopbackAddress(i + 2), p, sim::SimHwAddress(static_cast<uint32_t>(m_hwBase + i)));
            if (i + 1 == count) unit.SetFaults(m_lastUnitFaults);
            m_farm->AttachMib(static_cast<size_t>(i), *profile);
        }
        ASSERT_TRUE(m_farm->Start()) << m_farm->Error();
    }

    // A TCP/IP view of this process's block as the current view, the units'
    // communities in the access list, the window at a known place.
    void PrepareRegistry() {
        RegCloseStore();
        CAppProfile& p = AfxGetAppProfile();
        p.SetRegistryKey("Morv Group, Inc.");
        p.SetAppName("Corvane");
        p.WriteProfileInt("General", "RunIndex", 5);
        p.WriteProfileInt("General", "Left", 40);
        p.WriteProfileInt("General", "Top", 40);
        p.WriteProfileInt("General", "Right", 840);
        p.WriteProfileInt("General", "Bottom", 600);
        p.WriteProfileString("General", "CurrentView", "Lab");
        // A double click opens the configuration (the Options' choice).
        p.WriteProfileInt("General", "DoubleClick", 32772);
        p.WriteProfileInt("Access\\IP", "DiscoveryPort", testsupport::LoopbackPortBase());
        p.WriteProfileInt("Timeouts", "Broadcast", 200);
        p.WriteProfileString("Access\\IP", "<Default>Get",
                             m_farm->Mib(0)->ActiveGetCommunity().c_str());
        p.WriteProfileString("Access\\IP", "<Default>Set",
                             m_farm->Mib(0)->ActiveSetCommunity().c_str());
        {
            HKEY key = p.GetSectionKey("Views\\Lab");
            ASSERT_NE(nullptr, key);
            RegSetDword(key, "Type", 6);
            RegSetDword(key, "Icons", 16);
            RegCloseKey(key);
        }
        p.WriteProfileString("Views\\Lab", "Columns", "System Name,IP Address,H/W Address");
        p.WriteProfileInt("Views\\Lab", "NetSearchBuild", 0);
        p.WriteProfileInt("Views\\Lab", "ListBuild", 1);
        for (size_t i = 0; i < m_entries.size(); ++i)
            p.WriteProfileString("Views\\Lab", ("dev" + std::to_string(i)).c_str(),
                                 m_entries[i].c_str());
        if (!m_sort.empty()) p.WriteProfileString("Views\\Lab", "Sort", m_sort.c_str());
        RegCloseStore();
    }

    void StartProgram() {
        // The program's output, a file a test, kept beside its screen.
        const std::string log = testsupport::ScratchPath(
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log");
        FILE* out = std::fopen(log.c_str(), "w");
        ASSERT_NE(nullptr, out);
        m_program =
            snmptest::StartProcess({CORVANE_APP},
                                   {"DISPLAY=" + s_desktop->DisplayName(), "QT_QPA_PLATFORM=xcb",
                                    "CORVANE_NET_SANDBOX=loopback", "ASAN_OPTIONS=detect_leaks=0"},
                                   fileno(out));
        std::fclose(out);
        ASSERT_GT(m_program, 0);
        ASSERT_TRUE(s_desktop->WaitFor(kMainTitle, 30000))
            << "the main window did not show; see " << log;
        m_main = s_desktop->Find(kMainTitle).front();
        // The search found the units: the first row shows selected.
        for (int i = 0; i < 300 && m_row.Empty(); ++i) {
            Sleep(100);
            m_row = SelectedRow();
        }
        ASSERT_FALSE(m_row.Empty()) << "no row selected in the list";
    }

    // A user answers a window once it is active: keys sent before the
    // desktop gave it the focus would go to the window under it.
    static bool WaitFocused(CXDesktop::WindowId w) {
        for (int i = 0; i < 500 && s_desktop->FocusedWindow() != w; ++i) Sleep(20);
        return s_desktop->FocusedWindow() == w;
    }

    // The title of the active window, once it is the one given (bounded).
    static bool WaitActive(const std::string& title, int ms) {
        for (int waited = 0;; waited += 20) {
            const CXDesktop::WindowId active = s_desktop->Active();
            if (active && s_desktop->Title(active) == title) return true;
            if (waited >= ms) return false;
            Sleep(20);
        }
    }
    // The units' request logs, discovery and SNMP, emptied.
    void ClearLogs() {
        for (size_t i = 0; i < m_farm->Size(); ++i) {
            m_farm->Unit(i).ClearRequests();
            m_farm->Mib(i)->Agent().ClearRequests();
        }
    }

    // What the units have heard so far, discovery and SNMP.
    size_t Traffic() const {
        size_t n = m_farm->ReceivedCount();
        for (size_t i = 0; i < m_farm->Size(); ++i) n += m_farm->Mib(i)->Agent().Requests().size();
        return n;
    }
    // The program is done with what the last window's end started: the
    // units heard nothing more for a moment and no wait window is up. A
    // key pressed before lands in the wait, as it would for any user.
    void WaitIdle() const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        size_t last = Traffic();
        auto quietSince = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < end) {
            Sleep(10);
            const size_t now = Traffic();
            if (now != last || !s_desktop->Find(kWaitTitle).empty()) {
                last = now;
                quietSince = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - quietSince >
                       std::chrono::milliseconds(150)) {
                return;
            }
        }
    }

    // The list's selected row on the screen: the first band of lines of
    // the main window that are mostly the highlight colour (the tree's
    // selected item is narrower).
    XRect SelectedRow() const {
        const XRect area = s_desktop->Geometry(m_main);
        const std::vector<uint32_t> pixels = s_desktop->Grab(area);
        auto highlight = [](uint32_t p) { return IsHighlight(p); };
        XRect band;
        for (int y = 0; y < area.h && !pixels.empty(); ++y) {
            // The longest stretch of the line in that colour, over the gaps
            // of the row's text.
            int best = 0, bestLeft = 0, left = -1, last = -1;
            for (int x = 0; x <= area.w; ++x) {
                const bool on =
                    x < area.w && highlight(pixels[static_cast<size_t>(y * area.w + x)]);
                if (on) {
                    if (left < 0 || x - last > 20) left = x;
                    last = x;
                    if (last - left + 1 > best) {
                        best = last - left + 1;
                        bestLeft = left;
                    }
                }
            }
            if (best >= 150) {
                if (band.Empty()) band = {area.x + bestLeft, area.y + y, best, 0};
                ++band.h;
            } else if (!band.Empty()) {
                break;
            }
        }
        return band;
    }

    // A pixel in the colour of a selected row or item.
    static bool IsHighlight(uint32_t p) {
        const int r = static_cast<int>(p >> 16 & 0xFF), g = static_cast<int>(p >> 8 & 0xFF),
                  b = static_cast<int>(p & 0xFF);
        return b > 150 && r < 110 && g > 90 && g < 180;
    }

    static inline CXDesktop* s_desktop = nullptr;
    static inline std::string s_why;
    // The view's search list and sort, and the farm's socket for broadcasts
    // (on loopback it hears every host of the block).
    std::vector<std::string> m_entries{LoopbackPrefix() + "*"};
    std::string m_sort;
    std::string m_sharedAddress = "0.0.0.0";
    // The units at hosts 2, 3, ..., their printer ports, the faults of the last.
    int m_unitCount = 2;
    int m_ports = 1;
    int m_hwBase = 200;  // the first unit's hardware address number
    sim::SimFaults m_lastUnitFaults;
    std::unique_ptr<sim::SimFarm> m_farm;
    pid_t m_program = -1;
    CXDesktop::WindowId m_main = 0;
    XRect m_row;
};

}  // namespace desktoptest
