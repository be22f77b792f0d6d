/*
 * Turns the argument list into a table of switches and their values: a switch starts with '/' or
 * '-' and is stored as TRUE, and the plain argument right after it replaces that value.
 */
#include "shell/frame/app_command_line_info.h"

#include <cctype>

void CAppCommandLineInfo::ParseParam(const char* param, BOOL bFlag, BOOL /*bLast*/) {
    // A null parameter counts as an empty one.
    const std::string text = param ? param : "";
    if (bFlag) {
        // A repeated switch is reset to TRUE and opened again for a value.
        m_switches[text] = "TRUE";
        m_strLastSwitch = text;
    } else if (!m_strLastSwitch.empty()) {
        m_switches[m_strLastSwitch] = text;
        m_strLastSwitch.clear();
    }
}

BOOL CAppCommandLineInfo::GetOption(const std::string& name, std::string& value) const {
    const auto it = m_switches.find(name);
    if (it == m_switches.end()) return FALSE;
    value = it->second;
    return TRUE;
}

void CAppCommandLineInfo::ParseCommandLine(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const BOOL last = i + 1 == args.size();
        if (!arg.empty() && (arg[0] == '/' || arg[0] == '-'))
            ParseParam(arg.c_str() + 1, TRUE, last);
        else
            ParseParam(arg.c_str(), FALSE, last);
    }
}

std::string JoinCommandLine(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& arg : args) {
        if (!line.empty()) line += ' ';
        line += arg;
    }
    return line;
}

// Only the characters after the first are compared, so "/ns", "-NS" and "/nsx" all give TRUE, and
// any line under three characters gives FALSE.
BOOL IsNoSearchCommandLine(const std::string& commandLine) {
    return commandLine.size() >= 3 &&
                   std::tolower(static_cast<unsigned char>(commandLine[1])) == 'n' &&
                   std::tolower(static_cast<unsigned char>(commandLine[2])) == 's'
               ? TRUE
               : FALSE;
}
