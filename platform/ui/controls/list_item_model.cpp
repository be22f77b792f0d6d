/*
 * Holds a list control's items and columns as a table model, keeping all texts in one shared byte
 * buffer rather than a string per cell. Each Item names a run of consecutive cells in
 * m_store.cells, and each cell names a begin and size inside m_store.text. Deleting or rewriting
 * text leaves dead bytes and cells behind. m_deadText and m_deadCells count them, and
 * CompactIfSparse rebuilds the store once either buffer's dead part is both above the floor and
 * over half of it. The model shows one column even when none is defined, so inserting the first
 * column or deleting the last emits header and data changes instead of column signals.
 */
#include "platform/ui/controls/list_item_model.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <utility>

namespace {
QString ToQt(std::string_view s) {
    // Texts are stored as UTF-8 bytes; the size is passed, so no terminator is needed.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
// Below this many bytes left behind the buffer is not worth rebuilding.
constexpr size_t kCompactFloor = 64 * 1024;
// The low two bits of a column format choose justification: 1 right, 2 centred, anything else
// left.
constexpr int LVCFMT_JUSTIFYMASK = 0x0003;
}  // namespace

int CListItemModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

int CListItemModel::columnCount(const QModelIndex& parent) const {
    // The icon and list styles show the items without any column.
    return parent.isValid() ? 0 : std::max(1, static_cast<int>(m_columns.size()));
}

QVariant CListItemModel::data(const QModelIndex& index, int role) const {
    // Cells past columnCount are rejected, and columnCount is at least 1.
    if (!index.isValid() || !ValidRow(index.row()) || index.column() >= columnCount()) return {};
    const Item& item = m_items[index.row()];
    // With no defined column, column 0 reads subitem 0.
    int sub = ValidCol(index.column()) ? m_columns[index.column()].subItem : index.column();
    bool first = sub == 0;
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            // Display and tooltip both give the full text; eliding is left to the delegate.
            return sub >= 0 ? ToQt(m_store.Text(item, static_cast<size_t>(sub))) : QString();
        case Qt::TextAlignmentRole: {
            int fmt = ValidCol(index.column()) ? m_columns[index.column()].format : 0;
            int h = (fmt & LVCFMT_JUSTIFYMASK) == 1   ? Qt::AlignRight
                    : (fmt & LVCFMT_JUSTIFYMASK) == 2 ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
            return QVariant::fromValue(static_cast<int>(h | Qt::AlignVCenter));
        }
        // Only the first subitem has images; other cells answer nothing.
        case ImageRole:
            // item.image is returned even when negative, so a valid variant is what marks the
            // first subitem for the delegate.
            return first ? QVariant(item.image) : QVariant();
        case StateImageRole:
            return first ? QVariant(static_cast<int>(item.stateImage)) : QVariant();
        case ItemDataRole:
            // The user data is answered for every column.
            return QVariant::fromValue<qulonglong>(item.data);
        default:
            return {};
    }
}

QVariant CListItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The single column shown when none is defined has no heading.
    if (orientation != Qt::Horizontal || !ValidCol(section)) return {};
    if (role == Qt::DisplayRole) return ToQt(m_columns[section].heading);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags CListItemModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// --- Columns --------------------------------------------------------------

