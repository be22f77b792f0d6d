/*
 * ConfigPause uses the pause installed through SetConfigPause when there is one, else waits in the
 * wait window, else pumps the thread's messages. SetConfigPause hands back the previous pause so
 * it can be put back.
 */
#include "config/sheet/config_pause.h"

#include "access/env/please_wait_dlg.h"
#include "platform/core/wait.h"

namespace {
// A function-local static, built on first use, so it exists before any caller installs a pause.
std::function<void(DWORD)>& Pause() {
    static std::function<void(DWORD)> pause;
    return pause;
}
}  // namespace

void ConfigPause(DWORD ms, CPleaseWaitDlg* wait) {
    if (Pause()) {
        Pause()(ms);
    } else if (wait) {
        wait->WaitForMessage(WM_NULL, ms);
    } else {
        PumpWait({}, nullptr, ms);
    }
}

std::function<void(DWORD)> SetConfigPause(std::function<void(DWORD)> pause) {
    std::function<void(DWORD)> old = std::move(Pause());
    Pause() = std::move(pause);
    return old;
}
