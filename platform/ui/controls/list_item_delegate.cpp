/*
 * Lays out and paints list items, clearing the styled delegate's own text and icon so that the
 * style draws only the item panel. Layout is the one source of geometry: paint and ShownText call
 * it with the cell rectangle, and sizeHint repeats its sums so that a cell of that size holds the
 * parts. Small styles place the state image, item image and label left to right in the first
 * subitem. The large style centres the image at the top, sets the state image at its lower left
 * and puts the label below. Image sizes come from the image lists once created, else from 16 or 32
 * pixel defaults.
 */
#include "platform/ui/controls/list_item_delegate.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>

#include "platform/ui/controls/image_list.h"
#include "platform/ui/controls/list_item_model.h"

namespace {
// The inset in pixels between the cell edge, the images and the text.
constexpr int kGap = 2;
constexpr int kLargeWidth = 76;  // the width of an item in the large-icon style
}  // namespace

QSize CListItemDelegate::ImageSize() const {
    // Without a created list the nominal size is still used, so the layout keeps its shape.
    if (m_pImages && m_pImages->IsCreated()) return m_pImages->GetImageSize();
    return m_bLarge ? QSize(32, 32) : QSize(16, 16);
}

QSize CListItemDelegate::StateSize() const {
    return m_pState && m_pState->IsCreated() ? m_pState->GetImageSize() : QSize();
}

bool CListItemDelegate::HasState(const QModelIndex& index) const {
    // State index 0 means no state image; only positive indices get a place.
    return m_pState && m_pState->IsCreated() &&
           index.data(CListItemModel::StateImageRole).toInt() > 0;
}

bool CListItemDelegate::HasImage(const QModelIndex& index) const {
    // The first subitem keeps the image's place while there is an image list,
    // as the framework's list does.
    QVariant image = index.data(CListItemModel::ImageRole);
    // An image of -1 gets no place when there is no image list, and a blank place when the list
    // exists.
    return image.isValid() && (image.toInt() >= 0 || (m_pImages && m_pImages->IsCreated()));
}

CListItemDelegate::Parts CListItemDelegate::Layout(const QRect& cell, const QModelIndex& index,
                                                   const QFontMetrics& fm) const {
    Parts parts;
    // ImageRole is valid only in the first subitem, so this marks the cell that holds the images.
    bool first = index.data(CListItemModel::ImageRole).isValid();
    if (m_bLarge) {
        QSize is = ImageSize();
        // Centred horizontally: a 76-wide cell and a 32-wide image put the icon at left + 22.
        parts.icon = QRect(cell.left() + (cell.width() - is.width()) / 2, cell.top() + kGap,
                           is.width(), is.height());
        if (HasState(index)) {
            QSize ss = StateSize();
            // The state image sits just outside the icon's left edge, bottom-aligned with it.
            parts.state = QRect(parts.icon.left() - ss.width(),
                                parts.icon.bottom() + 1 - ss.height(), ss.width(), ss.height());
        }
        // The label fills the cell below the image, but is at least one line high even when the
        // cell is shorter.
        parts.label = QRect(cell.left(), parts.icon.bottom() + 1 + kGap, cell.width(),
                            std::max(fm.height(), cell.bottom() - parts.icon.bottom() - kGap));
        return parts;
    }
    int x = cell.left() + kGap;
    if (first) {
        // The state width is reserved whenever a state list exists, even for items without a state
        // image, so the labels line up.
        if (m_pState && m_pState->IsCreated()) {
            QSize ss = StateSize();
            if (HasState(index))
                parts.state = QRect(x, cell.top() + (cell.height() - ss.height()) / 2, ss.width(),
                                    ss.height());
            x += ss.width();
        }
        if (HasImage(index)) {
            QSize is = ImageSize();
            parts.icon =
                QRect(x, cell.top() + (cell.height() - is.height()) / 2, is.width(), is.height());
            x += is.width() + kGap;
        }
    }
    // QRect::right is inclusive, hence the +1. A label pushed past the cell gets width 0, which
    // isEmpty treats as no label.
    parts.label = QRect(x, cell.top(), std::max(0, cell.right() - x + 1), cell.height());
    return parts;
}

