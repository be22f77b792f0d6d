/*
 * Implements a list control on Qt: a QStackedWidget holds a QTreeView for the report style and a
 * QListView for the other styles. Both show one CListItemModel through one QItemSelectionModel, so
 * a style switch keeps the items, selection and current item. Mouse, key and focus events of both
 * views and viewports pass through CListEventFilter into FilterEvent, which calls the handler
 * methods and passes an event on to the view only when m_bDefault is true after the handler.
 * Selection, current-item and header signals become notifications sent through SendNotify.
 * m_bQuiet and m_bMovingBack mute those signals while the code itself changes rows or columns.
 */
#include "platform/ui/controls/list_ctrl.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStyleOptionHeader>
#include <QTreeView>
#include <algorithm>
#include <cmath>

#include "platform/core/message_queue.h"
#include "platform/ui/controls/empty_focus_mark.h"
#include "platform/ui/controls/image_list.h"
#include "platform/ui/controls/list_header.h"
#include "platform/ui/controls/list_item_delegate.h"
#include "platform/ui/controls/list_item_model.h"
#include "platform/ui/windows/keys.h"

class CListEventFilter : public QObject {
public:
    // The owner deletes this filter in its destructor, so the pointer does not outlive it.
    explicit CListEventFilter(CListCtrl* owner) : m_owner(owner) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        return m_owner->FilterEvent(watched, event);
    }

private:
    CListCtrl* m_owner;
};

namespace {

// For mouse events only: the point in the watched widget's coordinates, here the viewport's.
QPoint Pos(QEvent* e) {
    return static_cast<QMouseEvent*>(e)->position().toPoint();
}

}  // namespace

CListCtrl::CListCtrl() = default;

CListCtrl::~CListCtrl() {
    // The widgets belong to their Qt parent and may outlive this object.
    if (GetWidget() && m_pHeader) {
        // The header may outlive this object, and both callbacks capture this, so they are cleared
        // to keep a later drag or resize from calling into a destroyed control.
        m_pHeader->m_onEndDrag = nullptr;
        m_pHeader->m_onEndTrack = nullptr;
    }
    delete m_pFilter;  // the context of every connection: they go with it
}

QWidget* CListCtrl::Create(DWORD dwStyle, QWidget* pParent, int nID) {
    // A second Create returns the widget already made and leaves the style as it was.
    if (GetWidget()) return GetWidget();
    m_dwStyle = dwStyle;
    m_pStack = new QStackedWidget(pParent);
    m_pModel = new CListItemModel(m_pStack);
    // One selection model for both views, so selection and current item carry over when the style
    // changes.
    m_pSelection = new QItemSelectionModel(m_pModel, m_pStack);

    m_pReport = new QTreeView(m_pStack);
    m_pHeader = new CListHeader(m_pReport);
    m_pReport->setHeader(m_pHeader);
    m_pReport->setModel(m_pModel);
    m_pReport->setSelectionModel(m_pSelection);
    m_pReport->setRootIsDecorated(false);
    m_pReport->setItemsExpandable(false);
    m_pReport->setUniformRowHeights(true);
    m_pReport->setAllColumnsShowFocus(true);
    m_pReport->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pReport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pReport->setTextElideMode(Qt::ElideRight);
    if (dwStyle & LVS_NOCOLUMNHEADER) m_pReport->setHeaderHidden(true);
    m_pReportDelegate = new CListItemDelegate(false, m_pReport);
    m_pReport->setItemDelegate(m_pReportDelegate);

    // Both views get the mark, so an empty list shows its focus in every style.
    CEmptyFocusMark::Attach(m_pReport);
    m_pIcons = new QListView(m_pStack);
    CEmptyFocusMark::Attach(m_pIcons);
    m_pIcons->setModel(m_pModel);
    m_pIcons->setSelectionModel(m_pSelection);
    m_pIcons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // An item of the icon and list styles is its whole row, as in the
    // report style: the styles share one selection.
    m_pIcons->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pIcons->setMovement(QListView::Static);
    m_pIcons->setResizeMode(QListView::Adjust);
    m_pIcons->setWrapping(true);
    m_pIconDelegate = new CListItemDelegate(true, m_pIcons);
    m_pIcons->setItemDelegate(m_pIconDelegate);

    m_pStack->addWidget(m_pReport);
    m_pStack->addWidget(m_pIcons);

    auto* filter = new CListEventFilter(this);
    m_pFilter = filter;
    // Every connection below has the filter as its context, so deleting it in the destructor
    // disconnects them all.
    QObject* ctx = filter;
    // Mouse events arrive at a viewport, keys and focus at the view itself, so both are watched.
    for (QWidget* w : {static_cast<QWidget*>(m_pReport), m_pReport->viewport(),
                       static_cast<QWidget*>(m_pIcons), m_pIcons->viewport()})
        w->installEventFilter(filter);

    QObject::connect(m_pHeader, &QHeaderView::sectionClicked, ctx,
                     [this](int logical) { OnColumnClick(logical); });
    // If the owner answers HDN_ENDDRAG with a nonzero value, the column goes back to its former
    // visual position; m_bMovingBack keeps that move from running this handler again.
    m_pHeader->m_onEndDrag = [this](int logical, int from, int) {
        if (m_bMovingBack) return;
        if (OnHeaderEndDrag(logical)) {
            m_bMovingBack = true;
            m_pHeader->moveSection(m_pHeader->visualIndex(logical), from);
            m_bMovingBack = false;
        }
    };
    m_pHeader->m_onEndTrack = [this](int logical) {
        // Reports the width the section has once the user stops resizing it.
        OnHeaderEndTrack(logical, m_pHeader->sectionSize(logical));
    };
    QObject::connect(m_pSelection, &QItemSelectionModel::selectionChanged, ctx,
                     [this](const QItemSelection& selected, const QItemSelection& deselected) {
                         // m_bQuiet is set while items are deleted, so removed rows send no
                         // LVN_ITEMCHANGED.
                         if (m_bQuiet) return;
                         // With row selection a row appears once per column among the indexes;
                         // collecting distinct rows notifies each once, so selecting a row of a
                         // three-column report sends one notification.
                         QList<int> rows;
                         for (const QModelIndex& i : selected.indexes())
                             if (!rows.contains(i.row())) rows.push_back(i.row());
                         for (const QModelIndex& i : deselected.indexes())
                             if (!rows.contains(i.row())) rows.push_back(i.row());
                         for (int r : rows) NotifyStateChange(r, LVIS_SELECTED);
                     });
    QObject::connect(m_pSelection, &QItemSelectionModel::currentChanged, ctx,
                     [this](const QModelIndex& cur, const QModelIndex& prev) {
                         if (m_bQuiet) return;
                         // Only a change of row counts: moving between columns of one row sends
                         // nothing, and an invalid index has row -1, which NotifyStateChange
                         // ignores.
                         if (prev.isValid() && prev.row() != cur.row())
                             NotifyStateChange(prev.row(), LVIS_FOCUSED);
                         if (cur.isValid() && prev.row() != cur.row())
                             NotifyStateChange(cur.row(), LVIS_FOCUSED);
                     });

    // The control's window takes the focus (a label's buddy, GotoDlgCtrl)
    // and hands it to the view; as a focus proxy it is no tab stop itself.
    m_pStack->setFocusPolicy(Qt::StrongFocus);
    // The widget is attached first; ApplyStyle then picks the view the style asks for and makes it
    // the focus proxy.
    AttachWidget(m_pStack, nID, nullptr);
    ApplyStyle();
    ApplyImageLists();
    return m_pStack;
}

