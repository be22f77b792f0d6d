#pragma once
// The definition of one view, kept as values under the view's registry key:
// what its search list searches, which columns the device list shows in which
// order and how wide, the sort, the display filter and the refresh period.
//
// Load reads everything at once; each part has a dirty flag and Save writes
// only the dirty parts. The views manager keeps one instance for the current
// view, published as g_pCurrentViewSettings; a search worker reads the search
// part of the instance it was started with while it runs, so the settings are
// not reloaded during a search.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/types.h"

class CSearchList;
class CViewNode;
struct CSearchSettings;

// Column ids are indices 0 to 19 of the column table; this one ends a list and
// also means "no column".
constexpr int COLUMN_NONE = 255;  // the column table's kNoColumn
constexpr int MAX_DISPLAY_COLUMNS = 20;

class CViewSettings {
public:
    CViewSettings();
    ~CViewSettings();
    CViewSettings(const CViewSettings&) = delete;
    CViewSettings& operator=(const CViewSettings&) = delete;

    // FALSE when the node's Type has no search list (only name and node are
    // taken then). Creates the node's search list on first use.
    BOOL Load(CViewNode* node);
    // One transaction. FALSE when the store refused it, or when the view's key
    // is gone (another window renamed or deleted it): then nothing is
    // written and KeyGone() says so.
    BOOL Save();
    BOOL KeyGone() const { return m_bKeyGone ? TRUE : FALSE; }
    // Writes "Columns" and "ColWidths" as given, when the view's key is still
    // there; dirty flags stay.
    void SaveColumns(const std::string& columns, const std::string& widths);
    void ParseColumns(const std::string& columns, const std::string& widths);

    CSearchList* GetSearchList() const { return m_pSearchList; }

    int GetColumn(int position) const;
    void SetColumn(int position, const std::string& title);
    BOOL IsColumnShown(int id) const;
    BOOL HasPrinterColumns() const;
    BOOL HasSystemNameColumn() const;
    // The displayed column ids in order, up to the end mark.
    std::vector<int> GetDisplayedColumns() const;

    BOOL GetNetSearchBuild() const { return m_bNetSearchBuild; }
    BOOL GetListBuild() const { return m_bListBuild; }
    void SetNetSearchBuild(BOOL value);
    void SetListBuild(BOOL value);

    const std::string* GetNextSearchEntry(BOOL first);
    void AddSearchEntry(const char* entry, BOOL clearFirst);
    void ClearSearchEntries();
    const std::vector<std::string>& GetSearchEntries() const { return m_entries; }

    void GetSort(int* column, BOOL* descending) const;
    void SetSort(int column, BOOL descending, BOOL saveNow);

    int GetFilterColumn() const { return m_nFilterColumn; }
    void SetFilterColumn(int id);
    const std::string* GetNextFilterValue(BOOL first);
    void AddFilterValue(const char* value, BOOL clearFirst);
    void ClearFilterValues();
    const std::vector<std::string>& GetFilterValues() const { return m_filterValues; }

    int GetRefresh() const { return m_nRefresh; }
    void SetRefresh(int seconds);

    const std::string& GetName() const { return m_strName; }
    CViewNode* GetNode() const { return m_pNode; }

    void SetIconAndParent(DWORD icon, CViewNode* parent);
    BOOL AutoWidths(BOOL set, BOOL value);

    // What a search of this view reads, copied for its worker.
    CSearchSettings GetSearchSettings() const;

    BOOL IsModified() const;
    BOOL IsSearchModified() const;

private:
    std::string KeyPath() const;
    void WriteSort() const;

    CSearchList* m_pSearchList = nullptr;
    int m_columns[MAX_DISPLAY_COLUMNS + 1];
    bool m_bColumnsDirty = false;
    BOOL m_bNetSearchBuild = TRUE;
    BOOL m_bListBuild = FALSE;
    bool m_bSearchFlagsDirty = false;
    std::vector<std::string> m_entries;
    bool m_bEntriesDirty = false;
    size_t m_nEntryCursor = 0;
    int m_nRefresh = 0;
    bool m_bRefreshDirty = false;
    int m_nSortColumn = 0;
    BOOL m_bDescending = FALSE;
    bool m_bSortDirty = false;
    int m_nFilterColumn = COLUMN_NONE;
    bool m_bFilterDirty = false;
    std::vector<std::string> m_filterValues;
    size_t m_nFilterCursor = 0;
    std::string m_strName;
    CViewNode* m_pNode = nullptr;
    BOOL m_bAutoWidths = TRUE;
    bool m_bAutoWidthsDirty = false;
    DWORD m_dwPendingIcon = 0;
    CViewNode* m_pPendingParent = nullptr;
    bool m_bIconParentDirty = false;
    bool m_bKeyGone = false;
};

// The stored text forms, read by Load.
// "FilterValue": every piece before a comma, even an empty one; the piece after
// the last comma only when it is not empty ("a,,b" three values, "a," one).
std::vector<std::string> ParseFilterValues(const std::string& text);
// "Sort": '<' first means descending; the first character is dropped either
// way and the rest names the column (COLUMN_NONE when no title matches).
void ParseSortText(const std::string& text, int* column, BOOL* descending);

// The current view's settings (the views manager's), or null.
extern CViewSettings* g_pCurrentViewSettings;

// TRUE when the current view sizes its columns to their contents.
BOOL IsAutoColumnWidth();
