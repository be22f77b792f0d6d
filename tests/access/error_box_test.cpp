/*
 * Checks that, with the message box hook installed, error reports reach the scripted UI as boxes.
 * A report on this thread gets the scripted button at once. Reports from worker threads return 0,
 * and their boxes appear only when this thread pumps, each with its category's caption and style.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "access/env/error_report.h"
#include "access/ui/error_box_hook.h"
#include "platform/core/wait.h"
#include "platform/ui/testing/scripted_hooks.h"

namespace {

TEST(ErrorBox, ShownThroughTheMessageBoxHook) {
    CScriptedUiHooks ui;
    InstallErrorBoxHook();
    ui.ExpectBoxText("Winsock Error. Winsock cannot be initialized. (WS10048,IP5006)", IDOK);
    EXPECT_EQ(ReportError(10048, ERRCAT_WINSOCK, 5006, ERRCAT_APP, TRUE), IDOK);

    // From a worker: posted, and answered here once this thread pumps.
    ui.ExpectBoxText("SNMP Error. (SN5021)", IDOK);
    std::atomic<int> result{-1};
    std::thread worker([&] { result = ReportError(5021, ERRCAT_SNMP, 0, ERRCAT_NONE, TRUE); });
    worker.join();
    EXPECT_EQ(result.load(), 0);
    // A plain text (the SPX record's close failure) takes the same road.
    ui.ExpectBoxText("error close = 10054", IDOK);
    std::thread closer([] { ShowErrorText("error close = 10054"); });
    closer.join();
    // Pumps this thread for up to 10000 ms so both posted boxes are dispatched here before the
    // hook is removed.
    PumpWait([&] { return ui.Boxes().size() == 3; }, nullptr, 10000);
    RemoveErrorBoxHook();

    std::vector<MessageBoxRequest> boxes = ui.Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].caption, "Windows Sockets Error");
    EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(boxes[1].caption, "SNMP Error");
    EXPECT_EQ(boxes[2].caption, "Corvane");
    EXPECT_EQ(boxes[2].type, static_cast<UINT>(MB_OK));
    ui.Verify();
}

}  // namespace
