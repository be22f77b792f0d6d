/*
 * Runs a set of CPropertyPage objects as one modal dialog, tabbed or as a wizard. BuildTemplate
 * makes the header area, the multi-row tab bar, a stacked widget for the page windows and the
 * button row; OnInitDialog sizes the page area to the largest page and activates the start page.
 * Switches from clicks, keys, SetActivePage and the wizard buttons all go through SetActivePage
 * and Activate, with m_bSwitching blocking re-entry. OK, Apply, Cancel and Finish become calls on
 * the opened pages. The sheet and its pages point at each other, and each side clears the other's
 * link when it goes.
 */
#include "platform/ui/windows/property_sheet.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSize>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "platform/ui/windows/msgbox.h"
#include "platform/ui/windows/multi_row_tab_bar.h"
#include "platform/ui/windows/tab_stops.h"
#include "res/command_ids.h"
#include "res/string_table.h"

namespace {

// The tab bar moves to a clicked tab (or the next one by arrow key) only
// once the sheet has switched pages: a page that refuses to be left keeps
// its tab shown, also while its message is up.
class CTabSwitchFilter : public QObject {
public:
    CTabSwitchFilter(CMultiRowTabBar* tabs, std::function<void(int)> switchTo)
        : QObject(tabs), m_pTabs(tabs), m_switchTo(std::move(switchTo)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        int target = -1;
        if (e->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(e);
            // Only a left click switches; other buttons go on to the bar.
            if (me->button() != Qt::LeftButton) return false;
            target = m_pTabs->tabAt(me->position().toPoint());
        } else if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Left) target = m_pTabs->currentIndex() - 1;
            if (key == Qt::Key_Right) target = m_pTabs->currentIndex() + 1;
            // An arrow key at either end is consumed, so the bar does not move by itself; other
            // keys go on.
            if (target < 0 || target >= m_pTabs->count())
                return key == Qt::Key_Left || key == Qt::Key_Right;
        } else {
            return false;
        }
        // A click outside every tab, or on the current one, goes on to the bar.
        if (target < 0 || target == m_pTabs->currentIndex()) return false;
        m_switchTo(target);
        // The event is consumed, so the bar never changes selection by itself; Activate moves it
        // once the page has switched.
        return true;
    }

private:
    CMultiRowTabBar* m_pTabs;
    std::function<void(int)> m_switchTo;
};

// Ctrl+Tab, Ctrl+PageDown (next) and Ctrl+Shift+Tab, Ctrl+PageUp (previous)
// change the page from wherever the focus is in the sheet: they are taken
// before the focused control sees them, so no list or combo box keeps them.
class CPageKeyFilter : public QObject {
public:
    CPageKeyFilter(QWidget* sheet, std::function<void(int)> step)
        : QObject(sheet), m_pSheet(sheet), m_step(std::move(step)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Installed on the application, this sees key presses for every object; only widgets
        // count.
        if (e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        int delta = 0;
        if (mods == Qt::ControlModifier &&
            (k->key() == Qt::Key_Tab || k->key() == Qt::Key_PageDown))
            delta = 1;
        if (mods == Qt::ControlModifier && k->key() == Qt::Key_PageUp) delta = -1;
        if (mods == (Qt::ControlModifier | Qt::ShiftModifier) &&
            (k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Tab))
            delta = -1;
        // Only keys aimed at a widget in this sheet's window count, because the filter sees every
        // window of the application.
        if (delta == 0 || static_cast<QWidget*>(o)->window() != m_pSheet) return false;
        m_step(delta);
        return true;
    }

private:
    QWidget* m_pSheet;
    std::function<void(int)> m_step;
};

}  // namespace

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CDialog(nIDCaption, pParentWnd),
      m_nStartPage(iSelectPage),
      m_strCaption(LoadString(nIDCaption).value_or(std::string())) {}

CPropertySheet::CPropertySheet(const std::string& caption, CWnd* pParentWnd, UINT iSelectPage)
    : CDialog(0, pParentWnd), m_nStartPage(iSelectPage), m_strCaption(caption) {}

