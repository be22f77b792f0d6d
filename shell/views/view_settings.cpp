/*
 * Holds one view's settings as read from the values under its node's registry key, and writes back
 * only the parts that changed. Load reads every value with defaults and clears all dirty flags.
 * Setters raise their part's flag, most only when the value differs. Save checks that the key
 * still exists, writes each flagged part inside one CRegWriteBatch, applies a pending icon and
 * parent move, clears the flags and commits. The displayed columns are an array of column ids
 * closed by COLUMN_NONE.
 */
#include "shell/views/view_settings.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "access/discovery/search_list.h"
#include "platform/registry/app_profile.h"
#include "platform/registry/registry.h"
#include "shell/views/search_list_factory.h"
#include "shell/views/view_node.h"

// Null when there is no current view; IsAutoColumnWidth then answers FALSE instead of
// dereferencing it.
CViewSettings* g_pCurrentViewSettings = nullptr;

BOOL IsAutoColumnWidth() {
    // With set FALSE, AutoWidths only reads, so this never raises the width flag.
    return g_pCurrentViewSettings ? g_pCurrentViewSettings->AutoWidths(FALSE, FALSE) : FALSE;
}

namespace {

const char* const kFilter = "Filter";
const char* const kFilterValue = "FilterValue";
const char* const kSort = "Sort";
const char* const kColumns = "Columns";
const char* const kColWidths = "ColWidths";
const char* const kRefresh = "Refresh";
const char* const kNetSearchBuild = "NetSearchBuild";
const char* const kListBuild = "ListBuild";
const char* const kNoFilter = "No Filter";
const char* const kAuto = "Auto";

// Search entries are stored as numbered values "dev0", "dev1" and so on. Load stops at the first
// empty one, and Save removes those past the current count.
std::string EntryName(size_t index) {
    return "dev" + std::to_string(index);
}

// Any id outside the table, COLUMN_NONE included, gives an empty title, so a column or sort stored
// with such an id writes no name.
std::string ColumnTitle(int id) {
    return id >= 0 && id < MAX_DISPLAY_COLUMNS ? CSearchList::GetColumnName(id) : std::string();
}

// A sort value: the direction mark, then the column's title. Appended rather
// than concatenated, which g++ 12 at -O3 mistakes for an overlapping copy.
std::string SortText(BOOL descending, int id) {
    std::string text(1, descending ? '<' : '>');
    text += ColumnTitle(id);
    return text;
}

// Joins with no trailing comma: {"a","","b"} gives "a,,b", which ParseFilterValues reads back as
// the same three values. An empty list gives an empty text.
std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) text += ',';
        text += parts[i];
    }
    return text;
}

// A width as atoi reads it (leading blanks, a sign, digits), but saturated
// instead of overflowing on a long run of digits.
int ParseWidth(const std::string& text) {
    // strtoll stops at LLONG_MAX on overflow and gives 0 for text with no digits. The clamp then
    // maps a value such as "99999999999" to INT_MAX.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Whether the view's key is still in the store: one another window renamed
// or deleted is not made again as a bare key of loose values, which the next
// start would skip.
bool ViewKeyPresent(const std::string& path) {
    // An empty path means there is no node, and it counts as absent.
    if (path.empty()) return false;
    HKEY root = AfxGetAppProfile().GetAppRegistryKey();
    if (!root) return false;
    HKEY key = nullptr;
    // The key is opened only to test that it exists; both handles are closed before returning.
    const LONG rc = RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &key);
    if (key) RegCloseKey(key);
    RegCloseKey(root);
    return rc == ERROR_SUCCESS;
}

}  // namespace

std::vector<std::string> ParseFilterValues(const std::string& text) {
    std::vector<std::string> values;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        values.push_back(text.substr(start, comma - start));
    if (start < text.size()) values.push_back(text.substr(start));
    return values;
}

// An empty text goes to the lookup as it is, because substr(1) of an empty string would throw.
void ParseSortText(const std::string& text, int* column, BOOL* descending) {
    *descending = !text.empty() && text[0] == '<';
    *column = CSearchList::GetColumnIndex(text.empty() ? text : text.substr(1));
}

