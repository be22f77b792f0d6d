#include "access/ui/error_box_hook.h"

#include "access/env/error_report.h"
#include "platform/ui/windows/msgbox.h"

void InstallErrorBoxHook() {
    // Owner 0: the framework takes the main window, else the active one.
    InstallErrorBoxPresenter(
        [](const ErrorBoxRequest& r) { return MessageBox(0, r.text, r.caption, r.type); });
}

void RemoveErrorBoxHook() {
    RemoveErrorBoxPresenter();
}
