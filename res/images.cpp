/*
 * Draws the program's icons and image strips in code with QPainter, so no image file is read.
 * Small helpers paint one device, folder, view, arrow or badge at an x offset, and the public
 * functions call them to fill strips, 17-pixel tool icons or larger pictures. A strip is a row of
 * equal square cells, so image i sits at x = i × cell size. Strips that need a mask are first
 * filled with a colour the caller treats as transparent. A status level picks its fill colour
 * through one shared mapping.
 */
#include "res/images.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// Levels 1 to 4 each get their own colour. Level 0 and any other value fall through to grey, which
// is what the level 0 cells of the device strip show.
QColor LevelColor(int level) {
    switch (level) {
        case 1:
            return QColor(0x2E, 0xA0, 0x43);
        case 2:
            return QColor(0xE8, 0xB0, 0x10);
        case 3:
            return QColor(0xD0, 0x30, 0x30);
        case 4:
            return QColor(0x30, 0x70, 0xD0);
        default:
            return QColor(0x90, 0x90, 0x90);
    }
}

void DrawPort(QPainter& p, int x, int px, int level) {
    // The shape is designed on a 16-unit grid and scaled by u, so px 32 gives u = 2 and the body
    // spans x + 4 to x + 28. The pen never drops below 1 pixel: px 16 gives 0.8, which is raised
    // to 1.
    const double u = px / 16.0;
    p.setPen(QPen(Qt::black, std::max(1.0, u * 0.8)));
    p.setBrush(QColor(0xF0, 0xF0, 0xF0));
    p.drawRect(QRectF(x + 2 * u, 6 * u, 12 * u, 6 * u));  // printer body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x + 4 * u, 2 * u, 8 * u, 4 * u));  // paper
    // The status dot sits in the cell's lower right corner, over the edge of the body.
    p.setBrush(LevelColor(level));
    p.drawEllipse(QRectF(x + 10 * u, 10 * u, 5 * u, 5 * u));
}

void DrawServer(QPainter& p, int x, int px, int level) {
    // This uses the same 16-unit scaling as DrawPort, so a port and a server of the same px line
    // up in one strip.
    const double u = px / 16.0;
    p.setPen(QPen(Qt::black, std::max(1.0, u * 0.8)));
    p.setBrush(QColor(0xD8, 0xD8, 0xE0));
    p.drawRoundedRect(QRectF(x + 1 * u, 4 * u, 14 * u, 8 * u), 1.5 * u, 1.5 * u);
    // The brush keeps the level colour afterwards, but lines use only the pen, so the two lines
    // after the dot are drawn in black.
    p.setBrush(LevelColor(level));
    p.drawEllipse(QRectF(x + 3 * u, 6.5 * u, 3 * u, 3 * u));
    p.drawLine(QPointF(x + 8 * u, 8 * u), QPointF(x + 13 * u, 8 * u));
    p.drawLine(QPointF(x + 8 * u, 12 * u), QPointF(x + 8 * u, 15 * u));
}

void DrawFolder(QPainter& p, int x, bool open, QColor colour) {
    // Unlike the device shapes, folders use fixed 16-pixel coordinates and do not scale. The
    // outline is a darker shade of the fill.
    p.setPen(QPen(colour.darker(160), 1));
    p.setBrush(colour);
    p.drawRect(x + 1, 4, 13, 10);
    p.drawRect(x + 1, 2, 5, 2);
    // An open folder paints a lighter, slanted front panel over the body. A closed folder is only
    // the body and its tab.
    if (open) {
        p.setBrush(colour.lighter(130));
        QPolygon lid;
        lid << QPoint(x + 3, 7) << QPoint(x + 15, 7) << QPoint(x + 13, 14) << QPoint(x + 1, 14);
        p.drawPolygon(lid);
    }
}

