#pragma once
// CCmdUI: what an update rule sets on the user-interface elements of one
// command id: enabled, checked (or a radio mark) and text. The command
// manager runs a rule with one of these for the menu items and tool buttons
// of the id, the status bar for one of its panes. Setting a state that is
// already set changes nothing, so the idle updates come to rest.

#include <string>

#include "platform/ui/windows/ui_types.h"

class CCmdUI {
public:
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;

    virtual void Enable(BOOL bOn = TRUE) = 0;
    // 0 unchecked, 1 checked, 2 indeterminate (shown as checked).
    virtual void SetCheck(int nCheck = 1) = 0;
    virtual void SetRadio(BOOL bOn = TRUE) = 0;
    virtual void SetText(const std::string& text) = 0;

    // What the rule decided (TRUE unless it disabled the command).
    BOOL m_bEnabled = TRUE;
};