// Defaults to columns 0, 1 and 2. Every later slot, up to the extra slot at index
// MAX_DISPLAY_COLUMNS, holds the end mark, so a full list of 20 ids still has its terminator.
CViewSettings::CViewSettings() {
    m_columns[0] = 0;
    m_columns[1] = 1;
    m_columns[2] = 2;
    for (int i = 3; i <= MAX_DISPLAY_COLUMNS; ++i) m_columns[i] = COLUMN_NONE;
}

CViewSettings::~CViewSettings() = default;

std::string CViewSettings::KeyPath() const {
    return m_pNode ? m_pNode->GetPath() : std::string();
}

// node must not be null. The name and node are taken before the search list is made, so they stay
// set even when this returns FALSE. The list is moved into the node, and m_pSearchList only points
// at it.
BOOL CViewSettings::Load(CViewNode* node) {
    m_strName = node->GetName();
    m_pNode = node;
    if (!node->GetSearchList()) {
        auto list = CreateSearchList(node->GetType());
        if (!list) return FALSE;
        node->SetSearchList(std::move(list));
    }
    m_pSearchList = node->GetSearchList();
    // Drops what an earlier Load of another view left behind and resets both cursors.
    ClearSearchEntries();
    ClearFilterValues();

    const std::string path = KeyPath();
    // section points into path, which must outlive every read below.
    const char* section = path.c_str();

    // The default text goes through the same title lookup as a stored title.
    m_nFilterColumn = CSearchList::GetColumnIndex(GetProfileString(section, kFilter, kNoFilter));

    m_filterValues = ParseFilterValues(GetProfileString(section, kFilterValue, ""));
    // With no stored value the sort is ascending on column 0: '>' followed by that column's title.
    ParseSortText(GetProfileString(section, kSort, SortText(FALSE, 0).c_str()), &m_nSortColumn,
                  &m_bDescending);

    const std::string columns = GetProfileString(section, kColumns, "");
    const std::string widths = GetProfileString(section, kColWidths, "");
    // An empty value or "Auto" means automatic widths. Anything else, such as the "0" that Save
    // writes, lets ParseColumns apply the stored widths.
    m_bAutoWidths = widths.empty() || widths == kAuto;
    // Resets to column 0 alone, so a view with no stored Columns value shows just that column.
    m_columns[0] = 0;
    m_columns[1] = COLUMN_NONE;
    if (!columns.empty()) ParseColumns(columns, widths);

    // Defaults: no refresh, network search building on, list building off.
    m_nRefresh = static_cast<int>(GetProfileInt(section, kRefresh, 0));
    m_bNetSearchBuild = GetProfileInt(section, kNetSearchBuild, 1) ? TRUE : FALSE;
    m_bListBuild = GetProfileInt(section, kListBuild, 0) ? TRUE : FALSE;

    // An entry that comes after an empty one is never read.
    for (size_t i = 0;; ++i) {
        std::string entry = GetProfileString(section, EntryName(i).c_str(), "");
        if (entry.empty()) break;
        m_entries.push_back(std::move(entry));
    }

    // Everything now matches the store, so no part is dirty. m_bKeyGone keeps whatever the last
    // Save set.
    m_bColumnsDirty = m_bSearchFlagsDirty = m_bEntriesDirty = m_bRefreshDirty = false;
    m_bSortDirty = m_bFilterDirty = m_bAutoWidthsDirty = m_bIconParentDirty = false;
    return TRUE;
}

