// The layout walk over the wizard's NetWare page and its dialogs.

#include <gtest/gtest.h>

#include "netware/netware_config.h"
#include "netware/wizard/nw_wizard_dialogs.h"
#include "netware/wizard/wz_netware_dlg.h"
#include "platform/ui/testing/layout_walk.h"
#include "platform/ui/testing/scripted_hooks.h"

namespace {

// Opens the wizard's four dialogs in turn, each through the scripted UI hooks, and checks that its
// layout is clean before it is cancelled. It then checks the NetWare page itself. The print-server
// dialog gets its own callback, because it also checks where the suffix sits.
TEST(NwWizardLayoutWalk, PageAndDialogs) {
    CScriptedUiHooks ui;
    CNetWareConfig config;
    CNdsNameParts parts;
    // Registers the expectation before DoModal, so the callback runs inside the modal loop and
    // cancels it. Verify then fails the test if the dialog with that id never opened.
    auto walk = [&](CDialog& dlg, UINT id, const char* name) {
        SCOPED_TRACE(name);
        ui.ExpectDialog(id, [&](CDialog& d) {
            layoutwalk::ExpectCleanLayout(d, name);
            d.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
        ui.Verify();
    };
    CAddQueueDlg queue;
    walk(queue, CAddQueueDlg::IDD, "Add New Queue");
    CAddPrintServerDlg server;
    ui.ExpectDialog(CAddPrintServerDlg::IDD, [&](CDialog& d) {
        layoutwalk::ExpectCleanLayout(d, "Add New Print Server");
        // The name's suffix reads on beside the printer name, on its row.
        QWidget* window = d.GetWidget();
        const QWidget* name = d.GetDlgItem(CAddPrintServerModel::IDC_PRINTER)->GetWidget();
        const QWidget* suffix = d.GetDlgItem(CAddPrintServerModel::IDC_SUFFIX)->GetWidget();
        const QRect n(name->mapTo(window, QPoint()), name->size());
        const QRect x(suffix->mapTo(window, QPoint()), suffix->size());
        // The suffix must start to the right of the name's last pixel and share its top edge.
        EXPECT_GT(x.left(), n.right());
        EXPECT_EQ(x.top(), n.top());
        d.EndDialog(IDCANCEL);
    });
    server.DoModal();
    ui.Verify();
    CEditPrintServerNameDlg edit;
    // Init runs before DoModal so the dialog opens with the parts and configuration it edits.
    edit.Init(&parts, true, &config);
    walk(edit, CEditPrintServerNameDlg::IDD, "Edit Print Server Name");
    CSelectVolumeDlg select;
    select.Init(&config, &parts, true, {8, "Volume", false, 0x9000000});
    walk(select, CSelectVolumeDlg::IDD, "Select Volume");

    // The page is checked with ExpectCleanPage and no DoModal, so no dialog expectation is
    // registered for it.
    CWzNetwareDlg page;
    layoutwalk::ExpectCleanPage(page, "Configure NetWare Settings");
}

}  // namespace
