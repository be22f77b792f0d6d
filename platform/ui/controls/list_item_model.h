#pragma once
// The one item model behind a list control: rows of items (texts by subitem,
// an image index, a state-image index, item data) and the columns of the
// report style, each showing one subitem. All four list styles show this
// model; selection and focus live in the views' shared selection model.
//
// Sorting goes through a compare callback on item data, as the framework's
// list sorts: a stable sort, with persistent indexes moved along, so the
// selection and the focused row stay on their items.

#include <QAbstractTableModel>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/windows/ui_types.h"

// One row of the list: texts by subitem, images and item data.
struct CListItem {
    std::vector<std::string> texts;  // by subitem
    int image = -1;
    UINT stateImage = 0;
    DWORD_PTR data = 0;
};

class CListItemModel : public QAbstractTableModel {
public:
    enum Role {
        // Of the first subitem only (other cells: no value).
        ImageRole = Qt::UserRole + 1,  // int: index into the list's image list, -1 none
        StateImageRole,                // int: index into the state image list, 0 none
        ItemDataRole,                  // qulonglong: the item data
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // --- Columns (the report style's header items) ------------------------
    // Inserts at nCol (clamped); the column shows subitem nSubItem (-1: nCol).
    int InsertColumn(int nCol, const std::string& heading, int nFormat, int nSubItem);
    bool DeleteColumn(int nCol);
    std::string GetColumnHeading(int nCol) const;
    bool SetColumnHeading(int nCol, const std::string& heading);
    int GetColumnFormat(int nCol) const;
    int GetColumnSubItem(int nCol) const;  // -1 when out of range

    // --- Items ------------------------------------------------------------
    // Inserts at nItem (clamped to the end); returns the row.
    int InsertItem(int nItem, const std::string& text, int nImage, UINT nStateImage,
                   DWORD_PTR data);
    // Inserts the items at nItem (clamped to the end), in order, with one
    // insert notification for all of them; returns the first row.
    int InsertItems(int nItem, std::vector<CListItem>& items);
    bool DeleteItem(int nItem);
    void DeleteAllItems();
    bool SetItemText(int nItem, int nSubItem, const std::string& text);
    std::string GetItemText(int nItem, int nSubItem) const;
    bool SetItemImage(int nItem, int nImage);
    int GetItemImage(int nItem) const;  // -1 when out of range
    bool SetStateImage(int nItem, UINT nStateImage);
    UINT GetStateImage(int nItem) const;  // 0 when out of range
    bool SetItemData(int nItem, DWORD_PTR data);
    DWORD_PTR GetItemData(int nItem) const;  // 0 when out of range
    int FindItemData(DWORD_PTR data) const;  // the first row with it, or -1

    // The compare callback returns < 0 when a sorts before b, > 0 after.
    using Compare = std::function<int(DWORD_PTR a, DWORD_PTR b)>;
    void SortItems(const Compare& compare);

private:
    using Item = CListItem;
    struct Column {
        std::string heading;
        int format = 0;
        int subItem = 0;
    };
    bool ValidRow(int nItem) const {
        return nItem >= 0 && nItem < static_cast<int>(m_items.size());
    }
    bool ValidCol(int nCol) const { return nCol >= 0 && nCol < static_cast<int>(m_columns.size()); }
    void RowChanged(int nItem, const QList<int>& roles);

    std::vector<Item> m_items;
    std::vector<Column> m_columns;
};
