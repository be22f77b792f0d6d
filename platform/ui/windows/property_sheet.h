#pragma once
// CPropertySheet: the framework's property sheet over a dialog of our own
// (not QWizard): tabs of pages with OK, Cancel, Apply and Help, or, in
// wizard mode, one page at a time with Back, Next or Finish, Cancel and
// Help, the page order driven by the template ids the pages return.
//
// The buttons are controls of the sheet under the framework's ids (IDOK,
// IDCANCEL, ID_APPLY_NOW, IDHELP, ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH), so
// a derived sheet hides or handles them in OnInitDialog and OnCommand, and a
// test presses them by id. The sheet runs modally through the modal hook
// like every dialog; its template id is the caption's string id (or 0).
//
// Only pages whose window was made (the user opened them) take part in OK,
// Apply and Cancel; see property_page.h for the calls and their order.

#include <QPointer>
#include <string>
#include <vector>

#include "platform/ui/windows/dialog.h"
#include "platform/ui/windows/property_page.h"

class QHBoxLayout;
class QPushButton;
class QStackedWidget;
class CMultiRowTabBar;

// Button ids.
constexpr int ID_APPLY_NOW = 0x3021;
constexpr int ID_WIZBACK = 0x3023;
constexpr int ID_WIZNEXT = 0x3024;
constexpr int ID_WIZFINISH = 0x3025;
constexpr int AFX_IDC_TAB_CONTROL = 0x3020;

// SetWizardButtons.
constexpr DWORD PSWIZB_BACK = 0x1;
constexpr DWORD PSWIZB_NEXT = 0x2;
constexpr DWORD PSWIZB_FINISH = 0x4;
constexpr DWORD PSWIZB_DISABLEDFINISH = 0x8;

// PressButton.
constexpr int PSBTN_BACK = 0;
constexpr int PSBTN_NEXT = 1;
constexpr int PSBTN_FINISH = 2;
constexpr int PSBTN_OK = 3;
constexpr int PSBTN_APPLYNOW = 4;
constexpr int PSBTN_CANCEL = 5;
constexpr int PSBTN_HELP = 6;

// Sheet flags (m_psh.dwFlags), read when the window is made.
constexpr DWORD PSH_WIZARD = 0x0020;
constexpr DWORD PSH_NOAPPLYNOW = 0x0080;
constexpr DWORD PSH_HASHELP = 0x0200;

class CPropertySheet : public CDialog {
public:
    CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    CPropertySheet(const std::string& caption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    struct Header {
        DWORD dwFlags = PSH_HASHELP;
    } m_psh;

    // --- Pages (not owned) ------------------------------------------------
    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(const CPropertyPage* pPage) const;  // -1 when not a page
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_nActive; }
    // As the user's choice of a tab: the active page's OnKillActive may
    // refuse, and the new page's OnSetActive may too (the old one stays).
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);

    void SetTitle(const std::string& title);

    // --- Wizard mode --------------------------------------------------------
    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    BOOL IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
    void SetWizardButtons(DWORD dwFlags);
    DWORD GetWizardButtons() const { return m_dwWizButtons; }
    void SetFinishText(const std::string& text);

    // As a click on the button (nothing when it is hidden or disabled).
    BOOL PressButton(int nButton);

    // Above the tabs, for controls a derived sheet adds (AddControl with this
    // as the widget's parent); hidden until the sheet shows it.
    QWidget* GetHeaderArea() const { return m_pHeaderArea; }
    // A push button of a derived sheet in the button row, before the
    // index-th item of the row (0: leftmost). After the window is made.
    CWnd* InsertButton(int nID, const std::string& text, int index);
    // A page that this sheet may hold in another run: the page area is made
    // large enough for it too, so the sheet keeps one size whichever pages
    // a run adds.
    void SizeForPage(CPropertyPage* pPage);
    // The tabs, in as many rows as they need.
    CMultiRowTabBar* GetTabBar() const { return m_pTabs; }

    BOOL DestroyWindow() override;

protected:
    void BuildTemplate() override;
    // Makes the start page's window, activates it and focuses its first tab
    // stop; FALSE, as the focus is set.
    BOOL OnInitDialog() override;
    // The buttons' base handling.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    void OnHelp() override;

    void OnApplyNow();
    void OnWizBack();
    void OnWizNext();
    void OnWizFinish();
    // OnApply of every opened page, in page order; FALSE when one refused.
    BOOL ApplyPages();

private:
    friend class CPropertyPage;
    void PageModified();
    int FindTemplate(LRESULT id) const;
    BOOL Activate(int nPage);
    // The focus to the active page's first tab stop (the tab strip when it
    // has none).
    void FocusPage();
    // w is one of the buttons under the pages (Back, Next, OK, ...).
    bool IsButtonRow(const QWidget* w) const;
    // Ctrl+Tab and its kin: the next or previous page, round, as a tab click.
    void StepPage(int delta);
    void OrderTabStops();
    void ShowButtons();

    std::vector<CPropertyPage*> m_pages;
    std::vector<CPropertyPage*> m_sizing;  // measured only, not shown
    int m_nActive = -1;
    UINT m_nStartPage;
    std::string m_strCaption;
    DWORD m_dwWizButtons = PSWIZB_BACK | PSWIZB_NEXT;
    std::string m_strFinish;
    QWidget* m_pHeaderArea = nullptr;
    CMultiRowTabBar* m_pTabs = nullptr;
    QStackedWidget* m_pStack = nullptr;
    QHBoxLayout* m_pButtonRow = nullptr;
    bool m_bSwitching = false;
    QPointer<QObject> m_pKeyFilter;  // Ctrl+Tab and its kin, while the window is up
};
