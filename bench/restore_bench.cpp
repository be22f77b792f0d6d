// A configuration file restored into the configuration sheet of a simulated
// unit: a file the sheet's pages saved from the unit, behind filler sections
// that bring it to 12 MB and to 24 MB. Prints the restore time of each (the
// file is read once per restore, so the time should grow with the size and
// no faster) and the ratio between them. Everything runs on this process's
// own loopback block.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "access/env/please_wait_dlg.h"
#include "access/session/mib_settings.h"
#include "bench/round_trip.h"
#include "config/pages/output_port_page.h"
#include "config/pages/protocols_page.h"
#include "config/sheet/config_pages.h"
#include "config/sheet/config_prop_sheet.h"
#include "config/sheet/config_sheet_factories.h"
#include "sim/mib/device_mib.h"
#include "sim/mib/device_unit.h"
#include "tests/support/loopback.h"

using benchsupport::Clock;
using benchsupport::Median;
using benchsupport::Micros;

namespace {

const char* const kUnit =
    "line=maker\ngeneral=5\ncommands=1\ncommunity=1\nports=6\ntcpip=5\nnetware=0\nvines=0\n"
    "lanmanager=0\nethertalk=0\ntokenring=0\nport_count=2\ntrap_entries=2\nsmtp_entries=1\n"
    "ethertalk_ports=0\nnetware_servers=0\nvines_services=0\nprotocols=1:TCP/IP\n";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Filler sections first, so every key of the real ones lies behind them.
void WriteFile(const std::string& path, const std::string& saved, size_t bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string value(48, 'f');
    size_t written = 0;
    for (int section = 0; written + saved.size() < bytes; ++section) {
        std::string block = "[Filler" + std::to_string(section) + "]\r\n";
        for (int key = 0; key < 32; ++key)
            block += "Key" + std::to_string(key) + "=<4>" + value + "\r\n";
        out << block;
        written += block.size();
    }
    out << saved;
}

}  // namespace

int main() {
    setenv("CORVANE_NET_SANDBOX", "loopback", 1);
    if (SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr) != 1) {
        std::printf("engine did not start\n");
        return 1;
    }
    std::string error;
    const auto profile = sim::ParseProfile(kUnit, &error);
    if (!profile) {
        std::printf("profile: %s\n", error.c_str());
        return 1;
    }
    const std::string address = testsupport::LoopbackAddress(2);
    sim::CSimDeviceUnit unit(*profile, address);
    if (!unit.Start(&error)) {
        std::printf("unit did not start: %s\n", error.c_str());
        return 1;
    }
    g_strEnterpriseOid = profile->enterprise;
    // This folder's pages that the program adds to the sheet at start.
    ConfigSheetFactories().outputPort = [] { return std::make_unique<COutputPortPage>(); };
    ConfigSheetFactories().protocols = [] { return std::make_unique<CProtocolsPage>(); };
    CPleaseWaitDlg wait(0, FALSE);
    CSnmpTarget target = benchsupport::UnitTarget(address, &wait);

    char folder[] = "/tmp/restore_bench.XXXXXX";
    if (!mkdtemp(folder)) {
        std::printf("no scratch folder\n");
        return 1;
    }
    const std::string savedPath = std::string(folder) + "/saved.cfg";
    {
        CConfigPropSheet sheet("Sheet");
        if (sheet.Init(&target, 0, 0) != 0) {
            std::printf("sheet did not load\n");
            return 1;
        }
        const char* file = savedPath.c_str();
        for (CDevicePage* page : std::initializer_list<CDevicePage*>{
                 sheet.m_pOutputPortPage.get(), sheet.m_pSnmpPage.get(),
                 sheet.m_pProtocolsPage.get(), sheet.m_pSnmpTrapsPage.get(),
                 sheet.m_pTcpIpPage.get()})
            if (page && page->SaveToFile(file) != 0) std::printf("a page did not save\n");
    }
    const std::string saved = ReadAll(savedPath);

    int failures = 0;
    std::vector<double> medians;
    for (size_t megabytes : {12u, 24u}) {
        const std::string path =
            std::string(folder) + "/restore" + std::to_string(megabytes) + ".cfg";
        WriteFile(path, saved, megabytes * 1024 * 1024);
        std::vector<double> ms;
        for (int round = 0; round < 3; ++round) {
            CConfigPropSheet sheet("Sheet");
            if (sheet.Init(&target, 0, 0, path.c_str()) != 0) ++failures;
            const auto start = Clock::now();
            if (sheet.RestoreFromFile() != 0) ++failures;
            ms.push_back(Micros(start, Clock::now()) / 1000.0);
        }
        medians.push_back(Median(ms));
        std::printf("restore_%zumb_ms %.1f\n", megabytes, medians.back());
    }
    std::printf("restore_24mb_over_12mb %.2f (linear: about 2)\n", medians[1] / medians[0]);
    std::printf("restore_failures %d (goal: restore_24mb_ms under 2000 in Release)\n", failures);
    unit.Stop();
    SnmpCleanup();
    std::remove(savedPath.c_str());
    std::remove((std::string(folder) + "/restore12.cfg").c_str());
    std::remove((std::string(folder) + "/restore24.cfg").c_str());
    rmdir(folder);
    const bool met = failures == 0 && medians[1] < 2000;
    if (!met) std::printf("goal missed\n");
    return met ? 0 : 1;
}