CPropertySheet::~CPropertySheet() {
    // Destroying the window first takes the pages' windows down; each link is then cleared so a
    // page's destructor does not call back into this sheet.
    DestroyWindow();
    for (CPropertyPage* p : m_pages) p->m_pSheet = nullptr;
}

// --- Pages ----------------------------------------------------------------

void CPropertySheet::AddPage(CPropertyPage* pPage) {
    // Null and pages already present are ignored.
    if (!pPage || GetPageIndex(pPage) >= 0) return;
    pPage->m_pSheet = this;
    m_pages.push_back(pPage);
    if (m_pTabs) {
        QSignalBlocker quiet(m_pTabs);
        m_pTabs->addTab(QString::fromStdString(pPage->GetCaption()));
    }
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) {
    RemovePage(GetPageIndex(pPage));
}

void CPropertySheet::RemovePage(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount()) return;
    CPropertyPage* p = m_pages[nPage];
    // The active slot is cleared before the index shift below, so it cannot slide onto another
    // page.
    if (nPage == m_nActive) m_nActive = -1;
    p->DestroyWindow();
    p->m_pSheet = nullptr;
    m_pages.erase(m_pages.begin() + nPage);
    if (m_nActive > nPage) --m_nActive;
    // The start page stays the same page.
    if (static_cast<int>(m_nStartPage) > nPage) --m_nStartPage;
    if (m_pTabs) {
        QSignalBlocker quiet(m_pTabs);
        m_pTabs->removeTab(nPage);
    }
    // When the active page of a shown sheet was removed, the page now at its index (or the new
    // last one) is activated directly, with no OnKillActive on the removed one.
    if (m_nActive < 0 && GetWidget() && !m_pages.empty())
        Activate(std::min(nPage, GetPageCount() - 1));
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[nPage] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* pPage) const {
    auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    return GetPage(m_nActive);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) {
    return SetActivePage(GetPageIndex(pPage));
}

