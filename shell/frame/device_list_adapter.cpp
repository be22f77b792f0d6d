#include "shell/frame/device_list_adapter.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <algorithm>

#include "platform/ui/controls/list_item_model.h"

void CDeviceListAdapter::SetListModeColumnWidth(int width) {
    // In the list style column 0's width is the width of the list's columns.
    if ((m_list.GetStyle() & LVS_TYPEMASK) == LVS_LIST) m_list.SetColumnWidth(0, width);
}

int CDeviceListAdapter::InsertItem(int row, const std::string& text, int image, int stateImage,
                                   DWORD data) {
    return m_list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE, row, text,
                             INDEXTOSTATEIMAGEMASK(static_cast<UINT>(stateImage)),
                             LVIS_STATEIMAGEMASK, image, static_cast<LPARAM>(data));
}

void CDeviceListAdapter::AppendItems(CListItems& rows) {
    m_list.InsertItems(m_list.GetItemCount(), rows);
}

void CDeviceListAdapter::SelectItem(int row) {
    // Only the selected rows and the focused one can change, in row order:
    // the same as clearing every row, without visiting a long list's rest.
    std::vector<int> marked;
    if (QAbstractItemView* view = m_list.GetCurrentView()) {
        const QItemSelectionModel* selection = view->selectionModel();
        for (const QModelIndex& index : selection->selectedIndexes())
            if (index.column() == 0) marked.push_back(index.row());
        if (selection->currentIndex().isValid()) marked.push_back(selection->currentIndex().row());
    }
    std::sort(marked.begin(), marked.end());
    marked.erase(std::unique(marked.begin(), marked.end()), marked.end());
    for (int at : marked) m_list.SetItemState(at, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (row >= 0 && row < m_list.GetItemCount()) {
        m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(row, FALSE);
    }
}
