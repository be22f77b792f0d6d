// Each control kind driven by real input events (clicks on the item's
// rectangle, double clicks, keys), and by the program's own calls: the
// owner receives exactly the notifications the native controls send.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/controls/check_list_box.h"
#include "platform/ui/controls/list_ctrl.h"
#include "platform/ui/controls/tree_ctrl.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "platform/ui/testing/user_input.h"
#include "platform/ui/windows/dialog.h"
#include "platform/ui/windows/dialog_layout.h"

namespace {

// Ids of the dialog's controls. R1, R2 and E1 sit in the "First" frame, R3, R4 and E2 in "Second".
constexpr int IDC_LIST = 1001, IDC_CHECKS = 1002, IDC_VIEW = 1003, IDC_TREE = 1004,
              IDC_COMBO = 1005, IDC_R1 = 1006, IDC_R2 = 1007, IDC_E1 = 1008, IDC_R3 = 1009,
              IDC_R4 = 1010, IDC_E2 = 1011;

// One notification as the owner saw it: the control, the code, and a detail
// (the tree's action, the list view's item with its new selected state).
struct Note {
    int id;
    UINT code;
    // For selection changes of list and combo boxes, the current selection. For TVN_SELCHANGED,
    // the action. For LVN_ITEMCHANGED, item * 10 + 1 if now selected, so 11 is row 1 selected and
    // 0 is row 0 deselected. For NM_CLICK and NM_DBLCLK, the item.
    int detail = 0;
    bool operator==(const Note&) const = default;
};

// Lets gtest print a mismatching note as {id, code, detail}.
std::ostream& operator<<(std::ostream& os, const Note& n) {
    return os << "{" << n.id << ", " << static_cast<int>(n.code) << ", " << n.detail << "}";
}

// A list and a tree that keep where their context menu was asked for.
class CMenuListCtrl : public CListCtrl {
public:
    // Each point OnContextMenu received, in order, so key-driven menus can be checked.
    std::vector<QPoint> m_menus;

protected:
    void OnContextMenu(QPoint point) override { m_menus.push_back(point); }
};

class CMenuTreeCtrl : public CTreeCtrl {
public:
    std::vector<QPoint> m_menus;

protected:
    void OnContextMenu(QPoint point) override { m_menus.push_back(point); }
};

class CInputDlg : public CDialog {
public:
    CInputDlg() : CDialog(4100) {}
    std::vector<Note> m_notes;
    // Taken before each unique_ptr is moved into its row. They then point at controls the rows
    // hold.
    CMenuListCtrl* m_pView = nullptr;
    CMenuTreeCtrl* m_pTree = nullptr;
    bool m_bTakeReturn = false;  // the answer to the list view's NM_RETURN

protected:
    // Rows in order: list, check list, list view, tree, combo, then two radio frames.
    void BuildTemplate() override {
        CDialogRows rows(*this);
        rows.AddList(IDC_LIST, "&List:", 30);
        rows.AddRow(std::make_unique<CCheckListBox>(), IDC_CHECKS, "&Checks:", new QListWidget);
        auto view = std::make_unique<CMenuListCtrl>();
        m_pView = view.get();
        // The view and tree are created on the dialog widget before AddRow takes them, and given a
        // minimum of 40 dialog units in height.
        QWidget* v =
            view->Create(LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, GetWidget(), IDC_VIEW);
        v->setMinimumHeight(DluToPixelsY(40));
        rows.AddRow(std::move(view), IDC_VIEW, "&View:", v);
        auto tree = std::make_unique<CMenuTreeCtrl>();
        m_pTree = tree.get();
        QWidget* t =
            tree->Create(TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS, GetWidget());
        t->setMinimumHeight(DluToPixelsY(40));
        rows.AddRow(std::move(tree), IDC_TREE, "&Tree:", t);
        rows.AddCombo(IDC_COMBO, "C&ombo:");
        // Two frames of two radio buttons each, the second of each on a row
        // with an edit, as the pages lay them out.
        CDialogRows first = rows.AddGroup(-1, "First");
        first.AddRadio(IDC_R1, "One");
        first.AddInline({{IDC_R2, new QRadioButton("Two")}, {IDC_E1, new QLineEdit}});
        CDialogRows second = rows.AddGroup(-1, "Second");
        second.AddRadio(IDC_R3, "Three");
        second.AddInline({{IDC_R4, new QRadioButton("Four")}, {IDC_E2, new QLineEdit}});
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const UINT code = HIWORD(wParam);
        const int id = LOWORD(wParam);
        // A selection notice carries the selection the owner reads at that moment.
        int detail = 0;
        // Reading the selection inside the notice shows whether the control had already updated it
        // when it notified.
        if (code == LBN_SELCHANGE && GetListBox(id)) detail = GetListBox(id)->GetCurSel();
        if (code == CBN_SELCHANGE && GetComboBox(id)) detail = GetComboBox(id)->GetCurSel();
        // Edit focus notices are dropped, as focus moves between controls would otherwise add them
        // to every case.
        if (code != EN_SETFOCUS && code != EN_KILLFOCUS) m_notes.push_back({id, code, detail});
        return CDialog::OnCommand(wParam, lParam);
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        const int id = static_cast<int>(wParam);
        if (hdr->code == TVN_SELCHANGED) {
            m_notes.push_back(
                {id, hdr->code, static_cast<int>(reinterpret_cast<NMTREEVIEW*>(lParam)->action)});
        } else if (hdr->code == LVN_ITEMCHANGED) {
            auto* nm = reinterpret_cast<NMLISTVIEW*>(lParam);
            // Only the selection's changes: focus moves come as their own notices.
            if ((nm->uNewState ^ nm->uOldState) & LVIS_SELECTED)
                m_notes.push_back(
                    {id, hdr->code, nm->iItem * 10 + ((nm->uNewState & LVIS_SELECTED) ? 1 : 0)});
        } else if (hdr->code == NM_CLICK || hdr->code == NM_DBLCLK) {
            m_notes.push_back({id, hdr->code, reinterpret_cast<NMLISTVIEW*>(lParam)->iItem});
        } else if (hdr->code == NM_RETURN) {
            *pResult = m_bTakeReturn;
            return TRUE;
        } else if (hdr->code == TVN_ITEMEXPANDED || hdr->code == NM_SETFOCUS ||
                   hdr->code == LVN_KEYDOWN) {
            // not what this test is about
        } else {
            m_notes.push_back({id, hdr->code});
        }
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
    void OnOK() override {}  // Enter is noted; the dialog stays
};

class InputNotifyTest : public ::testing::Test {
protected:
    // Shown and exposed first, so item rectangles are laid out where the real mouse events land.
    void SetUp() override {
        ASSERT_TRUE(m_dlg.Create());
        m_dlg.GetWidget()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.GetWidget()));
        CListBox* list = m_dlg.GetListBox(IDC_LIST);
        auto* checks = static_cast<CCheckListBox*>(m_dlg.GetDlgItem(IDC_CHECKS));
        CComboBox* combo = m_dlg.GetComboBox(IDC_COMBO);
        for (const char* s : {"alpha", "beta", "gamma"}) {
            list->AddString(s);
            checks->AddString(s);
            combo->AddString(s);
            m_dlg.m_pView->InsertItem(m_dlg.m_pView->GetItemCount(), s);
        }
        m_dlg.m_pView->InsertColumn(0, "Name", LVCFMT_LEFT, 120);
        // Item 1 starts checked, so the check list holds mixed states.
        checks->SetCheck(1, BST_CHECKED);
        m_root = m_dlg.m_pTree->InsertItem("root");
        m_child = m_dlg.m_pTree->InsertItem("child", m_root);
        m_dlg.m_pTree->Expand(m_root, TVE_EXPAND);
        // Filling the controls may notify, so the notes start empty.
        m_dlg.m_notes.clear();
    }
    QListWidget* Widget(int id) {
        return static_cast<QListWidget*>(m_dlg.GetDlgItem(id)->GetWidget());
    }
    // Centre of the row's rectangle in viewport coordinates, where the clicks are sent.
    QPoint RowCentre(int id, int row) {
        QListWidget* l = Widget(id);
        return l->visualItemRect(l->item(row)).center();
    }
    QAbstractItemView* View() { return m_dlg.m_pView->GetCurrentView(); }
    QPoint ViewRow(int row) {
        QRect r;
        m_dlg.m_pView->GetItemRect(row, &r, LVIR_LABEL);
        return r.center();
    }
    QPoint TreeRow(HTREEITEM h) {
        QRect r;
        m_dlg.m_pTree->GetItemRect(h, &r, TRUE);
        return r.center();
    }

