/*
 * Implements the view tree pane and the rules behind it. The free functions decide what a rename,
 * a drop or the context menu may do. CLeftView calls them from its notification handlers, then
 * changes the nodes through CViewNode and CAppViewManager. Fill rebuilds every tree item from the
 * manager's live nodes, and NodeOf reads each item's data back as its node pointer. A drag runs
 * from OnBeginDrag through OnMouseMove to OnLButtonUp, with m_pDragSource set only in between.
 * Changes reach the frame as posted messages.
 */
#include "shell/frame/left_view.h"

#include <QMenu>

#include "access/env/error_report.h"
#include "platform/core/message_queue.h"
#include "platform/ui/windows/msgbox.h"
#include "res/command_ids.h"
#include "res/message_ids.h"
#include "res/string_ids_shell.h"
#include "shell/dialogs/dialog_tree.h"
#include "shell/frame/app_view_manager.h"
#include "shell/frame/app_views_host.h"
#include "shell/frame/frame_tables.h"
#include "shell/frame/shell_images.h"
#include "shell/views/shell_text.h"
#include "shell/views/view_node.h"

int CheckNodeRename(const CAppViewManager& manager, const CViewNode* node,
                    const std::string& name) {
    // The checks run in order and the first failure decides. An empty name or a backslash is
    // refused even when the name is unchanged. The length and duplicate checks are skipped when
    // the name equals the node's own.
    if (name.empty()) return IDS_VIEW_NEEDS_NAME;
    if (name.find('\\') != std::string::npos) return IDS_NAME_NO_BACKSLASH;
    if (node && name == node->GetName()) return -1;
    // Longer than a key name can be: the view would be lost at the next start.
    if (NameTooLong(name)) return IDS_NAME_TOO_LONG;
    // The dialogs' answer.
    CAppViewsHost host(const_cast<CAppViewManager&>(manager), 0);
    if (NameTakenByOther(host, name, node)) return IDS_NAME_EXISTS;
    return 0;
}

CViewNode* DropFolder(const CViewNode* source, CViewNode* target) {
    // Null arguments and the root, which has no parent, cannot be dropped.
    if (!source || !target || !source->GetParent()) return nullptr;
    // Dropping on a view means dropping into that view's folder. Example: view V in folder A
    // dropped on view W in folder B gives B. Dropped on a view in A, it gives A, V's own parent,
    // so the result is null.
    CViewNode* folder = target->IsFolder() ? target : target->GetParent();
    // IsBelow rejects a folder inside the dragged folder's own subtree.
    if (!folder || folder == source || IsBelow(folder, source) || folder == source->GetParent())
        return nullptr;
    return folder;
}

int CheckNodeMove(const CViewNode* source, const CViewNode* folder) {
    // Null arguments count as no clash.
    if (source && folder && folder->HasChildNamed(source->GetName())) return IDS_NAME_EXISTS;
    return 0;
}

TreeMenuState GetTreeMenuState(const CViewNode* node, BOOL refreshAlways) {
    TreeMenuState state;
    // With no node, nothing is disabled and the default command is 0.
    if (!node) return state;
    // Only nodes without children may be deleted, whether folders or views.
    if (node->GetChildCount() > 0) state.disabled.insert(ID_TREE_DELETE);
    // Folders cannot be modified or opened from this menu. Their default is still one of the two
    // open commands, chosen by refreshAlways.
    if (node->IsFolder()) {
        state.disabled.insert(
            {ID_TREE_MODIFY, ID_TREE_OPEN, ID_TREE_OPEN_REFRESH, ID_TREE_OPEN_NEW_WINDOW});
        state.defaultCommand = refreshAlways ? ID_TREE_OPEN_REFRESH : ID_TREE_OPEN;
    } else if (!node->GetSearchList()) {
        // A view without a search list keeps only Open and Refresh, which becomes the default
        // whatever refreshAlways says. Example: a view with a list and refreshAlways FALSE
        // disables nothing and defaults to ID_TREE_OPEN.
        state.disabled.insert(ID_TREE_OPEN);
        state.defaultCommand = ID_TREE_OPEN_REFRESH;
    } else {
        state.defaultCommand = refreshAlways ? ID_TREE_OPEN_REFRESH : ID_TREE_OPEN;
    }
    return state;
}

