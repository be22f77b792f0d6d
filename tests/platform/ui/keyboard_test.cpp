// A dialog from the keyboard, with real key events where the window has the
// focus: label mnemonics (an IP address control's, a disabled control's, one
// letter shared by two labels), the IP address control as one tab stop, its
// fields crossed at their edges, and a field typed over its range.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/ip_address_ctrl.h"
#include "platform/ui/controls/list_ctrl.h"
#include "platform/ui/controls/tree_ctrl.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "platform/ui/windows/dialog.h"
#include "platform/ui/windows/dialog_layout.h"

namespace {

// Control IDs for CKeysDlg. The four radio IDs run 3007 to 3010 in the order their buttons are
// added, and the radio tests name the group by its first and last ID.
constexpr int IDC_NAME = 3001, IDC_IP = 3002, IDC_MASK = 3003, IDC_DATA_BITS = 3004,
              IDC_BIDI = 3005, IDC_AFTER = 3006, IDC_SPECIFIC = 3007, IDC_DIRECTED = 3008,
              IDC_SUBNET = 3009, IDC_FROM_FILE = 3010;

// A dialog of labelled rows whose mnemonics are N, I, U, D and A. Two labels share D (Data Bits
// and Bidirectional Data), so Alt+D has two targets to alternate between.
class CKeysDlg : public CDialog {
public:
    CKeysDlg() : CDialog(4711) {
        // Each radio button's command appends its own ID (captured by value) to m_clicked, so a
        // test can see exactly which clicks a key produced and in what order.
        for (int id : {IDC_SPECIFIC, IDC_DIRECTED, IDC_SUBNET, IDC_FROM_FILE})
            MapCommand(static_cast<UINT>(id), [this, id] { m_clicked.push_back(id); });
    }
    // Raw pointers into IP controls whose owning unique_ptrs were handed to the rows; they stay
    // null until BuildTemplate runs.
    CIPAddressCtrl* m_pIp = nullptr;
    CIPAddressCtrl* m_pMask = nullptr;
    std::vector<int> m_clicked;  // BN_CLICKED of the radio buttons

protected:
    // Row order is the order the tests rely on: Tab from Name reaches the IP control and then the
    // mask, and Alt+U on the disabled mask lands on Data Bits, the next row.
    void BuildTemplate() override {
        CDialogRows rows(*this);
        rows.AddEdit(IDC_NAME, "&Name:");
        m_pIp = AddIp(rows, IDC_IP, "&IP Address:");
        m_pMask = AddIp(rows, IDC_MASK, "S&ubnet Mask:");
        rows.AddCombo(IDC_DATA_BITS, "&Data Bits:");
        rows.AddCombo(IDC_BIDI, "Bidirectional &Data:");
        rows.AddEdit(IDC_AFTER, "&After:");
        CDialogRows kind = rows.AddGroup(-1, "Search");
        kind.AddRadio(IDC_SPECIFIC, "Specific IP Address");
        kind.AddRadio(IDC_DIRECTED, "Directed Broadcast");
        kind.AddRadio(IDC_SUBNET, "Subnet Search");
        kind.AddRadio(IDC_FROM_FILE, "Address List From File");
    }

private:
    // The raw pointer is taken before std::move, because ip is empty once AddRow has it; Create is
    // given the dialog's widget and its result is the widget placed in the row.
    CIPAddressCtrl* AddIp(CDialogRows& rows, int id, const std::string& label) {
        auto ip = std::make_unique<CIPAddressCtrl>();
        CIPAddressCtrl* raw = ip.get();
        rows.AddRow(std::move(ip), id, label, raw->Create(GetWidget(), id));
        return raw;
    }
};

// Every test gets a fresh dialog, shown and active. m_ui is declared before m_dlg, so it is
// constructed before and destroyed after the dialog, and it records the beeps and boxes the tests
// count.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dlg.Create());
        m_dlg.GetWidget()->show();
        m_dlg.GetWidget()->activateWindow();  // shortcuts go to the active window
        // Without an active window the simulated keys would not reach the dialog's shortcuts; a
        // failure here stops the test before any step runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.GetWidget()));
    }
    // This can be one field inside an IP control rather than the control's own widget, which is
    // why the tests compare against GetField(n).
    QWidget* Focus() const { return m_dlg.GetWidget()->focusWidget(); }
    QWidget* Item(int id) const { return m_dlg.GetDlgItem(id)->GetWidget(); }
    // Sends the key to whatever has the focus, as a real keyboard would. A failed ASSERT_NE only
    // returns from Press; the calling test goes on.
    void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* w = Focus();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, static_cast<Qt::Key>(key), mods);
    }
    CScriptedUiHooks m_ui;
    CKeysDlg m_dlg;
};

