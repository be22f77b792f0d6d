#pragma once
// The header of a list control's report style. It draws the sort column
// itself: a raised button face, the heading with two blanks after it, and an
// 8 by 7 arrow in the button's shadow and highlight colours, pointing down
// for an ascending sort and up for a descending one; a heading too wide for
// its item ends in an ellipsis and loses the arrow. Every other item is
// drawn by the style.
//
// It also reports the end of a resize and of a drag that the user made, which
// the toolkit's header only signals while they happen.

#include <QHeaderView>
#include <functional>

class CListHeader : public QHeaderView {
public:
    explicit CListHeader(QWidget* parent = nullptr);

    // logicalIndex -1: no sort arrow.
    void SetSortArrow(int logicalIndex, bool descending);
    int GetSortColumn() const { return m_sortColumn; }
    bool IsSortDescending() const { return m_descending; }

    struct SortItemLayout {
        QRect textRect;  // empty: no text drawn
        QString text;    // as drawn (with its blanks, elided)
        bool arrow = false;
        QPoint arrowAt;  // top-left of the arrow's 8 by 7 cell
    };
    static SortItemLayout LayoutSortItem(const QRect& rect, const QString& heading, bool pressed,
                                         const QFontMetrics& fm);
    // The narrowest item that shows the whole heading and the arrow.
    static int SortItemWidth(const QString& heading, const QFontMetrics& fm);
    // The arrow's pixels, relative to its top-left: shadow, then highlight.
    static void ArrowPixels(bool descending, std::vector<QPoint>& shadow,
                            std::vector<QPoint>& highlight);

    // The user ended a resize of an item, or dropped a dragged item.
    std::function<void(int logicalIndex)> m_onEndTrack;
    std::function<void(int logicalIndex, int oldVisual, int newVisual)> m_onEndDrag;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int m_sortColumn = -1;
    bool m_descending = false;
    int m_pressed = -1;      // the item under a pressed button
    int m_resizing = -1;     // the item the user is resizing
    bool m_inPress = false;  // a button is down on the header
};