CLeftView::CLeftView() = default;
CLeftView::~CLeftView() = default;

QWidget* CLeftView::Create(QWidget* parent, HWND frame) {
    m_hFrame = frame;
    // TVS_EDITLABELS allows in-place renaming through OnBeginLabelEdit and OnEndLabelEdit.
    // TVS_SHOWSELALWAYS keeps the selected node marked while another pane has the focus.
    QWidget* w = CTreeCtrl::Create(
        TVS_HASBUTTONS | TVS_HASLINES | TVS_EDITLABELS | TVS_SHOWSELALWAYS, parent);
    // The pane's image list, which the indices computed by OnGetDispInfo refer to.
    m_images.Create(QImage(TreeImageStrip()), 16, qRgb(255, 0, 255));
    SetImageList(&m_images, TVSIL_NORMAL);
    return w;
}

void CLeftView::SetViewManager(CAppViewManager* manager) {
    m_pManager = manager;
    // Fill runs before selecting, because selection needs the items that Fill assigns. A null
    // manager leaves the tree empty.
    Fill();
    SelectTreeItem(manager ? manager->GetCurrentView() : nullptr);
}

void CLeftView::Fill() {
    DeleteAllItems();
    if (!m_pManager) return;
    // One fill for the pane: every node in node order, each under its parent.
    const std::vector<CViewNode*> nodes = m_pManager->GetLiveNodes();
    // Clears every node's item handle first, so no node keeps a handle that DeleteAllItems has
    // made stale.
    for (CViewNode* node : nodes) node->SetTreeItem(nullptr);
    CDialogTree tree(*this);
    CViewNode::FillTree(tree, nodes);
    // Only the root is expanded after a fill; other folders start collapsed.
    if (CViewNode* root = m_pManager->GetRootNode(); root && root->GetTreeItem())
        Expand(root->GetTreeItem(), TVE_EXPAND);
}

HTREEITEM CLeftView::ItemOf(const CViewNode* node) const {
    return node ? node->GetTreeItem() : nullptr;
}

CViewNode* CLeftView::NodeOf(HTREEITEM item) const {
    // The item data is the node pointer, cast back here. A null item gives null.
    return item ? reinterpret_cast<CViewNode*>(GetItemData(item)) : nullptr;
}

QPoint CLeftView::LabelPoint(const CViewNode* node) const {
    QRect rect;
    // Returns a null QPoint when the node has no item or its label rectangle cannot be read.
    if (!ItemOf(node) || !GetItemRect(ItemOf(node), &rect, TRUE)) return {};
    return rect.center();
}

void CLeftView::SelectTreeItem(CViewNode* node) {
    // Does nothing for a node without an item. This selection is made by the program, so
    // OnSelChanged does not open the view.
    if (HTREEITEM item = ItemOf(node)) {
        EnsureVisible(item);
        SelectItem(item);
    }
}

CViewNode* CLeftView::GetSelectedNode() const {
    return NodeOf(GetSelectedItem());
}

CViewNode* CLeftView::GetSelectedFolder() const {
    // A selected view yields the folder that holds it.
    CViewNode* node = GetSelectedNode();
    if (!node) return nullptr;
    return node->IsFolder() ? node : node->GetParent();
}

void CLeftView::OnViewsChanged(CViewNode* node) {
    Fill();
    // Selects the node that changed if there is one, else the manager's current view, so a renamed
    // or moved node stays in sight.
    CViewNode* select = node ? node : (m_pManager ? m_pManager->GetCurrentView() : nullptr);
    SelectTreeItem(select);
    // Fill leaves all but the root collapsed, so a selected node with children is expanded to show
    // them.
    if (select && select->GetChildCount() > 0) Expand(ItemOf(select), TVE_EXPAND);
}

void CLeftView::OnSelChanged(NMTREEVIEW* pNMTreeView) {
    // Only what the user selects opens a view; the program's own selections do not.
    if (pNMTreeView->action != TVC_BYMOUSE && pNMTreeView->action != TVC_BYKEYBOARD) return;
    CViewNode* node = NodeOf(pNMTreeView->itemNew);
    // Folders open nothing. For a view, the frame gets the open command, Open and Refresh when
    // refresh-always is on.
    if (node && !node->IsFolder())
        PostMessage(m_hFrame, WM_COMMAND, m_bRefreshAlways ? ID_TREE_OPEN_REFRESH : ID_TREE_OPEN);
}

