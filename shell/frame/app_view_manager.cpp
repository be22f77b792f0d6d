/*
 * Drives the application's views: loads the tree from the profile, makes a view current, runs and
 * stops its device search, and refreshes it on the frame's timer. Every switch of view goes
 * through MakeCurrent, which stops the old view's search first. Device commands begin with
 * StopStep, which records the view whose search it ended so ResumeStoppedSearch can start it
 * again.
 */
#include "shell/frame/app_view_manager.h"

#include <utility>

#include "access/discovery/print_server.h"
#include "access/discovery/search_list.h"
#include "access/env/error_report.h"
#include "access/env/please_wait_dlg.h"
#include "platform/core/message_queue.h"
#include "platform/registry/app_profile.h"
#include "platform/ui/windows/msgbox.h"
#include "platform/ui/windows/property_sheet.h"
#include "platform/ui/windows/wait_cursor.h"
#include "res/message_ids.h"
#include "res/string_ids_shell.h"
#include "shell/frame/app_settings.h"
#include "shell/frame/shell_messages.h"

namespace {

constexpr int kModeFirstRun = 0;
constexpr int kModeNewView = 1;

}  // namespace

// Stops the search of every live node, current or not, then the refresh timer if one was set.
CAppViewManager::~CAppViewManager() {
    // Workers post to the frame and read the settings: end them first.
    for (CViewNode* node : GetLiveNodes())
        if (CSearchList* list = node->GetSearchList()) {
            list->GetWaitDlg().Cancel();
            list->StopSearch();
        }
    if (m_bTimerRunning) KillTimer(m_hFrame, kRefreshTimerId);
}

int CAppViewManager::LoadViews(HWND mainFrame) {
    m_hFrame = mainFrame;
    SetMainFrame(mainFrame);
    CViewNode* root = CreateRootNode();
    if (HKEY key = AfxGetAppProfile().GetSectionKey(ViewsKeyName().c_str())) {
        LoadNodeTree(key, root);
        RegCloseKey(key);
    }

    // The stored name is tried first, with the all-print-servers view as default; a match that
    // cannot be made current falls through to the fallback.
    const std::string wanted =
        AfxGetAppProfile().GetProfileString(kSectionGeneral, "CurrentView", kAllPrintServersView);
    CViewNode* current = nullptr;
    for (CViewNode* view : GetViews())
        if (view->GetName() == wanted && MakeCurrent(view)) {
            current = view;
            break;
        }
    // The fallback is the first view that can be loaded: a view of a protocol
    // without a search list never becomes current.
    for (CViewNode* view : GetViews()) {
        if (current) break;
        if (MakeCurrent(view)) current = view;
    }

    // With a sheet, each round runs the first-run sheet, keeps its view when it finishes and
    // loads, deletes any half-made node otherwise, and asks whether to try again; a No ends
    // start-up with kLoadViewsDeclined. Without a sheet the question is asked once and any answer
    // returns that code.
    while (!current) {
        if (m_sheet) {
            const CustomizeSheetResult r = m_sheet(*this, kModeFirstRun, nullptr);
            if (r.result == ID_WIZFINISH && r.created && MakeCurrent(r.created)) {
                current = r.created;
                break;
            }
            if (r.created) DeleteNode(r.created);
        }
        const int answer = AfxMessageBox(IDS_VIEW_REQUIRED, MB_YESNO | MB_ICONQUESTION);
        if (answer != IDYES || !m_sheet) return kLoadViewsDeclined;
    }
    return 0;
}

BOOL CAppViewManager::MakeCurrent(CViewNode* view) {
    // Folders, deleted nodes and null are refused before any search is stopped.
    if (!view || view->IsFolder() || IsDeleted(view)) return FALSE;
    // The worker of the view left behind would go on posting its records,
    // and the frame would add them to the new view's list.
    if (view != GetCurrentView() && IsSearching()) StopSearch(TRUE);
    if (!SetCurrentView(view)) return FALSE;
    if (m_onCurrent) m_onCurrent(view);
    return TRUE;
}

