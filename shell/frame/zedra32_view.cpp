/*
 * Implements the frame's device list: a report-style, single-selection list that sends its
 * double-click, Enter and context-menu commands to the frame window. For multi-select it switches
 * to a check-box mode and keeps the sort column and direction for the views manager. Create has to
 * run first, because it stores the frame handle every post goes to. SetViewManager supplies the
 * manager that sorting, selection and column saving call, and each of those calls is skipped while
 * it is null. Column drags and resizes are posted back to the list as UM_COLUMNSCHANGED and
 * handled in WindowProc.
 */
#include "shell/frame/zedra32_view.h"

#include <QAbstractItemView>
#include <QMenu>

#include "platform/core/message_queue.h"
#include "platform/registry/app_profile.h"
#include "res/command_ids.h"
#include "res/message_ids.h"
#include "shell/frame/app_settings.h"
#include "shell/frame/app_view_manager.h"
#include "shell/frame/frame_tables.h"
#include "shell/frame/shell_images.h"

CZedra32View::CZedra32View() = default;
CZedra32View::~CZedra32View() = default;

QWidget* CZedra32View::Create(QWidget* parent, HWND frame) {
    m_hFrame = frame;
    QWidget* widget =
        CListCtrl::Create(LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_AUTOARRANGE, parent);
    SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    SetNotifyWindow(frame);
    m_normalImages.Create(DeviceImageStrip(32), 32, qRgb(255, 255, 255));
    m_smallImages.Create(DeviceImageStrip(16), 16, qRgb(255, 255, 255));
    // The check images are built here but attached to the state list only while check-box mode is
    // on.
    m_checkImages.Create(CheckBoxImageStrip(), 16, qRgb(255, 0, 0));
    SetImageList(&m_normalImages, LVSIL_NORMAL);
    SetImageList(&m_smallImages, LVSIL_SMALL);
    return widget;
}

void CZedra32View::SetViewManager(CAppViewManager* manager) {
    m_pManager = manager;
    const UINT command =
        AfxGetAppProfile().GetProfileInt(kSectionGeneral, "DoubleClick", ID_DEVICE_STATUS);
    // Only the two configuration commands are taken from DoubleClick; any other stored value falls
    // back to device status.
    m_nDoubleClickCommand = command == ID_DEVICE_CONFIGURATION || command == ID_DEVICE_CONFIG_WIZARD
                                ? command
                                : ID_DEVICE_STATUS;
}

void CZedra32View::SetCheckBoxMode(BOOL on) {
    m_bCheckBoxMode = on ? TRUE : FALSE;
    SetImageList(on ? &m_checkImages : nullptr, LVSIL_STATE);
    // Leaving the mode removes the state images and the check-box style but keeps the other
    // extended styles.
    SetExtendedStyle(on ? GetExtendedStyle() | LVS_EX_CHECKBOXES
                        : GetExtendedStyle() & ~LVS_EX_CHECKBOXES);
}