// A view: a monitor whose screen shows the view's colour and mark, one of
// eight (index 16 to 23 of the tree images).
void DrawView(QPainter& p, int x, int kind = 0) {
    // The table is static, so it is built once. The kind & 7 below keeps any int, even a negative
    // one, inside these eight entries.
    static const QColor screens[8] = {{0x20, 0x60, 0xB0}, {0x20, 0x90, 0x40}, {0xC0, 0x30, 0x30},
                                      {0xD0, 0x90, 0x10}, {0x70, 0x30, 0xA0}, {0x10, 0x90, 0x90},
                                      {0x50, 0x50, 0x50}, {0xD0, 0x50, 0x90}};
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0xE0, 0xF0, 0xFF));
    p.drawRect(x + 1, 2, 13, 9);
    p.setBrush(screens[kind & 7]);
    p.drawRect(x + 3, 4, 9, 5);
    p.setPen(QPen(Qt::white, 1));
    switch (kind & 7) {  // a mark on the screen, so the eight differ in shape too
        case 1:
            p.drawLine(x + 5, 6, x + 10, 6);
            break;
        case 2:
            p.drawLine(x + 7, 5, x + 7, 8);
            break;
        case 3:
            p.drawLine(x + 5, 5, x + 10, 8);
            break;
        case 4:
            p.drawRect(x + 6, 5, 3, 2);
            break;
        case 5:
            p.drawPoint(x + 5, 6);
            p.drawPoint(x + 9, 6);
            break;
        case 6:
            p.drawLine(x + 5, 8, x + 10, 5);
            break;
        case 7:
            p.drawLine(x + 5, 5, x + 10, 5);
            p.drawLine(x + 5, 7, x + 10, 7);
            break;
        default:
            break;
    }
    // The stand under the monitor goes back to a black pen after the white pen used for the mark.
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(x + 7, 12, x + 7, 13);
    p.drawLine(x + 4, 14, x + 11, 14);
}

// An arrow across a 17-pixel button: 0 right, 1 left, 2 up, 3 down.
void DrawArrow(QPainter& p, int direction, QColor colour) {
    // Any direction other than 0 to 2 falls to the default and draws the down arrow. Each tip or
    // base midpoint sits at 8.5, the middle of the 17-pixel cell.
    QPolygonF head;
    switch (direction) {
        case 0:
            head << QPointF(4, 3) << QPointF(13, 8.5) << QPointF(4, 14);
            break;
        case 1:
            head << QPointF(13, 3) << QPointF(4, 8.5) << QPointF(13, 14);
            break;
        case 2:
            head << QPointF(3, 13) << QPointF(8.5, 4) << QPointF(14, 13);
            break;
        default:
            head << QPointF(3, 4) << QPointF(8.5, 13) << QPointF(14, 4);
            break;
    }
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    p.drawPolygon(head);
}

// A small badge in the lower right corner of a 17-pixel device button.
void Badge(QPainter& p, QColor colour) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(colour);
    p.drawEllipse(QRectF(9, 9, 7, 7));
    // The pen is left white on return, so the caller's next lines draw its mark in white over the
    // badge.
    p.setPen(QPen(Qt::white, 1.2));
}

// The image is ARGB32 and filled white. Callers that need a mask refill it with their own colour
// before painting.
QImage Strip(int count, int px) {
    QImage strip(count * px, px, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    return strip;
}

}  // namespace

QImage DeviceImageStrip(int px) {
    // Cells 0 to 4 hold ports for levels 0 to 4, and cells 5 to 9 hold servers for the same
    // levels. So level L's server is at x = (5 + L) × px. This strip keeps its white background
    // and has no mask colour.
    QImage strip = Strip(10, px);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int level = 0; level < 5; ++level) DrawPort(p, level * px, px, level);
    for (int level = 0; level < 5; ++level) DrawServer(p, (5 + level) * px, px, level);
    return strip;
}

QImage CheckBoxImageStrip() {
    QImage strip = Strip(3, 16);
    // Cell 0 is left plain red, so the first index shows nothing, and the loop starts at 1.
    strip.fill(Qt::red);  // red is the mask colour
    QPainter p(&strip);
    for (int i = 1; i < 3; ++i) {
        const int x = i * 16;
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(x + 2, 2, 11, 11);
        // Only cell 2 gets the tick, drawn with a 2-pixel pen. Cell 1 is the empty box.
        if (i == 2) {
            p.setPen(QPen(Qt::black, 2));
            p.drawLine(x + 4, 8, x + 7, 11);
            p.drawLine(x + 7, 11, x + 12, 4);
        }
    }
    return strip;
}

