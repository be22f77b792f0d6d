// Costs of the registry and INI calls as the system uses them: profile reads
// and writes at start-up and close, walking a view tree by index, moving a
// folder of views, and saving a configuration file key by key.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/registry/app_profile.h"
#include "platform/registry/private_profile.h"
#include "platform/registry/registry.h"

namespace {

using Clock = std::chrono::steady_clock;

// Fractional microseconds on the steady clock, so changes to the system clock during a run do not
// skew the figures.
double MicrosSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Prints the mean per operation and the total in milliseconds; every call here passes a count of
// at least one, so the division is defined.
void Line(const char* what, int count, double micros) {
    std::printf("%-44s %8d ops %12.1f us/op %10.1f ms total\n", what, count, micros / count,
                micros / 1000);
}

}  // namespace

int main() {
    // Never the user's own store or files.
    char dirTemplate[] = "/tmp/corvane-regbench-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, which is why the template is a writable array; on
    // failure the run exits before any environment variable is set.
    if (!::mkdtemp(dirTemplate)) return 1;
    std::string dir = dirTemplate;
    ::setenv("CORVANE_REGISTRY", (dir + "/registry.db").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    SetRegistryKey("Bench");

    constexpr int kValues = 2000;
    auto start = Clock::now();
    // With i % 50 there are only 50 names, so most of the 2000 writes overwrite an existing value:
    // for example, i = 51 overwrites Value1 with 51.
    for (int i = 0; i < kValues; ++i)
        WriteProfileInt("Timeouts", ("Value" + std::to_string(i % 50)).c_str(), i);
    Line("WriteProfileInt", kValues, MicrosSince(start));

    start = Clock::now();
    UINT sum = 0;
    // If each read returns the last write, Value k holds 1950 + k and is read 40 times, so sum
    // ends at 40 × 98725 = 3949000; it is printed so the reads have a visible result.
    for (int i = 0; i < kValues; ++i)
        sum += GetProfileInt("Timeouts", ("Value" + std::to_string(i % 50)).c_str(), 0);
    Line("GetProfileInt", kValues, MicrosSince(start));

    constexpr int kKeys = 500;
    HKEY views = nullptr;
    // The folder handle stays open through both the create and enumerate loops and is closed only
    // after enumeration.
    RegCreateKey(HKEY_CURRENT_USER, "Software\\Bench\\Views\\Folder", &views);
    start = Clock::now();
    for (int i = 0; i < kKeys; ++i) {
        HKEY view = nullptr;
        RegCreateKey(views, ("View " + std::to_string(i)).c_str(), &view);
        RegSetDword(view, "Type", 6);
        RegSetDword(view, "Icons", 0x100010);
        RegCloseKey(view);
    }
    Line("create a view key with Type and Icons", kKeys, MicrosSince(start));

    start = Clock::now();
    char name[260];
    DWORD found = 0;
    // No bound is given: the loop ends at the first index for which RegEnumKeyEx does not succeed.
    // size is reset on each pass because the call overwrites it with the length of the name.
    for (DWORD i = 0;; ++i) {
        DWORD size = sizeof name;
        if (RegEnumKeyEx(views, i, name, &size, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        HKEY view = nullptr;
        DWORD type = 0;
        if (RegOpenKeyEx(views, name, 0, KEY_READ, &view) == ERROR_SUCCESS) {
            RegQueryDword(view, "Type", &type);
            RegCloseKey(view);
        }
        // type starts at 0, so a view that fails to open or to read is not counted; the exit
        // status depends on this count.
        found += type == 6;
    }
    Line("enumerate, open and read a view by index", kKeys, MicrosSince(start));
    RegCloseKey(views);

    start = Clock::now();
    // The order matters: the copy reads from Moved, so it must come after the move, and the delete
    // removes only Copy.
    RegMoveTree(HKEY_CURRENT_USER, "Software\\Bench\\Views\\Folder", HKEY_CURRENT_USER,
                "Software\\Bench\\Views\\Moved");
    Line("move a folder of 500 views", 1, MicrosSince(start));
    start = Clock::now();
    RegCopyTree(HKEY_CURRENT_USER, "Software\\Bench\\Views\\Moved", HKEY_CURRENT_USER,
                "Software\\Bench\\Views\\Copy");
    Line("copy a folder of 500 views", 1, MicrosSince(start));
    start = Clock::now();
    RegDeleteTree(HKEY_CURRENT_USER, "Software\\Bench\\Views\\Copy");
    Line("delete a folder of 500 views", 1, MicrosSince(start));

    constexpr int kIniKeys = 120;
    std::string ini = dir + "/config.ini";
    start = Clock::now();
    // Odd i goes to TCP/IP and even i to SNMP, 60 keys each; every name is distinct, so each write
    // adds a new key to the file.
    for (int i = 0; i < kIniKeys; ++i)
        WritePrivateProfileString(i % 2 ? "TCP/IP" : "SNMP",
                                  ("1.3.6.1.4.1.32473.2.2.3.5.6." + std::to_string(i)).c_str(),
                                  "<2>12345", ini.c_str());
    Line("WritePrivateProfileString (atomic, synced)", kIniKeys, MicrosSince(start));
    start = Clock::now();
    char value[258];
    // A missing key yields the default "<*>" in value.
    for (int i = 0; i < kIniKeys; ++i)
        GetPrivateProfileString(i % 2 ? "TCP/IP" : "SNMP",
                                ("1.3.6.1.4.1.32473.2.2.3.5.6." + std::to_string(i)).c_str(), "<*>",
                                value, sizeof value, ini.c_str());
    Line("GetPrivateProfileString", kIniKeys, MicrosSince(start));

    std::printf("checks: sum %u, views found %u of %d\n", sum, found, kKeys);
    // The store is closed before the folder that holds it is removed; remove_all reports failure
    // through ec instead of throwing, and that failure is ignored.
    RegCloseStore();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return found == static_cast<DWORD>(kKeys) ? 0 : 1;
}
