// The Options, Search and About commands of the application object.

#include <strings.h>

#include "access/discovery/discovery_settings.h"
#include "access/discovery/print_server.h"
#include "access/discovery/search_list.h"
#include "access/env/network_info.h"
#include "access/env/please_wait_dlg.h"
#include "platform/core/message_queue.h"
#include "platform/ui/windows/msgbox.h"
#include "res/message_ids.h"
#include "res/string_ids_discovery.h"
#include "res/string_ids_options.h"
#include "shell/dialogs/about_dlg.h"
#include "shell/dialogs/options_prop_sheet.h"
#include "shell/dialogs/search_dlgs.h"
#include "shell/frame/left_view.h"
#include "shell/frame/main_frame.h"
#include "shell/frame/zedra32_app.h"
#include "shell/frame/zedra32_view.h"
#include "shell/views/view_node.h"

namespace {

// The one box shown by both search forms when nothing matched the entered text.
void NotFound() {
    AfxMessageBox(IDS_SERVER_NOT_FOUND, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// Stops the running step before the modal sheet. The sheet gets callbacks bound to the main frame,
// so its choices act on the frame directly; with no frame, the targets carry only the network
// flags. After OK the current view's access section is reloaded, and a TCP/IP view also takes its
// discovery port from it.
void CZedra32App::OnOptions() {
    StopStep();
    COptionsTargets targets;
    targets.networkFlags = g_NetworkInfo.GetFlags();
    if (CMainFrame* frame = m_pMainFrame.get()) {
        targets.appIcon = frame->GetAppIcon();
        // These callbacks hold the frame's raw pointer, so they must not be called after the frame
        // is gone.
        targets.setAppIcon = [frame](BOOL on) { frame->SetAppIcon(on); };
        targets.setDoubleClickCommand = [frame](UINT id) {
            frame->GetListView()->SetDoubleClickCommand(id);
        };
        targets.setRefreshAlways = [frame](BOOL on) { frame->SetRefreshAlways(on); };
        targets.mainWnd = frame->GetSafeHwnd();
    }
    COptionsPropertySheet sheet(IDS_OPTIONS_CAPTION, nullptr, 0, std::move(targets));
    if (sheet.DoModal() != IDOK) return;
    const CViewNode* view = m_viewManager.GetCurrentView();
    if (!view) return;
    const char* section = AccessSectionOf(view->GetType());
    // A view type with no access section has nothing to reload; the user is told, and the
    // discovery port stays as it was.
    if (!section) {
        AfxMessageBox(IDS_PROTOCOL_UNSUPPORTED, MB_OK);
        return;
    }
    m_accessList.Load(section, TRUE);
    if (view->GetType() == VIEW_TYPE_IP) g_nDiscoveryPort = m_accessList.GetDiscoveryPort();
}

// An IP view searches for one typed address and a NetWare view runs the IPX search dialog; any
// other view type only gets a message. A negative index from FindOrAddDevice means nothing was
// found.
void CZedra32App::OnSearch() {
    StopStep();
    CViewNode* view = m_viewManager.GetCurrentView();
    const DWORD type = view ? view->GetType() : 0;
    if (type == VIEW_TYPE_IP) {
        CIpSearchDlg dlg(m_pMainFrame.get());
        if (dlg.DoModal() != IDOK) return;
        if (m_viewManager.FindOrAddDevice(dlg.GetAddress(), TRUE, 0) < 0) NotFound();
        return;
    }
    if (type != VIEW_TYPE_NETWARE) {
        AfxMessageBox(IDS_SEARCH_NOT_SUPPORTED, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The program's side of the NetWare search.
    struct Host : INetWareSearchHost {
        CZedra32App& app;
        CViewNode* view;
        Host(CZedra32App& a, CViewNode* v) : app(a), view(v) {}
        int FindOrAddDevice(const std::string& text) override {
            return app.m_viewManager.FindOrAddDevice(text, TRUE, 0);
        }
        std::string ListedHardwareAddress(const std::string& text) override {
            const CPrintServer* device = app.FindListedDevice(text);
            const char* hw = device ? device->GetColumnText(COL_HW_ADDRESS) : nullptr;
            return hw ? hw : "";
        }
        void SearchStarted() override {
            if (!app.m_pMainFrame) return;
            SendMessage(app.m_pMainFrame->GetSafeHwnd(), UM_SEARCHSTARTED);
            app.m_pMainFrame->GetWindow()->repaint();
        }
        int FindOrAddInWait(const std::string& text) override {
            CSearchList* list = view->GetSearchList();
            // The wait dialog of the view's search list is used when the view has one, otherwise
            // the application's.
            CPleaseWaitDlg* wait = list ? &list->GetWaitDlg() : app.m_pWaitDlg.get();
            wait->SetTextId(IDS_SEARCHING_SPECIFIC);
            wait->Begin(app.m_pMainFrame ? app.m_pMainFrame->GetSafeHwnd() : 0);
            const int found = FindOrAddDevice(text);
            wait->End();
            return found;
        }
    } host(*this, view);
    CIpxSearchDlg dlg(m_pMainFrame.get());
    // After each search that finds nothing, the same dialog object opens again; only Cancel or a
    // success leaves the loop.
    for (;;) {
        if (dlg.DoModal() != IDOK) return;
        if (RunNetWareSearch(host, dlg.m_nChoice, dlg.m_strNetwork, dlg.m_strHardware,
                             dlg.m_strKeyWord))
            return;
        NotFound();
    }
}

// Compares the text, ignoring case, with every non-empty column of each device in the current
// view's list. Devices are taken in list order and columns in index order, and the first match
// wins: "ab:cd" finds a device whose column reads "AB:CD". The result is null when there is no
// view, no list or no match.
const CPrintServer* CZedra32App::FindListedDevice(const std::string& text) const {
    const CViewNode* view = m_viewManager.GetCurrentView();
    const CSearchList* list = view ? view->GetSearchList() : nullptr;
    if (!list) return nullptr;
    for (int i = 0; i < list->GetSize(); ++i) {
        const CPrintServer* device = list->GetDevice(i);
        for (int c = 0; device && c < kColumnCount; ++c) {
            const char* column = device->GetColumnText(c);
            if (column && *column && strcasecmp(column, text.c_str()) == 0) return device;
        }
    }
    return nullptr;
}

void CZedra32App::OnAbout() {
    CAboutDlg dlg(m_pMainFrame.get());
    dlg.DoModal();
}
