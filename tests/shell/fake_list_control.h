/*
 * Keeps a list control's whole state in plain vectors, so list code can be driven and checked
 * without a window. Inserting or deleting a column adds or removes one text in every row, so each
 * row always has one text per column, and it resets the header order to 0..n-1. Inserting,
 * deleting, sorting and reordering rows each carry the single selected index along with its row,
 * or set it to -1 when that row is deleted. Tests may read the public fields directly, or use Data
 * and Titles for item data and titles in list order.
 */
#pragma once
// A list control in memory for the device-list tests: columns with titles,
// widths and a header order, rows with texts, images, item data and one
// selection. Text width is 6 pixels per byte, so widths are easy to predict.

#include <algorithm>
#include <string>
#include <vector>

#include "shell/views/list_control.h"

class FakeListControl : public IListControl {
public:
    struct Column {
        std::string title;
        int width;
        int subItem;
    };
    struct Row {
        std::vector<std::string> texts;
        int image;
        int stateImage;
        DWORD data;
        // Rows built by InsertItem leave this at its FALSE default; only SetCheck changes it.
        BOOL checked = FALSE;
    };

    // Width counts bytes, not characters, so "Status" measures 36 and a multi-byte character
    // counts once per byte.
    static constexpr int kPixelsPerByte = 6;

    int GetColumnCount() const override { return static_cast<int>(columns.size()); }
    int InsertColumn(int column, const std::string& title, int width, int subItem) override {
        // An out-of-range index is clamped rather than refused: with two columns, InsertColumn(9,
        // ...) inserts at 2 and returns 2.
        column = std::clamp(column, 0, GetColumnCount());
        columns.insert(columns.begin() + column, Column{title, width, subItem});
        // Any earlier order is discarded, so GetColumnOrder after an insert always reads 0, 1, 2
        // and so on.
        order.clear();
        for (int i = 0; i < GetColumnCount(); ++i) order.push_back(i);
        // Every existing row gets an empty cell at the new position, keeping each row's texts the
        // same length as columns.
        for (Row& row : rows) row.texts.insert(row.texts.begin() + column, std::string());
        return column;
    }
    BOOL DeleteColumn(int column) override {
        // A bad index returns FALSE and changes nothing, whereas the getters and setters below use
        // at() and throw std::out_of_range.
        if (column < 0 || column >= GetColumnCount()) return FALSE;
        columns.erase(columns.begin() + column);
        order.clear();
        for (int i = 0; i < GetColumnCount(); ++i) order.push_back(i);
        for (Row& row : rows) row.texts.erase(row.texts.begin() + column);
        return TRUE;
    }
    std::string GetColumnTitle(int column) const override { return columns.at(column).title; }
    int GetColumnWidth(int column) const override { return columns.at(column).width; }
    BOOL SetColumnWidth(int column, int width) override {
        columns.at(column).width = width;
        return TRUE;
    }
    std::vector<int> GetColumnOrder() const override { return order; }
    // Only records the call; tests read sortTitle and sortDescending afterwards.
    void SetSortIndicator(const std::string& title, BOOL descending) override {
        sortTitle = title;
        sortDescending = descending;
    }
    void SetListModeColumnWidth(int width) override { listModeWidth = width; }
    int GetStringWidth(const std::string& text) const override {
        return kPixelsPerByte * static_cast<int>(text.size());
    }

    int GetItemCount() const override { return static_cast<int>(rows.size()); }
    int InsertItem(int row, const std::string& text, int image, int stateImage,
                   DWORD data) override {
        row = std::clamp(row, 0, GetItemCount());
        // Texts are sized to the current column count, and only column 0 gets text; with no
        // columns the text is dropped.
        Row item{std::vector<std::string>(columns.size()), image, stateImage, data};
        if (!item.texts.empty()) item.texts[0] = text;
        rows.insert(rows.begin() + row, item);
        // Inserting at or before the selection moves it down one: with selected 1, inserting at 1
        // makes it 2. With no selection (-1) nothing changes.
        if (selected >= row) ++selected;
        return row;
    }
    BOOL DeleteItem(int row) override {
        if (row < 0 || row >= GetItemCount()) return FALSE;
        rows.erase(rows.begin() + row);
        // Deleting the selected row clears the selection; deleting a row above it shifts it up
        // one.
        if (selected == row)
            selected = -1;
        else if (selected > row)
            --selected;
        return TRUE;
    }
    BOOL DeleteAllItems() override {
        rows.clear();
        selected = -1;
        return TRUE;
    }
    BOOL SetItemText(int row, int column, const std::string& text) override {
        rows.at(row).texts.at(column) = text;
        return TRUE;
    }
    std::string GetItemText(int row, int column) const override {
        return rows.at(row).texts.at(column);
    }
    BOOL SetItemImage(int row, int image) override {
        rows.at(row).image = image;
        return TRUE;
    }
    DWORD GetItemData(int row) const override { return rows.at(row).data; }
    BOOL GetCheck(int row) const override { return rows.at(row).checked; }
    BOOL SetCheck(int row, BOOL check) override {
        rows.at(row).checked = check;
        return TRUE;
    }
    BOOL SortItems(PFNLVCOMPARE compare, LPARAM param) override {
        // The selection belongs to its row, as in a real list.
        const DWORD selectedData = selected >= 0 ? rows[selected].data : 0;
        // compare receives the rows' item data, not their indices. stable_sort keeps rows that
        // compare equal in their earlier order.
        std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
            return compare(a.data, b.data, param) < 0;
        });
        // The selection is found again by item data; if several rows share that data, the last of
        // them in the new order ends up selected.
        if (selected >= 0)
            for (int i = 0; i < GetItemCount(); ++i)
                if (rows[i].data == selectedData) selected = i;
        return TRUE;
    }
    BOOL ReorderItems(const std::vector<int>& newOrder) override {
        // newOrder[i] is the old index of the row placed at i and must be a permutation. A size
        // mismatch, an out-of-range index or a repeated index returns FALSE with rows untouched.
        // Example: rows A,B,C and {2,0,1} give C,A,B, and a selection of 0 becomes 1.
        std::vector<Row> moved;
        std::vector<bool> taken(rows.size());
        if (newOrder.size() != rows.size()) return FALSE;
        int selectedTo = -1;
        for (size_t i = 0; i < newOrder.size(); ++i) {
            const int from = newOrder[i];
            if (from < 0 || from >= GetItemCount() || taken[from]) return FALSE;
            taken[from] = true;
            moved.push_back(rows[from]);
            if (from == selected) selectedTo = static_cast<int>(i);
        }
        rows = std::move(moved);
        // With no selection, selectedTo stays -1.
        selected = selectedTo;
        return TRUE;
    }
    int GetSelectedItem() const override { return selected; }
    // An out-of-range row selects nothing instead of keeping the old selection.
    void SelectItem(int row) override { selected = row >= 0 && row < GetItemCount() ? row : -1; }
    void Redraw() override {}

    // The item data of every row, in list order.
    std::vector<DWORD> Data() const {
        std::vector<DWORD> data;
        for (const Row& row : rows) data.push_back(row.data);
        return data;
    }
    // Titles come out in stored column order, not in the header order.
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const Column& column : columns) titles.push_back(column.title);
        return titles;
    }

    std::vector<Column> columns;
    std::vector<int> order;
    std::vector<Row> rows;
    int selected = -1;
    std::string sortTitle;
    BOOL sortDescending = FALSE;
    int listModeWidth = 0;
};
