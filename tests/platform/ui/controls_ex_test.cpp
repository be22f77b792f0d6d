/*
 * Exercises three extended controls on one dialog: an IP address control, a check list box and an
 * image combo box. The tests drive their Qt widgets with key, mouse and focus events and read the
 * results back through the wrapper API. The dialog subclass builds the three controls in
 * BuildTemplate and keeps raw pointers to them. It also logs every WM_COMMAND as a pair of control
 * id and notification code, so each test can tell user edits, which notify, from program changes,
 * which stay silent. Before each test the fixture creates and shows the dialog and clears the log,
 * so notifications from creation do not count.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "platform/ui/controls/check_list_box.h"
#include "platform/ui/controls/combo_box_ex.h"
#include "platform/ui/controls/image_list.h"
#include "platform/ui/controls/ip_address_ctrl.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "platform/ui/windows/dialog.h"
#include "tests/platform/ui/ui_test_util.h"

namespace {

// Control ids used both to add the controls and to match the logged commands.
constexpr int IDC_IP = 4717, IDC_PROTOCOLS = 4773, IDC_ICONS = 3784;

class CPageLikeDlg : public CDialog {
public:
    CPageLikeDlg() : CDialog(4608) {}
    // One entry per WM_COMMAND in arrival order, as (control id from LOWORD, notification code
    // from HIWORD).
    std::vector<std::pair<int, int>> m_commands;
    // These pointers do not own the controls: AddControl takes the unique_ptr, and the pointers
    // are set in BuildTemplate.
    CIPAddressCtrl* m_pIp = nullptr;
    CCheckListBox* m_pChecks = nullptr;
    CComboBoxEx* m_pIcons = nullptr;

protected:
    void BuildTemplate() override {
        auto ip = std::make_unique<CIPAddressCtrl>();
        // The raw pointer is taken before the move, because the unique_ptr is empty once
        // AddControl has taken it.
        m_pIp = ip.get();
        // Create is called through the saved raw pointer. Moving the unique_ptr does not move the
        // control, so the pointer is valid whichever argument is evaluated first.
        AddControl(IDC_IP, std::move(ip), m_pIp->Create(GetWidget()));
        auto checks = std::make_unique<CCheckListBox>();
        m_pChecks = checks.get();
        // The check list and the combo wrap plain Qt widgets made here. The IP control instead
        // builds its own widget through Create.
        AddControl(IDC_PROTOCOLS, std::move(checks), new QListWidget(GetWidget()));
        auto icons = std::make_unique<CComboBoxEx>();
        m_pIcons = icons.get();
        AddControl(IDC_ICONS, std::move(icons), new QComboBox(GetWidget()));
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        m_commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        // After logging, the command is passed to the base class so normal handling still runs.
        return CDialog::OnCommand(wParam, lParam);
    }
};

// Keys go where the window's focus is, as typing does.
void Type(QWidget* window, const QString& text) {
    // Focus is read again for each character, because a completed field can move focus to the next
    // field partway through the string.
    for (QChar c : text) {
        QWidget* w = window->focusWidget();
        ASSERT_NE(w, nullptr);
        // Only '.' and digits map to real key codes, since any other character is turned into an
        // offset from Key_0. The event carries the character as text so the line edit inserts it.
        QKeyEvent press(QEvent::KeyPress,
                        c == '.' ? Qt::Key_Period : Qt::Key_0 + (c.unicode() - '0'), Qt::NoModifier,
                        QString(c));
        QApplication::sendEvent(w, &press);
    }
}

class ControlsExTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dlg.Create());
        // The dialog is shown so that focus and focus-out events reach the fields.
        m_dlg.GetWidget()->show();
        m_dlg.m_commands.clear();
    }
    // Declared before m_dlg, so the hooks are constructed before the dialog and destroyed after
    // it.
    CScriptedUiHooks m_ui;
    CPageLikeDlg m_dlg;
};

TEST_F(ControlsExTest, IpAddressFieldsBlankCountAndRange) {
    CIPAddressCtrl* ip = m_dlg.m_pIp;
    EXPECT_TRUE(ip->IsBlank());
    // a starts at 1 so the test can see GetAddress overwrite it with 0 on a blank control.
    DWORD a = 1;
    // GetAddress returns the number of non-blank fields.
    EXPECT_EQ(ip->GetAddress(a), 0);
    EXPECT_EQ(a, 0u);
    ip->SetAddress(0x0A000109);  // 10.0.1.9
    BYTE f0, f1, f2, f3;
    EXPECT_EQ(ip->GetAddress(f0, f1, f2, f3), 4);
    EXPECT_EQ((std::vector<int>{f0, f1, f2, f3}), (std::vector<int>{10, 0, 1, 9}));
    EXPECT_EQ(ip->GetField(3)->text(), "9");
    EXPECT_TRUE(m_dlg.m_commands.empty());  // the program's change does not notify

    // The user types: a dot or a third digit moves on; each edit notifies.
    ip->ClearAddress();
    EXPECT_TRUE(ip->IsBlank());
    ip->SetFieldFocus(0);
    // "192" fills field 0 and moves focus to field 1. The '.' that then reaches the still-empty
    // field 1 does not move on, because "168" ends up in field 1. Its third digit then moves focus
    // to field 2.
    Type(m_dlg.GetWidget(), "192.168");
    EXPECT_EQ(m_dlg.GetWidget()->focusWidget(), ip->GetField(2));  // a third digit moved on
    EXPECT_EQ(ip->GetField(0)->text(), "192");
    EXPECT_EQ(ip->GetField(1)->text(), "168");
    EXPECT_EQ(ip->GetAddress(a), 2);  // two fields still blank
    // Blank fields read as 0, so the result is 192<<24 | 168<<16 = 0xC0A80000.
    EXPECT_EQ(a, 0xC0A80000u);
    ASSERT_FALSE(m_dlg.m_commands.empty());
    EXPECT_EQ(m_dlg.m_commands.back(), (std::pair<int, int>{IDC_IP, EN_CHANGE}));

    // Too large: read in range, and put in range when the field is left.
    ip->GetField(2)->setText("300");
    ip->SetFieldRange(3, 1, 223);
    ip->GetField(3)->setText("0");
    EXPECT_EQ(ip->GetAddress(f0, f1, f2, f3), 4);
    // Reading clamps each field into its range without changing the text: 300 reads as 255, and 0
    // reads as 1.
    EXPECT_EQ(f2, 255);
    EXPECT_EQ(f3, 1);
    QFocusEvent out(QEvent::FocusOut);
    // Only the focus-out rewrites the field's text to the clamped value.
    QApplication::sendEvent(ip->GetField(2), &out);
    EXPECT_EQ(ip->GetField(2)->text(), "255");
}

TEST_F(ControlsExTest, AddressTypedOverAFilledControlIsTheAddress) {
    struct Case {
        const char* keys;  // \t is Tab
        DWORD expected;
    };
    const Case cases[] = {
        {"127.0.0.254", 0x7F0000FE},  // a dot after a third digit stays in its field
        {"10.1.2.3", 0x0A010203},
        {"10\t", 0x0AA864C8},  // Tab leaves the control: the other fields keep theirs
        {"255.255.255.0", 0xFFFFFF00},
    };
    CIPAddressCtrl* ip = m_dlg.m_pIp;
    m_dlg.GetWidget()->activateWindow();  // focus changes reach the fields
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.GetWidget()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Each case starts from the same filled address.
        ip->SetAddress(0xC0A864C8);  // 192.168.100.200
        QLineEdit* first = ip->GetField(0);
        // A real mouse click gives field 0 focus, and Ctrl+A then selects its text so the first
        // typed digit replaces it.
        QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
        ASSERT_EQ(m_dlg.GetWidget()->focusWidget(), first);
        QTest::keyClick(first, Qt::Key_A, Qt::ControlModifier);
        for (const char* k = c.keys; *k; ++k) {
            QWidget* w = m_dlg.GetWidget()->focusWidget();
            ASSERT_NE(w, nullptr);
            if (*k == '\t')
                QTest::keyClick(w, Qt::Key_Tab);
            else
                QTest::keyClick(w, *k);
        }
        DWORD a = 0;
        EXPECT_EQ(ip->GetAddress(a), 4);
        EXPECT_EQ(a, c.expected);
    }
}

// Wherever a click puts the caret in a field, the address typed after it is
// the address: a field's lone "0" is replaced, a full field starts over, and
// a field moves on only once it is complete.
TEST_F(ControlsExTest, AnAddressTypedAfterAClickAnywhereInAFieldIsTheAddress) {
    CIPAddressCtrl* ip = m_dlg.m_pIp;
    QWidget* window = m_dlg.GetWidget();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Focus is read again per key rather than typing into one widget, so the keys follow focus as
    // the fields move on.
    auto typeAtFocus = [&](const char* keys) {
        for (const char* k = keys; *k; ++k) {
            QWidget* w = window->focusWidget();
            ASSERT_NE(w, nullptr);
            QTest::keyClick(w, *k);
        }
    };
    enum Where { kLeft, kCentre, kRight };
    struct Case {
        const char* held;  // the first field's text before the click
        Where where;
    };
    const Case cases[] = {
        {"0", kLeft},     {"0", kCentre},  {"0", kRight},   {"120", kLeft},
        {"120", kCentre}, {"120", kRight}, {"", kLeft},     {"", kCentre},
        {"", kRight},     {"12", kLeft},   {"12", kCentre}, {"5", kLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.held + "\" clicked " +
                     (c.where == kLeft     ? "left"
                      : c.where == kCentre ? "in the centre"
                                           : "right"));
        // Zeroing the address and then setting field 0's text directly lets a case hold "" or a
        // partial value.
        ip->SetAddress(0, 0, 0, 0);
        QLineEdit* first = ip->GetField(0);
        first->setText(c.held);
        // Clicking field 3 first takes focus away, so the click on field 0 is a fresh focus-in
        // that places the caret.
        QTest::mouseClick(ip->GetField(3), Qt::LeftButton, {}, ip->GetField(3)->rect().center());
        const QRect r = first->rect();
        // The left and right points sit 2 and 3 pixels inside the field's edges, at mid-height.
        const QPoint at = c.where == kLeft     ? QPoint(2, r.height() / 2)
                          : c.where == kCentre ? r.center()
                                               : QPoint(r.width() - 3, r.height() / 2);
        QTest::mouseClick(first, Qt::LeftButton, {}, at);
        ASSERT_EQ(window->focusWidget(), first);
        // The click must leave a caret, not a selection, so the cases test caret handling rather
        // than replacing a selection.
        ASSERT_FALSE(first->hasSelectedText());
        // The log is cleared so the check below sees only notifications from the typing.
        m_dlg.m_commands.clear();
        typeAtFocus("127.0.0.254");
        DWORD a = 0;
        EXPECT_EQ(ip->GetAddress(a), 4);
        EXPECT_EQ(a, 0x7F0000FEu) << ip->GetField(0)->text().toStdString() << "."
                                  << ip->GetField(1)->text().toStdString() << "."
                                  << ip->GetField(2)->text().toStdString() << "."
                                  << ip->GetField(3)->text().toStdString();
        EXPECT_EQ(window->focusWidget(), ip->GetField(3));
        ASSERT_FALSE(m_dlg.m_commands.empty());  // the dialog heard each edit
        EXPECT_EQ(m_dlg.m_commands.back(), (std::pair<int, int>{IDC_IP, EN_CHANGE}));
    }
    // None of the cases raised a message box or a beep.
    EXPECT_TRUE(m_ui.Boxes().empty());
    EXPECT_TRUE(m_ui.Beeps().empty());

    // A digit past a complete last field is refused aloud, not dropped silently.
    ip->SetAddress(0, 0, 0, 0);
    QTest::mouseClick(ip->GetField(3), Qt::LeftButton, {}, ip->GetField(3)->rect().center());
    // "254" fills the last field. The extra '1' is refused with exactly one beep and leaves the
    // text unchanged.
    typeAtFocus("2541");
    EXPECT_EQ(ip->GetField(3)->text().toStdString(), "254");
    EXPECT_EQ(m_ui.Beeps().size(), 1u);
    // Editing inside a field still inserts at the caret, without moving on.
    ip->SetAddress(10, 5, 0, 0);
    QLineEdit* second = ip->GetField(1);
    // A click at the left of "5" puts the caret at 0, so "12" is inserted before it to give "125",
    // and focus stays in field 1.
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(2, second->rect().height() / 2));
    ASSERT_EQ(second->cursorPosition(), 0);
    typeAtFocus("12");
    EXPECT_EQ(second->text().toStdString(), "125");
    EXPECT_EQ(window->focusWidget(), second);
}

TEST_F(ControlsExTest, CheckListItemsHaveCheckAndEnabledStates) {
    CCheckListBox* list = m_dlg.m_pChecks;
    for (const char* p : {"TCP/IP", "NetWare", "EtherTalk"}) list->AddString(p);
    EXPECT_EQ(list->GetCheck(0), BST_UNCHECKED);
    list->SetCheck(0, BST_CHECKED);
    // Disabling an item keeps its check state; the other items stay enabled.
    list->Enable(0, FALSE);
    EXPECT_EQ(list->GetCheck(0), BST_CHECKED);
    EXPECT_FALSE(list->IsEnabled(0));
    EXPECT_TRUE(list->IsEnabled(1));
    // An index past the end gives -1.
    EXPECT_EQ(list->GetCheck(7), -1);
    EXPECT_TRUE(m_dlg.m_commands.empty());
    // The user's toggle (what the view does on a click) notifies.
    auto* w = static_cast<QListWidget*>(list->GetWidget());
    EXPECT_TRUE(w->item(2)->flags() & Qt::ItemIsUserCheckable);
    // Setting the item's check state, as the view does on a click, produces exactly one
    // CLBN_CHKCHANGE.
    w->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(list->GetCheck(2), BST_CHECKED);
    ASSERT_EQ(m_dlg.m_commands.size(), 1u);
    EXPECT_EQ(m_dlg.m_commands[0], (std::pair<int, int>{IDC_PROTOCOLS, CLBN_CHKCHANGE}));
    EXPECT_EQ(list->GetText(1), "NetWare");
}

TEST_F(ControlsExTest, ImageComboItemsShowTheirImages) {
    CImageList images;
    // The image list is built from a strip of three colours, 16 pixels each; item i later uses
    // image i.
    ASSERT_TRUE(
        images.Create(uitest::Strip({0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, 16, 16), 16, 0xFFFFFFFF));
    CComboBoxEx* combo = m_dlg.m_pIcons;
    combo->SetImageList(&images);
    // Index -1 appends, so each insert returns i. Item i gets image i and data MAKELONG(16+i,
    // 16+i), so item 2's data is MAKELONG(18, 18).
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(combo->InsertItem(-1, "   ", i, i,
                                    MAKELONG(static_cast<WORD>(16 + i), static_cast<WORD>(16 + i))),
                  i);
    EXPECT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(combo->GetItemImage(1), 1);
    // An index past the end gives -1.
    EXPECT_EQ(combo->GetItemImage(5), -1);
    EXPECT_EQ(combo->GetItemData(2), static_cast<DWORD_PTR>(MAKELONG(18, 18)));
    auto* q = static_cast<QComboBox*>(combo->GetWidget());
    // The centre pixel of item 2's icon is the third strip colour, so image index 2 maps to the
    // third image.
    EXPECT_EQ(q->itemIcon(2).pixmap(16, 16).toImage().pixel(8, 8), 0xFF0000FFu);
    EXPECT_EQ(combo->GetCurSel(), CB_ERR);  // inserting selects nothing
}

}  // namespace