void CListCtrl::ConnectNotifications(CDlgNotifier& notifier) {
    m_pNotifier = &notifier;
}

LRESULT CListCtrl::SendNotify(NMHDR& hdr, UINT code) const {
    return CDlgNotifier::SendNotify(m_pNotifier, m_hNotify, GetSafeHwnd(), GetDlgCtrlID(), hdr,
                                    code);
}

void CListCtrl::NotifyStateChange(int nItem, UINT changed) {
    if (nItem < 0 || nItem >= GetItemCount()) return;
    NMLISTVIEW nm;
    nm.iItem = nItem;
    nm.uChanged = LVIF_STATE;
    // The signal comes after the change, so the old state is the new one with the changed bit
    // flipped: a row just selected and already focused has new state SELECTED|FOCUSED and old
    // state FOCUSED.
    nm.uNewState = GetItemState(nItem, LVIS_SELECTED | LVIS_FOCUSED);
    nm.uOldState = nm.uNewState ^ changed;
    nm.lParam = static_cast<LPARAM>(GetItemData(nItem));
    SendNotify(nm.hdr, LVN_ITEMCHANGED);
}

// --- Styles ---------------------------------------------------------------

void CListCtrl::ModifyStyle(DWORD dwRemove, DWORD dwAdd) {
    m_dwStyle = (m_dwStyle & ~dwRemove) | dwAdd;
    ApplyStyle();
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwExStyle) {
    DWORD old = m_dwExStyle;
    m_dwExStyle = dwExStyle;
    ApplyStyle();
    return old;
}

