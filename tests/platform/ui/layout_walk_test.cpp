// The layout walk and the rows it checks: every CDialogRows placement gives a
// clean window, and each fault the walk looks for is found in a window that
// has it (the Columns page's old hand-placed buttons among them).

#include "platform/ui/testing/layout_walk.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "platform/ui/windows/dialog.h"
#include "platform/ui/windows/dialog_layout.h"
#include "platform/ui/windows/property_page.h"
#include "platform/ui/windows/property_sheet.h"

namespace {

// CBuiltDialog is a CDialog with id 100 whose BuildTemplate runs the function given to the
// constructor. Each test or case can lay out its own controls without a class of its own. The
// using declaration makes DluToPixelsY public.
class CBuiltDialog : public CDialog {
public:
    explicit CBuiltDialog(std::function<void(CBuiltDialog&)> build)
        : CDialog(100), m_build(std::move(build)) {}
    using CDialog::DluToPixelsY;

protected:
    void BuildTemplate() override { m_build(*this); }

private:
    std::function<void(CBuiltDialog&)> m_build;
};

// GetDlgItem's result is dereferenced unchecked, so the id must name a control the dialog holds.
QWidget* W(CDialog& d, int id) {
    return d.GetDlgItem(id)->GetWidget();
}

// mapTo adds up the offsets of every parent between the control and the dialog widget, such as a
// group box or a scroll area. This lets controls in different containers be compared. For example,
// a button at (5,5) inside a group at (10,20) gives (15,25).
QRect InDialog(CDialog& d, int id) {
    QWidget* w = W(d, id);
    return QRect(w->mapTo(d.GetWidget(), QPoint(0, 0)), w->size());
}

// Places one of each CDialogRows kind in one dialog. These are a group with a check and a list
// with a button column, a pair of columns joined by a middle button column, a cell with two
// alternative controls, an inline row, an edit, a wrapping text and the OK/Cancel row.
void BuildEveryRow(CBuiltDialog& d) {
    CDialogRows rows(d);
    CDialogRows group = rows.AddGroup(10, "Search Filters");
    group.AddCheck(11, "Search &Local Network");
    group.AddListWithButtons(12, "", 40, {{13, "&Add..."}, {14, "&Delete"}});
    CDialogRows::Pair pair = rows.AddPair({{20, "&>>"}, {21, "&<<"}});
    pair.left.AddListAbove(22, "Print &Server", 50);
    pair.left.AddListAbove(23, "&Printer*", 40);
    pair.right.AddListWithButtons(24, "&Displayed", 94, {{25, "Up"}, {26, "Down"}});
    rows.AddRow("&Value:", {{30, new QLineEdit}, {31, new QListWidget}});
    rows.AddInline(
        {{40, new QLabel("Automatic Refresh:")}, {41, new QLineEdit}, {-1, new QLabel("minutes")}});
    rows.AddEdit(50, "View &Name:");
    rows.AddText(
        51,
        "A long note that wraps across the width of the dialog when the dialog is narrow enough.");
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
}

// The dialog is walked once as built, and then twice more with one of the two controls sharing the
// "&Value:" cell hidden. The geometry checks compare rectangles taken from different containers,
// so each goes through InDialog.
TEST(LayoutWalkTest, EveryRowKindLaysOutClean) {
    CBuiltDialog d(BuildEveryRow);
    ASSERT_TRUE(d.Create());
    layoutwalk::ExpectCleanLayout(d, "rows");

    // The frame holds its rows; the button columns sit right of their lists
    // and between the pair's columns.
    auto* group = qobject_cast<QGroupBox*>(W(d, 10));
    ASSERT_NE(nullptr, group);
    for (int id : {11, 12, 13, 14}) EXPECT_TRUE(group->isAncestorOf(W(d, id))) << id;
    // QRect::right() is the last pixel column, so each check is one-sided. Button 13 starts no
    // earlier than list 12's last column, and 14 lies below 13. The pair's button 20 lies between
    // the left list 22 and the right list 24.
    EXPECT_GE(InDialog(d, 13).left(), InDialog(d, 12).right());
    EXPECT_GT(InDialog(d, 14).top(), InDialog(d, 13).bottom());
    EXPECT_GE(InDialog(d, 20).left(), InDialog(d, 22).right());
    EXPECT_LE(InDialog(d, 20).right(), InDialog(d, 24).left());
    EXPECT_GE(InDialog(d, 25).left(), InDialog(d, 24).right());

    // Alternatives in one cell: hiding one leaves the other beside the label.
    d.ShowDlgItem(30, SW_HIDE);
    layoutwalk::ExpectCleanLayout(d, "rows, list shown");
    // Edit 30 is shown again before list 31 is hidden, so exactly one of the two alternatives is
    // visible in each walk.
    d.ShowDlgItem(30, SW_SHOW);
    d.ShowDlgItem(31, SW_HIDE);
    layoutwalk::ExpectCleanLayout(d, "rows, edit shown");
    d.DestroyWindow();
}

// The match is by substring, so a case needs only a fragment of the message. An empty problem list
// gives false.
bool Mentions(const std::vector<std::string>& problems, const std::string& what) {
    for (const std::string& p : problems)
        if (p.find(what) != std::string::npos) return true;
    return false;
}

// Each case builds a dialog with one planted problem and passes if any reported message contains
// the case's fragment. Other messages in the same list are allowed.
TEST(LayoutWalkTest, FindsOverlapsOutsidersNoRoomAndCutTexts) {
    struct Case {
        const char* name;
        std::function<void(CBuiltDialog&)> build;
        const char* expected;
    };
    const Case cases[] = {
        {"buttons added at rowCount() after a row was begun",
         [](CBuiltDialog& d) {
             CDialogRows rows(d);
             rows.AddList(1, "Print &Server", 50);
             auto* in = new QPushButton("&>>");
             auto* out = new QPushButton("&<<");
             d.AddControl(2, in);
             d.AddControl(3, out);
             // QGridLayout::rowCount() grows as widgets are added. `in` goes into a fresh row n,
             // after which rowCount()-1 is n again, so `out` takes column 1 of that same row.
             rows.Layout()->addWidget(in, rows.Layout()->rowCount(), 0);
             rows.Layout()->addWidget(out, rows.Layout()->rowCount() - 1, 1);
             rows.AddList(4, "&Displayed", 60);
         },
         "overlaps"},
        {"a title label laid over a button",
         [](CBuiltDialog& d) {
             CDialogRows rows(d);
             auto* add = new QPushButton("&Add...");
             rows.AddRow(1, "", add);
             auto* title = new QLabel("Display Filters", d.GetWidget());
             d.AddControl(2, title);
             // QGridLayout accepts a second widget in an occupied cell and gives both the same
             // rectangle.
             rows.Layout()->addWidget(title, 0, 1);
         },
         "overlaps"},
        {"a label too narrow for its text",
         [](CBuiltDialog& d) {
             CDialogRows rows(d);
             QLabel* label = rows.AddText(1, "Enter a descriptive name for the new view");
             // With wrapping off and a 40 px cap, the one-line text cannot fit.
             label->setWordWrap(false);
             label->setMaximumWidth(40);
         },
         "cuts its text"},
        {"a button too narrow for its text",
         [](CBuiltDialog& d) {
             CDialogRows rows(d);
             rows.AddButtons({{1, "Show &Names and more"}});
             // The minimum is cleared first so that the 30 px maximum holds.
             W(d, 1)->setMinimumWidth(0);
             W(d, 1)->setMaximumWidth(30);
         },
         "cuts its text"},
        {"a control beyond the window's edge",
         [](CBuiltDialog& d) {
             CDialogRows rows(d);
             rows.AddEdit(1, "&Name:");
             auto* stray = new QPushButton("Stray", d.GetWidget());
             d.AddControl(2, stray);
             // The button is a child outside the layout, so nothing moves it back from x = 2000.
             stray->setGeometry(2000, 10, 60, 20);
         },
         "outside its window"},
        {"a mnemonic label without a buddy",
         [](CBuiltDialog& d) {
             CDialogRows rows(d);
             // The label is given no buddy here.
             rows.AddText(1, "&Select Print Server:");
         },
         "shows a literal \"&\""},
        {"a label under its edit",
         [](CBuiltDialog& d) {
             CDialogRows rows(d);
             auto* edit = new QLineEdit;
             rows.AddRow(1, "", edit);
             auto* label = rows.AddText(2, "&Queue Scan Time:");
             // The buddy is set after the label was placed in a row below the edit.
             label->setBuddy(edit);
         },
         "is away from its buddy"},
        {"a label beside a tall list, halfway down",
         [](CBuiltDialog& d) {
             CDialogRows rows(d);
             auto* list = new QListWidget;
             list->setMinimumHeight(200);
             auto* label = new QLabel("&Available Bindery Queues:", d.GetWidget());
             label->setBuddy(list);
             d.AddControl(1, label);
             d.AddControl(2, list);
             // AlignVCenter centres the label against the list's 200 px minimum, which puts it
             // about halfway down instead of level with the list's top.
             rows.Layout()->addWidget(label, 0, 0, Qt::AlignVCenter);
             rows.Layout()->addWidget(list, 0, 1);
         },
         "is away from its buddy"},
        {"a label far above its edit",
         [](CBuiltDialog& d) {
             CDialogRows rows(d);
             auto* label = rows.AddText(1, "&User Name:");
             // Grid row 1 is held at 60 px, and an empty widget is added before the edit, which
             // pushes the edit well below its label.
             rows.Layout()->setRowMinimumHeight(1, 60);
             auto* edit = new QLineEdit;
             rows.AddRow(2, "", new QWidget);
             rows.AddRow(3, "", edit);
             label->setBuddy(edit);
         },
         "is away from its buddy"},
        {"a one-column list narrower than its texts and its control",
         [](CBuiltDialog& d) {
             CDialogRows rows(d);
             auto* list = new QTreeWidget;
             list->setColumnCount(1);
             list->setMinimumWidth(255);
             list->addTopLevelItem(
                 new QTreeWidgetItem({QStringLiteral("NEWPS.SALES.ACME.ACCOUNTING.HEADQUARTERS")}));
             list->header()->setStretchLastSection(false);
             // With stretching off, the column stays at 95 px. That is narrower than both the
             // item's text and the control's 255 px minimum, and the expected message quotes that
             // width.
             list->setColumnWidth(0, 95);
             rows.AddRow(1, "", list);
         },
         "has a column of 95 px"},
        {"a window narrower than its title",
         [](CBuiltDialog& d) {
             CDialogRows rows(d);
             rows.AddEdit(1, "&PCL:")->setMaximumWidth(60);
             d.GetWidget()->setWindowTitle(QStringLiteral("Port 1 NetWare Font Download Queues"));
             // The title is far wider than the 220 px the window may take.
             d.GetWidget()->setMaximumWidth(220);
         },
         "cuts its title"},
        {"a visible control with no room",
         [](CBuiltDialog& d) {
             CDialogRows rows(d);
             rows.AddEdit(1, "&Name:");
             auto* squeezed = new QPushButton("Down");
             rows.AddRow(2, "", squeezed);
             // A maximum height of 0 leaves the button visible but with no height.
             squeezed->setMaximumHeight(0);
         },
         "has no room"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBuiltDialog d(c.build);
        ASSERT_TRUE(d.Create());
        // Showing the window and handling pending events gives the widgets their laid-out geometry
        // before the walk reads it.
        d.GetWidget()->show();
        QCoreApplication::processEvents();
        const std::vector<std::string> problems = layoutwalk::FindLayoutProblems(d.GetWidget());
        EXPECT_TRUE(Mentions(problems, c.expected))
            << (problems.empty() ? "(none)" : problems.front());
        d.DestroyWindow();
    }
    // Moved away once shown.
    CBuiltDialog d([](CBuiltDialog& dlg) { CDialogRows(dlg).AddEdit(1, "&Name:"); });
    ASSERT_TRUE(d.Create());
    d.GetWidget()->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(layoutwalk::FindLayoutProblems(d.GetWidget()).empty());
    d.GetWidget()->move(1, 1);
    EXPECT_TRUE(
        Mentions(layoutwalk::FindLayoutProblems(d.GetWidget()), "is not centred on the screen"));
    // Past the screen's right edge, and then larger than an 800x600 screen.
    const QRect area = d.GetWidget()->screen()->availableGeometry();
    // right() is the last usable column, so a left edge 40 px before it leaves most of the window
    // past the edge.
    d.GetWidget()->move(area.right() - 40, 1);
    EXPECT_TRUE(Mentions(layoutwalk::FindLayoutProblems(d.GetWidget()), "is outside the screen"));
    d.GetWidget()->move(0, 0);
    // Only the width breaks the limit here: 820 is over 800, while 200 is within 600.
    d.GetWidget()->setFixedSize(820, 200);
    EXPECT_TRUE(Mentions(layoutwalk::FindLayoutProblems(d.GetWidget()), "is larger than 800x600"));
    d.DestroyWindow();
}

// The list's minimum of 1031 px makes the content taller than many screens. Yet the walk must be
// clean and the frame must lie inside the available area.
TEST(LayoutWalkTest, ADialogTallerThanTheScreenScrollsInsideIt) {
    CBuiltDialog d([](CBuiltDialog& dlg) {
        CDialogRows rows(dlg);
        rows.AddEdit(1, "&Name:");
        rows.AddList(2, "&Devices:", 0)->setMinimumHeight(1031);
        rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
    });
    ASSERT_TRUE(d.Create());
    layoutwalk::ExpectCleanLayout(d, "tall");
    const QRect area = d.GetWidget()->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(d.GetWidget()->frameGeometry()));
    // The keys start on the first control, not on the area that scrolls.
    auto* name = W(d, 1);
    EXPECT_EQ(d.GetWidget()->focusWidget(), name);
    // OK is a scroll away: the keys take the view there, and then it is on
    // the screen, where a click reaches it.
    QWidget* ok = W(d, IDOK);
    name->setFocus();
    // At most four Tabs are pressed from Name. The loop stops once OK has focus; otherwise the
    // ASSERT names the class that holds focus.
    for (int i = 0; i < 4 && QApplication::focusWidget() != ok; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), ok)
        << QApplication::focusWidget()->metaObject()->className();
    QCoreApplication::processEvents();
    // OK's rectangle in global coordinates. widgetAt at its centre must return OK itself, so OK is
    // on screen and not covered.
    const QRect onScreen(ok->mapToGlobal(QPoint(0, 0)), ok->size());
    EXPECT_TRUE(area.contains(onScreen)) << onScreen.y() << " " << area.bottom();
    QWidget* under = QApplication::widgetAt(onScreen.center());
    EXPECT_EQ(under, ok);
    // Round the window by Tab: the area that scrolls is no stop of its own.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(qobject_cast<QScrollArea*>(QApplication::focusWidget()), nullptr) << i;
    }
    d.DestroyWindow();
}

