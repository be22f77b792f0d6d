#pragma once
// Draws a list control's items: the state image (the check box of
// check-box mode) and the item image in the first subitem, then the text,
// one line and ending in an ellipsis when it does not fit. The large-icon
// style puts the image above the text. The same layout answers hit tests,
// so a click lands where the parts are drawn.

#include <QRect>
#include <QStyledItemDelegate>

class CImageList;

class CListItemDelegate : public QStyledItemDelegate {
public:
    struct Parts {
        QRect state;  // empty when there is no state image
        QRect icon;   // empty when there is no image
        QRect label;
    };

    explicit CListItemDelegate(bool largeIcons, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), m_bLarge(largeIcons) {}

    void SetImageLists(const CImageList* images, const CImageList* stateImages) {
        m_pImages = images;
        m_pState = stateImages;
    }
    void SetLarge(bool largeIcons) { m_bLarge = largeIcons; }
    bool IsLarge() const { return m_bLarge; }

    // Where the parts of the item at index lie inside its cell rectangle.
    Parts Layout(const QRect& cell, const QModelIndex& index, const QFontMetrics& fm) const;

    // The text as paint shows it in option.rect: ending in an ellipsis when
    // it does not fit.
    QString ShownText(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QSize ImageSize() const;
    QSize StateSize() const;
    bool HasState(const QModelIndex& index) const;
    bool HasImage(const QModelIndex& index) const;

    bool m_bLarge;
    const CImageList* m_pImages = nullptr;
    const CImageList* m_pState = nullptr;
};
