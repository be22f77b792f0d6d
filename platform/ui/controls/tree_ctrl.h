#pragma once
// CTreeCtrl: the framework's tree control over a QTreeWidget. Items are
// addressed by HTREEITEM and carry item data and two image indexes (normal
// and selected); an image of I_IMAGECALLBACK is asked for with OnGetDispInfo
// whenever the item is shown, expanded or collapsed, so a folder can show
// its open image while expanded.
//
// As with the list control, mouse and keyboard actions reach virtual
// handlers (OnLButtonDown, OnMouseMove, OnLButtonUp, ...) that call
// Default() for the control's own handling, and the base handlers notify
// the parent with WM_NOTIFY. Dragging is made of mouse events only: a press
// on an item and a move past the drag distance with the button held start
// OnBeginDrag (TVN_BEGINDRAG); the view then follows OnMouseMove and
// OnLButtonUp itself (drop target, drag image). No nested drag loop runs, so
// a test drives a whole drag with three events. A held button's moves never
// change the selection, as in the framework's tree.
//
// In-place rename: EditLabel opens an edit on the item; its end reaches
// OnEndLabelEdit with the new text (null when cancelled), and the text is
// taken only when the handler accepts it.

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <functional>
#include <string>

#include "platform/ui/windows/dlg_notifier.h"
#include "platform/ui/windows/wnd.h"

class CImageList;
class CTreeLabelDelegate;
class CTreeWidget;
class QLineEdit;
class QTreeWidgetItem;

// An item handle, opaque to callers: never the handle of another item while
// the tree lives, so one kept past its item's deletion is refused.
using HTREEITEM = void*;
// Insert positions and the root, as the framework spells them.
extern HTREEITEM const TVI_ROOT;
extern HTREEITEM const TVI_FIRST;
extern HTREEITEM const TVI_LAST;
extern HTREEITEM const TVI_SORT;

constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_EDITLABELS = 0x0008;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
constexpr DWORD TVS_NOTOOLTIPS = 0x0080;

constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
constexpr UINT TVE_TOGGLE = 0x0003;

constexpr UINT TVGN_ROOT = 0x0000;
constexpr UINT TVGN_NEXT = 0x0001;
constexpr UINT TVGN_PREVIOUS = 0x0002;
constexpr UINT TVGN_PARENT = 0x0003;
constexpr UINT TVGN_CHILD = 0x0004;
constexpr UINT TVGN_DROPHILITE = 0x0008;
constexpr UINT TVGN_CARET = 0x0009;

constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_DROPHILITED = 0x0008;
constexpr UINT TVIS_EXPANDED = 0x0020;

constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL;

constexpr int TVSIL_NORMAL = 0;
constexpr int I_IMAGECALLBACK = -1;

constexpr UINT TVC_UNKNOWN = 0;
constexpr UINT TVC_BYMOUSE = 1;
constexpr UINT TVC_BYKEYBOARD = 2;

constexpr UINT TVN_FIRST = 0u - 400u;
constexpr UINT TVN_SELCHANGED = TVN_FIRST - 2;
constexpr UINT TVN_GETDISPINFO = TVN_FIRST - 3;
constexpr UINT TVN_ITEMEXPANDED = TVN_FIRST - 6;
constexpr UINT TVN_BEGINDRAG = TVN_FIRST - 7;
constexpr UINT TVN_BEGINLABELEDIT = TVN_FIRST - 10;
constexpr UINT TVN_ENDLABELEDIT = TVN_FIRST - 11;

struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = TVC_UNKNOWN;
    HTREEITEM itemOld = nullptr;
    HTREEITEM itemNew = nullptr;
    LPARAM lParamOld = 0;
    LPARAM lParamNew = 0;
    QPoint ptDrag;
};

// TVN_GETDISPINFO (fill iImage / iSelectedImage), TVN_BEGINLABELEDIT and
// TVN_ENDLABELEDIT (pszText: the new text, null when the edit was cancelled).
struct NMTVDISPINFO {
    NMHDR hdr;
    HTREEITEM hItem = nullptr;
    LPARAM lParam = 0;
    UINT state = 0;  // TVIS_EXPANDED, TVIS_SELECTED
    int iImage = 0;
    int iSelectedImage = 0;
    const char* pszText = nullptr;
};

using PFNTVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

class CTreeCtrl : public CWnd {
public:
    CTreeCtrl();
    ~CTreeCtrl() override;

    // Makes the widget under pParent (a dialog then registers it with AddControl).
    QWidget* Create(DWORD dwStyle, QWidget* pParent, int nID = 0);
    DWORD GetStyle() const { return m_dwStyle; }