BOOL CPropertySheet::SetActivePage(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
    if (!GetWidget()) {
        // Before the window exists, only the start page is recorded; OnInitDialog activates it.
        m_nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    if (nPage == m_nActive) return TRUE;
    // The page being left may refuse (OnKillActive's default is UpdateData(TRUE)), and then
    // nothing changes.
    if (CPropertyPage* old = GetActivePage(); old && !old->OnKillActive()) return FALSE;
    return Activate(nPage);
}

BOOL CPropertySheet::Activate(int nPage) {
    CPropertyPage* page = GetPage(nPage);
    if (!page || !m_pStack) return FALSE;
    if (!page->IsCreated()) {
        if (!page->CreatePage(this, m_pStack)) return FALSE;
        m_pStack->addWidget(page->GetWidget());
        // A page's window is made on its first activation, inside the stack; the buttons are moved
        // back after it in the tab order.
        OrderTabStops();
    }
    int previous = m_nActive;
    // A focus inside the page going away would fall to whatever follows it.
    QWidget* focus = GetWidget()->focusWidget();
    CPropertyPage* leaving = GetPage(previous);
    const bool focusInPage =
        focus && leaving && leaving->GetWidget() && leaving->GetWidget()->isAncestorOf(focus);
    m_nActive = nPage;
    m_pStack->setCurrentWidget(page->GetWidget());
    {
        QSignalBlocker quiet(m_pTabs);
        m_pTabs->setCurrentIndex(nPage);
    }
    // OnSetActive runs once the page is shown and its tab selected. A refusal with a different
    // previous page brings that page back and calls its OnSetActive again; with no previous page
    // the refusal is ignored and the page stays.
    if (!page->OnSetActive() && previous >= 0 && previous != nPage) {
        // The page refused: the previous one comes back.
        m_nActive = previous;
        CPropertyPage* back = GetPage(previous);
        m_pStack->setCurrentWidget(back->GetWidget());
        QSignalBlocker quiet(m_pTabs);
        m_pTabs->setCurrentIndex(previous);
        back->OnSetActive();
        return FALSE;
    }
    // A wizard's Back and Next hand the keys to the page they open, so Enter
    // goes on to the next page and arrows or Space act on the page's choice.
    if (focusInPage || (IsWizard() && focus && IsButtonRow(focus))) FocusPage();
    return TRUE;
}

bool CPropertySheet::IsButtonRow(const QWidget* w) const {
    if (!m_pButtonRow || !w) return false;
    // Only widgets placed directly in the row count; the row's stretch has none.
    for (int i = 0; i < m_pButtonRow->count(); ++i)
        if (m_pButtonRow->itemAt(i)->widget() == w) return true;
    return false;
}

void CPropertySheet::FocusPage() {
    CPropertyPage* page = GetActivePage();
    QWidget* first = page && page->GetWidget() ? FirstTabStop(page->GetWidget()) : nullptr;
    // A wizard page with nothing to choose leaves the keys on Next (or Finish).
    if (!first && IsWizard())
        if (CWnd* next = GetDlgItem(static_cast<int>(GetDefID()));
            next && IsTabStop(next->GetWidget()))
            first = next->GetWidget();
    // A tabbed page with no tab stop gives the keys to the tab bar.
    if (!first && !IsWizard()) first = m_pTabs;
    if (first) first->setFocus(Qt::OtherFocusReason);
}

void CPropertySheet::StepPage(int delta) {
    const int count = GetPageCount();
    // Nothing happens during another switch, with fewer than two pages, before a page is active,
    // or while the sheet is disabled.
    if (m_bSwitching || count < 2 || m_nActive < 0 || !IsWindowEnabled()) return;
    m_bSwitching = true;
    // Wraps around: with 4 pages, -1 from page 0 gives (0 - 1 + 4) % 4 = 3, and +1 from page 3
    // gives 0.
    SetActivePage((m_nActive + delta + count) % count);
    m_bSwitching = false;
}

void CPropertySheet::OrderTabStops() {
    // Tab strip, the page, then the buttons: pages are made after the
    // buttons, so the buttons go to the end each time one is.
    if (!m_pButtonRow) return;
    for (int i = 0; i < m_pButtonRow->count(); ++i)
        if (QWidget* b = m_pButtonRow->itemAt(i)->widget()) MoveToEndOfTabOrder(b);
}

void CPropertySheet::SetTitle(const std::string& title) {
    m_strCaption = title;
    if (GetWidget()) SetWindowText(title);
}

void CPropertySheet::PageModified() {
    bool any = false;
    // Apply is enabled while any page, opened or not, is marked modified.
    for (CPropertyPage* p : m_pages) any = any || p->IsModified();
    EnableDlgItem(ID_APPLY_NOW, any);
}

// --- Window ---------------------------------------------------------------

CWnd* CPropertySheet::InsertButton(int nID, const std::string& text, int index) {
    // Buttons can be added only once the window and its row exist.
    if (m_pButtonRow == nullptr || GetWidget() == nullptr) return nullptr;
    auto* b = new QPushButton(QString::fromStdString(text), GetWidget());
    // Not auto-default, so a focused button does not become the default one; SetDefID chooses the
    // default.
    b->setAutoDefault(false);
    b->setMinimumWidth(DluToPixelsX(50));
    CWnd* control = AddControl(nID, b);
    m_pButtonRow->insertWidget(index, b);
    OrderTabStops();
    return control;
}

void CPropertySheet::SizeForPage(CPropertyPage* pPage) {
    // A page listed here only helps size the page area (see OnInitDialog); duplicates are ignored.
    if (pPage && std::find(m_sizing.begin(), m_sizing.end(), pPage) == m_sizing.end())
        m_sizing.push_back(pPage);
}

void CPropertySheet::BuildTemplate() {
    QWidget* w = GetWidget();
    auto* outer = new QVBoxLayout(w);
    int margin = DluToPixelsX(4);
    outer->setContentsMargins(margin, margin, margin, margin);

    m_pHeaderArea = new QWidget(w);
    // The header area starts hidden and counts toward the tabs' width only when shown.
    m_pHeaderArea->hide();
    outer->addWidget(m_pHeaderArea);

    m_pTabs = new CMultiRowTabBar(w);
    for (CPropertyPage* p : m_pages) m_pTabs->addTab(QString::fromStdString(p->GetCaption()));
    AddControl(AFX_IDC_TAB_CONTROL, m_pTabs);
    outer->addWidget(m_pTabs);
    // Switches asked for by the tab filter go through SetActivePage, so the page being left can
    // refuse.
    auto switchTo = [this](int index) {
        if (m_bSwitching) return;
        m_bSwitching = true;
        SetActivePage(index);
        m_bSwitching = false;
    };
    m_pTabs->installEventFilter(new CTabSwitchFilter(m_pTabs, switchTo));
    // The page-key filter watches the whole application, so it is made only when a QApplication
    // exists, and only for tabbed sheets.
    if (qApp && !IsWizard()) {
        m_pKeyFilter = new CPageKeyFilter(w, [this](int delta) { StepPage(delta); });
        qApp->installEventFilter(m_pKeyFilter);
    }
    // If the bar's selection changes some other way and the switch is refused, the bar is put back
    // on the active page with its signals blocked, so this does not run again.
    m_pTabs->setOnCurrentChanged([this](int index) {
        if (m_bSwitching || index == m_nActive) return;
        m_bSwitching = true;
        if (!SetActivePage(index)) {
            QSignalBlocker quiet(m_pTabs);
            m_pTabs->setCurrentIndex(m_nActive);
        }
        m_bSwitching = false;
    });

    m_pStack = new QStackedWidget(w);
    // Stretch 1: extra height goes to the page area, not the tabs or buttons.
    outer->addWidget(m_pStack, 1);

    auto* row = new QHBoxLayout;
    m_pButtonRow = row;
    row->addStretch(1);
    auto add = [&](int id, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), w);
        b->setAutoDefault(false);
        b->setMinimumWidth(DluToPixelsX(50));
        AddControl(id, b);
        row->addWidget(b);
        return b;
    };
    bool wizard = IsWizard();
    if (wizard) {
        add(ID_WIZBACK, "< &Back");
        add(ID_WIZNEXT, "&Next >");
        // The finish text is read only when the window is built; SetFinishText sets the button's
        // text directly after that.
        add(ID_WIZFINISH, m_strFinish.empty() ? "Finish" : m_strFinish.c_str());
    } else {
        add(IDOK, "OK");
    }
    add(IDCANCEL, "Cancel");
    if (!wizard) add(ID_APPLY_NOW, "&Apply");
    add(IDHELP, "Help");
    outer->addLayout(row);

    m_pTabs->setVisible(!wizard);
    if (!wizard) {
        SetDefID(IDOK);
        EnableDlgItem(ID_APPLY_NOW, FALSE);
        // Apply stays disabled until a page is modified; PSH_NOAPPLYNOW also hides it.
        if (m_psh.dwFlags & PSH_NOAPPLYNOW) ShowDlgItem(ID_APPLY_NOW, SW_HIDE);
    }
    if (!(m_psh.dwFlags & PSH_HASHELP)) ShowDlgItem(IDHELP, SW_HIDE);
    SetWindowText(m_strCaption);
    // For a wizard, this sets the buttons from m_dwWizButtons; for a tabbed sheet it returns at
    // once.
    ShowButtons();
}

