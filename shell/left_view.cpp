/*
 * Mirrors the CViewNode tree in a QTreeWidget and turns the user's clicks, drags and edits into
 * node changes and frame commands. Fill rebuilds every item from the manager's root. It stores
 * each item in its node, which ItemOf reads back, and stores each node in its item under
 * kNodeRole, which GetSelectedNode and NodeAt read. m_nProgramChange counts changes made from
 * code, so the selection and itemChanged handlers act only on the user's changes. Mouse events
 * reach the handlers through a filter on the tree's viewport, and the free functions decide what a
 * rename, drop or menu may do.
 */
#include "shell/left_view.h"

#include <QApplication>
#include <QBitmap>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidget>
#include <algorithm>

#include "access/error_report.h"
#include "platform/core/message_queue.h"
#include "platform/ui/image_list.h"
#include "platform/ui/msgbox.h"
#include "res/command_ids.h"
#include "res/message_ids.h"
#include "res/string_ids_shell.h"
#include "res/string_table.h"
#include "shell/app_view_manager.h"
#include "shell/frame_tables.h"
#include "shell/shell_images.h"
#include "shell/shell_text.h"
#include "shell/view_node.h"

namespace {

// Item data role holding each item's CViewNode pointer, read by GetSelectedNode, NodeAt and the
// itemChanged handler.
constexpr int kNodeRole = Qt::UserRole + 1;

// True when ancestor is node itself or any node on its parent chain; the walk ends at the root,
// whose parent is null.
bool IsBelow(const CViewNode* node, const CViewNode* ancestor) {
    for (; node; node = node->GetParent())
        if (node == ancestor) return true;
    return false;
}

// One 16-pixel image of the strip, magenta transparent.
QIcon TreeIcon(int index) {
    // Loaded once and shared by later calls; image i is the 16 by 16 square starting at x = 16 *
    // i, so index 3 is cut from x 48.
    static const QImage strip = TreeImageStrip();
    QPixmap pixmap = QPixmap::fromImage(strip.copy(index * 16, 0, 16, 16));
    pixmap.setMask(pixmap.createMaskFromColor(QColor(Qt::magenta)));
    return QIcon(pixmap);
}

// A view always gets kFirstViewImage. A folder takes the low 16 bits of GetIcons; below
// kFirstViewImage the low bit is cleared for the closed image and expanded adds 1, so icon 5 gives
// 4 closed and 5 open, while 16 or more falls back to 0 and 1.
int ImageOf(const CViewNode* node, bool expanded) {
    if (!node->IsFolder()) return kFirstViewImage;
    const int icon = static_cast<int>(node->GetIcons() & 0xFFFF);
    const int closed = icon < kFirstViewImage ? (icon & ~1) : 0;
    return closed + (expanded ? 1 : 0);
}

}  // namespace

// The checks run in this order, so keeping the node's own name returns -1 before NodeNameExists
// can report it as taken; a null node skips the same-name test.
int CheckNodeRename(const CAppViewManager& manager, const CViewNode* node,
                    const std::string& name) {
    if (name.empty()) return IDS_VIEW_NEEDS_NAME;
    if (name.find('\\') != std::string::npos) return IDS_NAME_NO_BACKSLASH;
    if (node && name == node->GetName()) return -1;
    if (manager.NodeNameExists(name)) return IDS_NAME_EXISTS;
    return 0;
}

// The root never moves. Dropping on a view means its folder: view A dropped on view B in folder F
// goes to F, unless F is already A's parent, which gives null.
CViewNode* DropFolder(const CViewNode* source, CViewNode* target) {
    if (!source || !target || !source->GetParent()) return nullptr;
    CViewNode* folder = target->IsFolder() ? target : target->GetParent();
    if (!folder || folder == source || IsBelow(folder, source) || folder == source->GetParent())
        return nullptr;
    return folder;
}