TEST_F(KeyboardTest, LabelMnemonicsFocusTheNextTabStop) {
    // The mask is disabled so Alt+U, its mnemonic, must pass the focus to the next control.
    m_dlg.EnableDlgItem(IDC_MASK, FALSE);
    struct Step {
        const char* name;
        int focusFirst;  // a control clicked first, or 0
        int key;
        std::function<QWidget*()> expected;
    };
    // Steps run in sequence, and a step with focusFirst 0 starts wherever the previous step left
    // the focus. That is how Alt+D is seen cycling Data Bits, Bidi, Data Bits.
    const Step steps[] = {
        {"Alt+I: the IP address control's first field", IDC_NAME, Qt::Key_I,
         [&] { return m_dlg.m_pIp->GetField(0); }},
        {"Alt+U: a disabled control passes it on", 0, Qt::Key_U,
         [&] { return Item(IDC_DATA_BITS); }},
        {"Alt+A", 0, Qt::Key_A, [&] { return Item(IDC_AFTER); }},
        {"Alt+D: the first of two", 0, Qt::Key_D, [&] { return Item(IDC_DATA_BITS); }},
        {"Alt+D again: the second", 0, Qt::Key_D, [&] { return Item(IDC_BIDI); }},
        {"Alt+D once more: the first again", 0, Qt::Key_D, [&] { return Item(IDC_DATA_BITS); }},
        {"Alt+D from the second, by a click", IDC_BIDI, Qt::Key_D,
         [&] { return Item(IDC_DATA_BITS); }},
        {"Alt+D from the first, by a click", IDC_DATA_BITS, Qt::Key_D,
         [&] { return Item(IDC_BIDI); }},
        {"Alt+D from a control after both", IDC_AFTER, Qt::Key_D,
         [&] { return Item(IDC_DATA_BITS); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.focusFirst) {
            QWidget* w = Item(s.focusFirst);
            // Clicks near the left edge, halfway down. A click on a combo box may open its list,
            // so the popup is closed to keep the next key going to the dialog; qobject_cast gives
            // null for the other controls.
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, w->height() / 2));
            if (auto* combo = qobject_cast<QComboBox*>(w)) combo->hidePopup();
            ASSERT_EQ(Focus(), w);
        }
        Press(s.key, Qt::AltModifier);
        // expected is a function so the target widget is looked up only after the key has been
        // handled.
        EXPECT_EQ(Focus(), s.expected());
    }
}

