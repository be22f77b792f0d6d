/*
 * Implements a tree control with handle-based items over a QTreeWidget: Create builds the widget,
 * a label-edit delegate and one event filter, and the filter routes mouse and key events through
 * the overridable On handlers before the widget's own handling runs. Items are CTreeItem objects
 * that register under a never-reused id in the tree's LiveItems, and calls turn a handle back into
 * an item through that map, so a handle of a deleted item fails. The widget's current-item,
 * selection and expand signals become NMTREEVIEW notifications sent through the dialog notifier,
 * with m_nAction telling whether mouse or keyboard caused them. Items store image indexes, which
 * UpdateImage resolves to icons, asking OnGetDispInfo for I_IMAGECALLBACK ones.
 */
#include "platform/ui/controls/tree_ctrl.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <unordered_set>

#include "platform/core/message_queue.h"
#include "platform/ui/controls/empty_focus_mark.h"
#include "platform/ui/controls/image_list.h"
#include "platform/ui/windows/keys.h"

namespace {

// Sentinels that no item can be.
HTREEITEM Sentinel(std::intptr_t v) {
    return reinterpret_cast<HTREEITEM>(v);
}

// Column 0 of each item keeps its item data, normal image index and selected image index under
// these roles; the icon shown is rebuilt from them.
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;

DWORD_PTR ItemData(const QTreeWidgetItem* item) {
    // The data is kept as qulonglong, so a DWORD_PTR value comes back unchanged.
    return static_cast<DWORD_PTR>(item->data(0, kDataRole).toULongLong());
}

// The comparison a running sort uses (sorts run on the user-interface thread).
const std::function<int(DWORD_PTR, DWORD_PTR)>* g_sortCompare = nullptr;

// The items alive in one tree, by handle. A handle is an id that the tree
// never gives out again, not the item's address: a handler may delete items
// while callers still hold their handles, and a freed address is soon an
// address of a new item, which a stale handle must not reach.
struct LiveItems {
    std::unordered_map<std::uintptr_t, QTreeWidgetItem*> byId;
    // What the view's own signals pass is an address, which is looked up
    // before it is read.
    std::unordered_set<const QTreeWidgetItem*> addresses;
    // Ids start at 1 so no item's handle is null, which the API uses for no item.
    std::uintptr_t next = 1;
};

class CTreeItem : public QTreeWidgetItem {
public:
    // Registering here and unregistering in the destructor keeps both maps exact however an item
    // goes: DeleteItem, clear, or a parent's deletion taking its children.
    explicit CTreeItem(LiveItems& live) : m_live(live), m_id(live.next++) {
        m_live.byId.emplace(m_id, this);
        m_live.addresses.insert(this);
    }
    ~CTreeItem() override {
        m_live.byId.erase(m_id);
        m_live.addresses.erase(this);
    }
    // The handle is the id, not the address, so turning it back into an item always goes through
    // byId.
    HTREEITEM Handle() const { return reinterpret_cast<HTREEITEM>(m_id); }
    bool operator<(const QTreeWidgetItem& other) const override {
        // sortChildren orders by this operator; outside SortChildren no compare is set and every
        // comparison is false.
        return g_sortCompare && (*g_sortCompare)(ItemData(this), ItemData(&other)) < 0;
    }

private:
    LiveItems& m_live;
    std::uintptr_t m_id;
};

// Every item of a tree is a CTreeItem (the invisible root is never handed out).
HTREEITEM H(const QTreeWidgetItem* item) {
    // H(nullptr) is nullptr, so parent() of a top-level item yields no handle.
    return item ? static_cast<const CTreeItem*>(item)->Handle() : nullptr;
}

QPoint Pos(QEvent* e) {
    return static_cast<QMouseEvent*>(e)->position().toPoint();
}

}  // namespace

// These are compared by value before any lookup; they come from negative values, while ids count
// up from 1.
HTREEITEM const TVI_ROOT = Sentinel(-0x10000);
HTREEITEM const TVI_FIRST = Sentinel(-0x0FFFF);
HTREEITEM const TVI_LAST = Sentinel(-0x0FFFE);
HTREEITEM const TVI_SORT = Sentinel(-0x0FFFD);

