#include "platform/ui/testing/user_input.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include "platform/ui/controls/check_list_box.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/list_ctrl.h"

namespace uiinput {

namespace {

void Shown(QWidget* w) {
    QWidget* top = w ? w->window() : nullptr;
    if (top && !top->isVisible()) top->show();
}

QListWidget* ListOf(CListBox& list) {
    auto* l = qobject_cast<QListWidget*>(list.GetWidget());
    Shown(l);
    return l;
}

QPoint RowCentre(QListWidget* l, int row) {
    QListWidgetItem* item = l ? l->item(row) : nullptr;
    if (!item) return {};
    l->scrollToItem(item);
    return l->visualItemRect(item).center();
}

QPoint ItemCentre(CListCtrl& list, int item) {
    Shown(list.GetWidget());
    list.EnsureVisible(item, FALSE);
    QRect r;
    list.GetItemRect(item, &r, LVIR_LABEL);
    return r.center();
}

}  // namespace

void Click(QWidget* w, QPoint p) {
    if (!w) return;
    QTest::mouseClick(w, Qt::LeftButton, {}, p);
}

void DoubleClick(QWidget* w, QPoint p) {
    if (!w) return;
    QTest::mouseClick(w, Qt::LeftButton, {}, p);
    QTest::mousePress(w, Qt::LeftButton, {}, p);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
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

void ClickItemCheck(CListCtrl& list, int item) {
    ItemCentre(list, item);  // shown and scrolled to
    QRect icon;
    list.GetItemRect(item, &icon, LVIR_ICON);
    Click(list.GetViewport(), QPoint(icon.left() - 8, icon.center().y()));
}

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
    Click(b, indicator ? QPoint(b->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2 + 1, b->height() / 2)
                       : b->rect().center());
}

}  // namespace uiinput
