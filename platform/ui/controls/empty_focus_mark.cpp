/*
 * Draws a focus rectangle over an item view that holds the keyboard focus while it has no rows.
 * Attach puts one filter on both the view and its viewport. For each viewport paint that Shown
 * allows, the filter re-sends the paint so the view draws itself first, then draws the mark on top
 * and consumes the original event. A focus change on the view only asks the viewport to repaint,
 * so the mark comes and goes with the focus.
 */
#include "platform/ui/controls/empty_focus_mark.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionFocusRect>

namespace {

// Lets the view paint its viewport, then draws the mark over it.
class CEmptyFocusFilter : public QObject {
public:
    explicit CEmptyFocusFilter(QAbstractItemView* view)
        : QObject(view), m_view(view), m_viewport(view->viewport()) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Paint:
                // m_bPainting lets the re-sent paint event pass through this same filter; without
                // it the filter would catch its own event again without end.
                if (m_bPainting || watched != m_view->viewport() || !CEmptyFocusMark::Shown(m_view))
                    return false;
                m_bPainting = true;
                // sendEvent delivers the paint at once, through the filters and on to the
                // viewport, so the view's own drawing is finished before Draw paints over it.
                QCoreApplication::sendEvent(watched, e);
                m_bPainting = false;
                Draw();
                return true;
            case QEvent::FocusIn:
            case QEvent::FocusOut:
                // The view repaints its current item only, and there is none.
                // (A view losing the focus may be half destroyed: its own
                // members are not called here.)
                if (watched == m_view && m_viewport) m_viewport->update();
                return false;
            default:
                return false;
        }
    }

private:
    void Draw() const {
        QWidget* vp = m_view->viewport();
        QPainter p(vp);
        QStyleOptionFocusRect opt;
        opt.initFrom(vp);
        // One text line plus 4 pixels: a font 16 pixels high gives a rectangle 20 high, inset 1
        // pixel from the left, top and right edges.
        const int h = m_view->fontMetrics().height() + 4;
        opt.rect = QRect(1, 1, vp->width() - 2, h);
        opt.backgroundColor = vp->palette().color(QPalette::Base);
        m_view->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, m_view);
    }

    QAbstractItemView* m_view;
    // Held as a QPointer because the viewport may already be gone when a focus event arrives
    // during teardown; it then reads null and no update is sent.
    QPointer<QWidget> m_viewport;
    bool m_bPainting = false;
};

}  // namespace

void CEmptyFocusMark::Attach(QAbstractItemView* view) {
    // The filter is a child of the view, so it is deleted with the view and needs no detaching.
    auto* filter = new CEmptyFocusFilter(view);
    view->installEventFilter(filter);
    view->viewport()->installEventFilter(filter);
}

bool CEmptyFocusMark::Shown(const QAbstractItemView* view) {
    const QAbstractItemModel* model = view->model();
    QWidget* window = view->window();
    // A view without a model counts as empty, and only the rows under the view's root index are
    // counted.
    return view->hasFocus() && window && window->testAttribute(Qt::WA_KeyboardFocusChange) &&
           (!model || model->rowCount(view->rootIndex()) == 0);
}
