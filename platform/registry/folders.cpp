/*
 * Finds the per-user folders the program uses: the home folder, a private data folder made on
 * demand, and the folder where INI files given without a path are placed. GetWindowsFolder tries
 * an environment override, then a stored registry setting, then a Wine prefix, and finally the
 * program folder without its trailing slash. SetWindowsFolder stores or clears that registry
 * setting.
 */
#include "platform/registry/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/registry/registry.h"

namespace {

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void MakeFolders(const std::string& path) {
    // Makes each prefix that ends before a '/' after the first character, then the whole path;
    // "/a/b" makes "/a", then "/a/b". An existing folder is passed over, and any other mkdir error
    // stops the walk.
    for (std::size_t pos = path.find('/', 1);; pos = path.find('/', pos + 1)) {
        std::string dir = path.substr(0, pos);
        if (!dir.empty() && ::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return;
        if (pos == std::string::npos) return;
    }
}

const char* Env(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty is treated as unset.
    return value && *value ? value : nullptr;
}

}  // namespace

std::string UserHomeFolder() {
    if (const char* home = Env("HOME")) return home;
    // getpwuid_r places pw's strings into this buffer; if it fails or finds no entry, "/tmp" is
    // used.
    std::vector<char> buffer(16384);
    struct passwd pw;
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return "/tmp";
}

std::string GetProgramFolder() {
    const char* data = Env("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base-directory spec requires.
    std::string base =
        data && data[0] == '/' ? std::string(data) : UserHomeFolder() + "/.local/share";
    std::string folder = base + "/corvane";
    MakeFolders(folder);
    return folder + "/";
}

std::string GetWindowsFolder() {
    if (const char* dir = Env("CORVANE_WINDOWS_DIR")) return dir;
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kPlatformSettingsKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        std::string folder;
        LONG rc = RegQueryString(key, "WindowsFolder", &folder);
        RegCloseKey(key);
        if (rc == ERROR_SUCCESS && !folder.empty()) return folder;
    }
    const char* prefix = Env("WINEPREFIX");
    std::string wine =
        (prefix ? std::string(prefix) : UserHomeFolder() + "/.wine") + "/drive_c/windows";
    if (IsFolder(wine)) return wine;
    std::string program = GetProgramFolder();
    // Drops the trailing "/" so that this result, like the others, has none.
    program.pop_back();
    return program;
}

BOOL SetWindowsFolder(const std::string& folder) {
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, kPlatformSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                       KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return FALSE;
    // An empty folder deletes the value, and deleting one that is already missing still succeeds.
    LONG rc = folder.empty() ? RegDeleteValue(key, "WindowsFolder")
                             : RegSetString(key, "WindowsFolder", folder);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS || (folder.empty() && rc == ERROR_FILE_NOT_FOUND);
}
