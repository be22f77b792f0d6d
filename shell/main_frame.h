#pragma once
// The program's main window: the menu bar, the tools and view-select bars
// with the view combo and the search animation as bands, the splitter with
// the view tree and the device list, and the status bar. It keeps its layout
// in the registry, handles the layout, selection-mode and view-tree commands,
// receives every private message of the program, and passes the rest of the
// commands to the application object. Which command is enabled when is
// decided by shell/main_frame_rules.h.

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/wnd.h"
#include "shell/main_frame_rules.h"

class CAppViewManager;
class CLeftView;
class CLockableStatusBar;
class CSearchAnimation;
class CViewNode;
class CZedra32View;
class QAction;
class QComboBox;
class QSplitter;
class QToolBar;
class QTimer;

// The window's stored normal rectangle (General Left, Top, Right, Bottom),
// by default 620 by 440 centred on the desktop.
QRect ReadStoredFrameRect();

class CMainFrame : public CWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Builds the window (not shown). FALSE when a part cannot be made.
    BOOL Create();
    void InitViews(CAppViewManager* manager);
    void SetAppIcon(BOOL on) { m_bSetAppIcon = on; }
    BOOL GetAppIcon() const { return m_bSetAppIcon; }
    // The refresh policy of a view that opens, for the frame and the tree.
    void SetRefreshAlways(BOOL on);
    // Commands the frame does not handle go here (the application object).
    void SetCommandHandler(std::function<BOOL(UINT)> handler) { m_appCommand = std::move(handler); }
    // TRUE while a modal wait of the application runs (no refresh then).
    void SetBusyTest(std::function<bool()> busy) { m_busy = std::move(busy); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(UINT id);
    // Saves the layout; then the window may go.
    void OnClose();
    // Restores and raises the window (a starting copy asked for it).
    void Activate();

    // Parts, for the application object and tests.
    QMainWindow* GetWindow() const { return m_pWindow; }
    CZedra32View* GetListView() const { return m_pList.get(); }
    CLeftView* GetLeftView() const { return m_pTree.get(); }
    CLockableStatusBar* GetStatusBar() const { return m_pStatus; }
    CSearchAnimation* GetAnimation() const { return m_pAnimation; }
    QComboBox* GetViewCombo() const { return m_pCombo; }
    QToolBar* GetBar(UINT barId) const;
    QAction* GetAction(UINT id) const;
    BOOL IsSearching() const { return m_bSearching; }
    BOOL IsTreeShown() const { return m_bTreeShown; }
    // The tree pane's width now (0 while it is hidden).
    int GetTreeWidth() const;
    BOOL IsMultiSelect() const { return m_bMultiSelect; }
    int GetIconId() const { return m_nIconId; }
    FrameState GetFrameState() const;
    // Runs the update rules over every command's actions.
    void UpdateCommandUI();
    // The status panes of the current view.
    void UpdatePanes();

private:
    void BuildBands();
    void FillViewCombo();
    void OnComboActivated(int index);
    void SetListStyle(UINT command);
    void ShowTree(BOOL show);
    void OnDeleteNode();
    void OnViewByPrinter();
    void OnMultiSelect(BOOL on);
    void OnSearchDone();
    void EndSearchDisplay();

    QMainWindow* m_pWindow = nullptr;
    QSplitter* m_pSplitter = nullptr;
    CLockableStatusBar* m_pStatus = nullptr;
    CSearchAnimation* m_pAnimation = nullptr;
    QComboBox* m_pCombo = nullptr;
    std::map<UINT, QToolBar*> m_bars;
    std::multimap<UINT, QAction*> m_actions;
    std::unique_ptr<CLeftView> m_pTree;
    std::unique_ptr<CZedra32View> m_pList;
    QTimer* m_pIdle = nullptr;
    CAppViewManager* m_pManager = nullptr;
    std::function<BOOL(UINT)> m_appCommand;
    std::function<bool()> m_busy;
    BOOL m_bTreeShown = FALSE, m_bMultiSelect = FALSE, m_bByPrinter = FALSE, m_bSearching = FALSE;
    BOOL m_bSetAppIcon = FALSE, m_bRefreshAlways = FALSE;
    int m_nTreeWidth = 150;
    bool m_bPaneShown = true;  // what the splitter shows, also after a drag
    int m_nPendingFences = 0;
    int m_nIconId = 128;
    int m_nFillingCombo = 0;
};