// The tree widget, with what hit tests need from its protected parts.
class CTreeWidget : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    // The items go while the set they leave still exists.
    ~CTreeWidget() override { clear(); }
    // The widget's copy of the drop target, which the delegate reads while painting.
    HTREEITEM m_hDrop = nullptr;
    LiveItems m_live;

    // An unknown or sentinel handle gives nullptr.
    QTreeWidgetItem* Find(HTREEITEM h) const {
        auto it = m_live.byId.find(reinterpret_cast<std::uintptr_t>(h));
        return it == m_live.byId.end() ? nullptr : it->second;
    }

    // Computes the icon and text rectangles the style would lay out for the item's row, then cuts
    // the text rectangle to the text's width plus 4 pixels. Example: a label starting at x = 40
    // whose text advances 60 pixels ends at 104, however far the row runs, so a hit to its right
    // counts as right of the item.
    void Parts(QTreeWidgetItem* item, QRect& icon, QRect& label) const {
        QModelIndex index = indexFromItem(item);
        QStyleOptionViewItem opt;
        initViewItemOption(&opt);
        opt.rect = visualRect(index);
        opt.index = index;
        opt.text = item->text(0);
        opt.icon = item->icon(0);
        opt.features |= QStyleOptionViewItem::HasDisplay;
        if (!opt.icon.isNull()) opt.features |= QStyleOptionViewItem::HasDecoration;
        QStyle* s = style();
        // Without an icon the rectangle is empty, so no point is ever on it.
        icon = opt.icon.isNull() ? QRect()
                                 : s->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, this);
        label = s->subElementRect(QStyle::SE_ItemViewItemText, &opt, this);
        int textRight = label.left() + fontMetrics().horizontalAdvance(opt.text) + 4;
        label.setRight(std::min(label.right(), textRight));
    }
    QModelIndex IndexOf(QTreeWidgetItem* item) const { return indexFromItem(item); }
};

// Paints the drop target as selected and turns the editor's end into the
// control's label-edit end instead of writing the model.
class CTreeLabelDelegate : public QStyledItemDelegate {
public:
    CTreeLabelDelegate(CTreeCtrl* owner, CTreeWidget* tree)
        : QStyledItemDelegate(tree), m_owner(owner), m_tree(tree) {
        // A close with RevertModelCache is a cancelled edit and is reported as an end with no
        // text; a committed edit is reported through setModelData instead.
        connect(this, &QAbstractItemDelegate::closeEditor, this,
                [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                    if (hint == QAbstractItemDelegate::RevertModelCache)
                        m_owner->LabelEdited(nullptr);
                });
    }
    // A QPointer, so it reads null once the editor is destroyed and GetEditControl cannot hand out
    // a deleted editor.
    QPointer<QLineEdit> m_editor;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        auto* e =
            qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
        // createEditor is const, yet EditLabel needs the editor just made: it reads m_editor right
        // after editItem to learn whether an edit opened.
        const_cast<CTreeLabelDelegate*>(this)->m_editor = e;
        return e;
    }
    // Nothing is written to the model; LabelEdited sends the end notification and sets the text
    // only when the handler accepts it.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override {
        if (auto* e = qobject_cast<QLineEdit*>(editor)) {
            QString text = e->text();
            m_owner->LabelEdited(&text);
        }
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // The drop target's index is styled as selected, so it is painted highlighted without
        // being the selection.
        if (m_tree->m_hDrop && m_tree->IndexOf(m_tree->Find(m_tree->m_hDrop)) == index)
            option->state |= QStyle::State_Selected;
    }

private:
    CTreeCtrl* m_owner;
    CTreeWidget* m_tree;
};

class CTreeEventFilter : public QObject {
public:
    explicit CTreeEventFilter(CTreeCtrl* owner) : m_owner(owner) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every watched event goes to the control; m_bForwarding marks the nested send that
        // FilterEvent makes, so that copy passes through unfiltered.
        return m_owner->FilterEvent(watched, event);
    }
    bool m_bForwarding = false;

private:
    CTreeCtrl* m_owner;
};

CTreeCtrl::CTreeCtrl() = default;

CTreeCtrl::~CTreeCtrl() {
    // The filter has no QObject parent, so this delete is what frees it and ends the signal
    // connections whose lambdas capture this.
    delete m_pFilter;  // the context of the connections: they go with it
}

