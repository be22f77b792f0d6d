#pragma once
// CSplitterWnd: the framework's static splitter of one row and two or more
// columns over a QSplitter; each column holds a pane window.

#include <vector>

#include "platform/ui/windows/wnd.h"

class QSplitter;

constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

class CSplitterWnd : public CWnd {
public:
    QWidget* CreateStatic(QWidget* pParent, int nRows, int nCols, UINT nID = AFX_IDW_PANE_FIRST);
    // Puts pane's widget into column col (the pane keeps its object).
    BOOL SetPane(int row, int col, CWnd* pPane);
    CWnd* GetPane(int row, int col) const;
    int GetColumnCount() const { return static_cast<int>(m_panes.size()); }

    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    virtual void RecalcLayout();

    QSplitter* GetSplitter() const;

protected:
    struct Column {
        CWnd* pane = nullptr;
        int ideal = 0;
        int min = 0;
    };
    std::vector<Column> m_panes;
};
