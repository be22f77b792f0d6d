#pragma once
// The views manager as the application owns it: the core's tree, settings and
// rows (shell/views/view_manager.h) plus what makes a view current, searches it,
// refreshes it on the frame's timer, and creates, customizes and deletes
// views. It talks to the main frame only through messages and its timer, so
// tests drive it with a plain message target in the frame's place.
//
// The customize-view sheet is not part of the shell's core: the program
// installs a runner for it. Without one, no view can be created: the first
// run without a view asks message 5511 once and ends as a No would.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shell/views/view_manager.h"

class CPrintServer;

// The customize-view sheet: runs in the mode (0 first run, 1 new view, 2
// General, 3 Filters, 4 Columns) from the start folder; returns the sheet's
// result (ID_WIZFINISH, IDOK or IDCANCEL). *created is the node it created,
// *edited the view it edited last, *searchModified whether the search part
// changed.
struct CustomizeSheetResult {
    int result = 2;  // IDCANCEL
    CViewNode* created = nullptr;
    CViewNode* edited = nullptr;
    BOOL searchModified = FALSE;
};
using CustomizeSheetRunner =
    std::function<CustomizeSheetResult(class CAppViewManager&, int mode, CViewNode* startFolder)>;

constexpr int kLoadViewsDeclined = 10;

class CAppViewManager : public CViewManager {
public:
    CAppViewManager() = default;
    ~CAppViewManager();

    void SetCustomizeSheet(CustomizeSheetRunner runner) { m_sheet = std::move(runner); }
    // Told whenever a view becomes current (the app loads its access section).
    void SetCurrentViewListener(std::function<void(CViewNode*)> listener) {
        m_onCurrent = std::move(listener);
    }

    // 0, or kLoadViewsDeclined when there is no view and none was created.
    int LoadViews(HWND mainFrame);

    CViewNode* FindNode(const std::string& name) const;
    std::string GetCurrentViewName() const;

    void SelectView(CViewNode* view, BOOL show, BOOL forceSearch);
    CViewNode* CreateView(CViewNode* startFolder);
    int CustomizeView(int mode);
    BOOL DeleteNode(CViewNode* node);
    // After a node was renamed: a current view at or below it reloads its
    // settings and is stored again as CurrentView.
    void OnNodeRenamed(CViewNode* node);

    int Refresh();
    int Rebuild();
    void StopSearch(BOOL noUpdate);
    // What every device and view command does first: remembers the focused
    // device, tells the status bar the search is being cancelled, and stops
    // the search under the wait cursor; the device is focused again after.
    void StopStep();
    // Once the command that ran the Stop step is done: a search of the
    // current view that it ended runs again, so the list is whole and the
    // automatic refresh goes on; the Stop command forgets it instead.
    void ResumeStoppedSearch();
    void ForgetStoppedSearch() { m_pStoppedView = nullptr; }
    BOOL IsSearching() const;
    void OnDeviceFound(std::unique_ptr<CPrintServer> device);
    // One tick of the frame's refresh timer; ignored while a search runs.
    void OnRefreshTimer();
    int GetTickCount() const { return m_nTicks; }
    BOOL IsTimerRunning() const { return m_bTimerRunning; }

private:
    BOOL MakeCurrent(CViewNode* view);

    CustomizeSheetRunner m_sheet;
    std::function<void(CViewNode*)> m_onCurrent;
    HWND m_hFrame = 0;
    BOOL m_bTimerRunning = FALSE;
    int m_nTicks = 0;
    CViewNode* m_pStoppedView = nullptr;  // whose search the Stop step ended
};
