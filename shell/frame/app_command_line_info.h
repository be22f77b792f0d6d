#pragma once
// The program's command line: switches ("/new", "-v name") go into a table,
// each with the value "TRUE" until a plain argument replaces it. Switch names
// are compared case-sensitively.

#include <map>
#include <string>
#include <vector>

#include "platform/core/types.h"

class CAppCommandLineInfo {
public:
    // One argument; a switch arrives without its leading "/" or "-".
    void ParseParam(const char* param, BOOL bFlag, BOOL bLast);
    // TRUE and the value when the switch was given.
    BOOL GetOption(const std::string& name, std::string& value) const;

    // Feeds every argument after the program name through ParseParam.
    void ParseCommandLine(const std::vector<std::string>& args);

private:
    std::map<std::string, std::string> m_switches;
    std::string m_strLastSwitch;
};

// The arguments joined by blanks, as the raw command line the first-refresh
// test reads ("/ns" skips the first search).
std::string JoinCommandLine(const std::vector<std::string>& args);
// TRUE when the raw command line's second and third characters are "ns" in
// either case.
BOOL IsNoSearchCommandLine(const std::string& commandLine);
