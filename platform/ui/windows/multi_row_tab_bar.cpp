/*
 * Lays out and paints a tab strip that wraps into rows instead of scrolling. Arrange computes one
 * rectangle per tab for a given width; Relayout caches that with the width it was made for, and
 * tabRect, rowCount and paintEvent redo it when the widget's width no longer matches.
 * minimumSizeHint plans the height from the widest tab, the width set by SetRowWidth and the width
 * already shown. A change of selection through setCurrentIndex reaches the owner through the
 * m_changed callback.
 */
#include "platform/ui/windows/multi_row_tab_bar.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTab>
#include <QStyleOptionTabBarBase>
#include <QTabBar>
#include <algorithm>

CMultiRowTabBar::CMultiRowTabBar(QWidget* parent) : QWidget(parent) {
    // TabFocus: the bar takes the focus only from the keyboard. The Fixed vertical policy keeps
    // its height at the rows sizeHint asks for.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int CMultiRowTabBar::addTab(const QString& text) {
    m_texts.push_back(text);
    // The first tab added becomes current; later ones leave the selection alone, and adding never
    // calls m_changed.
    if (m_current < 0) m_current = 0;
    Relayout();
    return count() - 1;
}

void CMultiRowTabBar::removeTab(int index) {
    if (index < 0 || index >= count()) return;
    m_texts.erase(m_texts.begin() + index);
    // The selection stays on the same tab when it lay after the removed one, or moves to the new
    // last tab when it fell off the end: with 3 tabs and tab 2 current, removing tab 0 makes it 1.
    // Removing the only tab leaves -1. m_changed is not called.
    if (m_current >= count())
        m_current = count() - 1;
    else if (m_current > index)
        --m_current;
    Relayout();
}

QString CMultiRowTabBar::tabText(int index) const {
    return index >= 0 && index < count() ? m_texts[static_cast<size_t>(index)] : QString();
}

void CMultiRowTabBar::setCurrentIndex(int index) {
    if (index < 0 || index >= count() || index == m_current) return;
    m_current = index;
    // The selected tab's row moves next to the page.
    Relayout();
    if (!signalsBlocked() && m_changed) m_changed(index);
}

QSize CMultiRowTabBar::TabSize(int index) const {
    QStyleOptionTab opt;
    opt.initFrom(this);
    opt.shape = QTabBar::RoundedNorth;
    opt.text = tabText(index);
    const QFontMetrics fm = fontMetrics();
    const int hspace = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, this);
    const int vspace = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &opt, this);
    // The '&' marks are not drawn as characters, so they are left out of the width.
    const QSize contents(fm.horizontalAdvance(QString(opt.text).remove(QLatin1Char('&'))) + hspace,
                         fm.height() + vspace);
    // The style adds its own frame and padding to the text size.
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &opt, contents, this);
}

int CMultiRowTabBar::RowHeight() const {
    int h = 0;
    // Every row takes the tallest tab's height, so rows stack at multiples of it.
    for (int i = 0; i < count(); ++i) h = std::max(h, TabSize(i).height());
    return h;
}

CMultiRowTabBar::Arrangement CMultiRowTabBar::Arrange(int width) const {
    Arrangement a;
    if (count() == 0) return a;
    // Tabs fill a row in order; the next row starts with the tab that would not fit.
    std::vector<std::vector<int>> rows(1);
    int used = 0;
    for (int i = 0; i < count(); ++i) {
        const int w = TabSize(i).width();
        // A tab wider than the whole width still gets a row of its own, because an empty row
        // always takes the next tab.
        if (!rows.back().empty() && used + w > width) {
            rows.emplace_back();
            used = 0;
        }
        rows.back().push_back(i);
        used += w;
    }
    a.rows = static_cast<int>(rows.size());
    // The selected tab's row comes last, next to the page; the others keep their order.
    std::vector<int> order;
    // With m_current at -1, or in no row, the last row counts as the selected one.
    int selectedRow = a.rows - 1;
    for (int r = 0; r < a.rows; ++r)
        if (std::find(rows[static_cast<size_t>(r)].begin(), rows[static_cast<size_t>(r)].end(),
                      m_current) != rows[static_cast<size_t>(r)].end())
            selectedRow = r;
    // With rows 0, 1 and 2 and the selection in row 0, the lines are drawn in order 1, 2, 0, so
    // row 0 lands at the bottom, next to the page.
    for (int r = selectedRow + 1; r < a.rows; ++r) order.push_back(r);
    for (int r = 0; r <= selectedRow; ++r) order.push_back(r);
    const int height = RowHeight();
    a.rects.resize(static_cast<size_t>(count()));
    for (int line = 0; line < a.rows; ++line) {
        const std::vector<int>& row = rows[static_cast<size_t>(order[static_cast<size_t>(line)])];
        int natural = 0;
        for (int i : row) natural += TabSize(i).width();
        // Several rows are each stretched to the whole width.
        const int extra = a.rows > 1 ? std::max(0, width - natural) : 0;
        int x = 0;
        for (size_t k = 0; k < row.size(); ++k) {
            // Each tab gets an equal share of the spare width, and the last one below takes up
            // what the division leaves: width 300 and natural 200 over 3 tabs gives each 33 more,
            // and the last is stretched by the remaining pixel.
            int w = TabSize(row[k]).width() + extra / static_cast<int>(row.size());
            if (k + 1 == row.size() && a.rows > 1) w = std::max(w, width - x);
            a.rects[static_cast<size_t>(row[k])] = QRect(x, line * height, w, height);
            x += w;
        }
    }
    return a;
}

