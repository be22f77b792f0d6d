// The device list half of the views manager: columns, rows, display filter,
// sort, column layout and the two text exports.

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string_view>
#include <thread>
#include <utility>

#include "access/discovery/match_wildcard.h"
#include "access/discovery/print_server.h"
#include "access/discovery/search_list.h"
#include "access/env/error_report.h"
#include "access/env/please_wait_dlg.h"
#include "platform/core/message_queue.h"
#include "platform/core/text_codec.h"
#include "platform/net/winsock.h"
#include "platform/registry/user_file_writer.h"
#include "res/message_ids.h"
#include "res/string_ids_shell.h"
#include "res/string_ids_views.h"
#include "shell/views/view_manager.h"

namespace {

constexpr size_t kExportCut = 31;
constexpr int kServerImageBase = 5;  // print-server images follow the five port images
constexpr int kUncheckedStateImage = 1;
// A fill shares its records with a worker thread in runs of this many, so
// this thread waits at most for one run the worker is in the middle of.
constexpr int kFillRun = 2048;

const char* Text(const CPrintServer* device, int column) {
    const char* text = device->GetColumnText(column);
    return text ? text : "";
}

// A column's text as the list shows it: the unit's bytes read as the pages
// read them (valid UTF-8, nearly every text, shows as it is).
std::string_view Shown(const CPrintServer* device, int column, std::string& decoded) {
    const std::string_view text = Text(device, column);
    if (textcodec::IsValidUtf8(text)) return text;
    decoded = textcodec::OutsideToUtf8(text);
    return decoded;
}

// The image of a device row or, by printer, of a port row.
int RowImage(const CPrintServer* device, int port, bool byPrinter) {
    return byPrinter ? device->GetStatusLevel(port + 1)
                     : device->GetStatusLevel(0) + kServerImageBase;
}

// The first column's width leaves room for the images beside its text.
int ColumnPadding(size_t column) {
    return column == 0 ? 28 : 12;
}

// Below this width no text of the list column showing id changes a width.
int WidthFloor(int id, size_t column) {
    return CSearchList::GetAutoWidth(id) - ColumnPadding(column);
}

// What a text of this width in the list column showing id does to the widths:
// the first column always fits its texts, the others with automatic widths.
// TRUE when the automatic width grew.
bool Widen(int id, size_t column, int width, bool autoWidths) {
    const int before = CSearchList::GetAutoWidth(id);
    int autoWidth = before;
    if (column == 0 && width + 28 > autoWidth) {
        autoWidth = width + 28;
        CSearchList::SetAutoWidth(id, autoWidth);
    }
    if (autoWidths && width + 12 > autoWidth) {
        CSearchList::SetAutoWidth(id, width + 12);
        CSearchList::SetColumnWidth(id, width + 12);
    }
    return CSearchList::GetAutoWidth(id) != before;
}

// The display filter's settings, read once for a whole fill rather than for
// each row.
class CRowFilter {
public:
    explicit CRowFilter(const CViewSettings& settings)
        : m_column(settings.GetFilterColumn()),
          m_values(settings.GetFilterValues()),
          m_unconfiguredOnly(settings.GetName() == kUnconfiguredView) {}

