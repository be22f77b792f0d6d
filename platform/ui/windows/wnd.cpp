#include "platform/ui/windows/wnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/ui/controls/typing_limit.h"
#include "platform/ui/windows/focus.h"
#include "platform/ui/windows/msgbox.h"

namespace {

std::mutex g_handleMu;
std::unordered_map<HWND, CWnd*> g_handles;
std::atomic<CWnd*> g_mainWnd{nullptr};

QString ToQt(const std::string& s) {
    return QString::fromStdString(s);
}

// Windows edit controls keep CR LF line ends; Qt keeps LF.
std::string ToCrLf(const QString& text) {
    std::string in = text.toStdString(), out;
    out.reserve(in.size());
    for (char c : in) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}
QString FromCrLf(const std::string& text) {
    QString s = ToQt(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

// Swallows user input to top-level windows that are disabled, the way a
// window that owns a modal dialog ignores the user while still looking alive.
class CInputBlocker : public QObject {
public:
    void Block(QWidget* w, bool block) {
        if (block) {
            if (m_blocked.insert(w).second)
                QObject::connect(w, &QObject::destroyed, this, [this, w] { m_blocked.erase(w); });
        } else {
            m_blocked.erase(w);
            QObject::disconnect(w, &QObject::destroyed, this, nullptr);
        }
    }
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (m_blocked.empty() || !obj->isWidgetType()) return false;
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Wheel:
            case QEvent::Shortcut:
            case QEvent::ShortcutOverride:
            case QEvent::ContextMenu:
                break;
            case QEvent::Close:
                if (!e->spontaneous()) return false;
                break;
            default:
                return false;
        }
        QWidget* top = static_cast<QWidget*>(obj)->window();
        if (!m_blocked.count(top)) return false;
        if (e->type() == QEvent::Close) e->ignore();
        return true;
    }

private:
    std::unordered_set<QWidget*> m_blocked;
};

// One filter of the kind for the whole application, made at first use.
template <class Filter>
Filter* AppFilter() {
    static QPointer<Filter> filter;
    if (!filter && qApp) {
        filter = new Filter;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
    return filter;
}

CInputBlocker* Blocker() {
    return AppFilter<CInputBlocker>();
}

// Whether the user's last input was a key or the mouse: a window that opens
// then shows its focus mark from the start only for a keyboard user.
class CInputKindTracker : public QObject {
public:
    bool m_bKeyboard = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
            case QEvent::KeyPress:
            case QEvent::ShortcutOverride:
                m_bKeyboard = true;
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                m_bKeyboard = false;
                break;
            default:
                break;
        }
        return false;
    }
};

CInputKindTracker* InputKind() {
    return AppFilter<CInputKindTracker>();
}

// Access keys are shortcuts: an Alt+letter that one of the window's labels,
// buttons or tabs takes never arrives as a key press. One that arrives
// matched none, and a control would type its letter into the value; the
// user hears a beep instead. Menus (popups) read their own letters.
class CStrayAccessKeyFilter : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
        auto* key = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers held = key->modifiers();
        if (!(held & Qt::AltModifier) || (held & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint()) return false;
        if (static_cast<QWidget*>(o)->window()->windowType() == Qt::Popup) return false;
        ::MessageBeep(MB_OK);
        return true;
    }
};

}  // namespace

bool KeyboardInUse() {
    CInputKindTracker* tracker = InputKind();
    return tracker && tracker->m_bKeyboard;
}

CWnd::CWnd() {
    std::lock_guard lock(g_handleMu);
    g_handles[GetSafeHwnd()] = this;
}

CWnd::~CWnd() {
    if (g_mainWnd.load() == this) g_mainWnd.store(nullptr);
    DetachWidget();
    std::lock_guard lock(g_handleMu);
    g_handles.erase(GetSafeHwnd());
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    std::lock_guard lock(g_handleMu);
    auto it = g_handles.find(hWnd);
    return it == g_handles.end() ? nullptr : it->second;
}

void CWnd::AttachWidget(QWidget* widget, int nID, CWnd* pParent) {
    if (widget) {
        TrackFocus();
        InputKind();  // from the first window on, so the key that opens a dialog counts
        AppFilter<CStrayAccessKeyFilter>();
    }
    m_pWidget = widget;
    m_nID = nID;
    m_pParent = pParent;
}