BOOL CPropertySheet::OnInitDialog() {
    // The page area takes the size of the largest page, opened or not, so a
    // later page is never cut to the size of the first.
    QSize largest;
    for (CPropertyPage* p : m_pages)
        if (!p->IsCreated()) largest = largest.expandedTo(p->MeasurePage(this, m_pStack));
    for (CPropertyPage* p : m_sizing)
        if (GetPageIndex(p) < 0 && !p->IsCreated()) {
            largest = largest.expandedTo(p->MeasurePage(this, m_pStack));
            // MeasurePage linked this extra page to the sheet; the link is cleared so the page's
            // destructor does not try to remove it.
            p->m_pSheet = nullptr;  // not one of this run's pages
        }
    // A default QSize is invalid, so with nothing measured the stack keeps its own minimum.
    if (m_pStack && largest.isValid()) m_pStack->setMinimumSize(largest);
    // The tabs wrap at the width the pages and buttons give the sheet.
    if (m_pTabs) {
        int column = m_pStack ? m_pStack->minimumSize().width() : 0;
        if (m_pButtonRow) column = std::max(column, m_pButtonRow->minimumSize().width());
        if (m_pHeaderArea && !m_pHeaderArea->isHidden())
            column = std::max(column, m_pHeaderArea->minimumSizeHint().width());
        // Tabs that fit one row of a sheet of a sensible width widen it to
        // that row; more of them take rows at the pages' width.
        QScreen* screen = GetWidget()->screen();
        // On an available area 1920 pixels wide the limit is 1280; with no screen, 680 is used.
        const int sensible = screen ? screen->availableGeometry().width() * 2 / 3 : 680;
        if (m_pTabs->OneRowWidth() <= sensible) column = std::max(column, m_pTabs->OneRowWidth());
        m_pTabs->SetRowWidth(column);
    }
    if (!m_pages.empty()) {
        int start =
            static_cast<int>(m_nStartPage) < GetPageCount() ? static_cast<int>(m_nStartPage) : 0;
        Activate(start);
    }
    OrderTabStops();
    // The sheet opens on the first tab stop of its page.
    FocusPage();
    // FALSE: the focus was set above, not left to the dialog.
    return FALSE;
}

