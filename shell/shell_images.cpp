/*
 * Paints the shell's images at run time with QPainter instead of loading them: the image lists of
 * devices, check boxes and tree nodes as horizontal strips of square cells, the toolbar and menu
 * icons per command id, and the status window icon. Small drawing helpers draw one cell at a given
 * x offset, and the strip builders call them once per cell. Some helpers scale a 16-unit design to
 * the cell size, others draw at fixed 16-pixel coordinates. The status levels 1 to 4 colour the
 * device and status images through one shared colour table.
 */
#include "shell/shell_images.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// Levels 1 to 4 give green, yellow, red and blue; level 0 and any other value fall back to grey.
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

// Draws a printer in a px-wide cell at x, with u = px / 16 scaling a 16-unit design: at px = 32, u
// = 2, so the body spans 24 by 12 pixels; the pen never gets thinner than 1 pixel, and the level
// colours the lamp at the lower right.
void DrawPort(QPainter& p, int x, int px, int level) {
    const double u = px / 16.0;
    p.setPen(QPen(Qt::black, std::max(1.0, u * 0.8)));
    p.setBrush(QColor(0xF0, 0xF0, 0xF0));
    p.drawRect(QRectF(x + 2 * u, 6 * u, 12 * u, 6 * u));  // printer body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x + 4 * u, 2 * u, 8 * u, 4 * u));  // paper
    p.setBrush(LevelColor(level));
    p.drawEllipse(QRectF(x + 10 * u, 10 * u, 5 * u, 5 * u));
}

// Uses the same 16-unit scaling as DrawPort; the level colours the round lamp on the cabinet, and
// the two lines drawn after it use the same pen.
void DrawServer(QPainter& p, int x, int px, int level) {
    const double u = px / 16.0;
    p.setPen(QPen(Qt::black, std::max(1.0, u * 0.8)));
    p.setBrush(QColor(0xD8, 0xD8, 0xE0));
    p.drawRoundedRect(QRectF(x + 1 * u, 4 * u, 14 * u, 8 * u), 1.5 * u, 1.5 * u);
    p.setBrush(LevelColor(level));
    p.drawEllipse(QRectF(x + 3 * u, 6.5 * u, 3 * u, 3 * u));
    p.drawLine(QPointF(x + 8 * u, 8 * u), QPointF(x + 13 * u, 8 * u));
    p.drawLine(QPointF(x + 8 * u, 12 * u), QPointF(x + 8 * u, 15 * u));
}

// Draws at fixed pixel coordinates, so it fits only 16-pixel cells; the outline is the fill colour
// darkened, and an open folder adds a lighter slanted lid over the body.
void DrawFolder(QPainter& p, int x, bool open, QColor colour) {
    p.setPen(QPen(colour.darker(160), 1));
    p.setBrush(colour);
    p.drawRect(x + 1, 4, 13, 10);
    p.drawRect(x + 1, 2, 5, 2);
    if (open) {
        p.setBrush(colour.lighter(130));
        QPolygon lid;
        lid << QPoint(x + 3, 7) << QPoint(x + 15, 7) << QPoint(x + 13, 14) << QPoint(x + 1, 14);
        p.drawPolygon(lid);
    }
}

// A monitor drawn at fixed coordinates in a 16-pixel cell, and shared by the tree strip and the
// modify-view icon.
void DrawView(QPainter& p, int x) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0xE0, 0xF0, 0xFF));
    p.drawRect(x + 1, 2, 13, 9);
    p.setBrush(QColor(0x20, 0x60, 0xB0));
    p.drawRect(x + 3, 4, 9, 5);
    p.drawLine(x + 7, 12, x + 7, 13);
    p.drawLine(x + 4, 14, x + 11, 14);
}

// Returns count square cells of px pixels side by side on white; callers that need a mask colour
// fill the strip again.
QImage Strip(int count, int px) {
    QImage strip(count * px, px, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    return strip;
}

}  // namespace

// Cells 0 to 4 hold printers at levels 0 to 4 and cells 5 to 9 hold servers at the same levels, so
// the index is kind * 5 + level: a level-3 server sits in cell 8, at x = 8 * px.
QImage DeviceImageStrip(int px) {
    QImage strip = Strip(10, px);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int level = 0; level < 5; ++level) DrawPort(p, level * px, px, level);
    for (int level = 0; level < 5; ++level) DrawServer(p, (5 + level) * px, px, level);
    return strip;
}

// Cell 0 stays wholly mask-coloured, so it shows nothing; cell 1 is an empty box and cell 2 a
// ticked one.
QImage CheckBoxImageStrip() {
    QImage strip = Strip(3, 16);
    strip.fill(Qt::red);  // red is the mask colour
    QPainter p(&strip);
    for (int i = 1; i < 3; ++i) {
        const int x = i * 16;
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(x + 2, 2, 11, 11);
        if (i == 2) {
            p.setPen(QPen(Qt::black, 2));
            p.drawLine(x + 4, 8, x + 7, 11);
            p.drawLine(x + 7, 11, x + 12, 4);
        }
    }
    return strip;
}

// Cells 2k and 2k+1 hold folder pair k, closed then open, for k from 0 to 7; only pair 1 (cells 2
// and 3) takes the root colour, and cells 16 and 17 both get the same view image.
QImage TreeImageStrip() {
    QImage strip = Strip(18, 16);
    strip.fill(Qt::magenta);  // magenta is the mask colour
    QPainter p(&strip);
    const QColor folder(0xF0, 0xC8, 0x50), root(0x70, 0xA0, 0xE0);
    for (int pair = 0; pair < 8; ++pair) {
        const QColor colour = pair == 1 ? root : folder;
        DrawFolder(p, pair * 32, false, colour);
        DrawFolder(p, pair * 32 + 16, true, colour);
    }
    DrawView(p, 16 * 16);
    DrawView(p, 17 * 16);
    return strip;
}

// Paints a 17 by 17 transparent pixmap per command id; an id with no drawing returns an empty
// QIcon.
QIcon CommandIcon(unsigned int id) {
    QPixmap pm(17, 17);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    switch (id) {
        case 32789: {  // refresh: a circular arrow
            p.setPen(QPen(QColor(0x20, 0x80, 0x30), 2));
            // Qt angles are in sixteenths of a degree, so the arc starts at 60 degrees and runs
            // 280, leaving a gap where the arrowhead goes.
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
        // 59409 draws three blocks side by side; 59410 and 59411 draw three rows of a small square
        // and a line, and 59411's line reaches x 16 instead of 11.
        case 59409:
        case 59410:
        case 59411:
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
        default:
            // Catches only ids in this range that no earlier case matched; 32777 gets a red,
            // level-3 lamp and every other id a green, level-1 lamp.
            if (id >= 32772 && id <= 32842) {  // device commands: the print server
                DrawServer(p, 0, 17, id == 32777 ? 3 : 1);
                break;
            }
            return QIcon();
    }
    // Ends painting before the pixmap goes into the icon, so the icon holds the finished drawing.
    p.end();
    return QIcon(pm);
}

// Ids 143, 144 and 145 map to levels 3, 2 and 1 (red, yellow, green lamps); any other id gets
// level 0, which draws a blue lamp instead of LevelColor's grey.
QIcon StatusWindowIcon(int iconId) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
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
