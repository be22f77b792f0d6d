#pragma once
// CMenuBar: the frame's menu as a bar (a band of the rebar), each popup a
// menu of command actions whose update rules run before it opens.

#include "platform/ui/bars/control_bar.h"
#include "platform/ui/bars/menu.h"

class CCommandManager;
class QMenuBar;

constexpr UINT AFX_IDW_MENUBAR = 0xE800;

class CMenuBar : public CControlBar {
public:
    QWidget* Create(QWidget* pParent, UINT nID = AFX_IDW_MENUBAR);
    BOOL LoadMenu(const CMenu& menu, CCommandManager& cmds);
    QMenuBar* GetMenuBar() const;
    // The Qt menu of top-level popup nPos, or null.
    QMenu* GetPopup(int nPos) const;
};