    CScriptedUiHooks m_ui;
    CInputDlg m_dlg;
    HTREEITEM m_root = nullptr, m_child = nullptr;
};

TEST_F(InputNotifyTest, UserInputNotifiesAndProgramCallsDoAsTheNativeControls) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<Note> expected;
        std::function<void()> check;
    };
    CListBox* list = m_dlg.GetListBox(IDC_LIST);
    auto* checks = static_cast<CCheckListBox*>(m_dlg.GetDlgItem(IDC_CHECKS));
    CComboBox* combo = m_dlg.GetComboBox(IDC_COMBO);
    auto* comboWidget = static_cast<QComboBox*>(combo->GetWidget());
    // Cases run in order and each starts where the previous left off. The Up key after the click
    // on row 2 selects row 1; the text click leaves item 0 checked from the "program checks" case.
    const std::vector<Case> cases = {
        {"list box: program selects",
         [&] { list->SetCurSel(0); },
         {},
         [&] { EXPECT_EQ(list->GetCurSel(), 0); }},
        {"list box: click",
         [&] {
             QTest::mouseClick(Widget(IDC_LIST)->viewport(), Qt::LeftButton, {},
                               RowCentre(IDC_LIST, 2));
         },
         {{IDC_LIST, LBN_SELCHANGE, 2}},
         [&] { EXPECT_EQ(list->GetCurSel(), 2); }},
        {"list box: arrow key",
         [&] { QTest::keyClick(Widget(IDC_LIST), Qt::Key_Up); },
         {{IDC_LIST, LBN_SELCHANGE, 1}},
         [&] { EXPECT_EQ(list->GetCurSel(), 1); }},
        {"list box: double click",
         [&] { uiinput::DoubleClick(Widget(IDC_LIST)->viewport(), RowCentre(IDC_LIST, 0)); },
         {{IDC_LIST, LBN_SELCHANGE, 0}, {IDC_LIST, LBN_DBLCLK}},
         [&] { EXPECT_EQ(list->GetCurSel(), 0); }},
        {"check list: program checks",
         [&] { checks->SetCheck(0, BST_CHECKED); },
         {},
         [&] { EXPECT_EQ(checks->GetCheck(0), BST_CHECKED); }},
        {"check list: click on an unchecked item's box",
         [&] { uiinput::ClickCheckBox(*checks, 2); },
         {{IDC_CHECKS, CLBN_CHKCHANGE}},
         [&] { EXPECT_EQ(checks->GetCheck(2), BST_CHECKED); }},
        {"check list: click on an item's text selects it",
         [&] {
             QTest::mouseClick(Widget(IDC_CHECKS)->viewport(), Qt::LeftButton, {},
                               RowCentre(IDC_CHECKS, 0));
         },
         {{IDC_CHECKS, LBN_SELCHANGE, 0}},
         [&] { EXPECT_EQ(checks->GetCheck(0), BST_CHECKED); }},
        {"check list: Space on the selected item",
         [&] { QTest::keyClick(Widget(IDC_CHECKS), Qt::Key_Space); },
         {{IDC_CHECKS, CLBN_CHKCHANGE}},
         [&] { EXPECT_EQ(checks->GetCheck(0), BST_UNCHECKED); }},
        {"list view: program selects",
         [&] {
             m_dlg.m_pView->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED,
                                         LVIS_SELECTED | LVIS_FOCUSED);
         },
         {{IDC_VIEW, LVN_ITEMCHANGED, 1}},
         {}},
        {"list view: click",
         [&] { QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, ViewRow(1)); },
         {{IDC_VIEW, LVN_ITEMCHANGED, 11}, {IDC_VIEW, LVN_ITEMCHANGED, 0}, {IDC_VIEW, NM_CLICK, 1}},
         [&] { EXPECT_EQ(m_dlg.m_pView->GetNextItem(-1, LVNI_SELECTED), 1); }},
        {"list view: double click",
         [&] { uiinput::DoubleClick(View()->viewport(), ViewRow(2)); },
         {{IDC_VIEW, LVN_ITEMCHANGED, 21},
          {IDC_VIEW, LVN_ITEMCHANGED, 10},
          {IDC_VIEW, NM_CLICK, 2},
          {IDC_VIEW, NM_DBLCLK, 2}},
         {}},
        {"tree: program selects",
         [&] { m_dlg.m_pTree->SelectItem(m_root); },
         {{IDC_TREE, TVN_SELCHANGED, static_cast<int>(TVC_UNKNOWN)}},
         {}},
        {"tree: click",
         [&] {
             QTest::mouseClick(m_dlg.m_pTree->GetViewport(), Qt::LeftButton, {}, TreeRow(m_child));
         },
         {{IDC_TREE, TVN_SELCHANGED, static_cast<int>(TVC_BYMOUSE)}},
         [&] { EXPECT_EQ(m_dlg.m_pTree->GetSelectedItem(), m_child); }},
        {"tree: arrow key",
         [&] { QTest::keyClick(m_dlg.m_pTree->GetWidget(), Qt::Key_Up); },
         {{IDC_TREE, TVN_SELCHANGED, static_cast<int>(TVC_BYKEYBOARD)}},
         [&] { EXPECT_EQ(m_dlg.m_pTree->GetSelectedItem(), m_root); }},
        {"combo: program selects", [&] { combo->SetCurSel(1); }, {}, {}},
        {"combo: arrow key",
         [&] { QTest::keyClick(comboWidget, Qt::Key_Down); },
         {{IDC_COMBO, CBN_SELCHANGE, 2}},
         [&] { EXPECT_EQ(combo->GetCurSel(), 2); }},
        {"combo: mouse opens the list and picks an item",
         [&] { uiinput::ChooseComboItem(*combo, 0); },
         {{IDC_COMBO, CBN_SELCHANGE, 0}},
         [&] {
             EXPECT_EQ(combo->GetCurSel(), 0);
             EXPECT_FALSE(comboWidget->view()->isVisible());
         }},
    };
    // Notes are cleared before each action, so a case sees only what its own action caused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dlg.m_notes.clear();
        c.act();
        EXPECT_EQ(m_dlg.m_notes, c.expected);
        if (c.check) c.check();
    }
}

