/*
 * Draws the sort column's header item itself and turns the toolkit's live resize and move signals
 * into callbacks. A left press records the item under the cursor in m_pressed and sets m_inPress.
 * The sectionResized handler then switches that record to m_resizing. Release clears both and
 * calls m_onEndTrack only for a resize. paintSection hands every item except m_sortColumn to the
 * base class; for that one it draws the button face and uses the static LayoutSortItem and
 * ArrowPixels, which take the font metrics as arguments.
 */
#include "platform/ui/controls/list_header.h"

#include <qdrawutil.h>

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
// The arrow cell's width in pixels; the layout reserves it at the item's right edge.
constexpr int kArrowWidth = 8;
}  // namespace

CListHeader::CListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Resizes outside a press are ignored; during a press a resize means a divider was dragged, so
    // the release reports it and the item is no longer drawn sunken.
    connect(this, &QHeaderView::sectionResized, this, [this](int logical, int, int) {
        if (!m_inPress) return;
        m_resizing = logical;
        m_pressed = -1;  // a divider, not an item, was pressed
    });
    // Unlike resizes, moves are forwarded without checking m_inPress.
    connect(this, &QHeaderView::sectionMoved, this, [this](int logical, int from, int to) {
        if (m_onEndDrag) m_onEndDrag(logical, from, to);
    });
}

void CListHeader::SetSortArrow(int logicalIndex, bool descending) {
    m_sortColumn = logicalIndex;
    m_descending = descending;
    // Only a repaint is needed, as the arrow state lives in this object and not in the model.
    viewport()->update();
}

CListHeader::SortItemLayout CListHeader::LayoutSortItem(const QRect& rect, const QString& heading,
                                                        bool pressed, const QFontMetrics& fm) {
    SortItemLayout out;
    // Right and bottom as exclusive edges, as the arithmetic is stated on them.
    int left = rect.left() + 2, top = rect.top() + 2;
    // For a rect at x 0 that is 100 wide: left is 2 and right is 98. After the arrow is reserved
    // right is 90, and left becomes 2 plus one blank.
    int right = rect.left() + rect.width() - 2, bottom = rect.top() + rect.height() - 2;
    // The pressed look shifts the content 1 right and 2 down, so the text moves with the sunken
    // face.
    if (pressed) {
        left += 1;
        top += 2;
        bottom += 2;
        right += 1;
    }
    right -= kArrowWidth;
    int blank = fm.horizontalAdvance(QLatin1Char(' '));
    left += blank;
    QString text = heading + QStringLiteral("  ");
    out.arrow = true;
    // When the space is narrower than an ellipsis with its blank, the arrow's width goes back to
    // the text and no arrow is drawn.
    if (right - left < fm.horizontalAdvance(QStringLiteral(" ..."))) {
        right += kArrowWidth;
        out.arrow = false;
    }
    // A rect narrower than its insets leaves textRect empty, which paintSection reads as no text.
    if (right > left && bottom > top) {
        out.textRect = QRect(left, top, right - left, bottom - top);
        out.text = fm.elidedText(text, Qt::ElideRight, right - left);
    }
    if (out.arrow) {
        // The arrow follows the heading's two trailing blanks plus one more blank. It is clamped
        // to right, so after an elided heading it stays inside the item.
        int x = std::min(left + fm.horizontalAdvance(text) + blank, right);
        // Places the 7-row cell about midway: top 2 and bottom 18 give y 6, so it covers rows 6 to
        // 12.
        int y = (top + bottom) / 2 - 4;
        out.arrowAt = QPoint(x, y);
    }
    return out;
}

int CListHeader::SortItemWidth(const QString& heading, const QFontMetrics& fm) {
    // The layout's insets: 2 each side, a blank before the text and one
    // between it and the arrow, and 1 for the pressed look's shift.
    const int blank = fm.horizontalAdvance(QLatin1Char(' '));
    // Adds up LayoutSortItem's insets. For a blank of 3 and a heading-plus-blanks advance of 50,
    // this is 2+3+50+3+8+2+1 = 69.
    return 2 + blank + fm.horizontalAdvance(heading + QStringLiteral("  ")) + blank + kArrowWidth +
           2 + 1;
}