    bool Passes(const CPrintServer* device) const {
        if (m_column != COLUMN_NONE) {
            const char* text = Text(device, m_column);
            if (!*text) return false;
            if (std::none_of(m_values.begin(), m_values.end(), [text](const std::string& pattern) {
                    return MatchWildcard(text, pattern) == 0;
                }))
                return false;
        }
        return !(m_unconfiguredOnly && device->IsConfigured());
    }

private:
    int m_column;
    const std::vector<std::string>& m_values;
    bool m_unconfiguredOnly;
};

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
    for (const int id : m_settings.GetDisplayedColumns()) {
        if (CSearchList::IsPrinterColumn(id) && !m_bByPrinter) continue;
        const std::string title = CSearchList::GetColumnName(id);
        // The rows' cells are written by list column, so each list column
        // shows the subitem of its own number, not its place among the
        // view's columns (a per-port column left out shifts those).
        const int column = static_cast<int>(m_listColumns.size());
        m_pList->InsertColumn(column, title, CSearchList::GetColumnWidth(id), column);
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
    return noFilter || CRowFilter(m_settings).Passes(device);
}

int CViewManager::ShowRow(CPrintServer* device, int index, BOOL select, BOOL noFilter, int port,
                          int row) {
    if (!device || port >= device->GetPortCount()) return -1;
    device->SelectPort(m_bByPrinter ? port : -1);
    if (!m_pList) return 0;
    if (!PassesFilter(device, noFilter)) {
        if (row >= 0) m_pList->DeleteItem(row);
        return 0;
    }
    const int image = RowImage(device, port, m_bByPrinter);
    if (row < 0) {
        // Rows go to the end: a device's port rows then stay together and in
        // port order whatever the sort does with them.
        std::string decoded;
        const std::string first = m_listColumns.empty()
                                      ? std::string()
                                      : std::string(Shown(device, m_listColumns[0], decoded));
        row = m_pList->InsertItem(m_pList->GetItemCount(), first, image, kUncheckedStateImage,
                                  MakeRowData(index, port));
        if (row < 0) return 0;
    } else {
        m_pList->SetItemImage(row, image);
    }
    const bool autoWidths = m_settings.AutoWidths(FALSE, FALSE);
    for (size_t column = 0; column < m_listColumns.size(); ++column) {
        const int id = m_listColumns[column];
        std::string decoded;
        const std::string_view text = Shown(device, id, decoded);
        // Below the floor a text changes no width, so the list need not
        // measure it exactly.
        // A row that arrives during a search shows whole at once, not only
        // when the search has ended.
        if ((column == 0 || autoWidths) &&
            Widen(id, column, m_pList->GetStringWidthOver(text, WidthFloor(id, column)),
                  autoWidths) &&
            autoWidths)
            m_pList->SetColumnWidth(static_cast<int>(column), CSearchList::GetAutoWidth(id));
        m_pList->SetItemText(row, static_cast<int>(column), std::string(text));
    }
    if (select) SelectRow(row);
    return 0;
}

int CViewManager::ShowDeviceRow(int index, BOOL select, BOOL noFilter, int port, int row) {
    CSearchList* list = m_settings.GetSearchList();
    return ShowRow(list ? list->GetDevice(index) : nullptr, index, select, noFilter, port, row);
}

int CViewManager::AddFoundDeviceRow(CPrintServer* device, int index, int port) {
    return ShowRow(device, index, FALSE, FALSE, port, -1);
}

namespace {

// Orders rows as CompareListItems does, but reads each row's key once
// instead of twice per compare, then sorts the keys themselves. Keys are
// added in row order, then sealed; Order() gives where each row goes. The
// keys are plain data once sealed, so any thread may sort them.
class CRowSorter {
public:
    // rows: how many rows are likely to come.
    explicit CRowSorter(size_t rows = 0) {
        CViewSettings* settings = g_pCurrentViewSettings;
        m_list = settings ? settings->GetSearchList() : nullptr;
        if (settings) settings->GetSort(&m_column, &m_descending);
        m_active = m_list && m_column >= 0 && m_column < MAX_DISPLAY_COLUMNS;
        if (!m_active) return;
        m_byPort = CSearchList::IsPrinterColumn(m_column);
        m_byAddress = CSearchList::GetColumnInfo(m_column)->m_nSortKind == 1;
        m_keys.reserve(rows);
    }

