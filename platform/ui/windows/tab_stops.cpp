#include "platform/ui/windows/tab_stops.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QRadioButton>
#include <QShortcutEvent>
#include <QVariant>
#include <QWidget>
#include <vector>

namespace {

// The checked button of w's exclusive group, when it can take the focus. Qt
// moves the group's tab focus to whichever button last had the focus, so the
// checked one may have lost its own: the group is entered at it all the same.
QWidget* GroupChoice(QWidget* w) {
    auto* radio = qobject_cast<QRadioButton*>(w);
    if (!radio || radio->isChecked()) return w;
    if (QButtonGroup* group = radio->group(); group && group->exclusive()) {
        QAbstractButton* checked = group->checkedButton();
        if (checked && !checked->focusProxy() && checked->focusPolicy() != Qt::NoFocus &&
            checked->isVisibleTo(checked->window()) && checked->isEnabled())
            return checked;
    }
    return w;
}

QWidget* Deepest(QWidget* w) {
    while (w && w->focusProxy()) w = w->focusProxy();
    return w;
}

// Where the label's mnemonic sends the focus, or null.
QWidget* MnemonicTarget(const QLabel* label) {
    return label->isVisible() && label->buddy() ? TabStopFrom(label->buddy()) : nullptr;
}

// Of the window's labels with this mnemonic, the target of the first one
// whose target follows the focus in tab order (round to the first).
QWidget* NextSharingMnemonic(QWidget* window, const QKeySequence& key) {
    std::vector<QWidget*> targets;
    for (QLabel* l : window->findChildren<QLabel*>())
        if (QKeySequence::mnemonic(l->text()) == key)
            if (QWidget* t = MnemonicTarget(l)) targets.push_back(t);
    if (targets.empty()) return nullptr;
    QWidget* focus = window->focusWidget();
    auto isTarget = [&](QWidget* w) {
        for (QWidget* t : targets)
            if (t == w) return true;
        return false;
    };
    // Walk the chain from the focus; without one, from the window's start.
    QWidget* start = focus ? focus : window;
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain())
        if (isTarget(w)) return w;
    return targets.front();
}

class CMnemonicFilter : public QObject {
public:
    explicit CMnemonicFilter(QLabel* label) : QObject(label) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Shortcut) return false;
        auto* label = static_cast<QLabel*>(o);
        if (!label->buddy()) return false;
        auto* se = static_cast<QShortcutEvent*>(e);
        QWidget* target = se->isAmbiguous() ? NextSharingMnemonic(label->window(), se->key())
                                            : MnemonicTarget(label);
        if (target) target->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
};

}  // namespace

bool IsTabStop(const QWidget* w) {
    return w && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           w->isVisibleTo(w->window()) && w->isEnabled();
}

QWidget* FirstTabStop(QWidget* within) {
    if (!within) return nullptr;
    if (IsTabStop(within)) return within;
    QWidget* top = within->window();
    for (QWidget* w = top->nextInFocusChain(); w && w != top; w = w->nextInFocusChain())
        if (within->isAncestorOf(w) && IsTabStop(w) && !w->property(kNotFirstFocus).toBool())
            return GroupChoice(w);
    return nullptr;
}

QWidget* TabStopFrom(QWidget* w) {
    w = Deepest(w);
    if (!w) return nullptr;
    if (IsTabStop(w)) return GroupChoice(w);
    // On past the window's last stop to its first, as Tab goes.
    for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
        if (IsTabStop(n)) return GroupChoice(n);
    return nullptr;
}

void MoveToEndOfTabOrder(QWidget* w) {
    if (!w || w->focusPolicy() == Qt::NoFocus) return;
    QWidget* top = w->window();
    // setTabOrder ignores a first widget that takes no focus.
    QWidget* last = top->previousInFocusChain();
    while (last && last != top && last->focusPolicy() == Qt::NoFocus)
        last = last->previousInFocusChain();
    if (!last || last == top || last == w) return;
    QWidget::setTabOrder(last, w);
}

void FocusNextOnMnemonic(QLabel* label) {
    if (!label) return;
    for (QObject* child : label->children())
        if (dynamic_cast<CMnemonicFilter*>(child)) return;
    label->installEventFilter(new CMnemonicFilter(label));
}
