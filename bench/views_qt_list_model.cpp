/*
 * Keeps the device list as two vectors, column headers and rows, and serves them two ways: Qt
 * views read cells through rowCount, columnCount, data and headerData, while list-control callers
 * change them through InsertColumn, InsertItem, SetItemText, SortItems and the other list-control
 * methods. Each change is wrapped in the matching begin/end call or followed by the matching
 * signal, so an attached view updates as the rows change. Every row holds one text per column, and
 * the column and row edits keep it that way. Selection is a single row index that the row edits
 * shift and SortItems finds again.
 */
#include "bench/views_qt_list_model.h"

#include <algorithm>

// Caches the default font's advance for codes 0 to 127 once, so GetStringWidth can add widths
// instead of measuring each string.
ViewsQtListModel::ViewsQtListModel() : m_metrics(QFont()) {
    for (int c = 0; c < 128; ++c) m_asciiAdvance[c] = m_metrics.horizontalAdvance(QChar(c));
}

int ViewsQtListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ViewsQtListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant ViewsQtListModel::data(const QModelIndex& index, int role) const {
    // Rows or columns past the end give an empty QVariant rather than indexing out of range.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const Row& row = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return row.texts[static_cast<size_t>(index.column())];
        case Qt::DecorationRole:
            return index.column() == 0 ? QVariant(row.image) : QVariant();
        case Qt::UserRole:
            // The row's data value is handed out as an unsigned int under Qt::UserRole.
            return static_cast<uint>(row.data);
        default:
            return {};
    }
}

QVariant ViewsQtListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return m_columns[static_cast<size_t>(section)].title;
    // Only the width is a real hint; the height of 0 leaves the row height to the view.
    if (role == Qt::SizeHintRole) return QSize(m_columns[static_cast<size_t>(section)].width, 0);
    return {};
}

int ViewsQtListModel::GetColumnCount() const {
    return columnCount();
}

int ViewsQtListModel::InsertColumn(int column, const std::string& title, int width, int) {
    // An out-of-range position is clamped, so with 3 columns, -5 inserts at 0 and 99 appends at 3.
    column = std::clamp(column, 0, columnCount());
    beginInsertColumns(QModelIndex(), column, column);
    m_columns.insert(m_columns.begin() + column, Column{QString::fromStdString(title), width});
    // Every existing row gets an empty text at the same position, so each row keeps one text per
    // column.
    for (Row& row : m_rows) row.texts.insert(row.texts.begin() + column, QString());
    endInsertColumns();
    return column;
}

BOOL ViewsQtListModel::DeleteColumn(int column) {
    // An out-of-range column returns FALSE and changes nothing.
    if (column < 0 || column >= columnCount()) return FALSE;
    beginRemoveColumns(QModelIndex(), column, column);
    m_columns.erase(m_columns.begin() + column);
    for (Row& row : m_rows) row.texts.erase(row.texts.begin() + column);
    endRemoveColumns();
    return TRUE;
}

std::string ViewsQtListModel::GetColumnTitle(int column) const {
    // at() throws std::out_of_range for a bad column instead of reading past the vector.
    return m_columns.at(static_cast<size_t>(column)).title.toStdString();
}

int ViewsQtListModel::GetColumnWidth(int column) const {
    return m_columns.at(static_cast<size_t>(column)).width;
}

BOOL ViewsQtListModel::SetColumnWidth(int column, int width) {
    m_columns.at(static_cast<size_t>(column)).width = width;
    // Lets the view ask for the new SizeHintRole width.
    emit headerDataChanged(Qt::Horizontal, column, column);
    return TRUE;
}

