#include "platform/ui/windows/focus.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <vector>

#ifdef CORVANE_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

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

#ifdef CORVANE_HAVE_XCB
xcb_connection_t* XConnection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
#endif

// The program's shown top-level window that has the desktop's keyboard
// focus; null where no such window has it (or there is no X server).
QWidget* DesktopFocusWindow() {
#ifdef CORVANE_HAVE_XCB
    xcb_connection_t* c = XConnection();
    if (!c) return nullptr;
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t focus = reply ? reply->focus : static_cast<xcb_window_t>(XCB_NONE);
    free(reply);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowHandle() &&
            static_cast<xcb_window_t>(top->winId()) == focus)
            return top;
#endif
    return nullptr;
}

// The desktop's focus is on no application's window: none, the root, the
// window manager's own window or a frame it drew, or a window of this
// program that is hidden. False where that cannot be told (no X server, or
// a window manager that lists no client windows).
bool DesktopFocusIsNobodys() {
#ifdef CORVANE_HAVE_XCB
    xcb_connection_t* c = XConnection();
    if (!c) return false;
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t focus = reply ? reply->focus : static_cast<xcb_window_t>(XCB_NONE);
    free(reply);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return false;
    if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus == screen->root)
        return true;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() && static_cast<xcb_window_t>(top->winId()) == focus)
            return !top->isVisible();
    static const char kClientList[] = "_NET_CLIENT_LIST";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, sizeof kClientList - 1, kClientList), nullptr);
    const xcb_atom_t list = atom ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    free(atom);
    if (list == XCB_ATOM_NONE) return false;
    std::vector<xcb_window_t> clients;
    if (xcb_get_property_reply_t* p = xcb_get_property_reply(
            c, xcb_get_property(c, 0, screen->root, list, XCB_ATOM_WINDOW, 0, 4096), nullptr)) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(p));
        clients.assign(ids, ids + xcb_get_property_value_length(p) / 4);
        free(p);
    }
    if (clients.empty()) return false;
    // A client window, or a window inside one, is that application's.
    xcb_window_t w = focus;
    for (int depth = 0; depth < 32 && w != XCB_NONE && w != screen->root; ++depth) {
        if (std::find(clients.begin(), clients.end(), w) != clients.end()) return false;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!tree) return false;
        w = tree->parent;
        free(tree);
    }
    return true;
#else
    return false;
#endif
}

// Gives the desktop's focus to the program's shown window top directly, as
// well as asking the window manager to activate it.
void SetDesktopFocus(QWidget* top) {
    top->activateWindow();
#ifdef CORVANE_HAVE_XCB
    if (xcb_connection_t* c = XConnection()) {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(top->winId()),
                            XCB_CURRENT_TIME);
        xcb_flush(c);
    }
#endif
}

// The desktop has its focus on top while Qt holds no shown window active
// (it took a late activation of a window hidden meanwhile): an activation
// request would change nothing the X server reports, so the focus is moved
// off and back, and the X server tells Qt where it is.
void ReassertDesktopFocus(QWidget* top) {
#ifdef CORVANE_HAVE_XCB
    xcb_connection_t* c = XConnection();
    if (!c) return;
    const auto id = static_cast<xcb_window_t>(top->winId());
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT,
                        XCB_CURRENT_TIME);
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    xcb_flush(c);
#else
    (void)top;
#endif
}

// Tells when one of the program's windows is shown, and when the program
// hides one (menus and tips aside), whether or not it ever had the focus: a
// wait window the desktop never activated counts too.
class CShowWatch : public QObject {
public:
    CShowWatch(std::function<void()> shown, std::function<void()> hidden)
        : m_shown(std::move(shown)), m_hidden(std::move(hidden)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if ((e->type() == QEvent::Show || (e->type() == QEvent::Hide && !e->spontaneous())) &&
            o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
                (e->type() == QEvent::Show ? m_shown : m_hidden)();
        }
        return false;
    }

private:
    std::function<void()> m_shown;
    std::function<void()> m_hidden;
};

// Follows Qt's focus changes and keeps the last widget that took the focus
// and was no menu.
class CFocusTracker : public QObject {
public:
    CFocusTracker() {
        auto* shows = new CShowWatch([this] { m_shown.start(); }, [this] { m_closed.start(); });
        shows->setParent(this);
        qApp->installEventFilter(shows);
        QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && !IsMenu(now)) m_pLast = now;
            if (now) m_pPending = nullptr;
            if (auto* bar = qobject_cast<QMenuBar*>(now)) bar->installEventFilter(this);
        });
        if (QWidget* now = QApplication::focusWidget(); now && !IsMenu(now)) m_pLast = now;
        // A window asks the desktop for activation as it shows; the answer
        // may come after it was hidden again (a wait window that flashed, a
        // box answered at once), and Qt then takes the hidden window for
        // its active one, or none, while the desktop's focus stays on the
        // window the user sees. Activation goes back to that one.
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
            if (w && w->isVisible()) {
                m_reasserted.invalidate();
                m_pPending = nullptr;
                if (QWidget* top = TopOf(w); top && !IsMenu(top)) Activated(top);
                connect(w, &QWindow::visibleChanged, this, &CFocusTracker::OnVisibleChanged,
                        Qt::UniqueConnection);
                return;
            }
            QueueHandBack();
        });
    }
    QWidget* Last() const { return m_pLast; }

    // The control given the focus as a modal run, box or wait ended, while
    // its window's activation is still on its way: the focus in the
    // meantime, so a command given then is judged by it.
    void SetPending(QWidget* w) { m_pPending = w; }
    QWidget* Pending() const { return CanTakeFocus(m_pPending) ? m_pPending.data() : nullptr; }

    // The window that is to be active while Qt holds a hidden one active:
    // the modal window on top, else the last visible one that was active.
    QWidget* VisibleOwner() const {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) return modal;
        for (auto it = m_activated.rbegin(); it != m_activated.rend(); ++it)
            if (*it && (*it)->isVisible()) return *it;
        return nullptr;
    }

