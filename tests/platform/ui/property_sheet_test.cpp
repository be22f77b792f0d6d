/*
 * Tests CPropertySheet through pages that append each callback they receive to a shared string
 * log, so each test compares the exact order of init, set, kill, apply, ok, cancel and wizard
 * calls against an expected list. A test either runs the sheet modally, with CScriptedUiHooks
 * running a callback inside the open dialog and answering message boxes, or creates it modelessly
 * and drives it with direct calls, SendCommand, PressButton and simulated Qt input. Refusal flags
 * and wizard return values on the pages are flipped between steps, so later steps depend on the
 * state earlier ones left. Layout checks compare tab row geometry in the sheet's coordinates and
 * use the layout walk helper.
 */
#include "platform/ui/windows/property_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/testing/layout_walk.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "platform/ui/testing/user_input.h"
#include "platform/ui/windows/dialog_layout.h"
#include "platform/ui/windows/multi_row_tab_bar.h"

namespace {

using Log = std::vector<std::string>;

// Id of the one edit each CLogPage builds; DDX binds it to an int, so non-integer text makes
// leaving the page fail with the integer prompt.
constexpr int IDC_VALUE = 2001;
constexpr UINT IDS_TEST_SHEET = 0;  // sheets made from a caption text have template id 0

// A page that records every call the sheet makes, under its name.
class CLogPage : public CPropertyPage {
public:
    // The caption becomes the tab text, so tabs read as the page names (tab 0 reads "B" once A is
    // removed).
    CLogPage(UINT id, std::string name, Log& log)
        : CPropertyPage(id), m_name(std::move(name)), m_log(log) {
        SetCaption(m_name);
    }
    // Each refuse flag turns the matching callback's result to FALSE after it has logged, so the
    // log shows the call even when it blocked the action.
    bool m_refuseKill = false;
    bool m_refuseSet = false;
    bool m_refuseApply = false;
    bool m_refuseCancel = false;
    bool m_refuseFinish = false;
    // Returned unchanged from OnWizardNext and OnWizardBack: 0 keeps the sheet's own order, a
    // template id such as 4608 jumps to that page, and -1 keeps the current page.
    LRESULT m_next = 0;
    LRESULT m_back = 0;
    // Applied by OnSetActive only in wizard mode; CTestWizard narrows it on its first and last
    // pages.
    DWORD m_buttons = PSWIZB_BACK | PSWIZB_NEXT;
    // Starting value of the edit; a successful exchange overwrites it, as with 42 in the refusals
    // test.
    int m_value = 7;

    BOOL OnSetActive() override {
        m_log.push_back(m_name + ".set");
        // Setting the buttons on each activation makes Back, Next and Finish follow whichever page
        // is shown.
        if (GetSheet()->IsWizard()) GetSheet()->SetWizardButtons(m_buttons);
        return !m_refuseSet;
    }
    std::function<void()> m_onKill;  // what the page does as it is asked to go
    BOOL OnKillActive() override {
        m_log.push_back(m_name + ".kill");
        // The hook runs before the refusal is decided, so it sees the tab strip while the sheet is
        // still waiting on this page.
        if (m_onKill) m_onKill();
        // When not refusing, the base decides; with non-integer text in the edit it fails, which
        // keeps the page and shows the integer prompt.
        return !m_refuseKill && CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override {
        m_log.push_back(m_name + ".apply");
        return !m_refuseApply && CPropertyPage::OnApply();
    }
    BOOL OnQueryCancel() override {
        m_log.push_back(m_name + ".querycancel");
        return !m_refuseCancel;
    }
    LRESULT OnWizardNext() override {
        m_log.push_back(m_name + ".next");
        return m_next;
    }
    LRESULT OnWizardBack() override {
        m_log.push_back(m_name + ".back");
        return m_back;
    }
    BOOL OnWizardFinish() override {
        m_log.push_back(m_name + ".finish");
        return !m_refuseFinish;
    }

protected:
    // One labelled edit, looked up by tests for focus, tab order and typed values.
    void BuildTemplate() override {
        CDialogRows rows(*this);
        rows.AddEdit(IDC_VALUE, "&Value:");
    }
    BOOL OnInitDialog() override {
        m_log.push_back(m_name + ".init");
        return CPropertyPage::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_VALUE, m_value); }
    // These only log and do not call the base, so OK and Cancel results are read from the log
    // alone.
    void OnOK() override { m_log.push_back(m_name + ".ok"); }
    void OnCancel() override { m_log.push_back(m_name + ".cancel"); }

private:
    std::string m_name;
    Log& m_log;
};

// Three pages with template ids 163, 165 and 166; start picks the index of the page active when
// the sheet opens.
class CTestSheet : public CPropertySheet {
public:
    CTestSheet(Log& log, UINT start = 0)
        : CPropertySheet(std::string("Options"), nullptr, start),
          m_a(163, "A", log),
          m_b(165, "B", log),
          m_c(166, "C", log) {
        // The members are built before this body runs, so AddPage receives constructed pages that
        // live as long as the sheet.
        AddPage(&m_a);
        AddPage(&m_b);
        AddPage(&m_c);
    }
    CLogPage m_a, m_b, m_c;
};

// Pages made by AddPages live in the fixture, so they outlive a sheet declared inside the test
// body.
class SheetTest : public ::testing::Test {
protected:
    // A page a name, added to the sheet in that order.
    void AddPages(CPropertySheet& sheet, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            // Every added page shares template id 163; only its name and caption differ.
            m_pages.push_back(std::make_unique<CLogPage>(163, name, m_log));
            sheet.AddPage(m_pages.back().get());
        }
    }

