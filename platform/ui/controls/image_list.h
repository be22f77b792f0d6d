#pragma once
// CImageList: a row of equally sized images, as list and tree controls,
// toolbars and menus show them. A bitmap strip is cut into images of the
// list's width; pixels of its mask colour become transparent. The drag
// image (BeginDrag ... EndDrag) is a small window that follows the pointer
// and takes no input, so a drag made of mouse events shows it too.

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <vector>

#include "platform/ui/windows/ui_types.h"

class CWnd;
class QImage;

class CImageList {
public:
    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    ~CImageList();

    // An empty list of cx by cy images.
    BOOL Create(int cx, int cy);
    // A list cut from a strip bitmap (images cx wide, as high as the strip).
    BOOL Create(const QImage& strip, int cx, QRgb crMask);
    BOOL IsCreated() const { return m_size.isValid() && !m_size.isEmpty(); }
    void DeleteImageList();

    // Every image of the strip, in order; the index of the first, or -1.
    int Add(const QImage& strip, QRgb crMask);
    // One image (scaled to the list's size); its index, or -1.
    int Add(const QPixmap& image);
    BOOL Replace(int nImage, const QPixmap& image);
    BOOL Remove(int nImage);  // -1 removes all

    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    QSize GetImageSize() const { return m_size; }
    // The image, or a null pixmap when out of range.
    QPixmap GetImage(int nImage) const;

    // Background drawn behind the images; invalid (the default) is none.
    void SetBkColor(const QColor& color) { m_bk = color; }
    QColor GetBkColor() const { return m_bk; }

    // The drag image: one at a time for the whole program.
    BOOL BeginDrag(int nImage, QPoint ptHotSpot);
    // pt in lock's client coordinates (lock null: screen coordinates).
    static BOOL DragEnter(CWnd* pWndLock, QPoint point);
    static BOOL DragMove(QPoint pt);
    static BOOL DragLeave(CWnd* pWndLock);
    static void EndDrag();
    // TRUE between BeginDrag and EndDrag.
    static BOOL IsDragging();

private:
    QSize m_size;
    QColor m_bk;
    std::vector<QPixmap> m_images;
};