void CMultiRowTabBar::Relayout() {
    // Only a change in the number of rows changes the height the bar asks for, so updateGeometry
    // is called only then.
    const int rowsBefore = m_arranged.rows;
    m_arranged = Arrange(width());
    m_arrangedWidth = width();
    if (m_arranged.rows != rowsBefore) updateGeometry();
    update();
}

QRect CMultiRowTabBar::tabRect(int index) const {
    if (index < 0 || index >= count()) return {};
    // The cache goes stale on a resize or on a font or style change (changeEvent resets
    // m_arrangedWidth), so the const query relays out through a const_cast.
    if (m_arrangedWidth != width()) const_cast<CMultiRowTabBar*>(this)->Relayout();
    return m_arranged.rects[static_cast<size_t>(index)];
}

int CMultiRowTabBar::tabAt(const QPoint& pos) const {
    for (int i = 0; i < count(); ++i)
        if (tabRect(i).contains(pos)) return i;
    return -1;
}

int CMultiRowTabBar::rowCount() const {
    if (m_arrangedWidth != width()) const_cast<CMultiRowTabBar*>(this)->Relayout();
    return m_arranged.rows;
}

void CMultiRowTabBar::SetRowWidth(int width) {
    m_rowWidth = width;
    updateGeometry();
}

int CMultiRowTabBar::OneRowWidth() const {
    int sum = 0;
    for (int i = 0; i < count(); ++i) sum += TabSize(i).width();
    return sum;
}

QSize CMultiRowTabBar::sizeHint() const {
    return minimumSizeHint();
}

QSize CMultiRowTabBar::minimumSizeHint() const {
    // As wide as the widest tab: the sheet takes its width from its pages,
    // and the tabs take as many rows as that width leaves them. A width
    // below the row's is passing (the window manager's report of a size
    // from before the layout): rows planned for it would grow the window.
    int widest = 0;
    for (int i = 0; i < count(); ++i) widest = std::max(widest, TabSize(i).width());
    // The shown width counts only once the bar has been laid out and really resized; before that,
    // width() is not yet the layout's.
    const int shown = m_arrangedWidth > 0 && testAttribute(Qt::WA_Resized) ? width() : 0;
    const int planned = std::max({widest, m_rowWidth, shown});
    // The width asked for stays at the widest tab or the row width, while the rows are counted at
    // the planned width: with a row width of 400 and a shown width of 500, the rows are planned at
    // 500.
    return QSize(std::max(widest, m_rowWidth), std::max(1, Arrange(planned).rows) * RowHeight());
}

void CMultiRowTabBar::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Relayout();
}

void CMultiRowTabBar::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        // Tab sizes depend on font and style, so the cache is marked stale and the next paint or
        // query relays out.
        m_arrangedWidth = -1;
        updateGeometry();
    }
}

void CMultiRowTabBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_arrangedWidth != width()) Relayout();
    QStyleOptionTabBarBase base;
    base.initFrom(this);
    base.shape = QTabBar::RoundedNorth;
    const int line = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    // The base line is at least one pixel tall, even when the style reports no overlap.
    base.rect = QRect(0, height() - std::max(1, line), width(), std::max(1, line));
    base.tabBarRect = rect();
    if (m_current >= 0) base.selectedTabRect = tabRect(m_current);
    style()->drawPrimitive(QStyle::PE_FrameTabBarBase, &base, &p, this);
    // The selected tab last: it overlaps its neighbours.
    std::vector<int> order;
    for (int i = 0; i < count(); ++i)
        if (i != m_current) order.push_back(i);
    if (m_current >= 0) order.push_back(m_current);
    for (int i : order) {
        QStyleOptionTab opt;
        opt.initFrom(this);
        opt.shape = QTabBar::RoundedNorth;
        opt.text = tabText(i);
        opt.rect = tabRect(i);
        // Each tab is drawn with row 0 and position Middle, so the style draws them alike in
        // whatever row they sit.
        opt.row = 0;
        opt.position = QStyleOptionTab::Middle;
        // initFrom copies the bar's focus state into every tab; only the selected tab may show it.
        opt.state &= ~QStyle::State_HasFocus;
        if (i == m_current) {
            opt.state |= QStyle::State_Selected;
            if (hasFocus()) opt.state |= QStyle::State_HasFocus;
        }
        style()->drawControl(QStyle::CE_TabBarTab, &opt, &p, this);
    }
}