TEST_F(InputNotifyTest, CheckListItemsShowTheirBoxFromInsertion) {
    auto* checks = static_cast<CCheckListBox*>(m_dlg.GetDlgItem(IDC_CHECKS));
    // -1 appends after the setup's items.
    checks->InsertString(-1, "added later");
    QListWidget* l = Widget(IDC_CHECKS);
    for (int i = 0; i < l->count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(l->item(i)->flags() & Qt::ItemIsUserCheckable);
        EXPECT_FALSE(l->item(i)->data(Qt::CheckStateRole).isNull());
    }
    EXPECT_TRUE(m_dlg.m_notes.empty());
}

// R1 and R4 are in different frames, so checking one leaves the other. R2's row also holds an
// edit, which does not split its group.
TEST_F(InputNotifyTest, RadioButtonsAreExclusiveWithinTheirGroupOnly) {
    auto click = [&](int id) { uiinput::ClickButton(*m_dlg.GetDlgItem(id)); };
    auto checked = [&] {
        std::vector<int> out;
        for (int id : {IDC_R1, IDC_R2, IDC_R3, IDC_R4})
            if (m_dlg.GetButton(id)->GetCheck() == BST_CHECKED) out.push_back(id);
        return out;
    };
    click(IDC_R1);
    click(IDC_R4);
    EXPECT_EQ(checked(), (std::vector<int>{IDC_R1, IDC_R4}));
    click(IDC_R2);
    click(IDC_R3);
    EXPECT_EQ(checked(), (std::vector<int>{IDC_R2, IDC_R3}));
    EXPECT_EQ(m_dlg.m_notes, (std::vector<Note>{{IDC_R1, BN_CLICKED},
                                                {IDC_R4, BN_CLICKED},
                                                {IDC_R2, BN_CLICKED},
                                                {IDC_R3, BN_CLICKED}}));
    // The program may leave a group with none checked, and notifies nothing.
    m_dlg.GetButton(IDC_R2)->SetCheck(BST_UNCHECKED);
    EXPECT_EQ(checked(), (std::vector<int>{IDC_R3}));
    EXPECT_EQ(m_dlg.m_notes.size(), 4u);
}

