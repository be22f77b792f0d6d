#include "platform/ui/bars/menu_bar.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include "platform/ui/bars/command_manager.h"

namespace {

// F10 from any control of the bar's window selects the menu bar, and leaves
// it again, as Alt does: Qt's bar knows only Alt, so F10 is handed to it as
// the two events in which it sees an Alt key go down and up.
class CF10Filter : public QObject {
public:
    explicit CF10Filter(QMenuBar* bar) : QObject(bar), m_pBar(bar) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_F10 || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QWidget* window = m_pBar->window();
        if (static_cast<QWidget*>(o)->window() != window || !m_pBar->isVisible() ||
            QApplication::activePopupWidget())
            return false;
        // The state before the key: Qt counts the Alt key's own modifier in.
        QKeyEvent down(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
        QObject* bar = m_pBar;
        bar->eventFilter(window, &down);
        bar->eventFilter(window, &up);
        return true;
    }

private:
    QMenuBar* m_pBar;
};

}  // namespace

QWidget* CMenuBar::Create(QWidget* pParent, UINT nID) {
    if (GetWidget()) return GetWidget();
    auto* bar = new QMenuBar(pParent);
    bar->setNativeMenuBar(false);
    if (qApp) qApp->installEventFilter(new CF10Filter(bar));
    AttachBar(bar, nID);
    return bar;
}

QMenuBar* CMenuBar::GetMenuBar() const {
    return qobject_cast<QMenuBar*>(GetWidget());
}

BOOL CMenuBar::LoadMenu(const CMenu& menu, CCommandManager& cmds) {
    QMenuBar* bar = GetMenuBar();
    if (!bar) return FALSE;
    bar->clear();
    HWND target = cmds.GetTarget() ? cmds.GetTarget()->GetSafeHwnd() : 0;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const CMenu* sub = menu.GetSubMenu(i);
        QString text = QString::fromStdString(menu.GetMenuString(i, MF_BYPOSITION));
        if (!sub) continue;  // the bar holds popups only
        QMenu* q = sub->CreateQMenu(bar, &cmds, target);
        q->setTitle(text);
        bar->addMenu(q);
    }
    return TRUE;
}

QMenu* CMenuBar::GetPopup(int nPos) const {
    QMenuBar* bar = GetMenuBar();
    if (!bar || nPos < 0 || nPos >= bar->actions().size()) return nullptr;
    return bar->actions().at(nPos)->menu();
}
