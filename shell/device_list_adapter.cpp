/*
 * Puts a list control behind the calls the views core makes: a column width that applies only in
 * list style, row insertion with image, state image and item data in one call, and selecting one
 * row.
 */
#include "shell/device_list_adapter.h"

void CDeviceListAdapter::SetListModeColumnWidth(int width) {
    // In the list style column 0's width is the width of the list's columns.
    if ((m_list.GetStyle() & LVS_TYPEMASK) == LVS_LIST) m_list.SetColumnWidth(0, width);
}

int CDeviceListAdapter::InsertItem(int row, const std::string& text, int image, int stateImage,
                                   DWORD data) {
    // INDEXTOSTATEIMAGEMASK shifts the state image index into the state bits, and the
    // LVIS_STATEIMAGEMASK mask limits the change to those bits.
    return m_list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE, row, text,
                             INDEXTOSTATEIMAGEMASK(static_cast<UINT>(stateImage)),
                             LVIS_STATEIMAGEMASK, image, static_cast<LPARAM>(data));
}

void CDeviceListAdapter::SelectItem(int row) {
    // Clearing selection and focus on every row (-1) first leaves at most one selected and focused
    // row; a row out of range leaves none.
    m_list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (row >= 0 && row < m_list.GetItemCount()) {
        m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(row, FALSE);
    }
}