    // For a fill that adds each row to rows (showing columns, from list's
    // records, by printer or not) before its key: a text key is then the
    // row's own cell instead of a copy, when that cell is the key's text.
    void KeysFromCells(const CListItems& rows, const std::vector<int>& columns,
                       const CSearchList* list, bool byPrinter) {
        // A per-port text is the row's only when the row was read by port.
        if (!m_active || m_byAddress || list != m_list || (m_byPort && !byPrinter)) return;
        const auto at = std::find(columns.begin(), columns.end(), m_column);
        if (at == columns.end()) return;
        m_rows = &rows;
        m_cell = static_cast<size_t>(at - columns.begin());
    }

    // FALSE when no column sorts: CompareListItems finds every row equal.
    bool Active() const { return m_active; }
    // Whether Order() is the compare's order: a row without its record
    // compares equal to every row, and only the compare itself knows what a
    // sort makes of that.
    bool Usable() const { return m_active && m_usable; }

    void Add(DWORD data) {
        if (!Usable()) return;
        SortKey& key = m_keys.emplace_back();
        key.row = static_cast<int>(m_keys.size()) - 1;
        // Equal rows of the first columns go by their item data, in either
        // direction; of the others they keep their order.
        key.tie = m_column <= COL_SERIAL_NUMBER ? data : 0;
        CPrintServer* device = m_list->GetDevice(RowDeviceIndex(data));
        if (!device || RowPort(data) >= kMaxPorts) {
            m_usable = false;
            return;
        }
        if (m_byPort) device->SelectPort(RowPort(data));
        const char* text = Text(device, m_column);
        // Rows without a text come first in either direction.
        if (!*text) return;
        if (m_byAddress) {
            const uint32_t address = AddressValue(text);
            key.order = (uint64_t{1} << 32) | (m_descending ? ~address : address);
            return;
        }
        key.order = 1;
        if (m_rows) {
            const CListItems::Item& item = m_rows->items.back();
            const CListItems::Cell& cell = m_rows->cells[item.firstCell + m_cell];
            key.at = cell.begin;
            key.size = cell.size;
        } else {
            const size_t size = std::strlen(text);
            key.at = CListItems::Offset(m_texts.size());
            key.size = CListItems::Offset(size);
            m_texts.append(text, size);
        }
    }

    // After the last Add: the texts stay where they are from now on.
    void Seal() {
        const char* texts = m_rows ? m_rows->text.data() : m_texts.data();
        for (SortKey& key : m_keys) key.text = texts + key.at;
    }

    // The sealed keys of the rows that follow this sorter's, whose texts
    // (other's, or its rows') stay until Order() is done.
    void Append(const CRowSorter& other) {
        m_usable = m_usable && other.m_usable;
        const int base = static_cast<int>(m_keys.size());
        for (SortKey key : other.m_keys) {
            key.row += base;
            m_keys.push_back(key);
        }
    }

    // order[i] is the row that goes to place i. The keys go with it.
    std::vector<int> Order() {
        PrepareTexts();
        // Most keys differ in one number (the address, or a text's first
        // bytes past what all share): a radix sort on it, which keeps equal
        // numbers in row order, and then the full compare only where that
        // number is equal and the row order is not already the compare's.
        std::vector<Entry> entries(m_keys.size());
        for (size_t i = 0; i < m_keys.size(); ++i)
            entries[i] = Entry{Major(m_keys[i]), static_cast<uint32_t>(i)};
        RadixSort(entries);
        auto less = [this](const Entry& a, const Entry& b) {
            return Less(m_keys[a.key], m_keys[b.key]);
        };
        for (size_t first = 0; first < entries.size();) {
            size_t last = first + 1;
            while (last < entries.size() && entries[last].major == entries[first].major) ++last;
            if (last - first > 1 &&
                !std::is_sorted(entries.begin() + first, entries.begin() + last, less))
                std::sort(entries.begin() + first, entries.begin() + last, less);
            first = last;
        }
        std::vector<int> order(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) order[i] = m_keys[entries[i].key].row;
        std::vector<SortKey>().swap(m_keys);
        std::string().swap(m_texts);
        return order;
    }

private:
    // A row's key: whether it has a text and, for an address column, the
    // address, in one number that sorts in the direction asked; for a text,
    // where it is and its first bytes past what all texts share, so most
    // compares are of two numbers.
    struct SortKey {
        uint64_t order = 0;
        uint64_t prefix = 0;         // big-endian, inverted for a descending sort
        const char* text = nullptr;  // once sealed
        uint32_t at = 0;             // offset of the text until then
        uint32_t size = 0;
        DWORD tie = 0;
        int row = 0;  // last, so no two keys are equal and the sort is stable
    };
    static constexpr size_t kPrefixBytes = sizeof(uint64_t);
    // A key's number, which orders keys as Less does wherever it differs.
    struct Entry {
        uint64_t major;
        uint32_t key;  // in m_keys
    };
    static uint64_t Major(const SortKey& key) {
        // A text equal to what all texts share has prefix 0, as a row without
        // text has: the two only tie, and Less parts them.
        return key.order == 1 ? key.prefix : key.order;
    }

