/*
 * Adds a hideable first pane to CSplitterWnd. A filter on the bar between the first two panes
 * passes left-button presses and releases to BarPressed and BarReleased. m_bHidden decides whether
 * RecalcLayout gives column 0 zero width or defers to the base layout. Showing or hiding by drag
 * is reported to the notify window.
 */
#include "platform/ui/bars/splitter_hide_wnd.h"

#include <QEvent>
#include <QMouseEvent>
#include <QSplitter>

#include "platform/core/message_queue.h"
#include "res/message_ids.h"

class CSplitBarFilter : public QObject {
public:
    explicit CSplitBarFilter(CSplitterHideWnd* owner) : m_owner(owner) {}
    // Returns false, so the splitter still receives the events and drags its bar as usual.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            m_owner->BarPressed();
        else if (e->type() == QEvent::MouseButtonRelease &&
                 static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            m_owner->BarReleased();
        return false;
    }

private:
    CSplitterHideWnd* m_owner;
};

CSplitterHideWnd::CSplitterHideWnd() = default;

CSplitterHideWnd::~CSplitterHideWnd() {
    // The filter is created without a Qt parent, so only this destructor frees it.
    delete m_pFilter;
}

QWidget* CSplitterHideWnd::CreateStatic(QWidget* pParent, int nRows, int nCols, UINT nID) {
    QWidget* w = CSplitterWnd::CreateStatic(pParent, nRows, nCols, nID);
    if (!w) return nullptr;
    QSplitter* s = GetSplitter();
    // Children may collapse, except the second; in effect only the first pane can shrink to zero
    // width.
    s->setChildrenCollapsible(true);
    s->setCollapsible(1, false);
    m_pFilter = new CSplitBarFilter(this);
    // Qt's handle 0 is never shown, so handle 1 is the bar between the first two panes.
    s->handle(1)->installEventFilter(m_pFilter);
    return w;
}

QWidget* CSplitterHideWnd::GetSplitBar() const {
    QSplitter* s = GetSplitter();
    return s ? s->handle(1) : nullptr;
}

void CSplitterHideWnd::ShowPane(BOOL bShow) {
    m_bHidden = !bShow;
    RecalcLayout();
}

void CSplitterHideWnd::RecalcLayout() {
    QSplitter* s = GetSplitter();
    if (!s) return;
    if (!m_bHidden) {
        CSplitterWnd::RecalcLayout();
        return;
    }
    // The pane gets nothing; the bar stays at the left edge.
    int total = s->width() > 0 ? s->width() : s->sizeHint().width();
    // With a width of 800 and a 5-pixel handle, the sizes are {0, 795}.
    s->setSizes({0, std::max(0, total - s->handleWidth())});
}

void CSplitterHideWnd::BarPressed() {
    m_bDragging = true;
    // A press while the pane is shown only starts tracking the drag.
    if (!m_bHidden) return;
    // Marks the pane shown without a relayout; the drag itself widens it.
    m_bHidden = FALSE;
    if (m_hNotify) SendMessage(m_hNotify, UM_TREEPANESHOWN, 1, 0);
}

void CSplitterHideWnd::BarReleased() {
    if (!m_bDragging) return;
    m_bDragging = false;
    QSplitter* s = GetSplitter();
    // The bar let go at (or left of) the edge strip: the pane is hidden.
    if (s && !m_bHidden && s->sizes().value(0) <= 0) {
        m_bHidden = TRUE;
        RecalcLayout();
        if (m_hNotify) SendMessage(m_hNotify, UM_TREEPANESHOWN, 0, 0);
    } else if (s && !m_bHidden && !m_panes.empty()) {
        // Keeps the dragged width as the ideal, so the next base RecalcLayout restores it.
        m_panes[0].ideal = s->sizes().value(0);  // the width the user gave it
    }
}
