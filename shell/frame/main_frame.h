#pragma once
// The program's main window, on the framework's frame: the menu bar, the
// search animation and the two toolbars (the view combo on the view-select
// bar) as rebar bands, the hiding splitter with the view tree and the device
// list, and the lockable status bar. It keeps its layout in the registry,
// handles the layout, selection-mode and view-tree commands, receives every
// private message of the program, and passes the rest of the commands to
// the application object. Which command is enabled when is decided by
// shell/frame/main_frame_rules.h; the frame's command manager applies those rules
// to every menu item, button and key.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/bars/lockable_status_bar.h"
#include "platform/ui/bars/menu_bar.h"
#include "platform/ui/bars/rebar.h"
#include "platform/ui/bars/splitter_hide_wnd.h"
#include "platform/ui/bars/tool_bar.h"
#include "platform/ui/controls/animate_ctrl.h"
#include "platform/ui/windows/frame_wnd.h"
#include "shell/frame/main_frame_rules.h"

class CAppViewManager;
class CLeftView;
class CViewNode;
class CZedra32View;
class QComboBox;

// The window's stored normal rectangle (General Left, Top, Right, Bottom),
// by default 620 by 440 centred on the desktop.
QRect ReadStoredFrameRect();
// Writes rect as the stored normal rectangle.
void WriteStoredFrameRect(const QRect& rect);
// Where a further main window opens over one at from: a title bar's height
// down and right, as windows cascade; back at the area's top-left corner
// (its title bar inside the area) when that would leave the area.
QRect CascadeFrameRect(const QRect& from, const QRect& area, int step);

class CMainFrame : public CFrameWnd {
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
    // Which of the commands passed on are carried out; the others are greyed.
    void SetCommandTest(std::function<BOOL(UINT)> handles) { m_appHandles = std::move(handles); }
    // TRUE when the frame itself or the handler carries the command out.
    BOOL HandlesCommand(UINT id) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(UINT id);
    // Stops the search and saves the layout; the window then goes away.
    void OnClose() override;
    // Restores and raises the window and its last pop-up (a starting copy asked).
    void Activate();

    // Parts, for the application object and tests.
    QWidget* GetWindow() const { return GetFrameWidget(); }
    CZedra32View* GetListView() const { return m_pList.get(); }
    CLeftView* GetLeftView() const { return m_pTree.get(); }
    CLockableStatusBar* GetStatusBar() { return &m_wndStatusBar; }
    CAnimateCtrl* GetAnimation() { return &m_wndAnimate; }
    QComboBox* GetViewCombo() const { return m_pCombo; }
    CReBar& GetReBar() { return m_wndReBar; }
    CMenuBar& GetMenuBar() { return m_wndMenuBar; }
    // The tools bar (129) or the view-select bar (154); null for another id.
    CToolBar* GetToolBar(UINT barId);
    CSplitterHideWnd& GetSplitter() { return m_wndSplitter; }
    BOOL IsSearching() const { return m_bSearching; }
    BOOL IsTreeShown() const { return m_bTreeShown; }
    // The tree pane's width now (0 while it is hidden).
    int GetTreeWidth() const;
    BOOL IsMultiSelect() const { return m_bMultiSelect; }
    int GetIconId() const { return m_nIconId; }
    FrameState GetFrameState() const;
    // Runs the update rules over every command's items and buttons.
    void UpdateCommandUI();
    // The status panes of the current view.
    void UpdatePanes();

    // The window's normal rectangle into the stored layout, for a copy of the
    // program that opens beside it.
    void SaveFrameRect();

protected:
    int OnCreate() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    BOOL CreateBars();
    void RegisterCommands();
    void FillViewCombo();
    void OnComboActivated(int index);
    void SetListStyle(UINT command);
    // widen: a tree narrower than 140 pixels comes back 140 wide.
    void ShowTree(BOOL show, BOOL widen);
    void OnDeleteNode();
    // ask: question 6083 when the view shows no printer column.
    void OnViewByPrinter(BOOL ask);
    void OnMultiSelect(BOOL on);
    void OnSearchDone();
    void EndSearchDisplay();
    void SaveLayout();

    CReBar m_wndReBar;
    CMenuBar m_wndMenuBar;
    CToolBar m_wndToolBar;
    CToolBar m_wndViewBar;
    CAnimateCtrl m_wndAnimate;
    CLockableStatusBar m_wndStatusBar;
    CSplitterHideWnd m_wndSplitter;
    QComboBox* m_pCombo = nullptr;
    std::unique_ptr<CLeftView> m_pTree;
    std::unique_ptr<CZedra32View> m_pList;
    CAppViewManager* m_pManager = nullptr;
    std::function<BOOL(UINT)> m_appCommand;
    std::function<bool()> m_busy;
    std::function<BOOL(UINT)> m_appHandles;
    BOOL m_bTreeShown = FALSE, m_bMultiSelect = FALSE, m_bByPrinter = FALSE, m_bSearching = FALSE;
    BOOL m_bSetAppIcon = FALSE, m_bRefreshAlways = FALSE;
    int m_nTreeWidth = 150;
    int m_nPendingFences = 0;
    int m_nIconId = 128;
    int m_nFillingCombo = 0;
};