QWidget* CTreeCtrl::Create(DWORD dwStyle, QWidget* pParent, int nID) {
    // A second Create returns the existing widget and ignores the new style, parent and id.
    if (GetWidget()) return GetWidget();
    m_dwStyle = dwStyle;
    m_pTree = new CTreeWidget(pParent);
    m_pTree->setColumnCount(1);
    m_pTree->setHeaderHidden(true);
    // The one column is as wide as its longest label, so a deep or long name
    // is scrolled to sideways rather than cut.
    m_pTree->header()->setStretchLastSection(false);
    m_pTree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_pTree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Labels are edited only through EditLabel, which makes the one item editable just for its
    // call to editItem.
    m_pTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTree->setDragEnabled(false);
    m_pTree->setRootIsDecorated((dwStyle & TVS_LINESATROOT) != 0);
    m_pTree->setItemsExpandable(true);
    m_pTree->setExpandsOnDoubleClick(true);
    m_pTree->setUniformRowHeights(true);
    CEmptyFocusMark::Attach(m_pTree);
    m_pDelegate = new CTreeLabelDelegate(this, m_pTree);
    m_pTree->setItemDelegate(m_pDelegate);

    auto* filter = new CTreeEventFilter(this);
    m_pFilter = filter;
    // The filter watches the tree for keys and its viewport, which receives the mouse events.
    m_pTree->installEventFilter(filter);
    m_pTree->viewport()->installEventFilter(filter);

    // A focused tree without a selection gets a current item that is not
    // selected; that is no selection change, as in a tree view.
    QObject::connect(m_pTree, &QTreeWidget::currentItemChanged, filter,
                     [this](QTreeWidgetItem* cur, QTreeWidgetItem* prev) {
                         // An item deleted while the change was being made (by
                         // a handler of an expansion it caused) is not touched;
                         // the tree has moved on and announced its new current.
                         if (cur && !m_pTree->m_live.addresses.count(cur)) return;
                         // A previous item deleted meanwhile is dropped rather than read, so the
                         // notification then reports no old item.
                         if (prev && !m_pTree->m_live.addresses.count(prev)) prev = nullptr;
                         // Both images are refreshed because the image shown depends on whether
                         // the item is the selected one.
                         if (prev) UpdateImage(H(prev));
                         if (cur) UpdateImage(H(cur));
                         // m_bCurrentUnselected records a current item that is not selected. When
                         // the last change left nothing selected, the old item's deselection was
                         // already announced, so it is not reported again as the old selection.
                         const bool wasUnselected = m_bCurrentUnselected;
                         m_bCurrentUnselected = cur && !cur->isSelected();
                         if (m_bCurrentUnselected) return;
                         NotifySelection(wasUnselected ? nullptr : prev, cur);
                     });
    // Selecting or unselecting the current item moves nothing; a selection
    // of another item is announced when that item becomes current.
    QObject::connect(m_pTree, &QTreeWidget::itemSelectionChanged, filter, [this] {
        // Covers selection changes that keep the current item: the current item becoming selected
        // is announced as a selection from nothing, and the selection emptying as a deselection of
        // the current item; other changes arrive through currentItemChanged.
        QTreeWidgetItem* cur = m_pTree->currentItem();
        if (!cur) return;
        if (m_bCurrentUnselected && cur->isSelected()) {
            m_bCurrentUnselected = false;
            UpdateImage(H(cur));
            NotifySelection(nullptr, cur);
        } else if (!m_bCurrentUnselected && m_pTree->selectedItems().isEmpty()) {
            m_bCurrentUnselected = true;
            UpdateImage(H(cur));
            NotifySelection(cur, nullptr);
        }
    });
    // One handler serves both signals: the action is read from the item's state after the change,
    // and the image is rebuilt because a callback image is asked for with the expanded state.
    auto expanded = [this](QTreeWidgetItem* item) {
        UpdateImage(H(item));
        NMTREEVIEW nm;
        nm.action = item->isExpanded() ? TVE_EXPAND : TVE_COLLAPSE;
        nm.itemNew = H(item);
        nm.lParamNew = static_cast<LPARAM>(ItemData(item));
        OnItemExpanded(&nm);
    };
    QObject::connect(m_pTree, &QTreeWidget::itemExpanded, filter, expanded);
    QObject::connect(m_pTree, &QTreeWidget::itemCollapsed, filter, expanded);

    AttachWidget(m_pTree, nID, nullptr);
    return m_pTree;
}

void CTreeCtrl::ConnectNotifications(CDlgNotifier& notifier) {
    // Kept for SendNotify, through which every notification of this control goes.
    m_pNotifier = &notifier;
}

LRESULT CTreeCtrl::SendNotify(NMHDR& hdr, UINT code) const {
    return CDlgNotifier::SendNotify(m_pNotifier, m_hNotify, GetSafeHwnd(), GetDlgCtrlID(), hdr,
                                    code);
}

// m_nAction says how the change came about: SelectItem sets TVC_UNKNOWN, and FilterEvent sets
// mouse or keyboard only while it forwards an event.
void CTreeCtrl::NotifySelection(QTreeWidgetItem* prev, QTreeWidgetItem* cur) {
    NMTREEVIEW nm;
    nm.action = m_nAction;
    nm.itemOld = H(prev);
    nm.itemNew = H(cur);
    nm.lParamOld = prev ? static_cast<LPARAM>(ItemData(prev)) : 0;
    nm.lParamNew = cur ? static_cast<LPARAM>(ItemData(cur)) : 0;
    OnSelChanged(&nm);
}

QTreeWidgetItem* CTreeCtrl::Selected() const {
    QTreeWidgetItem* cur = m_pTree ? m_pTree->currentItem() : nullptr;
    // A current item that is not selected counts as no selection.
    return cur && cur->isSelected() ? cur : nullptr;
}

QTreeWidgetItem* CTreeCtrl::Item(HTREEITEM hItem) const {
    QTreeWidgetItem* item = m_pTree && hItem ? m_pTree->Find(hItem) : nullptr;
    // An item found by id must also still be in this control's widget.
    return item && item->treeWidget() == m_pTree ? item : nullptr;
}

bool CTreeCtrl::Valid(HTREEITEM hItem) const {
    return Item(hItem) != nullptr;
}

QWidget* CTreeCtrl::GetViewport() const {
    return m_pTree ? m_pTree->viewport() : nullptr;
}

// --- Items ----------------------------------------------------------------

