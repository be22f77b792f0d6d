/*
 * Connects the customize-view sheet and the view dialogs to the application's views manager
 * through a CAppViewsHost built for each run.
 */
#include "shell/frame/app_views_host.h"

#include "access/env/network_info.h"
#include "shell/dialogs/customize_view_prop_sheet.h"
#include "shell/dialogs/view_dialogs.h"

DWORD CAppViewsHost::GetNetworkFlags() const {
    return g_NetworkInfo.GetFlags();
}

CustomizeSheetRunner MakeCustomizeSheetRunner(std::function<HWND()> mainFrame) {
    // The frame's window is fetched each time the sheet runs, not when the runner is made; the
    // sheet's outcome is copied field by field into the manager's result type.
    return [mainFrame](CAppViewManager& manager, int mode, CViewNode* startFolder) {
        CAppViewsHost host(manager, mainFrame ? mainFrame() : 0);
        const CustomizeViewOutcome outcome = RunCustomizeViewSheet(host, mode, startFolder);
        CustomizeSheetResult result;
        result.result = static_cast<int>(outcome.result);
        result.created = outcome.created;
        result.edited = outcome.edited;
        result.searchModified = outcome.searchModified;
        return result;
    };
}

void RunSelectViewDialog(CAppViewManager& manager, HWND mainFrame) {
    CAppViewsHost host(manager, mainFrame);
    CSelectViewDlg dlg(host);
    dlg.DoModal();
}

CViewNode* RunNewFolderDialog(CAppViewManager& manager, HWND mainFrame, CViewNode* parent) {
    CAppViewsHost host(manager, mainFrame);
    CNewFolderDlg dlg(host, parent);
    // Any result other than IDOK gives null.
    return dlg.DoModal() == IDOK ? dlg.GetCreated() : nullptr;
}
