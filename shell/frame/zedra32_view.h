#pragma once
// The device list: the right-hand pane of the main window. The views
// manager owns its contents; this class gives the list its styles and images,
// turns mouse and keyboard actions into commands for the main frame, keeps
// the header's sort indicator, reports header changes back to the views
// manager, and provides the check boxes of multi-select mode.

#include <memory>
#include <string>

#include "platform/ui/controls/image_list.h"
#include "platform/ui/controls/list_ctrl.h"
#include "shell/frame/device_list_adapter.h"

class CAppViewManager;

class CZedra32View : public CListCtrl {
public:
    CZedra32View();
    ~CZedra32View() override;

    // Makes the list's widget; commands and UM_SYNCVIEWTREE go to frame.
    QWidget* Create(QWidget* parent, HWND frame);
    IListControl* GetListControl() { return &m_adapter; }

    void SetViewManager(CAppViewManager* manager);
    void SetCheckBoxMode(BOOL on);
    BOOL IsCheckBoxMode() const { return m_bCheckBoxMode; }
    int SelectItem(int row);
    int GetFocusedItem() const { return GetNextItem(-1, LVNI_SELECTED); }
    void SelectFirstIfNone();
    // The header item of that title (the first when none) shows the sort.
    void SetSortIndicator(const std::string& title, BOOL descending);
    UINT GetDoubleClickCommand() const { return m_nDoubleClickCommand; }
    void SetDoubleClickCommand(UINT id) { m_nDoubleClickCommand = id; }
    int GetSortColumn() const { return m_nSortColumn; }
    BOOL IsSortDescending() const { return m_bSortDescending; }

    // The handlers, public so the frame and tests can drive them.
    void OnLButtonDown(UINT nFlags, QPoint point) override;
    void OnLButtonDblClk(UINT nFlags, QPoint point) override;
    void OnRButtonDown(UINT nFlags, QPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnContextMenu(QPoint point) override;
    void OnSetFocus() override;
    void OnColumnClick(int nCol) override;
    BOOL OnHeaderEndDrag(int nItem) override;
    void OnHeaderEndTrack(int nItem, int cxWidth) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowContextMenu(QPoint point);

    CImageList m_normalImages, m_smallImages, m_checkImages;
    BOOL m_bCheckBoxMode = FALSE;
    CAppViewManager* m_pManager = nullptr;
    UINT m_nDoubleClickCommand = 32774;
    int m_nSortColumn = 0;
    BOOL m_bSortDescending = FALSE;
    HWND m_hFrame = 0;
    CDeviceListAdapter m_adapter{*this, [this](const std::string& title, BOOL descending) {
                                     SetSortIndicator(title, descending);
                                 }};
};