void CListCtrl::ApplyStyle() {
    if (!m_pStack) return;
    // LVS_SINGLESEL allows one selected item; otherwise Shift and Ctrl extend the selection.
    auto mode = (m_dwStyle & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                            : QAbstractItemView::ExtendedSelection;
    m_pReport->setSelectionMode(mode);
    m_pIcons->setSelectionMode(mode);
    m_pHeader->setSectionsMovable((m_dwExStyle & LVS_EX_HEADERDRAGDROP) != 0);
    m_pHeader->setFirstSectionMovable(true);  // a list's first column moves like any other
    m_pHeader->setSectionsClickable(true);
    DWORD type = m_dwStyle & LVS_TYPEMASK;
    // Read before the page changes, since the view that is hidden loses the focus.
    bool hadFocus = m_pStack->currentWidget() && m_pStack->currentWidget()->hasFocus();
    if (type == LVS_REPORT) {
        m_pStack->setCurrentWidget(m_pReport);
    } else {
        m_pIconDelegate->SetLarge(type == LVS_ICON);
        if (type == LVS_ICON) {
            m_pIcons->setViewMode(QListView::IconMode);
            m_pIcons->setFlow(QListView::LeftToRight);
            m_pIcons->setGridSize(QSize());
        } else {
            m_pIcons->setViewMode(QListView::ListMode);
            // LVS_LIST fills columns top to bottom and wraps to the next column; any other
            // non-report, non-icon style lays items out in rows.
            m_pIcons->setFlow(type == LVS_LIST ? QListView::TopToBottom : QListView::LeftToRight);
            m_pIcons->setGridSize(QSize());
        }
        m_pIcons->setMovement(QListView::Static);
        m_pIcons->setWrapping(true);
        m_pIcons->setResizeMode(QListView::Adjust);
        m_pStack->setCurrentWidget(m_pIcons);
        // The icon view uses the normal or the small image list depending on the style, so the
        // lists are applied again.
        ApplyImageLists();
        if (type == LVS_LIST) SetListColumnWidth(m_nListColumnWidth);
    }
    // The focus proxy follows the shown view, so focus given to the stack lands in it.
    m_pStack->setFocusProxy(m_pStack->currentWidget());
    if (hadFocus) m_pStack->currentWidget()->setFocus();
    // Keeps the current item in sight after the layout change.
    if (QModelIndex cur = m_pSelection->currentIndex(); cur.isValid())
        GetCurrentView()->scrollTo(cur);
}

void CListCtrl::ApplyImageLists() {
    if (!m_pStack) return;
    bool large = (m_dwStyle & LVS_TYPEMASK) == LVS_ICON;
    m_pReportDelegate->SetImageLists(m_pSmall, m_pState);
    m_pIconDelegate->SetImageLists(large ? m_pNormal : m_pSmall, m_pState);
    // Without a created list the icon sizes fall back to 16 and 32 pixels.
    QSize small = m_pSmall && m_pSmall->IsCreated() ? m_pSmall->GetImageSize() : QSize(16, 16);
    QSize normal = m_pNormal && m_pNormal->IsCreated() ? m_pNormal->GetImageSize() : QSize(32, 32);
    m_pReport->setIconSize(small);
    m_pIcons->setIconSize(large ? normal : small);
    // Lays the items out again at once for the new icon size.
    m_pReport->doItemsLayout();
    m_pIcons->doItemsLayout();
    m_pReport->viewport()->update();
    m_pIcons->viewport()->update();
}

QAbstractItemView* CListCtrl::GetCurrentView() const {
    if (!m_pStack) return nullptr;
    // Chosen from the style bits; ApplyStyle keeps the stack's shown page in step with them.
    return (m_dwStyle & LVS_TYPEMASK) == LVS_REPORT ? static_cast<QAbstractItemView*>(m_pReport)
                                                    : m_pIcons;
}

QWidget* CListCtrl::GetViewport() const {
    QAbstractItemView* v = GetCurrentView();
    return v ? v->viewport() : nullptr;
}

// --- Columns --------------------------------------------------------------

int CListCtrl::InsertColumn(int nCol, const std::string& heading, int nFormat, int nWidth,
                            int nSubItem) {
    if (!m_pModel) return -1;
    int at = m_pModel->InsertColumn(nCol, heading, nFormat, nSubItem);
    // A negative width leaves the header's default width.
    if (nWidth >= 0) m_pHeader->resizeSection(at, nWidth);
    return at;
}

BOOL CListCtrl::DeleteColumn(int nCol) {
    return m_pModel && m_pModel->DeleteColumn(nCol);
}

int CListCtrl::GetColumnCount() const {
    if (!m_pModel) return 0;
    // While column 0 has no sub-item the list reports no columns, whatever the model's column
    // count.
    return m_pModel->GetColumnSubItem(0) < 0 ? 0 : m_pModel->columnCount();
}

std::string CListCtrl::GetColumnHeading(int nCol) const {
    return m_pModel ? m_pModel->GetColumnHeading(nCol) : std::string();
}

int CListCtrl::GetColumnSubItem(int nCol) const {
    return m_pModel ? m_pModel->GetColumnSubItem(nCol) : -1;
}

int CListCtrl::GetColumnWidth(int nCol) const {
    // In the list style column 0 is the stored list column width, not a header section.
    if ((m_dwStyle & LVS_TYPEMASK) == LVS_LIST && nCol == 0) return m_nListColumnWidth;
    if (nCol < 0 || nCol >= GetColumnCount()) return 0;
    return m_pHeader->sectionSize(nCol);
}

void CListCtrl::SetListColumnWidth(int cx) {
    // A negative width counts as 0, and 0 clears the grid so that items size themselves.
    m_nListColumnWidth = std::max(0, cx);
    if (!m_pStack || (m_dwStyle & LVS_TYPEMASK) != LVS_LIST) return;
    QFontMetrics fm(m_pIcons->font());
    // The grid row is the taller of the font and the icons plus 2: a font 15 high with 16-pixel
    // icons gives 18.
    int h = std::max(fm.height(), m_pIcons->iconSize().height()) + 2;
    m_pIcons->setGridSize(m_nListColumnWidth > 0 ? QSize(m_nListColumnWidth, h) : QSize());
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    if (!m_pStack) return FALSE;
    if ((m_dwStyle & LVS_TYPEMASK) == LVS_LIST) {
        if (nCol != 0) return FALSE;
        SetListColumnWidth(cx);
        return TRUE;
    }
    // Only the last column can stretch; any other column given this value falls to the checks
    // below.
    if (cx == LVSCW_AUTOSIZE_USEHEADER && nCol >= 0 && nCol == GetColumnCount() - 1) {
        // The last column fills the rest of the list, as wide as the list grows.
        m_pHeader->setStretchLastSection(true);
        return TRUE;
    }
    if (nCol < 0 || nCol >= GetColumnCount() || cx < 0) return FALSE;
    m_pHeader->resizeSection(nCol, cx);
    return TRUE;
}

std::vector<int> CListCtrl::GetColumnOrderArray() const {
    std::vector<int> order;
    // Entry v is the logical column shown at visual position v.
    for (int v = 0; v < GetColumnCount(); ++v) order.push_back(m_pHeader->logicalIndex(v));
    return order;
}

BOOL CListCtrl::SetColumnOrderArray(const std::vector<int>& order) {
    int n = GetColumnCount();
    if (static_cast<int>(order.size()) != n) return FALSE;
    // Only a permutation of 0 to n-1 is accepted: the sorted copy must read 0, 1, 2 and so on, so
    // {2, 0, 1} passes and {0, 0, 1} fails at index 1.
    std::vector<int> check(order);
    std::sort(check.begin(), check.end());
    for (int i = 0; i < n; ++i)
        if (check[i] != i) return FALSE;
    m_bMovingBack = true;  // not the user's drag: no handler
    // Placing order[v] at position v for rising v leaves the positions before v settled, so each
    // move shifts only later columns.
    for (int v = 0; v < n; ++v) m_pHeader->moveSection(m_pHeader->visualIndex(order[v]), v);
    m_bMovingBack = false;
    return TRUE;
}

void CListCtrl::SetSortArrow(int nCol, BOOL bDescending) {
    if (m_pHeader) m_pHeader->SetSortArrow(nCol, bDescending != FALSE);
}

// --- Items ----------------------------------------------------------------

int CListCtrl::InsertItem(int nItem, const std::string& text, int nImage) {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, text, 0, 0, nImage, 0);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, const std::string& text, UINT nState,
                          UINT nStateMask, int nImage, LPARAM lParam) {
    if (!m_pModel) return -1;
    // The state image index is the state image bits shifted down 12.
    UINT stateImage = (nMask & LVIF_STATE) && (nStateMask & LVIS_STATEIMAGEMASK)
                          ? (nState & LVIS_STATEIMAGEMASK) >> 12
                          : 0;
    // With a sort style the given position is ignored and the item goes where its text sorts.
    if (m_dwStyle & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) nItem = SortedPlace(text);
    int row = m_pModel->InsertItem(nItem, (nMask & LVIF_TEXT) ? text : std::string(),
                                   (nMask & LVIF_IMAGE) ? nImage : -1, stateImage,
                                   (nMask & LVIF_PARAM) ? static_cast<DWORD_PTR>(lParam) : 0);
    // Selection and focus go through SetItemState after the row exists, so they change the views'
    // selection and send the usual notifications.
    if ((nMask & LVIF_STATE) && (nStateMask & (LVIS_SELECTED | LVIS_FOCUSED)))
        SetItemState(row, nState, nStateMask & (LVIS_SELECTED | LVIS_FOCUSED));
    return row;
}