protected:
    // A menu bar opened again by Alt+letter while in its keyboard mode takes
    // itself for the widget to return to, and keeps the focus when it is
    // left: once no menu is open any more, the focus goes back.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress)
            QTimer::singleShot(
                0, this, [this, bar = QPointer<QMenuBar>(qobject_cast<QMenuBar*>(o))] {
                    if (!bar || !bar->hasFocus() || bar->activeAction() ||
                        QApplication::activePopupWidget())
                        return;
                    if (m_pLast && m_pLast->window() == bar->window() && CanTakeFocus(m_pLast))
                        m_pLast->setFocus(Qt::MenuBarFocusReason);
                });
        return false;
    }

private:
    static QWidget* TopOf(QWindow* w) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == w) return top;
        return nullptr;
    }
    // The windows in the order they were last active, the latest last.
    void Activated(QWidget* top) {
        std::erase_if(m_activated, [top](const QPointer<QWidget>& w) { return !w || w == top; });
        m_activated.emplace_back(top);
    }
    void OnVisibleChanged(bool visible) {
        if (visible) {
            m_shown.start();
            return;
        }
        m_closed.start();
        if (sender() == QGuiApplication::focusWindow()) QueueHandBack();
    }
    void QueueHandBack() {
        QTimer::singleShot(0, this, [this] { HandBack(); });
    }
    void HandBack() {
        QWindow* focus = QGuiApplication::focusWindow();
        if (focus && focus->isVisible()) return;
        if (QWidget* onTop = DesktopFocusWindow()) {
            // A modal window shown meanwhile is the one to be active: the
            // desktop's focus is on a window it blocks only on its way to
            // it. Taking the focus back there would take it from the new
            // window as the desktop gives it, and leave it on the blocked one.
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible() && modal != onTop) {
                modal->activateWindow();
                return;
            }
            // Once until Qt has a shown window active again: the focus
            // events it brings are on their way.
            if (m_reasserted.isValid() && m_reasserted.elapsed() < 500) return;
            m_reasserted.start();
            ReassertDesktopFocus(onTop);
            return;
        }
        // A hidden window took the activation meant for the one on top.
        if (focus) {
            if (QWidget* to = VisibleOwner()) to->activateWindow();
            return;
        }
        // None of the program's windows is active just after one of them
        // went. The desktop may have put its focus on no application's
        // window (its own, a frame, the root), where keys reach nobody: the
        // window on top takes it. On another application's window it stays.
        if (!m_closed.isValid() || m_closed.elapsed() > kClosedHandBackMs) return;
        // A window shown since is the desktop's to activate: the focus it
        // passes through on the way is not to be taken back from it.
        if (m_shown.isValid() && m_shown.elapsed() < m_closed.elapsed()) return;
        if (DesktopFocusIsNobodys()) {
            if (QWidget* to = VisibleOwner(); to && !to->isMinimized()) SetDesktopFocus(to);
            return;
        }
        // The desktop may not have moved its focus yet.
        QTimer::singleShot(kClosedRetryMs, this, [this] { HandBack(); });
    }

    static constexpr qint64 kClosedHandBackMs = 2000;
    static constexpr int kClosedRetryMs = 100;

    QPointer<QWidget> m_pLast;
    QPointer<QWidget> m_pPending;
    std::vector<QPointer<QWidget>> m_activated;
    QElapsedTimer m_reasserted;
    QElapsedTimer m_closed;  // since a window of the program was last hidden
    QElapsedTimer m_shown;   // since one was last shown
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
    // A hidden window's control is nobody's focus: the window on top is the
    // one the user works in, and its activation is on its way back.
    if (f && !f->window()->isVisible()) {
        if (QWidget* pending = tracker ? tracker->Pending() : nullptr) return pending;
        QWidget* owner = tracker ? tracker->VisibleOwner() : nullptr;
        return owner ? LastFocusIn(owner) : nullptr;
    }
    if (!f && !QApplication::activeWindow())
        if (QWidget* pending = tracker ? tracker->Pending() : nullptr) return pending;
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
    CFocusTracker* tracker = Tracker();
    QWidget* top = w->window();
    if (w == top) {
        QWidget* last = LastFocusIn(top);
        if (CanTakeFocus(last)) w = last;
    }
    if (top->isVisible() && !top->isActiveWindow()) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == top) {
            top->activateWindow();
            if (tracker) tracker->SetPending(w);
        }
    }
    w->setFocus(Qt::OtherFocusReason);
}

void BringToFront(QWidget* w) {
    if (!w) return;
    w->raise();
    w->activateWindow();
}

QWidget* ActiveModalWindow() {
    return QApplication::activeModalWidget();
}

void SetWindowModal(QWidget* w, bool modal) {
    if (w) w->setWindowModality(modal ? Qt::WindowModal : Qt::NonModal);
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