BOOL CPropertySheet::DestroyWindow() {
    if (!GetWidget()) return FALSE;
    // The pages' windows go first, while the sheet's window that holds them still exists.
    for (CPropertyPage* p : m_pages) p->DestroyWindow();
    // m_pKeyFilter is a guarded pointer, so this deletes nothing when the filter is already gone;
    // deleting it also takes it off the application.
    delete m_pKeyFilter.data();  // the window may go later than this sheet
    m_nActive = -1;
    // These widgets go with the window; clearing the pointers makes later calls that test them do
    // nothing.
    m_pTabs = nullptr;
    m_pStack = nullptr;
    m_pHeaderArea = nullptr;
    m_pButtonRow = nullptr;
    return CDialog::DestroyWindow();
}

// --- Wizard buttons -------------------------------------------------------

void CPropertySheet::SetWizardButtons(DWORD dwFlags) {
    m_dwWizButtons = dwFlags;
    ShowButtons();
}

void CPropertySheet::SetFinishText(const std::string& text) {
    m_strFinish = text;
    if (GetDlgItem(ID_WIZFINISH)) SetDlgItemText(ID_WIZFINISH, text);
    // As in the framework: a finish text takes Back away for good.
    m_dwWizButtons = (m_dwWizButtons & ~PSWIZB_BACK) | PSWIZB_FINISH;
    ShowButtons();
}

void CPropertySheet::ShowButtons() {
    if (!GetWidget() || !IsWizard()) return;
    // Finish takes Next's place while it is asked for, enabled or not.
    bool finish = m_dwWizButtons & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH);
    EnableDlgItem(ID_WIZBACK, (m_dwWizButtons & PSWIZB_BACK) != 0);
    ShowDlgItem(ID_WIZNEXT, finish ? SW_HIDE : SW_SHOW);
    EnableDlgItem(ID_WIZNEXT, (m_dwWizButtons & PSWIZB_NEXT) != 0);
    ShowDlgItem(ID_WIZFINISH, finish ? SW_SHOW : SW_HIDE);
    EnableDlgItem(ID_WIZFINISH, (m_dwWizButtons & PSWIZB_FINISH) != 0);
    SetDefID(finish ? ID_WIZFINISH : ID_WIZNEXT);
}