std::vector<int> ViewsQtListModel::GetColumnOrder() const {
    // Always the order the columns are stored in: with 3 columns this returns {0, 1, 2}.
    std::vector<int> order(m_columns.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    return order;
}

void ViewsQtListModel::SetSortIndicator(const std::string&, BOOL) {}
void ViewsQtListModel::SetListModeColumnWidth(int) {}

int ViewsQtListModel::GetStringWidth(const std::string& text) const {
    // Device texts are nearly always ASCII: summing cached advances is exact
    // enough for column widths and far cheaper than shaping every cell.
    int width = 0;
    for (unsigned char c : text) {
        // A byte of 128 or more marks non-ASCII text, which is measured whole as UTF-8 instead of
        // by the cached table.
        if (c >= 128)
            return m_metrics.horizontalAdvance(
                QString::fromUtf8(text.data(), static_cast<int>(text.size())));
        // For example, "AB" gives the advance of 'A' plus the advance of 'B'.
        width += m_asciiAdvance[c];
    }
    return width;
}

int ViewsQtListModel::GetItemCount() const {
    return rowCount();
}

int ViewsQtListModel::InsertItem(int row, const std::string& text, int image, int stateImage,
                                 DWORD data) {
    // Clamped like InsertColumn, so a row past the end appends.
    row = std::clamp(row, 0, rowCount());
    beginInsertRows(QModelIndex(), row, row);
    Row item{std::vector<QString>(m_columns.size()), image, stateImage, data};
    // The first text goes into column 0; with no columns yet, the text is dropped.
    if (!item.texts.empty()) item.texts[0] = QString::fromStdString(text);
    m_rows.insert(m_rows.begin() + row, std::move(item));
    endInsertRows();
    // Shifts the selection down when the new row lands at or above it: with row 4 selected,
    // inserting at 2 or at 4 moves the selection to 5. With nothing selected (-1) it stays -1.
    if (m_selected >= row) ++m_selected;
    return row;
}

BOOL ViewsQtListModel::DeleteItem(int row) {
    if (row < 0 || row >= rowCount()) return FALSE;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    // Deleting the selected row clears the selection. Deleting a row above it moves it up, for
    // example from 4 to 3 after deleting row 2.
    if (m_selected == row)
        m_selected = -1;
    else if (m_selected > row)
        --m_selected;
    return TRUE;
}

BOOL ViewsQtListModel::DeleteAllItems() {
    // One model reset instead of one removal per row, so the view rebuilds once.
    beginResetModel();
    m_rows.clear();
    m_selected = -1;
    endResetModel();
    return TRUE;
}

BOOL ViewsQtListModel::SetItemText(int row, int column, const std::string& text) {
    m_rows.at(static_cast<size_t>(row)).texts.at(static_cast<size_t>(column)) =
        QString::fromUtf8(text.data(), static_cast<int>(text.size()));
    const QModelIndex cell = index(row, column);
    // Only DisplayRole is announced, because only the text changed.
    emit dataChanged(cell, cell, {Qt::DisplayRole});
    return TRUE;
}

std::string ViewsQtListModel::GetItemText(int row, int column) const {
    return m_rows.at(static_cast<size_t>(row)).texts.at(static_cast<size_t>(column)).toStdString();
}

BOOL ViewsQtListModel::SetItemImage(int row, int image) {
    m_rows.at(static_cast<size_t>(row)).image = image;
    const QModelIndex cell = index(row, 0);
    // The image is served only for column 0, so only that cell is announced.
    emit dataChanged(cell, cell, {Qt::DecorationRole});
    return TRUE;
}

DWORD ViewsQtListModel::GetItemData(int row) const {
    return m_rows.at(static_cast<size_t>(row)).data;
}

BOOL ViewsQtListModel::SortItems(PFNLVCOMPARE compare, LPARAM param) {
    emit layoutAboutToBeChanged();
    // The selected row is remembered by its data value, because its index changes in the sort.
    const DWORD selectedData = m_selected >= 0 ? m_rows[static_cast<size_t>(m_selected)].data : 0;
    // stable_sort keeps rows that compare equal in their current order. compare gets the two rows'
    // data values and param, and a result below 0 puts a before b.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row& a, const Row& b) {
        return compare(a.data, b.data, param) < 0;
    });
    // Finds the selected row again by the data value it had before the sort.
    if (m_selected >= 0)
        for (int i = 0; i < rowCount(); ++i)
            if (m_rows[static_cast<size_t>(i)].data == selectedData) m_selected = i;
    emit layoutChanged();
    return TRUE;
}

int ViewsQtListModel::GetSelectedItem() const {
    return m_selected;
}
void ViewsQtListModel::SelectItem(int row) {
    // An index outside the rows clears the selection: with 5 rows, SelectItem(7) leaves -1. No
    // signal is emitted.
    m_selected = row >= 0 && row < rowCount() ? row : -1;
}
void ViewsQtListModel::Redraw() {}