int CListCtrl::InsertItems(int nItem, CListItems& items) {
    if (!m_pModel) return -1;
    if (m_dwStyle & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
        // Each item has a place of its own.
        int first = -1;
        // Each item is inserted alone at its sorted place by its column 0 text, then its cells are
        // filled in.
        for (const CListItems::Item& item : items.items) {
            const int row =
                m_pModel->InsertItem(SortedPlace(std::string(items.Text(item, 0))), std::string(),
                                     item.image, item.stateImage, item.data);
            for (uint32_t sub = 0; sub < item.cellCount; ++sub)
                m_pModel->SetItemText(row, static_cast<int>(sub),
                                      std::string(items.Text(item, sub)));
            if (first < 0) first = row;
        }
        // The batch is emptied once its items are in.
        items.clear();
        return first;
    }
    return m_pModel->InsertItems(nItem, items);
}

// Finds the first row whose column 0 text sorts after text, ignoring case. For an ascending list
// of apple and Cherry, banana goes to 1. Equal texts go after those already there, so equal items
// keep their insertion order.
int CListCtrl::SortedPlace(const std::string& text) const {
    const QString label = QString::fromStdString(text);
    const bool descending = (m_dwStyle & LVS_SORTDESCENDING) != 0;
    const int count = GetItemCount();
    int at = 0;
    while (at < count) {
        const int c = QString::compare(QString::fromStdString(m_pModel->GetItemText(at, 0)), label,
                                       Qt::CaseInsensitive);
        if (descending ? c < 0 : c > 0) break;
        ++at;
    }
    return at;
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, const std::string& text, int nImage,
                        UINT nState, UINT nStateMask, LPARAM lParam) {
    if (!m_pModel || nItem < 0 || nItem >= GetItemCount()) return FALSE;
    if ((nMask & LVIF_TEXT) && !m_pModel->SetItemText(nItem, nSubItem, text)) return FALSE;
    // Image, data and state belong to the item, so only sub-item 0 sets them.
    if (nSubItem == 0) {
        if (nMask & LVIF_IMAGE) m_pModel->SetItemImage(nItem, nImage);
        if (nMask & LVIF_PARAM) m_pModel->SetItemData(nItem, static_cast<DWORD_PTR>(lParam));
        if (nMask & LVIF_STATE) SetItemState(nItem, nState, nStateMask);
    }
    return TRUE;
}

BOOL CListCtrl::DeleteItem(int nItem) {
    if (!m_pModel) return FALSE;
    // m_bQuiet mutes the selection notifications the removal sets off.
    m_bQuiet = true;
    bool ok = m_pModel->DeleteItem(nItem);
    m_bQuiet = false;
    return ok;
}

