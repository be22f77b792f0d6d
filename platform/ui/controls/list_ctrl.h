#pragma once
// CListCtrl: the framework's list control over Qt views. One item model
// (CListItemModel) is shown in the four list styles: a tree view with the
// header for the report style, a list view for the large-icon, small-icon
// and list styles; both share the model and one selection model, so a style
// change keeps the items, the selection and the focused item.
//
// Mouse, keyboard and header actions reach virtual handlers in the shape of
// the framework's list view (OnLButtonDown, OnColumnClick, ...). A handler
// that wants the control's own handling calls Default(); the base handlers
// do, and then notify the parent with WM_NOTIFY (a dialog receives it in
// OnNotify), so a derived view can take an action over or leave it.
//
// Points are in the client coordinates of the style's view (its viewport).
//
// Enter sends NM_RETURN; an owner that answers it with a non-zero result has
// taken the key, so a dialog's default button is not pressed as well.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/windows/dlg_notifier.h"
#include "platform/ui/windows/wnd.h"

class CImageList;
class CListHeader;
class CListItemDelegate;
class CListItemModel;
struct CListItems;
class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QStackedWidget;
class QTreeView;

// Styles.
constexpr DWORD LVS_ICON = 0x0000;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SMALLICON = 0x0002;
constexpr DWORD LVS_LIST = 0x0003;
constexpr DWORD LVS_TYPEMASK = 0x0003;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
// New items go to their place by label, ignoring case (after equal ones).
constexpr DWORD LVS_SORTASCENDING = 0x0010;
constexpr DWORD LVS_SORTDESCENDING = 0x0020;
constexpr DWORD LVS_AUTOARRANGE = 0x0100;
// A report list without its header row (a one-column pick list).
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
// Space flips the focused item's check box (state image 1 or 2).
constexpr DWORD LVS_EX_CHECKBOXES = 0x0004;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;
constexpr DWORD LVS_EX_HEADERDRAGDROP = 0x0010;

// SetColumnWidth's width for the last column: it fills the rest of the list.
constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;

// Item masks and states.
constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) {
    return i << 12;
}

constexpr int LVNI_ALL = 0x0000;
constexpr int LVNI_FOCUSED = 0x0001;
constexpr int LVNI_SELECTED = 0x0002;

constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;

constexpr UINT LVIR_BOUNDS = 0;
constexpr UINT LVIR_ICON = 1;
constexpr UINT LVIR_LABEL = 2;

constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;

constexpr UINT LVA_DEFAULT = 0x0000;
constexpr UINT LVA_SNAPTOGRID = 0x0005;

// Notifications (WM_NOTIFY codes).
constexpr UINT LVN_FIRST = 0u - 100u;
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;
constexpr UINT HDN_FIRST = 0u - 300u;
constexpr UINT HDN_ENDTRACK = HDN_FIRST - 1;
constexpr UINT HDN_ENDDRAG = HDN_FIRST - 11;

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    QPoint ptAction;
    LPARAM lParam = 0;
};

struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};

struct NMHEADER {
    NMHDR hdr;
    int iItem = -1;
    int iButton = 0;
    int cxy = 0;  // HDN_ENDTRACK: the new width
};

using PFNLVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

class CListCtrl : public CWnd {
public:
    CListCtrl();
    ~CListCtrl() override;

    // Makes the control's widget under pParent; a dialog then registers it
    // with AddControl(nID, std::move(list), widget). The widget once made.
    QWidget* Create(DWORD dwStyle, QWidget* pParent, int nID = 0);

    DWORD GetStyle() const { return m_dwStyle; }
    // The list style (LVS_TYPEMASK) switches the view; the others change how it selects.
    void ModifyStyle(DWORD dwRemove, DWORD dwAdd);
    DWORD GetExtendedStyle() const { return m_dwExStyle; }
    DWORD SetExtendedStyle(DWORD dwExStyle);  // the previous extended style