// A null node gives no disabled commands and default 0. Any node with children cannot be deleted,
// a folder cannot be opened or modified, and a view without a search list offers only the
// refreshing open.
TreeMenuState GetTreeMenuState(const CViewNode* node, BOOL refreshAlways) {
    TreeMenuState state;
    if (!node) return state;
    if (node->GetChildCount() > 0) state.disabled.insert(ID_TREE_DELETE);
    if (node->IsFolder()) {
        state.disabled.insert(
            {ID_TREE_MODIFY, ID_TREE_OPEN, ID_TREE_OPEN_REFRESH, ID_TREE_OPEN_NEW_WINDOW});
        state.defaultCommand = refreshAlways ? ID_TREE_OPEN_REFRESH : ID_TREE_OPEN;
    } else if (!node->GetSearchList()) {
        state.disabled.insert(ID_TREE_OPEN);
        state.defaultCommand = ID_TREE_OPEN_REFRESH;
    } else {
        state.defaultCommand = refreshAlways ? ID_TREE_OPEN_REFRESH : ID_TREE_OPEN;
    }
    return state;
}

class CLeftViewFilter : public QObject {
public:
    // Parented to the tree so it is deleted with it.
    explicit CLeftViewFilter(CLeftView& view) : QObject(view.GetTree()), m_view(view) {}
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        // Returning false lets every event other than these four mouse events reach the tree.
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
            type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        switch (type) {
            case QEvent::MouseButtonPress:
                // A left press is recorded as a possible drag start but not consumed, so the tree
                // still selects the item.
                if (mouse->button() == Qt::LeftButton)
                    m_view.OnLButtonDown(mouse->position().toPoint());
                // A right press is consumed; OnRButtonDown makes the selection and shows the menu.
                if (mouse->button() == Qt::RightButton) {
                    m_view.OnRButtonDown(mouse->position().toPoint());
                    return true;
                }
                return false;
            case QEvent::MouseMove:
                m_view.OnMouseMove(mouse->position().toPoint());
                // While a drag runs the move is consumed so the tree does not also react to it.
                return m_view.IsDragging();
            case QEvent::MouseButtonRelease:
                // IsDragging is tested before OnLButtonUp because that call clears the drag state;
                // only a release that ends a drag is consumed.
                if (mouse->button() == Qt::LeftButton && m_view.IsDragging()) {
                    m_view.OnLButtonUp(mouse->position().toPoint());
                    return true;
                }
                m_view.OnLButtonUp(mouse->position().toPoint());
                return false;
            case QEvent::MouseButtonDblClick:
                if (mouse->button() == Qt::LeftButton)
                    m_view.OnLButtonDblClk(mouse->position().toPoint());
                return false;
            default:
                return false;
        }
    }

private:
    CLeftView& m_view;
};

CLeftView::CLeftView() = default;
CLeftView::~CLeftView() = default;

// The frame handle receives the commands and UM_VIEWSCHANGED posted by the handlers; with edit
// triggers off, label editing starts only through OnRename.
QWidget* CLeftView::Create(QWidget* parent, HWND frame) {
    m_hFrame = frame;
    m_pTree = new QTreeWidget(parent);
    m_pTree->setHeaderHidden(true);
    m_pTree->setRootIsDecorated(false);
    m_pTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTree->setIconSize(QSize(16, 16));
    m_pTree->setExpandsOnDoubleClick(true);
    // A QTreeWidget gets its mouse events on the viewport, so the filter sits there and its points
    // are in the viewport coordinates itemAt expects.
    m_pTree->viewport()->installEventFilter(new CLeftViewFilter(*this));
    QObject::connect(m_pTree, &QTreeWidget::itemSelectionChanged, m_pTree,
                     [this] { OnSelectionChanged(); });
    QObject::connect(
        m_pTree, &QTreeWidget::itemChanged, m_pTree, [this](QTreeWidgetItem* item, int) {
            // Items changed by Fill, SetLabel or the icon update also raise itemChanged; the
            // counter keeps those from being taken as a rename.
            if (m_nProgramChange) return;
            auto* node = static_cast<CViewNode*>(item->data(0, kNodeRole).value<void*>());
            if (node) OnEndLabelEdit(node, item->text(0).toStdString());
        });
    // setIcon raises itemChanged too, hence the guard; views keep one image, so only folders
    // change on expand and collapse.
    auto image = [this](QTreeWidgetItem* item, bool expanded) {
        auto* node = static_cast<CViewNode*>(item->data(0, kNodeRole).value<void*>());
        if (!node || !node->IsFolder()) return;
        ++m_nProgramChange;
        item->setIcon(0, TreeIcon(ImageOf(node, expanded)));
        --m_nProgramChange;
    };
    QObject::connect(m_pTree, &QTreeWidget::itemExpanded, m_pTree,
                     [image](QTreeWidgetItem* item) { image(item, true); });
    QObject::connect(m_pTree, &QTreeWidget::itemCollapsed, m_pTree,
                     [image](QTreeWidgetItem* item) { image(item, false); });
    AttachWidget(m_pTree, 0, nullptr);
    return m_pTree;
}