// Takes at most MAX_DISPLAY_COLUMNS titles and drops the rest. Widths are read as comma-ended
// pieces in step with the titles, one for each column except the last, and only when widths are
// not automatic. For example, columns "A,B,C" with widths "120,80," give A 120 and B 80, while
// "120,80" gives A 120 only, because its final piece has no comma.
void CViewSettings::ParseColumns(const std::string& columns, const std::string& widths) {
    std::vector<std::string> titles;
    size_t start = 0;
    for (;;) {
        const size_t comma = columns.find(',', start);
        // When no comma is left, the length is npos and substr takes the rest of the text.
        titles.push_back(columns.substr(start, comma == std::string::npos ? comma : comma - start));
        // Stopping at MAX_DISPLAY_COLUMNS keeps the end mark written below inside the array's
        // extra slot.
        if (comma == std::string::npos || titles.size() == MAX_DISPLAY_COLUMNS) break;
        start = comma + 1;
    }
    size_t widthPos = 0;
    for (size_t i = 0; i < titles.size(); ++i) {
        // A title that matches no column stores COLUMN_NONE, which ends the displayed list at that
        // position.
        const int id = CSearchList::GetColumnIndex(titles[i]);
        m_columns[i] = id;
        // The last column's width stays as it is: it fills the rest of the list.
        if (i + 1 == titles.size() || m_bAutoWidths) continue;
        const size_t comma = widths.find(',', widthPos);
        if (comma == std::string::npos) continue;
        const int width = ParseWidth(widths.substr(widthPos, comma - widthPos));
        // Widths of 1 or less are ignored. The width goes to the column table through CSearchList,
        // not into this object, and an unknown column still uses up its width piece.
        if (width > 1 && id != COLUMN_NONE) CSearchList::SetColumnWidth(id, width);
        widthPos = comma + 1;
    }
    m_columns[titles.size()] = COLUMN_NONE;
}

BOOL CViewSettings::Save() {
    const std::string path = KeyPath();
    const char* section = path.c_str();
    // One OK, one transaction: the view's values and its move land together.
    CRegWriteBatch batch;
    // Reset on every call, so KeyGone reports only this Save's outcome.
    m_bKeyGone = false;
    // The auto-width flag is not part of IsModified, so it is tested here as well. With nothing
    // dirty, the store is not touched.
    if (!IsModified() && !m_bAutoWidthsDirty) return TRUE;
    // Checked before any write so that a key renamed or deleted elsewhere is not made again. The
    // dirty flags stay set in that case.
    if (!ViewKeyPresent(path)) {
        m_bKeyGone = true;
        return FALSE;
    }
    if (m_bColumnsDirty) {
        std::vector<std::string> titles;
        for (int id : GetDisplayedColumns()) titles.push_back(ColumnTitle(id));
        WriteProfileString(section, kColumns, Join(titles).c_str());
    }
    if (m_bSearchFlagsDirty) {
        WriteProfileInt(section, kNetSearchBuild, m_bNetSearchBuild ? 1 : 0);
        WriteProfileInt(section, kListBuild, m_bListBuild ? 1 : 0);
    }
    if (m_bEntriesDirty) {
        for (size_t i = 0; i < m_entries.size(); ++i)
            WriteProfileString(section, EntryName(i).c_str(), m_entries[i].c_str());
        // Removes dev values from the current count upward until one reads empty, so a shorter
        // list leaves no stale entries for Load to pick up.
        for (size_t i = m_entries.size();; ++i) {
            const std::string name = EntryName(i);
            if (GetProfileString(section, name.c_str(), "").empty()) break;
            WriteProfileString(section, name.c_str(), nullptr);
        }
    }
    // Only the width mode is written here; explicit widths reach the store through SaveColumns.
    if (m_bAutoWidthsDirty) WriteProfileString(section, kColWidths, m_bAutoWidths ? kAuto : "0");
    if (m_bRefreshDirty) WriteProfileInt(section, kRefresh, m_nRefresh);
    // WriteSort makes its own key check and opens its own batch.
    if (m_bSortDirty) WriteSort();
    if (m_bFilterDirty) {
        // With no filter column, both values are removed rather than writing an empty title.
        if (m_nFilterColumn == COLUMN_NONE) {
            WriteProfileString(section, kFilter, nullptr);
            WriteProfileString(section, kFilterValue, nullptr);
        } else {
            WriteProfileString(section, kFilter, ColumnTitle(m_nFilterColumn).c_str());
            WriteProfileString(section, kFilterValue, Join(m_filterValues).c_str());
        }
    }
    // Applied only when SetIconAndParent saw a difference, and the move happens only when a parent
    // was given.
    if (m_bIconParentDirty && m_pNode) {
        m_pNode->SetIcons(m_dwPendingIcon);
        if (m_pPendingParent) m_pNode->MoveTo(m_pPendingParent);
    }
    m_bColumnsDirty = m_bSearchFlagsDirty = m_bEntriesDirty = m_bRefreshDirty = false;
    m_bSortDirty = m_bFilterDirty = m_bAutoWidthsDirty = m_bIconParentDirty = false;
    return batch.Commit() ? TRUE : FALSE;
}

