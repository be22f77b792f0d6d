#include "platform/ui/windows/focus.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

namespace {

// A menu bar, a popup menu or any other popup (a combo box's list): what
// Qt gives the focus to while it is open, and the desktop does not.
bool IsMenu(const QWidget* w) {
    if (!w) return false;
    if (qobject_cast<const QMenuBar*>(w) || qobject_cast<const QMenu*>(w)) return true;
    return w->window()->windowType() == Qt::Popup;
}

bool CanTakeFocus(const QWidget* w) {
    return w && w->isVisible() && w->isEnabled();
}

// Follows Qt's focus changes and keeps the last widget that took the focus
// and was no menu.
class CFocusTracker : public QObject {
public:
    CFocusTracker() {
        QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && !IsMenu(now)) m_pLast = now;
            if (auto* bar = qobject_cast<QMenuBar*>(now)) bar->installEventFilter(this);
        });
        if (QWidget* now = QApplication::focusWidget(); now && !IsMenu(now)) m_pLast = now;
    }
    QWidget* Last() const { return m_pLast; }

protected:
    // A menu bar opened again by Alt+letter while in its keyboard mode takes
    // itself for the widget to return to, and keeps the focus when it is
    // left: once no menu is open any more, the focus goes back.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress)
            QTimer::singleShot(0, this, [this, bar = QPointer<QMenuBar>(qobject_cast<QMenuBar*>(o))] {
                if (!bar || !bar->hasFocus() || bar->activeAction() || QApplication::activePopupWidget())
                    return;
                if (m_pLast && m_pLast->window() == bar->window() && CanTakeFocus(m_pLast))
                    m_pLast->setFocus(Qt::MenuBarFocusReason);
            });
        return false;
    }

private:
    QPointer<QWidget> m_pLast;
};

CFocusTracker* Tracker() {
    static QPointer<CFocusTracker> tracker;
    if (!tracker && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        tracker = new CFocusTracker;
        tracker->setParent(qApp);
    }
    return tracker;
}

}  // namespace

void TrackFocus() {
    Tracker();
}

QWidget* GetFocusWidget() {
    CFocusTracker* tracker = Tracker();
    QWidget* f = QApplication::focusWidget();
    if (f && !IsMenu(f)) return f;
    // A menu is open (Qt leaves the focus widget alone for the first popup,
    // but gives it to the menu bar in its keyboard mode).
    if (IsMenu(f) || QApplication::activePopupWidget()) return tracker ? tracker->Last() : nullptr;
    return nullptr;
}

QWidget* LastFocusIn(QWidget* w) {
    if (!w) return nullptr;
    w = w->window();
    QWidget* f = w->focusWidget();
    if (f && !IsMenu(f) && f != w) return f;
    CFocusTracker* tracker = Tracker();
    QWidget* last = tracker ? tracker->Last() : nullptr;
    if (last && last != w && last->window() == w) return last;
    return nullptr;
}

void GiveFocus(QWidget* w) {
    if (!w) return;
    Tracker();
    QWidget* top = w->window();
    if (w == top) {
        QWidget* last = LastFocusIn(top);
        if (CanTakeFocus(last)) w = last;
    }
    if (top->isVisible() && !top->isActiveWindow()) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == top) top->activateWindow();
    }
    w->setFocus(Qt::OtherFocusReason);
}

CFocusKeeper::CFocusKeeper() {
    QWidget* f = GetFocusWidget();
    if (!f) f = QApplication::activeWindow();
    m_pFocus = f;
    if (f) m_pWindow = f->window();
}

void CFocusKeeper::Restore() {
    QWidget* to = m_pFocus;
    // The control went or was hidden meanwhile: its window takes it.
    if (!CanTakeFocus(to)) to = m_pWindow;
    if (!to || !to->window()->isVisible()) return;
    GiveFocus(to);
}
