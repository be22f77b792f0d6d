#pragma once
// First-run import of the two predecessor utilities' settings (the NetWare
// one's INI file first, then the TCP/IP one's) into the application's
// profile: timeouts, the current view, the device-line table, a folder of
// views per utility and the device-access entries. Each file found is offered
// with a question; nothing is asked for a file that is not there.
//
// No window: the question goes through the message-box hook, so tests answer
// it by text.

#include <string>

// Values outside these bounds are left as they are: 0 or a negative time
// would fail every request or never end a wait.
struct LegacyTimeoutBound {
    const char* name;
    int min;
    int max;
};
extern const LegacyTimeoutBound kLegacyTimeoutBounds[5];

// Runs the import from the Windows folder (GetWindowsFolder()).
void ImportLegacySettings();

// One file: folderName/viewType/folderIcon/nameColumn as the utility had them.
// Asks first unless ask is false. Public for tests and the fuzz target.
struct LegacyUtility {
    const char* fileName;       // "ZEDRANW.INI" / "ZEDRAIP.INI"
    std::string folderName;     // "NetWare" / "TCP/IP"
    unsigned viewType;          // 7 / 6
    unsigned folderIcon;        // 12 / 14
    const char* nameColumn;     // "NW Name" / "System Name"
    const char* accessSection;  // Access\NW / Access\IP
};
void ImportLegacyFile(const std::string& path, const LegacyUtility& utility, bool ask);

// "Name" columns renamed as whole titles of the comma list only.
std::string RenameLegacyColumns(const std::string& columns, const std::string& nameColumn);