    // --- Columns ------------------------------------------------------------
    int InsertColumn(int nCol, const std::string& heading, int nFormat = LVCFMT_LEFT,
                     int nWidth = -1, int nSubItem = -1);
    BOOL DeleteColumn(int nCol);
    int GetColumnCount() const;
    std::string GetColumnHeading(int nCol) const;
    int GetColumnSubItem(int nCol) const;
    int GetColumnWidth(int nCol) const;
    // In the list style column 0's width is the width of the list's columns.
    BOOL SetColumnWidth(int nCol, int cx);
    // The list style's column width, whatever the style is now (kept for it).
    void SetListColumnWidth(int cx);
    int GetListColumnWidth() const { return m_nListColumnWidth; }
    // Column indexes in the order the header shows them.
    std::vector<int> GetColumnOrderArray() const;
    BOOL SetColumnOrderArray(const std::vector<int>& order);
    // The sort arrow on column nCol (-1: none).
    void SetSortArrow(int nCol, BOOL bDescending);

    // --- Items -------------------------------------------------------------
    int InsertItem(int nItem, const std::string& text, int nImage = -1);
    // The framework's full form: LVIF_ mask; state with LVIS_STATEIMAGEMASK sets the state image.
    int InsertItem(UINT nMask, int nItem, const std::string& text, UINT nState, UINT nStateMask,
                   int nImage, LPARAM lParam);
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, const std::string& text, int nImage,
                 UINT nState, UINT nStateMask, LPARAM lParam);
    // Inserts the items at nItem, in order, as InsertItem would one by one,
    // with one notification to the views; returns the first row, or -1.
    // The batch is left empty.
    int InsertItems(int nItem, CListItems& items);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    BOOL SetItemText(int nItem, int nSubItem, const std::string& text);
    std::string GetItemText(int nItem, int nSubItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    int GetItemImage(int nItem) const;
    // nItem -1: every item. LVIS_SELECTED, LVIS_FOCUSED and the state image.
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetItemState(int nItem, UINT nMask) const;
    // The check box is state image 2 (checked) or 1 (unchecked).
    BOOL SetCheck(int nItem, BOOL bCheck = TRUE);
    BOOL GetCheck(int nItem) const;
    // The next item after nItem (-1: from the first) with the LVNI_ flags, or -1.
    int GetNextItem(int nItem, int nFlags) const;
    UINT GetSelectedCount() const;
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);
    BOOL RedrawItems(int nFirst, int nLast);
    BOOL Arrange(UINT nCode);
    // Sorts by item data with the callback (stable: equal items keep their order).
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);
    BOOL SortItems(const std::function<int(DWORD_PTR, DWORD_PTR)>& compare);
    // Puts the items in this order: order[i] is the item that goes to place i.
    // FALSE, and nothing moves, unless order is a permutation of the items.
    BOOL ReorderItems(const std::vector<int>& order);

    // Not owned. Returns the one replaced.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;

    // Pixel width of text in the list's font.
    int GetStringWidth(const std::string& text) const;
    // The width when it is more than floor; otherwise any width up to floor.
    // Printable ASCII text is first bounded from the characters' own advances
    // and what each pair adds, so only a text that may be wider is measured.
    int GetStringWidthOver(std::string_view text, int floor) const;
    // The widest of subitem nSub's texts in items from nFirst on when it is
    // more than floor (floor itself otherwise): GetStringWidthOver over them
    // all, with the font's advances looked up once.
    int GetWidestTextOver(const CListItems& items, size_t nSub, int floor, size_t nFirst) const;
    // The width a header item needs to show the whole title, with the sort
    // arrow beside it when it is the sort column.
    int GetHeaderItemWidth(const std::string& title) const;
    // The item at pt, or -1; *pFlags the LVHT_ part.
    int HitTest(QPoint pt, UINT* pFlags = nullptr) const;
    BOOL GetItemRect(int nItem, QRect* lpRect, UINT nCode) const;

    // --- Parts, for the frame and for tests ----------------------------------
    CListItemModel* GetModel() const { return m_pModel; }
    CListHeader* GetHeaderCtrl() const { return m_pHeader; }
    // The view of the current style and its viewport (where points are).
    QAbstractItemView* GetCurrentView() const;
    QWidget* GetViewport() const;
    // Where notifications go when the control is not in a dialog.
    void SetNotifyWindow(HWND hWnd) { m_hNotify = hWnd; }