    // Stable, by major, a byte at a time from the lowest; bytes that are the
    // same in every entry are passed over.
    static void RadixSort(std::vector<Entry>& entries) {
        if (entries.size() < 2) return;
        std::vector<uint32_t> counts(8 * 256);
        for (const Entry& entry : entries)
            for (int b = 0; b < 8; ++b) ++counts[b * 256 + ((entry.major >> (8 * b)) & 0xFF)];
        std::vector<Entry> spare(entries.size());
        for (int b = 0; b < 8; ++b) {
            uint32_t* count = &counts[b * 256];
            if (count[(entries[0].major >> (8 * b)) & 0xFF] == entries.size()) continue;
            uint32_t place = 0;
            for (int digit = 0; digit < 256; ++digit) place += std::exchange(count[digit], place);
            for (const Entry& entry : entries)
                spare[count[(entry.major >> (8 * b)) & 0xFF]++] = entry;
            entries.swap(spare);
        }
    }

    void PrepareTexts() {
        const SortKey* first = nullptr;
        m_shared = 0;
        for (const SortKey& key : m_keys) {
            if (key.order != 1) continue;
            if (!first) {
                first = &key;
                m_shared = key.size;
                continue;
            }
            const char* a = first->text;
            const char* b = key.text;
            size_t same = 0;
            const size_t most = std::min<size_t>(m_shared, key.size);
            while (same < most && a[same] == b[same]) ++same;
            m_shared = same;
        }
        for (SortKey& key : m_keys) {
            if (key.order != 1) continue;
            // Texts hold no NUL, so the zeros past a short text's end put it
            // before the longer texts it begins, as strcmp does.
            const unsigned char* p = reinterpret_cast<const unsigned char*>(key.text);
            uint64_t prefix = 0;
            for (size_t i = 0; i < kPrefixBytes; ++i)
                prefix = prefix << 8 | (m_shared + i < key.size ? p[m_shared + i] : 0);
            key.prefix = m_descending ? ~prefix : prefix;
        }
    }

    // What follows a text's prefix.
    std::string_view Rest(const SortKey& key) const {
        const size_t skip = m_shared + kPrefixBytes;
        return key.size > skip ? std::string_view(key.text + skip, key.size - skip)
                               : std::string_view();
    }

    // CompareListItems' order: ntohl(inet_addr(text)) of a plain dotted quad
    // (four decimal parts of 0 to 255, no leading zeros) is read here, any
    // other form by inet_addr itself.
    static uint32_t AddressValue(const char* text) {
        uint32_t value = 0;
        const char* p = text;
        for (int part = 0; part < 4; ++part) {
            if (part > 0 && *p++ != '.') return ntohl(ws::inet_addr(text));
            if (*p < '0' || *p > '9') return ntohl(ws::inet_addr(text));
            uint32_t number = 0;
            int digits = 0;
            for (; *p >= '0' && *p <= '9'; ++p, ++digits)
                number = number * 10 + static_cast<uint32_t>(*p - '0');
            if (digits > 3 || number > 255 || (digits > 1 && p[-digits] == '0'))
                return ntohl(ws::inet_addr(text));
            value = value << 8 | number;
        }
        return *p ? ntohl(ws::inet_addr(text)) : value;
    }