void CLeftView::SetViewManager(CAppViewManager* manager) {
    m_pManager = manager;
    // The tree is rebuilt first because selecting needs the items Fill stores in the nodes.
    Fill();
    SelectTreeItem(manager ? manager->GetCurrentView() : nullptr);
}

void CLeftView::AddChildren(QTreeWidgetItem* item, CViewNode* node) {
    std::vector<CViewNode*> children;
    for (int i = 0; i < node->GetChildCount(); ++i) children.push_back(node->GetChild(i));
    // The children are copied before sorting, so the node's own order is left as it is;
    // stable_sort keeps nodes ranked equal by CompareNodes in stored order.
    std::stable_sort(children.begin(), children.end(), [](const CViewNode* a, const CViewNode* b) {
        return CViewNode::CompareNodes(a, b) < 0;
    });
    for (CViewNode* child : children) {
        auto* childItem = new QTreeWidgetItem(item);
        childItem->setText(0, QString::fromStdString(child->GetName()));
        childItem->setData(0, kNodeRole, QVariant::fromValue(static_cast<void*>(child)));
        // Only non-root items are editable; the root item made in Fill has no such flag.
        childItem->setFlags(childItem->flags() | Qt::ItemIsEditable);
        childItem->setIcon(0, TreeIcon(ImageOf(child, false)));
        // The back pointer lets ItemOf find a node's item without searching; the recursion then
        // builds the subtree depth first.
        child->SetTreeItem(childItem);
        AddChildren(childItem, child);
    }
}

void CLeftView::Fill() {
    if (!m_pTree) return;
    // clear deletes every item and can change the selection; the guard keeps that from posting an
    // open command.
    ++m_nProgramChange;
    m_pTree->clear();
    CViewNode* root = m_pManager ? m_pManager->GetRootNode() : nullptr;
    if (root) {
        auto* rootItem = new QTreeWidgetItem(m_pTree);
        rootItem->setText(0, QString::fromStdString(root->GetName()));
        rootItem->setData(0, kNodeRole, QVariant::fromValue(static_cast<void*>(root)));
        rootItem->setIcon(0, TreeIcon(ImageOf(root, true)));
        root->SetTreeItem(rootItem);
        AddChildren(rootItem, root);
        rootItem->setExpanded(true);
    }
    --m_nProgramChange;
}

QTreeWidgetItem* CLeftView::ItemOf(const CViewNode* node) const {
    return node ? static_cast<QTreeWidgetItem*>(node->GetTreeItem()) : nullptr;
}

void CLeftView::SelectTreeItem(CViewNode* node) {
    QTreeWidgetItem* item = ItemOf(node);
    if (!m_pTree || !item) return;
    // Guarded so a selection made from code never opens the view.
    ++m_nProgramChange;
    m_pTree->scrollToItem(item);
    m_pTree->setCurrentItem(item);
    --m_nProgramChange;
}

