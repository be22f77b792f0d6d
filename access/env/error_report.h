#pragma once
// The one error report of the program: a message made of up to two coded
// causes, each tagged with its category's prefix, appended to the error log
// when General\Log is 1 and shown in a warning box titled by the first
// cause's category.
//
// This layer has no widgets, so the box goes through a presenter that the
// user-interface layer installs on its own thread (access/ui does it with the
// framework's message-box hook). A report made on any other thread logs at
// once and posts its box to that thread: a worker never waits for a person,
// which would deadlock with a user-interface thread that is itself waiting
// for the worker to end. Without a presenter the box is written to stderr.

#include <functional>
#include <optional>
#include <string>

#include "platform/core/types.h"

enum ErrorCategory : int {
    ERRCAT_NONE = 0,
    ERRCAT_APP = 1,
    ERRCAT_VIEW = 2,
    ERRCAT_WINSOCK = 3,
    ERRCAT_SNMP = 4,
    ERRCAT_NETWARE = 5,
    ERRCAT_SERIAL = 6,
    ERRCAT_WINDOWS = 7,
    ERRCAT_VINES = 8,
};

// Codes that mean "cancelled by the user" and are never reported.
constexpr UINT kErrCancelled = 2;
constexpr UINT kErrSnmpCancelled = 3161;

// Reports (code1, category1) with the detail (code2, category2). Returns the
// box's result when a box was shown on this thread, otherwise 0 (also for a
// box posted to the user-interface thread).
int ReportError(UINT nCode, int nCategory, UINT nDetailCode, int nDetailCategory, BOOL bShow);

// The per-category texts of a code: the string-table entry, or the
// category's fallback when there is none or it needs arguments ("%1", "%2").
void LoadAppErrorText(UINT nCode, std::string& text);
void LoadViewErrorText(UINT nCode, std::string& text);
void LoadWinsockErrorText(UINT nCode, std::string& text);
void LoadSnmpErrorText(UINT nCode, std::string& text);
void LoadNetWareErrorText(UINT nCode, std::string& text);
void LoadSerialErrorText(UINT nCode, std::string& text);
void LoadWindowsErrorText(UINT nCode, std::string& text);  // also VINES

// What a report says, without logging or showing it.
struct ErrorReportText {
    bool report = false;  // false: a cancel, nothing is logged or shown
    std::string message;
    std::string title;
};
// Where texts come from: the string table unless a test gives its own.
using ErrorStringSource = std::function<std::optional<std::string>(UINT)>;
ErrorReportText ComposeErrorReport(UINT nCode, int nCategory, UINT nDetailCode,
                                   int nDetailCategory);
ErrorReportText ComposeErrorReport(UINT nCode, int nCategory, UINT nDetailCode, int nDetailCategory,
                                   const ErrorStringSource& strings);
// The tag of one cause ("WS10048"), empty outside categories 1 to 8.
std::string ErrorTag(UINT nCode, int nCategory);

// --- The box ------------------------------------------------------------

struct ErrorBoxRequest {
    std::string text;
    std::string caption;
    UINT type = 0;  // MB_OK | MB_ICONWARNING
};
using ErrorBoxPresenter = std::function<int(const ErrorBoxRequest&)>;

// A plain box of one text under the application's name, by the same road as
// a report's box (posted to the user-interface thread from any other), never
// logged: for the few failures the system shows as they are.
void ShowErrorText(const std::string& text);

// Installs the presenter on the calling thread, which becomes the thread
// every box is shown on. Remove it on the same thread before it ends.
void InstallErrorBoxPresenter(ErrorBoxPresenter presenter);
void RemoveErrorBoxPresenter();

// --- For tests ----------------------------------------------------------

// Forgets the cached logging switch, so the next report reads General\Log again.
void ForgetErrorLogSwitch();