void CWnd::DetachWidget() {
    if (m_bTopDisabled && m_pWidget) {
        if (CInputBlocker* b = Blocker()) b->Block(m_pWidget, false);
    }
    m_bTopDisabled = false;
    m_pWidget = nullptr;
}

void CWnd::ConnectNotifications(CDlgNotifier&) {}

CWnd* CWnd::GetTopLevelParent() {
    CWnd* w = this;
    while (w->m_pParent && !(w->m_pWidget && w->m_pWidget->isWindow())) w = w->m_pParent;
    return w;
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    BOOL was = IsWindowVisible();
    if (!m_pWidget) return was;
    // The program's own choice ends a step aside for a modal dialog.
    m_pWidget->setProperty(kSteppedAside, QVariant());
    switch (nCmdShow) {
        case SW_HIDE:
            m_pWidget->hide();
            break;
        case SW_RESTORE:
            m_pWidget->showNormal();
            break;
        default:
            m_pWidget->show();
            break;
    }
    return was;
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    BOOL wasDisabled = !IsWindowEnabled();
    if (!m_pWidget) return wasDisabled;
    if (m_pWidget->isWindow()) {
        if (m_bTopDisabled == !bEnable) return wasDisabled;
        m_bTopDisabled = !bEnable;
        if (CInputBlocker* b = Blocker()) b->Block(m_pWidget, m_bTopDisabled);
    } else {
        m_pWidget->setEnabled(bEnable != FALSE);
    }
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    if (!m_pWidget) return FALSE;
    if (m_pWidget->isWindow()) return !m_bTopDisabled && m_pWidget->isEnabled();
    return !m_pWidget->testAttribute(Qt::WA_ForceDisabled);
}

BOOL CWnd::IsWindowVisible() const {
    if (!m_pWidget) return FALSE;
    if (m_pWidget->isWindow()) return m_pWidget->isVisible();
    return !m_pWidget->isHidden();
}

void CWnd::SetWindowText(const std::string& text) {
    QWidget* w = m_pWidget;
    if (!w) return;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        CTypingLimit::SetProgramText(e, ToQt(text));
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->setPlainText(FromCrLf(text));
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        t->setPlainText(FromCrLf(text));
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(ToQt(text));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(ToQt(text));
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable()) {
            c->setEditText(ToQt(text));
        } else {
            int i = c->findText(ToQt(text), Qt::MatchFixedString);
            if (i >= 0) c->setCurrentIndex(i);
        }
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        g->setTitle(ToQt(text));
    } else {
        w->setWindowTitle(ToQt(text));
    }
}

std::string CWnd::GetWindowText() const {
    QWidget* w = m_pWidget;
    if (!w) return {};
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return ToCrLf(p->toPlainText());
    if (auto* t = qobject_cast<QTextEdit*>(w)) return ToCrLf(t->toPlainText());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText().toStdString();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title().toStdString();
    return w->windowTitle().toStdString();
}

void CWnd::SetFocus() {
    GiveFocus(m_pWidget);
}

namespace {

// The frame the window manager draws around w's client area. Before w is
// first shown it has none yet: the frame of another window the manager
// decorates stands in for it (they share a theme).
bool FrameKnown(const QWidget* w) {
    const QSize f = w->frameGeometry().size() - w->geometry().size();
    return f.width() > 0 || f.height() > 0;
}

QSize FrameSize(const QWidget* w, const QWidget* over) {
    const QSize own = w->frameGeometry().size() - w->geometry().size();
    if (FrameKnown(w) || (w->windowFlags() & Qt::FramelessWindowHint)) return own;
    auto decorated = [w](const QWidget* o) {
        return o && o != w && o->isWindow() && o->isVisible() && FrameKnown(o);
    };
    if (decorated(over)) return over->frameGeometry().size() - over->geometry().size();
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (top->windowType() != Qt::Popup && top->windowType() != Qt::ToolTip && decorated(top))
            return top->frameGeometry().size() - top->geometry().size();
    return own;
}

// A window centred before it is shown has no final size yet (its layout has
// not run): it is placed when it shows.
class CCentreOnShow : public QObject {
public:
    static constexpr char kName[] = "corvaneCentreOnShow";
    CCentreOnShow(QWidget* w, QWidget* over) : QObject(w), m_over(over) {
        setObjectName(QLatin1String(kName));
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o == parent()) {
            PlaceCentred(static_cast<QWidget*>(o), m_over);
            deleteLater();
            o->removeEventFilter(this);
        }
        return false;
    }

private:
    QPointer<QWidget> m_over;
};

}  // namespace

