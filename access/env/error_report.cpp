/*
 * Turns up to two coded causes into one report text, appends it to a log file and shows it in a
 * box. Each cause's text comes from a string source by category, or from the category's fixed
 * fallback. ComposeErrorReport builds the message, tags and title, and ReportError logs, then
 * shows. InstallErrorBoxPresenter stores the presenter with a relay on its thread; ShowBox posts
 * boxes from other threads to that relay, and Present calls the presenter outside the lock, or
 * writes to stderr when none is installed.
 */
#include "access/env/error_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/core/message_queue.h"
#include "platform/core/msg_target.h"
#include "platform/registry/app_profile.h"
#include "platform/ui/windows/ui_types.h"
#include "res/string_ids.h"
#include "res/string_ids_access.h"
#include "res/string_table.h"

namespace {

// --- Texts ----------------------------------------------------------------

struct CategoryInfo {
    const char* prefix;
    const char* title;     // null: string 8010
    const char* fallback;  // null: string 8010
    bool fixedText;        // the fallback is the text of every code
};

// Index = category 1..8.
const CategoryInfo kCategories[9] = {
    {"", "Error", "Error", true},
    {"IP", nullptr, nullptr, false},
    {"VW", "Customize View Error", "View Error", false},
    {"WS", "Windows Sockets Error", "Winsock Error.", true},
    {"SN", "SNMP Error", "SNMP Error.", true},
    {"NW", "NetWare Error", "NetWare Error.", false},
    {"CM", "Serial Port Error", "Serial Port Error.", false},
    {"WIN", "Windows Error", "Windows Error.", false},
    // VINES codes share the Windows loader, fallback included.
    {"VNS", "VINES Error", "Windows Error.", false},
};

// Only these categories index kCategories. Category 0 and anything above 8 take the plain "Error"
// paths.
bool InRange(int category) {
    return category >= ERRCAT_APP && category <= ERRCAT_VINES;
}

std::string AppErrorTitle(const ErrorStringSource& strings) {
    return strings(IDS_APP_ERROR).value_or("Corvane Error");
}

// A template that needs arguments is never shown bare.
bool NeedsArguments(const std::string& text) {
    // A report has no arguments to give: "%s" is as bare as "%1".
    for (const char* field : {"%1", "%2", "%s"})
        if (text.find(field) != std::string::npos) return true;
    return false;
}

// Example: category 3 has fixedText, so every Winsock code gives "Winsock Error." with no lookup.
// A NetWare code with no string, or whose string holds "%1", gives "NetWare Error.". Category 1
// has no fallback of its own and uses the application error title.
std::string CodeText(UINT code, int category, const ErrorStringSource& strings) {
    const CategoryInfo& info = kCategories[category];
    std::string fallback = info.fallback ? info.fallback : AppErrorTitle(strings);
    if (info.fixedText) return fallback;
    std::optional<std::string> text = strings(code);
    if (!text || NeedsArguments(*text)) return fallback;
    return *text;
}

const ErrorStringSource& StringTable() {
    // Built once on first use. Initialization of a function-local static is thread-safe in C++, so
    // reports from several threads share it.
    static const ErrorStringSource source = [](UINT id) { return LoadString(id); };
    return source;
}

void LoadText(UINT code, int category, std::string& text) {
    text = CodeText(code, category, StringTable());
}

// --- Log --------------------------------------------------------------------

// 255: General\Log not read yet.
std::atomic<int> g_nErrorLog{255};
std::mutex g_logMutex;

bool LoggingOn() {
    int value = g_nErrorLog.load();
    // The first call reads the profile and caches the value; later calls reuse it until
    // ForgetErrorLogSwitch. Only 1 turns logging on, and a stored 255 is read again on each call.
    if (value == 255) {
        value = static_cast<int>(GetProfileInt("General", "Log", 0));
        g_nErrorLog.store(value);
    }
    return value == 1;
}

void AppendToLog(const std::string& message) {
    const std::string name = LoadString(IDS_ERROR_LOG_FILE).value_or("ZEDRALOG.TXT");
    // One write per line, CR LF as the system's text files end lines; the
    // mutex keeps lines of this process whole even if a write comes up short.
    const std::string line = message + "\r\n";
    std::lock_guard<std::mutex> lock(g_logMutex);
    // Opened for each line with O_APPEND, so each line goes to the end of the file.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // A log that cannot be opened is skipped, and the report still goes on to its box.
    if (fd < 0) return;
    std::size_t done = 0;
    while (done < line.size()) {
        // A short write continues from where it stopped, and EINTR retries. Any other failure ends
        // the attempt.
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

// --- Box --------------------------------------------------------------------

constexpr UINT kShowErrorBox = WM_USER + 1;

// Declared ahead because the relay's WindowProc calls it.
int Present(const ErrorBoxRequest& request);

// Lives on the user-interface thread; boxes posted by workers arrive here.
class CErrorBoxRelay : public CMsgTarget {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != kShowErrorBox) return CMsgTarget::WindowProc(message, wParam, lParam);
        // The payload is the request that ShowBox attached. The box's result is dropped because
        // the poster has already returned 0.
        if (std::unique_ptr<ErrorBoxRequest> request = TakeMessagePayload<ErrorBoxRequest>())
            Present(*request);
        return 0;
    }
};

// Guards g_presenter and g_relay, which Install and Remove replace together.
std::mutex g_boxMutex;
std::shared_ptr<ErrorBoxPresenter> g_presenter;
std::unique_ptr<CErrorBoxRelay> g_relay;

int Present(const ErrorBoxRequest& request) {
    std::shared_ptr<ErrorBoxPresenter> presenter;
    {
        std::lock_guard<std::mutex> lock(g_boxMutex);
        // The shared pointer is copied under the lock and used after it. The presenter can then
        // run a modal box without holding g_boxMutex, and a concurrent Remove cannot destroy it
        // mid-call.
        presenter = g_presenter;
    }
    if (!presenter) {
        std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
        return IDOK;
    }
    return (*presenter)(request);
}

int ShowBox(ErrorBoxRequest request) {
    {
        std::lock_guard<std::mutex> lock(g_boxMutex);
        // Only a relay owned by another thread gets a post. The owner thread, or any thread when
        // no relay is installed, presents directly; with no presenter, that means the stderr line.
        if (g_relay && g_relay->GetOwnerThread() != std::this_thread::get_id()) {
            PostMessage(g_relay->GetSafeHwnd(), kShowErrorBox, 0, 0,
                        CMsgPayload::Of(std::make_unique<ErrorBoxRequest>(std::move(request))));
            return 0;
        }
    }
    // Called after the lock is released, so a presenter that reports again does not wait on
    // g_boxMutex.
    return Present(request);
}

}  // namespace