protected:
    // The handlers; see the opening comment. Call Default() for the control's
    // own handling of the action being handled.
    virtual void OnLButtonDown(UINT nFlags, QPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, QPoint point);
    virtual void OnRButtonDown(UINT nFlags, QPoint point);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // Shift+F10 or the Menu key; point is beside the focused item (the
    // view's corner without one). The base shows nothing.
    virtual void OnContextMenu(QPoint point);
    virtual void OnSetFocus();
    virtual void OnColumnClick(int nCol);
    // TRUE refuses the drop: the item goes back.
    virtual BOOL OnHeaderEndDrag(int nItem);
    virtual void OnHeaderEndTrack(int nItem, int cxWidth);
    void Default() { m_bDefault = true; }

    // WM_NOTIFY to the parent (dialog or notify window); the answer, or 0.
    LRESULT SendNotify(NMHDR& hdr, UINT code) const;

    void ConnectNotifications(CDlgNotifier& notifier) override;

private:
    friend class CListEventFilter;
    bool FilterEvent(QObject* watched, QEvent* event);
    void ApplyStyle();
    void ApplyImageLists();
    int SortedPlace(const std::string& text) const;
    void NotifyStateChange(int nItem, UINT changed);
    int Row(const QModelIndex& index) const;
    // The control's own handling of a key the handler left to it; true when taken.
    bool OwnKey(UINT vk);
    // The advances of the current view's font at hand; false without a view.
    bool PrepareAdvances() const;
    // GetStringWidthOver once the advances are at hand.
    int WidthOver(std::string_view text, int floor) const;

    DWORD m_dwStyle = LVS_ICON;
    DWORD m_dwExStyle = 0;
    CListItemModel* m_pModel = nullptr;
    QItemSelectionModel* m_pSelection = nullptr;
    QStackedWidget* m_pStack = nullptr;
    QTreeView* m_pReport = nullptr;
    QListView* m_pIcons = nullptr;
    CListHeader* m_pHeader = nullptr;
    CListItemDelegate* m_pReportDelegate = nullptr;
    CListItemDelegate* m_pIconDelegate = nullptr;
    QObject* m_pFilter = nullptr;
    CImageList* m_pNormal = nullptr;
    CImageList* m_pSmall = nullptr;
    CImageList* m_pState = nullptr;
    int m_nListColumnWidth = 0;
    // The characters' advances in the font they were taken from.
    mutable QFont m_advanceFont;
    // In 64ths of a pixel; INT32_MIN: measure texts with the character.
    mutable int32_t m_advance64[256] = {};
    mutable std::vector<int32_t> m_pairExcess64;  // by pair of characters
    // The advance and the most the character adds to a pair it starts.
    mutable int32_t m_looseAdvance64[256] = {};
    mutable bool m_bAdvances = false;
    bool m_bDefault = false;
    bool m_bMovingBack = false;
    bool m_bQuiet = false;       // no LVN_ITEMCHANGED while items go
    bool m_bClickArmed = false;  // a left press the control took: NM_CLICK at its release
    bool m_bInRelease = false;
    QPointer<CDlgNotifier> m_pNotifier;
    HWND m_hNotify = 0;
};

// The framework's list view: a list control that is a window of its own.
class CListView : public CListCtrl {
public:
    CListCtrl& GetListCtrl() { return *this; }
};
