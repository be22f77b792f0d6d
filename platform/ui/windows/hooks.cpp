/*
 * Provides replaceable services that UI code calls for message boxes, modal runs, file dialogs,
 * help, beeps, launching programs and finding windows. Each service has an atomic slot: SetUiHooks
 * swaps all seven and returns the old set. Each accessor returns the installed hook or a built-in
 * default, so a null slot means the default. The Qt defaults, when the application is not
 * interactive, log to stderr and return a preset answer instead of showing a window. Launch
 * requests always pass through a wrapper that shows the wait cursor and forwards to whichever
 * launch hook is installed at that moment. Help requests resolve a context id to a page beside the
 * help file before opening it.
 */
#include "platform/ui/windows/hooks.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/core/message_queue.h"
#include "platform/launch/launch.h"
#include "platform/ui/windows/file_dialog.h"
#include "platform/ui/windows/msgbox.h"
#include "platform/ui/windows/opener_watch.h"
#include "platform/ui/windows/wait_cursor.h"
#include "platform/ui/windows/wnd.h"
#include "res/command_ids.h"
#include "res/help_page.h"

namespace {

// The slots do not own the hooks. Each accessor loads its slot per call, so a swap applies from
// the next call on.
std::atomic<CMessageBoxHook*> g_messageBox{nullptr};
std::atomic<CModalHook*> g_modal{nullptr};
std::atomic<CFileDialogHook*> g_fileDialog{nullptr};
std::atomic<CHelpHook*> g_help{nullptr};
std::atomic<CBeepHook*> g_beep{nullptr};
std::atomic<CLaunchHook*> g_launch{nullptr};
std::atomic<CWindowFinderHook*> g_windowFinder{nullptr};

// The mutex guards the handler and the help file path. AfxWinHelp copies both out and calls the
// handler without the lock, so a handler may reset itself.
std::mutex g_helpMu;
std::function<void(DWORD_PTR, UINT)> g_helpHandler;
std::string g_helpFile;

// Tries the given handle's window, then the main window, lifted to its top-level parent, and last
// Qt's active window. The result may be null, which makes a dialog parentless.
QWidget* OwnerWidget(HWND owner) {
    CWnd* w = owner ? CWnd::FromHandle(owner) : nullptr;
    if (!w) w = AfxGetMainWnd();
    QWidget* widget = w ? w->GetTopLevelParent()->GetWidget() : nullptr;
    return widget ? widget : QApplication::activeWindow();
}

// --- Message box ----------------------------------------------------------

QMessageBox::StandardButton QtButton(int id) {
    // Ids with no Qt counterpart map to NoButton and add no labelled button.
    switch (id) {
        case IDOK:
            return QMessageBox::Ok;
        case IDCANCEL:
            return QMessageBox::Cancel;
        case IDABORT:
            return QMessageBox::Abort;
        case IDRETRY:
            return QMessageBox::Retry;
        case IDIGNORE:
            return QMessageBox::Ignore;
        case IDYES:
            return QMessageBox::Yes;
        case IDNO:
            return QMessageBox::No;
        default:
            return QMessageBox::NoButton;
    }
}

}  // namespace

