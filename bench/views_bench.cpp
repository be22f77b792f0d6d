// Costs of the device list: 10,000 and 100,000 device records filled into
// the list, filtered and sorted, once into the list in memory and once into a
// Qt table model of the same shape. Each size runs in a child process of its
// own, so its peak memory is its own. Prints the time of each step, the peak
// memory, and how the Qt model's fill + filter + sort grows from 10k to 100k.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "access/ip_search_list.h"
#include "bench/views_qt_list_model.h"
#include "platform/registry/app_profile.h"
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

// Fill + filter + sort of the last Run, in milliseconds.
double g_total = 0;

void Run(const char* name, CViewManager& manager, IListControl& list) {
    manager.SetListControl(&list);
    CViewSettings& settings = manager.GetSettings();
    settings.SetFilterColumn(COLUMN_NONE);
    settings.SetSort(COL_SYSTEM_NAME, FALSE, FALSE);
    manager.BuildColumns();

    auto start = Clock::now();
    manager.FillList();
    const double fill = MillisSince(start);
    const int filled = list.GetItemCount();

    settings.SetFilterColumn(COL_PRODUCT_TYPE);
    settings.AddFilterValue("A*", TRUE);
    settings.AddFilterValue("B*", FALSE);
    start = Clock::now();
    manager.FillList();
    const double filter = MillisSince(start);
    const int kept = list.GetItemCount();

    start = Clock::now();
    manager.SortByColumn("IP Address", TRUE);
    const double sort = MillisSince(start);

    start = Clock::now();
    manager.SetViewByPrinter(TRUE);
    const double byPrinter = MillisSince(start);
    const int portRows = list.GetItemCount();
    manager.SetViewByPrinter(FALSE);
    g_total = fill + filter + sort;

    std::printf(
        "%-10s fill %6d rows %8.1f ms | filter to %5d rows %8.1f ms | sort by IP %8.1f ms"
        " | by printer %6d rows %8.1f ms\n",
        name, filled, fill, kept, filter, sort, portRows, byPrinter);
}


// One size in this process; writes the Qt model's total and the peak to out.
int RunSize(int argc, char** argv, int devices, int out) {
    kDevices = devices;
    char dirTemplate[] = "/tmp/corvane-viewsbench-XXXXXX";
    if (!::mkdtemp(dirTemplate)) return 1;
    const std::string dir = dirTemplate;
    ::setenv("CORVANE_REGISTRY", (dir + "/registry.db").c_str(), 1);
    ::setenv("CORVANE_NET_SANDBOX", "loopback", 1);
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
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

    FakeListControl memoryList;
    Run("memory", manager, memoryList);
    memoryList.DeleteAllItems();
    ViewsQtListModel model;
    Run("qt model", manager, model);

    const double peak = PeakMegabytes();
    std::printf("peak memory %.1f MB (%.1f MB before the records)\n", peak, before);
    std::fflush(stdout);
    std::filesystem::remove_all(dir);
    const double figures[2] = {g_total, peak};
    return ::write(out, figures, sizeof figures) == static_cast<ssize_t>(sizeof figures) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    double totals[2] = {}, peaks[2] = {};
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
        double figures[2] = {};
        const bool got = ::read(fds[0], figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!got) return 1;
        totals[k] = figures[0];
        peaks[k] = figures[1];
    }
    std::printf("qt model fill+filter+sort 10k %.1f ms, 100k %.1f ms (goal <= 400 ms)\n",
                totals[0], totals[1]);
    std::printf("peak memory 100k %.1f MB (goal <= 250 MB)\n", peaks[1]);
    std::printf("growth 100k / 10k %.2f (goal <= 12)\n", totals[1] / totals[0]);
    return 0;
}
