#pragma once
// Test support (library corvane_ui_testing): hooks that answer every box,
// dialog and file dialog from a script the test queues, and record help
// requests, beeps and launches instead of doing them.
//
//   CScriptedUiHooks ui;                       // installed until it goes
//   ui.ExpectBox(5031, IDOK);                  // by string id
//   ui.ExpectDialog(IDD_ABOUT, [](CDialog& d) { d.GetButton(IDOK)->Click(); });
//   ... code under test ...
//
// Expectations are met in the order they were queued. A box, dialog or file
// dialog that does not match the next expectation fails the current test
// (naming it and what was expected) and gets the default answer: the box's
// default button, IDCANCEL, no file. Expectations left over at Verify() or at
// destruction fail the test too. Dialogs run without an event loop: the
// script drives the controls by id on the created dialog (OnInitDialog has
// run) and must end it, or the test fails.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/windows/dialog.h"
#include "platform/ui/windows/hooks.h"

class CScriptedUiHooks : public CMessageBoxHook,
                         public CModalHook,
                         public CFileDialogHook,
                         public CHelpHook,
                         public CBeepHook,
                         public CLaunchHook,
                         public CWindowFinderHook {
public:
    using DialogScript = std::function<void(CDialog&)>;

    CScriptedUiHooks();
    ~CScriptedUiHooks() override;
    CScriptedUiHooks(const CScriptedUiHooks&) = delete;
    CScriptedUiHooks& operator=(const CScriptedUiHooks&) = delete;

    void ExpectBox(UINT stringId, int answer);
    void ExpectBoxText(const std::string& text, int answer);
    void ExpectDialog(UINT templateId, DialogScript script);
    // Presses button pressId (as the user would: nothing when it is disabled).
    void ExpectDialog(UINT templateId, int pressId);
    // A path chosen, or none for Cancel.
    void ExpectFileDialog(std::optional<std::string> path);

    // Fails the test for each expectation not met, then forgets them.
    void Verify();

    struct Launch {
        enum Kind { Url, Document, Program, Self } kind;
        std::vector<std::string> args;  // the URL or path alone for Url and Document
        bool waitCursor = false;        // the wait cursor was shown while it ran
    };
    struct Help {
        std::string file;
        UINT command;
        DWORD_PTR data;
    };
    std::vector<MessageBoxRequest> Boxes() const;
    std::vector<FileDialogRequest> FileDialogs() const;
    std::vector<UINT> Dialogs() const;  // template ids, in order
    std::vector<Launch> Launches() const;
    std::vector<Help> HelpRequests() const;
    std::vector<UINT> Beeps() const;
    // What launches report (default success); a page or file's result is
    // told before the call returns.
    void SetLaunchResult(bool ok);
    // With passLaunch a launch is recorded and then made by the default
    // launch hook (the desktop's handler, as CORVANE_URL_OPENER names it).
    void PassLaunch(bool on);
    // Windows of other programs the finder sees: {title, class} each. With
    // passWindowFinder the desktop's real finder answers instead.
    void SetRunningWindows(std::vector<std::pair<std::string, std::string>> windows);
    void PassWindowFinder(bool on);
    // With passHelp a help request is recorded and then shown by the
    // default help, which opens its page through these launch hooks.
    void PassHelp(bool on);
    // Each RaiseWindow asked, as {title, class}, and the windows raised.
    std::vector<std::pair<std::string, std::string>> WindowQueries() const;
    std::vector<std::pair<std::string, std::string>> RaisedWindows() const;

    // The hooks.
    int ShowMessageBox(const MessageBoxRequest& request) override;
    INT_PTR RunModal(CDialog& dlg) override;
    std::optional<std::string> RunFileDialog(const FileDialogRequest& request) override;
    void WinHelp(const std::string& helpFile, UINT command, DWORD_PTR data) override;
    void MessageBeep(UINT type) override;
    void OpenUrl(const std::string& url, LaunchResult done) override;
    void OpenDocument(const std::string& path, LaunchResult done) override;
    bool LaunchProgram(const std::vector<std::string>& argv) override;
    bool LaunchSelf(const std::vector<std::string>& args) override;
    bool RaiseWindow(const std::string& title, const std::string& windowClass) override;

private:
    struct Expectation {
        enum Kind { BoxById, BoxByText, Dialog, FileDialog } kind;
        UINT id = 0;
        std::string text;
        int answer = 0;
        DialogScript script;
        std::optional<std::string> path;
    };
    static std::string Describe(const Expectation& e);
    bool Launched(Launch::Kind kind, std::vector<std::string> args);
    bool Passing() const;
    void Opened(Launch::Kind kind, const std::string& target, LaunchResult done);

    mutable std::mutex m_mu;
    std::vector<Expectation> m_queue;
    std::vector<MessageBoxRequest> m_boxes;
    std::vector<FileDialogRequest> m_fileDialogs;
    std::vector<UINT> m_dialogs;
    std::vector<Launch> m_launches;
    std::vector<Help> m_help;
    std::vector<UINT> m_beeps;
    bool m_launchResult = true;
    std::vector<std::pair<std::string, std::string>> m_windows, m_windowQueries, m_raised;
    bool m_passWindowFinder = false;
    bool m_passHelp = false;
    bool m_passLaunch = false;
    UiHooks m_previous;
};