    // Supplies the scripted answers for dialogs and message boxes; Verify checks each expectation
    // was met.
    CScriptedUiHooks m_ui;
    Log m_log;
    std::vector<std::unique_ptr<CLogPage>> m_pages;
};

// For both OK and Cancel, only pages A and B, which were opened, take part; C, never shown, gets
// no calls.
TEST_F(SheetTest, OnlyOpenedPagesTakePartInOkAndCancel) {
    for (int button : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(button);
        m_log.clear();
        // A fresh sheet per button, with the log cleared, keeps the two runs independent.
        CTestSheet sheet(m_log);
        // The callback runs while the modal loop is active, then ends the dialog with the chosen
        // button.
        m_ui.ExpectDialog(IDS_TEST_SHEET, [&](CDialog& d) {
            auto& s = static_cast<CPropertySheet&>(d);
            EXPECT_EQ(s.GetActiveIndex(), 0);
            EXPECT_EQ(s.GetWindowText(), "Options");
            // The user picks tab B.
            s.GetTabBar()->setCurrentIndex(1);
            EXPECT_EQ(s.GetActivePage(), &sheet.m_b);
            EXPECT_FALSE(sheet.m_c.IsCreated());
            d.GetButton(button)->Click();
        });
        EXPECT_EQ(sheet.DoModal(), button);
        m_ui.Verify();
        Log expected = {"A.init", "A.set", "A.kill", "B.init", "B.set"};
        if (button == IDOK) {
            // OK asks the active page to go first, then runs apply and ok for each opened page in
            // page order.
            expected.insert(expected.end(), {"B.kill", "A.apply", "A.ok", "B.apply", "B.ok"});
        } else {
            // Cancel asks only the active page, then sends cancel to each opened page in page
            // order.
            expected.insert(expected.end(), {"B.querycancel", "A.cancel", "B.cancel"});
        }
        EXPECT_EQ(m_log, expected);
        EXPECT_FALSE(sheet.m_a.IsCreated());  // the windows went with the sheet
    }
}

TEST_F(SheetTest, RefusalsKeepTheSheetAndThePage) {
    // Start index 1 opens on B; A stays uncreated because a page is only made when first shown.
    CTestSheet sheet(m_log, 1);
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(sheet.GetActivePage(), &sheet.m_b);  // the start page
    EXPECT_FALSE(sheet.m_a.IsCreated());

    // A page that refuses to go keeps the tab.
    sheet.m_b.m_refuseKill = true;
    // With B refusing to go, the strip snaps back to tab 1 and C is never made.
    sheet.GetTabBar()->setCurrentIndex(2);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(sheet.GetTabBar()->currentIndex(), 1);
    EXPECT_FALSE(sheet.m_c.IsCreated());
    sheet.m_b.m_refuseKill = false;

    // A page that refuses to come: the previous page is active again.
    sheet.m_c.m_refuseSet = true;
    // C is made and asked, refuses, and B returns; since C was opened it now takes part in OK.
    EXPECT_FALSE(sheet.SetActivePage(2));
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(sheet.GetTabBar()->currentIndex(), 1);
    EXPECT_TRUE(sheet.m_c.IsCreated());  // it was opened, so it takes part in OK
    sheet.m_c.m_refuseSet = false;

    // The active page's data exchange fails: OK stays, the user is told.
    sheet.m_b.SetDlgItemText(IDC_VALUE, "abc");
    m_ui.ExpectBoxText("Please enter an integer.", IDOK);
    m_log.clear();
    sheet.SendCommand(IDOK);
    m_ui.Verify();
    // Only B.kill ran: the failed exchange stops OK before any apply or ok.
    EXPECT_EQ(m_log, (Log{"B.kill"}));
    EXPECT_EQ(sheet.GetActivePage(), &sheet.m_b);

    // An opened page that refuses its OnApply stops OK after the pages before it.
    sheet.m_b.SetDlgItemText(IDC_VALUE, "42");
    sheet.m_c.m_refuseApply = true;
    m_log.clear();
    sheet.SendCommand(IDOK);
    // A never opened, so it is absent; B applies and commits before C refuses, and C's refusal
    // stops its ok.
    EXPECT_EQ(m_log, (Log{"B.kill", "B.apply", "B.ok", "C.apply"}));
    // The exchange done while B was asked to go wrote 42 into the page.
    EXPECT_EQ(sheet.m_b.m_value, 42);

    // Cancel refused by the active page.
    sheet.m_b.m_refuseCancel = true;
    m_log.clear();
    sheet.SendCommand(IDCANCEL);
    // With the active page refusing, no page gets its cancel call and the sheet stays.
    EXPECT_EQ(m_log, (Log{"B.querycancel"}));
}

