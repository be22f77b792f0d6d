#include "netware/nds/nds_images.h"

#include <QPainter>

QImage NdsObjectImageStrip() {
    QImage strip(16 * kNdsImageCount, 16, QImage::Format_RGB32);
    strip.fill(QColor(255, 0, 255));
    QPainter p(&strip);
    auto at = [&](int i) { p.setTransform(QTransform::fromTranslate(16.0 * i, 0)); };
    p.setPen(Qt::black);
    // 1 queue: stacked sheets.
    at(1);
    for (int k = 0; k < 3; ++k)
        p.fillRect(2 + 2 * k, 3 + 3 * k, 10, 4, QColor(240, 240, 200)),
            p.drawRect(2 + 2 * k, 3 + 3 * k, 10, 4);
    // 3 organizational unit: a small box of people.
    at(3);
    p.fillRect(2, 4, 12, 9, QColor(120, 170, 230));
    p.drawRect(2, 4, 12, 9);
    p.drawLine(8, 4, 8, 13);
    // 4 printer.
    at(4);
    p.fillRect(4, 2, 8, 5, Qt::white), p.drawRect(4, 2, 8, 5);
    p.fillRect(1, 7, 14, 6, QColor(160, 160, 160)), p.drawRect(1, 7, 14, 6);
    // 5 print server: a tower.
    at(5);
    p.fillRect(4, 1, 8, 14, QColor(90, 140, 90)), p.drawRect(4, 1, 8, 14);
    p.drawLine(6, 4, 10, 4);
    // 6 volume: a drum.
    at(6);
    p.setBrush(QColor(200, 200, 120));
    p.drawRect(2, 4, 12, 9);
    p.drawEllipse(2, 2, 12, 4);
    p.setBrush(Qt::NoBrush);
    // 7 organization: a building.
    at(7);
    p.fillRect(3, 3, 10, 11, QColor(200, 120, 60)), p.drawRect(3, 3, 10, 11);
    for (int y = 5; y < 12; y += 3) p.drawLine(5, y, 11, y);
    // 8 country: a globe.
    at(8);
    p.setBrush(QColor(80, 160, 220));
    p.drawEllipse(2, 2, 12, 12);
    p.setBrush(Qt::NoBrush);
    p.drawLine(2, 8, 14, 8);
    // 9 locality: a pin.
    at(9);
    p.setBrush(QColor(220, 60, 60));
    p.drawEllipse(4, 2, 8, 8);
    p.setBrush(Qt::NoBrush);
    p.drawLine(8, 10, 8, 15);
    // 10 "..": an arrow up.
    at(10);
    p.drawLine(8, 2, 8, 14);
    p.drawLine(8, 2, 4, 6);
    p.drawLine(8, 2, 12, 6);
    // 11 nothing found: a crossed circle.
    at(11);
    p.drawEllipse(2, 2, 12, 12);
    p.drawLine(4, 4, 12, 12);
    return strip;
}