    HTREEITEM InsertItem(const std::string& text, int nImage, int nSelectedImage,
                         HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(const std::string& text, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    // The item and its subtree; TVI_ROOT deletes everything.
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();
    UINT GetCount() const;

    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetParentItem(HTREEITEM hItem) const;  // null for a top item
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
    HTREEITEM GetSelectedItem() const;
    HTREEITEM GetDropHilightItem() const { return m_hDrop; }
    BOOL ItemHasChildren(HTREEITEM hItem) const;

    // The program's selection: TVN_SELCHANGED with TVC_UNKNOWN. Closed
    // folders above the item open first (TVN_ITEMEXPANDED each); FALSE when
    // a handler of those deleted the item.
    BOOL SelectItem(HTREEITEM hItem);
    // Highlights a drop target (null: none).
    BOOL SelectDropTarget(HTREEITEM hItem);
    BOOL EnsureVisible(HTREEITEM hItem);
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;

    std::string GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, const std::string& text);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    // The image index shown now (after the callback, by selection).
    int GetShownImage(HTREEITEM hItem) const;

    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;

    // Sorts hParent's children (TVI_ROOT: the top items), stable.
    BOOL SortChildrenCB(HTREEITEM hParent, PFNTVCOMPARE pfnCompare, LPARAM lParamSort);
    BOOL SortChildren(HTREEITEM hParent, const std::function<int(DWORD_PTR, DWORD_PTR)>& compare);

    HTREEITEM HitTest(QPoint pt, UINT* pFlags = nullptr) const;
    BOOL GetItemRect(HTREEITEM hItem, QRect* lpRect, BOOL bTextOnly) const;

    // --- Rename in place ---------------------------------------------------
    // Opens the edit (TVN_BEGINLABELEDIT may refuse); null when not opened.
    QLineEdit* EditLabel(HTREEITEM hItem);
    QLineEdit* GetEditControl() const;
    // Ends an open edit: commits its text, or cancels it.
    BOOL EndEditLabelNow(BOOL bCancel);

    // --- Dragging ----------------------------------------------------------
    // An image list (the caller's) holding the item's image and text.
    CImageList* CreateDragImage(HTREEITEM hItem);
    void SetCapture() { m_bCapture = true; }
    void ReleaseCapture() { m_bCapture = false; }
    BOOL HasCapture() const { return m_bCapture; }

    // Where points are: the tree's viewport.
    QWidget* GetViewport() const;
    void SetNotifyWindow(HWND hWnd) { m_hNotify = hWnd; }

protected:
    virtual void OnLButtonDown(UINT nFlags, QPoint point);
    virtual void OnLButtonUp(UINT nFlags, QPoint point);
    virtual void OnMouseMove(UINT nFlags, QPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, QPoint point);
    virtual void OnRButtonDown(UINT nFlags, QPoint point);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // Shift+F10 or the Menu key; point is beside the selected item (the
    // viewport's corner without one). The base shows nothing.
    virtual void OnContextMenu(QPoint point);
    virtual void OnSelChanged(NMTREEVIEW* pNMTreeView);
    virtual void OnItemExpanded(NMTREEVIEW* pNMTreeView);
    virtual void OnBeginDrag(NMTREEVIEW* pNMTreeView);
    // Fill pDispInfo->iImage / iSelectedImage for an I_IMAGECALLBACK item.
    virtual void OnGetDispInfo(NMTVDISPINFO* pDispInfo);
    // TRUE refuses the edit.
    virtual BOOL OnBeginLabelEdit(NMTVDISPINFO* pDispInfo);
    // TRUE takes the new text.
    virtual BOOL OnEndLabelEdit(NMTVDISPINFO* pDispInfo);
    void Default() { m_bDefault = true; }

    LRESULT SendNotify(NMHDR& hdr, UINT code) const;
    void ConnectNotifications(CDlgNotifier& notifier) override;

private:
    friend class CTreeEventFilter;
    friend class CTreeLabelDelegate;
    bool FilterEvent(QObject* watched, QEvent* event);
    void UpdateImage(HTREEITEM hItem);
    void UpdateImages(HTREEITEM hItem);  // the item and its subtree
    void LabelEdited(const QString* text);
    bool Valid(HTREEITEM hItem) const;
    // The live item a handle names, null for none.
    QTreeWidgetItem* Item(HTREEITEM hItem) const;
    // Opens every closed folder above the item; false when the item did not
    // survive the expansions' handlers.
    bool ExpandParents(HTREEITEM hItem);
    QTreeWidgetItem* Selected() const;
    void NotifySelection(QTreeWidgetItem* prev, QTreeWidgetItem* cur);

    DWORD m_dwStyle = 0;
    CTreeWidget* m_pTree = nullptr;
    CTreeLabelDelegate* m_pDelegate = nullptr;
    QObject* m_pFilter = nullptr;
    CImageList* m_pImages = nullptr;
    HTREEITEM m_hDrop = nullptr;
    HTREEITEM m_hEditing = nullptr;
    HTREEITEM m_hPressed = nullptr;  // drag detection: the item under a left press
    QPoint m_ptPressed;
    bool m_bDragArmed = false;
    bool m_bCapture = false;
    bool m_bDefault = false;
    UINT m_nAction = TVC_UNKNOWN;  // what the selection change being made comes from
    // The current item came without a selection (focus on an unselected tree)
    // and nothing was announced for it yet.
    bool m_bCurrentUnselected = false;
    QPointer<CDlgNotifier> m_pNotifier;
    HWND m_hNotify = 0;
};

// The framework's tree view: a tree control that is a window of its own.
class CTreeView : public CTreeCtrl {
public:
    CTreeCtrl& GetTreeCtrl() { return *this; }
};