HTREEITEM CTreeCtrl::InsertItem(const std::string& text, HTREEITEM hParent,
                                HTREEITEM hInsertAfter) {
    return InsertItem(text, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(const std::string& text, int nImage, int nSelectedImage,
                                HTREEITEM hParent, HTREEITEM hInsertAfter) {
    if (!m_pTree) return nullptr;
    // A null or TVI_ROOT parent means the top level; any other handle must be valid.
    QTreeWidgetItem* parent =
        hParent == TVI_ROOT || !hParent ? m_pTree->invisibleRootItem() : Item(hParent);
    if (!parent) return nullptr;
    auto* item = new CTreeItem(m_pTree->m_live);
    item->setText(0, QString::fromStdString(text));
    item->setData(0, kDataRole, QVariant::fromValue<qulonglong>(0));
    item->setData(0, kImageRole, nImage);
    item->setData(0, kSelectedImageRole, nSelectedImage);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // By default the item goes last, which also covers TVI_LAST and a sibling under another
    // parent.
    int at = parent->childCount();
    if (hInsertAfter == TVI_FIRST) {
        at = 0;
    } else if (hInsertAfter == TVI_SORT) {
        // The item goes after every sibling whose text is less than or equal to it ignoring case,
        // so equal names keep their insertion order: inserting "beta" among "Alpha", "Beta",
        // "gamma" puts it at index 2.
        QString t = item->text(0);
        at = 0;
        while (at < parent->childCount() &&
               QString::compare(parent->child(at)->text(0), t, Qt::CaseInsensitive) <= 0)
            ++at;
    } else if (hInsertAfter != TVI_LAST && hInsertAfter && Item(hInsertAfter)->parent() == parent) {
        at = parent->indexOfChild(Item(hInsertAfter)) + 1;
    } else if (hInsertAfter != TVI_LAST && hInsertAfter && parent == m_pTree->invisibleRootItem() &&
               !Item(hInsertAfter)->parent()) {
        at = m_pTree->indexOfTopLevelItem(Item(hInsertAfter)) + 1;
    }
    parent->insertChild(at, item);
    // The icon is derived only now, since GetShownImage needs the item in the tree for the handle
    // to be valid.
    UpdateImage(item->Handle());
    return item->Handle();
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) {
    if (hItem == TVI_ROOT) return DeleteAllItems();
    if (!Valid(hItem)) return FALSE;
    // The drop target is cleared when it is the deleted item or lies below it, so no stale drop
    // handle is kept or painted.
    if (m_hDrop && (m_hDrop == hItem || [&] {
            for (QTreeWidgetItem* p = Item(m_hDrop)->parent(); p; p = p->parent())
                if (p == Item(hItem)) return true;
            return false;
        }()))
        SelectDropTarget(nullptr);
    m_hPressed = nullptr;  // a drag cannot start from an item that went
    m_bDragArmed = false;
    // An open editor is cancelled first, so its end notification runs while the item still exists.
    if (m_hEditing) EndEditLabelNow(TRUE);
    // Deleting the item deletes its children too, each unregistering from LiveItems, so all their
    // handles turn invalid.
    delete Item(hItem);
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
    if (!m_pTree) return FALSE;
    if (m_hEditing) EndEditLabelNow(TRUE);
    SelectDropTarget(nullptr);
    m_hPressed = nullptr;
    m_bDragArmed = false;
    m_pTree->clear();
    return TRUE;
}

UINT CTreeCtrl::GetCount() const {
    if (!m_pTree) return 0;
    UINT n = 0;
    // Counts items at every depth, collapsed or not, by walking the whole tree on each call.
    for (QTreeWidgetItemIterator it(m_pTree); *it; ++it) ++n;
    return n;
}

HTREEITEM CTreeCtrl::GetRootItem() const {
    return m_pTree && m_pTree->topLevelItemCount() ? H(m_pTree->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const {
    if (hItem == TVI_ROOT) return GetRootItem();
    return Valid(hItem) && Item(hItem)->childCount() ? H(Item(hItem)->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const {
    if (!Valid(hItem)) return nullptr;
    QTreeWidgetItem* parent =
        Item(hItem)->parent() ? Item(hItem)->parent() : m_pTree->invisibleRootItem();
    int i = parent->indexOfChild(Item(hItem));
    return i + 1 < parent->childCount() ? H(parent->child(i + 1)) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const {
    if (!Valid(hItem)) return nullptr;
    QTreeWidgetItem* parent =
        Item(hItem)->parent() ? Item(hItem)->parent() : m_pTree->invisibleRootItem();
    int i = parent->indexOfChild(Item(hItem));
    return i > 0 ? H(parent->child(i - 1)) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const {
    return Valid(hItem) ? H(Item(hItem)->parent()) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const {
    switch (nCode) {
        case TVGN_ROOT:
            return GetRootItem();
        case TVGN_NEXT:
            return GetNextSiblingItem(hItem);
        case TVGN_PREVIOUS:
            return GetPrevSiblingItem(hItem);
        case TVGN_PARENT:
            return GetParentItem(hItem);
        case TVGN_CHILD:
            return GetChildItem(hItem);
        case TVGN_DROPHILITE:
            return m_hDrop;
        case TVGN_CARET:
            return GetSelectedItem();
        default:
            return nullptr;
    }
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
    return H(Selected());
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
    return Valid(hItem) && Item(hItem)->childCount() > 0;
}

bool CTreeCtrl::ExpandParents(HTREEITEM hItem) {
    // Outermost first, each expansion announced; a handler that fills the
    // folder again may delete the item itself, which then cannot be shown.
    for (;;) {
        if (!Valid(hItem)) return false;
        // Finds the outermost collapsed ancestor and opens it; the expansion's notification may
        // change the tree, so each round starts again from the handle. Example: with A above B
        // above C and A and B collapsed, the first round opens A, the second B, and the third
        // returns true.
        QTreeWidgetItem* closed = nullptr;
        for (QTreeWidgetItem* p = Item(hItem)->parent(); p; p = p->parent())
            if (!p->isExpanded()) closed = p;
        if (!closed) return true;
        closed->setExpanded(true);
    }
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) {
    if (!m_pTree || (hItem && !Valid(hItem))) return FALSE;
    // A selection made by calling here is reported with TVC_UNKNOWN.
    m_nAction = TVC_UNKNOWN;
    if (hItem) {
        // The view would open the folders itself while making the item current.
        if (!ExpandParents(hItem)) return FALSE;
        m_pTree->setCurrentItem(Item(hItem));
    } else {
        m_pTree->setCurrentItem(nullptr);
        m_pTree->clearSelection();
    }
    return TRUE;
}

BOOL CTreeCtrl::SelectDropTarget(HTREEITEM hItem) {
    if (!m_pTree || (hItem && !Valid(hItem))) return FALSE;
    // The control and the widget each keep the drop target; the widget's copy is what the delegate
    // paints, and the viewport update repaints both the old and the new row.
    m_hDrop = hItem;
    m_pTree->m_hDrop = hItem;
    m_pTree->viewport()->update();
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) {
    // ExpandParents also checks the handle, so an invalid one returns FALSE before the widget is
    // used.
    if (!ExpandParents(hItem)) return FALSE;
    m_pTree->scrollToItem(Item(hItem));
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) {
    if (!Valid(hItem)) return FALSE;
    switch (nCode) {
        case TVE_EXPAND:
            Item(hItem)->setExpanded(true);
            return TRUE;
        case TVE_COLLAPSE:
            Item(hItem)->setExpanded(false);
            return TRUE;
        case TVE_TOGGLE:
            Item(hItem)->setExpanded(!Item(hItem)->isExpanded());
            return TRUE;
        default:
            return FALSE;
    }
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const {
    if (!Valid(hItem)) return 0;
    UINT s = 0;
    if (Item(hItem)->isExpanded()) s |= TVIS_EXPANDED;
    // The item counts as selected only when it is the current item and also selected, as
    // Selected() decides.
    if (Item(hItem) == Selected()) s |= TVIS_SELECTED;
    if (hItem == m_hDrop) s |= TVIS_DROPHILITED;
    return s & nStateMask;
}

std::string CTreeCtrl::GetItemText(HTREEITEM hItem) const {
    return Valid(hItem) ? Item(hItem)->text(0).toStdString() : std::string();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, const std::string& text) {
    if (!Valid(hItem)) return FALSE;
    Item(hItem)->setText(0, QString::fromStdString(text));
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
    return Valid(hItem) ? ItemData(Item(hItem)) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
    if (!Valid(hItem)) return FALSE;
    Item(hItem)->setData(0, kDataRole, QVariant::fromValue<qulonglong>(dwData));
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
    if (!Valid(hItem)) return FALSE;
    nImage = Item(hItem)->data(0, kImageRole).toInt();
    nSelectedImage = Item(hItem)->data(0, kSelectedImageRole).toInt();
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
    if (!Valid(hItem)) return FALSE;
    Item(hItem)->setData(0, kImageRole, nImage);
    Item(hItem)->setData(0, kSelectedImageRole, nSelectedImage);
    UpdateImage(hItem);
    return TRUE;
}

int CTreeCtrl::GetShownImage(HTREEITEM hItem) const {
    if (!Valid(hItem)) return -1;
    bool selected = Item(hItem) == Selected();
    int image = Item(hItem)->data(0, selected ? kSelectedImageRole : kImageRole).toInt();
    // A callback image is asked for through TVN_GETDISPINFO with the item's expanded and selected
    // state, and the handler's iImage or iSelectedImage is used as returned.
    if (image == I_IMAGECALLBACK) {
        NMTVDISPINFO di;
        di.hItem = hItem;
        di.lParam = static_cast<LPARAM>(ItemData(Item(hItem)));
        di.state = (Item(hItem)->isExpanded() ? TVIS_EXPANDED : 0) | (selected ? TVIS_SELECTED : 0);
        // The handler is a non-const virtual, while reading the shown image is const.
        const_cast<CTreeCtrl*>(this)->OnGetDispInfo(&di);
        image = selected ? di.iSelectedImage : di.iImage;
    }
    return image;
}

void CTreeCtrl::UpdateImage(HTREEITEM hItem) {
    if (!Valid(hItem)) return;
    // Without an image list, or when GetImage gives a null pixmap, the icon is removed.
    QPixmap pm = m_pImages ? m_pImages->GetImage(GetShownImage(hItem)) : QPixmap();
    Item(hItem)->setIcon(0, pm.isNull() ? QIcon() : QIcon(pm));
}

void CTreeCtrl::UpdateImages(HTREEITEM hItem) {
    UpdateImage(hItem);
    // Recurses through the whole subtree, one level of calls per level of the tree.
    for (int i = 0; i < Item(hItem)->childCount(); ++i) UpdateImages(H(Item(hItem)->child(i)));
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    // Only the normal image list is kept; any other type returns nullptr and changes nothing.
    if (nImageListType != TVSIL_NORMAL) return nullptr;
    CImageList* old = m_pImages;
    m_pImages = pImageList;
    if (m_pTree) {
        // The icon size follows the list, then every item's icon is rebuilt from its stored
        // indexes.
        if (m_pImages && m_pImages->IsCreated()) m_pTree->setIconSize(m_pImages->GetImageSize());
        for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
            UpdateImages(H(m_pTree->topLevelItem(i)));
    }
    return old;
}

CImageList* CTreeCtrl::GetImageList(int nImageListType) const {
    return nImageListType == TVSIL_NORMAL ? m_pImages : nullptr;
}

BOOL CTreeCtrl::SortChildrenCB(HTREEITEM hParent, PFNTVCOMPARE pfnCompare, LPARAM lParamSort) {
    if (!pfnCompare) return FALSE;
    return SortChildren(hParent, [pfnCompare, lParamSort](DWORD_PTR a, DWORD_PTR b) {
        return pfnCompare(static_cast<LPARAM>(a), static_cast<LPARAM>(b), lParamSort);
    });
}

BOOL CTreeCtrl::SortChildren(HTREEITEM hParent,
                             const std::function<int(DWORD_PTR, DWORD_PTR)>& compare) {
    if (!m_pTree || !compare) return FALSE;
    QTreeWidgetItem* parent =
        hParent == TVI_ROOT || !hParent ? m_pTree->invisibleRootItem() : Item(hParent);
    if (!parent) return FALSE;
    // operator< reaches the comparison only through this global, which is set for the sort alone;
    // the previous value is restored, so a sort started inside a compare callback leaves the outer
    // one working.
    const auto* saved = g_sortCompare;
    g_sortCompare = &compare;
    // Only the direct children are reordered; their subtrees move with them.
    parent->sortChildren(0, Qt::AscendingOrder);
    g_sortCompare = saved;
    return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(QPoint pt, UINT* pFlags) const {
    if (pFlags) *pFlags = TVHT_NOWHERE;
    if (!m_pTree) return nullptr;
    // Regions are taken left to right: left of the row is indent, then the icon, then the label up
    // to the text's end, then the rest of the row. Example: with no icon and a label ending at
    // 104, a point at x = 120 gives TVHT_ONITEMRIGHT.
    QTreeWidgetItem* item = m_pTree->itemAt(pt);
    if (!item) return nullptr;
    QRect icon, label;
    m_pTree->Parts(item, icon, label);
    QRect row = m_pTree->visualItemRect(item);
    UINT f;
    if (pt.x() < row.left())
        f = TVHT_ONITEMINDENT;
    else if (icon.contains(pt))
        f = TVHT_ONITEMICON;
    else if (pt.x() <= label.right())
        f = TVHT_ONITEMLABEL;
    else
        f = TVHT_ONITEMRIGHT;
    if (pFlags) *pFlags = f;
    return H(item);
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, QRect* lpRect, BOOL bTextOnly) const {
    if (!Valid(hItem) || !lpRect) return FALSE;
    QRect icon, label;
    m_pTree->Parts(Item(hItem), icon, label);
    *lpRect = bTextOnly ? label : m_pTree->visualItemRect(Item(hItem));
    return TRUE;
}

// --- Rename in place --------------------------------------------------------

QLineEdit* CTreeCtrl::EditLabel(HTREEITEM hItem) {
    // Editing needs the TVS_EDITLABELS style, and a nonzero reply to TVN_BEGINLABELEDIT vetoes it.
    if (!Valid(hItem) || !(m_dwStyle & TVS_EDITLABELS)) return nullptr;
    // A label already being edited is cancelled first.
    if (m_hEditing) EndEditLabelNow(TRUE);
    NMTVDISPINFO di;
    di.hItem = hItem;
    di.lParam = static_cast<LPARAM>(ItemData(Item(hItem)));
    std::string text = GetItemText(hItem);
    di.pszText = text.c_str();
    if (OnBeginLabelEdit(&di)) return nullptr;
    m_hEditing = hItem;
    // The item is made editable only around editItem, which opens no editor for an item without
    // the flag, and the flag is taken off right after.
    Item(hItem)->setFlags(Item(hItem)->flags() | Qt::ItemIsEditable);
    m_pTree->scrollToItem(Item(hItem));
    m_pTree->editItem(Item(hItem), 0);
    Item(hItem)->setFlags(Item(hItem)->flags() & ~Qt::ItemIsEditable);
    // When editItem left no line edit, the edit state is dropped and nullptr returned.
    if (!m_pDelegate->m_editor) {
        m_hEditing = nullptr;
        return nullptr;
    }
    return m_pDelegate->m_editor;
}

QLineEdit* CTreeCtrl::GetEditControl() const {
    return m_hEditing && m_pDelegate ? m_pDelegate->m_editor.data() : nullptr;
}

BOOL CTreeCtrl::EndEditLabelNow(BOOL bCancel) {
    QLineEdit* e = GetEditControl();
    if (!e) return FALSE;
    // Committing runs setModelData, which reports the text through LabelEdited, and the close then
    // shuts the editor; when cancelling only the close is sent, and its RevertModelCache hint
    // reaches LabelEdited with no text.
    if (!bCancel) emit m_pDelegate->commitData(e);
    emit m_pDelegate->closeEditor(
        e, bCancel ? QAbstractItemDelegate::RevertModelCache : QAbstractItemDelegate::NoHint);
    return TRUE;
}

void CTreeCtrl::LabelEdited(const QString* text) {
    HTREEITEM item = m_hEditing;
    m_hEditing = nullptr;  // one end per edit, however the editor closes
    // The item may have gone while the editor was open.
    if (!Valid(item)) return;
    NMTVDISPINFO di;
    di.hItem = item;
    di.lParam = static_cast<LPARAM>(ItemData(Item(item)));
    // The UTF-8 copy lives until the handler returns, so pszText stays valid for the call.
    std::string utf8 = text ? text->toStdString() : std::string();
    di.pszText = text ? utf8.c_str() : nullptr;
    // The text is set only when the handler returns nonzero, a text was given, and the item still
    // exists after the handler ran.
    if (OnEndLabelEdit(&di) && text && Valid(item)) Item(item)->setText(0, *text);
}

// --- Dragging ----------------------------------------------------------------

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM hItem) {
    if (!Valid(hItem)) return nullptr;
    QPixmap icon = m_pImages ? m_pImages->GetImage(GetShownImage(hItem)) : QPixmap();
    QFontMetrics fm(m_pTree->font());
    QString text = Item(hItem)->text(0);
    // The image is the icon, a 4-pixel gap and the label, as tall as the taller of the two: a 16
    // by 16 icon with a 50-pixel label in a 14-pixel font gives 70 by 16.
    int w = icon.width() + 4 + fm.horizontalAdvance(text);
    int h = std::max(icon.height(), fm.height());
    QPixmap img(w, h);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        if (!icon.isNull()) p.drawPixmap(0, (h - icon.height()) / 2, icon);
        p.setFont(m_pTree->font());
        p.setPen(m_pTree->palette().color(QPalette::Text));
        p.drawText(QRect(icon.width() + 4, 0, w, h), Qt::AlignVCenter | Qt::AlignLeft, text);
    }
    // The new list holds the one image and is handed to the caller; nothing here keeps it.
    auto* list = new CImageList;
    list->Create(w, h);
    list->Add(img);
    return list;
}

// --- Handlers ---------------------------------------------------------------

void CTreeCtrl::OnLButtonDown(UINT, QPoint) {
    Default();
}

void CTreeCtrl::OnLButtonUp(UINT, QPoint) {
    Default();
}

void CTreeCtrl::OnMouseMove(UINT nFlags, QPoint) {
    // Default is called only for moves without the left button held.
    if (!(nFlags & MK_LBUTTON)) Default();
}

void CTreeCtrl::OnLButtonDblClk(UINT, QPoint) {
    Default();
    NMHDR hdr;
    SendNotify(hdr, NM_DBLCLK);
}

void CTreeCtrl::OnRButtonDown(UINT, QPoint) {
    NMHDR hdr;
    SendNotify(hdr, NM_RCLICK);
}

void CTreeCtrl::OnKeyDown(UINT, UINT, UINT) {
    Default();
}

// The context-menu key arrives here with the bottom-left corner of the selected item's label, or a
// null point when nothing is selected; this version does nothing.
void CTreeCtrl::OnContextMenu(QPoint) {}

void CTreeCtrl::OnSelChanged(NMTREEVIEW* pNMTreeView) {
    SendNotify(pNMTreeView->hdr, TVN_SELCHANGED);
}

void CTreeCtrl::OnItemExpanded(NMTREEVIEW* pNMTreeView) {
    SendNotify(pNMTreeView->hdr, TVN_ITEMEXPANDED);
}

void CTreeCtrl::OnBeginDrag(NMTREEVIEW* pNMTreeView) {
    SendNotify(pNMTreeView->hdr, TVN_BEGINDRAG);
}

void CTreeCtrl::OnGetDispInfo(NMTVDISPINFO* pDispInfo) {
    SendNotify(pDispInfo->hdr, TVN_GETDISPINFO);
}

BOOL CTreeCtrl::OnBeginLabelEdit(NMTVDISPINFO* pDispInfo) {
    // A nonzero reply to TVN_BEGINLABELEDIT cancels the edit; for TVN_ENDLABELEDIT a nonzero reply
    // accepts the new text.
    return SendNotify(pDispInfo->hdr, TVN_BEGINLABELEDIT) != 0;
}

BOOL CTreeCtrl::OnEndLabelEdit(NMTVDISPINFO* pDispInfo) {
    return SendNotify(pDispInfo->hdr, TVN_ENDLABELEDIT) != 0;
}

bool CTreeCtrl::FilterEvent(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            break;
        default:
            return false;  // also what arrives while the widgets are torn down
    }
    auto* filter = static_cast<CTreeEventFilter*>(m_pFilter);
    // While forward re-sends the event to the widget, the re-sent copy passes straight through
    // here.
    if (!m_pTree || filter->m_bForwarding) return false;
    bool onViewport = watched == m_pTree->viewport();
    bool onTree = watched == m_pTree;
    // Runs the control's own handling now, with the action it stands for.
    auto forward = [&](UINT action) {
        // m_bDefault is cleared before each handler; only when it is set afterwards is the event
        // re-sent to the widget, with m_nAction set so selection and expand notifications raised
        // during that handling carry mouse or keyboard.
        if (!m_bDefault) return;
        m_nAction = action;
        filter->m_bForwarding = true;
        QCoreApplication::sendEvent(watched, event);
        filter->m_bForwarding = false;
        m_nAction = TVC_UNKNOWN;
    };
    m_bDefault = false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            if (!onViewport) return false;
            auto* me = static_cast<QMouseEvent*>(event);
            UINT flags = MouseKeyFlags(me->buttons(), me->modifiers());
            if (me->button() == Qt::LeftButton) {
                OnLButtonDown(flags, Pos(event));
                // The pressed item and point are kept only when the press goes on to the widget,
                // arming a drag; a press on empty space arms nothing.
                if (m_bDefault) {
                    m_hPressed = H(m_pTree->itemAt(Pos(event)));
                    m_ptPressed = Pos(event);
                    m_bDragArmed = m_hPressed != nullptr;
                }
                forward(TVC_BYMOUSE);
            } else if (me->button() == Qt::RightButton) {
                // A right press is only announced, never forwarded, so it does not move the
                // widget's selection.
                OnRButtonDown(flags, Pos(event));
            } else {
                return false;
            }
            // The original event is consumed; the widget sees it only through forward.
            return true;
        }
        case QEvent::MouseMove: {
            if (!onViewport) return false;
            auto* me = static_cast<QMouseEvent*>(event);
            UINT flags = MouseKeyFlags(me->buttons(), me->modifiers());
            if (m_bDragArmed && (flags & MK_LBUTTON) &&
                (Pos(event) - m_ptPressed).manhattanLength() >= QApplication::startDragDistance()) {
                m_bDragArmed = false;
                NMTREEVIEW nm;
                nm.action = TVC_BYMOUSE;
                nm.itemNew = m_hPressed;
                nm.lParamNew = static_cast<LPARAM>(ItemData(Item(m_hPressed)));
                nm.ptDrag = m_ptPressed;
                OnBeginDrag(&nm);
            }
            // Reset after the drag notification so only OnMouseMove decides whether the move is
            // forwarded.
            m_bDefault = false;
            OnMouseMove(flags, Pos(event));
            forward(TVC_BYMOUSE);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            if (!onViewport) return false;
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() != Qt::LeftButton) return false;
            m_bDragArmed = false;
            m_hPressed = nullptr;
            OnLButtonUp(MouseKeyFlags(me->buttons(), me->modifiers()), Pos(event));
            forward(TVC_BYMOUSE);
            return true;
        }
        case QEvent::MouseButtonDblClick: {
            if (!onViewport) return false;
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() != Qt::LeftButton) return false;
            OnLButtonDblClk(MouseKeyFlags(me->buttons(), me->modifiers()), Pos(event));
            forward(TVC_BYMOUSE);
            return true;
        }
        case QEvent::KeyPress: {
            // Keys are watched on the tree, not the viewport, and are left to the editor while a
            // label is being edited.
            if (!onTree || GetEditControl()) return false;
            auto* ke = static_cast<QKeyEvent*>(event);
            if (IsContextMenuKey(ke->key(), ke->modifiers())) {
                QRect r;
                HTREEITEM selected = H(Selected());
                OnContextMenu(selected && GetItemRect(selected, &r, TRUE) ? r.bottomLeft()
                                                                          : QPoint());
                return true;
            }
            UINT vk = VirtualKeyFromQt(ke->key());
            // Keys with no virtual-key code go to the widget untouched.
            if (!vk) return false;
            OnKeyDown(vk, 1, 0);
            forward(TVC_BYKEYBOARD);
            return true;
        }
        default:
            return false;
    }
}
