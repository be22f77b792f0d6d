// The device list half of the views manager: columns, rows, display filter,
// sort, column layout and the two text exports.

#include <algorithm>
#include <cstring>
#include <fstream>

#include "access/discovery/match_wildcard.h"
#include "access/discovery/print_server.h"
#include "access/discovery/search_list.h"
#include "access/env/error_report.h"
#include "access/env/please_wait_dlg.h"
#include "platform/core/message_queue.h"
#include "platform/net/winsock.h"
#include "res/message_ids.h"
#include "res/string_ids_shell.h"
#include "res/string_ids_views.h"
#include "shell/views/view_manager.h"

namespace {

constexpr size_t kExportCut = 31;
constexpr int kServerImageBase = 5;  // print-server images follow the five port images
constexpr int kUncheckedStateImage = 1;

const char* Text(CPrintServer* device, int column) {
    const char* text = device->GetColumnText(column);
    return text ? text : "";
}

std::string Cut(const std::string& text) {
    return text.substr(0, kExportCut);
}

}  // namespace

int CompareIpText(const char* a, const char* b) {
    const uint32_t x = ntohl(ws::inet_addr(a)), y = ntohl(ws::inet_addr(b));
    return x > y ? 1 : x < y ? -1 : 0;
}

int CViewManager::BuildColumns() {
    if (!m_pList) return 0;
    for (int column = m_pList->GetColumnCount() - 1; column >= 0; --column)
        m_pList->DeleteColumn(column);
    m_listColumns.clear();
    const bool autoWidths = m_settings.AutoWidths(FALSE, FALSE);
    const std::vector<int> shown = m_settings.GetDisplayedColumns();
    for (size_t position = 0; position < shown.size(); ++position) {
        const int id = shown[position];
        if (CSearchList::IsPrinterColumn(id) && !m_bByPrinter) continue;
        const std::string title = CSearchList::GetColumnName(id);
        m_pList->InsertColumn(static_cast<int>(m_listColumns.size()), title,
                              CSearchList::GetColumnWidth(id), static_cast<int>(position));
        // At least what the header needs, so neither the title nor the sort
        // arrow is cut.
        if (autoWidths)
            CSearchList::SetAutoWidth(
                id, std::max(m_pList->GetStringWidth(title) + 12, m_pList->GetHeaderWidth(title)));
        m_listColumns.push_back(id);
    }
    int sortColumn = 0;
    BOOL descending = FALSE;
    m_settings.GetSort(&sortColumn, &descending);
    m_pList->SetSortIndicator(
        sortColumn < MAX_DISPLAY_COLUMNS ? CSearchList::GetColumnName(sortColumn) : std::string(),
        descending);
    return 0;
}

bool CViewManager::PassesFilter(CPrintServer* device, BOOL noFilter) const {
    if (noFilter) return true;
    const int filterColumn = m_settings.GetFilterColumn();
    if (filterColumn != COLUMN_NONE) {
        const char* text = Text(device, filterColumn);
        if (!*text) return false;
        const auto& values = m_settings.GetFilterValues();
        if (std::none_of(values.begin(), values.end(), [text](const std::string& pattern) {
                return MatchWildcard(text, pattern) == 0;
            }))
            return false;
    }
    return !(m_settings.GetName() == kUnconfiguredView && device->IsConfigured());
}

