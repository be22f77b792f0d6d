// Costs of the device list: 10,000 and 100,000 device records filled into
// the list, filtered and sorted, once into the list in memory and once into
// the main window's device list (its Qt item model, with the report view
// shown offscreen). Each size runs in a child process of its own, so its peak
// memory is its own. Prints the time of each step, the peak memory, how fill +
// filter + sort grows from 10k to 100k, and the longest stretch the UI thread
// spends away from its event loop while a fill runs.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "access/discovery/ip_search_list.h"
#include "platform/registry/app_profile.h"
#include "shell/frame/zedra32_view.h"
#include "shell/views/view_manager.h"
#include "tests/shell/fake_list_control.h"
#include "tests/shell/test_print_server.h"

namespace {

using Clock = std::chrono::steady_clock;
int kDevices = 10000;

double MillisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void FillDevices(CSearchList& list) {
    const char* types[] = {"Alpha100", "beta", "Gamma", "B7", "Delta"};
    for (int i = 0; i < kDevices; ++i) {
        auto device = std::make_unique<TestPrintServer>();
        const std::string n = std::to_string(i);
        const std::string address = "10." + std::to_string(i % 7) + "." +
                                    std::to_string((i * 37) % 256) + "." +
                                    std::to_string(i % 251 + 1);
        char hw[13];
        std::snprintf(hw, sizeof hw, "00A0B1%06X", i);
        device
            ->Text(COL_SYSTEM_NAME,
                   ("Print server " + std::to_string((i * 7919) % kDevices)).c_str())
            .Address(address.c_str())
            .Text(COL_HW_ADDRESS, hw)
            .Text(COL_SERIAL_NUMBER, n.c_str())
            .Text(COL_PRODUCT_TYPE, types[i % 5])
            .Ports(1 + i % 3)
            .Status(i % 11 == 0 ? DWORD{STATUS_NO_RESPONSE} : 0,
                    i % 5 == 0 ? DWORD{STATUS_PAPER_OUT} : 0);
        list.Add(std::move(device));
    }
}

// Lets the list's view take what the last step posted (layout, repaint), so
// a step's time includes what the view does with the model's signals.
void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

struct Figures {
    double fill = 0, filter = 0, sort = 0, stretch = 0, peak = 0;
    double Total() const { return fill + filter + sort; }
};

Figures Run(const char* name, CViewManager& manager, IListControl& list) {
    manager.SetListControl(&list);
    CViewSettings& settings = manager.GetSettings();
    settings.SetFilterColumn(COLUMN_NONE);
    settings.ClearFilterValues();
    settings.SetSort(COL_SYSTEM_NAME, FALSE, FALSE);
    manager.BuildColumns();
    Settle();
    Figures f;

    auto start = Clock::now();
    manager.FillList();
    Settle();
    f.fill = MillisSince(start);
    const int filled = list.GetItemCount();

    settings.SetFilterColumn(COL_PRODUCT_TYPE);
    settings.AddFilterValue("A*", TRUE);
    settings.AddFilterValue("B*", FALSE);
    start = Clock::now();
    manager.FillList();
    Settle();
    f.filter = MillisSince(start);
    const int kept = list.GetItemCount();

    start = Clock::now();
    manager.SortByColumn("IP Address", TRUE);
    Settle();
    f.sort = MillisSince(start);

    start = Clock::now();
    manager.SetViewByPrinter(TRUE);
    Settle();
    const double byPrinter = MillisSince(start);
    const int portRows = list.GetItemCount();
    manager.SetViewByPrinter(FALSE);
    Settle();

    std::printf(
        "%-10s fill %6d rows %8.1f ms | filter to %5d rows %8.1f ms | sort by IP %8.1f ms"
        " | by printer %6d rows %8.1f ms\n",
        name, filled, f.fill, kept, f.filter, f.sort, portRows, byPrinter);
    return f;
}

// The longest time the UI thread goes without coming back to its event loop
// while a fill runs from it: a zero-interval timer ticks at every turn of the
// loop, so the widest gap between ticks is the longest frame a user would see.
double LongestStretchDuringFill(CViewManager& manager) {
    manager.GetSettings().SetFilterColumn(COLUMN_NONE);
    manager.GetSettings().ClearFilterValues();
    manager.GetListControl()->DeleteAllItems();
    Settle();
    QEventLoop loop;
    QTimer ticker;
    ticker.setInterval(0);
    double longest = 0;
    auto last = Clock::now();
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, MillisSince(last));
        last = Clock::now();
    });
    QTimer::singleShot(1, [&] { manager.FillList(); });
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    ticker.start();
    last = Clock::now();
    loop.exec();
    return longest;
}

