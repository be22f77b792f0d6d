#pragma once
// Control wrappers in the framework's shape, each over one Qt widget that a
// dialog registered under its control id. The dialog picks the wrapper from
// the widget's class (CDialog::AddControl); list and tree controls and other
// custom controls register their own wrapper.
//
// Notifications reach the dialog as WM_COMMAND through its WindowProc, as
// the framework sends them: user actions notify, programmatic changes of a
// selection do not (an edit's text change notifies either way, EN_CHANGE).

#include <string>

#include "platform/ui/windows/wnd.h"

class QAbstractButton;
class QObject;
class QComboBox;
class QListWidget;

class CButton : public CWnd {
public:
    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE (a check box becomes
    // three-state when it is given the third state).
    void SetCheck(int nCheck);
    int GetCheck() const;
    // As the user's click: nothing when disabled or hidden. Check boxes and
    // radio buttons change state first; then BN_CLICKED.
    void Click();

protected:
    void ConnectNotifications(CDlgNotifier& notifier) override;
    QAbstractButton* Button() const;
};

class CStatic : public CWnd {};

// Single-line (QLineEdit) or multi-line (QPlainTextEdit, CR LF line ends) edit.
class CEdit : public CWnd {
public:
    ~CEdit() override;
    void LimitText(int nChars);         // 0: no limit
    void SetSel(int nStart, int nEnd);  // nEnd -1: to the end
    // Replaces the selection (or inserts at the caret) as typing would.
    void ReplaceSel(const std::string& text);
    // The selection in characters; both the caret position when none.
    void GetSel(int& nStart, int& nEnd) const;
    void SetReadOnly(BOOL bReadOnly = TRUE);
    // Multi-line edits: the lines of the text, and scrolling down by lines.
    int GetLineCount() const;
    void LineScroll(int nLines);

    // Typing (single-line edits): each character the user types, and
    // Backspace as 8, comes here before it lands, with the selection it
    // would replace; FALSE drops it. Pasting, the program's own text and
    // keys with Ctrl or Alt are not typing. The default takes everything.
    virtual BOOL OnTypedChar(UINT nChar, int nSelStart, int nSelEnd);
    // Single-line edits: paste keys, the context menu and the middle button
    // change nothing (a number field that takes typed digits only).
    void IgnorePaste(bool bIgnore = true) { m_bIgnorePaste = bIgnore; }
    bool IgnoresPaste() const { return m_bIgnorePaste; }

protected:
    void ConnectNotifications(CDlgNotifier& notifier) override;

private:
    QObject* m_pTypingFilter = nullptr;  // owned by the widget
    bool m_bIgnorePaste = false;
};

class CComboBox : public CWnd {
public:
    int AddString(const std::string& text);                 // sorted when the combo was made sorted
    int InsertString(int nIndex, const std::string& text);  // -1: at the end
    int DeleteString(int nIndex);                           // count left, or CB_ERR
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;                               // CB_ERR when none
    int SetCurSel(int nSelect);                          // -1 clears; CB_ERR when out of range
    int GetLBText(int nIndex, std::string& text) const;  // length, or CB_ERR
    std::string GetLBText(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR data);
    DWORD_PTR GetItemData(int nIndex) const;  // CB_ERR cast when out of range
    int FindStringExact(int nIndexStart, const std::string& text) const;  // case-insensitive
    int SelectString(int nIndexStart,
                     const std::string& prefix);  // first item starting with prefix
    void SetSorted(bool sorted) { m_bSorted = sorted; }
    // Opens (or closes) the drop-down list.
    void ShowDropDown(BOOL bShowIt = TRUE);

protected:
    void ConnectNotifications(CDlgNotifier& notifier) override;
    QComboBox* Combo() const;

private:
    bool m_bSorted = false;
};

class CListBox : public CWnd {
public:
    int AddString(const std::string& text);
    int InsertString(int nIndex, const std::string& text);
    int DeleteString(int nIndex);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;  // LB_ERR when none
    int SetCurSel(int nSelect);
    int GetText(int nIndex, std::string& text) const;
    std::string GetText(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR data);
    DWORD_PTR GetItemData(int nIndex) const;
    int FindStringExact(int nIndexStart, const std::string& text) const;
    void SetSorted(bool sorted) { m_bSorted = sorted; }

protected:
    void ConnectNotifications(CDlgNotifier& notifier) override;
    QListWidget* List() const;

private:
    bool m_bSorted = false;
};
