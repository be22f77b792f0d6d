#pragma once
// Everything modal or external goes through a hook: message boxes, modal
// dialogs, file dialogs, help, beeps and starting other programs. Each hook
// has a default that uses Qt (or platform/launch); tests install scripted
// hooks instead (platform/ui/testing/scripted_hooks.h), so no test ever blocks in a
// nested event loop or starts a browser.
//
// Defaults where no one can answer: with no QApplication, or with the
// offscreen or minimal platform, the message-box default writes the text to
// stderr and returns the box's default button; the modal default ends the
// dialog with IDCANCEL; the file-dialog default returns no file. So a lower
// layer's plain unit test never crashes or hangs on a box.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/windows/ui_types.h"

class CDialog;

struct MessageBoxRequest {
    std::string text;
    std::string caption;  // already defaulted to the application name
    UINT type = MB_OK;    // MB_ buttons | icon | default button
    UINT stringId = 0;    // the string-table id the text came from, or 0
    UINT helpId = 0;
    HWND owner = 0;  // 0: the main window, if any
};

struct FileDialogRequest {
    bool open = true;        // open or save
    std::string title;       // empty: the toolkit's own
    std::string defaultExt;  // without the dot; added to a name that has none
    std::string fileName;    // proposed name (may hold a folder)
    std::string initialDir;
    std::string filter;  // framework form: "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||"
    DWORD flags = 0;     // OFN_
    HWND owner = 0;
};

class CMessageBoxHook {
public:
    virtual ~CMessageBoxHook() = default;
    // Always called on the user-interface thread when a QApplication exists.
    virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
};

class CModalHook {
public:
    virtual ~CModalHook() = default;
    // Runs dlg modally: dlg.StartModal(), then whatever answers it; returns
    // the dialog's result (or -1 when the window could not be made).
    virtual INT_PTR RunModal(CDialog& dlg) = 0;
};

class CFileDialogHook {
public:
    virtual ~CFileDialogHook() = default;
    // The chosen path, or none when the user cancelled.
    virtual std::optional<std::string> RunFileDialog(const FileDialogRequest& request) = 0;
};

class CHelpHook {
public:
    virtual ~CHelpHook() = default;
    virtual void WinHelp(const std::string& helpFile, UINT command, DWORD_PTR data) = 0;
};

class CBeepHook {
public:
    virtual ~CBeepHook() = default;
    virtual void MessageBeep(UINT type) = 0;
};

// How opening a page or file went, told once on the user-interface thread:
// at once when no handler could be started, else when the handler has said
// (which may take many seconds; the window goes on meanwhile).
using LaunchResult = std::function<void(bool ok)>;

class CLaunchHook {
public:
    virtual ~CLaunchHook() = default;
    virtual void OpenUrl(const std::string& url, LaunchResult done) = 0;  // http, https, mailto
    virtual void OpenDocument(const std::string& path,
                              LaunchResult done) = 0;  // a file, with its handler
    // A program is started or not: the answer is at hand when it returns.
    virtual bool LaunchProgram(const std::vector<std::string>& argv) = 0;
    virtual bool LaunchSelf(const std::vector<std::string>& args) = 0;
};

class CWindowFinderHook {
public:
    virtual ~CWindowFinderHook() = default;
    // Another program's top-level window titled title (or, with an empty
    // title, of WM_CLASS windowClass) is shown normally and brought to the
    // front: TRUE when there was one. The default asks the X server Qt runs
    // on; elsewhere (Wayland, offscreen) it finds nothing.
    virtual bool RaiseWindow(const std::string& title, const std::string& windowClass) = 0;
};

// The installed hooks; a null member stands for the default.
struct UiHooks {
    CMessageBoxHook* messageBox = nullptr;
    CModalHook* modal = nullptr;
    CFileDialogHook* fileDialog = nullptr;
    CHelpHook* help = nullptr;
    CBeepHook* beep = nullptr;
    CLaunchHook* launch = nullptr;
    CWindowFinderHook* windowFinder = nullptr;
};

UiHooks GetUiHooks();
// Installs a whole set at once and returns the one it replaced.
UiHooks SetUiHooks(const UiHooks& hooks);

// The hook in force (installed or default).
CMessageBoxHook& MessageBoxHook();
CModalHook& ModalHook();
CFileDialogHook& FileDialogHook();
CHelpHook& HelpHook();
CBeepHook& BeepHook();
CLaunchHook& LaunchHook();
CWindowFinderHook& WindowFinderHook();

// The defaults, for a hook that wants to pass a request on.
CMessageBoxHook& DefaultMessageBoxHook();
CModalHook& DefaultModalHook();
CFileDialogHook& DefaultFileDialogHook();
CHelpHook& DefaultHelpHook();
CBeepHook& DefaultBeepHook();
CLaunchHook& DefaultLaunchHook();
CWindowFinderHook& DefaultWindowFinderHook();

// Widens a message box (before it shows) so that its title is not cut.
class QMessageBox;
void FitMessageBoxTitle(QMessageBox& box);

// True when a person can answer windows: a QApplication on a real display.
bool IsInteractiveUi();

// --- Framework calls that go through the hooks --------------------------

// The application's help entry (the app object's WinHelp, which may map
// contexts): the handler set by the program, else WinHelp on the main window
// with the help file path.
void AfxWinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);
void AfxSetWinHelpHandler(std::function<void(DWORD_PTR dwData, UINT nCmd)> handler);
void AfxSetHelpFilePath(const std::string& path);
std::string AfxGetHelpFilePath();

// Help: the help file's topic for data (HELP_CONTEXT), its contents, or quit.
BOOL WinHelp(HWND hWndMain, const std::string& helpFile, UINT uCommand, DWORD_PTR dwData);
// The page the help opens: the help file is the contents of HTML pages, each
// context's page lies beside it (res/help_page.h); a context without a page,
// and every command but HELP_CONTEXT, opens the contents. Empty for HELP_QUIT
// or a help file that is not there.
std::string HelpTopicPath(const std::string& helpFile, UINT uCommand, DWORD_PTR dwData);
// The help file the build puts beside a program: help/index.html next to it.
std::string HelpFileOfProgram(const std::string& exePath);
// The shell's "open" verb: a URL (http, https, mailto) or a file; done (if
// any) hears how it went, under the wait cursor until then.
void ShellOpen(const std::string& target, LaunchResult done = {});
// Starts a program by argument vector (never a shell string).
BOOL StartProgram(const std::vector<std::string>& argv);
// Starts another copy of this program with the given arguments.
BOOL StartSelf(const std::vector<std::string>& args);