// One size in this process; writes its figures to out.
int RunSize(int argc, char** argv, int devices, int out) {
    kDevices = devices;
    char dirTemplate[] = "/tmp/corvane-viewsbench-XXXXXX";
    if (!::mkdtemp(dirTemplate)) return 1;
    const std::string dir = dirTemplate;
    ::setenv("CORVANE_REGISTRY", (dir + "/registry.db").c_str(), 1);
    ::setenv("CORVANE_NET_SANDBOX", "loopback", 1);
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    SetRegistryKey("Bench");

    const double before = PeakMegabytes();
    CViewManager manager;
    CViewNode* root = manager.CreateRootNode();
    CViewNode* view = manager.AddNode(std::make_unique<CViewNode>("Bench", VIEW_TYPE_IP, 16, root));
    view->SaveTypeAndIcons();
    WriteProfileString("Views\\Bench", "Columns",
                       "System Name,IP Address,H/W Address,Serial #,Product Type,Status,Port Name");
    if (!manager.SetCurrentView(view)) return 1;

    auto start = Clock::now();
    FillDevices(*manager.GetSettings().GetSearchList());
    std::printf("records    %d created %8.1f ms\n", kDevices, MillisSince(start));

    {
        FakeListControl memoryList;
        Run("memory", manager, memoryList);
        memoryList.DeleteAllItems();
    }
    // The main window's device list itself, shown, so its view follows the
    // model as it would on screen.
    QWidget host;
    host.resize(900, 700);
    CZedra32View list;
    list.Create(&host, 0)->setGeometry(0, 0, 900, 700);
    host.show();
    Settle();
    Figures f = Run("list view", manager, *list.GetListControl());
    f.stretch = LongestStretchDuringFill(manager);
    f.peak = PeakMegabytes();
    std::printf("peak memory %.1f MB (%.1f MB before the records)\n", f.peak, before);
    std::fflush(stdout);
    manager.SetListControl(nullptr);
    std::filesystem::remove_all(dir);
    return ::write(out, &f, sizeof f) == static_cast<ssize_t>(sizeof f) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Figures figures[2];
    const int sizes[2] = {10000, 100000};
    for (int k = 0; k < 2; ++k) {
        int fds[2];
        if (::pipe(fds) != 0) return 1;
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            std::_Exit(RunSize(argc, argv, sizes[k], fds[1]));
        }
        ::close(fds[1]);
        const bool got = ::read(fds[0], &figures[k], sizeof figures[k]) ==
                         static_cast<ssize_t>(sizeof figures[k]);
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!got) return 1;
    }
    for (int k = 0; k < 2; ++k)
        std::printf(
            "list view %d rows: fill %.1f ms, filter %.1f ms, sort %.1f ms, total %.1f ms\n",
            sizes[k], figures[k].fill, figures[k].filter, figures[k].sort, figures[k].Total());
    std::printf("list view total 100k %.1f ms (goal <= 400 ms)\n", figures[1].Total());
    std::printf("growth 100k / 10k %.2f (goal <= 12)\n", figures[1].Total() / figures[0].Total());
    std::printf("peak memory 100k %.1f MB (goal <= 250 MB)\n", figures[1].peak);
    std::printf(
        "longest UI-thread stretch during a fill: 10k %.1f ms, 100k %.1f ms (goal <= 50 ms)\n",
        figures[0].stretch, figures[1].stretch);
    const bool met = figures[1].Total() <= 400 && figures[1].Total() / figures[0].Total() <= 12 &&
                     figures[1].peak <= 250 && figures[0].stretch <= 50 && figures[1].stretch <= 50;
    if (!met) std::printf("goal missed\n");
    return met ? 0 : 1;
}
