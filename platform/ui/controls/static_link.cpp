/*
 * Makes a static control act as a link: once its notifications are connected, the widget gets a
 * pointing-hand cursor, a text label becomes an underlined, coloured tab stop, and an event filter
 * on the widget turns a left-button release, or Enter, Return or Space, into Click. Click opens
 * GetLink through ShellOpen, where an empty stored link falls back to the control's window text.
 * The filter also draws a focus rectangle round a focused label once its window shows focus marks.
 */
#include "platform/ui/controls/static_link.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QObject>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "platform/ui/windows/hooks.h"
#include "platform/ui/windows/msgbox.h"
#include "platform/ui/windows/tab_stops.h"

class CStaticLink::ClickFilter : public QObject {
public:
    ClickFilter(CStaticLink& link, QObject* parent) : QObject(parent), m_link(link) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonRelease:
                // Other buttons fall through to the label; a left release is consumed.
                if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
                m_link.Click();
                return true;
            case QEvent::KeyPress: {
                // A link that has the focus opens by Enter or Space, as a click.
                auto* key = static_cast<QKeyEvent*>(event);
                // The keypad flag is masked off so the keypad's Enter counts as a plain key.
                const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
                if (!plain || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter &&
                               key->key() != Qt::Key_Space))
                    break;
                m_link.Click();
                return true;
            }
            case QEvent::Paint:
                return PaintWithMark(static_cast<QWidget*>(watched), event);
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The label paints itself, then the focus mark goes round its text once
    // the window shows focus marks.
    bool PaintWithMark(QWidget* w, QEvent* event) {
        // The flag guards against the re-sent paint below recursing; when it is set, or no mark is
        // due, false lets the paint go on normally.
        if (m_bPainting || !w->hasFocus() ||
            !w->window()->testAttribute(Qt::WA_KeyboardFocusChange))
            return false;
        m_bPainting = true;
        // The label paints itself through this nested send and the mark is drawn over the result;
        // returning true then drops the original event so the label does not paint twice.
        QCoreApplication::sendEvent(w, event);
        m_bPainting = false;
        QPainter p(w);
        QStyleOptionFocusRect opt;
        opt.initFrom(w);
        auto* label = qobject_cast<QLabel*>(w);
        // For a label the mark hugs the text's bounding box, grown by 4 by 2 pixels, placed by the
        // label's alignment and clipped to the widget.
        const QRect text = label ? w->fontMetrics().boundingRect(label->text()) : w->rect();
        opt.rect =
            QStyle::alignedRect(w->layoutDirection(), label ? label->alignment() : Qt::AlignCenter,
                                text.size() + QSize(4, 2), w->rect())
                .intersected(w->rect());
        w->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, w);
        return true;
    }
    CStaticLink& m_link;
    bool m_bPainting = false;
};

CStaticLink::CStaticLink(std::string link) : m_strLink(std::move(link)) {}

CStaticLink::~CStaticLink() {
    // The filter is a child of the widget, which deletes it; it is detached here while the widget
    // still exists so no later event reaches a filter whose link is gone.
    if (m_pFilter && GetWidget()) GetWidget()->removeEventFilter(m_pFilter);
}

std::string CStaticLink::GetLink() const {
    return m_strLink.empty() ? GetWindowText() : m_strLink;
}

BOOL CStaticLink::Click() {
    const std::string link = GetLink();
    if (link.empty()) return FALSE;
    ShellOpen(link);
    return TRUE;
}

void CStaticLink::ConnectNotifications(CDlgNotifier& notifier) {
    CStatic::ConnectNotifications(notifier);
    QWidget* w = GetWidget();
    if (!w) return;
    w->setCursor(Qt::PointingHandCursor);
    // Only a label without a pixmap is styled as a text link; a bitmap link still gets the cursor
    // above and the click filter below.
    if (auto* label = qobject_cast<QLabel*>(w); label && label->pixmap().isNull()) {
        // A text link is a tab stop, as the desktop's links are.
        label->setFocusPolicy(Qt::StrongFocus);
        label->setProperty(kNotFirstFocus, true);
        QFont font = label->font();
        font.setUnderline(true);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 238));
        label->setPalette(palette);
    }
    m_pFilter = new ClickFilter(*this, w);
    w->installEventFilter(m_pFilter);
}
