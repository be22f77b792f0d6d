#pragma once
// Starting other programs. Always by argument vector, never through a shell,
// so no text from a device or a setting can turn into a command.

#include <string>
#include <vector>

// Starts argv[0] (searched on PATH when it has no "/") with the given arguments,
// detached. FALSE when it could not be started; *error then says why.
bool LaunchProgram(const std::vector<std::string>& argv, std::string* error = nullptr);

// The full path of a program found on PATH, or "" when there is none.
std::string FindProgramOnPath(const std::string& name);

// Opens an http, https or mailto address with the desktop's handler (xdg-open,
// or the program named by CORVANE_URL_OPENER). Other schemes are refused.
bool OpenUrl(const std::string& url, std::string* error = nullptr);

// Opens an existing file with the desktop's handler.
bool OpenDocument(const std::string& path, std::string* error = nullptr);

// The absolute path of this program's own file, or "" when it cannot be read.
std::string OwnExecutablePath();

// Starts another instance of this program with the given arguments.
bool LaunchSelf(const std::vector<std::string>& args, std::string* error = nullptr);