QString CListItemDelegate::ShownText(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    const Parts parts = Layout(option.rect, index, option.fontMetrics);
    // Empty text or no room gives an empty string, which paint takes as nothing to draw.
    if (text.isEmpty() || parts.label.isEmpty()) return {};
    // The width matches the rect that paint draws into: the label inset by kGap on each side.
    return option.fontMetrics.elidedText(text, Qt::ElideRight, parts.label.width() - 2 * kGap);
}

void CListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QWidget* w = option.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    const bool selected = option.state & QStyle::State_Selected;
    // The text and decoration are removed so the style draws only the panel; this delegate draws
    // both itself.
    opt.text.clear();
    opt.icon = QIcon();
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    // With the text gone the style would highlight an empty text place in
    // the icon style; there the label's own box is highlighted below.
    if (m_bLarge) opt.state &= ~QStyle::State_Selected;
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, w);

    Parts parts = Layout(option.rect, index, option.fontMetrics);
    // Each image is drawn only when Layout gave it a place and its list is set.
    if (!parts.state.isEmpty() && m_pState)
        painter->drawPixmap(parts.state.topLeft(),
                            m_pState->GetImage(index.data(CListItemModel::StateImageRole).toInt()));
    if (!parts.icon.isEmpty() && m_pImages)
        painter->drawPixmap(parts.icon.topLeft(),
                            m_pImages->GetImage(index.data(CListItemModel::ImageRole).toInt()));

    const QString shown = ShownText(option, index);
    if (shown.isEmpty()) return;
    QRect tr = parts.label.adjusted(kGap, 0, -kGap, 0);
    // The large style centres text under the image; other styles take the column's alignment from
    // the model.
    int align = m_bLarge ? static_cast<int>(Qt::AlignHCenter | Qt::AlignTop)
                         : index.data(Qt::TextAlignmentRole).toInt();
    // A disabled widget uses the disabled group; otherwise the Active state chooses the active or
    // inactive group.
    QPalette::ColorGroup cg =
        (option.state & QStyle::State_Enabled)
            ? ((option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive)
            : QPalette::Disabled;
    painter->save();
    if (m_bLarge && selected) {
        // The highlight follows the text's bounding box widened by kGap, clipped to the label so
        // it never covers the image.
        QRect box = option.fontMetrics.boundingRect(tr, align | Qt::TextSingleLine, shown);
        painter->fillRect(box.adjusted(-kGap, 0, kGap, 0) & parts.label,
                          option.palette.brush(cg, QPalette::Highlight));
    }
    painter->setPen(
        option.palette.color(cg, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    painter->drawText(tr, align | Qt::TextSingleLine, shown);
    painter->restore();
}

QSize CListItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const QFontMetrics& fm = option.fontMetrics;
    QString text = index.data(Qt::DisplayRole).toString();
    if (m_bLarge) {
        QSize is = ImageSize();
        // Wide enough for the image with a state image's width on each side, but never narrower
        // than the fixed large width.
        return QSize(std::max(kLargeWidth, is.width() + 2 * StateSize().width()),
                     kGap + is.height() + kGap + fm.height() + kGap);
    }
    // For a text 60 pixels wide this is 4 + 60 + 4 = 68.
    int w = 2 * kGap + fm.horizontalAdvance(text) + 2 * kGap;
    // Rows are at least 16 pixels plus a gap high, even without images.
    int h = std::max(fm.height(), 16) + kGap;
    // Follows Layout's first-subitem branch, so image places are counted only where they are
    // drawn.
    if (index.data(CListItemModel::ImageRole).isValid()) {
        if (m_pState && m_pState->IsCreated()) w += StateSize().width();
        if (HasImage(index)) {
            w += ImageSize().width() + kGap;
            h = std::max(h, ImageSize().height() + kGap);
        }
    }
    return QSize(w, h);
}
