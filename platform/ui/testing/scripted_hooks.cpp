/*
 * Stands in for the UI's outside effects during a test: while an instance lives it fills all seven
 * hook slots, so message boxes, modal dialogs, file dialogs, help, beeps, launches and window
 * raising reach it instead of the defaults. A test queues what it expects with the Expect calls.
 * Each box, dialog or file dialog must match the front of that one ordered queue; anything else
 * fails the test and gets a default answer. Every request is also recorded for the accessors to
 * read back. All state sits behind one mutex, and calls that may re-enter the hooks or reach the
 * default hooks run with it released.
 */
#include "platform/ui/testing/scripted_hooks.h"

#include <gtest/gtest.h>

#include "platform/ui/windows/msgbox.h"
#include "platform/ui/windows/wait_cursor.h"

CScriptedUiHooks::CScriptedUiHooks() {
    // The same object fills each of the seven hook slots; the hooks in place before are kept so
    // the destructor can put them back.
    m_previous = SetUiHooks(UiHooks{this, this, this, this, this, this, this});
}

CScriptedUiHooks::~CScriptedUiHooks() {
    // Verify runs first, so any unmet expectation fails the test while these hooks are still
    // installed.
    Verify();
    SetUiHooks(m_previous);
}

void CScriptedUiHooks::ExpectBox(UINT stringId, int answer) {
    std::lock_guard lock(m_mu);
    // Expectations form one ordered queue: a box queued here is matched only after every
    // expectation queued before it has been used.
    m_queue.push_back({Expectation::BoxById, stringId, {}, answer, {}, {}});
}

void CScriptedUiHooks::ExpectBoxText(const std::string& text, int answer) {
    std::lock_guard lock(m_mu);
    m_queue.push_back({Expectation::BoxByText, 0, text, answer, {}, {}});
}

void CScriptedUiHooks::ExpectDialog(UINT templateId, DialogScript script) {
    std::lock_guard lock(m_mu);
    m_queue.push_back({Expectation::Dialog, templateId, {}, 0, std::move(script), {}});
}

void CScriptedUiHooks::ExpectDialog(UINT templateId, int pressId) {
    std::lock_guard lock(m_mu);
    // Without a script, RunModal presses pressId: the dialog's button with that id if it has one,
    // otherwise the id is sent as a command.
    m_queue.push_back({Expectation::Dialog, templateId, {}, pressId, {}, {}});
}

void CScriptedUiHooks::ExpectFileDialog(std::optional<std::string> path) {
    std::lock_guard lock(m_mu);
    // A nullopt path makes RunFileDialog return nullopt, the same answer an unexpected file dialog
    // gets.
    m_queue.push_back({Expectation::FileDialog, 0, {}, 0, {}, std::move(path)});
}

std::string CScriptedUiHooks::Describe(const Expectation& e) {
    switch (e.kind) {
        case Expectation::BoxById:
            return "message box with string " + std::to_string(e.id);
        case Expectation::BoxByText:
            return "message box \"" + e.text + "\"";
        case Expectation::Dialog:
            return "dialog " + std::to_string(e.id);
        case Expectation::FileDialog:
            return "file dialog";
    }
    // Reached only for a kind outside the four cases.
    return {};
}

void CScriptedUiHooks::Verify() {
    std::vector<Expectation> left;
    {
        std::lock_guard lock(m_mu);
        // Swapping under the lock empties the queue, so a second Verify finds nothing to report,
        // and the failures are reported unlocked.
        left.swap(m_queue);
    }
    for (const Expectation& e : left) ADD_FAILURE() << "expected " << Describe(e) << " never came";
}

int CScriptedUiHooks::ShowMessageBox(const MessageBoxRequest& r) {
    std::lock_guard lock(m_mu);
    m_boxes.push_back(r);
    // Only the front expectation is tried; a box matching a later one still counts as unexpected,
    // and the queue is left as it is.
    if (!m_queue.empty()) {
        const Expectation& e = m_queue.front();
        // A by-id expectation never matches a box whose string id is 0, such as a box built from
        // text alone.
        bool match = (e.kind == Expectation::BoxById && r.stringId != 0 && e.id == r.stringId) ||
                     (e.kind == Expectation::BoxByText && e.text == r.text);
        if (match) {
            int answer = e.answer;
            m_queue.erase(m_queue.begin());
            return answer;
        }
    }
    // The failure does not stop the caller: it gets the default result for the box's type.
    int answer = MessageBoxDefaultResult(r.type);
    ADD_FAILURE() << "unexpected message box"
                  << (r.stringId ? " with string " + std::to_string(r.stringId) : std::string())
                  << " \"" << r.text << "\" (caption \"" << r.caption << "\"); next expected: "
                  << (m_queue.empty() ? std::string("nothing") : Describe(m_queue.front()))
                  << "; answered " << answer;
    return answer;
}