int CViewManager::ShowRow(CPrintServer* device, int index, BOOL select, BOOL noFilter, int port,
                          int row, std::vector<ListRow>* batch) {
    if (!device || port >= device->GetPortCount()) return -1;
    device->SelectPort(m_bByPrinter ? port : -1);
    if (!m_pList) return 0;
    if (!PassesFilter(device, noFilter)) {
        if (row >= 0) m_pList->DeleteItem(row);
        return 0;
    }
    const int image = m_bByPrinter ? device->GetStatusLevel(port + 1)
                                   : device->GetStatusLevel(0) + kServerImageBase;
    ListRow* added = nullptr;
    if (row < 0 && batch) {
        added = &batch->emplace_back();
        added->image = image;
        added->stateImage = kUncheckedStateImage;
        added->data = MakeRowData(index, port);
        added->texts.reserve(m_listColumns.size());
    } else if (row < 0) {
        // Rows go to the end: a device's port rows then stay together and in
        // port order whatever the sort does with them.
        const std::string first =
            m_listColumns.empty() ? std::string() : Text(device, m_listColumns[0]);
        row = m_pList->InsertItem(m_pList->GetItemCount(), first, image, kUncheckedStateImage,
                                  MakeRowData(index, port));
        if (row < 0) return 0;
    } else {
        m_pList->SetItemImage(row, image);
    }
    const bool autoWidths = m_settings.AutoWidths(FALSE, FALSE);
    for (size_t column = 0; column < m_listColumns.size(); ++column) {
        const int id = m_listColumns[column];
        std::string text = Text(device, id);
        if (column == 0 || autoWidths) {
            // Below both thresholds a text changes no width, so the list need
            // not measure it exactly.
            const int autoWidth = CSearchList::GetAutoWidth(id);
            const int width =
                m_pList->GetStringWidthOver(text, autoWidth - (column == 0 ? 28 : 12));
            if (column == 0 && width + 28 > CSearchList::GetAutoWidth(id))
                CSearchList::SetAutoWidth(id, width + 28);
            if (autoWidths && width + 12 > CSearchList::GetAutoWidth(id)) {
                CSearchList::SetAutoWidth(id, width + 12);
                CSearchList::SetColumnWidth(id, width + 12);
            }
        }
        if (added)
            added->texts.push_back(std::move(text));
        else
            m_pList->SetItemText(row, static_cast<int>(column), text);
    }
    if (select && !added) m_pList->SelectItem(row);
    return 0;
}

int CViewManager::ShowDeviceRow(int index, BOOL select, BOOL noFilter, int port, int row) {
    CSearchList* list = m_settings.GetSearchList();
    return ShowRow(list ? list->GetDevice(index) : nullptr, index, select, noFilter, port, row,
                   nullptr);
}

int CViewManager::AddFoundDeviceRow(CPrintServer* device, int index, int port) {
    return ShowRow(device, index, FALSE, FALSE, port, -1, nullptr);
}

int CViewManager::FillList() {
    if (!m_pList) return 0;
    m_pList->DeleteAllItems();
    if (CSearchList* list = m_settings.GetSearchList()) {
        // The rows go to the list in one batch, which its view takes at once.
        const int count = list->GetSize();
        std::vector<ListRow> rows;
        rows.reserve(static_cast<size_t>(count));
        for (int index = 0; index < count; ++index) {
            CPrintServer* device = list->GetDevice(index);
            for (int port = 0; port < (m_bByPrinter ? 6 : 1); ++port)
                if (ShowRow(device, index, FALSE, FALSE, port, -1, &rows) < 0) break;
        }
        m_pList->AppendItems(rows);
    }
    SortList();
    RestoreSelection();
    if (m_hMainFrame) SendMessage(m_hMainFrame, UM_STATUSLEVEL, GetListStatusLevel());
    return 0;
}

int CViewManager::GetListStatusLevel() const {
    int level = 1;
    CSearchList* list = m_settings.GetSearchList();
    if (!m_pList || !list || !m_settings.IsColumnShown(COL_STATUS)) return level;
    for (int row = 0, count = m_pList->GetItemCount(); row < count; ++row)
        if (CPrintServer* device = list->GetDevice(RowDeviceIndex(m_pList->GetItemData(row))))
            level = std::max(level, device->GetStatusLevel(0));
    return level;
}

void CViewManager::SortList() {
    if (!m_pList) return;
    SortRows();
    if (m_settings.AutoWidths(FALSE, FALSE))
        for (size_t column = 0; column < m_listColumns.size(); ++column)
            m_pList->SetColumnWidth(static_cast<int>(column),
                                    CSearchList::GetAutoWidth(m_listColumns[column]));
    if (!m_listColumns.empty())
        m_pList->SetListModeColumnWidth(CSearchList::GetAutoWidth(m_listColumns[0]));
    m_pList->Redraw();
}

