#pragma once
// CCheckListBox: the framework's check-list box: a list box whose items have
// a check box and may each be disabled (greyed, no toggling). The user's
// toggles notify the dialog with CLBN_CHKCHANGE; the program's do not.

#include "platform/ui/controls/controls.h"

constexpr WORD CLBN_CHKCHANGE = 40;

class CCheckListBox : public CListBox {
public:
    // BST_UNCHECKED or BST_CHECKED.
    void SetCheck(int nIndex, int nCheck);
    int GetCheck(int nIndex) const;  // -1 when out of range
    void Enable(int nIndex, BOOL bEnabled = TRUE);
    BOOL IsEnabled(int nIndex) const;

protected:
    void ConnectNotifications(CDlgNotifier& notifier) override;

private:
    void Prepare(int nIndex) const;
    bool m_bProgram = false;
};
