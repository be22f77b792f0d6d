#pragma once
// The folders the system reads and writes.
//
// Program folder: $XDG_DATA_HOME/corvane/ (default ~/.local/share/corvane/),
// made 0700 on first use; given with its trailing "/" so a file name can be
// appended. Windows folder, where the predecessors kept their INI files (no
// trailing "/", as GetWindowsDirectory): CORVANE_WINDOWS_DIR, else the value
// "WindowsFolder" under HKCU\Software\Corvane\Platform, else the Wine prefix's
// drive_c/windows ($WINEPREFIX, else ~/.wine) when it exists, else the program
// folder.

#include <string>

#include "platform/core/types.h"

// Where settings of the platform layer itself live (not the system's profile).
inline constexpr const char* kPlatformSettingsKey = "Software\\Corvane\\Platform";

// $HOME, or the account's home folder when it is not set.
std::string UserHomeFolder();

std::string GetProgramFolder();
std::string GetWindowsFolder();
// Stores the Windows-folder setting; an empty folder removes it.
BOOL SetWindowsFolder(const std::string& folder);
