#pragma once
// CControlBar: the base of toolbars, the status bar and the menu bar. A bar
// is a window with a bar id; controls placed on it (the view combo of a
// toolbar) are registered under their ids and send their notifications to
// the bar's owner as WM_COMMAND, as controls of a bar do in the framework.

#include <map>
#include <memory>

#include "platform/ui/windows/wnd.h"

class CDlgNotifier;

class CControlBar : public CWnd {
public:
    CControlBar();
    ~CControlBar() override;

    UINT GetBarID() const { return static_cast<UINT>(GetDlgCtrlID()); }
    // The window that receives the commands of the bar's controls.
    void SetOwner(CWnd* pOwner);
    CWnd* GetOwner() const { return m_pOwner; }

    // Registers a wrapper for a control on the bar (the widget already made).
    CWnd* AddControl(int nID, std::unique_ptr<CWnd> control, QWidget* w);
    CWnd* GetControl(int nID) const;

protected:
    void AttachBar(QWidget* w, UINT nID);

private:
    CWnd* m_pOwner = nullptr;
    std::unique_ptr<CDlgNotifier> m_pNotifier;
    std::map<int, std::unique_ptr<CWnd>> m_controls;
};