int CViewManager::CompareListItems(LPARAM a, LPARAM b, LPARAM) {
    CViewSettings* settings = g_pCurrentViewSettings;
    CSearchList* list = settings ? settings->GetSearchList() : nullptr;
    if (!list) return 0;
    int column = COLUMN_NONE;
    BOOL descending = FALSE;
    settings->GetSort(&column, &descending);
    if (column < 0 || column >= MAX_DISPLAY_COLUMNS) return 0;
    const DWORD dataA = static_cast<DWORD>(a), dataB = static_cast<DWORD>(b);
    CPrintServer* deviceA = list->GetDevice(RowDeviceIndex(dataA));
    CPrintServer* deviceB = list->GetDevice(RowDeviceIndex(dataB));
    if (!deviceA || !deviceB) return 0;
    // Each port's texts have buffers of their own, so a's text stays when b
    // selects its port, even when both rows are ports of one record.
    const bool byPort = CSearchList::IsPrinterColumn(column);
    if (byPort) deviceA->SelectPort(RowPort(dataA));
    const char* textA = Text(deviceA, column);
    if (byPort) deviceB->SelectPort(RowPort(dataB));
    const char* textB = Text(deviceB, column);
    // Rows without a text come first in either direction; two of them are
    // equal, so the order stays a strict weak ordering.
    int result = 0;
    if (*textA && !*textB) return 1;
    if (!*textA && *textB) return -1;
    if (*textA) {
        result = CSearchList::GetColumnInfo(column)->m_nSortKind == 1 ? CompareIpText(textA, textB)
                                                                      : std::strcmp(textA, textB);
        result = result > 0 ? 1 : result < 0 ? -1 : 0;
    }
    if (result == 0 && column <= COL_SERIAL_NUMBER)
        return dataA < dataB ? -1 : dataA > dataB ? 1 : 0;
    return descending ? -result : result;
}

namespace {

// A row's sort key, read once per sort so the compares touch no record: its
// text copied into one buffer (the compares stay in cache) or its address.
struct SortKey {
    size_t text = 0;  // offset in the keys' buffer
    bool hasText = false;
    uint32_t address = 0;
    DWORD data = 0;
};

// Where a row's rank is kept: one slot per record and port, so the ranks stay
// as dense as the records whatever bits the item data puts the port in.
size_t RankSlot(DWORD data) {
    return static_cast<size_t>(RowDeviceIndex(data)) * kMaxPorts + static_cast<size_t>(RowPort(data));
}

// The rank of each row's item data in the sort order: equal rows share one.
int CompareRanks(LPARAM a, LPARAM b, LPARAM ranks) {
    const std::vector<int>& rank = *reinterpret_cast<const std::vector<int>*>(ranks);
    const int x = rank[RankSlot(static_cast<DWORD>(a))], y = rank[RankSlot(static_cast<DWORD>(b))];
    return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace

void CViewManager::SortRows() {
    // Orders the rows as CompareListItems does, but reads each row's key once
    // instead of twice per compare, then sorts the list by the keys' ranks.
    CViewSettings* settings = g_pCurrentViewSettings;
    CSearchList* list = settings ? settings->GetSearchList() : nullptr;
    int column = COLUMN_NONE;
    BOOL descending = FALSE;
    if (settings) settings->GetSort(&column, &descending);
    const int count = m_pList->GetItemCount();
    if (!list || column < 0 || column >= MAX_DISPLAY_COLUMNS || count < 2) {
        m_pList->SortItems(CompareListItems, 0);
        return;
    }
    const bool byPort = CSearchList::IsPrinterColumn(column);
    const bool byAddress = CSearchList::GetColumnInfo(column)->m_nSortKind == 1;
    std::vector<SortKey> keys(static_cast<size_t>(count));
    std::string texts;
    size_t slots = 0;
    for (int row = 0; row < count; ++row) {
        SortKey& key = keys[static_cast<size_t>(row)];
        key.data = m_pList->GetItemData(row);
        slots = std::max(slots, RankSlot(key.data) + 1);
        CPrintServer* device = list->GetDevice(RowDeviceIndex(key.data));
        // A row without its record compares equal to every row: only the
        // compare itself knows what a sort makes of that.
        if (!device || RowPort(key.data) >= kMaxPorts) {
            m_pList->SortItems(CompareListItems, 0);
            return;
        }
        if (byPort) device->SelectPort(RowPort(key.data));
        const char* text = Text(device, column);
        key.hasText = *text != 0;
        if (byAddress) {
            key.address = ntohl(ws::inet_addr(text));
        } else {
            key.text = texts.size();
            texts.append(text).push_back('\0');
        }
    }
    const auto compare = [&](const SortKey& a, const SortKey& b) {
        if (a.hasText && !b.hasText) return 1;
        if (!a.hasText && b.hasText) return -1;
        int result = 0;
        if (a.hasText) {
            result = byAddress ? (a.address > b.address) - (a.address < b.address)
                               : std::strcmp(texts.c_str() + a.text, texts.c_str() + b.text);
            result = (result > 0) - (result < 0);
        }
        if (result == 0 && column <= COL_SERIAL_NUMBER) return (a.data > b.data) - (a.data < b.data);
        return descending ? -result : result;
    };
    // The keys themselves are sorted, stably: no indirection per compare.
    std::stable_sort(keys.begin(), keys.end(),
                     [&](const SortKey& a, const SortKey& b) { return compare(a, b) < 0; });
    std::vector<int> rank(slots, 0);
    int next = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i > 0 && compare(keys[i - 1], keys[i]) != 0) ++next;
        rank[RankSlot(keys[i].data)] = next;
    }
    m_pList->SortItems(CompareRanks, reinterpret_cast<LPARAM>(&rank));
}