// Centred in OnInitDialog, before the layout has sized the window: the
// dialog still opens centred on its parent once it shows, and a window
// taller than the screen is kept inside it.
class CTallList : public QListWidget {
public:
    // sizeHint asks for the height the case chooses, while minimumSizeHint lets the layout shrink
    // the list to 40 px.
    explicit CTallList(int height) : m_height(height) {}
    QSize sizeHint() const override { return {200, m_height}; }
    QSize minimumSizeHint() const override { return {200, 40}; }

private:
    int m_height;
};

class CCentredDialog : public CBuiltDialog {
public:
    using CBuiltDialog::CBuiltDialog;

protected:
    // CenterWindow runs before the base OnInitDialog, which is what this test exercises.
    BOOL OnInitDialog() override {
        CenterWindow();
        return CBuiltDialog::OnInitDialog();
    }
};

TEST(LayoutWalkTest, ADialogCentredBeforeItsLayoutOpensCentredInsideTheScreen) {
    CBuiltDialog parent([](CBuiltDialog& d) { CDialogRows(d).AddList(1, "&Devices:", 200); });
    ASSERT_TRUE(parent.Create());
    // The parent gets a known size and place, and is shown before any child is centred on it.
    parent.GetWidget()->resize(600, 450);
    parent.GetWidget()->move(40, 30);
    parent.GetWidget()->show();
    QCoreApplication::processEvents();
    const QRect area = parent.GetWidget()->screen()->availableGeometry();
    struct Case {
        const char* name;
        int listHeight;
    };
    // Two cases: a 40 px list, and a list 200 px taller than the available area.
    for (const Case& c : {Case{"small", 40}, Case{"taller than the screen", area.height() + 200}}) {
        SCOPED_TRACE(c.name);
        const int height = c.listHeight;
        CCentredDialog d([height](CBuiltDialog& dlg) {
            CDialogRows rows(dlg);
            rows.AddEdit(1, "&Name:");
            rows.AddRow(2, "&Queues:", new CTallList(height));
            rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
        });
        ASSERT_TRUE(d.Create(0, &parent));
        d.GetWidget()->show();
        QCoreApplication::processEvents();
        const QRect r = d.GetWidget()->frameGeometry();
        EXPECT_TRUE(area.contains(r))
            << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        const QPoint centre = parent.GetWidget()->frameGeometry().center();
        // The horizontal centre must match the parent's within 1 px in both cases. The vertical
        // centre is checked only when the list is under half the area's height. With an area 1040
        // px high, the 40 px list is checked, but the 1240 px one is not, since it is kept inside
        // the screen.
        EXPECT_LE(std::abs(r.center().x() - centre.x()), 1) << r.x() << " " << r.width();
        if (height < area.height() / 2) {
            EXPECT_LE(std::abs(r.center().y() - centre.y()), 1) << r.y() << " " << r.height();
        }
        d.DestroyWindow();
    }
    parent.DestroyWindow();
}