QImage TreeImageStrip() {
    QImage strip = Strip(24, 16);
    strip.fill(Qt::magenta);  // magenta is the mask colour
    QPainter p(&strip);
    const QColor folder(0xF0, 0xC8, 0x50), root(0x70, 0xA0, 0xE0);
    // Each pair takes 32 pixels, closed folder first, so pair n fills indices 2n and 2n + 1. Pair
    // 1 gets the root colour, which gives indices 2 and 3.
    for (int pair = 0; pair < 8; ++pair) {
        const QColor colour = pair == 1 ? root : folder;
        DrawFolder(p, pair * 32, false, colour);
        DrawFolder(p, pair * 32 + 16, true, colour);
    }
    // Views start at index 16 (x = 256), right after the eight folder pairs. Each kind equals its
    // index minus 16.
    for (int kind = 0; kind < 8; ++kind) DrawView(p, (16 + kind) * 16, kind);
    return strip;
}

QIcon CommandIcon(unsigned int id) {
    // Every case paints into this transparent 17-by-17 pixmap. Only the early return in the
    // default case yields a null icon.
    QPixmap pm(17, 17);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    switch (id) {
        case 32789: {  // refresh: a circular arrow
            p.setPen(QPen(QColor(0x20, 0x80, 0x30), 2));
            // Qt arc angles are in sixteenths of a degree. A 280-degree arc starting at 60 degrees
            // leaves an 80-degree gap, and the arrowhead is drawn there.
            p.drawArc(QRectF(3, 3, 11, 11), 60 * 16, 280 * 16);
            p.setBrush(QColor(0x20, 0x80, 0x30));
            QPolygonF head;
            head << QPointF(11, 1) << QPointF(15, 4) << QPointF(10, 6);
            p.drawPolygon(head);
            break;
        }
        case 32869:  // stop: a red octagon
            p.setBrush(QColor(0xD0, 0x30, 0x30));
            p.drawEllipse(QRectF(2, 2, 13, 13));
            p.setPen(QPen(Qt::white, 2));
            p.drawLine(6, 8, 11, 8);
            break;
        case 32785:  // modify view: a pencil over a view
            DrawView(p, 0);
            p.setPen(QPen(QColor(0xA0, 0x60, 0x10), 2));
            p.drawLine(8, 15, 15, 8);
            break;
        case 57665:  // exit: a door
            p.setBrush(QColor(0xA0, 0x70, 0x40));
            p.drawRect(4, 2, 9, 13);
            p.setBrush(Qt::yellow);
            p.drawEllipse(QRectF(10, 8, 2, 2));
            break;
        case 32816:  // tree
            DrawFolder(p, 0, false, QColor(0xF0, 0xC8, 0x50));
            break;
        case 32812:  // by printer
            // px 17 gives u = 17/16, so the 16-unit printer fills the whole button.
            DrawPort(p, 0, 17, 1);
            break;
        case 32806:  // multi-select: check boxes
            p.setBrush(Qt::white);
            p.drawRect(1, 1, 7, 7);
            p.drawRect(9, 9, 7, 7);
            p.drawLine(2, 5, 4, 7);
            p.drawLine(4, 7, 7, 2);
            break;
        case 32809:  // search: a lens
            p.setPen(QPen(Qt::black, 2));
            p.drawEllipse(QRectF(2, 2, 9, 9));
            p.drawLine(10, 10, 15, 15);
            break;
        case 32811:  // help: a question mark
            p.setBrush(QColor(0x30, 0x60, 0xC0));
            p.drawEllipse(QRectF(1, 1, 15, 15));
            p.setPen(Qt::white);
            p.drawText(QRectF(1, 1, 15, 15), Qt::AlignCenter, QStringLiteral("?"));
            break;
        case 59409:
        case 59410:
        case 59411:
            // 59409 draws three 4-by-6 bars side by side at x 1, 6 and 11. The other two ids draw
            // three rows, each a small square plus a line at y 3, 8 and 13. The line reaches x 11
            // for 59410 and x 16 for 59411.
            for (int row = 0; row < 3; ++row) {
                p.setBrush(QColor(0x40, 0x70, 0xB0));
                if (id == 59409) {
                    p.drawRect(1 + row * 5, 5, 4, 6);
                } else {
                    p.drawRect(1, 2 + row * 5, 3, 3);
                    p.drawLine(6, 3 + row * 5, id == 59411 ? 16 : 11, 3 + row * 5);
                }
            }
            break;
        case 59408:  // small icons: a grid of small squares
            p.setBrush(QColor(0x40, 0x70, 0xB0));
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col) p.drawRect(1 + col * 5, 2 + row * 5, 3, 3);
            break;
        case 32882:  // e-mail support: an envelope
            p.setBrush(Qt::white);
            p.drawRect(1, 4, 15, 10);
            p.drawLine(1, 4, 8, 10);
            p.drawLine(8, 10, 16, 4);
            break;
        // Device commands: the print server with a badge of its own each.
        case 32772:  // configuration: a spanner
            // The level passed here only colours the server's dot. Each command's own colour is in
            // its badge.
            DrawServer(p, 0, 17, 1);
            Badge(p, QColor(0x50, 0x50, 0x50));
            p.drawLine(QPointF(11, 14), QPointF(14, 11));
            break;
        case 32774:  // status: a gauge needle
            DrawServer(p, 0, 17, 1);
            Badge(p, QColor(0x20, 0x90, 0x40));
            p.drawLine(QPointF(12.5, 12.5), QPointF(14.5, 10.5));
            break;
        case 32777:  // reset: a red badge
            DrawServer(p, 0, 17, 3);
            Badge(p, QColor(0xD0, 0x30, 0x30));
            p.drawArc(QRectF(10.5, 10.5, 4, 4), 90 * 16, 270 * 16);
            break;
        case 32796:  // restore configuration: an arrow into the unit
            DrawServer(p, 0, 17, 1);
            Badge(p, QColor(0x30, 0x70, 0xD0));
            p.drawLine(QPointF(12.5, 10), QPointF(12.5, 15));
            p.drawLine(QPointF(10.5, 13), QPointF(12.5, 15));
            p.drawLine(QPointF(14.5, 13), QPointF(12.5, 15));
            break;
        case 32813:  // save configuration: an arrow out of the unit
            DrawServer(p, 0, 17, 1);
            Badge(p, QColor(0xE0, 0x90, 0x10));
            p.drawLine(QPointF(12.5, 10), QPointF(12.5, 15));
            p.drawLine(QPointF(10.5, 12), QPointF(12.5, 10));
            p.drawLine(QPointF(14.5, 12), QPointF(12.5, 10));
            break;
        case 32799:  // setup wizard: a star
            DrawServer(p, 0, 17, 1);
            Badge(p, QColor(0x70, 0x30, 0xA0));
            p.drawLine(QPointF(10.5, 12.5), QPointF(14.5, 12.5));
            p.drawLine(QPointF(12.5, 10.5), QPointF(12.5, 14.5));
            break;
        case 32804:  // what's wrong: an exclamation mark
            DrawServer(p, 0, 17, 2);
            Badge(p, QColor(0xE8, 0xB0, 0x10));
            p.drawLine(QPointF(12.5, 10.5), QPointF(12.5, 13));
            p.drawPoint(QPointF(12.5, 14.5));
            break;
        case 32841:  // multi-unit configuration: two units
            // At px 12 each server is about 12 pixels wide (u = 0.75). The translate draws the
            // second server 5 pixels right and 5 down, overlapping the first.
            DrawServer(p, 0, 12, 1);
            p.translate(5, 5);
            DrawServer(p, 0, 12, 1);
            break;
        default:
            // Ids in this range that have no case of their own still get the plain server. Any
            // other id returns a null icon without drawing.
            if (id >= 32772 && id <= 32842) {  // other device commands: the print server
                DrawServer(p, 0, 17, 1);
                break;
            }
            return QIcon();
    }
    p.end();
    return QIcon(pm);
}