    bool Less(const SortKey& a, const SortKey& b) const {
        if (a.order != b.order) return a.order < b.order;
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        if (a.order == 1) {
            const int result = Rest(a).compare(Rest(b));
            if (result != 0) return m_descending ? result > 0 : result < 0;
        }
        if (a.tie != b.tie) return a.tie < b.tie;
        return a.row < b.row;
    }

    CSearchList* m_list = nullptr;
    int m_column = COLUMN_NONE;
    BOOL m_descending = FALSE;
    bool m_active = false, m_usable = true, m_byPort = false, m_byAddress = false;
    std::vector<SortKey> m_keys;
    std::string m_texts;
    const CListItems* m_rows = nullptr;  // where the texts are, when not in m_texts
    size_t m_cell = 0;                   // the sort column's cell in each row
    size_t m_shared = 0;                 // bytes every text key begins with
};

// Runs of records a worker thread read for a fill: their rows and keys.
struct CFillRun {
    explicit CFillRun(const CRowSorter& keys) : sorter(keys) {}
    CListItems rows;
    CRowSorter sorter;
    int level = 1;
};

// The runs of a fill shared between this thread, which takes them from the
// front, and a worker, which takes them from the back, until they meet. The
// worker is detached and, once the fill is closed, touches nothing but this
// state: the fill never waits for a worker that has not started, only for a
// run the worker is reading.
struct CFillShare {
    std::mutex mutex;
    std::condition_variable idle;
    int front = 0, back = 0;                      // the runs not taken yet
    bool busy = false;                            // the worker is reading a run
    bool closed = false;                          // the worker takes no more runs
    std::vector<std::unique_ptr<CFillRun>> done;  // the worker's, last run first
    std::exception_ptr failure;

