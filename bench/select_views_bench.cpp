// Select a View (Select/Delete Views) over 2,000 and 20,000 views in one
// folder, as a large import leaves them: how long the dialog takes from the
// command to a filled, painted tree, and from Done to gone. Both should stay
// well under a second at 20,000, and grow about linearly.

#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/registry/app_profile.h"
#include "platform/registry/registry.h"
#include "res/command_ids.h"
#include "shell/dialogs/view_dialogs.h"
#include "shell/views/view_manager.h"
#include "shell/views/view_node.h"
#include "shell/views/view_types.h"
#include "shell/views/views_host.h"

namespace {

using Clock = std::chrono::steady_clock;

double Millis(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

struct Figures {
    double openMs = 0;
    double closeMs = 0;
    int items = 0;
};

Figures Measure(int views) {
    CViewManager manager;
    CViewNode* root = manager.CreateRootNode();
    CViewNode* folder =
        manager.AddNode(std::make_unique<CViewNode>("TCP/IP", VIEW_TYPE_FOLDER, 0x60007, root));
    // Names in an order the sort must undo, as an import leaves them.
    for (int i = views - 1; i >= 0; --i)
        manager.AddNode(
            std::make_unique<CViewNode>("View" + std::to_string(i), VIEW_TYPE_IP, 16, folder));
    CCoreViewsHost host(manager, 0);

    Figures f;
    auto dlg = std::make_unique<CSelectViewDlg>(host);
    const Clock::time_point start = Clock::now();
    Clock::time_point done;
    // Inside the dialog's own modal loop, as the menu command runs it (the
    // default modal hook without its check for a display): once it is up and
    // painted, Done.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = dlg->GetWidget()) w->repaint();
        f.openMs = Millis(start);
        done = Clock::now();
        dlg->SendCommand(IDOK);
    });
    if (!dlg->StartModal()) return f;
    dlg->RunModalLoop();
    dlg.reset();  // the dialog and its tree gone
    QApplication::processEvents();
    f.closeMs = Millis(done);
    f.items = static_cast<int>(manager.GetLiveNodes().size());
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("corvane-select-views-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir, ec);
    setenv("CORVANE_REGISTRY", (dir / "registry.db").c_str(), 1);
    SetRegistryKey("Morv Group, Inc.");

    const Figures small = Measure(2000);
    const Figures large = Measure(20000);
    std::printf("select_views_2000_open_ms %.1f\n", small.openMs);
    std::printf("select_views_2000_close_ms %.1f\n", small.closeMs);
    std::printf("select_views_20000_open_ms %.1f\n", large.openMs);
    std::printf("select_views_20000_close_ms %.1f\n", large.closeMs);
    if (small.openMs > 0)
        std::printf("select_views_open_ratio %.1f\n", large.openMs / small.openMs);
    if (large.items < 20000) std::printf("only %d nodes were made\n", large.items);
    RegCloseStore();
    std::filesystem::remove_all(dir, ec);
    return 0;
}
