// The launchers of outside programs: telnet and the browser on the focused
// unit's address, the mail client with a message to support, and the alert
// utility. Everything is started by argument vector through the ui hooks,
// never through a shell string.

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "access/discovery/print_server.h"
#include "access/env/error_report.h"
#include "access/env/network_info.h"
#include "platform/launch/launch.h"
#include "platform/registry/app_profile.h"
#include "platform/ui/windows/file_dialog.h"
#include "platform/ui/windows/hooks.h"
#include "platform/ui/windows/msgbox.h"
#include "platform/ui/windows/wait_cursor.h"
#include "res/string_ids_devcmd.h"
#include "res/string_ids_shell.h"
#include "shell/commands/device_commands.h"
#include "shell/views/shell_text.h"
#include "shell/views/view_manager.h"

#ifndef CORVANE_SUPPORT_ADDRESS
// Used when the build defines no support address; SupportAddress returns whichever one is in
// effect.
#define CORVANE_SUPPORT_ADDRESS "support@example.com"
#endif

namespace {

// Four decimal numbers 0..255 joined by dots, nothing else: what reaches a
// command line or an address bar is never more than an address.
bool IsDottedQuad(const std::string& text) {
    int parts = 0, digits = 0, value = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            if (++digits > 3 || value > 255) return false;
        } else if (c == '.' && digits > 0 && parts < 3) {
            ++parts;
            digits = value = 0;
        } else {
            return false;
        }
    }
    return parts == 3 && digits > 0;
}

std::string FocusedAddress(const CPrintServer* device) {
    const char* ip = device ? device->GetColumnText(COL_IP_ADDRESS) : nullptr;
    // Empty for no device, no address column, or anything but a dotted quad; the callers treat
    // empty as nothing to launch.
    return ip && IsDottedQuad(ip) ? ip : "";
}

std::string Terminal() {
    // Set and non-empty, the environment variable names the terminal, which is then given -e and
    // the telnet command; otherwise the default emulator name is used.
    const char* s = std::getenv("CORVANE_TERMINAL");
    return (s && *s) ? s : "x-terminal-emulator";
}

bool EndsWithExe(const std::string& path) {
    // Checks the last four characters without regard to case, so "TOOL.EXE" matches; paths shorter
    // than four characters never do.
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return tail == ".exe";
}

}  // namespace

std::string CDeviceCommands::SupportAddress() {
    return CORVANE_SUPPORT_ADDRESS;
}

void CDeviceCommands::OnTelnet() {
    m_host.stopStep();
    CWaitCursor cursor;
    // A null ChosenDevice becomes an empty address here, and the command returns without a launch.
    const std::string address = FocusedAddress(ChosenDevice(ERRCAT_APP));
    if (address.empty()) return;
    // A failed start is not reported.
    StartProgram({Terminal(), "-e", "telnet", address});
}

void CDeviceCommands::OnHttp() {
    m_host.stopStep();
    CWaitCursor cursor;
    // Checked before any device is looked at: without the TCP flag the user is told and no browser
    // starts.
    if (!(g_NetworkInfo.GetFlags() & NETINFO_TCP)) {
        AfxMessageBox(IDS_NO_TCP_FOR_HTTP, MB_OK);
        return;
    }
    const std::string address = FocusedAddress(ChosenDevice(ERRCAT_APP));
    if (address.empty()) return;
    std::string url = "http://";
    url.append(address);
    // The callback gets the launch's outcome, and only a failure shows a box.
    ShellOpen(url, [](bool ok) {
        if (!ok) AfxMessageBox(IDS_CANNOT_LAUNCH_BROWSER, MB_OK);
    });
}

void CDeviceCommands::OnEmailSupport() {
    CWaitCursor cursor;
    std::string link = "mailto:";
    link.append(SupportAddress()).append("?subject=Corvane%20Support&body=%0D%0A");
    // When no mail client opens, the box gives the support address for sending by hand.
    ShellOpen(link, [](bool ok) {
        if (ok) return;
        std::string text =
            "Unable to launch e-mail application.\n\nPlease send comments, bug reports or feature "
            "requests to\n";
        text.append(SupportAddress()).append(" with the subject \"Corvane Feedback\"");
        AfxMessageBox(text, MB_OK);
    });
}

BOOL CDeviceCommands::StartAlertUtility(const std::string& path) {
    std::error_code ec;
    // FALSE for an empty path or one that is not a regular file. A filesystem error counts the
    // same way, through the error code rather than an exception. Otherwise the result is the
    // launch's own.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return FALSE;
    if (EndsWithExe(path)) {
        // A Windows program runs through wine, when there is one.
        const std::string wine = FindProgramOnPath("wine");
        return !wine.empty() && StartProgram({wine, path});
    }
    return StartProgram({path});
}

void CDeviceCommands::OnAlertUtility() {
    m_host.stopStep();
    const std::string title = ShellText(IDS_ALERT_TITLE);
    const std::string netWareTitle = ShellText(IDS_ALERT_NETWARE_TITLE);
    const std::string windowClass = ShellText(IDS_ALERT_WINDOW_CLASS);
    // A running utility is raised rather than started again. The title is tried first, then the
    // NetWare title and the window class, each only when its text is longer than one character.
    if (WindowFinderHook().RaiseWindow(title, {})) return;
    if (netWareTitle.size() > 1 && WindowFinderHook().RaiseWindow(netWareTitle, {})) return;
    if (windowClass.size() > 1 && WindowFinderHook().RaiseWindow({}, windowClass)) return;

    CWaitCursor cursor;
    // Next come the path chosen earlier in this run, then the default path with backslashes turned
    // into slashes, and only then the file dialog.
    if (!m_strAlertPath.empty() && StartAlertUtility(m_strAlertPath)) return;
    std::string fallback = ShellText(IDS_ALERT_DEFAULT_PATH);
    std::replace(fallback.begin(), fallback.end(), '\\', '/');
    if (StartAlertUtility(fallback)) return;

    const std::string pattern = ShellText(IDS_ALERT_FILE_PATTERN);
    std::string filter = ShellText(IDS_ALERT_FILTER_NAME);
    filter.append(" | ").append(pattern).append("||");
    CFileDialog dlg(TRUE, {}, pattern, OFN_HIDEREADONLY, filter);
    if (dlg.DoModal() != IDOK) return;
    // The chosen path is kept for the rest of the run even when it fails to start, but is written
    // to the profile only after it started.
    m_strAlertPath = dlg.GetPathName();
    if (StartAlertUtility(m_strAlertPath)) {
        AfxGetAppProfile().WriteProfileString("Tools", "AlertPath", m_strAlertPath.c_str());
        return;
    }
    ReportError(IDS_ALERT_LOAD_FAILED, ERRCAT_APP, 0, 0, TRUE);
}