    // The next run from the front, or -1.
    int TakeFront() {
        std::lock_guard lock(mutex);
        return front < back ? front++ : -1;
    }
    // The worker's next run from the back, or -1 once the fill is closed or
    // the runs have met; it is busy with that run until Finish.
    int TakeBack() {
        std::lock_guard lock(mutex);
        if (closed || front >= back) return -1;
        busy = true;
        return --back;
    }
    // The worker's run read, or its failure, which closes the sharing; false
    // when it is to stop.
    bool Finish(std::unique_ptr<CFillRun> part, std::exception_ptr why) {
        std::lock_guard lock(mutex);
        busy = false;
        if (why) {
            failure = why;
            closed = true;
        } else {
            done.push_back(std::move(part));
        }
        idle.notify_all();
        return !why;
    }
    // Ends the sharing once the worker has finished its run; what it read is
    // then in done.
    void Close() {
        std::unique_lock lock(mutex);
        closed = true;
        idle.wait(lock, [this] { return !busy; });
    }
};

}  // namespace

void CViewManager::PrefetchRecords(const CSearchList& list, int index, int end) const {
    // The records lie far apart and mostly out of cache, and each row reads
    // several places in its record: asking for them a few records ahead lets
    // the misses overlap instead of each one stalling the fill. First the
    // start of a record (its table of texts), then, once that is at hand,
    // the texts the row will read.
    // Never at end or past it: the records there may be another thread's.
    constexpr int kAhead = 6;
    const CPrintServer* next =
        index + 2 * kAhead < end ? list.GetDevice(index + 2 * kAhead) : nullptr;
    if (next) {
        const char* start = reinterpret_cast<const char*>(next);
        for (int line = 0; line < 3; ++line) __builtin_prefetch(start + line * 64);
        // Its counts and status words, declared last.
        __builtin_prefetch(start + sizeof(CPrintServer) - 1);
        __builtin_prefetch(start + sizeof(CPrintServer) - 65);
    }
    if (const CPrintServer* soon =
            index + kAhead < end ? list.GetDevice(index + kAhead) : nullptr) {
        for (int id : m_listColumns)
            if (const char* text = soon->GetColumnText(id)) __builtin_prefetch(text);
        if (const char* text = soon->GetColumnText(m_settings.GetFilterColumn()))
            __builtin_prefetch(text);
    }
}

int CViewManager::FillList() {
    if (!m_pList) return 0;
    DeleteRows();
    // What the frame is told: the rows' highest level, taken while each
    // record is at hand rather than by a second walk over the records.
    const bool tellLevel = m_hMainFrame && m_settings.IsColumnShown(COL_STATUS);
    int level = 1;
    bool sorted = false;
    if (CSearchList* list = m_settings.GetSearchList()) {
        // The rows go to the list in one batch, which its view takes at once,
        // already in their sort order: each sort key is read with the row's
        // texts, and the list never has to move its rows.
        //
        // A worker thread reads runs of records from the back while this one
        // reads from the front. The records are this thread's, which does
        // nothing else with them meanwhile, and each run is read (its records'
        // ports selected) by one thread alone.
        const int count = list->GetSize();
        CListItems& rows = m_fillRows;
        rows.clear();
        rows.items.reserve(static_cast<size_t>(count));
        rows.cells.reserve(static_cast<size_t>(count) * m_listColumns.size());
        const CRowFilter filter(m_settings);
        const int ports = m_bByPrinter ? kMaxPorts : 1;
        const CRowSorter noKeys;
        CRowSorter sorter(static_cast<size_t>(count));
        sorter.KeysFromCells(rows, m_listColumns, list, m_bByPrinter);
        // As ShowRow for each record of a run, with the filter read once and
        // the widths left for later; the highest level it saw.
        auto read = [&](int run, CListItems& into, CRowSorter& keys) {
            const int end = std::min(count, (run + 1) * kFillRun);
            int highest = 1;
            std::string decoded;
            for (int index = run * kFillRun; index < end; ++index) {
                PrefetchRecords(*list, index, end);
                CPrintServer* device = list->GetDevice(index);
                if (!device) continue;
                for (int port = 0; port < ports && port < device->GetPortCount(); ++port) {
                    device->SelectPort(m_bByPrinter ? port : -1);
                    if (!filter.Passes(device)) continue;
                    const DWORD data = MakeRowData(index, port);
                    into.AddItem(RowImage(device, port, m_bByPrinter), kUncheckedStateImage, data);
                    for (int id : m_listColumns) into.AddText(Shown(device, id, decoded));
                    keys.Add(data);
                    if (tellLevel) highest = std::max(highest, device->GetStatusLevel(0));
                }
            }
            return highest;
        };
        auto share = std::make_shared<CFillShare>();
        share->back = (count + kFillRun - 1) / kFillRun;
        if (share->back > 1) {
            auto help = [share, &read, &noKeys, &list, this] {
                for (int run; (run = share->TakeBack()) >= 0;) {
                    std::unique_ptr<CFillRun> part;
                    std::exception_ptr failure;
                    try {
                        part = std::make_unique<CFillRun>(noKeys);
                        part->sorter.KeysFromCells(part->rows, m_listColumns, list, m_bByPrinter);
                        part->level = read(run, part->rows, part->sorter);
                        part->sorter.Seal();
                    } catch (...) {
                        failure = std::current_exception();
                    }
                    if (!share->Finish(std::move(part), failure)) return;
                }
            };
            try {
                std::thread(help).detach();
            } catch (const std::system_error&) {
                // No thread to be had: this one reads every run.
            }
        }
        // The widths the rows need, one column at a time, as runs come in,
        // the worker's too: each text below the widest so far is passed over
        // without being measured.
        const bool autoWidths = m_settings.AutoWidths(FALSE, FALSE);
        std::vector<int> widest(m_listColumns.size());
        for (size_t column = 0; column < m_listColumns.size(); ++column)
            widest[column] = WidthFloor(m_listColumns[column], column);
        auto measure = [&](const CListItems& part, size_t first) {
            for (size_t column = 0; column < m_listColumns.size(); ++column)
                if (column == 0 || autoWidths)
                    widest[column] =
                        m_pList->GetWidestTextOver(part, column, widest[column], first);
        };
        size_t measured = 0;  // of the worker's runs
        auto measureWorkers = [&] {
            std::vector<const CFillRun*> fresh;
            {
                std::lock_guard lock(share->mutex);
                for (; measured < share->done.size(); ++measured)
                    fresh.push_back(share->done[measured].get());
            }
            for (const CFillRun* part : fresh) measure(part->rows, 0);
        };
        {
            // However this thread leaves, the worker is done with the fill.
            struct Closer {
                CFillShare& share;
                ~Closer() { share.Close(); }
            } closer{*share};
            for (int run; (run = share->TakeFront()) >= 0;) {
                const size_t first = rows.size();
                level = std::max(level, read(run, rows, sorter));
                measure(rows, first);
                measureWorkers();
            }
        }
        if (share->failure) std::rethrow_exception(share->failure);
        measureWorkers();
        for (size_t column = 0; column < m_listColumns.size(); ++column)
            if (column == 0 || autoWidths)
                Widen(m_listColumns[column], column, widest[column], autoWidths);
        sorter.Seal();
        std::reverse(share->done.begin(), share->done.end());
        for (const auto& part : share->done) {
            sorter.Append(part->sorter);
            level = std::max(level, part->level);
        }
        std::vector<int> order;
        if (sorter.Usable()) {
            order = sorter.Order();
            sorted = true;
        }
        size_t text = rows.text.size();
        for (const auto& part : share->done) text += part->rows.text.size();
        rows.text.reserve(text);
        for (const auto& part : share->done) rows.Append(part->rows);
        share->done.clear();
        if (sorted) {
            std::vector<CListItems::Item>& items = m_fillOrder;
            items.clear();
            items.reserve(rows.size());
            for (int from : order) items.push_back(rows.items[static_cast<size_t>(from)]);
            std::swap(rows.items, items);
        }
        m_pList->AppendItems(rows);
    }
    if (sorted)
        ShowColumnWidths();
    else
        SortList();
    RestoreSelection();
    if (m_hMainFrame) SendMessage(m_hMainFrame, UM_STATUSLEVEL, tellLevel ? level : 1);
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
    ShowColumnWidths();
}

void CViewManager::ShowColumnWidths() {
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

void CViewManager::SortRows() {
    // Rows move with their selection: nobody chose anything.
    ++m_nSelecting;
    struct Done {
        int& selecting;
        ~Done() { --selecting; }
    } done{m_nSelecting};
    const int count = m_pList->GetItemCount();
    CRowSorter sorter(static_cast<size_t>(std::max(count, 0)));
    if (sorter.Active() && count >= 2) {
        for (int row = 0; row < count && sorter.Usable(); ++row)
            sorter.Add(m_pList->GetItemData(row));
        sorter.Seal();
        if (sorter.Usable() && m_pList->ReorderItems(sorter.Order())) return;
    }
    m_pList->SortItems(CompareListItems, 0);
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
        const int selectedPort = RowPort(m_pList->GetItemData(selected));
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
        m_bStandIn = false;
        GetSelectedDevice();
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
            SelectRow(row);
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

// The text made whole first and then put in place through the guarded writer:
// a FIFO, device or link to one is refused at once, and a failed write leaves
// the file that was there. Either is reported with 5024 in the given category.
template <typename Writer>
int WriteFile(const std::string& path, int category, Writer write) {
    std::ostringstream out;
    write(out);
    if (WriteUserFile(path, out.str())) return 0;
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
