#include "platform/ui/controls/list_item_model.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {
QString ToQt(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
constexpr int LVCFMT_JUSTIFYMASK = 0x0003;
}  // namespace

int CListItemModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

int CListItemModel::columnCount(const QModelIndex& parent) const {
    // The icon and list styles show the items without any column.
    return parent.isValid() ? 0 : std::max(1, static_cast<int>(m_columns.size()));
}

QVariant CListItemModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !ValidRow(index.row()) || index.column() >= columnCount()) return {};
    const Item& item = m_items[index.row()];
    int sub = ValidCol(index.column()) ? m_columns[index.column()].subItem : index.column();
    bool first = sub == 0;
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            if (sub >= 0 && sub < static_cast<int>(item.texts.size())) return ToQt(item.texts[sub]);
            return QString();
        case Qt::TextAlignmentRole: {
            int fmt = ValidCol(index.column()) ? m_columns[index.column()].format : 0;
            int h = (fmt & LVCFMT_JUSTIFYMASK) == 1   ? Qt::AlignRight
                    : (fmt & LVCFMT_JUSTIFYMASK) == 2 ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
            return QVariant::fromValue(static_cast<int>(h | Qt::AlignVCenter));
        }
        // Only the first subitem has images; other cells answer nothing.
        case ImageRole:
            return first ? QVariant(item.image) : QVariant();
        case StateImageRole:
            return first ? QVariant(static_cast<int>(item.stateImage)) : QVariant();
        case ItemDataRole:
            return QVariant::fromValue<qulonglong>(item.data);
        default:
            return {};
    }
}

QVariant CListItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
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
    nCol = std::clamp(nCol, 0, count);
    // The model always shows one column; the first real one takes its place.
    bool takesPlace = count == 0;
    if (!takesPlace) beginInsertColumns(QModelIndex(), nCol, nCol);
    m_columns.insert(m_columns.begin() + nCol,
                     Column{heading, nFormat, nSubItem < 0 ? nCol : nSubItem});
    if (takesPlace) {
        emit headerDataChanged(Qt::Horizontal, 0, 0);
        if (!m_items.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
    } else {
        endInsertColumns();
    }
    return nCol;
}

bool CListItemModel::DeleteColumn(int nCol) {
    if (!ValidCol(nCol)) return false;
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
    if (nItem < 0 || nItem > count) nItem = count;
    beginInsertRows(QModelIndex(), nItem, nItem);
    Item item;
    item.texts.push_back(text);
    item.image = nImage;
    item.stateImage = nStateImage;
    item.data = data;
    m_items.insert(m_items.begin() + nItem, std::move(item));
    endInsertRows();
    return nItem;
}

int CListItemModel::InsertItems(int nItem, std::vector<CListItem>& items) {
    int count = rowCount();
    if (nItem < 0 || nItem > count) nItem = count;
    if (items.empty()) return nItem;
    beginInsertRows(QModelIndex(), nItem, nItem + static_cast<int>(items.size()) - 1);
    m_items.insert(m_items.begin() + nItem, std::make_move_iterator(items.begin()),
                   std::make_move_iterator(items.end()));
    endInsertRows();
    items.clear();
    return nItem;
}

bool CListItemModel::DeleteItem(int nItem) {
    if (!ValidRow(nItem)) return false;
    beginRemoveRows(QModelIndex(), nItem, nItem);
    m_items.erase(m_items.begin() + nItem);
    endRemoveRows();
    return true;
}

void CListItemModel::DeleteAllItems() {
    if (m_items.empty()) return;
    beginRemoveRows(QModelIndex(), 0, rowCount() - 1);
    m_items.clear();
    endRemoveRows();
}

void CListItemModel::RowChanged(int nItem, const QList<int>& roles) {
    emit dataChanged(index(nItem, 0), index(nItem, columnCount() - 1), roles);
}

bool CListItemModel::SetItemText(int nItem, int nSubItem, const std::string& text) {
    if (!ValidRow(nItem) || nSubItem < 0 || nSubItem > 255) return false;
    std::vector<std::string>& texts = m_items[nItem].texts;
    if (nSubItem >= static_cast<int>(texts.size())) texts.resize(nSubItem + 1);
    texts[nSubItem] = text;
    RowChanged(nItem, {Qt::DisplayRole, Qt::ToolTipRole});
    return true;
}

std::string CListItemModel::GetItemText(int nItem, int nSubItem) const {
    if (!ValidRow(nItem) || nSubItem < 0) return {};
    const std::vector<std::string>& texts = m_items[nItem].texts;
    return nSubItem < static_cast<int>(texts.size()) ? texts[nSubItem] : std::string();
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
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].data == data) return static_cast<int>(i);
    return -1;
}

void CListItemModel::SortItems(const Compare& compare) {
    if (m_items.size() < 2 || !compare) return;
    std::vector<int> order(m_items.size());
    std::iota(order.begin(), order.end(), 0);
    // The item data side by side, so the compares do not walk the items.
    std::vector<DWORD_PTR> data(m_items.size());
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = m_items[i].data;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return compare(data[a], data[b]) < 0; });
    bool moved = false;
    for (std::size_t i = 0; i < order.size(); ++i) moved = moved || order[i] != static_cast<int>(i);
    if (!moved) return;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRow(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) newRow[order[i]] = static_cast<int>(i);
    std::vector<Item> sorted;
    sorted.reserve(m_items.size());
    for (int from : order) sorted.push_back(std::move(m_items[from]));
    m_items = std::move(sorted);
    QModelIndexList from = persistentIndexList(), to;
    to.reserve(from.size());
    for (const QModelIndex& i : from) to.push_back(index(newRow[i.row()], i.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