void CLeftView::OnGetDispInfo(NMTVDISPINFO* pDispInfo) {
    // Folders show their closed or open image; the high half of their icons
    // value is not an image.
    const CViewNode* node = reinterpret_cast<const CViewNode*>(pDispInfo->lParam);
    if (!node) return;
    // Only the low 16 bits name an image. A folder value is rounded down to even for the closed
    // image, and 1 is added when the item is expanded. Example: icons 0x00030005 gives image 4
    // closed and 5 open.
    const int icon = static_cast<int>(node->GetIcons() & 0xFFFF);
    const int closed = icon < kFirstViewImage ? (icon & ~1) : 0;
    pDispInfo->iImage = pDispInfo->iSelectedImage =
        closed + ((pDispInfo->state & TVIS_EXPANDED) ? 1 : 0);
}

void CLeftView::OnBeginDrag(NMTREEVIEW* pNMTreeView) {
    CViewNode* node = NodeOf(pNMTreeView->itemNew);
    if (!node || !node->GetParent()) return;  // the root stays
    // Sets the drag state that OnMouseMove and OnLButtonUp test. The capture below keeps those
    // mouse events coming to this pane.
    m_pDragSource = node;
    m_pDragImage.reset(CreateDragImage(pNMTreeView->itemNew));
    // Without a drag image the drag still runs, only without the picture.
    if (m_pDragImage) {
        m_pDragImage->BeginDrag(0, QPoint(0, 0));
        CImageList::DragEnter(this, pNMTreeView->ptDrag);
    }
    SetCapture();
}

void CLeftView::OnMouseMove(UINT nFlags, QPoint point) {
    if (!m_pDragSource) {
        CTreeCtrl::OnMouseMove(nFlags, point);
        return;
    }
    CImageList::DragMove(point);
    CViewNode* over = NodeOf(HitTest(point));
    // Hovering over a view highlights its parent folder, where a drop would go. Empty space
    // highlights nothing.
    if (over && !over->IsFolder()) over = over->GetParent();
    SelectDropTarget(ItemOf(over));
}

void CLeftView::OnLButtonUp(UINT nFlags, QPoint point) {
    if (!m_pDragSource) {
        CTreeCtrl::OnLButtonUp(nFlags, point);
        return;
    }
    CViewNode* source = m_pDragSource;
    // The drag state, image and capture are all cleared before Drop, which can show message boxes.
    m_pDragSource = nullptr;
    CImageList::DragLeave(this);
    CImageList::EndDrag();
    m_pDragImage.reset();
    ReleaseCapture();
    SelectDropTarget(nullptr);
    Drop(source, NodeOf(HitTest(point)));
}