BOOL CPropertySheet::PressButton(int nButton) {
    static const int ids[] = {ID_WIZBACK,   ID_WIZNEXT, ID_WIZFINISH, IDOK,
                              ID_APPLY_NOW, IDCANCEL,   IDHELP};
    // nButton is an index into ids; anything below 0 or above PSBTN_HELP is refused.
    if (nButton < 0 || nButton > PSBTN_HELP) return FALSE;
    CButton* b = GetButton(ids[nButton]);
    // A hidden or disabled button is not pressed, since a user could not press it either.
    if (!b || !b->IsWindowVisible() || !b->IsWindowEnabled()) return FALSE;
    b->Click();
    return TRUE;
}

// --- Commands -------------------------------------------------------------

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Only clicks on Apply and the wizard buttons are handled here; everything else, OK and Cancel
    // included, goes to CDialog.
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
            case ID_APPLY_NOW:
                OnApplyNow();
                return TRUE;
            case ID_WIZBACK:
                OnWizBack();
                return TRUE;
            case ID_WIZNEXT:
                OnWizNext();
                return TRUE;
            case ID_WIZFINISH:
                OnWizFinish();
                return TRUE;
            default:
                break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CPropertySheet::ApplyPages() {
    for (CPropertyPage* p : m_pages) {
        // Pages that were never opened have no window and are not applied.
        if (!p->IsCreated()) continue;
        // The first page to refuse stops the loop; pages before it have already applied, and every
        // modified flag stays set.
        if (!p->OnApply()) return FALSE;
    }
    // After a full apply, every page's flag is cleared, opened or not, and Apply is disabled.
    for (CPropertyPage* p : m_pages) p->m_bModified = false;
    PageModified();
    return TRUE;
}

void CPropertySheet::OnOK() {
    if (IsWizard()) return;  // Enter in a wizard is Next or Finish, by the default button
    CPropertyPage* active = GetActivePage();
    // The active page validates first, so bad input keeps the sheet open.
    if (active && !active->OnKillActive()) return;
    if (!ApplyPages()) return;
    EndDialog(IDOK);
}

void CPropertySheet::OnApplyNow() {
    CPropertyPage* active = GetActivePage();
    if (active && !active->OnKillActive()) return;
    // Apply never ends the sheet; a refusing page leaves everything as it was.
    ApplyPages();
}

void CPropertySheet::OnCancel() {
    CPropertyPage* active = GetActivePage();
    if (active && !active->OnQueryCancel()) return;
    // Once the active page agrees, every opened page hears OnReset.
    for (CPropertyPage* p : m_pages)
        if (p->IsCreated()) p->OnReset();
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnHelp() {
    if (CPropertyPage* active = GetActivePage())
        active->OnHelp();
    else
        CDialog::OnHelp();
}

int CPropertySheet::FindTemplate(LRESULT id) const {
    for (int i = 0; i < GetPageCount(); ++i)
        if (static_cast<LRESULT>(m_pages[i]->GetTemplateId()) == id) return i;
    return -1;
}

void CPropertySheet::OnWizBack() {
    CPropertyPage* active = GetActivePage();
    if (!active) return;
    LRESULT r = active->OnWizardBack();
    if (r == -1) return;
    // 0 means the previous page; on the first page the target is -1 and nothing happens.
    int target = r == 0 ? m_nActive - 1 : FindTemplate(r);
    if (target >= 0) SetActivePage(target);
}

void CPropertySheet::OnWizNext() {
    CPropertyPage* active = GetActivePage();
    if (!active) return;
    LRESULT r = active->OnWizardNext();
    if (r == -1) return;
    int target = r == 0 ? m_nActive + 1 : FindTemplate(r);
    // Next past the last page does nothing.
    if (target >= 0 && target < GetPageCount()) SetActivePage(target);
}

void CPropertySheet::OnWizFinish() {
    CPropertyPage* active = GetActivePage();
    if (active && !active->OnWizardFinish()) return;
    // The sheet ends with ID_WIZFINISH as its result, and OnApply is not called on the pages.
    EndDialog(ID_WIZFINISH);
}
