/*
 * Tests the hook layer through which message boxes, file dialogs, launches of outside programs and
 * help requests go. While a CScriptedUiHooks lives, it answers these from queued expectations and
 * records each request. It reports unexpected or unmet ones as nonfatal failures, which
 * EXPECT_NONFATAL_FAILURE catches here. Other tests check the pure helpers behind the default
 * hooks: button sets and defaults, filter strings, help topic paths and title width. They also
 * check how a box asked on a worker is answered on the user-interface thread, and how a slow
 * opener's answer arrives through the event loop.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <filesystem>
#include <thread>

#include "platform/core/wait.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "platform/ui/windows/file_dialog.h"
#include "platform/ui/windows/msgbox.h"
#include "platform/ui/windows/opener_watch.h"
#include "platform/ui/windows/wait_cursor.h"
#include "platform/ui/windows/wnd.h"
#include "res/string_ids.h"
#include "tests/support/scratch.h"
#include "tests/support/stand_in_opener.h"

namespace {

TEST(MessageBox, ScriptedHookAnswersByStringIdOrText) {
    CScriptedUiHooks ui;
    // Expectations are consumed in order. The first matches by string id, the second by text.
    ui.ExpectBox(IDS_ERROR_SENDING_DATA, IDNO);
    ui.ExpectBoxText("Verify this", IDCANCEL);
    EXPECT_EQ(AfxMessageBox(IDS_ERROR_SENDING_DATA, MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBox(0, "Verify this", "Verify Delete", MB_OKCANCEL), IDCANCEL);

    std::vector<MessageBoxRequest> boxes = ui.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Error sending data.");
    EXPECT_EQ(boxes[0].caption, "Corvane");  // the application name by default
    EXPECT_EQ(boxes[0].stringId, static_cast<UINT>(IDS_ERROR_SENDING_DATA));
    // A box given by string id gets that id as its help id too.
    EXPECT_EQ(boxes[0].helpId, static_cast<UINT>(IDS_ERROR_SENDING_DATA));
    EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(boxes[1].caption, "Verify Delete");
    // A box given only by text carries string id 0.
    EXPECT_EQ(boxes[1].stringId, 0u);
}

TEST(MessageBox, UnexpectedBoxFailsTheTestAndGetsTheDefaultButton) {
    CScriptedUiHooks ui;
    int r = 0;
    EXPECT_NONFATAL_FAILURE(r = AfxMessageBox("Surprise", MB_YESNOCANCEL | MB_DEFBUTTON2),
                            "unexpected message box \"Surprise\"");
    // The scripted hook still returns the flags' default button, here the second of Yes, No and
    // Cancel.
    EXPECT_EQ(r, IDNO);

    // A box that does not match the next expectation fails and leaves it queued.
    ui.ExpectBox(IDS_ERROR_SENDING_DATA, IDYES);
    EXPECT_NONFATAL_FAILURE(r = AfxMessageBox(IDS_APP_NAME, MB_OKCANCEL),
                            "with string 57344 \"Corvane\" (caption \"Corvane\"); next expected: "
                            "message box with string 5012");
    // The mismatched box gets its default, the first button OK. Its expectation stays queued, so
    // the matching call on the next line consumes it.
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(AfxMessageBox(IDS_ERROR_SENDING_DATA, MB_YESNO), IDYES);

    // The inner hooks are destroyed with an expectation unused, and their destructor reports the
    // message checked below.
    EXPECT_NONFATAL_FAILURE(
        {
            CScriptedUiHooks inner;
            inner.ExpectBox(IDS_COMPANY_NAME, IDOK);
        },
        "expected message box with string 8001 never came");
}

TEST(MessageBox, DefaultButtonsFollowTheFlags) {
    struct Case {
        UINT type;
        std::vector<int> buttons;
        int defaultResult;
    };
    const Case cases[] = {
        {MB_OK, {IDOK}, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE},
        {MB_YESNOCANCEL | MB_ICONQUESTION, {IDYES, IDNO, IDCANCEL}, IDYES},
        {MB_YESNO | MB_DEFBUTTON3, {IDYES, IDNO}, IDYES},  // no third button: the first
        {MB_RETRYCANCEL | MB_DEFBUTTON2 | MB_ICONSTOP, {IDRETRY, IDCANCEL}, IDCANCEL},
    };
    for (const Case& c : cases) {
        // The flags print in hex so a failing case can be read.
        EXPECT_EQ(MessageBoxButtons(c.type), c.buttons) << std::hex << c.type;
        EXPECT_EQ(MessageBoxDefaultResult(c.type), c.defaultResult) << std::hex << c.type;
    }
}

// A hook that notes the thread it answers on.
class CThreadNotingHook : public CMessageBoxHook {
public:
    int ShowMessageBox(const MessageBoxRequest& r) override {
        m_thread = std::this_thread::get_id();
        m_text = r.text;
        return IDRETRY;
    }
    std::thread::id m_thread;
    std::string m_text;
};

TEST(MessageBox, AWorkersBoxIsAnsweredOnTheUiThread) {
    CThreadNotingHook hook;
    // SetUiHooks returns the hooks it replaces. They are restored only after the worker has
    // joined, so its box meets this hook.
    UiHooks previous = SetUiHooks(UiHooks{&hook});
    std::atomic<bool> done{false};
    int result = 0;
    std::thread worker([&] {
        result = AfxMessageBox(IDS_ERROR_SENDING_DATA, MB_RETRYCANCEL);
        done = true;
    });
    // The user-interface thread keeps pumping while it waits, as every wait does.
    WaitOutcome outcome = PumpWait([&] { return done.load(); }, nullptr, 60000);
    worker.join();
    SetUiHooks(previous);
    EXPECT_EQ(outcome, WaitOutcome::Arrived);
    EXPECT_EQ(result, IDRETRY);
    EXPECT_EQ(hook.m_thread, std::this_thread::get_id());
    EXPECT_EQ(hook.m_text, "Error sending data.");
}

TEST(FileDialog, RequestAndChosenPath) {
    CScriptedUiHooks ui;
    CFileDialog dlg(FALSE, "cfg", "unit 7.cfg", OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                    "Configuration Files (*.cfg)|*.cfg|All Files (*.*)|*.*||");
    dlg.SetTitle("Save Configuration to File");
    // A queued path answers IDOK with that path. A queued nullopt answers IDCANCEL and clears the
    // path name.
    ui.ExpectFileDialog("/tmp/out/unit 7.cfg");
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), "/tmp/out/unit 7.cfg");
    EXPECT_EQ(dlg.GetFileName(), "unit 7.cfg");
    // The title is the file name without its extension: "unit 7.cfg" gives "unit 7".
    EXPECT_EQ(dlg.GetFileTitle(), "unit 7");
    EXPECT_EQ(dlg.GetFileExt(), "cfg");
    ASSERT_EQ(ui.FileDialogs().size(), 1u);
    FileDialogRequest r = ui.FileDialogs()[0];
    EXPECT_FALSE(r.open);
    EXPECT_EQ(r.title, "Save Configuration to File");
    EXPECT_EQ(r.defaultExt, "cfg");
    EXPECT_EQ(r.fileName, "unit 7.cfg");

    ui.ExpectFileDialog(std::nullopt);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetPathName(), "");

    // Filters come as name|pattern pairs separated by '|'. "*.*" becomes "*", and patterns joined
    // by "; " become one space-separated list in parentheses after the name.
    std::vector<std::string> filters = FileDialogNameFilters(r.filter);
    EXPECT_EQ(filters, (std::vector<std::string>{"Configuration Files (*.cfg)", "All Files (*)"}));
    EXPECT_EQ(FileDialogNameFilters("Lists|*.txt; *.lst|"),
              std::vector<std::string>{"Lists (*.txt *.lst)"});

    // No file dialog is queued now, so this call fails the test.
    EXPECT_NONFATAL_FAILURE(dlg.DoModal(), "unexpected file dialog");
}

// The default hook's dialog: with OFN_SHOWHELP it has a Help button, whose
// click asks the owner's help.
TEST(FileDialog, AHelpButtonAsksTheOwnersHelp) {
    CScriptedUiHooks ui;
    // Two passes, without and with OFN_SHOWHELP. Each makes a fresh owner with id 4321.
    for (DWORD flags : {DWORD{OFN_HIDEREADONLY}, DWORD{OFN_HIDEREADONLY | OFN_SHOWHELP}}) {
        SCOPED_TRACE(flags);
        CDialog owner(4321);
        ASSERT_TRUE(owner.Create());
        FileDialogRequest r;
        r.open = false;
        r.title = "Save Current Status Information";
        r.flags = flags;
        r.owner = owner.GetSafeHwnd();
        QFileDialog dlg;
        SetUpFileDialog(dlg, r);
        QPushButton* help = nullptr;
        for (QPushButton* b : dlg.findChildren<QPushButton*>())
            if (b->text().remove(QLatin1Char('&')) == QStringLiteral("Help")) help = b;
        if (!(flags & OFN_SHOWHELP)) {
            EXPECT_EQ(nullptr, help);
            continue;
        }
        ASSERT_NE(nullptr, help);
        dlg.show();
        QTest::mouseClick(help, Qt::LeftButton);
        ASSERT_EQ(ui.HelpRequests().size(), 1u);
        // The help request carries the owner dialog's id.
        EXPECT_EQ(ui.HelpRequests()[0].data, 4321u);
    }
}

TEST(Launch, ShellCallsGoThroughTheHookWithArgumentVectors) {
    CScriptedUiHooks ui;
    std::vector<bool> told;
    auto tell = [&](bool ok) { told.push_back(ok); };
    ShellOpen("http://127.0.0.2/", tell);
    ShellOpen("mailto:support@example.com", tell);
    ShellOpen("/tmp/zdmltcfg.txt", tell);
    // The scripted hook answers each callback before ShellOpen returns, so all three are already
    // told.
    EXPECT_EQ(told, std::vector<bool>(3, true));
    // An argument with spaces and a semicolon is recorded as one element, not split.
    EXPECT_TRUE(StartSelf({"/new", "/v", "My View; rm -rf ~"}));
    // Launches after this report failure, so StartProgram returns false.
    ui.SetLaunchResult(false);
    EXPECT_FALSE(StartProgram({"telnet", "127.0.0.2"}));

    using L = CScriptedUiHooks::Launch;
    std::vector<L> launches = ui.Launches();
    ASSERT_EQ(launches.size(), 5u);
    EXPECT_EQ(launches[0].kind, L::Url);
    // Both the http and mailto targets are URLs. A file path is a document.
    EXPECT_EQ(launches[1].kind, L::Url);
    EXPECT_EQ(launches[2].kind, L::Document);
    EXPECT_EQ(launches[2].args, std::vector<std::string>{"/tmp/zdmltcfg.txt"});
    EXPECT_EQ(launches[3].kind, L::Self);
    EXPECT_EQ(launches[3].args, (std::vector<std::string>{"/new", "/v", "My View; rm -rf ~"}));
    EXPECT_EQ(launches[4].kind, L::Program);
    EXPECT_EQ(launches[4].args, (std::vector<std::string>{"telnet", "127.0.0.2"}));
    // Every launch, also one asked of the hook directly, waits for the
    // outside program's answer under the wait cursor.
    LaunchHook().OpenDocument("/tmp/zdmltcfg.txt", {});
    launches = ui.Launches();
    ASSERT_EQ(launches.size(), 6u);
    for (const L& l : launches) {
        SCOPED_TRACE(l.args.front());
        EXPECT_TRUE(l.waitCursor);
    }
    // Once every launch has been answered, the wait cursor is gone.
    EXPECT_FALSE(CWaitCursor::IsShown());
}

// The desktop's handler may take seconds to say it failed: the call returns
// at once, the wait cursor shows until the answer, and the answer comes from
// the event loop, a late one as well as an early one.
TEST(Launch, AHandlersLateFailureIsToldWhenItComes) {
    CScriptedUiHooks ui;
    ui.PassLaunch(true);
    testsupport::CLateOpener opener(0.3);
    const std::string doc = testsupport::ScratchPath("late.txt");
    testsupport::WriteBytes(doc, "x");
    struct Row {
        const char* target;
        double delay;
    } rows[] = {{"http://127.0.0.2/", 0.3}, {doc.c_str(), 0.3}, {"mailto:a@127.0.0.2", 3.5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target);
        opener.SetDelay(row.delay);
        std::vector<bool> told;
        QElapsedTimer clock;
        clock.start();
        ShellOpen(row.target, [&](bool ok) { told.push_back(ok); });
        // The handler takes at least 0.3 s, so a return within 250 ms shows the call did not wait
        // for it.
        EXPECT_LT(clock.elapsed(), 250) << "the window waited for the handler";
        EXPECT_TRUE(told.empty());
        EXPECT_TRUE(CWaitCursor::IsShown());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !told.empty(); }, 10000));
        EXPECT_EQ(told, std::vector<bool>{false});
        // The late answer, false, comes from the event loop and also takes the wait cursor down.
        EXPECT_FALSE(CWaitCursor::IsShown());
    }
    // One that cannot be started at all is told before the call returns.
    std::vector<bool> told;
    // A file that does not exist cannot be started: false is told at once and no wait cursor is
    // shown.
    ShellOpen(testsupport::ScratchPath("missing.txt"), [&](bool ok) { told.push_back(ok); });
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_FALSE(CWaitCursor::IsShown());
}

// A handler still running at the limit is taken to show the page itself.
TEST(Launch, AHandlerStillRunningAtTheLimitCountsAsOpened) {
    testsupport::CLateOpener opener(1.2);
    OpenerProcess started;
    ASSERT_TRUE(StartOpenUrl("http://127.0.0.2/", &started));
    std::vector<bool> told;
    QElapsedTimer clock;
    clock.start();
    // The watch limit is 300 ms while the handler runs 1.2 s. Still running at the limit counts as
    // opened, so true is told.
    WatchOpener(started, 300, [&](bool ok, const std::string&) { told.push_back(ok); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told.empty(); }, 1000));
    EXPECT_EQ(told, std::vector<bool>{true});
    // Being told under 1000 ms shows the answer came at the limit, not after the 1.2 s handler.
    EXPECT_LT(clock.elapsed(), 1000) << "told at the limit, not when the handler ended";
}

TEST(Help, TheApplicationsHandlerComesFirst) {
    CScriptedUiHooks ui;
    AfxSetHelpFilePath("/nonexistent/corvane.hlp");
    // With no handler set, the request reaches the help hook with the set file path.
    AfxWinHelp(39);
    std::vector<std::pair<DWORD_PTR, UINT>> handled;
    AfxSetWinHelpHandler([&](DWORD_PTR d, UINT c) { handled.push_back({d, c}); });
    // Once a handler is set, it gets the request and the hook does not, which leaves one hook
    // request.
    AfxWinHelp(0, HELP_CONTENTS);
    // Both settings are cleared so later tests meet the default help path.
    AfxSetWinHelpHandler(nullptr);
    AfxSetHelpFilePath("");

    ASSERT_EQ(ui.HelpRequests().size(), 1u);
    EXPECT_EQ(ui.HelpRequests()[0].file, "/nonexistent/corvane.hlp");
    EXPECT_EQ(ui.HelpRequests()[0].data, 39u);
    EXPECT_EQ(handled, (std::vector<std::pair<DWORD_PTR, UINT>>{{0, HELP_CONTENTS}}));
}

// The default help opens, through the launch hook, the page of a context
// beside the help file, or the contents when the context has none.
TEST(Help, AContextOpensItsPageOrTheContents) {
    CScriptedUiHooks ui;
    const std::filesystem::path dir = testsupport::ScratchPath("help");
    std::filesystem::create_directories(dir);
    const std::string contents = (dir / "index.html").string();
    testsupport::WriteBytes(contents, "<html></html>");
    testsupport::WriteBytes((dir / "context12.html").string(), "<html></html>");
    // The help file is help/index.html in the program's own directory.
    EXPECT_EQ(HelpFileOfProgram("/opt/corvane/bin/corvane"), "/opt/corvane/bin/help/index.html");
    struct Case {
        UINT command;
        DWORD_PTR data;
        std::string opens;  // empty: nothing
    };
    const Case cases[] = {
        {HELP_CONTEXT, 12, (dir / "context12.html").string()},
        {HELP_CONTEXT, 13, contents},  // no page of its own
        {HELP_CONTEXT, 0, contents},
        {HELP_CONTENTS, 12, contents},
        {HELP_QUIT, 0, ""},
    };
    for (const Case& c : cases) {
        // The trace key command * 1000 + data tells the cases apart: context 12 shows as
        // HELP_CONTEXT * 1000 + 12.
        SCOPED_TRACE(c.command * 1000 + c.data);
        // Context 12 has its own contextN.html beside the contents and opens it. 13 and 0 have
        // none and fall back to the contents. HELP_CONTENTS ignores the data. HELP_QUIT opens
        // nothing.
        EXPECT_EQ(HelpTopicPath(contents, c.command, c.data), c.opens);
        const std::size_t before = ui.Launches().size();
        DefaultHelpHook().WinHelp(contents, c.command, c.data);
        const std::vector<CScriptedUiHooks::Launch> launches = ui.Launches();
        if (c.opens.empty()) {
            EXPECT_EQ(launches.size(), before);
            continue;
        }
        ASSERT_EQ(launches.size(), before + 1);
        EXPECT_EQ(launches.back().kind, CScriptedUiHooks::Launch::Document);
        EXPECT_EQ(launches.back().args, std::vector<std::string>{c.opens});
    }
    // No viewer takes the page: a box names its file.
    ui.SetLaunchResult(false);
    // With launches failing, the default help shows a box with the page's path; Verify checks that
    // it came.
    ui.ExpectBoxText(
        "Help could not be opened. Open its page by hand:\n\n" + (dir / "context12.html").string(),
        IDOK);
    DefaultHelpHook().WinHelp(contents, HELP_CONTEXT, 12);
    ui.Verify();
    // A help file that is not there opens nothing.
    EXPECT_EQ(HelpTopicPath((dir / "missing.html").string(), HELP_CONTEXT, 12), "");
}

}  // namespace

namespace {

// A message box with a short text would cut a long title: it is widened for it.
TEST(MessageBox, IsWideEnoughForItsTitle) {
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("Modify NDS Print Server Object"));
    box.setText(QStringLiteral("NDS error = -601"));
    box.addButton(QMessageBox::Ok);
    box.adjustSize();
    // Asserts first that the plain box is narrower than its title, so the widening below is really
    // exercised.
    ASSERT_LT(box.width(), TitleBarWidth(&box));  // what the box does by itself
    FitMessageBoxTitle(box);
    box.adjustSize();
    EXPECT_GE(box.width(), TitleBarWidth(&box));
}

}  // namespace