int CZedra32View::SelectItem(int row) {
    const int old = GetNextItem(-1, LVNI_SELECTED);
    // The old selection is cleared even when row is out of range. Example: with five rows and row
    // 2 selected, SelectItem(7) deselects 2 and returns -1.
    if (old >= 0 && old != row) SetItemState(old, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (row < 0) return -1;
    if (row >= GetItemCount()) return -1;
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    RedrawItems(row, row);
    return row;
}

void CZedra32View::SelectFirstIfNone() {
    if (GetNextItem(-1, LVNI_SELECTED) < 0 && GetItemCount() > 0) SelectItem(0);
}

void CZedra32View::OnLButtonDown(UINT, QPoint point) {
    UINT flags = 0;
    const int row = HitTest(point, &flags);
    if (m_bCheckBoxMode && row >= 0) {
        QRect icon;
        const bool leftOfIcon = (GetExtendedStyle() & LVS_EX_FULLROWSELECT) &&
                                GetItemRect(row, &icon, LVIR_ICON) && point.x() < icon.left();
        // In check-box mode, a click on the state icon, or left of the item's icon under full-row
        // select, toggles the check and is not passed on, so the selection does not move.
        if ((flags & LVHT_ONITEMSTATEICON) || leftOfIcon) {
            SetCheck(row, !GetCheck(row));
            return;
        }
    }
    // Clicks off an item are swallowed; only hits on an item get the default handling.
    if (row >= 0 && (flags & LVHT_ONITEM)) Default();
}

void CZedra32View::OnLButtonDblClk(UINT, QPoint) {
    // The configured command is posted wherever the double-click lands.
    PostMessage(m_hFrame, WM_COMMAND, m_nDoubleClickCommand);
}

void CZedra32View::OnKeyDown(UINT nChar, UINT, UINT) {
    // Enter runs the same command as a double-click; other keys get the default handling.
    if (nChar == VK_RETURN) {
        PostMessage(m_hFrame, WM_COMMAND, m_nDoubleClickCommand);
        return;
    }
    Default();
}

void CZedra32View::OnRButtonDown(UINT, QPoint point) {
    const int row = HitTest(point);
    if (row >= 0) {
        SelectItem(row);
        // The row clicked is chosen, also when it was selected already.
        if (m_pManager) m_pManager->OnUserSelection();
    }
    // The menu also opens when the click hits no row.
    ShowContextMenu(point);
}

void CZedra32View::OnContextMenu(QPoint point) {
    ShowContextMenu(point);  // from the keyboard: the selection stays
}

void CZedra32View::ShowContextMenu(QPoint point) {
    QWidget* viewport = GetViewport();
    if (!viewport) return;
    // The menu's commands go to the frame, and the menu deletes itself once it closes.
    QMenu* menu = BuildMenu(m_bCheckBoxMode ? kMenuMultiSelect : kMenuDevice, m_hFrame, viewport);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(viewport->mapToGlobal(point));
}

void CZedra32View::OnSetFocus() {
    Default();
    // After the default focus handling, the frame brings the tree in line with the list before
    // this returns.
    SendMessage(m_hFrame, UM_SYNCVIEWTREE);
}

void CZedra32View::OnColumnClick(int nCol) {
    // Clicking the sorted column flips the direction; a new column keeps the current direction.
    if (nCol == m_nSortColumn)
        m_bSortDescending = !m_bSortDescending;
    else
        m_nSortColumn = nCol;
    // The heading is cut to 50 characters, and the same text is used to find the column again
    // below.
    std::string title = GetColumnHeading(nCol).substr(0, 50);
    if (m_pManager) m_pManager->SortByColumn(title, m_bSortDescending);
    SetSortIndicator(title, m_bSortDescending);
}

void CZedra32View::SetSortIndicator(const std::string& title, BOOL descending) {
    // No heading match leaves column 0 as the sort column, with no arrow shown.
    m_nSortColumn = 0;
    bool matched = false;
    for (int i = 0, n = GetColumnCount(); i < n; ++i)
        if (GetColumnHeading(i) == title) {
            m_nSortColumn = i;
            matched = true;
            break;
        }
    m_bSortDescending = descending ? TRUE : FALSE;
    // Rows of a view without a sort stay in the order they came: no header
    // shows the arrow then, though a click on item 0 turns it as for a sort.
    SetSortArrow(matched ? m_nSortColumn : -1, m_bSortDescending);
}

BOOL CZedra32View::OnHeaderEndDrag(int nItem) {
    // Posted, so the layout is saved only after the header has finished the move.
    PostMessage(GetSafeHwnd(), UM_COLUMNSCHANGED, static_cast<WPARAM>(nItem));
    return FALSE;
}

void CZedra32View::OnHeaderEndTrack(int nItem, int) {
    // With automatic widths, a manual resize is not saved.
    if (IsAutoColumnWidth()) return;
    PostMessage(GetSafeHwnd(), UM_COLUMNSCHANGED, static_cast<WPARAM>(nItem));
}

LRESULT CZedra32View::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == UM_COLUMNSCHANGED) {
        // All rows are redrawn before the layout of the column in wParam is saved.
        RedrawItems(0, GetItemCount() - 1);
        UpdateWindow();
        if (m_pManager) m_pManager->SaveColumnLayout(static_cast<int>(wParam));
        return 1;
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}