CViewNode* CLeftView::GetSelectedNode() const {
    QTreeWidgetItem* item = m_pTree ? m_pTree->currentItem() : nullptr;
    return item ? static_cast<CViewNode*>(item->data(0, kNodeRole).value<void*>()) : nullptr;
}

CViewNode* CLeftView::GetSelectedFolder() const {
    CViewNode* node = GetSelectedNode();
    if (!node) return nullptr;
    return node->IsFolder() ? node : node->GetParent();
}

void CLeftView::OnViewsChanged(CViewNode* node) {
    Fill();
    // Selects the given node, or the current view when it is null, and expands it when it has
    // children.
    CViewNode* select = node ? node : (m_pManager ? m_pManager->GetCurrentView() : nullptr);
    SelectTreeItem(select);
    if (QTreeWidgetItem* item = ItemOf(select); item && select->GetChildCount() > 0)
        item->setExpanded(true);
}

void CLeftView::OnSelectionChanged() {
    // Only a view the user selects is opened, with the refreshing command when refresh-always is
    // set; folders do nothing.
    if (m_nProgramChange) return;
    CViewNode* node = GetSelectedNode();
    if (node && !node->IsFolder())
        PostMessage(m_hFrame, WM_COMMAND, m_bRefreshAlways ? ID_TREE_OPEN_REFRESH : ID_TREE_OPEN);
}

CViewNode* CLeftView::NodeAt(QPoint point) const {
    QTreeWidgetItem* item = m_pTree ? m_pTree->itemAt(point) : nullptr;
    return item ? static_cast<CViewNode*>(item->data(0, kNodeRole).value<void*>()) : nullptr;
}

void CLeftView::OnLButtonDown(QPoint point) {
    m_pDragSource = NodeAt(point);
    m_bPressed = TRUE;
    m_pressPoint = point;
}