// A message box sizes itself by its text alone: a short text would cut its title.
void FitMessageBoxTitle(QMessageBox& box) {
    // A spacer in a new bottom row spanning every column, as wide as the title, sets the box's
    // minimum width. Nothing is added when the layout is not a grid or the width is unknown.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const int title = TitleBarWidth(&box);
    if (grid && title > 0)
        grid->addItem(new QSpacerItem(title, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

namespace {

class CQtMessageBoxHook : public CMessageBoxHook {
public:
    int ShowMessageBox(const MessageBoxRequest& r) override {
        // The fallback answers when there is no interactive UI, and also when no button was
        // clicked and there is no escape button.
        int fallback = MessageBoxDefaultResult(r.type);
        if (!IsInteractiveUi()) {
            std::fprintf(stderr, "[%s] %s -> %d\n", r.caption.c_str(), r.text.c_str(), fallback);
            return fallback;
        }
        QMessageBox box(OwnerWidget(r.owner));
        box.setWindowTitle(QString::fromStdString(r.caption));
        box.setText(QString::fromStdString(r.text));
        // Only the icon bits are read; any other value leaves the box without an icon.
        switch (r.type & MB_ICONMASK) {
            case MB_ICONHAND:
                box.setIcon(QMessageBox::Critical);
                break;
            case MB_ICONQUESTION:
                box.setIcon(QMessageBox::Question);
                break;
            case MB_ICONEXCLAMATION:
                box.setIcon(QMessageBox::Warning);
                break;
            case MB_ICONASTERISK:
                box.setIcon(QMessageBox::Information);
                break;
            default:
                break;
        }
        std::vector<int> ids = MessageBoxButtons(r.type);
        int escape = 0;
        for (int id : ids) {
            QPushButton* b = box.addButton(QtButton(id));
            if (id == fallback) box.setDefaultButton(b);
            // Esc answers Cancel, or OK in a box that has only OK.
            if (id == IDCANCEL || (ids.size() == 1 && id == IDOK)) {
                box.setEscapeButton(b);
                escape = id;
            }
        }
        FitMessageBoxTitle(box);
        box.exec();
        // The clicked button is mapped back through QtButton over the same ids. Example: in a
        // Yes/No box, No gives QMessageBox::No, which matches IDNO.
        QAbstractButton* clicked = box.clickedButton();
        if (clicked) {
            QMessageBox::StandardButton sb = box.standardButton(clicked);
            for (int id : ids)
                if (QtButton(id) == sb) return id;
        }
        // A box closed without a click answers as its escape button did, or with the fallback when
        // it has none.
        return escape ? escape : fallback;
    }
};

// --- File dialog ----------------------------------------------------------

class CQtFileDialogHook : public CFileDialogHook {
public:
    std::optional<std::string> RunFileDialog(const FileDialogRequest& r) override {
        if (!IsInteractiveUi()) {
            std::fprintf(stderr, "file dialog \"%s\": not interactive, cancelled\n",
                         r.title.c_str());
            return std::nullopt;
        }
        QFileDialog dlg(OwnerWidget(r.owner), QString::fromStdString(r.title));
        SetUpFileDialog(dlg, r);
        // An accepted dialog with no selection counts as cancelled. Only the first selected file
        // is returned.
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
        return dlg.selectedFiles().front().toStdString();
    }
};

}  // namespace

void SetUpFileDialog(QFileDialog& dlg, const FileDialogRequest& r) {
    dlg.setAcceptMode(r.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Only an open dialog with OFN_FILEMUSTEXIST insists on an existing file; save dialogs always
    // take any name.
    dlg.setFileMode(r.open && (r.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                            : QFileDialog::AnyFile);
    // Qt asks before overwriting by default, so asking is turned off unless the flag requests it.
    if (!r.open && !(r.flags & OFN_OVERWRITEPROMPT))
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const std::string& f : FileDialogNameFilters(r.filter))
        filters << QString::fromStdString(f);
    // An empty list keeps Qt's default filter.
    if (!filters.isEmpty()) dlg.setNameFilters(filters);
    if (!r.defaultExt.empty()) dlg.setDefaultSuffix(QString::fromStdString(r.defaultExt));
    if (!r.initialDir.empty()) dlg.setDirectory(QString::fromStdString(r.initialDir));
    if (!r.fileName.empty()) dlg.selectFile(QString::fromStdString(r.fileName));
    if (r.flags & OFN_SHOWHELP) {
        // A native dialog takes no button of ours.
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        // Without a button box no Help button is added, though the dialog stays non-native.
        if (auto* box = dlg.findChild<QDialogButtonBox*>()) {
            QPushButton* help = box->addButton(QDialogButtonBox::Help);
            help->setText(QStringLiteral("&Help"));
            // The owner is copied because the lambda outlives r. The button is the context, so the
            // connection ends when the button goes.
            const HWND owner = r.owner;
            QObject::connect(help, &QPushButton::clicked, help, [owner] {
                CWnd* w = owner ? CWnd::FromHandle(owner) : AfxGetMainWnd();
                // Help goes to the owner, or to the main window, as WM_COMMAND ID_HELP, the same
                // command the framework's help buttons send.
                if (w)
                    SendMessage(w->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(ID_HELP, BN_CLICKED), 0);
            });
        }
    }
}

namespace {

// --- Help, beep, launch ---------------------------------------------------

class CDefaultHelpHook : public CHelpHook {
public:
    void WinHelp(const std::string& helpFile, UINT command, DWORD_PTR data) override {
        std::fprintf(stderr, "help: \"%s\" command %u data %lu\n", helpFile.c_str(), command,
                     static_cast<unsigned long>(data));
        // An empty path (HELP_QUIT, or no help file) means nothing to open, so only the log line
        // remains.
        const std::string page = HelpTopicPath(helpFile, command, data);
        if (page.empty()) return;
        // The page is captured by value because the answer can arrive after WinHelp has returned.
        LaunchHook().OpenDocument(page, [page](bool ok) {
            // No viewer took the page: name its file, so the user can open it by hand.
            if (!ok)
                AfxMessageBox("Help could not be opened. Open its page by hand:\n\n" + page,
                              MB_OK | MB_ICONWARNING);
        });
    }
};

class CQtBeepHook : public CBeepHook {
public:
    void MessageBeep(UINT) override {
        QCoreApplication* app = QCoreApplication::instance();
        // No beep without a QApplication. Calls from other threads are queued to the application's
        // thread, where QApplication::beep must run.
        if (!qobject_cast<QApplication*>(app)) return;
        if (QThread::currentThread() == app->thread())
            QApplication::beep();
        else
            QMetaObject::invokeMethod(
                app, [] { QApplication::beep(); }, Qt::QueuedConnection);
    }
};

class CDefaultLaunchHook : public CLaunchHook {
public:
    void OpenUrl(const std::string& url, LaunchResult done) override {
        OpenerProcess opener;
        std::string error;
        // The Start* call fills opener and error; Watch turns either one into a log line and the
        // callback's answer.
        Watch(::StartOpenUrl(url, &opener, &error), opener, url, error, std::move(done));
    }
    void OpenDocument(const std::string& path, LaunchResult done) override {
        OpenerProcess opener;
        std::string error;
        Watch(::StartOpenDocument(path, &opener, &error), opener, path, error, std::move(done));
    }
    bool LaunchProgram(const std::vector<std::string>& argv) override {
        std::string error;
        // The log names argv[0], or an empty name for an empty argv.
        return Report(::LaunchProgram(argv, &error), argv.empty() ? std::string() : argv[0], error);
    }
    bool LaunchSelf(const std::vector<std::string>& args) override {
        std::string error;
        return Report(::LaunchSelf(args, &error), "this program", error);
    }

private:
    static bool Report(bool ok, const std::string& what, const std::string& error) {
        if (!ok) std::fprintf(stderr, "cannot start %s: %s\n", what.c_str(), error.c_str());
        return ok;
    }
    static void Watch(bool started, const OpenerProcess& opener, const std::string& what,
                      const std::string& error, LaunchResult done) {
        // A start that failed is reported and answered false before this call returns.
        if (!started) {
            Report(false, what, error);
            if (done) done(false);
            return;
        }
        // Otherwise the answer comes later from WatchOpener, within kOpenerAnswerLimitMs.
        WatchOpener(opener, kOpenerAnswerLimitMs,
                    [what, done = std::move(done)](bool ok, const std::string& why) {
                        Report(ok, what, why);
                        if (done) done(ok);
                    });
    }
};

// Every launch shows the wait cursor until the outside program has answered
// (an opener can take seconds to fail), whichever hook answers.
class CWaitingLaunchHook : public CLaunchHook {
public:
    // It keeps a reference to the slot, not to a hook, so a hook installed later still gets the
    // calls.
    explicit CWaitingLaunchHook(const std::atomic<CLaunchHook*>& slot) : m_slot(slot) {}
    void OpenUrl(const std::string& url, LaunchResult done) override {
        Target().OpenUrl(url, Waiting(std::move(done)));
    }
    void OpenDocument(const std::string& path, LaunchResult done) override {
        Target().OpenDocument(path, Waiting(std::move(done)));
    }
    bool LaunchProgram(const std::vector<std::string>& argv) override {
        // A synchronous launch shows the cursor only for the call's duration.
        CWaitCursor wait;
        return Target().LaunchProgram(argv);
    }
    bool LaunchSelf(const std::vector<std::string>& args) override {
        CWaitCursor wait;
        return Target().LaunchSelf(args);
    }

private:
    CLaunchHook& Target() const {
        CLaunchHook* p = m_slot.load();
        return p ? *p : DefaultLaunchHook();
    }
    // The cursor goes before the answer is told: a box it opens shows the arrow.
    static LaunchResult Waiting(LaunchResult done) {
        // A shared pointer keeps the callback copyable, and all copies reset the same cursor. The
        // cursor stays until the callback runs or its last copy is destroyed.
        auto cursor =
            std::make_shared<std::unique_ptr<CWaitCursor>>(std::make_unique<CWaitCursor>());
        return [cursor, done = std::move(done)](bool ok) {
            cursor->reset();
            if (done) done(ok);
        };
    }
    const std::atomic<CLaunchHook*>& m_slot;
};

template <class T>
T& Installed(const std::atomic<T*>& slot, T& fallback) {
    T* p = slot.load();
    return p ? *p : fallback;
}

}  // namespace

UiHooks GetUiHooks() {
    return UiHooks{g_messageBox.load(), g_modal.load(),  g_fileDialog.load(),  g_help.load(),
                   g_beep.load(),       g_launch.load(), g_windowFinder.load()};
}

// Returning the previous set lets a caller restore it with a second SetUiHooks call. Null members
// bring back the defaults.
UiHooks SetUiHooks(const UiHooks& hooks) {
    UiHooks old;
    old.messageBox = g_messageBox.exchange(hooks.messageBox);
    old.modal = g_modal.exchange(hooks.modal);
    old.fileDialog = g_fileDialog.exchange(hooks.fileDialog);
    old.help = g_help.exchange(hooks.help);
    old.beep = g_beep.exchange(hooks.beep);
    old.launch = g_launch.exchange(hooks.launch);
    old.windowFinder = g_windowFinder.exchange(hooks.windowFinder);
    return old;
}

CMessageBoxHook& DefaultMessageBoxHook() {
    // Function-local statics are built on first use and live until the program exits.
    static CQtMessageBoxHook hook;
    return hook;
}
CFileDialogHook& DefaultFileDialogHook() {
    static CQtFileDialogHook hook;
    return hook;
}
CHelpHook& DefaultHelpHook() {
    static CDefaultHelpHook hook;
    return hook;
}
CBeepHook& DefaultBeepHook() {
    static CQtBeepHook hook;
    return hook;
}
CLaunchHook& DefaultLaunchHook() {
    static CDefaultLaunchHook hook;
    return hook;
}

CMessageBoxHook& MessageBoxHook() {
    return Installed(g_messageBox, DefaultMessageBoxHook());
}
CModalHook& ModalHook() {
    return Installed(g_modal, DefaultModalHook());
}
CFileDialogHook& FileDialogHook() {
    return Installed(g_fileDialog, DefaultFileDialogHook());
}
CHelpHook& HelpHook() {
    return Installed(g_help, DefaultHelpHook());
}
CBeepHook& BeepHook() {
    return Installed(g_beep, DefaultBeepHook());
}
CLaunchHook& LaunchHook() {
    // The installed launch hook is never returned directly; the wrapper picks it, or the default,
    // on each call.
    static CWaitingLaunchHook hook(g_launch);
    return hook;
}
CWindowFinderHook& WindowFinderHook() {
    return Installed(g_windowFinder, DefaultWindowFinderHook());
}

// The offscreen and minimal platforms draw nothing a user could answer, so boxes and dialogs take
// their non-interactive path.
bool IsInteractiveUi() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// The error_code keeps filesystem checks from throwing: a path that cannot be read just counts as
// missing.
std::string HelpTopicPath(const std::string& helpFile, UINT uCommand, DWORD_PTR dwData) {
    std::error_code ec;
    if (uCommand == HELP_QUIT || helpFile.empty() ||
        !std::filesystem::is_regular_file(helpFile, ec))
        return std::string();
    // A context id must be positive and fit in 32 bits for the cast. If that id's page does not
    // exist beside the help file, the help file itself is opened.
    if (uCommand == HELP_CONTEXT && dwData > 0 && dwData <= 0xFFFFFFFFu) {
        const std::filesystem::path page = std::filesystem::path(helpFile).parent_path() /
                                           res::HelpPageName(static_cast<unsigned int>(dwData));
        if (std::filesystem::is_regular_file(page, ec)) return page.string();
    }
    return helpFile;
}

std::string HelpFileOfProgram(const std::string& exePath) {
    // Example: exe "/opt/app/bin/app" gives "/opt/app/bin/help/" followed by HelpContentsName().
    return (std::filesystem::path(exePath).parent_path() / "help" / res::HelpContentsName())
        .string();
}

// Always TRUE: opening happens later, and a failure shows through the launch callback's warning
// box.
BOOL WinHelp(HWND, const std::string& helpFile, UINT uCommand, DWORD_PTR dwData) {
    HelpHook().WinHelp(helpFile, uCommand, dwData);
    return TRUE;
}

void AfxWinHelp(DWORD_PTR dwData, UINT nCmd) {
    std::function<void(DWORD_PTR, UINT)> handler;
    std::string file;
    {
        std::lock_guard lock(g_helpMu);
        handler = g_helpHandler;
        file = g_helpFile;
    }
    // An installed handler takes priority; otherwise the help file path goes to WinHelp, with the
    // main window as owner.
    if (handler) {
        handler(dwData, nCmd);
        return;
    }
    CWnd* main = AfxGetMainWnd();
    WinHelp(main ? main->GetSafeHwnd() : 0, file, nCmd, dwData);
}

void AfxSetWinHelpHandler(std::function<void(DWORD_PTR, UINT)> handler) {
    std::lock_guard lock(g_helpMu);
    g_helpHandler = std::move(handler);
}

void AfxSetHelpFilePath(const std::string& path) {
    std::lock_guard lock(g_helpMu);
    g_helpFile = path;
}

std::string AfxGetHelpFilePath() {
    std::lock_guard lock(g_helpMu);
    return g_helpFile;
}

void ShellOpen(const std::string& target, LaunchResult done) {
    auto scheme = [&](const char* s) { return target.rfind(s, 0) == 0; };
    if (scheme("http://") || scheme("https://") || scheme("mailto:"))
        LaunchHook().OpenUrl(target, std::move(done));
    else
        LaunchHook().OpenDocument(target, std::move(done));
}

// Both start calls pass through LaunchHook, so they show the wait cursor.
BOOL StartProgram(const std::vector<std::string>& argv) {
    return LaunchHook().LaunchProgram(argv) ? TRUE : FALSE;
}

BOOL StartSelf(const std::vector<std::string>& args) {
    return LaunchHook().LaunchSelf(args) ? TRUE : FALSE;
}
