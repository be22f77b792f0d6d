/*
 * Builds the frame's top-level widget and routes its life cycle through the frame's message
 * procedure. Create makes a CFrameWidget whose close box turns into WM_CLOSE, gives it a vertical
 * layout with no margins, and moves the starting rectangle so that some screen shows its title
 * bar. SetTopBar, SetClient and SetStatusBar then fill that layout from top to bottom. WindowProc
 * counts its nesting in m_nInProc, so a DestroyWindow reached from inside a message, such as the
 * close box's, hides the widget at once but deletes it later. The command manager is made first
 * and reset first, and it learns of the status bar as the bar is attached and removed.
 */
#include "platform/ui/windows/frame_wnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

#include "platform/core/message_queue.h"
#include "platform/ui/bars/status_bar.h"

namespace {

// The frame's window: its close box becomes WM_CLOSE to the frame.
class CFrameWidget : public QWidget {
public:
    explicit CFrameWidget(HWND hFrame) : m_hFrame(hFrame) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore();  // the frame decides, in OnClose
        // This goes through the frame's WindowProc, so m_nInProc is above zero while OnClose runs,
        // and a DestroyWindow called from there defers the delete.
        SendMessage(m_hFrame, WM_CLOSE, 0, 0);
    }

private:
    HWND m_hFrame;
};

// What of its title bar must show for a user to grab a window.
constexpr int kGripWidth = 100;

// The primary screen comes first because KeepTitleBarReachable falls back to areas.front() when
// the window overlaps no area.
std::vector<QRect> AvailableAreas() {
    std::vector<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        areas.push_back(primary->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas.push_back(screen->availableGeometry());
    return areas;
}

}  // namespace

// Example: client rect (50, 3000, 800x600), titleHeight 30, one area (0, 0, 1920x1040). The title
// strip at y 2970..2999 misses the area, so the rect is moved. The size stays 800x600, and left =
// clamp(50, 0, 1120) = 50. Top = clamp(3000, 30, max(30, 440)) = 440, which gives (50, 440,
// 800x600).
QRect KeepTitleBarReachable(const QRect& rect, const std::vector<QRect>& areas, int titleHeight) {
    if (areas.empty() || !rect.isValid()) return rect;
    const QRect title(rect.left(), rect.top() - titleHeight, rect.width(), titleHeight);
    // A window narrower than 100 pixels only needs its whole width shown.
    const int grip = std::min(kGripWidth, rect.width());
    for (const QRect& area : areas) {
        const QRect shown = area.intersected(title);
        // A single area must show both the full strip height and the grip width. A title split
        // across two screens does not count as reachable.
        if (shown.height() >= titleHeight && shown.width() >= grip) return rect;
    }
    const QRect outer = rect.adjusted(0, -titleHeight, 0, 0);
    const QRect* best = &areas.front();
    // Because most starts at 0, an area replaces the first one only when it overlaps by a positive
    // amount. With no overlap, the primary area is used.
    long long most = 0;
    for (const QRect& area : areas) {
        const QRect common = area.intersected(outer);
        // The 1LL keeps the product in 64 bits so a large rectangle cannot overflow int.
        const long long size = common.isEmpty() ? 0 : 1LL * common.width() * common.height();
        if (size > most) {
            most = size;
            best = &area;
        }
    }
    const QRect& area = *best;
    // The height leaves titleHeight for the bar above it. max(1, …) keeps the height positive on
    // an area shorter than the title bar.
    const QSize size(std::min(rect.width(), area.width()),
                     std::min(rect.height(), std::max(1, area.height() - titleHeight)));
    // right() + 1 is the area's exclusive edge. The upper bound never falls below area.left()
    // because size.width() is at most area.width().
    const int left = std::clamp(rect.left(), area.left(), area.right() + 1 - size.width());
    // The lower bound keeps the title bar inside the area. The max keeps the upper bound at or
    // above it, which std::clamp requires.
    const int top =
        std::clamp(rect.top(), area.top() + titleHeight,
                   std::max(area.top() + titleHeight, area.bottom() + 1 - size.height()));
    return QRect(QPoint(left, top), size);
}

// Prompts reach SetMessageText, which does nothing until SetStatusBar has run.
CFrameWnd::CFrameWnd() : m_pCommands(std::make_unique<CCommandManager>(this)) {
    m_pCommands->SetMessageSink([this](const std::string& text) { SetMessageText(text); });
}

CFrameWnd::~CFrameWnd() {
    // With the manager reset first, DestroyWindow skips RemoveStatusBar because m_pCommands is
    // then null.
    m_pCommands.reset();
    DestroyWindow();
}