// The page is asked to go while the strip still shows its tab; only after it agrees does the strip
// move.
TEST_F(SheetTest, AClickedTabShowsOnlyOnceThePageHasLetGo) {
    CTestSheet sheet(m_log, 1);
    ASSERT_TRUE(sheet.Create());
    sheet.GetWidget()->show();
    CMultiRowTabBar* tabs = sheet.GetTabBar();
    std::vector<int> shownWhileAsked;
    // Records the strip's index at the moment B is asked to go.
    sheet.m_b.m_onKill = [&] { shownWhileAsked.push_back(tabs->currentIndex()); };
    struct Case {
        const char* name;
        std::function<void()> act;
        bool refuse;
        int active;
    };
    // Cases run in order on one sheet: the two refused ones need B active, so the accepted click
    // comes last; Left from tab 1 would have gone to tab 0.
    const Case cases[] = {
        {"click, refused",
         [&] { QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center()); }, true, 1},
        {"arrow key, refused", [&] { QTest::keyClick(tabs, Qt::Key_Left); }, true, 1},
        {"click, let go",
         [&] { QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center()); }, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shownWhileAsked.clear();
        // Set before each action, so the last case lets B go and C becomes active.
        sheet.m_b.m_refuseKill = c.refuse;
        c.act();
        EXPECT_EQ(shownWhileAsked,
                  std::vector<int>{1});  // the leaving page's tab, while it decides
        EXPECT_EQ(sheet.GetActiveIndex(), c.active);
        EXPECT_EQ(tabs->currentIndex(), c.active);
    }
}

// More tabs than one row holds: they take rows, every tab whole; a click on
// a tab of another row asks the page first, and its row comes next to the
// page; Ctrl+PageDown walks them all in order.
TEST_F(SheetTest, ManyTabsTakeRowsAndEachIsReachable) {
    CPropertySheet sheet(std::string("Print Server Configuration"));
    AddPages(sheet, {"TCP/IP", "NetWare", "NDS", "NetWare Bindery", "VINES", "EtherTalk",
                     "Output Port", "SNMP", "Protocols", "SNMP Traps", "Token Ring"});
    ASSERT_TRUE(sheet.Create());
    // The label names the state in any failure report.
    layoutwalk::ExpectCleanLayout(sheet, "eleven pages");
    CMultiRowTabBar* tabs = sheet.GetTabBar();
    ASSERT_GT(tabs->rowCount(), 1);
    // Both the page's top and tab bottoms are mapped into the sheet's coordinates, so a tab in a
    // row above the page has a bottom no lower than pageTop.
    const int pageTop = sheet.GetActivePage()->GetWidget()->mapTo(sheet.GetWidget(), QPoint()).y();
    auto bottomOf = [&](int tab) {
        return tabs->mapTo(sheet.GetWidget(), tabs->tabRect(tab).bottomLeft()).y();
    };
    EXPECT_LE(bottomOf(0), pageTop);
    // Each pair of tabs is checked once: 55 pairs for eleven tabs.
    for (int i = 0; i < tabs->count(); ++i)
        for (int j = i + 1; j < tabs->count(); ++j)
            EXPECT_FALSE(tabs->tabRect(i).intersects(tabs->tabRect(j)));
    // The last tab sits in a row away from the page: a click there.
    const int last = tabs->count() - 1;
    // The last tab's row lies above tab 0's, so it is farther from the page.
    ASSERT_LT(bottomOf(last), bottomOf(0));
    m_pages[0]->m_refuseKill = true;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(last).center());
    EXPECT_EQ(sheet.GetActiveIndex(), 0) << "the page refused to go";
    m_pages[0]->m_refuseKill = false;
    // The same click, now accepted, moves the last tab's row down next to the page.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(last).center());
    EXPECT_EQ(sheet.GetActiveIndex(), last);
    EXPECT_EQ(tabs->currentIndex(), last);
    EXPECT_GT(bottomOf(last), bottomOf(0)) << "the chosen row comes next to the page";
    layoutwalk::ExpectCleanLayout(sheet, "eleven pages, the last chosen");
    // Eleven Ctrl+PageDown presses from index 10 go 0, 1, …, 10, wrapping once; the edit is
    // fetched anew each time because the active page changes.
    for (int step = 1; step <= tabs->count(); ++step) {
        QTest::keyClick(sheet.GetActivePage()->GetDlgItem(IDC_VALUE)->GetWidget(), Qt::Key_PageDown,
                        Qt::ControlModifier);
        EXPECT_EQ(sheet.GetActiveIndex(), (last + step) % tabs->count());
    }
}