INT_PTR CScriptedUiHooks::RunModal(CDialog& dlg) {
    Expectation e;
    {
        std::lock_guard lock(m_mu);
        m_dialogs.push_back(dlg.GetTemplateId());
        // A dialog that is unexpected or out of turn is never started: it gets IDCANCEL at once
        // and the queue is left untouched.
        if (m_queue.empty() || m_queue.front().kind != Expectation::Dialog ||
            m_queue.front().id != dlg.GetTemplateId()) {
            ADD_FAILURE() << "unexpected dialog " << dlg.GetTemplateId() << "; next expected: "
                          << (m_queue.empty() ? std::string("nothing") : Describe(m_queue.front()))
                          << "; answered IDCANCEL";
            return IDCANCEL;
        }
        // Moved out so the script or press can run after the lock is released; the dialog may show
        // boxes that lock the mutex again.
        e = std::move(m_queue.front());
        m_queue.erase(m_queue.begin());
    }
    // Unlocked from here: the dialog may ask boxes of its own.
    if (!dlg.StartModal()) {
        ADD_FAILURE() << "dialog " << e.id << " could not be made";
        return -1;
    }
    // Only a dialog still running after StartModal gets the script or press; one that ended during
    // start-up goes straight to its result.
    if (dlg.ContinueModal()) {
        if (e.script) {
            e.script(dlg);
        } else if (CButton* b = dlg.GetButton(e.answer)) {
            b->Click();
        } else {
            // For example, ExpectDialog(id, IDOK) on a dialog with no IDOK button sends IDOK as a
            // command instead.
            dlg.SendCommand(e.answer);
        }
    }
    if (dlg.ContinueModal()) {
        ADD_FAILURE() << "dialog " << e.id << " is still open after "
                      << (e.script ? std::string("its script")
                                   : "pressing " + std::to_string(e.answer));
        // Ending it keeps a failed test from leaving a modal dialog running.
        dlg.EndDialog(IDCANCEL);
    }
    return dlg.GetModalResult();
}

std::optional<std::string> CScriptedUiHooks::RunFileDialog(const FileDialogRequest& r) {
    std::lock_guard lock(m_mu);
    m_fileDialogs.push_back(r);
    if (m_queue.empty() || m_queue.front().kind != Expectation::FileDialog) {
        ADD_FAILURE() << "unexpected file dialog \"" << r.title << "\"; next expected: "
                      << (m_queue.empty() ? std::string("nothing") : Describe(m_queue.front()))
                      << "; cancelled";
        return std::nullopt;
    }
    std::optional<std::string> path = std::move(m_queue.front().path);
    m_queue.erase(m_queue.begin());
    return path;
}

void CScriptedUiHooks::WinHelp(const std::string& helpFile, UINT command, DWORD_PTR data) {
    bool pass = false;
    {
        std::lock_guard lock(m_mu);
        m_help.push_back({helpFile, command, data});
        // The flag is copied under the lock so that the default help hook is called without
        // holding it.
        pass = m_passHelp;
    }
    if (pass) DefaultHelpHook().WinHelp(helpFile, command, data);
}

void CScriptedUiHooks::PassHelp(bool on) {
    std::lock_guard lock(m_mu);
    m_passHelp = on;
}

void CScriptedUiHooks::MessageBeep(UINT type) {
    std::lock_guard lock(m_mu);
    m_beeps.push_back(type);
}

bool CScriptedUiHooks::Launched(Launch::Kind kind, std::vector<std::string> args) {
    std::lock_guard lock(m_mu);
    // Each launch also notes whether the wait cursor showed at that moment, so a test can check
    // the launch happened under it.
    m_launches.push_back({kind, std::move(args), CWaitCursor::IsShown()});
    // Every launch gets the one result set by SetLaunchResult, whatever its kind or arguments.
    return m_launchResult;
}