void LoadAppErrorText(UINT nCode, std::string& text) {
    LoadText(nCode, ERRCAT_APP, text);
}
void LoadViewErrorText(UINT nCode, std::string& text) {
    LoadText(nCode, ERRCAT_VIEW, text);
}
void LoadWinsockErrorText(UINT nCode, std::string& text) {
    LoadText(nCode, ERRCAT_WINSOCK, text);
}
void LoadSnmpErrorText(UINT nCode, std::string& text) {
    LoadText(nCode, ERRCAT_SNMP, text);
}
void LoadNetWareErrorText(UINT nCode, std::string& text) {
    LoadText(nCode, ERRCAT_NETWARE, text);
}
void LoadSerialErrorText(UINT nCode, std::string& text) {
    LoadText(nCode, ERRCAT_SERIAL, text);
}
void LoadWindowsErrorText(UINT nCode, std::string& text) {
    LoadText(nCode, ERRCAT_WINDOWS, text);
}

std::string ErrorTag(UINT nCode, int nCategory) {
    // Built as a string: a code such as 4294967295 does not fit a fixed field.
    if (!InRange(nCategory)) return {};
    // Example: code 10048 in category 3 gives "WS10048", with the code printed in decimal.
    return kCategories[nCategory].prefix + std::to_string(nCode);
}