// The window manager may report a size from before the layout (a window of
// 100 by 30) while the sheet opens: the tabs keep their rows, so the sheet
// does not grow for it and jump back under the user's click.
TEST_F(SheetTest, APassingNarrowWidthLeavesTheTabRowsAndTheSheetsSize) {
    CPropertySheet sheet(std::string("Print Server Configuration"));
    // Five pages fit in one row at the sheet's laid-out width.
    AddPages(sheet, {"TCP/IP", "Output Port", "SNMP", "Protocols", "SNMP Traps"});
    ASSERT_TRUE(sheet.Create());
    QWidget* window = sheet.GetWidget();
    window->show();
    QApplication::processEvents();
    CMultiRowTabBar* tabs = sheet.GetTabBar();
    ASSERT_EQ(tabs->rowCount(), 1);
    // The height hint and window size are taken after showing and processing events, so they are
    // the laid-out values.
    const int hint = tabs->minimumSizeHint().height();
    const QSize size = window->size();
    // An 86-pixel width is far narrower than the tabs need; processing events lets any layout
    // reaction happen before the checks.
    tabs->resize(86, tabs->height());
    QApplication::processEvents();
    EXPECT_EQ(tabs->minimumSizeHint().height(), hint);
    EXPECT_EQ(window->size(), size);
    // The window's minimum equals its laid-out size, so the narrow width neither grows nor shrinks
    // it.
    EXPECT_EQ(window->minimumSize(), size);
}

