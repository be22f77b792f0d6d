#pragma once
// What the device-list code needs of a list control, and nothing more, so the
// rows, filter, sort and exports run without a window: the main window's list
// control implements it, tests and benchmarks use small stand-ins.
//
// Columns are numbered in insertion order; the header may show them in
// another order (GetColumnOrder). Rows carry an image, a state image and one
// 32-bit item data value each.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/types.h"
#include "platform/ui/controls/list_items.h"

// The sort callback: negative when the row with data a comes first, positive
// when b does, 0 when they are equal.
using PFNLVCOMPARE = int (*)(LPARAM a, LPARAM b, LPARAM param);

class IListControl {
public:
    virtual ~IListControl() = default;

    // Columns. InsertColumn adds a left-aligned column; subItem is the number
    // the caller keeps with it.
    virtual int GetColumnCount() const = 0;
    virtual int InsertColumn(int column, const std::string& title, int width, int subItem) = 0;
    virtual BOOL DeleteColumn(int column) = 0;
    virtual std::string GetColumnTitle(int column) const = 0;
    virtual int GetColumnWidth(int column) const = 0;
    virtual BOOL SetColumnWidth(int column, int width) = 0;
    // Column numbers in the header's left-to-right order.
    virtual std::vector<int> GetColumnOrder() const = 0;
    // The header's sort arrow goes to the column of that title (the first
    // column when none has it).
    virtual void SetSortIndicator(const std::string& title, BOOL descending) = 0;
    // The width of a column in the plain list style.
    virtual void SetListModeColumnWidth(int width) = 0;
    // Pixel width of a text in the list's font.
    virtual int GetStringWidth(const std::string& text) const = 0;
    // The text's width when it is more than floor; otherwise any width up to
    // floor, so a list may skip measuring texts that cannot be the widest.
    virtual int GetStringWidthOver(std::string_view text, int /*floor*/) const {
        return GetStringWidth(std::string(text));
    }
    // The widest of column's texts in rows from first on when it is more
    // than floor, floor itself otherwise: what GetStringWidthOver finds over
    // them all.
    virtual int GetWidestTextOver(const CListItems& rows, size_t column, int floor,
                                  size_t first) const {
        int widest = floor;
        for (size_t i = first; i < rows.items.size(); ++i)
            widest = std::max(widest, GetStringWidthOver(rows.Text(rows.items[i], column), widest));
        return widest;
    }
    // The width a header item needs for its whole title and the sort arrow.
    virtual int GetHeaderWidth(const std::string& title) const {
        return GetStringWidth(title) + 12;
    }

    // Rows. InsertItem puts the row at the given place (clamped to the end)
    // and returns where it went, or -1.
    virtual int GetItemCount() const = 0;
    virtual int InsertItem(int row, const std::string& text, int image, int stateImage,
                           DWORD data) = 0;
    // Adds the rows at the end, in order, as InsertItem and SetItemText would
    // one by one (their texts in column order); a list that can tells its
    // view once for all of them. The batch is left empty.
    virtual void AppendItems(CListItems& rows) {
        for (const CListItems::Item& item : rows.items) {
            const int row =
                InsertItem(GetItemCount(), std::string(rows.Text(item, 0)), item.image,
                           static_cast<int>(item.stateImage), static_cast<DWORD>(item.data));
            if (row < 0) continue;
            for (uint32_t column = 0; column < item.cellCount; ++column)
                SetItemText(row, static_cast<int>(column), std::string(rows.Text(item, column)));
        }
        rows.clear();
    }
    virtual BOOL DeleteItem(int row) = 0;
    virtual BOOL DeleteAllItems() = 0;
    virtual BOOL SetItemText(int row, int column, const std::string& text) = 0;
    virtual std::string GetItemText(int row, int column) const = 0;
    virtual BOOL SetItemImage(int row, int image) = 0;
    virtual DWORD GetItemData(int row) const = 0;
    // Whether the row's check box (multi-select mode) is set.
    virtual BOOL GetCheck(int row) const = 0;
    virtual BOOL SetCheck(int row, BOOL check) = 0;
    // Sorts the rows stably with the callback, given each row's item data.
    virtual BOOL SortItems(PFNLVCOMPARE compare, LPARAM param) = 0;
    // Puts the rows in this order: order[i] is the row that goes to place i.
    // FALSE, and nothing moves, unless order is a permutation of the rows.
    virtual BOOL ReorderItems(const std::vector<int>& order) = 0;

    // Selection: the first selected row or -1; select and focus one row alone.
    virtual int GetSelectedItem() const = 0;
    virtual void SelectItem(int row) = 0;
    virtual void Redraw() = 0;
};