CViewNode* CAppViewManager::FindNode(const std::string& name) const {
    for (CViewNode* node : GetLiveNodes())
        if (node->GetName() == name) return node;
    return nullptr;
}

std::string CAppViewManager::GetCurrentViewName() const {
    return GetCurrentView() ? GetCurrentView()->GetName() : std::string();
}

void CAppViewManager::SelectView(CViewNode* view, BOOL show, BOOL forceSearch) {
    if (!view || view->IsFolder()) return;
    // Choosing the current view again only remembers the focused device, unless forceSearch asks
    // for a new search.
    if (view == GetCurrentView() && !forceSearch) {
        SaveSelection();
        return;
    }
    StopStep();
    // Read before the switch: a view that already holds a search list is redrawn from its records
    // instead of searched again, unless forceSearch is set.
    const BOOL hadList = view->GetSearchList() && !forceSearch;
    if (view != GetCurrentView()) {
        if (!MakeCurrent(view)) return;
        AfxGetAppProfile().WriteProfileString(kSectionGeneral, "CurrentView",
                                              view->GetName().c_str());
    }
    if (show) {
        if (hadList) {
            BuildColumns();
            FillList();
        } else {
            Rebuild();
        }
    }
    if (m_hFrame) SendMessage(m_hFrame, UM_VIEWSELECTED);
}

CViewNode* CAppViewManager::CreateView(CViewNode* startFolder) {
    StopStep();
    if (!m_sheet) return nullptr;
    const CustomizeSheetResult r =
        m_sheet(*this, kModeNewView, startFolder ? startFolder : GetRootNode());
    if (r.result == ID_WIZFINISH && r.created && MakeCurrent(r.created)) {
        AfxGetAppProfile().WriteProfileString(kSectionGeneral, "CurrentView",
                                              r.created->GetName().c_str());
        Rebuild();
        if (m_hFrame) PostMessage(m_hFrame, UM_VIEWSCHANGED);
        return r.created;
    }
    // A node the sheet made that did not finish or cannot be loaded is removed again.
    if (r.created) DeleteNode(r.created);
    return nullptr;
}

int CAppViewManager::CustomizeView(int mode) {
    SaveSelection();
    if (!m_sheet) return 2;
    CViewNode* before = GetCurrentView();
    const CustomizeSheetResult r = m_sheet(*this, mode, nullptr);
    // Cancelled, but the sheet switched views: the new current view is redrawn from its records
    // without a search.
    if (r.result != IDOK && GetCurrentView() != before) {
        // The list still holds the columns and rows of the view left.
        BuildColumns();
        FillList();
    } else if (r.result == IDOK) {
        // Finished with OK: a different view edited last becomes current and is searched;
        // otherwise the current view reloads its settings through MakeCurrent, searches again when
        // the search part changed, and is only redrawn when it did not.
        if (r.edited && r.edited != GetCurrentView()) {
            if (MakeCurrent(r.edited)) Rebuild();
        } else if (CViewNode* current = GetCurrentView()) {
            MakeCurrent(current);
            if (r.searchModified) {
                Rebuild();
            } else {
                BuildColumns();
                FillList();
            }
        }
    }
    if (m_hFrame) PostMessage(m_hFrame, UM_VIEWSCHANGED);
    return r.result;
}

BOOL CAppViewManager::DeleteNode(CViewNode* node) {
    // The root and nodes already deleted are refused with FALSE.
    if (!node || node == GetRootNode() || IsDeleted(node)) return FALSE;
    // Its worker reads the node's records: it ends before they go.
    if (CSearchList* list = node->GetSearchList()) {
        list->GetWaitDlg().Cancel();
        list->StopSearch();
    }
    return RemoveNode(node);
}

void CAppViewManager::OnNodeRenamed(CViewNode* node) {
    CViewNode* current = GetCurrentView();
    if (!current || !IsBelow(current, node)) return;
    SetCurrentView(current);
    AfxGetAppProfile().WriteProfileString(kSectionGeneral, "CurrentView",
                                          current->GetName().c_str());
}

