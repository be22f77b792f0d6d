/*
 * Turns the framework-style calls into MessageBoxRequest values and hands them to the message-box
 * hook, keeping the focus across the box. Ask fills an empty caption from the application-name
 * string and, when called on a thread other than the QApplication's, runs the box on the
 * user-interface thread through a blocking queued call. MessageBoxButtons and
 * MessageBoxDefaultResult read an MB_ type's button set and default button as result ids.
 */
#include "platform/ui/windows/msgbox.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

#include "platform/ui/windows/focus.h"
#include "platform/ui/windows/hooks.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace {

// The box gives the focus back to the window that had it.
int ShowBox(const MessageBoxRequest& request) {
    CFocusKeeper focus;
    const int result = MessageBoxHook().ShowMessageBox(request);
    focus.Restore();
    return result;
}

int Ask(MessageBoxRequest request) {
    // When the name string is missing, value_or leaves the caption empty.
    if (request.caption.empty()) request.caption = LoadString(IDS_APP_NAME).value_or(std::string());
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        // A worker's box is answered on the user-interface thread; this
        // thread waits for the answer.
        int result = MessageBoxDefaultResult(request.type);
        QMetaObject::invokeMethod(
            app, [&] { result = ShowBox(request); }, Qt::BlockingQueuedConnection);
        return result;
    }
    return ShowBox(request);
}

}  // namespace

std::vector<int> MessageBoxButtons(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE:
            return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL:
            return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO:
            return {IDYES, IDNO};
        case MB_RETRYCANCEL:
            return {IDRETRY, IDCANCEL};
        default:
            return {IDOK};
    }
}

int MessageBoxDefaultResult(UINT type) {
    std::vector<int> ids = MessageBoxButtons(type);
    // MB_DEFBUTTONn sits in bits 8 and up, so the shift gives a zero-based index:
    // MB_YESNO|MB_DEFBUTTON2 gives index 1 and IDNO, while MB_DEFBUTTON3 on MB_YESNO is out of
    // range and falls back to IDYES.
    std::size_t index = (type & MB_DEFMASK) >> 8;
    return ids[index < ids.size() ? index : 0];
}

int AfxMessageBox(const std::string& text, UINT nType, UINT nIDHelp) {
    MessageBoxRequest r;
    r.text = text;
    r.type = nType;
    r.helpId = nIDHelp;
    return Ask(std::move(r));
}

namespace {
int AskById(UINT nIDPrompt, std::string text, UINT nType, UINT nIDHelp, std::string caption = {}) {
    MessageBoxRequest r;
    r.text = std::move(text);
    r.caption = std::move(caption);
    r.stringId = nIDPrompt;
    r.type = nType;
    r.helpId = nIDHelp;
    return Ask(std::move(r));
}
}  // namespace

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    std::string text;
    // A missing string is reported on stderr, but the box still shows, with empty text.
    if (!LoadString(nIDPrompt, text))
        std::fprintf(stderr, "message box: no string %u\n", nIDPrompt);
    return AskById(nIDPrompt, std::move(text), nType,
                   nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

int AfxMessageBoxText(UINT nIDPrompt, const std::string& text, UINT nType,
                      const std::string& caption) {
    // The help id here is always the prompt id.
    return AskById(nIDPrompt, text, nType, nIDPrompt, caption);
}

int MessageBox(HWND hWnd, const std::string& text, const std::string& caption, UINT uType) {
    MessageBoxRequest r;
    r.text = text;
    r.caption = caption;
    r.type = uType;
    r.owner = hWnd;
    return Ask(std::move(r));
}

BOOL MessageBeep(UINT uType) {
    // Always reports success; the hook returns nothing to check.
    BeepHook().MessageBeep(uType);
    return TRUE;
}