QIcon StatusWindowIcon(int iconId) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Ids 143, 144 and 145 map to levels 3, 2 and 1. Any other id, 128 included, gives 0, which
    // draws a blue dot instead of LevelColor's grey.
    const int level = iconId == 143 ? 3 : iconId == 144 ? 2 : iconId == 145 ? 1 : 0;
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(0xD8, 0xD8, 0xE0));
    p.drawRoundedRect(QRectF(2, 8, 28, 16), 3, 3);
    p.setBrush(level ? LevelColor(level) : QColor(0x30, 0x60, 0xC0));
    p.drawEllipse(QRectF(6, 12, 8, 8));
    p.drawLine(QPointF(17, 16), QPointF(27, 16));
    p.end();
    return QIcon(pm);
}

QIcon ButtonImage(unsigned int bitmapId) {
    // The range check comes before the subtraction below, so the unsigned difference is always 0
    // to 3. For example, 3749 gives 2, the up arrow.
    if (bitmapId < 3747 || bitmapId > 3750) return QIcon();
    QPixmap pm(17, 17);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    DrawArrow(p, static_cast<int>(bitmapId - 3747), QColor(0x30, 0x70, 0xD0));
    p.end();
    return QIcon(pm);
}

QPixmap WelcomeBitmap() {
    QPixmap pm(112, 168);
    pm.fill(QColor(0x20, 0x40, 0x80));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A network line with three print servers and their printers.
    p.setPen(QPen(QColor(0xA0, 0xC0, 0xF0), 2));
    p.drawLine(20, 12, 20, 156);
    for (int i = 0; i < 3; ++i) {
        // Rows sit 48 pixels apart, at y 24, 72 and 120. A short branch at y + 12 joins each one
        // to the vertical line.
        const int y = 24 + i * 48;
        // The pen is set again on each pass because DrawServer and DrawPort leave their own pen in
        // place.
        p.setPen(QPen(QColor(0xA0, 0xC0, 0xF0), 2));
        p.drawLine(20, y + 12, 44, y + 12);
        // The second translate adds to the first, which puts the printer at (68, y − 4).
        // resetTransform clears both, so the next row starts from the origin. The levels run 1, 2,
        // 1 by i % 2.
        p.translate(40, y);
        DrawServer(p, 0, 24, 1 + i % 2);
        p.translate(28, -4);
        DrawPort(p, 0, 32, 1);
        p.resetTransform();
    }
    return pm;
}