int CAppViewManager::Refresh() {
    SaveSelection();
    return Rebuild();
}

int CAppViewManager::Rebuild() {
    CSearchList* list = GetSettings().GetSearchList();
    if (!GetCurrentView() || !list) return 0;
    // A fresh search supersedes any stopped one, so a later ResumeStoppedSearch does nothing.
    m_pStoppedView = nullptr;
    if (m_hFrame) SendMessage(m_hFrame, UM_SEARCHSTARTED);
    DeleteRows();
    BuildColumns();
    list->StartSearch(GetSettings().GetSearchSettings());
    // The old timer is always killed; a new one is set only when the refresh setting is nonzero,
    // and a SetTimer that does not return the id is reported.
    if (m_bTimerRunning) {
        KillTimer(m_hFrame, kRefreshTimerId);
        m_bTimerRunning = FALSE;
    }
    if (GetSettings().GetRefresh() != 0) {
        if (m_hFrame && SetTimer(m_hFrame, kRefreshTimerId, kRefreshTimerMs) == kRefreshTimerId)
            m_bTimerRunning = TRUE;
        else
            ReportError(IDS_CANNOT_SET_TIMER, ERRCAT_VIEW, 0, ERRCAT_NONE, TRUE);
    }
    return 0;
}

BOOL CAppViewManager::IsSearching() const {
    const CSearchList* list = const_cast<CAppViewManager*>(this)->GetSettings().GetSearchList();
    return list && list->IsRunning();
}

void CAppViewManager::StopSearch(BOOL noUpdate) {
    if (CSearchList* list = GetSettings().GetSearchList()) {
        list->GetWaitDlg().Cancel();
        list->StopSearch();
    }
    // The worker has ended: whatever it posted is queued before the fence.
    if (m_hFrame) SendMessage(m_hFrame, UM_SEARCHSTOPPED);
    if (!noUpdate) {
        RestoreSelection();
        if (m_hFrame)
            SendMessage(m_hFrame, UM_STATUSLEVEL, static_cast<WPARAM>(GetListStatusLevel()));
    }
}

void CAppViewManager::StopStep() {
    SaveSelection();
    if (m_hFrame) SendMessage(m_hFrame, UM_STATUSTEXT, IDS_CANCELLING_SEARCH);
    CWaitCursor wait;
    // Only a search that was really running is remembered for ResumeStoppedSearch.
    if (IsSearching()) m_pStoppedView = GetCurrentView();
    StopSearch(FALSE);
}

void CAppViewManager::ResumeStoppedSearch() {
    // Taking the view clears it, so one stopped search is resumed at most once.
    CViewNode* stopped = std::exchange(m_pStoppedView, nullptr);
    // Another view made current meanwhile shows what it shows.
    if (stopped && stopped == GetCurrentView() && !IsDeleted(stopped) && !IsSearching()) Refresh();
}

void CAppViewManager::OnDeviceFound(std::unique_ptr<CPrintServer> device) {
    CSearchList* list = GetSettings().GetSearchList();
    if (!device || !list) return;
    // Kept before the move, since device is empty after it.
    CPrintServer* record = device.get();
    const int index = list->AddUnique(std::move(device));
    // A negative index from AddUnique means the record was not added, and no row is made.
    if (index < 0) return;
    if (!IsViewByPrinter()) {
        AddFoundDeviceRow(record, index, 0);
        return;
    }
    // Viewed by printer, a device gets one row per port, up to kMaxPorts, until AddFoundDeviceRow
    // returns a negative value.
    for (int port = 0; port < kMaxPorts; ++port)
        if (AddFoundDeviceRow(record, index, port) < 0) break;
}

void CAppViewManager::OnRefreshTimer() {
    // A tick during a search would start a second worker on the same list.
    if (IsSearching()) return;
    ++m_nTicks;
    // Ticks count only while no search runs; with a refresh setting of 60, the sixth tick makes 6
    // * 10 = 60, refreshes, and starts the count over.
    if (m_nTicks * 10 >= GetSettings().GetRefresh()) {
        Refresh();
        m_nTicks = 0;
    }
}
