// The first-run import of a 16-bit utility's INI file holding 2,000 and
// 20,000 views (the larger about 1.3 MB), each into a settings store of its
// own. Prints the import time of each and how it grows: the file is read
// once, so ten times the views should take about ten times as long. Then the
// same up to the main window's tree filled with the imported views, which is
// what the user waits for.

#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/registry/app_profile.h"
#include "platform/registry/registry.h"
#include "shell/dialogs/legacy_import.h"
#include "shell/frame/app_view_manager.h"
#include "shell/frame/left_view.h"

namespace {

using Clock = std::chrono::steady_clock;

void WriteLegacyFile(const std::string& path, int views) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "[Timeouts]\r\nGetTimeout=300\r\n[General]\r\nCurrentView=View0\r\n[AllViews]\r\n";
    for (int i = 0; i < views; ++i) out << "View" << i << "=1\r\n";
    for (int i = 0; i < views; ++i)
        out << "[View:View" << i
            << "]\r\nColumns=Name,Status\r\nSort=IP Address\r\nRefresh=30\r\nDev0=10." << i / 250
            << "." << i % 250 << ".*\r\n";
    out << "[Access]\r\nDiscoveryPort=4201\r\nAll=10.*\r\n";
}

// The views read from the store into a tree pane, as the main window does
// at its start.
void FillTree() {
    CAppViewManager manager;
    CViewNode* root = manager.CreateRootNode();
    if (HKEY key = AfxGetAppProfile().GetSectionKey(ViewsKeyName().c_str())) {
        manager.LoadNodeTree(key, root);
        RegCloseKey(key);
    }
    CLeftView tree;
    tree.Create(nullptr, 0);
    tree.SetViewManager(&manager);
    QApplication::processEvents();
}

double ImportMillis(const std::filesystem::path& dir, int views, bool toTree) {
    const std::string tag = std::to_string(views) + (toTree ? "-tree" : "");
    const std::string file = (dir / ("ZEDRAIP-" + tag + ".INI")).string();
    WriteLegacyFile(file, views);
    RegCloseStore();
    setenv("CORVANE_REGISTRY", (dir / ("registry-" + tag + ".db")).c_str(), 1);
    SetRegistryKey("Morv Group, Inc.");
    const LegacyUtility tcpIp{nullptr, "TCP/IP", 6, 14, "System Name", "Access\\IP"};
    const Clock::time_point start = Clock::now();
    ImportLegacyFile(file, tcpIp, false);
    if (toTree) FillTree();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (GetProfileInt(("Views\\TCP/IP\\View" + std::to_string(views - 1)).c_str(), "Refresh", 0) !=
        30)
        std::printf("the last of %d views was not imported\n", views);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("corvane-import-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::printf("no scratch folder\n");
        return 1;
    }
    const double small = ImportMillis(dir, 2000, false);
    const double large = ImportMillis(dir, 20000, false);
    const double smallTree = ImportMillis(dir, 2000, true);
    const double largeTree = ImportMillis(dir, 20000, true);
    RegCloseStore();
    std::printf("import_2000_views_ms %.1f\n", small);
    std::printf("import_20000_views_ms %.1f\n", large);
    std::printf("import_20000_over_2000 %.2f (linear: about 10)\n", large / small);
    std::printf("import_2000_views_to_tree_ms %.1f\n", smallTree);
    std::printf("import_20000_views_to_tree_ms %.1f (goal: at most 2000)\n", largeTree);
    std::printf("import_20000_over_2000_to_tree %.2f (linear: about 10)\n", largeTree / smallTree);
    std::filesystem::remove_all(dir, ec);
    if (largeTree > 2000) std::printf("goal missed\n");
    return largeTree <= 2000 ? 0 : 1;
}
