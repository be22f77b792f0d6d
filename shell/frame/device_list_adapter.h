/*
 * Adapts the framework's list control to the IListControl interface the device-list code uses.
 * Most members forward a single call, adding fixed flags or casts; inserting, appending, selecting
 * and the list-mode column width are defined in the .cpp.
 */
#pragma once
// The device-list code's list interface (shell/views/list_control.h) on the
// framework's list control.

#include <functional>

#include "platform/ui/controls/list_ctrl.h"
#include "shell/views/list_control.h"

class CDeviceListAdapter : public IListControl {
public:
    // sortIndicator shows the sort on the list's header.
    using SortIndicator = std::function<void(const std::string& title, BOOL descending)>;
    // SetSortIndicator calls the stored callback directly each time.
    CDeviceListAdapter(CListCtrl& list, SortIndicator sortIndicator)
        : m_list(list), m_sortIndicator(std::move(sortIndicator)) {}

    int GetColumnCount() const override { return m_list.GetColumnCount(); }
    int InsertColumn(int column, const std::string& title, int width, int subItem) override {
        // Every column is inserted left-aligned.
        return m_list.InsertColumn(column, title, LVCFMT_LEFT, width, subItem);
    }
    BOOL DeleteColumn(int column) override { return m_list.DeleteColumn(column); }
    std::string GetColumnTitle(int column) const override {
        return m_list.GetColumnHeading(column);
    }
    int GetColumnWidth(int column) const override { return m_list.GetColumnWidth(column); }
    BOOL SetColumnWidth(int column, int width) override {
        return m_list.SetColumnWidth(column, width);
    }
    std::vector<int> GetColumnOrder() const override { return m_list.GetColumnOrderArray(); }
    void SetSortIndicator(const std::string& title, BOOL descending) override {
        m_sortIndicator(title, descending);
    }
    void SetListModeColumnWidth(int width) override;
    int GetStringWidth(const std::string& text) const override {
        return m_list.GetStringWidth(text);
    }
    int GetStringWidthOver(std::string_view text, int floor) const override {
        return m_list.GetStringWidthOver(text, floor);
    }
    int GetWidestTextOver(const CListItems& rows, size_t column, int floor,
                          size_t first) const override {
        return m_list.GetWidestTextOver(rows, column, floor, first);
    }
    int GetHeaderWidth(const std::string& title) const override {
        return m_list.GetHeaderItemWidth(title);
    }

    int GetItemCount() const override { return m_list.GetItemCount(); }
    int InsertItem(int row, const std::string& text, int image, int stateImage,
                   DWORD data) override;
    void AppendItems(CListItems& rows) override;
    BOOL DeleteItem(int row) override { return m_list.DeleteItem(row); }
    BOOL DeleteAllItems() override { return m_list.DeleteAllItems(); }
    BOOL SetItemText(int row, int column, const std::string& text) override {
        return m_list.SetItemText(row, column, text);
    }
    std::string GetItemText(int row, int column) const override {
        return m_list.GetItemText(row, column);
    }
    BOOL SetItemImage(int row, int image) override {
        // Only the image is changed: the mask is LVIF_IMAGE, so the empty text and zero state are
        // not applied.
        return m_list.SetItem(row, 0, LVIF_IMAGE, {}, image, 0, 0, 0);
    }
    DWORD GetItemData(int row) const override {
        // Item data is held as an LPARAM and cut to a DWORD here, matching what InsertItem stored
        // from a DWORD.
        return static_cast<DWORD>(m_list.GetItemData(row));
    }
    BOOL GetCheck(int row) const override { return m_list.GetCheck(row); }
    BOOL SetCheck(int row, BOOL check) override { return m_list.SetCheck(row, check); }
    BOOL SortItems(PFNLVCOMPARE compare, LPARAM param) override {
        // param reaches the compare function unchanged apart from its type.
        return m_list.SortItems(compare, static_cast<DWORD_PTR>(param));
    }
    BOOL ReorderItems(const std::vector<int>& order) override { return m_list.ReorderItems(order); }
    // Searching from -1 starts at the first row, so this is the lowest selected row, or -1 when
    // none is selected.
    int GetSelectedItem() const override { return m_list.GetNextItem(-1, LVNI_SELECTED); }
    void SelectItem(int row) override;
    // Redraws every row from the first to the last.
    void Redraw() override { m_list.RedrawItems(0, m_list.GetItemCount() - 1); }

private:
    // Not owned: the adapter holds a reference, so the list control must outlive it.
    CListCtrl& m_list;
    SortIndicator m_sortIndicator;
};