TEST_F(InputNotifyTest, KeysDoWhatTheNativeControlsDo) {
    CMenuListCtrl& view = *m_dlg.m_pView;
    CMenuTreeCtrl& tree = *m_dlg.m_pTree;
    // The bottom-left corner of an item's label is where the key-driven context menu is expected.
    auto viewRowCorner = [&](int row) {
        QRect r;
        view.GetItemRect(row, &r, LVIR_LABEL);
        return r.bottomLeft();
    };
    auto treeItemCorner = [&](HTREEITEM h) {
        QRect r;
        tree.GetItemRect(h, &r, TRUE);
        return r.bottomLeft();
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<Note> expected;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"list view: Down with nothing selected selects the focused row",
         [&] {
             // Row 0 is focused but not selected, so Down selects it instead of moving on: detail
             // 1 is row 0 selected.
             view.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);  // as on entry
             QTest::keyClick(View(), Qt::Key_Down);
         },
         {{IDC_VIEW, LVN_ITEMCHANGED, 1}},
         [&] { EXPECT_EQ(view.GetNextItem(-1, LVNI_SELECTED), 0); }},
        {"list view: Down selects the next row",
         [&] {
             view.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
             // The program's selection notifies, so it is cleared before the key.
             m_dlg.m_notes.clear();
             QTest::keyClick(View(), Qt::Key_Down);
         },
         {{IDC_VIEW, LVN_ITEMCHANGED, 11}, {IDC_VIEW, LVN_ITEMCHANGED, 0}},
         [&] { EXPECT_EQ(view.GetNextItem(-1, LVNI_SELECTED), 1); }},
        {"list view: Shift+F10 asks for the menu beside the focused row",
         [&] { QTest::keyClick(View(), Qt::Key_F10, Qt::ShiftModifier); },
         {},
         [&] { EXPECT_EQ(view.m_menus, (std::vector<QPoint>{viewRowCorner(1)})); }},
        {"list view: the Menu key does the same",
         [&] { QTest::keyClick(View(), Qt::Key_Menu); },
         {},
         [&] { EXPECT_EQ(view.m_menus.size(), 2u); }},
        {"list view: Enter that the owner takes presses no button",
         [&] {
             // The owner answers TRUE to NM_RETURN, so nothing is noted.
             m_dlg.m_bTakeReturn = true;
             QTest::keyClick(View(), Qt::Key_Return);
         },
         {},
         {}},
        {"list view: Enter that the owner leaves is the dialog's",
         [&] {
             // Left to the dialog, Enter clicks IDOK, which OnCommand notes.
             m_dlg.m_bTakeReturn = false;
             QTest::keyClick(View(), Qt::Key_Return);
         },
         {{IDOK, BN_CLICKED}},
         {}},
        {"list view without check boxes: Space leaves the check alone",
         [&] { QTest::keyClick(View(), Qt::Key_Space); },
         {},
         [&] { EXPECT_FALSE(view.GetCheck(1)); }},
        {"list view with check boxes: Space flips the focused row's box",
         [&] {
             // Check boxes are switched on at run time. Space then flips only focused row 1,
             // leaving selection and row 0 as they were, and no selection change is noted.
             view.SetExtendedStyle(view.GetExtendedStyle() | LVS_EX_CHECKBOXES);
             QTest::keyClick(View(), Qt::Key_Space);
         },
         {},
         [&] {
             EXPECT_TRUE(view.GetCheck(1));
             EXPECT_FALSE(view.GetCheck(0));
             EXPECT_EQ(view.GetNextItem(-1, LVNI_SELECTED), 1);
         }},
        {"list view with check boxes: Space again clears it",
         [&] { QTest::keyClick(View(), Qt::Key_Space); },
         {},
         [&] { EXPECT_FALSE(view.GetCheck(1)); }},
        {"tree: Shift+F10 asks for the menu beside the selected item",
         [&] {
             // SelectItem notifies, so the notes are cleared before the key.
             tree.SelectItem(m_child);
             m_dlg.m_notes.clear();
             QTest::keyClick(tree.GetWidget(), Qt::Key_F10, Qt::ShiftModifier);
         },
         {},
         [&] { EXPECT_EQ(tree.m_menus, (std::vector<QPoint>{treeItemCorner(m_child)})); }},
        {"tree: Right opens a collapsed item and stays on it",
         [&] {
             tree.SelectItem(m_root);
             // The root is collapsed while selected. Right then expands it without moving the
             // selection, so no TVN_SELCHANGED arrives.
             tree.Expand(m_root, TVE_COLLAPSE);
             m_dlg.m_notes.clear();
             QTest::keyClick(tree.GetWidget(), Qt::Key_Right);
         },
         {},
         [&] {
             EXPECT_TRUE(tree.GetItemState(m_root, TVIS_EXPANDED) & TVIS_EXPANDED);
             EXPECT_EQ(tree.GetSelectedItem(), m_root);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dlg.m_notes.clear();
        c.act();
        EXPECT_EQ(m_dlg.m_notes, c.expected);
        if (c.check) c.check();
    }
}

}  // namespace
