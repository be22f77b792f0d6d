/*
 * Builds a one-row splitter over a QSplitter with a placeholder widget in each column. SetPane
 * replaces a placeholder with a pane's widget. m_panes keeps, per column, the pane and its ideal
 * and minimum widths. RecalcLayout turns those ideals into splitter sizes.
 */
#include "platform/ui/bars/splitter_wnd.h"

#include <QSplitter>

QWidget* CSplitterWnd::CreateStatic(QWidget* pParent, int nRows, int nCols, UINT nID) {
    // Fails for any shape other than one row of at least two columns, and when already created.
    if (GetWidget() || nRows != 1 || nCols < 2) return nullptr;
    auto* s = new QSplitter(Qt::Horizontal, pParent);
    s->setChildrenCollapsible(false);
    m_panes.assign(static_cast<std::size_t>(nCols), Column{});
    for (int i = 0; i < nCols; ++i) s->addWidget(new QWidget(s));  // places until SetPane
    AttachWidget(s, static_cast<int>(nID), nullptr);
    return s;
}

QSplitter* CSplitterWnd::GetSplitter() const {
    return qobject_cast<QSplitter*>(GetWidget());
}

BOOL CSplitterWnd::SetPane(int row, int col, CWnd* pPane) {
    QSplitter* s = GetSplitter();
    if (!s || row != 0 || col < 0 || col >= GetColumnCount() || !pPane || !pPane->GetWidget())
        return FALSE;
    QWidget* old = s->widget(col);
    s->replaceWidget(col, pPane->GetWidget());
    // The old widget is deleted only when it was a placeholder. A widget from an earlier SetPane
    // is left to the pane that owns it.
    if (old && old != pPane->GetWidget() && !m_panes[col].pane) old->deleteLater();
    m_panes[col].pane = pPane;
    return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
    if (row != 0 || col < 0 || col >= GetColumnCount()) return nullptr;
    return m_panes[col].pane;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) {
    if (col < 0 || col >= GetColumnCount()) return;
    m_panes[col].ideal = cxIdeal;
    m_panes[col].min = cxMin;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const {
    QSplitter* s = GetSplitter();
    if (!s || col < 0 || col >= GetColumnCount()) {
        cxCur = cxMin = 0;
        return;
    }
    // value(col) yields 0 when the splitter has fewer sizes than columns.
    cxCur = s->sizes().value(col);
    cxMin = m_panes[col].min;
}

void CSplitterWnd::RecalcLayout() {
    QSplitter* s = GetSplitter();
    if (!s) return;
    // Every column but the last gets its ideal width; the last takes the rest.
    QList<int> sizes;
    // Before the splitter is laid out its width is 0, so its size hint stands in.
    int total = s->width() > 0 ? s->width() : s->sizeHint().width();
    int used = 0;
    for (int i = 0; i + 1 < GetColumnCount(); ++i) {
        int w = std::max(m_panes[i].ideal, 0);
        sizes << w;
        used += w + s->handleWidth();
    }
    // With width 600, two columns, ideal 200 and a 5-pixel handle, used is 205 and the last column
    // gets 395.
    sizes << std::max(0, total - used);
    s->setSizes(sizes);
}
