// The layout walk over the access layer's windows. A new dialog of access/ui
// joins with one TEST here.

#include "platform/ui/testing/layout_walk.h"

#include <gtest/gtest.h>

#include "access/env/network_info.h"
#include "access/env/please_wait_dlg.h"
#include "access/ui/network_info_dlg.h"
#include "access/ui/please_wait_wnd.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "res/resource_ids.h"

namespace {

TEST(AccessLayoutWalk, NetworkInformation) {
    CScriptedUiHooks ui;
    CNetworkInfo info;
    info.Startup();
    ui.ExpectDialog(IDD_NETWORK_INFO, [](CDialog& d) {
        layoutwalk::ExpectCleanLayout(d, "Network Information");
        d.EndDialog(IDOK);
    });
    CNetworkInfoDlg(nullptr, info).DoModal();
    ui.Verify();
}

TEST(AccessLayoutWalk, PleaseWait) {
    CPleaseWaitDlg logic(0, FALSE);
    CPleaseWaitWnd wnd(logic);
    ASSERT_TRUE(wnd.Create(IDD_PLEASE_WAIT));
    wnd.SetText("Reading Status Information");
    wnd.SetProgress(40);
    layoutwalk::ExpectCleanLayout(wnd, "Please Wait");
}

}  // namespace
