/*
 * Turns the registry's store reports into message boxes and keeps retrying writes that were
 * deferred. StoreReportStringId picks one string per problem, StoreReportText fills it with the
 * report's path and detail plus either the aside or the changes list, and StoreChangesText trims
 * and shortens those changes. The constructor installs a hook that shows each report and posts
 * UM_STOREWRITESKEPT for deferred writes. WindowProc turns that post into a one-second retry
 * timer, and the destructor stops it, gives pending writes a last wait and restores the previous
 * hook.
 */
#include "shell/frame/store_report_box.h"

#include "platform/core/message_queue.h"
#include "platform/registry/app_profile.h"
#include "platform/ui/windows/msgbox.h"
#include "res/message_ids.h"
#include "res/string_ids_shell.h"
#include "shell/views/shell_text.h"

UINT StoreReportStringId(const RegStoreReport& report) {
    switch (report.problem) {
        case RegStoreProblem::Damaged:
            return IDS_STORE_DAMAGED;
        case RegStoreProblem::DamagedNotMoved:
            return IDS_STORE_DAMAGED_NOT_MOVED;
        case RegStoreProblem::ReadOnly:
            return IDS_STORE_READ_ONLY;
        case RegStoreProblem::DiskFull:
            return IDS_STORE_DISK_FULL;
        case RegStoreProblem::Locked:
            return IDS_STORE_LOCKED;
        case RegStoreProblem::Unreadable:
            return IDS_STORE_UNREADABLE;
        case RegStoreProblem::WritesDeferred:
            return IDS_STORE_WRITES_DEFERRED;
        case RegStoreProblem::WritesLost:
            return IDS_STORE_WRITES_LOST;
        case RegStoreProblem::ChangesNotSaved:
            return IDS_STORE_CHANGE_NOT_SAVED;
        case RegStoreProblem::WriteFailed:
            break;
    }
    // WriteFailed, and any problem value the switch does not name, ends here: with no changes
    // listed the box says the write failed, and with changes it says they were refused.
    return report.changes.empty() ? IDS_STORE_WRITE_FAILED : IDS_STORE_CHANGE_REFUSED;
}

std::string StoreChangesText(const std::string& changes) {
    // Below the application's own key, as the user knows the settings.
    const std::string root = "HKEY_CURRENT_USER\\" + AfxGetAppProfile().GetProfileRoot() + "\\";
    std::vector<std::string> lines;
    // Splits on newlines; start = end + 1 past the last line ends the loop, and the empty lines
    // that doubled or trailing newlines leave are skipped.
    for (std::size_t start = 0; start < changes.size();) {
        std::size_t end = changes.find('\n', start);
        if (end == std::string::npos) end = changes.size();
        std::string line = changes.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        // Example: with profile root R, HKEY_CURRENT_USER\R\General\X becomes General\X; keys
        // outside the root keep their full path.
        if (line.compare(0, root.size(), root) == 0) line.erase(0, root.size());
        bool seen = false;
        // Duplicates are compared after the prefix is stripped, and each line keeps the place of
        // its first appearance.
        for (const std::string& l : lines) seen = seen || l == line;
        if (!seen) lines.push_back(line);
    }
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < kStoreChangesShown; ++i)
        text += (i ? "\n" : "") + lines[i];
    // Example: 15 distinct lines show the first 12, then the more-changes line filled with 3.
    if (lines.size() > kStoreChangesShown)
        text += "\n" + FormatText(ShellText(IDS_STORE_MORE_CHANGES),
                                  {std::to_string(lines.size() - kStoreChangesShown)});
    return text;
}

std::string StoreReportText(const RegStoreReport& report) {
    const UINT id = StoreReportStringId(report);
    // Only a damaged store gets the aside as its third argument; the three change-listing ids
    // below get the changes list instead.
    if (id == IDS_STORE_DAMAGED)
        return FormatText(ShellText(id), {report.path, report.detail, report.aside});
    if (id == IDS_STORE_WRITES_LOST || id == IDS_STORE_CHANGE_REFUSED ||
        id == IDS_STORE_CHANGE_NOT_SAVED)
        return FormatText(ShellText(id),
                          {report.path, report.detail, StoreChangesText(report.changes)});
    std::string text = FormatText(ShellText(id), {report.path, report.detail});
    // The remaining ids also say what this session runs on: a copy when the settings were read,
    // and empty settings otherwise.
    if (id != IDS_STORE_WRITE_FAILED && id != IDS_STORE_WRITES_DEFERRED &&
        id != IDS_STORE_CHANGE_NOT_SAVED)
        text += " " + ShellText(report.settingsRead ? IDS_STORE_SESSION_ON_COPY
                                                    : IDS_STORE_SESSION_EMPTY);
    return text;
}

CStoreReportBox::CStoreReportBox() {
    const HWND self = GetSafeHwnd();
    // The hook captures the window handle rather than this; the hook it replaces is kept in
    // m_previous for the destructor.
    m_previous = RegSetReportHook([self](const RegStoreReport& report) {
        // Any thread may report; the retries run on this box's own.
        if (report.problem == RegStoreProblem::WritesDeferred)
            PostMessage(self, UM_STOREWRITESKEPT);
        // Damaged is the only problem shown as information; every other problem is shown as a
        // warning.
        const UINT icon =
            report.problem == RegStoreProblem::Damaged ? MB_ICONINFORMATION : MB_ICONEXCLAMATION;
        AfxMessageBoxText(StoreReportStringId(report), StoreReportText(report), MB_OK | icon);
    });
}

CStoreReportBox::~CStoreReportBox() {
    // Only a running retry timer is killed, and this happens before the final wait.
    if (m_retrying) KillTimer(GetSafeHwnd(), kRetryTimer);
    // Told while the hook is still this box's.
    RegEndPendingWrites(kEndWaitMs);
    RegSetReportHook(std::move(m_previous));
}

LRESULT CStoreReportBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // While a retry timer runs, further posts skip this branch and go to the base procedure, so no
    // second timer is started.
    if (message == UM_STOREWRITESKEPT && !m_retrying) {
        // m_retrying is set only when SetTimer returns the requested id; a failed SetTimer leaves
        // it false, so the next post tries again.
        m_retrying = SetTimer(GetSafeHwnd(), kRetryTimer, kRetryMs) == kRetryTimer;
        return 0;
    }
    if (message == WM_TIMER && wParam == kRetryTimer) {
        // Each tick retries once; the timer stops only when the retry succeeds, otherwise it fires
        // again after kRetryMs.
        if (RegRetryPendingWrites()) {
            KillTimer(GetSafeHwnd(), kRetryTimer);
            m_retrying = false;
        }
        return 0;
    }
    return CMsgTarget::WindowProc(message, wParam, lParam);
}