// Used by Save and by SetSort's saveNow path. It writes the direction mark and the current
// column's title, and writes nothing when the key is gone.
void CViewSettings::WriteSort() const {
    const std::string path = KeyPath();
    CRegWriteBatch batch;
    if (!ViewKeyPresent(path)) return;
    WriteProfileString(path.c_str(), kSort, SortText(m_bDescending, m_nSortColumn).c_str());
}

void CViewSettings::SaveColumns(const std::string& columns, const std::string& widths) {
    const std::string path = KeyPath();
    CRegWriteBatch batch;
    if (!ViewKeyPresent(path)) return;
    WriteProfileString(path.c_str(), kColumns, columns.c_str());
    WriteProfileString(path.c_str(), kColWidths, widths.c_str());
}

// position may equal MAX_DISPLAY_COLUMNS, the end-mark slot. Any end mark before position makes
// the answer COLUMN_NONE, so stale ids past the end never show: with {0, 5, COLUMN_NONE, 7},
// GetColumn(3) gives COLUMN_NONE.
int CViewSettings::GetColumn(int position) const {
    if (position < 0 || position > MAX_DISPLAY_COLUMNS) return COLUMN_NONE;
    for (int i = 0; i < position; ++i)
        if (m_columns[i] == COLUMN_NONE) return COLUMN_NONE;
    return m_columns[position];
}

// Setting a position cuts the list right after it, so a full list is built by setting positions 0,
// 1, 2 and so on in order. position stays below MAX_DISPLAY_COLUMNS, so the end mark fits.
void CViewSettings::SetColumn(int position, const std::string& title) {
    if (position < 0 || position >= MAX_DISPLAY_COLUMNS) return;
    m_columns[position] = CSearchList::GetColumnIndex(title);
    m_columns[position + 1] = COLUMN_NONE;
    m_bColumnsDirty = true;
}

std::vector<int> CViewSettings::GetDisplayedColumns() const {
    std::vector<int> ids;
    // Stops at the first end mark or after MAX_DISPLAY_COLUMNS ids.
    for (int i = 0; i < MAX_DISPLAY_COLUMNS && m_columns[i] != COLUMN_NONE; ++i)
        ids.push_back(m_columns[i]);
    return ids;
}

BOOL CViewSettings::IsColumnShown(int id) const {
    for (int shown : GetDisplayedColumns())
        if (shown == id) return TRUE;
    return FALSE;
}

BOOL CViewSettings::HasPrinterColumns() const {
    for (int id : GetDisplayedColumns())
        if (CSearchList::IsPrinterColumn(id)) return TRUE;
    return FALSE;
}

BOOL CViewSettings::HasSystemNameColumn() const {
    return IsColumnShown(0);
}

void CViewSettings::SetNetSearchBuild(BOOL value) {
    // Compared through ! so that any two non-zero values count as equal. The stored value is
    // normalised to TRUE or FALSE.
    if (!m_bNetSearchBuild != !value) m_bSearchFlagsDirty = true;
    m_bNetSearchBuild = value ? TRUE : FALSE;
}

void CViewSettings::SetListBuild(BOOL value) {
    if (!m_bListBuild != !value) m_bSearchFlagsDirty = true;
    m_bListBuild = value ? TRUE : FALSE;
}