BOOL CFrameWnd::Create(const std::string& title, const QRect& rect) {
    // A second Create, or one made under a plain QCoreApplication, fails because widgets need a
    // QApplication.
    if (GetWidget() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return FALSE;
    auto* w = new CFrameWidget(GetSafeHwnd());
    w->setWindowTitle(QString::fromStdString(title));
    m_pLayout = new QVBoxLayout(w);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    // The default QRect() is invalid, so the window keeps Qt's own placement.
    if (rect.isValid())
        w->setGeometry(KeepTitleBarReachable(rect, AvailableAreas(),
                                             w->style()->pixelMetric(QStyle::PM_TitleBarHeight)));
    // OnCreate runs with the widget attached and the layout already set, so an override can add
    // the bars and the client.
    AttachWidget(w, 0, nullptr);
    if (OnCreate() == -1) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::DestroyWindow() {
    QWidget* w = GetWidget();
    if (!w) return FALSE;
    if (m_pCommands && m_pStatus) m_pCommands->RemoveStatusBar(m_pStatus);
    DetachWidget();
    m_pLayout = nullptr;
    m_pTop = m_pClient = nullptr;
    m_pStatus = nullptr;
    // The window is hidden right away even when the delete is deferred. Bars and the client were
    // reparented to it, so they go with it.
    w->hide();
    // Deleting the widget inside its own closeEvent would return Qt into a freed object.
    if (m_nInProc > 0)
        w->deleteLater();  // the close box's event is still on the stack
    else
        delete w;
    return TRUE;
}

int CFrameWnd::OnCreate() {
    return 0;
}

void CFrameWnd::SetTopBar(QWidget* bar) {
    if (!m_pLayout || !bar) return;
    bar->setParent(GetWidget());
    // Index 0 keeps the bar on top even when the client was set first.
    m_pLayout->insertWidget(0, bar);
    m_pTop = bar;
}

void CFrameWnd::SetClient(QWidget* client) {
    if (!m_pLayout || !client) return;
    client->setParent(GetWidget());
    // Stretch 1 gives the client all spare height, so the bars keep their natural size.
    m_pLayout->insertWidget(m_pTop ? 1 : 0, client, 1);
    m_pClient = client;
}

void CFrameWnd::SetStatusBar(CStatusBar* bar) {
    if (!m_pLayout || !bar || !bar->GetWidget()) return;
    bar->GetWidget()->setParent(GetWidget());
    m_pLayout->addWidget(bar->GetWidget());
    bar->GetWidget()->show();
    m_pStatus = bar;
    // The manager needs the bar to route prompts and status panes.
    if (m_pCommands) m_pCommands->AddStatusBar(bar);
}

void CFrameWnd::SetMessageText(const std::string& text) {
    if (m_pStatus) m_pStatus->SetMessageText(text);
}

QRect CFrameWnd::GetNormalRect() const {
    QWidget* w = GetWidget();
    if (!w) return {};
    // normalGeometry is the restore rectangle while the window is maximised or minimised; geometry
    // would be the current one.
    return w->isMaximized() || w->isMinimized() ? w->normalGeometry() : w->geometry();
}

void CFrameWnd::SetNormalRect(const QRect& rect) {
    if (QWidget* w = GetWidget(); w && rect.isValid()) w->setGeometry(rect);
}

BOOL CFrameWnd::IsIconic() const {
    QWidget* w = GetWidget();
    return w && w->isMinimized();
}

void CFrameWnd::ActivateFrame() {
    QWidget* w = GetWidget();
    if (!w) return;
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    w->activateWindow();
}

BOOL CFrameWnd::SetIcon(const QIcon& icon) {
    QWidget* w = GetWidget();
    // Icons that share data have the same cache key, so setting such an icon again replaces
    // nothing.
    if (!w || icon.cacheKey() == m_iconKey) return FALSE;
    m_iconKey = icon.cacheKey();
    w->setWindowIcon(icon);
    return TRUE;
}

void CFrameWnd::SetAppStartingCursor(BOOL bOn) {
    QWidget* w = GetWidget();
    // The state is stored even without a widget, so HasAppStartingCursor reports what was asked.
    m_bAppStarting = bOn != FALSE;
    if (!w) return;
    if (m_bAppStarting)
        w->setCursor(Qt::BusyCursor);
    else
        w->unsetCursor();
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // RAII keeps m_nInProc right even when a handler exits early or throws. DestroyWindow reads
    // it.
    struct Depth {
        int& n;
        explicit Depth(int& d) : n(d) { ++n; }
        ~Depth() { --n; }
    } depth(m_nInProc);
    switch (message) {
        case WM_COMMAND:
            OnCommand(wParam, lParam);
            return 0;
        case WM_CLOSE:
            OnClose();
            return 0;
        case WM_TIMER:
            OnTimer(static_cast<UINT_PTR>(wParam));
            return 0;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
    }
}

// The default closes without asking. An override can refuse by not calling this.
void CFrameWnd::OnClose() {
    DestroyWindow();
}

BOOL CFrameWnd::OnCommand(WPARAM, LPARAM) {
    return FALSE;
}

void CFrameWnd::OnTimer(UINT_PTR) {}