void CScriptedUiHooks::Opened(Launch::Kind kind, const std::string& target, LaunchResult done) {
    const bool ok = Launched(kind, {target});
    // When not passing, the completion runs at once, before Opened returns, with the scripted
    // result; when passing, the default hook gets it and the scripted result is dropped.
    if (!Passing()) {
        if (done) done(ok);
    } else if (kind == Launch::Url) {
        DefaultLaunchHook().OpenUrl(target, std::move(done));
    } else {
        DefaultLaunchHook().OpenDocument(target, std::move(done));
    }
}
void CScriptedUiHooks::OpenUrl(const std::string& url, LaunchResult done) {
    Opened(Launch::Url, url, std::move(done));
}
void CScriptedUiHooks::OpenDocument(const std::string& path, LaunchResult done) {
    Opened(Launch::Document, path, std::move(done));
}
bool CScriptedUiHooks::LaunchProgram(const std::vector<std::string>& argv) {
    const bool ok = Launched(Launch::Program, argv);
    return Passing() ? DefaultLaunchHook().LaunchProgram(argv) : ok;
}
bool CScriptedUiHooks::LaunchSelf(const std::vector<std::string>& args) {
    const bool ok = Launched(Launch::Self, args);
    return Passing() ? DefaultLaunchHook().LaunchSelf(args) : ok;
}

void CScriptedUiHooks::PassLaunch(bool on) {
    std::lock_guard lock(m_mu);
    m_passLaunch = on;
}

bool CScriptedUiHooks::Passing() const {
    std::lock_guard lock(m_mu);
    return m_passLaunch;
}

bool CScriptedUiHooks::RaiseWindow(const std::string& title, const std::string& windowClass) {
    bool pass = false;
    {
        std::lock_guard lock(m_mu);
        m_windowQueries.emplace_back(title, windowClass);
        pass = m_passWindowFinder;
        // Passing through skips the scripted list entirely; the default finder decides after the
        // lock is released.
        if (!pass)
            for (const auto& w : m_windows)
                if (title.empty() ? w.second == windowClass : w.first == title) {
                    m_raised.push_back(w);
                    return true;
                }
    }
    // When not passing and no listed window matched, this yields false.
    return pass && DefaultWindowFinderHook().RaiseWindow(title, windowClass);
}

void CScriptedUiHooks::SetRunningWindows(std::vector<std::pair<std::string, std::string>> windows) {
    std::lock_guard lock(m_mu);
    // Replaces the whole list of (title, class) pairs; RaiseWindow takes the first match in this
    // order.
    m_windows = std::move(windows);
}

void CScriptedUiHooks::PassWindowFinder(bool on) {
    std::lock_guard lock(m_mu);
    m_passWindowFinder = on;
}

std::vector<std::pair<std::string, std::string>> CScriptedUiHooks::WindowQueries() const {
    std::lock_guard lock(m_mu);
    return m_windowQueries;
}

std::vector<std::pair<std::string, std::string>> CScriptedUiHooks::RaisedWindows() const {
    std::lock_guard lock(m_mu);
    return m_raised;
}

void CScriptedUiHooks::SetLaunchResult(bool ok) {
    std::lock_guard lock(m_mu);
    m_launchResult = ok;
}

// Each accessor returns a copy taken under the lock, so a test can read it while hooks are still
// being called.
std::vector<MessageBoxRequest> CScriptedUiHooks::Boxes() const {
    std::lock_guard lock(m_mu);
    return m_boxes;
}
std::vector<FileDialogRequest> CScriptedUiHooks::FileDialogs() const {
    std::lock_guard lock(m_mu);
    return m_fileDialogs;
}
std::vector<UINT> CScriptedUiHooks::Dialogs() const {
    std::lock_guard lock(m_mu);
    return m_dialogs;
}
std::vector<CScriptedUiHooks::Launch> CScriptedUiHooks::Launches() const {
    std::lock_guard lock(m_mu);
    return m_launches;
}
std::vector<CScriptedUiHooks::Help> CScriptedUiHooks::HelpRequests() const {
    std::lock_guard lock(m_mu);
    return m_help;
}
std::vector<UINT> CScriptedUiHooks::Beeps() const {
    std::lock_guard lock(m_mu);
    return m_beeps;
}
