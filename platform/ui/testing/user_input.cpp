/*
 * Drives controls under test the way a user's mouse and keyboard would. Each helper finds where
 * the target is drawn: it shows the window if needed, scrolls the row or item into view and reads
 * its rectangle. It then sends press and release events through QTest at that point, usually to
 * the list's viewport. Private helpers turn a control wrapper into its Qt widget and a row or item
 * index into a point, and the public calls combine them.
 */
#include "platform/ui/testing/user_input.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QWindow>

#include "platform/ui/controls/check_list_box.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/list_ctrl.h"

namespace uiinput {

namespace {

// Shows the top-level window of w when it is hidden, so layout has given rows and items their
// rectangles before anything measures them; a null w does nothing.
void Shown(QWidget* w) {
    QWidget* top = w ? w->window() : nullptr;
    if (top && !top->isVisible()) top->show();
}

// Null when the list's widget is not a QListWidget; otherwise its window is shown as a side
// effect.
QListWidget* ListOf(CListBox& list) {
    auto* l = qobject_cast<QListWidget*>(list.GetWidget());
    Shown(l);
    return l;
}

// Scrolls before measuring because visualItemRect is in viewport coordinates, and a row outside
// the scrolled area has a rectangle outside the viewport; a missing list or row gives the null
// point (0,0).
QPoint RowCentre(QListWidget* l, int row) {
    QListWidgetItem* item = l ? l->item(row) : nullptr;
    if (!item) return {};
    l->scrollToItem(item);
    return l->visualItemRect(item).center();
}

// The label rectangle's centre, in the coordinates of the list's viewport, which is why callers
// click GetViewport() and not the control itself.
QPoint ItemCentre(CListCtrl& list, int item) {
    Shown(list.GetWidget());
    list.EnsureVisible(item, FALSE);
    QRect r;
    list.GetItemRect(item, &r, LVIR_LABEL);
    return r.center();
}

}  // namespace

// Polls the event loop until the application's focus window is this window or QTest's wait times
// out; false also when the window has no native handle yet.
bool Activate(QWidget* w) {
    QWidget* top = w ? w->window() : nullptr;
    if (!top) return false;
    Shown(top);
    QWindow* handle = top->windowHandle();
    if (!handle) return false;
    handle->requestActivate();
    return QTest::qWaitFor([handle] { return QGuiApplication::focusWindow() == handle; });
}

void Click(QWidget* w, QPoint p) {
    if (!w) return;
    QTest::mouseClick(w, Qt::LeftButton, {}, p);
}

// QTest's click gives the first press and release; the double-click event is built here and sent
// between the second press and its release. Its global position comes from mapToGlobal of the same
// point.
void DoubleClick(QWidget* w, QPoint p) {
    if (!w) return;
    QTest::mouseClick(w, Qt::LeftButton, {}, p);
    QTest::mousePress(w, Qt::LeftButton, {}, p);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(p), w->mapToGlobal(QPointF(p)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &dbl);
    QTest::mouseRelease(w, Qt::LeftButton, {}, p);
}

void ClickRow(CListBox& list, int row) {
    QListWidget* l = ListOf(list);
    if (l) Click(l->viewport(), RowCentre(l, row));
}

void DoubleClickRow(CListBox& list, int row) {
    QListWidget* l = ListOf(list);
    if (l) DoubleClick(l->viewport(), RowCentre(l, row));
}

// Builds a style option like the one the view paints a checkable item with, so subElementRect
// returns the check indicator's rectangle where this style actually draws it; a missing list or
// row sends nothing.
void ClickCheckBox(CCheckListBox& list, int row) {
    QListWidget* l = ListOf(list);
    QListWidgetItem* item = l ? l->item(row) : nullptr;
    if (!item) return;
    l->scrollToItem(item);
    QStyleOptionViewItem opt;
    opt.initFrom(l);
    opt.rect = l->visualItemRect(item);
    opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    opt.text = item->text();
    const QRect box = l->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, l);
    Click(l->viewport(), box.center());
}

void ClickItem(CListCtrl& list, int item) {
    const QPoint p = ItemCentre(list, item);
    Click(list.GetViewport(), p);
}

void DoubleClickItem(CListCtrl& list, int item) {
    const QPoint p = ItemCentre(list, item);
    DoubleClick(list.GetViewport(), p);
}

// The state image sits left of the icon: the click lands 8 pixels left of the icon's left edge at
// its vertical middle, e.g. icon from x=20 gives a click at x=12.
void ClickItemCheck(CListCtrl& list, int item) {
    ItemCentre(list, item);  // shown and scrolled to
    QRect icon;
    list.GetItemRect(item, &icon, LVIR_ICON);
    Click(list.GetViewport(), QPoint(icon.left() - 8, icon.center().y()));
}

// GetItemRect with TRUE gives the text-only rectangle, so the click lands on the label.
void ClickTreeItem(CTreeCtrl& tree, HTREEITEM item) {
    Shown(tree.GetWidget());
    tree.EnsureVisible(item);
    QRect r;
    tree.GetItemRect(item, &r, TRUE);
    Click(tree.GetViewport(), r.center());
}

void ClickButton(CWnd& button) {
    auto* b = qobject_cast<QAbstractButton*>(button.GetWidget());
    if (!b) return;
    Shown(b);
    // The indicator of a check box or radio button, the middle of a push button.
    const bool indicator = b->isCheckable() && !qobject_cast<QPushButton*>(b);
    Click(b, indicator ? QPoint(b->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2 + 1,
                                b->height() / 2)
                       : b->rect().center());
}

// The click gives the edit the focus, and Ctrl+A selects everything so the typed keys replace the
// old text.
void Retype(CWnd& edit, const std::string& text) {
    QWidget* w = edit.GetWidget();
    if (!w) return;
    Shown(w);
    Click(w, w->rect().center());
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, QString::fromStdString(text));
}

// An out-of-range index or a non-combo widget sends nothing; the first click is on the closed
// combo to open its list.
void ChooseComboItem(CComboBox& combo, int item) {
    auto* c = qobject_cast<QComboBox*>(combo.GetWidget());
    if (!c || item < 0 || item >= c->count()) return;
    Shown(c);
    Click(c, c->rect().center());
    QAbstractItemView* view = c->view();
    if (!view->isVisible()) return;  // nothing opened: nothing to choose
    const QModelIndex index = view->model()->index(item, c->modelColumn(), c->rootModelIndex());
    QApplication::processEvents();  // the list lays its items out once shown
    view->scrollTo(index);
    QApplication::processEvents();
    QWidget* viewport = view->viewport();
    // An item can be drawn wider than a narrow list: its visible part.
    const QRect shown = view->visualRect(index).intersected(viewport->rect());
    const QPoint p = shown.center();
    if (shown.isEmpty()) return;  // not in the list
    // The pointer travels to the item first: the list takes a release only
    // after the pointer moved off the click that opened it, and a list that
    // opened over the combo may hold the item right under that click. It
    // comes along the item's own row, which makes no other item current.
    const QPoint opened = viewport->mapFromGlobal(c->mapToGlobal(c->rect().center()));
    // The pointer first goes to the end of the item's row that lies away from the opening click.
    // Opening click at x=50 and item spanning 10..110 (centre 60) gives x=109, at the item's own
    // y.
    const QPoint away(opened.x() < shown.center().x() ? shown.right() - 1 : shown.left() + 1,
                      p.y());
    for (const QPoint& at : {away, p}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), viewport->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    Click(viewport, p);
}

// ASCII characters go through keyClick, which maps them to key codes; any other character is sent
// as Key_unknown carrying the character as its text.
void TypeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

}  // namespace uiinput