void CLeftView::OnMouseMove(QPoint point) {
    if (!m_bDragging) {
        // The drag begins once the pressed mouse moved far enough.
        if (!m_bPressed || !m_pDragSource ||
            (point - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
            return;
        // The root cannot be dragged; clearing m_bPressed stops further attempts until the next
        // press.
        if (!m_pDragSource->GetParent()) {
            m_bPressed = FALSE;
            return;
        }
        m_bDragging = TRUE;
    }
    // A view under the cursor stands for its folder; the old highlight is cleared before the new
    // one is painted, and empty space leaves no target.
    CViewNode* over = NodeAt(point);
    if (over && !over->IsFolder()) over = over->GetParent();
    if (QTreeWidgetItem* old = ItemOf(m_pDropTarget)) old->setBackground(0, QBrush());
    m_pDropTarget = over;
    if (QTreeWidgetItem* item = ItemOf(over))
        item->setBackground(0, m_pTree->palette().highlight());
}

void CLeftView::OnLButtonUp(QPoint point) {
    m_bPressed = FALSE;
    if (!m_bDragging) return;
    // Moves the target to the release point before DropFolder decides.
    OnMouseMove(point);
    CViewNode* source = m_pDragSource;
    CViewNode* folder = DropFolder(source, m_pDropTarget);
    if (QTreeWidgetItem* item = ItemOf(m_pDropTarget)) item->setBackground(0, QBrush());
    m_bDragging = FALSE;
    m_pDropTarget = nullptr;
    if (!folder) {
        MessageBeep(0);
        return;
    }
    const std::string prompt =
        FormatText(ShellText(IDS_MOVE_NODE_PROMPT),
                   {ShellText(source->IsFolder() ? IDS_WORD_GROUP : IDS_WORD_VIEW),
                    source->GetName(), folder->GetName()});
    // On No nothing moves and the source is selected again.
    if (AfxMessageBox(prompt, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        SelectTreeItem(source);
        return;
    }
    // A failed move is reported, yet the manager and tree are still refreshed so the tree shows
    // the nodes as they now stand.
    const int rc = source->MoveTo(folder);
    if (rc != 0)
        ReportError(IDS_REGISTRY_WRITE_ERROR, ERRCAT_VIEW, static_cast<UINT>(rc), ERRCAT_WINDOWS,
                    TRUE);
    // The current view's settings follow its key when it moved with the node.
    if (m_pManager) m_pManager->OnNodeRenamed(source);
    OnViewsChanged(source);
}

void CLeftView::OnLButtonDblClk(QPoint point) {
    CViewNode* node = NodeAt(point);
    if (!node || node->IsFolder() || !m_pManager) return;
    // Double clicking the view already shown refreshes the list instead of selecting it again.
    if (node == m_pManager->GetCurrentView())
        PostMessage(m_hFrame, WM_COMMAND, ID_VIEW_REFRESH_LIST);
    else
        m_pManager->SelectView(node, TRUE, FALSE);
}

void CLeftView::OnRButtonDown(QPoint point) {
    CViewNode* node = NodeAt(point);
    // The clicked node is selected under the guard, so it is not opened; over empty space the menu
    // applies to the current selection.
    if (node) SelectTreeItem(node);
    const TreeMenuState state = GetTreeMenuState(node ? node : GetSelectedNode(), m_bRefreshAlways);
    QMenu* menu = BuildMenu(kMenuTree, m_hFrame, m_pTree);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    std::vector<QMenu*> menus{menu};
    // Submenus are appended while walking, so the loop uses an index, which stays valid as the
    // vector grows; each action's data holds its command id.
    for (size_t i = 0; i < menus.size(); ++i)
        for (QAction* action : menus[i]->actions()) {
            if (action->menu()) menus.push_back(action->menu());
            const UINT id = action->data().toUInt();
            if (state.disabled.count(id)) action->setEnabled(false);
            if (id == state.defaultCommand) menus[i]->setDefaultAction(action);
        }
    menu->popup(m_pTree->viewport()->mapToGlobal(point));
}

void CLeftView::OnRename() {
    QTreeWidgetItem* item = m_pTree ? m_pTree->currentItem() : nullptr;
    CViewNode* node = GetSelectedNode();
    // The root is never renamed; the edit ends in the itemChanged handler, which calls
    // OnEndLabelEdit.
    if (item && node && node->GetParent()) m_pTree->editItem(item);
}

void CLeftView::SetLabel(CViewNode* node, const std::string& text) {
    if (QTreeWidgetItem* item = ItemOf(node)) {
        ++m_nProgramChange;
        item->setText(0, QString::fromStdString(text));
        --m_nProgramChange;
    }
}

void CLeftView::OnEndLabelEdit(CViewNode* node, const std::string& text) {
    if (!m_pManager || !node) return;
    const std::string old = node->GetName();
    const int check = CheckNodeRename(*m_pManager, node, text);
    if (check == -1) return;
    if (check != 0) {
        SetLabel(node, old);
        ReportError(static_cast<UINT>(check), ERRCAT_VIEW, 0, ERRCAT_NONE, TRUE);
        return;
    }
    const int rc = node->Rename(text);
    if (rc != 0) {
        // When storing the new name fails, the node takes its old name back so node and label
        // agree.
        node->Rename(old);
        SetLabel(node, old);
        ReportError(IDS_REGISTRY_WRITE_ERROR, ERRCAT_VIEW, static_cast<UINT>(rc), ERRCAT_WINDOWS,
                    TRUE);
        return;
    }
    m_pManager->OnNodeRenamed(node);
    // Posted rather than rebuilt here, because Fill deletes every item and this runs inside the
    // edited item's itemChanged handler.
    PostMessage(m_hFrame, UM_VIEWSCHANGED, reinterpret_cast<WPARAM>(node));
}

LRESULT CLeftView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CWnd::WindowProc(message, wParam, lParam);
}
