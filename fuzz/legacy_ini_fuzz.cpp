// Fuzz target of the first-run import: the input is a predecessor's INI file.
// Whatever it holds, the import must end, and write only into the sections the
// import owns (Timeouts, General's current view, OEM, the utility's folder of
// views, its access section).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "access/env/access_list.h"
#include "platform/registry/app_profile.h"
#include "platform/registry/registry.h"
#include "shell/dialogs/legacy_import.h"

namespace {

// Traps on a broken condition, so the fuzzer records the input as a crash.
void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// Returns the subkey name at index, or an empty string once enumeration fails. The loops below
// treat that empty string as the end of the list. size carries the buffer length in and the name's
// length out.
std::string SubkeyName(HKEY key, DWORD index) {
    char name[512];
    DWORD size = sizeof name;
    if (RegEnumKeyEx(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return {};
    return std::string(name, size);
}

std::string ValueName(HKEY key, DWORD index) {
    char name[512];
    DWORD size = sizeof name;
    if (RegEnumValue(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return {};
    return std::string(name, size);
}

// The match ignores case, so "views" passes for "Views".
bool OneOf(const std::string& s, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (strcasecmp(s.c_str(), n) == 0) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The path is built once per process, and the pid keeps parallel fuzz processes off each
    // other's file. Without the variable the file goes in /tmp.
    static const std::string file = [] {
        const char* dir = std::getenv("CORVANE_TEST_SCRATCH");
        std::string path =
            std::string(dir ? dir : "/tmp") + "/fuzz-legacy-" + std::to_string(::getpid()) + ".ini";
        return path;
    }();
    CAppProfile& profile = AfxGetAppProfile();
    profile.SetRegistryKey("Morv Group, Inc.");
    const std::string root = profile.GetProfileRoot();
    // Clears the whole profile root, so each input starts empty and the checks see only what this
    // import wrote.
    RegDeleteTree(HKEY_CURRENT_USER, root.c_str());

    // The raw bytes become the file's whole content, with no terminator added.
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    // The checks below expect this utility's "TCP/IP" as the only subkey of Views.
    const LegacyUtility utility{"ZEDRAIP.INI", "TCP/IP", 6, 14, "System Name", kAccessSectionIp};
    ImportLegacyFile(file, utility, false);

    HKEY app = profile.GetAppRegistryKey();
    Check(app != nullptr);
    for (DWORD i = 0;; ++i) {
        const std::string name = SubkeyName(app, i);
        // Enumeration ends at the first empty name.
        if (name.empty()) break;
        Check(OneOf(name, {"Timeouts", "General", "OEM", "Views", "Access"}));
    }
    RegCloseKey(app);
    // A section the import did not create gives no key, and its check is skipped.
    if (HKEY views = profile.GetSectionKey("Views")) {
        for (DWORD i = 0;; ++i) {
            const std::string name = SubkeyName(views, i);
            if (name.empty()) break;
            Check(name == "TCP/IP");
        }
        RegCloseKey(views);
    }
    if (HKEY access = profile.GetSectionKey("Access")) {
        for (DWORD i = 0;; ++i) {
            const std::string name = SubkeyName(access, i);
            if (name.empty()) break;
            Check(OneOf(name, {"IP"}));
        }
        RegCloseKey(access);
    }
    if (HKEY general = profile.GetSectionKey("General")) {
        for (DWORD i = 0;; ++i) {
            const std::string name = ValueName(general, i);
            if (name.empty()) break;
            // General may hold no value but CurrentView.
            Check(OneOf(name, {"CurrentView"}));
        }
        RegCloseKey(general);
    }
    return 0;
}