void CViewManager::SortByColumn(const std::string& title, BOOL descending) {
    SaveSelection();
    m_settings.SetSort(CSearchList::GetColumnIndex(title), descending, TRUE);
    if (m_pList) SortRows();
}

void CViewManager::SetViewByPrinter(BOOL on) {
    SaveSelection();
    m_bByPrinter = on ? TRUE : FALSE;
    BuildColumns();
    FillList();
    if (m_settings.AutoWidths(FALSE, FALSE)) SortList();
}

void CViewManager::SaveColumnLayout(int headerItem) {
    if (!m_pList) return;
    const bool autoWidths = m_settings.AutoWidths(FALSE, FALSE);
    std::vector<std::string> titles;
    std::vector<int> widths;
    for (int column : m_pList->GetColumnOrder()) {
        const std::string title = m_pList->GetColumnTitle(column).substr(0, 255);
        titles.push_back(title);
        if (autoWidths) continue;
        // What the header shows is what is kept: adding to it at each save
        // would make the widths creep.
        const int width = m_pList->GetColumnWidth(column);
        widths.push_back(width);
        const int id = CSearchList::GetColumnIndex(title);
        if (id != COLUMN_NONE) CSearchList::SetColumnWidth(id, width);
    }
    // Outside by-printer mode the header lacks the per-port columns: keep them
    // where they stood instead of dropping them from the view.
    if (!m_bByPrinter) {
        const std::vector<int> shown = m_settings.GetDisplayedColumns();
        for (size_t position = 0; position < shown.size(); ++position) {
            if (!CSearchList::IsPrinterColumn(shown[position])) continue;
            const size_t at = std::min(position, titles.size());
            titles.insert(titles.begin() + static_cast<std::ptrdiff_t>(at),
                          CSearchList::GetColumnName(shown[position]));
            if (!autoWidths)
                widths.insert(widths.begin() + static_cast<std::ptrdiff_t>(at),
                              CSearchList::GetColumnWidth(shown[position]));
        }
    }
    if (titles.size() > MAX_DISPLAY_COLUMNS) titles.resize(MAX_DISPLAY_COLUMNS);
    std::string columnsText, widthsText = autoWidths ? "Auto" : "";
    for (size_t i = 0; i < titles.size(); ++i) {
        if (i) columnsText += ',';
        columnsText += titles[i];
        if (autoWidths) continue;
        if (i) widthsText += ',';
        widthsText += std::to_string(widths[i]);
    }
    m_settings.SaveColumns(columnsText, widthsText);
    m_settings.ParseColumns(columnsText, widthsText);
    if (headerItem == 0) {
        SaveSelection();
        FillList();
    }
}