class CRowsPage : public CPropertyPage {
public:
    // A page with id 200 and the caption "Rows".
    CRowsPage() : CPropertyPage(200) { SetCaption("Rows"); }

protected:
    void BuildTemplate() override {
        CDialogRows rows(*this);
        CDialogRows group = rows.AddGroup(-1, "Display Filters");
        group.AddCombo(1, "Filter:");
        group.AddEdit(2, "&Value:");
    }
};

TEST(LayoutWalkTest, APageAloneWalksOnASheetOfItsOwn) {
    CRowsPage page;
    // ExpectCleanPage walks the page, yet the page is still not created afterwards.
    layoutwalk::ExpectCleanPage(page, "Rows");
    EXPECT_FALSE(page.IsCreated());
}

// m_inits counts OnInitDialog calls so that a test can tell whether the page was opened, not just
// measured.
class CTextPage : public CPropertyPage {
public:
    CTextPage(UINT id, std::string text) : CPropertyPage(id), m_text(std::move(text)) {}
    int m_inits = 0;

protected:
    void BuildTemplate() override {
        CDialogRows rows(*this);
        rows.AddText(1, m_text);
        rows.AddEdit(2, "&View Name:");
    }
    BOOL OnInitDialog() override {
        ++m_inits;
        return CPropertyPage::OnInitDialog();
    }

private:
    std::string m_text;
};

