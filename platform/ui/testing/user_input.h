#pragma once
// Test support (library corvane_ui_testing): a user's mouse on the controls.
// Each call sends the events a window system delivers for the action, to the
// point where the item is drawn, so what follows is what a click causes and
// not what the program's own calls cause:
//
//   uiinput::ClickRow(*dlg.GetListBox(1007), 1);       // selects, LBN_SELCHANGE
//   uiinput::ClickCheckBox(*checks, 2);                 // toggles, CLBN_CHKCHANGE
//   uiinput::ClickItem(*list, 0);                       // LVN_ITEMCHANGED, NM_CLICK
//   uiinput::ChooseComboItem(*dlg.GetComboBox(3439), 2); // opens, picks, CBN_SELCHANGE
//
// A window not yet shown is shown first, so its items have their places.

#include <string>

#include "platform/ui/controls/tree_ctrl.h"

class CCheckListBox;
class CComboBox;
class CListBox;
class CListCtrl;
class CWnd;
class QPoint;
class QString;
class QWidget;

namespace uiinput {

// Shows w's window and makes it the active one, as a window manager does for
// the window that comes up (a dialog's owner being active is not enough for
// the offscreen platform); false when it did not become active.
bool Activate(QWidget* w);

void Click(QWidget* w, QPoint p);
// Press, release, press, double click, release: the second press comes first.
void DoubleClick(QWidget* w, QPoint p);

void ClickRow(CListBox& list, int row);
void DoubleClickRow(CListBox& list, int row);
// On the item's check box, where the style draws it.
void ClickCheckBox(CCheckListBox& list, int row);
void ClickItem(CListCtrl& list, int item);
void DoubleClickItem(CListCtrl& list, int item);
// On the item's state image (its check box), left of its icon.
void ClickItemCheck(CListCtrl& list, int item);
void ClickTreeItem(CTreeCtrl& tree, HTREEITEM item);
// A button, check box or radio button, on its indicator or text.
void ClickButton(CWnd& button);
// A click on a drop-down list opens it; a click on the item chooses it.
void ChooseComboItem(CComboBox& combo, int item);
// An edit's whole text replaced as a user does it: a click into it, Ctrl+A,
// then the text typed key by key.
void Retype(CWnd& edit, const std::string& text);
// A key press and release per character, each carrying its text, as a
// keyboard whose layout has the letter sends it (QTest::keyClicks knows
// ASCII only).
void TypeText(QWidget* w, const QString& text);

}  // namespace uiinput