// An Alt+letter is a try at an access key: one that no control of the
// window has types nothing into the edit that has the focus, and beeps.
TEST_F(KeyboardTest, AnAltLetterNoControlTakesTypesNothing) {
    // Known texts and an address are set first so the end of the test can prove that none of the
    // Alt keys typed into them.
    m_dlg.SetDlgItemText(IDC_NAME, "J\xc3\xbcrgen");
    m_dlg.SetDlgItemText(IDC_AFTER, "5");
    m_dlg.m_pIp->SetAddress(10, 0, 0, 1);
    struct Case {
        const char* name;
        std::function<QWidget*()> edit;
        int key;
        Qt::KeyboardModifiers mods;
    };
    const Case cases[] = {
        {"Alt+Q in an edit", [&] { return Item(IDC_NAME); }, Qt::Key_Q, Qt::AltModifier},
        {"Alt+Shift+Z in an edit", [&] { return Item(IDC_NAME); }, Qt::Key_Z,
         Qt::AltModifier | Qt::ShiftModifier},
        {"Alt+7 in an edit", [&] { return Item(IDC_AFTER); }, Qt::Key_7, Qt::AltModifier},
        {"Alt+J in an IP address field", [&] { return m_dlg.m_pIp->GetField(3); }, Qt::Key_J,
         Qt::AltModifier},
        {"Alt+4 in an IP address field", [&] { return m_dlg.m_pIp->GetField(3); }, Qt::Key_4,
         Qt::AltModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* edit = c.edit();
        // Clicks near the right end so the cursor sits after the text, where a typed character
        // would appear.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 2, edit->height() / 2));
        ASSERT_EQ(Focus(), edit);
        // Counts beeps before the key, so each case must add exactly one beep.
        const size_t beeps = m_ui.Beeps().size();
        Press(c.key, c.mods);
        EXPECT_EQ(Focus(), edit);
        EXPECT_EQ(m_ui.Beeps().size(), beeps + 1);
    }
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_NAME), "J\xc3\xbcrgen");
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_AFTER), "5");
    DWORD a = 0;
    m_dlg.m_pIp->GetAddress(a);
    EXPECT_EQ(a, 0x0A000001u);
    // A letter a label has still moves the focus, without a beep; and
    // without Alt a letter is typed.
    const size_t beeps = m_ui.Beeps().size();
    // Focus is still on field 3 of the IP control from the last case; Alt+A leaves it for After.
    Press(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(Focus(), Item(IDC_AFTER));
    // End puts the cursor after "5", so a plain Q with no modifier appends a lowercase q, giving
    // "5q".
    QTest::keyClick(Focus(), Qt::Key_End);
    Press(Qt::Key_Q);
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_AFTER), "5q");
    EXPECT_EQ(m_ui.Beeps().size(), beeps);
}