TEST(LayoutWalkTest, AWizardTakesTheSizeOfItsLargestPageFromTheStart) {
    CTextPage welcome(301, "Welcome");
    // Three leading newlines and a long text make this page need more room than the "Welcome"
    // page.
    CTextPage big(302, std::string(3, '\n') +
                           "Enter a descriptive name for the new view and select the protocol that "
                           "will be used to "
                           "locate and communicate with the print servers.\nPress Next to set "
                           "customized view options.");
    CPropertySheet sheet(std::string("Wizard"));
    sheet.SetWizardMode();
    sheet.AddPage(&welcome);
    sheet.AddPage(&big);
    ASSERT_TRUE(sheet.Create());
    // The sheet must already be sized for this page even though the page has not been created or
    // initialised.
    EXPECT_FALSE(big.IsCreated());  // measured, not opened
    EXPECT_EQ(0, big.m_inits);
    layoutwalk::ExpectCleanLayout(sheet, "Wizard");
    const QSize first = sheet.GetWidget()->size();
    ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
    layoutwalk::ExpectCleanLayout(sheet, "Wizard");
    // Pressing Next opens the big page once, and the sheet keeps the size it had from the start.
    EXPECT_EQ(first, sheet.GetWidget()->size());
    EXPECT_EQ(1, big.m_inits);
    sheet.DestroyWindow();
}

}  // namespace