void CListHeader::ArrowPixels(bool descending, std::vector<QPoint>& shadow,
                              std::vector<QPoint>& highlight) {
    // Both vectors are cleared first, so a caller can reuse them.
    shadow.clear();
    highlight.clear();
    // Each entry is an offset inside the 8 by 7 cell; paintSection draws the first list in the
    // dark colour and the second in the light one.
    if (!descending) {
        shadow = {{0, 1}, {1, 1}, {1, 2}, {1, 3}, {2, 3}, {2, 4}, {2, 5}, {3, 5}, {3, 6}};
        for (int x = 0; x <= 7; ++x) shadow.push_back({x, 0});
        highlight = {{7, 1}, {6, 1}, {6, 2}, {6, 3}, {5, 3}, {5, 4}, {5, 5}, {4, 5}, {4, 6}};
    } else {
        shadow = {{0, 6}, {0, 5}, {1, 5}, {1, 4}, {1, 3}, {2, 3}, {2, 2}, {2, 1}, {3, 1}, {3, 0}};
        highlight = {{7, 6}, {7, 5}, {6, 5}, {6, 4}, {6, 3},
                     {5, 3}, {5, 2}, {5, 1}, {4, 1}, {4, 0}};
        for (int x = 1; x <= 6; ++x) highlight.push_back({x, 6});
    }
}

void CListHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // With m_sortColumn at -1, every item falls through to the style.
    if (logicalIndex != m_sortColumn) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    const QPalette& pal = palette();
    bool pressed = logicalIndex == m_pressed;
    // save and restore keep the pen and font changes out of the base class's painting of other
    // items.
    painter->save();
    painter->fillRect(rect, pal.color(QPalette::Button));
    qDrawWinButton(painter, rect, pal, pressed, nullptr);
    // Without a model the heading is empty, so only the face and arrow are drawn.
    QString heading =
        model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    SortItemLayout l = LayoutSortItem(rect, heading, pressed, fontMetrics());
    if (!l.textRect.isEmpty()) {
        painter->setPen(pal.color(QPalette::ButtonText));
        painter->setFont(font());
        painter->drawText(l.textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          l.text);
    }
    if (l.arrow) {
        std::vector<QPoint> shadow, highlight;
        ArrowPixels(m_descending, shadow, highlight);
        painter->setPen(pal.color(QPalette::Dark));
        for (const QPoint& p : shadow) painter->drawPoint(l.arrowAt + p);
        painter->setPen(pal.color(QPalette::Light));
        for (const QPoint& p : highlight) painter->drawPoint(l.arrowAt + p);
    }
    painter->restore();
}

void CListHeader::mousePressEvent(QMouseEvent* e) {
    // All state is reset before the base class runs, so nothing from an earlier press reaches the
    // sectionResized handler.
    m_inPress = e->button() == Qt::LeftButton;
    m_resizing = -1;
    m_pressed = -1;
    QHeaderView::mousePressEvent(e);
    if (m_inPress) {
        // This is set after the base class runs so that paintSection draws this item sunken; a
        // divider drag sets it back to -1.
        m_pressed = logicalIndexAt(e->position().toPoint());
        viewport()->update();
    }
}

void CListHeader::mouseReleaseEvent(QMouseEvent* e) {
    // The base release runs before the state is cleared, so any resize it reports still counts as
    // part of this press.
    QHeaderView::mouseReleaseEvent(e);
    // Kept before the reset, because the callback runs only after the state is cleared.
    int resized = m_resizing;
    m_inPress = false;
    m_resizing = -1;
    if (m_pressed >= 0) {
        m_pressed = -1;
        viewport()->update();
    }
    // Only a divider drag reports an end of track; a plain click reports nothing.
    if (resized >= 0 && m_onEndTrack) m_onEndTrack(resized);
}
