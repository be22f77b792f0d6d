#pragma once
// CSplitterHideWnd: a splitter whose first pane can be hidden. While it is
// hidden the pane has no width and only the splitter bar stays at the left
// edge, so the user can drag the pane out again. A drag that starts while
// it is hidden shows it (UM_TREEPANESHOWN 1 to the notify window); a drag
// that ends with the bar at the left edge hides it (UM_TREEPANESHOWN 0).

#include "platform/ui/bars/splitter_wnd.h"

class CSplitterHideWnd : public CSplitterWnd {
public:
    CSplitterHideWnd();
    ~CSplitterHideWnd() override;

    QWidget* CreateStatic(QWidget* pParent, int nRows, int nCols, UINT nID = AFX_IDW_PANE_FIRST);
    void ShowPane(BOOL bShow);
    BOOL IsPaneHidden() const { return m_bHidden; }
    void RecalcLayout() override;
    void SetNotifyWindow(HWND hWnd) { m_hNotify = hWnd; }
    // The splitter bar (what the user drags).
    QWidget* GetSplitBar() const;

private:
    friend class CSplitBarFilter;
    void BarPressed();
    void BarReleased();

    BOOL m_bHidden = FALSE;
    bool m_bDragging = false;
    HWND m_hNotify = 0;
    QObject* m_pFilter = nullptr;
};