TEST_F(SheetTest, TheSheetOpensOnItsPagesFirstTabStop) {
    // For start pages 0 and 2, focus begins in that page's edit when the modal sheet opens.
    for (UINT start : {0u, 2u}) {
        SCOPED_TRACE(start);
        CTestSheet sheet(m_log, start);
        CLogPage& page = start == 0 ? sheet.m_a : sheet.m_c;
        m_ui.ExpectDialog(IDS_TEST_SHEET, [&](CDialog& d) {
            EXPECT_EQ(d.GetWidget()->focusWidget(), page.GetDlgItem(IDC_VALUE)->GetWidget());
            d.GetButton(IDCANCEL)->Click();
        });
        sheet.DoModal();
        m_ui.Verify();
    }
}

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp, pressed in a page or on the strip, each
// ask the leaving page before turning.
TEST_F(SheetTest, CtrlTabAndItsKinTurnThePageFromAnywhereAskingThePageFirst) {
    CTestSheet sheet(m_log);
    ASSERT_TRUE(sheet.Create());
    sheet.GetWidget()->show();
    CMultiRowTabBar* tabs = sheet.GetTabBar();
    auto pageEdit = [&] { return sheet.GetActivePage()->GetDlgItem(IDC_VALUE)->GetWidget(); };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier,
                                ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    struct Step {
        const char* name;
        bool fromTabs;
        int key;
        Qt::KeyboardModifiers mods;
        bool refuse;
        int active;
    };
    // Steps chain: each starts on the page the previous one left, going 0→1→2→0→2→1→2, with the
    // last step refused on page 2.
    const Step steps[] = {
        {"Ctrl+Tab in a page", false, Qt::Key_Tab, ctrl, false, 1},
        {"Ctrl+PageDown", false, Qt::Key_PageDown, ctrl, false, 2},
        {"Ctrl+Tab on the last page goes round", false, Qt::Key_Tab, ctrl, false, 0},
        {"Ctrl+Shift+Tab", false, Qt::Key_Backtab, ctrlShift, false, 2},
        {"Ctrl+PageUp on the tab strip", true, Qt::Key_PageUp, ctrl, false, 1},
        {"Ctrl+Tab on the tab strip", true, Qt::Key_Tab, ctrl, false, 2},
        {"a page that refuses keeps the sheet", false, Qt::Key_Tab, ctrl, true, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // pageEdit is called per step because the active page differs between steps.
        QWidget* from = s.fromTabs ? static_cast<QWidget*>(tabs) : pageEdit();
        from->setFocus();
        const int before = sheet.GetActiveIndex();
        // Every page of CTestSheet is a CLogPage, so the cast names the page being left.
        CLogPage* leaving = static_cast<CLogPage*>(sheet.GetActivePage());
        leaving->m_refuseKill = s.refuse;
        m_log.clear();
        QTest::keyClick(from, static_cast<Qt::Key>(s.key), s.mods);
        // Reset at once, so a refusing page does not also refuse in later steps.
        leaving->m_refuseKill = false;
        ASSERT_FALSE(m_log.empty());
        // The expected name comes from the index: before 2 gives "C.kill", since pages A, B and C
        // sit at 0, 1 and 2.
        EXPECT_EQ(m_log.front(),
                  std::string(1, static_cast<char>('A' + before)) + ".kill");  // asked first
        EXPECT_EQ(sheet.GetActiveIndex(), s.active);
        EXPECT_EQ(tabs->currentIndex(), s.active);
        // The focus stays on the strip, or goes into the page shown.
        EXPECT_EQ(sheet.GetWidget()->focusWidget(),
                  s.fromTabs ? static_cast<QWidget*>(tabs) : pageEdit());
    }
}

TEST_F(SheetTest, TabGoesFromTheStripToThePageAndThenToTheButtons) {
    // Log and pages are declared before the sheet, so they are destroyed after it.
    Log log;
    CLogPage a(163, "The first page of settings", log), b(165, "The second page of settings", log),
        c(166, "The third page of settings", log);
    CPropertySheet sheet(std::string("Options"));
    for (CLogPage* p : {&a, &b, &c}) sheet.AddPage(p);
    ASSERT_TRUE(sheet.Create());
    sheet.GetWidget()->show();
    QApplication::processEvents();
    // Narrower than its tabs: they take more than one row.
    CMultiRowTabBar* tabs = sheet.GetTabBar();
    EXPECT_GT(tabs->rowCount(), 1);
    for (int page : {0, 1}) {
        SCOPED_TRACE(page);
        // Page 1 is first made here, after the sheet's buttons exist, and must still sit between
        // the strip and the buttons in tab order.
        ASSERT_TRUE(sheet.SetActivePage(page));  // a page made after the buttons, too
        tabs->setFocus();
        std::vector<QWidget*> order;
        // Five Tab presses from the strip should visit the page's edit, OK, Cancel, Help and
        // return to the strip.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(sheet.GetWidget()->focusWidget(), Qt::Key_Tab);
            order.push_back(sheet.GetWidget()->focusWidget());
        }
        // Apply is disabled until a page is modified.
        const std::vector<QWidget*> expected = {
            sheet.GetPage(page)->GetDlgItem(IDC_VALUE)->GetWidget(),
            sheet.GetDlgItem(IDOK)->GetWidget(), sheet.GetDlgItem(IDCANCEL)->GetWidget(),
            sheet.GetDlgItem(IDHELP)->GetWidget(), tabs};
        EXPECT_EQ(order, expected);
    }
}

TEST_F(SheetTest, ApplyFollowsModifiedPagesAndHelpTheActivePage) {
    CTestSheet sheet(m_log);
    // Help is requested in the header flags before Create, which builds the buttons.
    sheet.m_psh.dwFlags |= PSH_HASHELP;
    ASSERT_TRUE(sheet.Create());
    CWnd* apply = sheet.GetDlgItem(ID_APPLY_NOW);
    ASSERT_NE(apply, nullptr);
    EXPECT_FALSE(apply->IsWindowEnabled());
    // Marking a page modified enables Apply.
    sheet.m_a.SetModified();
    EXPECT_TRUE(apply->IsWindowEnabled());
    m_log.clear();
    EXPECT_TRUE(sheet.PressButton(PSBTN_APPLYNOW));
    // Only A was opened, so Apply asks it to go, then applies and commits it.
    EXPECT_EQ(m_log, (Log{"A.kill", "A.apply", "A.ok"}));
    EXPECT_FALSE(apply->IsWindowEnabled());
    // After Apply the button is disabled again, and pressing a disabled button returns false.
    EXPECT_FALSE(sheet.PressButton(PSBTN_APPLYNOW));  // disabled now

    sheet.SetActivePage(2);
    sheet.SendCommand(IDHELP);
    auto help = m_ui.HelpRequests();
    ASSERT_EQ(help.size(), 1u);
    // Help carries the active page's template id: 166 for page C.
    EXPECT_EQ(help[0].data, 166u);  // the active page's context

    CTestSheet plain(m_log);
    // The flags are assigned rather than or-ed, so Help is not requested and Apply is turned off;
    // OK stays.
    plain.m_psh.dwFlags = PSH_NOAPPLYNOW;
    ASSERT_TRUE(plain.Create());
    EXPECT_FALSE(plain.GetDlgItem(ID_APPLY_NOW)->IsWindowVisible());
    EXPECT_FALSE(plain.GetDlgItem(IDHELP)->IsWindowVisible());
    EXPECT_TRUE(plain.GetDlgItem(IDOK)->IsWindowVisible());
}