namespace {

// A window laid out larger than the screen shows its contents in a scroll
// area instead: the layout (and every control in it) moves into the area's
// page, and the window shrinks to the screen.
void ScrollContents(QWidget* w) {
    QLayout* layout = w->layout();
    if (!layout ||
        w->findChild<QScrollArea*>(QLatin1String(kScrolledContents), Qt::FindDirectChildrenOnly))
        return;
    // Moving the controls off the window drops the focus they hold.
    QPointer<QWidget> focus = w->focusWidget();
    auto* page = new QWidget;
    page->setLayout(layout);  // takes the layout and its controls off the window
    auto* area = new QScrollArea(w);
    area->setObjectName(QLatin1String(kScrolledContents));
    area->setFrameShape(QFrame::NoFrame);
    // The area is no stop of its own: the keys stay on the controls (Qt
    // scrolls it to whichever of them takes the focus).
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setWidget(page);
    auto* outer = new QVBoxLayout(w);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    outer->activate();
    if (focus && page->isAncestorOf(focus)) focus->setFocus(Qt::OtherFocusReason);
}

}  // namespace

int TitleBarWidth(const QWidget* w) {
    if (!w || w->windowTitle().isEmpty()) return 0;
    QFont bold = w->font();
    bold.setBold(true);
    // The icon, three buttons and the window manager's padding around them
    // and the title: openbox's default theme cuts a title with less beside it.
    return QFontMetrics(bold).horizontalAdvance(w->windowTitle()) + 140;
}

void PlaceCentred(QWidget* w, QWidget* over) {
    if (!w || !w->isWindow()) return;
    if (over) over = over->window();
    if (over && (over == w || !over->isVisible())) over = nullptr;
    QScreen* screen = over ? over->screen() : w->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize frame = FrameSize(w, over);
    QSize size = w->size();
    const QSize room = area.size() - frame;
    // Wide enough for its title beside the title bar's icon and buttons.
    const int title = TitleBarWidth(w);
    if (title > 0 && size.width() < title && w->maximumWidth() >= title) {
        w->resize(std::min(title, room.width()), size.height());
        size = w->size();
    }
    if (size.width() > room.width() || size.height() > room.height()) {
        if (QLayout* layout = w->layout()) {
            const QSize least = layout->totalMinimumSize();
            if (least.width() > room.width() || least.height() > room.height()) {
                ScrollContents(w);
                // Room for the scroll bars beside what still fits.
                const int bar = w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w);
                size = size.grownBy(QMargins(0, 0, least.height() > room.height() ? bar : 0,
                                             least.width() > room.width() ? bar : 0));
            }
        }
        w->resize(size.boundedTo(room));
        size = w->size();
    }
    const QSize outer = size + frame;
    const QPoint centre = over ? over->frameGeometry().center() : area.center();
    QPoint at = centre - QPoint(outer.width() / 2, outer.height() / 2);
    at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() + 1 - outer.width())));
    at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() + 1 - outer.height())));
    w->move(at);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    QWidget* w = m_pWidget;
    if (!w || !w->isWindow()) return;
    QWidget* owner = nullptr;
    if (pAlternateOwner) owner = pAlternateOwner->GetWidget();
    if (!owner && m_pParent) owner = m_pParent->GetTopLevelParent()->GetWidget();
    if (!owner) owner = w->parentWidget();
    // The last request made before the window shows is the one that counts.
    for (QObject* earlier : w->findChildren<QObject*>(QLatin1String(CCentreOnShow::kName),
                                                      Qt::FindDirectChildrenOnly)) {
        w->removeEventFilter(earlier);
        delete earlier;
    }
    if (w->isVisible())
        PlaceCentred(w, owner);
    else
        new CCentreOnShow(w, owner);
}

void CWnd::UpdateWindow() {
    if (m_pWidget) m_pWidget->repaint();
}

int CWnd::MessageBox(const std::string& text, const std::string& caption, UINT nType) {
    return ::MessageBox(GetSafeHwnd(), text, caption, nType);
}

CWnd* AfxGetMainWnd() {
    return g_mainWnd.load();
}
void AfxSetMainWnd(CWnd* pWnd) {
    g_mainWnd.store(pWnd);
}
