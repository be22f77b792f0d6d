/*
 * Declares a model that inherits both Qt's table model and the list-control interface, so one
 * object holds the rows the views manager writes and the rows a Qt view reads.
 */
#pragma once
// A Qt table model shaped like the main window's device list, driven through
// the same list-control interface as the views manager uses: the benchmark
// fills, filters and sorts it beside the list in memory.

#include <QAbstractTableModel>
#include <QFont>
#include <QFontMetrics>
#include <string>
#include <vector>

#include "shell/views/list_control.h"

// Reports no rows or columns under a valid parent, so views see it as a flat table.
class ViewsQtListModel : public QAbstractTableModel, public IListControl {
public:
    ViewsQtListModel();

    // QAbstractItemModel.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // IListControl.
    int GetColumnCount() const override;
    int InsertColumn(int column, const std::string& title, int width, int subItem) override;
    BOOL DeleteColumn(int column) override;
    std::string GetColumnTitle(int column) const override;
    int GetColumnWidth(int column) const override;
    BOOL SetColumnWidth(int column, int width) override;
    std::vector<int> GetColumnOrder() const override;
    void SetSortIndicator(const std::string& title, BOOL descending) override;
    void SetListModeColumnWidth(int width) override;
    int GetStringWidth(const std::string& text) const override;
    int GetItemCount() const override;
    int InsertItem(int row, const std::string& text, int image, int stateImage,
                   DWORD data) override;
    BOOL DeleteItem(int row) override;
    BOOL DeleteAllItems() override;
    BOOL SetItemText(int row, int column, const std::string& text) override;
    std::string GetItemText(int row, int column) const override;
    BOOL SetItemImage(int row, int image) override;
    DWORD GetItemData(int row) const override;
    // No check state is kept, so every row reads as unchecked.
    BOOL GetCheck(int) const override { return FALSE; }
    BOOL SortItems(PFNLVCOMPARE compare, LPARAM param) override;
    int GetSelectedItem() const override;
    void SelectItem(int row) override;
    void Redraw() override;

private:
    struct Column {
        QString title;
        int width;
    };
    struct Row {
        // Holds one text per entry of m_columns.
        std::vector<QString> texts;
        int image;
        int stateImage;
        // Given to the SortItems comparator and used to find the selected row again after a sort.
        DWORD data;
    };

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    // -1 means no row is selected.
    int m_selected = -1;
    QFontMetrics m_metrics;
    // Advances for codes 0 to 127, filled by the constructor from m_metrics.
    int m_asciiAdvance[128];
};