int CListItemModel::InsertColumn(int nCol, const std::string& heading, int nFormat, int nSubItem) {
    int count = static_cast<int>(m_columns.size());
    // Positions are clamped: -5 inserts at 0, and anything past the end appends.
    nCol = std::clamp(nCol, 0, count);
    // The model always shows one column; the first real one takes its place.
    bool takesPlace = count == 0;
    if (!takesPlace) beginInsertColumns(QModelIndex(), nCol, nCol);
    m_columns.insert(m_columns.begin() + nCol,
                     Column{heading, nFormat, nSubItem < 0 ? nCol : nSubItem});
    if (takesPlace) {
        emit headerDataChanged(Qt::Horizontal, 0, 0);
        // Rows may now show another subitem's text in column 0, so every row's column 0 is
        // refreshed.
        if (!m_items.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
    } else {
        endInsertColumns();
    }
    return nCol;
}

bool CListItemModel::DeleteColumn(int nCol) {
    if (!ValidCol(nCol)) return false;
    // Deleting the last column leaves the placeholder column, so the view loses no column.
    bool last = m_columns.size() == 1;
    if (!last) beginRemoveColumns(QModelIndex(), nCol, nCol);
    m_columns.erase(m_columns.begin() + nCol);
    if (last) {
        emit headerDataChanged(Qt::Horizontal, 0, 0);
        if (!m_items.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
    } else {
        endRemoveColumns();
    }
    return true;
}

std::string CListItemModel::GetColumnHeading(int nCol) const {
    return ValidCol(nCol) ? m_columns[nCol].heading : std::string();
}

bool CListItemModel::SetColumnHeading(int nCol, const std::string& heading) {
    if (!ValidCol(nCol)) return false;
    m_columns[nCol].heading = heading;
    emit headerDataChanged(Qt::Horizontal, nCol, nCol);
    return true;
}

int CListItemModel::GetColumnFormat(int nCol) const {
    return ValidCol(nCol) ? m_columns[nCol].format : 0;
}

int CListItemModel::GetColumnSubItem(int nCol) const {
    return ValidCol(nCol) ? m_columns[nCol].subItem : -1;
}

// --- Items ----------------------------------------------------------------

int CListItemModel::InsertItem(int nItem, const std::string& text, int nImage, UINT nStateImage,
                               DWORD_PTR data) {
    int count = rowCount();
    // Any position outside 0..count appends, unlike InsertColumn's clamp; -1 appends too.
    if (nItem < 0 || nItem > count) nItem = count;
    beginInsertRows(QModelIndex(), nItem, nItem);
    // A new item owns one cell, appended to the end of the cell buffer, and its text goes to the
    // end of the text buffer; SetItemText adds later subitems.
    const Item item{CListItems::Offset(m_store.cells.size()), 1, nImage, nStateImage, data};
    m_store.cells.push_back(CListItems::Place(m_store.text.size(), text.size()));
    m_store.text.append(text);
    m_items.insert(m_items.begin() + nItem, item);
    endInsertRows();
    return nItem;
}

int CListItemModel::InsertItems(int nItem, CListItems& items) {
    int count = rowCount();
    if (nItem < 0 || nItem > count) nItem = count;
    // The batch is cleared on both paths, so a caller always gets an emptied batch back.
    if (items.empty()) {
        items.clear();
        return nItem;
    }
    beginInsertRows(QModelIndex(), nItem, nItem + static_cast<int>(items.size()) - 1);
    // Both must be empty: items can be gone while their dead cells still fill the buffer.
    if (m_items.empty() && m_store.cells.empty()) {
        // An empty list takes the batch's buffers over as they are.
        std::swap(m_store.text, items.text);
        std::swap(m_store.cells, items.cells);
        std::swap(m_items, items.items);
        // The swapped-in buffers have nothing abandoned in them.
        m_deadText = m_deadCells = 0;
    } else {
        // The batch's cell offsets are relative to its own buffer, so each firstCell is shifted by
        // the base that AppendCells returns.
        const uint32_t cellBase = m_store.AppendCells(items);
        for (Item& item : items.items) item.firstCell += cellBase;
        m_items.insert(m_items.begin() + nItem, items.items.begin(), items.items.end());
    }
    endInsertRows();
    items.clear();
    return nItem;
}

void CListItemModel::Abandon(const Item& item) {
    // This only counts the item's cells and bytes as dead; the buffers are untouched until
    // CompactIfSparse runs.
    for (uint32_t c = 0; c < item.cellCount; ++c)
        m_deadText += m_store.cells[item.firstCell + c].size;
    m_deadCells += item.cellCount;
}

void CListItemModel::CompactIfSparse() {
    // With a 64 KiB floor, 120 KiB dead in 200 KiB of text triggers a rebuild, while 60 KiB dead
    // in 100 KiB does not, being under the floor.
    const bool textSparse = m_deadText > kCompactFloor && m_deadText * 2 > m_store.text.size();
    const bool cellsSparse = m_deadCells * sizeof(CListItems::Cell) > kCompactFloor &&
                             m_deadCells * 2 > m_store.cells.size();
    if (!textSparse && !cellsSparse) return;
    // Live items are copied in row order, so in the rebuilt store each item's cells lie together.
    CListItems live;
    live.text.reserve(m_store.text.size() - m_deadText);
    live.cells.reserve(m_store.cells.size() - m_deadCells);
    live.items.reserve(m_items.size());
    for (const Item& item : m_items) {
        live.AddItem(item.image, item.stateImage, item.data);
        for (uint32_t c = 0; c < item.cellCount; ++c) live.AddText(m_store.Text(item, c));
    }
    m_store = std::move(live);
    // The rebuilt store holds nothing dead.
    m_deadText = m_deadCells = 0;
}

bool CListItemModel::DeleteItem(int nItem) {
    if (!ValidRow(nItem)) return false;
    beginRemoveRows(QModelIndex(), nItem, nItem);
    Abandon(m_items[nItem]);
    m_items.erase(m_items.begin() + nItem);
    endRemoveRows();
    // Compaction runs after endRemoveRows, so views never see the store change during the removal.
    CompactIfSparse();
    return true;
}

void CListItemModel::DeleteAllItems() {
    if (m_items.empty()) return;
    beginRemoveRows(QModelIndex(), 0, rowCount() - 1);
    m_store.clear();
    // After the whole store is cleared, nothing is left to count as dead.
    m_deadText = m_deadCells = 0;
    endRemoveRows();
}

void CListItemModel::RowChanged(int nItem, const QList<int>& roles) {
    // Every column of the row is refreshed, since any column may map to the changed subitem.
    emit dataChanged(index(nItem, 0), index(nItem, columnCount() - 1), roles);
}

bool CListItemModel::SetItemText(int nItem, int nSubItem, const std::string& text) {
    // Subitems are limited to 0..255, which bounds how many cells one item can grow to.
    if (!ValidRow(nItem) || nSubItem < 0 || nSubItem > 255) return false;
    Item& item = m_items[nItem];
    const auto sub = static_cast<uint32_t>(nSubItem);
    if (sub >= item.cellCount) {
        // The item's cells must stay together: unless they end the cells,
        // they move to the end, and the new ones follow them.
        if (item.firstCell + item.cellCount != m_store.cells.size()) {
            const uint32_t first = CListItems::Offset(m_store.cells.size());
            for (uint32_t c = 0; c < item.cellCount; ++c)
                m_store.cells.push_back(m_store.cells[item.firstCell + c]);
            m_deadCells += item.cellCount;
            item.firstCell = first;
        }
        // The new cells point at the end of the text buffer with size 0, so they read as empty
        // text.
        m_store.cells.resize(CListItems::Offset(size_t{item.firstCell} + sub + 1),
                             CListItems::Place(m_store.text.size(), 0));
        item.cellCount = sub + 1;
    }
    CListItems::Cell& cell = m_store.cells[item.firstCell + sub];
    // A text that fits overwrites the old bytes in place, and the spare tail becomes dead.
    if (text.size() <= cell.size) {
        std::copy(text.begin(), text.end(),
                  m_store.text.begin() + static_cast<std::ptrdiff_t>(cell.begin));
        m_deadText += cell.size - text.size();
        cell.size = static_cast<uint32_t>(text.size());
    } else {
        // A longer text is appended, and the whole old run becomes dead.
        m_deadText += cell.size;
        cell = CListItems::Place(m_store.text.size(), text.size());
        m_store.text.append(text);
    }
    RowChanged(nItem, {Qt::DisplayRole, Qt::ToolTipRole});
    CompactIfSparse();
    return true;
}

std::string CListItemModel::GetItemText(int nItem, int nSubItem) const {
    if (!ValidRow(nItem) || nSubItem < 0) return {};
    return std::string(m_store.Text(m_items[nItem], static_cast<size_t>(nSubItem)));
}

bool CListItemModel::SetItemImage(int nItem, int nImage) {
    if (!ValidRow(nItem)) return false;
    m_items[nItem].image = nImage;
    RowChanged(nItem, {ImageRole});
    return true;
}

int CListItemModel::GetItemImage(int nItem) const {
    return ValidRow(nItem) ? m_items[nItem].image : -1;
}

bool CListItemModel::SetStateImage(int nItem, UINT nStateImage) {
    if (!ValidRow(nItem)) return false;
    // An unchanged state emits nothing but still reports success.
    if (m_items[nItem].stateImage == nStateImage) return true;
    m_items[nItem].stateImage = nStateImage;
    RowChanged(nItem, {StateImageRole});
    return true;
}

UINT CListItemModel::GetStateImage(int nItem) const {
    return ValidRow(nItem) ? m_items[nItem].stateImage : 0;
}

bool CListItemModel::SetItemData(int nItem, DWORD_PTR data) {
    if (!ValidRow(nItem)) return false;
    m_items[nItem].data = data;
    RowChanged(nItem, {ItemDataRole});
    return true;
}

DWORD_PTR CListItemModel::GetItemData(int nItem) const {
    return ValidRow(nItem) ? m_items[nItem].data : 0;
}

int CListItemModel::FindItemData(DWORD_PTR data) const {
    // A linear search giving the first match, or -1.
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].data == data) return static_cast<int>(i);
    return -1;
}