BOOL CListCtrl::DeleteAllItems() {
    if (!m_pModel) return FALSE;
    m_bQuiet = true;
    m_pModel->DeleteAllItems();
    m_bQuiet = false;
    return TRUE;
}

int CListCtrl::GetItemCount() const {
    return m_pModel ? m_pModel->rowCount() : 0;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, const std::string& text) {
    return m_pModel && m_pModel->SetItemText(nItem, nSubItem, text);
}

std::string CListCtrl::GetItemText(int nItem, int nSubItem) const {
    return m_pModel ? m_pModel->GetItemText(nItem, nSubItem) : std::string();
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
    return m_pModel && m_pModel->SetItemData(nItem, dwData);
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    return m_pModel ? m_pModel->GetItemData(nItem) : 0;
}

int CListCtrl::GetItemImage(int nItem) const {
    return m_pModel ? m_pModel->GetItemImage(nItem) : -1;
}

int CListCtrl::Row(const QModelIndex& index) const {
    return index.isValid() ? index.row() : -1;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    if (!m_pModel) return FALSE;
    // -1 applies the state to every item; under LVS_SINGLESEL selecting them all leaves only the
    // last selected, as each ClearAndSelect undoes the one before.
    if (nItem == -1) {
        for (int i = 0; i < GetItemCount(); ++i) SetItemState(i, nState, nMask);
        return TRUE;
    }
    if (nItem < 0 || nItem >= GetItemCount()) return FALSE;
    QModelIndex idx = m_pModel->index(nItem, 0);
    if (nMask & LVIS_STATEIMAGEMASK)
        m_pModel->SetStateImage(nItem, (nState & LVIS_STATEIMAGEMASK) >> 12);
    if (nMask & LVIS_SELECTED) {
        bool single = (m_dwStyle & LVS_SINGLESEL) != 0;
        // Rows selects the whole row; in single selection a newly selected item clears the others.
        auto flags = QItemSelectionModel::Rows |
                     ((nState & LVIS_SELECTED) ? (single ? QItemSelectionModel::ClearAndSelect
                                                         : QItemSelectionModel::Select)
                                               : QItemSelectionModel::Deselect);
        m_pSelection->select(idx, flags);
    }
    if (nMask & LVIS_FOCUSED) {
        // Removing the focus clears the current index only when it is this item; NoUpdate leaves
        // the selection unchanged.
        if (nState & LVIS_FOCUSED)
            m_pSelection->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
        else if (m_pSelection->currentIndex().row() == nItem)
            m_pSelection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    return TRUE;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
    if (!m_pModel || nItem < 0 || nItem >= GetItemCount()) return 0;
    UINT s = 0;
    // The item is its first column: the icon and list styles show no other.
    if (m_pSelection->isSelected(m_pModel->index(nItem, 0))) s |= LVIS_SELECTED;
    if (m_pSelection->currentIndex().isValid() && m_pSelection->currentIndex().row() == nItem)
        s |= LVIS_FOCUSED;
    // The model's state image index, cut to 4 bits, goes back into the state image bits.
    s |= INDEXTOSTATEIMAGEMASK(m_pModel->GetStateImage(nItem) & 0xF);
    return s & nMask;
}

BOOL CListCtrl::SetCheck(int nItem, BOOL bCheck) {
    // State image 2 is checked and 1 unchecked.
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(bCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

BOOL CListCtrl::GetCheck(int nItem) const {
    // Only index 2 reads as checked; 1 and 0, a row without a box, read unchecked.
    return ((GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1;
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    int n = GetItemCount();
    // The search starts after nItem, and any negative nItem starts it at 0; both flags must hold
    // when both are given, and without flags the next item is returned.
    for (int i = std::max(-1, nItem) + 1; i < n; ++i) {
        UINT s = GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED);
        if ((nFlags & LVNI_SELECTED) && !(s & LVIS_SELECTED)) continue;
        if ((nFlags & LVNI_FOCUSED) && !(s & LVIS_FOCUSED)) continue;
        return i;
    }
    return -1;
}

UINT CListCtrl::GetSelectedCount() const {
    if (!m_pSelection) return 0;
    // Rows by their first column, as GetItemState tells them.
    UINT count = 0;
    // Each selected row gives one index per column; counting only column 0 counts rows.
    for (const QModelIndex& index : m_pSelection->selectedIndexes())
        if (index.column() == 0) ++count;
    return count;
}

// The second argument is ignored.
BOOL CListCtrl::EnsureVisible(int nItem, BOOL) {
    if (nItem < 0 || nItem >= GetItemCount()) return FALSE;
    GetCurrentView()->scrollTo(m_pModel->index(nItem, 0));
    return TRUE;
}

// The whole viewport is repainted, whatever range is given.
BOOL CListCtrl::RedrawItems(int, int) {
    if (QWidget* v = GetViewport()) v->update();
    return m_pStack != nullptr;
}

BOOL CListCtrl::Arrange(UINT) {
    if (!m_pIcons || (m_dwStyle & LVS_TYPEMASK) == LVS_REPORT) return FALSE;
    m_pIcons->doItemsLayout();
    return TRUE;
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
    if (!pfnCompare) return FALSE;
    // The comparison gets the item data of the two rows and dwData.
    return SortItems([pfnCompare, dwData](DWORD_PTR a, DWORD_PTR b) {
        return pfnCompare(static_cast<LPARAM>(a), static_cast<LPARAM>(b),
                          static_cast<LPARAM>(dwData));
    });
}

BOOL CListCtrl::SortItems(const std::function<int(DWORD_PTR, DWORD_PTR)>& compare) {
    if (!m_pModel || !compare) return FALSE;
    m_pModel->SortItems(compare);
    return TRUE;
}

BOOL CListCtrl::ReorderItems(const std::vector<int>& order) {
    return m_pModel && m_pModel->ReorderItems(order);
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    // An unknown type returns null and changes nothing.
    CImageList** slot = nImageListType == LVSIL_NORMAL  ? &m_pNormal
                        : nImageListType == LVSIL_SMALL ? &m_pSmall
                        : nImageListType == LVSIL_STATE ? &m_pState
                                                        : nullptr;
    if (!slot) return nullptr;
    CImageList* old = *slot;
    *slot = pImageList;
    // Only the pointer is kept; the image list must stay alive while it is set.
    ApplyImageLists();
    return old;
}

CImageList* CListCtrl::GetImageList(int nImageListType) const {
    switch (nImageListType) {
        case LVSIL_NORMAL:
            return m_pNormal;
        case LVSIL_SMALL:
            return m_pSmall;
        case LVSIL_STATE:
            return m_pState;
        default:
            return nullptr;
    }
}

int CListCtrl::GetStringWidth(const std::string& text) const {
    QWidget* w = GetCurrentView();
    if (!w) return 0;
    // Measured with the font of the view now shown.
    return QFontMetrics(w->font()).horizontalAdvance(QString::fromStdString(text));
}

int CListCtrl::GetStringWidthOver(std::string_view text, int floor) const {
    return PrepareAdvances() ? WidthOver(text, floor) : 0;
}

int CListCtrl::GetWidestTextOver(const CListItems& items, size_t nSub, int floor,
                                 size_t nFirst) const {
    // Without a view no text can be measured, and floor is returned.
    if (!PrepareAdvances()) return floor;
    // Each text is measured against the widest so far, so only a text that
    // may be wider than all before it is measured exactly.
    int widest = floor;
    const char* text = items.text.data();
    for (size_t i = nFirst; i < items.items.size(); ++i) {
        const CListItems::Item& item = items.items[i];
        // A row with fewer cells counts as empty text in this column.
        const std::string_view cell =
            nSub < item.cellCount
                ? std::string_view(text + items.cells[item.firstCell + nSub].begin,
                                   items.cells[item.firstCell + nSub].size)
                : std::string_view();
        // Raising floor to the widest so far lets WidthOver answer without exact measuring for
        // every text that cannot pass it.
        widest = std::max(widest, WidthOver(cell, widest));
    }
    return widest;
}

bool CListCtrl::PrepareAdvances() const {
    QWidget* w = GetCurrentView();
    if (!w) return false;
    // A font shared with the one the advances came from is that font: only
    // another font object needs the full comparison.
    const QFont& font = w->font();
    // isCopyOf is a quick identity test: the same font data means the tables still hold.
    if (m_bAdvances && m_advanceFont.isCopyOf(font)) return true;
    // Fonts equal in value keep the tables; m_advanceFont is replaced anyway so the next call
    // passes the quick test.
    if (!m_bAdvances || m_advanceFont != font) {
        // Each printable character's own advance, and how much wider than
        // their advances each pair of them is together (kerning, ligatures).
        const QFontMetricsF metrics(font);
        // Rounded up to 64ths, so a sum never falls short of the width.
        auto in64ths = [](qreal width) {
            return static_cast<int32_t>(std::ceil(std::max<qreal>(0, width) * 64));
        };
        // Bytes outside 32 to 126 get INT32_MIN, which marks a text containing them for exact
        // measuring.
        for (int c = 0; c < 256; ++c)
            m_advance64[c] =
                c < 32 || c > 126 ? INT32_MIN : in64ths(metrics.horizontalAdvance(QChar(c)));
        // Indexed as first character times 128 plus second.
        m_pairExcess64.assign(128 * 128, 0);
        std::copy(std::begin(m_advance64), std::end(m_advance64), std::begin(m_looseAdvance64));
        QString pair(2, QChar());
        for (int a = 32; a <= 126; ++a)
            for (int b = 32; b <= 126; ++b) {
                pair[0] = QChar(a);
                pair[1] = QChar(b);
                // The pair's width beyond its two advances, rounded up; in64ths turns negative
                // kerning into 0, so sums stay at or above the real width.
                const int32_t excess = in64ths(metrics.horizontalAdvance(pair) -
                                               (m_advance64[a] + m_advance64[b]) / 64.0);
                m_pairExcess64[a * 128 + b] = excess;
                // Each character's loose advance is its advance plus the largest excess of any
                // pair it starts.
                m_looseAdvance64[a] = std::max(m_looseAdvance64[a], m_advance64[a] + excess);
            }
    }
    m_advanceFont = font;
    m_bAdvances = true;
    return true;
}

int CListCtrl::WidthOver(std::string_view text, int floor) const {
    // In 64ths of a pixel, as the font engine gives them. Each character with
    // the most it adds to any pair it starts is a bound for the text that
    // needs no pairs; a character without an advance of its own makes it
    // negative.
    int64_t loose = 0;
    int32_t bad = 0;
    for (unsigned char c : text) {
        // ORing in INT32_MIN sets the sign bit, so one byte without an advance makes bad negative.
        bad |= m_looseAdvance64[c];
        loose += m_looseAdvance64[c];
    }
    // A negative bad sends the text to exact measuring. Otherwise the loose sum, rounded to whole
    // pixels, is returned when it is no more than floor: 671/64ths rounds to 10, under a floor of
    // 12.
    if (bad < 0) return GetStringWidth(std::string(text));
    // Widths are the sums rounded.
    if ((loose + 32) >> 6 <= floor) return static_cast<int>((loose + 32) >> 6);
    int64_t bound = 0;
    unsigned char previous = 0;
    for (unsigned char c : text) {
        // The tighter bound adds each character's advance and the excess of the pair it closes.
        bound += m_advance64[c] + (previous ? m_pairExcess64[previous * 128 + c] : 0);
        previous = c;
    }
    const int64_t upper = (bound + 32) >> 6;
    // A text whose tighter bound is still over floor may really be wider, so it is measured
    // exactly.
    return upper <= floor ? static_cast<int>(upper) : GetStringWidth(std::string(text));
}

int CListCtrl::GetHeaderItemWidth(const std::string& title) const {
    if (!m_pHeader) return GetStringWidth(title);
    const QString heading = QString::fromStdString(title);
    QStyleOptionHeader opt;
    opt.initFrom(m_pHeader);
    opt.text = heading;
    // The header's width is the style's section size or the width a sort arrow needs, whichever is
    // larger.
    const int styled = m_pHeader->style()
                           ->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), m_pHeader)
                           .width();
    return std::max(styled, CListHeader::SortItemWidth(heading, m_pHeader->fontMetrics()));
}

int CListCtrl::HitTest(QPoint pt, UINT* pFlags) const {
    if (pFlags) *pFlags = LVHT_NOWHERE;
    QAbstractItemView* v = GetCurrentView();
    if (!v) return -1;
    QModelIndex idx = v->indexAt(pt);
    if (!idx.isValid()) return -1;
    auto* d = static_cast<CListItemDelegate*>(v->itemDelegate());
    // The delegate splits the cell into the state image, icon and label rectangles.
    CListItemDelegate::Parts parts = d->Layout(v->visualRect(idx), idx, QFontMetrics(v->font()));
    UINT f;
    // A cell without ImageRole data, such as a report row's other columns, counts as the label
    // only under LVS_EX_FULLROWSELECT.
    if (!idx.data(CListItemModel::ImageRole).isValid())
        f = (m_dwExStyle & LVS_EX_FULLROWSELECT) ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
    else if (parts.state.contains(pt))
        f = LVHT_ONITEMSTATEICON;
    else if (parts.icon.contains(pt))
        f = LVHT_ONITEMICON;
    else if (parts.label.contains(pt) || (m_dwExStyle & LVS_EX_FULLROWSELECT))
        f = LVHT_ONITEMLABEL;
    else
        f = LVHT_NOWHERE;
    if (pFlags) *pFlags = f;
    // A point on no part of the item gives -1 even over a row.
    return f == LVHT_NOWHERE ? -1 : idx.row();
}

BOOL CListCtrl::GetItemRect(int nItem, QRect* lpRect, UINT nCode) const {
    QAbstractItemView* v = GetCurrentView();
    if (!v || !lpRect || nItem < 0 || nItem >= GetItemCount()) return FALSE;
    QModelIndex first = m_pModel->index(nItem, 0);
    // In the report style the first subitem's column may have been dragged elsewhere.
    for (int c = 0; c < m_pModel->columnCount(); ++c)
        if (m_pModel->index(nItem, c).data(CListItemModel::ImageRole).isValid()) {
            first = m_pModel->index(nItem, c);
            break;
        }
    QRect cell = v->visualRect(first);
    auto* d = static_cast<CListItemDelegate*>(v->itemDelegate());
    CListItemDelegate::Parts parts = d->Layout(cell, first, QFontMetrics(v->font()));
    switch (nCode) {
        // Without an icon the result is a zero-wide rectangle at the cell's left edge, the cell's
        // height.
        case LVIR_ICON:
            *lpRect =
                parts.icon.isEmpty() ? QRect(cell.topLeft(), QSize(0, cell.height())) : parts.icon;
            return TRUE;
        case LVIR_LABEL:
            *lpRect = parts.label;
            return TRUE;
        default: {
            // In the report style the bounds join every column's cell into the whole row; other
            // styles use the cell alone.
            QRect r = cell;
            if (v == m_pReport)
                for (int c = 0; c < m_pModel->columnCount(); ++c)
                    r = r.united(v->visualRect(m_pModel->index(nItem, c)));
            *lpRect = r;
            return TRUE;
        }
    }
}

// --- Handlers -------------------------------------------------------------

void CListCtrl::OnLButtonDown(UINT, QPoint) {
    // Default passes the press to the view, which sets the selection and current item.
    Default();
}

void CListCtrl::OnLButtonDblClk(UINT, QPoint point) {
    // The view takes the double click before the owner hears NM_DBLCLK.
    Default();
    NMLISTVIEW nm;
    // -1 when the point is on no part of an item.
    nm.iItem = HitTest(point);
    nm.ptAction = point;
    SendNotify(nm.hdr, NM_DBLCLK);
}

void CListCtrl::OnRButtonDown(UINT, QPoint point) {
    Default();
    NMLISTVIEW nm;
    nm.iItem = HitTest(point);
    nm.ptAction = point;
    SendNotify(nm.hdr, NM_RCLICK);
}

void CListCtrl::OnKeyDown(UINT nChar, UINT, UINT) {
    NMLVKEYDOWN nm;
    nm.wVKey = static_cast<WORD>(nChar);
    SendNotify(nm.hdr, LVN_KEYDOWN);
    // LVN_KEYDOWN goes out for every key; Enter also sends NM_RETURN, and a nonzero answer keeps
    // the key from the view.
    if (nChar == VK_RETURN) {
        NMHDR hdr;
        if (SendNotify(hdr, NM_RETURN)) return;  // the owner took Enter
    }
    Default();
}

// The context menu key is consumed and nothing more happens.
void CListCtrl::OnContextMenu(QPoint) {}

bool CListCtrl::OwnKey(UINT vk) {
    const int row = Row(m_pSelection->currentIndex());
    // With checkboxes Space toggles the current item's check and is consumed even when there is no
    // current item.
    if (vk == VK_SPACE && (m_dwExStyle & LVS_EX_CHECKBOXES)) {
        if (row >= 0) SetCheck(row, !GetCheck(row));
        return true;
    }
    // An arrow in a list with nothing selected selects the focused item
    // (the first, which the view focuses on entry) rather than the one after it.
    if ((vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT) && row >= 0 &&
        GetSelectedCount() == 0) {
        SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        return true;
    }
    return false;
}

void CListCtrl::OnSetFocus() {
    NMHDR hdr;
    SendNotify(hdr, NM_SETFOCUS);
}

void CListCtrl::OnColumnClick(int nCol) {
    NMLISTVIEW nm;
    nm.iSubItem = nCol;
    SendNotify(nm.hdr, LVN_COLUMNCLICK);
}

BOOL CListCtrl::OnHeaderEndDrag(int nItem) {
    NMHEADER nm;
    nm.iItem = nItem;
    return SendNotify(nm.hdr, HDN_ENDDRAG) != 0;
}

void CListCtrl::OnHeaderEndTrack(int nItem, int cxWidth) {
    NMHEADER nm;
    nm.iItem = nItem;
    nm.cxy = cxWidth;
    SendNotify(nm.hdr, HDN_ENDTRACK);
}

bool CListCtrl::FilterEvent(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::FocusIn:
            break;
        default:
            return false;  // also what arrives while the widgets are torn down
    }
    // While the release is re-sent below, every event passes through untouched.
    if (m_bInRelease) return false;
    QAbstractItemView* view = GetCurrentView();
    if (!view) return false;
    // Only the view now shown counts; the hidden view's events pass on.
    bool onViewport = watched == view->viewport();
    bool onView = watched == view;
    if (!onViewport && !onView) return false;
    // Reset before each handler, so only a handler of this event can let it through.
    m_bDefault = false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            if (!onViewport) return false;
            auto* me = static_cast<QMouseEvent*>(event);
            UINT flags = MouseKeyFlags(me->buttons(), me->modifiers());
            if (me->button() == Qt::LeftButton) {
                OnLButtonDown(flags, Pos(event));
                // The click is armed only when the press reached the view; the matching release
                // then sends NM_CLICK.
                m_bClickArmed = m_bDefault;
            } else if (me->button() == Qt::RightButton)
                OnRButtonDown(flags, Pos(event));
            else
                return false;
            // Consumed unless the handler let the press through.
            return !m_bDefault;
        }
        case QEvent::MouseButtonDblClick: {
            if (!onViewport) return false;
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() != Qt::LeftButton) return false;
            m_bClickArmed = false;  // the second click of a double click is no NM_CLICK
            OnLButtonDblClk(MouseKeyFlags(me->buttons(), me->modifiers()), Pos(event));
            return !m_bDefault;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (!onViewport || me->button() != Qt::LeftButton || !m_bClickArmed) return false;
            m_bClickArmed = false;
            // NM_CLICK comes once the view has taken the release, which may
            // settle the selection.
            m_bInRelease = true;
            // Delivered at once, so the view settles the selection before NM_CLICK; returning true
            // keeps the original event from reaching the view a second time.
            QCoreApplication::sendEvent(watched, event);
            m_bInRelease = false;
            NMLISTVIEW nm;
            nm.iItem = HitTest(Pos(event));
            nm.ptAction = Pos(event);
            SendNotify(nm.hdr, NM_CLICK);
            return true;
        }
        case QEvent::KeyPress: {
            if (!onView) return false;
            auto* ke = static_cast<QKeyEvent*>(event);
            if (IsContextMenuKey(ke->key(), ke->modifiers())) {
                QRect r;
                const int row = Row(m_pSelection->currentIndex());
                // The menu point is the bottom-left of the current item's label, or (0, 0) without
                // one.
                OnContextMenu(row >= 0 && GetItemRect(row, &r, LVIR_LABEL) ? r.bottomLeft()
                                                                           : QPoint());
                return true;
            }
            UINT vk = VirtualKeyFromQt(ke->key());
            // A key with no virtual key code goes straight to the view.
            if (!vk) return false;
            OnKeyDown(vk, 1, 0);
            // A key let through without modifiers first goes to OwnKey, which may take it instead
            // of the view.
            if (m_bDefault && ke->modifiers() == Qt::NoModifier && OwnKey(vk)) return true;
            return !m_bDefault;
        }
        case QEvent::FocusIn:
            // Focus always passes on; NM_SETFOCUS is sent only for the view, not its viewport.
            if (onView) OnSetFocus();
            return false;
        default:
            return false;
    }
}
