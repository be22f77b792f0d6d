#pragma once
// The view tree pane: the user's folders and views under the root "Views",
// a tree control of the framework filled from the nodes. It opens a view the
// user selects, offers the view and folder commands in a context menu,
// renames a node in place and moves a view or folder to another folder by
// drag and drop, keeping the nodes and the registry in step. The decisions
// (what a rename or drop may do, what the menu offers) are plain functions
// below, so tests check them without a tree.

#include <QPoint>
#include <set>
#include <string>

#include "platform/ui/controls/image_list.h"
#include "platform/ui/controls/tree_ctrl.h"

class CAppViewManager;
class CViewNode;

// Folder images are 0 to 15, views 16 and above.
constexpr int kFirstViewImage = 16;

// What a rename to name means: 0 do it, -1 nothing to do (same name), or the
// message to show (5507 empty, 5509 a "\", 5505 a name some node anywhere
// has, ignoring case, the node itself included).
int CheckNodeRename(const CAppViewManager& manager, const CViewNode* node, const std::string& name);
// The folder a drop on target goes into, or null when the drop only beeps
// (onto itself, into its own subtree, onto its current parent).
CViewNode* DropFolder(const CViewNode* source, CViewNode* target);
// What a move of source into folder means: 0 do it, or the message to show
// (5505 when a child of the folder has the source's name ignoring case). The
// same name rule: a move brings no new name into the tree, so only names
// stored before the rule held can clash, and only with a sibling's key.
int CheckNodeMove(const CViewNode* source, const CViewNode* folder);
// The tree context menu for a node: the disabled commands and the default.
struct TreeMenuState {
    std::set<unsigned int> disabled;
    unsigned int defaultCommand = 0;
};
TreeMenuState GetTreeMenuState(const CViewNode* node, BOOL refreshAlways);

class CLeftView : public CTreeCtrl {
public:
    CLeftView();
    ~CLeftView() override;

    QWidget* Create(QWidget* parent, HWND frame);

    void SetViewManager(CAppViewManager* manager);
    void SelectTreeItem(CViewNode* node);
    CViewNode* GetSelectedNode() const;
    CViewNode* GetSelectedFolder() const;
    void OnViewsChanged(CViewNode* node);
    void SetRefreshAlways(BOOL on) { m_bRefreshAlways = on; }
    HTREEITEM ItemOf(const CViewNode* node) const;
    CViewNode* NodeOf(HTREEITEM item) const;
    // The centre of a node's label, in the tree's viewport.
    QPoint LabelPoint(const CViewNode* node) const;
    void OnRename();
    BOOL IsDragging() const { return m_pDragSource != nullptr; }

    // The handlers, public so the frame and tests reach them.
    void OnLButtonDblClk(UINT nFlags, QPoint point) override;
    void OnRButtonDown(UINT nFlags, QPoint point) override;
    void OnContextMenu(QPoint point) override;
    void OnMouseMove(UINT nFlags, QPoint point) override;
    void OnLButtonUp(UINT nFlags, QPoint point) override;

protected:
    void OnSelChanged(NMTREEVIEW* pNMTreeView) override;
    void OnBeginDrag(NMTREEVIEW* pNMTreeView) override;
    void OnGetDispInfo(NMTVDISPINFO* pDispInfo) override;
    BOOL OnBeginLabelEdit(NMTVDISPINFO* pDispInfo) override;
    BOOL OnEndLabelEdit(NMTVDISPINFO* pDispInfo) override;

private:
    void Fill();
    void Drop(CViewNode* source, CViewNode* target);
    // Menu 135 for node at point.
    void ShowMenu(const CViewNode* node, QPoint point);

    CAppViewManager* m_pManager = nullptr;
    CImageList m_images;
    HWND m_hFrame = 0;
    CViewNode* m_pDragSource = nullptr;
    std::unique_ptr<CImageList> m_pDragImage;  // the dragged item's picture
    BOOL m_bRefreshAlways = FALSE;
};