void CViewManager::UpdateSelectedDevice(CPleaseWaitDlg* wait) {
    if (wait) {
        wait->Begin(m_hMainFrame);
        wait->SetTextId(IDS_REBUILDING_CONFIGURATION);
    }
    const int selected = m_pList ? m_pList->GetSelectedItem() : -1;
    if (CPrintServer* device = GetSelectedDevice()) {
        const int index = RowDeviceIndex(m_pList->GetItemData(selected));
        const int selectedPort = m_nSelectedPort;
        device->Query(nullptr);
        // From the end, so a deleted row leaves the rows still to visit in place.
        for (int row = m_pList->GetItemCount() - 1; row >= 0; --row) {
            const DWORD data = m_pList->GetItemData(row);
            if (RowDeviceIndex(data) != index) continue;
            const int port = RowPort(data);
            // A port the unit no longer has keeps no row.
            if (ShowDeviceRow(index, port == selectedPort, FALSE, port, row) < 0)
                m_pList->DeleteItem(row);
        }
    }
    SortList();
    if (wait) wait->End();
}

int CViewManager::FindOrAddDevice(const std::string& address, BOOL add, int port) {
    CSearchList* list = m_settings.GetSearchList();
    if (!list || !m_pList) return -1;
    const int index = list->FindOrAdd(address.c_str());
    // The row found is the user's choice: the frame gives the list the focus
    // and updates its panes and commands, as after a click on the row.
    auto found = [this] {
        if (m_hMainFrame) SendMessage(m_hMainFrame, UM_FOCUSLIST);
        return 0;
    };
    if (index == -2) {
        FillList();
        return found();
    }
    if (index < 0) return -1;
    if (!m_bByPrinter) port = 0;
    const DWORD data = MakeRowData(index, port);
    for (int row = 0, count = m_pList->GetItemCount(); row < count; ++row)
        if (m_pList->GetItemData(row) == data) {
            m_pList->SelectItem(row);
            return found();
        }
    if (!add) return 0;
    if (m_pList->GetItemCount() == 0) BuildColumns();
    for (int p = 0; p < (m_bByPrinter ? kMaxPorts : 1); ++p)
        if (ShowDeviceRow(index, p == port, TRUE, p, -1) < 0) break;
    return found();
}

void CViewManager::WriteList(std::ostream& out) const {
    if (!m_pList) return;
    const std::vector<int> order = m_pList->GetColumnOrder();
    for (int column : order) out << Cut(m_pList->GetColumnTitle(column)) << ',';
    out << "\r\n";
    const int rows = m_pList->GetItemCount();
    for (int row = 0; row < rows; ++row) {
        const bool last = row + 1 == rows;
        for (size_t i = 0; i < order.size(); ++i) {
            out << Cut(m_pList->GetItemText(row, order[i]));
            if (!last || i + 1 < order.size()) out << ',';
        }
        if (!last) out << "\r\n";
    }
}

void CViewManager::WriteIpAddresses(std::ostream& out) const {
    CSearchList* list = m_settings.GetSearchList();
    if (!m_pList || !list) return;
    std::string previous;
    for (int row = 0, count = m_pList->GetItemCount(); row < count; ++row) {
        const DWORD data = m_pList->GetItemData(row);
        if (RowPort(data) > 1) continue;
        CPrintServer* device = list->GetDevice(RowDeviceIndex(data));
        if (!device) continue;
        const std::string address = Text(device, COL_IP_ADDRESS);
        // A device without an address (an IPX record) has nothing to export.
        if (address.empty() || address == previous || address == "192.0.2.254" ||
            address == "0.0.0.0")
            continue;
        out << address << "\r\n";
        previous = address;
    }
}

namespace {

// Writes through a stream to a file opened for writing; a file that cannot be
// opened or written is reported with 5024 in the given category.
template <typename Writer>
int WriteFile(const std::string& path, int category, Writer write) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
        write(out);
        out.close();
        if (out) return 0;
    }
    ReportError(IDS_CANNOT_OPEN_FILE, category, 0, 0, TRUE);
    return -1;
}

}  // namespace

int CViewManager::SaveListToFile(const std::string& path) {
    return WriteFile(path, ERRCAT_WINDOWS, [this](std::ostream& out) { WriteList(out); });
}

int CViewManager::SaveIpAddresses(const std::string& path) {
    return WriteFile(path, ERRCAT_APP, [this](std::ostream& out) { WriteIpAddresses(out); });
}