// A page with its own buttons at its foot, as the TCP/IP and SNMP Traps
// pages have: radio buttons first, a list, and a row of buttons whose first
// opens a dialog.
constexpr int IDC_FIRST = 2101, IDC_SECOND = 2102, IDC_ROWS = 2103, IDC_ADD_ROW = 2104,
              IDC_REMOVE_ROW = 2105;
constexpr UINT IDD_ADD_ROW = 4713;

// A page whose Add button opens a nested modal dialog and whose Remove button only logs, used to
// see where Enter goes.
class CButtonsPage : public CPropertyPage {
public:
    CButtonsPage(UINT id, Log& log) : CPropertyPage(id), m_log(log) {
        SetCaption("Page " + std::to_string(id));
        MapCommand(IDC_ADD_ROW, [this] {
            m_log.push_back("add");
            // The nested dialog has the page as parent; tests answer it through the scripted
            // hooks.
            CDialog dlg(IDD_ADD_ROW, this);
            dlg.DoModal();
        });
        MapCommand(IDC_REMOVE_ROW, [this] { m_log.push_back("remove"); });
    }

protected:
    void BuildTemplate() override {
        CDialogRows rows(*this);
        rows.AddRadio(IDC_FIRST, "&First");
        rows.AddRadio(IDC_SECOND, "&Second");
        rows.AddList(IDC_ROWS, "R&ows:", 30);
        rows.AddButtons({{IDC_ADD_ROW, "A&dd"}, {IDC_REMOVE_ROW, "Re&move"}});
    }
    BOOL OnInitDialog() override {
        // Two rows give ClickRow a row at index 1 to click.
        GetListBox(IDC_ROWS)->AddString("public");
        GetListBox(IDC_ROWS)->AddString("private");
        return CPropertyPage::OnInitDialog();
    }

private:
    Log& m_log;
};

// Sheet-level OK and Cancel only log, so each Enter's effect shows as "ok" or "cancel".
class CButtonsSheet : public CPropertySheet {
public:
    explicit CButtonsSheet(Log& log)
        : CPropertySheet(std::string("Keys")), m_a(4714, log), m_b(4715, log), m_log(log) {
        AddPage(&m_a);
        AddPage(&m_b);
    }
    CButtonsPage m_a, m_b;

protected:
    void OnOK() override { m_log.push_back("ok"); }
    void OnCancel() override { m_log.push_back("cancel"); }

private:
    Log& m_log;
};