QPixmap WizardWelcomeBitmap() {
    QPixmap pm(96, 96);
    pm.fill(QColor(0xF0, 0xF4, 0xFA));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // One print server between the network and its printer, with a link arrow.
    p.setPen(QPen(QColor(0x20, 0x40, 0x80), 2));
    p.drawLine(8, 48, 28, 48);
    // Each shape is drawn at x = 0 and placed by a translate. The transform is reset afterwards so
    // the next placement is absolute: server at (24, 32) and printer at (58, 30), both 32 pixels.
    p.translate(24, 32);
    DrawServer(p, 0, 32, 1);
    p.resetTransform();
    p.translate(58, 30);
    DrawPort(p, 0, 32, 1);
    p.resetTransform();
    p.setPen(QPen(QColor(0x20, 0x60, 0xC0), 2));
    // The arrow below the pair is a shaft from x 20 to x 76, with two strokes meeting at its tip.
    p.drawLine(20, 82, 76, 82);
    p.drawLine(68, 76, 76, 82);
    p.drawLine(68, 88, 76, 82);
    return pm;
}

QImage NetWareTreeImageStrip() {
    QImage strip = Strip(3, 16);
    strip.fill(Qt::magenta);  // magenta is the mask colour
    QPainter p(&strip);
    p.setPen(QPen(Qt::black, 1));
    // 0: a file server, a tower with two drive slots.
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    // Each cell's shapes add that cell's x (0, 16 or 32) to coordinates designed for one 16-pixel
    // image.
    p.drawRect(4, 1, 8, 14);
    p.drawLine(6, 4, 10, 4);
    p.drawLine(6, 7, 10, 7);
    p.setBrush(QColor(0x20, 0xB0, 0x20));
    p.drawRect(6, 11, 1, 1);
    // 1: a print queue, three sheets stacked.
    p.setBrush(Qt::white);
    // Each later sheet is drawn 2 pixels right and 2 down, on top of the one before, so the stack
    // shows three edges.
    for (int i = 0; i < 3; ++i) p.drawRect(16 + 2 + 2 * i, 2 + 2 * i, 8, 9);
    // 2: a printer port, a printer with its paper.
    p.setBrush(Qt::white);
    p.drawRect(32 + 4, 1, 8, 5);
    p.setBrush(QColor(0x80, 0x80, 0x90));
    p.drawRect(32 + 1, 6, 14, 6);
    p.setBrush(Qt::white);
    p.drawRect(32 + 4, 10, 8, 5);
    return strip;
}
