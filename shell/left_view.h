#pragma once
// The view tree pane: the user's folders and views under the root "Views".
// It opens a view the user selects, offers the view and folder commands in a
// context menu, renames a node in place and moves a view or folder to
// another folder by drag and drop, keeping the nodes and the registry in
// step. The decisions (what a rename or drop may do, what the menu offers)
// are plain functions below, so tests check them without a tree.

#include <QPoint>
#include <set>
#include <string>

#include "platform/ui/wnd.h"

class CAppViewManager;
class CViewNode;
class QTreeWidget;
class QTreeWidgetItem;

// Folder images are 0 to 15, views 16 and above.
constexpr int kFirstViewImage = 16;

// What a rename to name means: 0 do it, -1 nothing to do (same name), or the
// message to show (5507 empty, 5509 a "\", 5505 taken).
int CheckNodeRename(const CAppViewManager& manager, const CViewNode* node, const std::string& name);
// The folder a drop on target goes into, or null when the drop is refused
// (onto itself, into its own subtree, onto its current parent).
CViewNode* DropFolder(const CViewNode* source, CViewNode* target);
// The tree context menu for a node: the disabled commands and the default.
struct TreeMenuState {
    std::set<unsigned int> disabled;
    unsigned int defaultCommand = 0;
};
TreeMenuState GetTreeMenuState(const CViewNode* node, BOOL refreshAlways);

class CLeftView : public CWnd {
public:
    CLeftView();
    ~CLeftView() override;

    QWidget* Create(QWidget* parent, HWND frame);
    QTreeWidget* GetTree() const { return m_pTree; }

    void SetViewManager(CAppViewManager* manager);
    void SelectTreeItem(CViewNode* node);
    CViewNode* GetSelectedNode() const;
    CViewNode* GetSelectedFolder() const;
    void OnViewsChanged(CViewNode* node);
    void SetRefreshAlways(BOOL on) { m_bRefreshAlways = on; }
    QTreeWidgetItem* ItemOf(const CViewNode* node) const;

    // The handlers, public so tests drive them as the mouse would.
    void OnLButtonDown(QPoint point);
    void OnMouseMove(QPoint point);
    void OnLButtonUp(QPoint point);
    void OnLButtonDblClk(QPoint point);
    void OnRButtonDown(QPoint point);
    void OnRename();
    // End of an in-place edit with the new text.
    void OnEndLabelEdit(CViewNode* node, const std::string& text);
    BOOL IsDragging() const { return m_bDragging; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class CLeftViewFilter;
    void Fill();
    void AddChildren(QTreeWidgetItem* item, CViewNode* node);
    void OnSelectionChanged();
    void SetLabel(CViewNode* node, const std::string& text);
    CViewNode* NodeAt(QPoint point) const;

    CAppViewManager* m_pManager = nullptr;
    QTreeWidget* m_pTree = nullptr;
    HWND m_hFrame = 0;
    BOOL m_bDragging = FALSE;
    BOOL m_bPressed = FALSE;
    QPoint m_pressPoint;
    CViewNode* m_pDragSource = nullptr;
    CViewNode* m_pDropTarget = nullptr;
    BOOL m_bRefreshAlways = FALSE;
    int m_nProgramChange = 0;  // selection and label changes made by the program
};