void CLeftView::Drop(CViewNode* source, CViewNode* target) {
    CViewNode* folder = DropFolder(source, target);
    // An invalid target only beeps; no node has changed.
    if (!folder) {
        MessageBeep(0);
        return;
    }
    // On a name clash the error is reported and the source is selected again.
    if (const int check = CheckNodeMove(source, folder)) {
        ReportError(static_cast<UINT>(check), ERRCAT_VIEW, 0, ERRCAT_NONE, TRUE);
        SelectTreeItem(source);
        return;
    }
    const std::string prompt =
        FormatText(ShellText(IDS_MOVE_NODE_PROMPT),
                   {ShellText(source->IsFolder() ? IDS_WORD_GROUP : IDS_WORD_VIEW),
                    source->GetName(), folder->GetName()});
    if (AfxMessageBox(prompt, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        SelectTreeItem(source);
        return;
    }
    const int rc = source->MoveTo(folder);
    // A store held by another program has told the user itself.
    if (rc != 0 && rc != MOVE_KEY_STORE_HELD)
        ReportError(IDS_REGISTRY_WRITE_ERROR, ERRCAT_VIEW, static_cast<UINT>(rc), ERRCAT_WINDOWS,
                    TRUE);
    // The current view's settings follow its key when it moved with the node.
    if (m_pManager) m_pManager->OnNodeRenamed(source);
    // The tree is refilled and the source selected whether or not MoveTo succeeded, so the pane
    // shows the nodes as they are after the move.
    OnViewsChanged(source);
}

void CLeftView::OnLButtonDblClk(UINT nFlags, QPoint point) {
    // The base handler runs first, before the view is opened.
    CTreeCtrl::OnLButtonDblClk(nFlags, point);
    CViewNode* node = NodeOf(HitTest(point));
    if (!node || node->IsFolder() || !m_pManager) return;
    // Double-clicking the view already shown refreshes it instead of selecting it again.
    if (node == m_pManager->GetCurrentView())
        PostMessage(m_hFrame, WM_COMMAND, ID_VIEW_REFRESH_LIST);
    else
        m_pManager->SelectView(node, TRUE, FALSE);
}

void CLeftView::OnRButtonDown(UINT, QPoint point) {
    CViewNode* node = NodeOf(HitTest(point));
    // A right click first selects the node under the cursor, so the menu acts on it. On empty
    // space, the menu is for the current selection.
    if (node) SelectTreeItem(node);
    ShowMenu(node ? node : GetSelectedNode(), point);
}

void CLeftView::OnContextMenu(QPoint point) {
    ShowMenu(GetSelectedNode(), point);
}

void CLeftView::ShowMenu(const CViewNode* node, QPoint point) {
    const TreeMenuState state = GetTreeMenuState(node, m_bRefreshAlways);
    QMenu* menu = BuildMenu(kMenuTree, m_hFrame, GetWidget());
    // The pop-up deletes itself once closed, so repeated right clicks do not pile up menus.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    std::vector<QMenu*> menus{menu};
    // Walks the menu and its pop-ups breadth first by index, because push_back may reallocate
    // menus and would invalidate iterators.
    for (size_t i = 0; i < menus.size(); ++i)
        for (QAction* action : menus[i]->actions()) {
            if (action->menu()) menus.push_back(action->menu());
            const UINT id = action->data().toUInt();
            if (state.disabled.count(id)) action->setEnabled(false);
            if (id == state.defaultCommand) menus[i]->setDefaultAction(action);
        }
    // point is in viewport coordinates and is mapped to the screen for the pop-up.
    menu->popup(GetViewport()->mapToGlobal(point));
}

void CLeftView::OnRename() {
    CViewNode* node = GetSelectedNode();
    // The root is never renamed, matching OnBeginLabelEdit.
    if (node && node->GetParent()) EditLabel(ItemOf(node));
}

BOOL CLeftView::OnBeginLabelEdit(NMTVDISPINFO* pDispInfo) {
    // The root keeps its name.
    const CViewNode* node = reinterpret_cast<const CViewNode*>(pDispInfo->lParam);
    // Returns TRUE for the root or an item without a node, which refuses the edit. FALSE lets the
    // edit start.
    return !node || !node->GetParent();
}

BOOL CLeftView::OnEndLabelEdit(NMTVDISPINFO* pDispInfo) {
    CViewNode* node = reinterpret_cast<CViewNode*>(pDispInfo->lParam);
    // A null pszText means the user cancelled the edit. FALSE keeps the old label.
    if (!m_pManager || !node || !pDispInfo->pszText) return FALSE;
    const std::string text = pDispInfo->pszText;
    const std::string old = node->GetName();
    const int check = CheckNodeRename(*m_pManager, node, text);
    // The name is unchanged, so there is nothing to write.
    if (check == -1) return FALSE;
    if (check != 0) {
        ReportError(static_cast<UINT>(check), ERRCAT_VIEW, 0, ERRCAT_NONE, TRUE);
        return FALSE;
    }
    const int rc = node->Rename(text);
    if (rc != 0) {
        // A failed rename is rolled back in the node so that the node and its label agree. FALSE
        // keeps the old label.
        node->Rename(old);
        if (rc != MOVE_KEY_STORE_HELD)
            ReportError(IDS_REGISTRY_WRITE_ERROR, ERRCAT_VIEW, static_cast<UINT>(rc),
                        ERRCAT_WINDOWS, TRUE);
        return FALSE;
    }
    // The manager is told first so the current view's settings follow the new key name. The refill
    // is posted, so it runs after this handler has returned from the edit.
    m_pManager->OnNodeRenamed(node);
    PostMessage(m_hFrame, UM_VIEWSCHANGED, reinterpret_cast<WPARAM>(node));
    return TRUE;
}