void CListItemModel::SortItems(const Compare& compare) {
    // A null comparer or fewer than two items leaves the order as it is.
    if (m_items.size() < 2 || !compare) return;
    std::vector<int> order(m_items.size());
    std::iota(order.begin(), order.end(), 0);
    // The item data side by side, so the compares do not walk the items.
    std::vector<DWORD_PTR> data(m_items.size());
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = m_items[i].data;
    // stable_sort keeps items that compare equal in their current order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return compare(data[a], data[b]) < 0; });
    ReorderItems(order);
}

bool CListItemModel::ReorderItems(const std::vector<int>& order) {
    // order[i] is the current row that becomes row i; the order must be a permutation.
    if (order.size() != m_items.size()) return false;
    std::vector<int> newRow(order.size(), -1);
    bool moved = false;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int from = order[i];
        // A source row that is out of range or repeated rejects the whole order before anything
        // changes.
        if (from < 0 || static_cast<std::size_t>(from) >= order.size() || newRow[from] >= 0)
            return false;
        newRow[from] = static_cast<int>(i);
        moved = moved || from != static_cast<int>(i);
    }
    // An identity order emits no layout signals.
    if (!moved) return true;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<Item> sorted;
    sorted.reserve(m_items.size());
    for (int from : order) sorted.push_back(m_items[from]);
    m_items = std::move(sorted);
    // Persistent indexes such as a selection follow their items: what was at row r moves to
    // newRow[r].
    QModelIndexList from = persistentIndexList(), to;
    to.reserve(from.size());
    for (const QModelIndex& i : from) to.push_back(index(newRow[i.row()], i.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return true;
}
