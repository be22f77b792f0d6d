/*
 * Keeps a list of equally sized pixmaps and one drag image shared by the whole program. Create
 * sets the image size and must come first: the Add methods return -1 until IsCreated holds. A
 * strip is cut from the left into pieces of the list's width, and pixels of the mask colour become
 * fully transparent. GetImage composes an image over the background colour when one is set. The
 * static drag calls share one DragState: BeginDrag builds a tool-tip window from the image,
 * DragEnter fixes the lock widget and shows it, DragMove places it by the hot spot, DragLeave
 * hides it and EndDrag deletes it.
 */
#include "platform/ui/controls/image_list.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <algorithm>

#include "platform/ui/windows/wnd.h"

namespace {

struct DragState {
    QPointer<QLabel> window;
    QPoint hotSpot;
    QPointer<QWidget> lock;
    bool dragging = false;
};

// A function-local static built on first use, so every list and the static drag methods reach the
// same state.
DragState& Drag() {
    static DragState state;
    return state;
}

QPixmap Masked(const QImage& part, QRgb mask) {
    QImage img = part.convertToFormat(QImage::Format_ARGB32);
    // Alpha is forced opaque on both sides of the comparison, so a pixel matches on its RGB alone,
    // whatever its own alpha or the mask's high byte; each matching pixel becomes 0, fully
    // transparent.
    QRgb key = mask | 0xFF000000u;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] | 0xFF000000u) == key) line[x] = 0;
    }
    return QPixmap::fromImage(img);
}

}  // namespace

CImageList::~CImageList() {
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy) {
    if (cx <= 0 || cy <= 0) return FALSE;
    m_images.clear();
    m_size = QSize(cx, cy);
    return TRUE;
}

BOOL CImageList::Create(const QImage& strip, int cx, QRgb crMask) {
    // Create(cx, cy) empties the list before the strip is added, so any earlier images are
    // replaced.
    if (strip.isNull() || !Create(cx, strip.height())) return FALSE;
    return Add(strip, crMask) >= 0;
}

void CImageList::DeleteImageList() {
    m_images.clear();
    m_size = QSize();
}

int CImageList::Add(const QImage& strip, QRgb crMask) {
    // QPixmap needs a running application, so without one nothing is added.
    if (!IsCreated() || strip.isNull() || !qApp) return -1;
    int first = GetImageCount();
    // Only whole images are cut: a strip 40 wide with images 16 wide yields two, at x 0 and 16,
    // and the 8 columns left over are dropped. A strip narrower than one image adds nothing and
    // returns -1.
    for (int x = 0; x + m_size.width() <= strip.width(); x += m_size.width())
        m_images.push_back(Masked(
            strip.copy(x, 0, m_size.width(), std::min(strip.height(), m_size.height())), crMask));
    return GetImageCount() > first ? first : -1;
}

int CImageList::Add(const QPixmap& image) {
    if (!IsCreated() || image.isNull()) return -1;
    m_images.push_back(image.size() == m_size
                           ? image
                           : image.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return GetImageCount() - 1;
}

BOOL CImageList::Replace(int nImage, const QPixmap& image) {
    if (nImage < 0 || nImage >= GetImageCount() || image.isNull()) return FALSE;
    m_images[nImage] = image.size() == m_size ? image : image.scaled(m_size);
    return TRUE;
}

BOOL CImageList::Remove(int nImage) {
    if (nImage == -1) {
        m_images.clear();
        return TRUE;
    }
    if (nImage < 0 || nImage >= GetImageCount()) return FALSE;
    m_images.erase(m_images.begin() + nImage);
    return TRUE;
}

QPixmap CImageList::GetImage(int nImage) const {
    if (nImage < 0 || nImage >= GetImageCount()) return {};
    // Without a background colour the stored pixmap is returned as it is, transparency included.
    if (!m_bk.isValid()) return m_images[nImage];
    QPixmap out(m_size);
    out.fill(m_bk);
    QPainter p(&out);
    p.drawPixmap(0, 0, m_images[nImage]);
    return out;
}

// --- Drag image -----------------------------------------------------------

BOOL CImageList::BeginDrag(int nImage, QPoint ptHotSpot) {
    QPixmap img = GetImage(nImage);
    // The drag window is a widget, so a QApplication is needed and a core application is not
    // enough.
    if (img.isNull() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return FALSE;
    // Any earlier drag image is discarded first, as only one exists at a time.
    EndDrag();
    DragState& d = Drag();
    auto* w = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    // Drawn on the lists' background, as the item shows in its list: a
    // translucent window is a black box on a desktop without a compositor.
    QPixmap shown(img.size());
    shown.fill(QApplication::palette().color(QPalette::Base));
    {
        QPainter p(&shown);
        p.drawPixmap(0, 0, img);
    }
    w->setPixmap(shown);
    w->resize(img.size());
    d.window = w;
    d.hotSpot = ptHotSpot;
    d.dragging = true;
    return TRUE;
}

BOOL CImageList::DragEnter(CWnd* pWndLock, QPoint point) {
    DragState& d = Drag();
    if (!d.dragging || !d.window) return FALSE;
    d.lock = pWndLock ? pWndLock->GetWidget() : nullptr;
    DragMove(point);
    d.window->show();
    return TRUE;
}

BOOL CImageList::DragMove(QPoint pt) {
    DragState& d = Drag();
    if (!d.dragging || !d.window) return FALSE;
    // Without a lock widget pt is taken as a screen position already.
    QPoint global = d.lock ? d.lock->mapToGlobal(pt) : pt;
    d.window->move(global - d.hotSpot);
    return TRUE;
}

BOOL CImageList::DragLeave(CWnd*) {
    DragState& d = Drag();
    if (!d.dragging || !d.window) return FALSE;
    d.window->hide();
    return TRUE;
}

void CImageList::EndDrag() {
    DragState& d = Drag();
    // The QPointer reads null once the label has been deleted elsewhere, so a window is never
    // deleted twice.
    if (d.window) delete d.window.data();
    d.window = nullptr;
    d.lock = nullptr;
    d.dragging = false;
}

BOOL CImageList::IsDragging() {
    return Drag().dragging;
}
