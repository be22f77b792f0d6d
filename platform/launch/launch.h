#pragma once
// Starting other programs. Always by argument vector, never through a shell,
// so no text from a device or a setting can turn into a command.

#include <sys/types.h>

#include <string>
#include <vector>

// Starts argv[0] (searched on PATH when it has no "/") with the given arguments,
// detached. FALSE when it could not be started; *error then says why.
bool LaunchProgram(const std::vector<std::string>& argv, std::string* error = nullptr);

// The full path of a program found on PATH, or "" when there is none.
std::string FindProgramOnPath(const std::string& name);

// The desktop's handler (xdg-open, or the program named by CORVANE_URL_OPENER)
// started on a page or file. Its exit status is the answer, and it may take
// many seconds to give it (xdg-open asks the desktop first), so the caller
// watches it with OpenerEnded instead of waiting.
struct OpenerProcess {
    pid_t pid = -1;
    std::string program;
};

// Starts the handler on an http, https or mailto address (other schemes are
// refused) or on an existing file. FALSE, with *error, when it did not start.
bool StartOpenUrl(const std::string& url, OpenerProcess* opener, std::string* error = nullptr);
bool StartOpenDocument(const std::string& path, OpenerProcess* opener,
                       std::string* error = nullptr);

// Never blocks: FALSE while the handler runs; once it has ended (and is
// reaped) TRUE, with *ok telling whether it opened what it was given.
bool OpenerEnded(const OpenerProcess& opener, bool* ok, std::string* error = nullptr);

// No one waits for it any longer: it is reaped whenever it ends.
void ReapWhenEnded(const OpenerProcess& opener);

// The absolute path of this program's own file, or "" when it cannot be read.
std::string OwnExecutablePath();

// Starts another instance of this program with the given arguments.
bool LaunchSelf(const std::vector<std::string>& args, std::string* error = nullptr);