ErrorReportText ComposeErrorReport(UINT nCode, int nCategory, UINT nDetailCode,
                                   int nDetailCategory) {
    return ComposeErrorReport(nCode, nCategory, nDetailCode, nDetailCategory, StringTable());
}

ErrorReportText ComposeErrorReport(UINT nCode, int nCategory, UINT nDetailCode, int nDetailCategory,
                                   const ErrorStringSource& strings) {
    ErrorReportText out;
    // Only the detail code marks a cancel: code 2 in any category, or 3161 under SNMP, gives
    // report false and empty texts.
    if ((nDetailCategory == ERRCAT_SNMP && nDetailCode == kErrSnmpCancelled) ||
        nDetailCode == kErrCancelled)
        return out;
    out.report = true;

    const std::string text1 = InRange(nCategory) ? CodeText(nCode, nCategory, strings) : "Error";
    const std::string text2 =
        InRange(nDetailCategory) ? CodeText(nDetailCode, nDetailCategory, strings) : "";
    const std::string tag1 = ErrorTag(nCode, nCategory);
    const std::string tag2 = ErrorTag(nDetailCode, nDetailCategory);

    // Example: NetWare code 5 with no string and no detail gives "NetWare Error. (NW5)". A detail
    // adds its text before the parenthesis and its tag after a comma.
    out.message = text1 + " ";
    if (!text2.empty()) out.message += text2 + " ";
    out.message += "(" + tag1;
    if (!tag2.empty()) out.message += "," + tag2;
    out.message += ")";

    // Category 1 must use AppErrorTitle because its row's title is null.
    if (!InRange(nCategory))
        out.title = "Error";
    else if (nCategory == ERRCAT_APP)
        out.title = AppErrorTitle(strings);
    else
        out.title = kCategories[nCategory].title;
    return out;
}

int ReportError(UINT nCode, int nCategory, UINT nDetailCode, int nDetailCategory, BOOL bShow) {
    ErrorReportText report = ComposeErrorReport(nCode, nCategory, nDetailCode, nDetailCategory);
    if (!report.report) return 0;
    // Logged before the box, whether or not the box is shown.
    if (LoggingOn()) AppendToLog(report.message);
    if (!bShow) return 0;
    ErrorBoxRequest request;
    request.text = std::move(report.message);
    request.caption = std::move(report.title);
    request.type = MB_OK | MB_ICONWARNING;
    return ShowBox(std::move(request));
}

void ShowErrorText(const std::string& text) {
    ErrorBoxRequest request;
    request.text = text;
    // Titled with the application's name from the string table, with a literal fallback.
    request.caption = LoadString(IDS_APP_NAME).value_or("Corvane");
    request.type = MB_OK;
    ShowBox(std::move(request));
}

void InstallErrorBoxPresenter(ErrorBoxPresenter presenter) {
    // The relay is made on the calling thread, the thread that ShowBox compares callers against.
    auto relay = std::make_unique<CErrorBoxRelay>();
    std::unique_ptr<CErrorBoxRelay> old;
    {
        std::lock_guard<std::mutex> lock(g_boxMutex);
        g_presenter = std::make_shared<ErrorBoxPresenter>(std::move(presenter));
        // The replaced relay moves into old and is destroyed when the function returns, after the
        // lock is released.
        old = std::move(g_relay);
        g_relay = std::move(relay);
    }
}

void RemoveErrorBoxPresenter() {
    std::unique_ptr<CErrorBoxRelay> old;
    {
        std::lock_guard<std::mutex> lock(g_boxMutex);
        g_presenter.reset();
        // As in Install, the old relay is destroyed outside the lock.
        old = std::move(g_relay);
    }
}

void ForgetErrorLogSwitch() {
    // 255 is the not-yet-read marker that LoggingOn checks.
    g_nErrorLog.store(255);
}