// A cursor walk: pass TRUE on the first call and FALSE after it, and null marks the end. The
// pointer points into m_entries, so an add or a clear can leave it dangling.
const std::string* CViewSettings::GetNextSearchEntry(BOOL first) {
    if (first) m_nEntryCursor = 0;
    if (m_nEntryCursor >= m_entries.size()) return nullptr;
    return &m_entries[m_nEntryCursor++];
}

// A null entry with clearFirst just empties the list. Either way, the entries count as changed.
void CViewSettings::AddSearchEntry(const char* entry, BOOL clearFirst) {
    if (clearFirst) ClearSearchEntries();
    if (entry) m_entries.emplace_back(entry);
    m_bEntriesDirty = true;
}

void CViewSettings::ClearSearchEntries() {
    m_entries.clear();
    m_nEntryCursor = 0;
}

void CViewSettings::GetSort(int* column, BOOL* descending) const {
    if (column) *column = m_nSortColumn;
    if (descending) *descending = m_bDescending;
}

// saveNow writes the sort at once through WriteSort, which leaves m_bSortDirty as it is.
void CViewSettings::SetSort(int column, BOOL descending, BOOL saveNow) {
    if (column != m_nSortColumn) m_bSortDirty = true;
    m_nSortColumn = column;
    m_bDescending = descending ? TRUE : FALSE;
    if (saveNow) WriteSort();
}

void CViewSettings::SetFilterColumn(int id) {
    if (id != m_nFilterColumn) m_bFilterDirty = true;
    m_nFilterColumn = id;
}

const std::string* CViewSettings::GetNextFilterValue(BOOL first) {
    if (first) m_nFilterCursor = 0;
    if (m_nFilterCursor >= m_filterValues.size()) return nullptr;
    return &m_filterValues[m_nFilterCursor++];
}

void CViewSettings::AddFilterValue(const char* value, BOOL clearFirst) {
    if (clearFirst) ClearFilterValues();
    if (value) m_filterValues.emplace_back(value);
    m_bFilterDirty = true;
}

void CViewSettings::ClearFilterValues() {
    m_filterValues.clear();
    m_nFilterCursor = 0;
}

void CViewSettings::SetRefresh(int seconds) {
    if (seconds != m_nRefresh) m_bRefreshDirty = true;
    m_nRefresh = seconds;
}

// The pending values are always stored, but only the low 16 bits of icon are compared with the
// node's icons. With no node, nothing becomes dirty.
void CViewSettings::SetIconAndParent(DWORD icon, CViewNode* parent) {
    m_dwPendingIcon = icon;
    m_pPendingParent = parent;
    if (m_pNode && ((icon & 0xFFFF) != m_pNode->GetIcons() || parent != m_pNode->GetParent()))
        m_bIconParentDirty = true;
}

BOOL CViewSettings::AutoWidths(BOOL set, BOOL value) {
    if (set) {
        if (!m_bAutoWidths != !value) m_bAutoWidthsDirty = true;
        m_bAutoWidths = value ? TRUE : FALSE;
    }
    return m_bAutoWidths;
}

// Copies the entries for the worker and ORs the bits of every displayed column that has column
// info into m_dwColumns.
CSearchSettings CViewSettings::GetSearchSettings() const {
    CSearchSettings search;
    search.m_bNetSearchBuild = m_bNetSearchBuild;
    search.m_bListBuild = m_bListBuild;
    search.m_searchList = m_entries;
    for (int id : GetDisplayedColumns())
        if (const CColumnInfo* info = CSearchList::GetColumnInfo(id))
            search.m_dwColumns |= info->m_dwBits;
    return search;
}

// Leaves out the auto-width flag, which Save tests on its own.
BOOL CViewSettings::IsModified() const {
    return m_bColumnsDirty || m_bSearchFlagsDirty || m_bEntriesDirty || m_bRefreshDirty ||
           m_bSortDirty || m_bFilterDirty || m_bIconParentDirty;
}

BOOL CViewSettings::IsSearchModified() const {
    return m_bSearchFlagsDirty || m_bEntriesDirty;
}