// Enter presses the focused push button, the page's or the sheet's; from any
// other control it is the sheet's OK, also after a page button was used.
TEST_F(SheetTest, EnterIsOkUnlessAPushButtonHasTheFocus) {
    CButtonsSheet sheet(m_log);
    ASSERT_TRUE(sheet.Create());
    // Activating the window puts QApplication's focus widget inside this sheet, which the key
    // presses rely on.
    ASSERT_TRUE(uiinput::Activate(sheet.GetWidget()));
    auto item = [&](CPropertyPage& page, int id) { return page.GetDlgItem(id)->GetWidget(); };
    auto clickRow = [&](CPropertyPage& page) { uiinput::ClickRow(*page.GetListBox(IDC_ROWS), 1); };
    // The returned function reads the focus widget when called, not when made.
    auto press = [](int key) {
        return [key] { QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key)); };
    };
    struct Step {
        const char* name;
        std::function<void()> before;
        Log expected;
    };
    // Steps run in order, each starting from the focus the previous one left.
    const Step steps[] = {
        {"the page's first control, as the sheet opens", [] {}, {"ok"}},
        {"a list on the next page, opened by Ctrl+Tab",
         [&] {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
             clickRow(sheet.m_b);
         },
         {"ok"}},
        {"the list after the page's first button was clicked",
         [&] {
             // The Add dialog is expected and cancelled; the row is clicked afterwards so focus is
             // back in the list.
             m_ui.ExpectDialog(IDD_ADD_ROW, IDCANCEL);
             uiinput::ClickButton(*sheet.m_b.GetDlgItem(IDC_ADD_ROW));
             m_ui.Verify();
             clickRow(sheet.m_b);
         },
         {"ok"}},
        {"the page's second button, reached by Tab",
         [&] {
             // Two Tab presses from the list reach the Remove button, so Enter presses it instead
             // of OK.
             press(Qt::Key_Tab)();
             press(Qt::Key_Tab)();
         },
         {"remove"}},
        {"a radio button after that",
         [&] { uiinput::ClickButton(*sheet.m_b.GetDlgItem(IDC_SECOND)); },
         {"ok"}},
        {"the sheet's Cancel, reached by Tab",
         [&] {
             // Focus is placed on Remove explicitly; two Tab presses from there reach the sheet's
             // Cancel.
             QWidget* remove = item(sheet.m_b, IDC_REMOVE_ROW);
             remove->setFocus(Qt::TabFocusReason);
             press(Qt::Key_Tab)();
             press(Qt::Key_Tab)();
         },
         {"cancel"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.before();
        m_log.clear();
        // Focus is captured before Return, so a failure reports the class of the widget that got
        // the key.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_EQ(m_log, s.expected) << focus->metaObject()->className();
        // Verifying per step makes the Add dialog expectation be met within its own step.
        m_ui.Verify();
    }
}

// The wizard walks by template ids: welcome 106, protocols 4607, TCP/IP 4608,
// EtherTalk 4611, finish 4612, in tab order 106, 4607, 4611, 4608, 4612.
class CTestWizard : public CPropertySheet {
public:
    explicit CTestWizard(Log& log)
        : CPropertySheet(std::string("Print Server Configuration")),
          m_welcome(106, "welcome", log),
          m_protocols(4607, "protocols", log),
          m_ether(4611, "ether", log),
          m_tcp(4608, "tcp", log),
          m_finish(4612, "finish", log) {
        // Pages are added in member order, so EtherTalk (4611) comes before TCP/IP (4608) in tab
        // order.
        for (CLogPage* p : {&m_welcome, &m_protocols, &m_ether, &m_tcp, &m_finish}) AddPage(p);
        // Wizard mode hides the tab strip and replaces OK with Back, Next and Finish.
        SetWizardMode();
        m_welcome.m_buttons = PSWIZB_NEXT;
        m_finish.m_buttons = PSWIZB_BACK | PSWIZB_FINISH;
    }
    CLogPage m_welcome, m_protocols, m_ether, m_tcp, m_finish;
};

TEST_F(SheetTest, WizardGoesByPageIdsAndEndsWithFinish) {
    CTestWizard wiz(m_log);
    // The protocols page skips EtherTalk; TCP/IP goes back straight to it.
    wiz.m_protocols.m_next = 4608;
    wiz.m_tcp.m_back = 4607;
    // Id 0, as for sheets made from a caption.
    m_ui.ExpectDialog(0, [&](CDialog& d) {
        auto& s = static_cast<CPropertySheet&>(d);
        EXPECT_FALSE(s.GetTabBar()->isVisibleTo(s.GetWidget()));
        EXPECT_FALSE(d.GetDlgItem(IDOK));
        EXPECT_EQ(s.GetActivePage(), &wiz.m_welcome);
        EXPECT_FALSE(d.GetDlgItem(ID_WIZBACK)->IsWindowEnabled());
        EXPECT_TRUE(d.GetDlgItem(ID_WIZNEXT)->IsWindowVisible());
        EXPECT_FALSE(d.GetDlgItem(ID_WIZFINISH)->IsWindowVisible());
        // On the welcome page Back is disabled and Finish is hidden, so both presses return false.
        EXPECT_FALSE(s.PressButton(PSBTN_BACK));
        EXPECT_FALSE(s.PressButton(PSBTN_FINISH));  // hidden: Next has the place

        EXPECT_TRUE(s.PressButton(PSBTN_NEXT));
        EXPECT_EQ(s.GetActivePage(), &wiz.m_protocols);
        EXPECT_TRUE(s.PressButton(PSBTN_NEXT));
        EXPECT_EQ(s.GetActivePage(), &wiz.m_tcp);
        // The skipped EtherTalk page was never made.
        EXPECT_FALSE(wiz.m_ether.IsCreated());
        EXPECT_TRUE(s.PressButton(PSBTN_BACK));
        EXPECT_EQ(s.GetActivePage(), &wiz.m_protocols);
        wiz.m_protocols.m_next = -1;  // a page that keeps the user
        EXPECT_TRUE(s.PressButton(PSBTN_NEXT));
        EXPECT_EQ(s.GetActivePage(), &wiz.m_protocols);
        wiz.m_protocols.m_next = 4612;
        EXPECT_TRUE(s.PressButton(PSBTN_NEXT));
        EXPECT_EQ(s.GetActivePage(), &wiz.m_finish);
        EXPECT_FALSE(d.GetDlgItem(ID_WIZNEXT)->IsWindowVisible());
        EXPECT_TRUE(d.GetDlgItem(ID_WIZFINISH)->IsWindowVisible());

        wiz.m_finish.m_refuseFinish = true;
        // The press itself succeeds, but the page's refusal keeps the modal loop running.
        EXPECT_TRUE(s.PressButton(PSBTN_FINISH));
        EXPECT_TRUE(s.ContinueModal());
        wiz.m_finish.m_refuseFinish = false;
        // A disabled Finish cannot be pressed.
        s.SetWizardButtons(PSWIZB_BACK | PSWIZB_DISABLEDFINISH);
        EXPECT_FALSE(s.PressButton(PSBTN_FINISH));
        s.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        m_log.clear();
        EXPECT_TRUE(s.PressButton(PSBTN_FINISH));
    });
    // An accepted Finish ends the modal run with ID_WIZFINISH.
    EXPECT_EQ(wiz.DoModal(), ID_WIZFINISH);
    m_ui.Verify();
    // Finish asks the page only; no OnApply runs in a wizard.
    EXPECT_EQ(m_log, (Log{"finish.finish"}));
}

TEST_F(SheetTest, WizardNextRunsTheLeavingPagesValidation) {
    CTestWizard wiz(m_log);
    ASSERT_TRUE(wiz.Create());
    ASSERT_TRUE(uiinput::Activate(wiz.GetWidget()));
    m_log.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // Enter in a wizard is Next
    // The leaving page's OnWizardNext runs before it is asked to go, then the next page is made
    // and activated.
    EXPECT_EQ(m_log, (Log{"welcome.next", "welcome.kill", "protocols.init", "protocols.set"}));
    // "x" fails the exchange, so Next shows the integer prompt and the wizard stays on protocols.
    wiz.m_protocols.SetDlgItemText(IDC_VALUE, "x");
    m_ui.ExpectBoxText("Please enter an integer.", IDOK);
    wiz.PressButton(PSBTN_NEXT);
    m_ui.Verify();
    EXPECT_EQ(wiz.GetActivePage(), &wiz.m_protocols);
    // Cancel in a wizard: the pages that were opened are reset.
    m_log.clear();
    wiz.PressButton(PSBTN_CANCEL);
    // Only welcome and protocols were opened, so only they get cancel, in page order, after the
    // active page agrees.
    EXPECT_EQ(m_log, (Log{"protocols.querycancel", "welcome.cancel", "protocols.cancel"}));
}

TEST_F(SheetTest, PagesComeAndGoWithoutAWindow) {
    CTestSheet sheet(m_log);
    EXPECT_EQ(sheet.GetPageCount(), 3);
    EXPECT_EQ(sheet.GetPageIndex(&sheet.m_c), 2);
    // Before the window exists this only records the start page, and succeeds.
    EXPECT_TRUE(sheet.SetActivePage(2));  // before the window: the start page
    // Removing A shifts indexes; the recorded start follows C from index 2 to 1.
    sheet.RemovePage(&sheet.m_a);
    EXPECT_EQ(sheet.GetPageCount(), 2);
    // A removed page no longer refers to the sheet.
    EXPECT_EQ(sheet.m_a.GetSheet(), nullptr);
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(sheet.GetActivePage(), &sheet.m_c);  // the start page moved up with it
    EXPECT_EQ(sheet.GetTabBar()->count(), 2);
    EXPECT_EQ(sheet.GetTabBar()->tabText(0).toStdString(), "B");
    {
        // A page added to a live sheet gets its tab at once and is made when activated; it is
        // destroyed at the end of this block.
        CLogPage late(164, "D", m_log);
        sheet.AddPage(&late);
        EXPECT_EQ(sheet.GetTabBar()->count(), 3);
        EXPECT_TRUE(sheet.SetActivePage(&late));
        EXPECT_TRUE(late.IsCreated());
    }  // a page that goes takes its tab with it
    EXPECT_EQ(sheet.GetPageCount(), 2);
    EXPECT_EQ(sheet.GetTabBar()->count(), 2);
    // With the active page gone, the sheet still has an active page.
    EXPECT_NE(sheet.GetActivePage(), nullptr);
}

}  // namespace