TEST_F(KeyboardTest, TheIpAddressControlIsOneTabStop) {
    CIPAddressCtrl* ip = m_dlg.m_pIp;
    struct Step {
        const char* name;
        std::function<QWidget*()> from;
        int key;
        std::function<QWidget*()> expected;
    };
    // Each step clicks its own starting widget, so the steps do not depend on one another.
    // Shift+Tab from the mask's field 3 enters the IP control at field 0, not at its last field.
    const Step steps[] = {
        {"Tab into it: the first field", [&] { return Item(IDC_NAME); }, Qt::Key_Tab,
         [&] { return ip->GetField(0); }},
        {"Tab out of it", [&] { return ip->GetField(0); }, Qt::Key_Tab,
         [&] { return m_dlg.m_pMask->GetField(0); }},
        {"Tab from an inner field", [&] { return ip->GetField(2); }, Qt::Key_Tab,
         [&] { return m_dlg.m_pMask->GetField(0); }},
        {"Shift+Tab from an inner field", [&] { return ip->GetField(2); }, Qt::Key_Backtab,
         [&] { return Item(IDC_NAME); }},
        {"Shift+Tab into it", [&] { return m_dlg.m_pMask->GetField(3); }, Qt::Key_Backtab,
         [&] { return ip->GetField(0); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        QWidget* from = s.from();
        QTest::mouseClick(from, Qt::LeftButton, {}, from->rect().center());
        ASSERT_EQ(Focus(), from);
        // Backtab is sent together with Shift, as a real Shift+Tab produces it.
        Press(s.key, s.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(Focus(), s.expected());
    }
}

TEST_F(KeyboardTest, ArrowsAndBackspaceCrossFieldsAtTheirEdges) {
    CIPAddressCtrl* ip = m_dlg.m_pIp;
    struct Case {
        const char* name;
        int field, cursor, key;
        int toField, toCursor;
    };
    const Case cases[] = {
        {"Backspace at a field's start", 1, 0, Qt::Key_Backspace, 0, 2},
        {"Left at a field's start", 2, 0, Qt::Key_Left, 1, 3},
        {"Left inside a field", 2, 1, Qt::Key_Left, 2, 0},
        {"Right at a field's end", 1, 3, Qt::Key_Right, 2, 0},
        {"Right inside a field", 1, 1, Qt::Key_Right, 1, 2},
        {"Left at the first field's start", 0, 0, Qt::Key_Left, 0, 0},
        {"Right at the last field's end", 3, 1, Qt::Key_Right, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The address is reset for every case, so no case can see another's edits.
        ip->SetAddress(10, 100, 200, 3);
        QLineEdit* from = ip->GetField(c.field);
        QTest::mouseClick(from, Qt::LeftButton, {}, from->rect().center());
        // Set after the click, which has already placed the cursor under the pointer.
        from->setCursorPosition(c.cursor);
        Press(c.key);
        ASSERT_EQ(Focus(), ip->GetField(c.toField));
        EXPECT_EQ(ip->GetField(c.toField)->cursorPosition(), c.toCursor);
        // Arriving in a field leaves its text unselected, so a typed digit inserts rather than
        // replaces.
        EXPECT_FALSE(ip->GetField(c.toField)->hasSelectedText());
        DWORD a = 0;
        ip->GetAddress(a);
        // 0x0A64C803 packs 10, 100, 200 and 3 as the hex bytes 0A, 64, C8 and 03.
        EXPECT_EQ(a, 0x0A64C803u);  // crossing deletes nothing
    }
}

TEST_F(KeyboardTest, AFieldTypedOverItsRangeIsRefusedWithTheRange) {
    CIPAddressCtrl* ip = m_dlg.m_pIp;
    // Only field 3 is narrowed, to 1..223; fields 0 and 1 keep 0..255, which is why the messages
    // differ.
    ip->SetFieldRange(3, 1, 223);
    struct Case {
        int field;
        const char* keys;
        const char* message;
        const char* kept;
    };
    const Case cases[] = {
        {0, "300", "300 is not a valid entry. Please specify a value between 0 and 255.", "255"},
        {1, "256", "256 is not a valid entry. Please specify a value between 0 and 255.", "255"},
        {3, "224", "224 is not a valid entry. Please specify a value between 1 and 223.", "223"},
    };
    // Typing "300" goes over 255 on its third digit: a box with the range appears, and the field
    // is set to the upper bound, 255, with its text selected. For field 3, "224" exceeds 223, so
    // 223 is kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ip->ClearAddress();
        QLineEdit* field = ip->GetField(c.field);
        QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
        // The expectation is set before typing because the box comes up during keyClicks; m_ui
        // answers it with IDOK, and Verify checks that it was shown.
        m_ui.ExpectBoxText(c.message, IDOK);
        QTest::keyClicks(field, c.keys);
        m_ui.Verify();
        EXPECT_EQ(field->text().toStdString(), c.kept);
        EXPECT_EQ(field->selectedText().toStdString(), c.kept);  // typing goes on over it
        EXPECT_EQ(Focus(), field);                               // the focus stays
    }
    // In range: no word, and a third digit moves on.
    ip->ClearAddress();
    QTest::mouseClick(ip->GetField(0), Qt::LeftButton, {}, ip->GetField(0)->rect().center());
    // "255" is in range, and its third digit fills the field, so the focus moves to field 1 by
    // itself.
    QTest::keyClicks(ip->GetField(0), "255");
    EXPECT_EQ(Focus(), ip->GetField(1));
    // Three boxes, one for each refused case above, so typing 255 raised none.
    EXPECT_EQ(m_ui.Boxes().size(), 3u);
}

}  // namespace

TEST_F(KeyboardTest, ArrowsInARadioGroupMoveAndCheckRoundTheGroup) {
    // The disabled Subnet button must be skipped by the arrows in both directions.
    m_dlg.EnableDlgItem(IDC_SUBNET, FALSE);
    struct Case {
        const char* name;
        int from;     // focused, and checked unless checked is given
        int checked;  // -1: none
        int key;
        int to;
    };
    const Case cases[] = {
        {"Down: the next one", IDC_SPECIFIC, 0, Qt::Key_Down, IDC_DIRECTED},
        {"Right, past a disabled one", IDC_DIRECTED, 0, Qt::Key_Right, IDC_FROM_FILE},
        {"Down on the last: round to the first", IDC_FROM_FILE, 0, Qt::Key_Down, IDC_SPECIFIC},
        {"Up on the first: round to the last", IDC_SPECIFIC, 0, Qt::Key_Up, IDC_FROM_FILE},
        {"Left, past a disabled one", IDC_FROM_FILE, 0, Qt::Key_Left, IDC_DIRECTED},
        {"Down with none checked checks the next", IDC_SPECIFIC, -1, Qt::Key_Down, IDC_DIRECTED},
        {"Down onto the checked one clicks nothing", IDC_SPECIFIC, IDC_DIRECTED, Qt::Key_Down, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // checked -1 maps to 0 to clear the group, 0 means the from button, and any other value is
        // that button's ID. For example, "Down onto the checked one" checks Directed while the
        // focus is on Specific.
        m_dlg.CheckRadioButton(IDC_SPECIFIC, IDC_FROM_FILE,
                               c.checked < 0 ? 0
                               : c.checked   ? c.checked
                                             : c.from);
        m_dlg.GotoDlgCtrl(m_dlg.GetDlgItem(c.from));
        // Cleared after setup so only clicks caused by the key press are counted.
        m_dlg.m_clicked.clear();
        Press(c.key);
        // When to is 0 the key should reach the already-checked button, so that button is the one
        // expected to have the focus and the check, and no click is expected.
        const int reached = c.to ? c.to : c.checked;
        EXPECT_EQ(Focus(), Item(reached));
        EXPECT_EQ(m_dlg.GetCheckedRadioButton(IDC_SPECIFIC, IDC_FROM_FILE), reached);
        EXPECT_EQ(m_dlg.m_clicked, c.to ? std::vector<int>{c.to} : std::vector<int>{});
    }
}

TEST_F(KeyboardTest, TabAndShiftTabEnterARadioGroupAtItsCheckedButton) {
    // Directed is checked, so entering the group by Tab from either side must land on it, not on
    // Specific.
    m_dlg.CheckRadioButton(IDC_SPECIFIC, IDC_FROM_FILE, IDC_DIRECTED);
    // Backwards from the first control, round to the group at the end.
    m_dlg.GotoDlgCtrl(m_dlg.GetDlgItem(IDC_NAME));
    // Shift+Tab from Name, the first control, wraps round to the group, the last in tab order.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), Item(IDC_DIRECTED));
    // Forwards from the control before it; and on out of the group.
    m_dlg.GotoDlgCtrl(m_dlg.GetDlgItem(IDC_AFTER));
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), Item(IDC_DIRECTED));
    Press(Qt::Key_Tab);
    // A second Tab leaves the group and wraps to Name; tabbing through the group does not change
    // which button is checked.
    EXPECT_EQ(Focus(), Item(IDC_NAME));
    EXPECT_EQ(m_dlg.GetCheckedRadioButton(IDC_SPECIFIC, IDC_FROM_FILE), IDC_DIRECTED);
}

namespace {

// A window whose first focus is a check box, and a read-only summary.
class CMarkDlg : public CDialog {
public:
    CMarkDlg() : CDialog(4712) {}

protected:
    // The check box comes first so it takes the first focus. The summary gets 60 lines ending in
    // "\r\n", and the test relies on that being enough to make it scroll.
    void BuildTemplate() override {
        CDialogRows rows(*this);
        rows.AddCheck(1, "Set &Permanent");
        rows.AddMultiLineEdit(2, "&Summary:", 30);
        if (CEdit* summary = GetEdit(2)) {
            summary->SetReadOnly(TRUE);
            std::string text;
            for (int i = 1; i <= 60; ++i) text += "Line " + std::to_string(i) + "\r\n";
            summary->SetWindowText(text);
        }
    }
};

}  // namespace

// Tests the focus mark when a dialog opens: F13 on the main dialog makes the last input a key
// press, while the other case uses a mouse click.
TEST_F(KeyboardTest, AWindowOpenedFromTheKeyboardMarksItsFirstFocus) {
    struct Case {
        const char* name;
        bool keys;
    } cases[] = {{"opened by a key", true}, {"opened by a click", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.keys)
            Press(Qt::Key_F13);  // a key that does nothing here
        else
            QTest::mouseClick(Item(IDC_NAME), Qt::LeftButton);
        CMarkDlg dlg;
        ASSERT_TRUE(dlg.Create());
        QWidget* w = dlg.GetWidget();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QWidget* first = w->focusWidget();
        ASSERT_EQ(first, dlg.GetDlgItem(1)->GetWidget());
        // The focus control is grabbed as shown, then again with WA_KeyboardFocusChange cleared;
        // the two images differ only if the mark was drawn, which should happen only after a key.
        const QImage shown = first->grab().toImage();
        w->setAttribute(Qt::WA_KeyboardFocusChange, false);
        const QImage unmarked = first->grab().toImage();
        EXPECT_EQ(shown != unmarked, c.keys);
        // Destroyed at the end of each round, so the next round opens a new window.
        dlg.DestroyWindow();
    }
}

TEST_F(KeyboardTest, AReadOnlySummaryTakesCtrlEndAndCtrlHome) {
    CMarkDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.GetWidget()->show();
    dlg.GetWidget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.GetWidget()));
    auto* summary = qobject_cast<QPlainTextEdit*>(dlg.GetDlgItem(2)->GetWidget());
    ASSERT_NE(summary, nullptr);
    // Tab from the check box, the first focus, must reach the read-only summary.
    QTest::keyClick(dlg.GetWidget()->focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(dlg.GetWidget()->focusWidget(), summary);
    QScrollBar* bar = summary->verticalScrollBar();
    // The summary must scroll, or the Ctrl+End check below would prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    QTest::keyClick(summary, Qt::Key_End, Qt::ControlModifier);
    EXPECT_GT(bar->value(), 0);
    EXPECT_TRUE(summary->textCursor().atEnd());
    // After Ctrl+End the cursor is both at the end and scrolled into view.
    EXPECT_TRUE(summary->viewport()->rect().contains(summary->cursorRect()));
    QTest::keyClick(summary, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(summary->textCursor().atStart());
    // The keys moved the view and the cursor without taking away read-only.
    EXPECT_TRUE(summary->isReadOnly());
    dlg.DestroyWindow();
}

namespace {

// A window whose lists hold nothing yet: a list box, a tree and a list control.
class CEmptyViewsDlg : public CDialog {
public:
    CEmptyViewsDlg() : CDialog(4713) {}

protected:
    // The tree and the list control are created with their styles and handed to AddRow like the IP
    // controls; none of the three views is given items.
    void BuildTemplate() override {
        CDialogRows rows(*this);
        rows.AddEdit(1, "&Name:");
        rows.AddList(2, "&Queues:", 30);
        auto tree = std::make_unique<CTreeCtrl>();
        QWidget* t = tree->Create(TVS_HASBUTTONS, GetWidget());
        rows.AddRow(std::move(tree), 3, "&Available:", t);
        auto list = std::make_unique<CListCtrl>();
        QWidget* l = list->Create(LVS_REPORT, GetWidget());
        rows.AddRow(std::move(list), 4, "&Devices:", l);
    }
};

}  // namespace

// A view draws its focus mark on its current item: an empty one reached by
// Tab still shows where the keys went.
TEST_F(KeyboardTest, AnEmptyListOrTreeReachedByTabShowsTheFocusMark) {
    CEmptyViewsDlg dlg;
    ASSERT_TRUE(dlg.Create());
    QWidget* w = dlg.GetWidget();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Starts at Name, so three Tabs visit the list box, the tree and the list control in row
    // order.
    dlg.GotoDlgCtrl(dlg.GetDlgItem(1));
    for (const char* name : {"list box", "tree", "list control"}) {
        SCOPED_TRACE(name);
        QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
        auto* view = qobject_cast<QAbstractItemView*>(w->focusWidget());
        ASSERT_NE(view, nullptr);
        // The Tab must have set the attribute, or the comparison below would not test the mark.
        ASSERT_TRUE(w->testAttribute(Qt::WA_KeyboardFocusChange));
        const QImage marked = view->viewport()->grab().toImage();
        w->setAttribute(Qt::WA_KeyboardFocusChange, false);
        const QImage unmarked = view->viewport()->grab().toImage();
        // Put back as the Tab left it, so every view is checked the same way.
        w->setAttribute(Qt::WA_KeyboardFocusChange, true);
        EXPECT_NE(marked, unmarked) << "no focus mark in the empty view";
    }
    dlg.DestroyWindow();
}
