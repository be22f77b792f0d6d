#include "netware/wizard/nw_wizard_images.h"

#include <QPainter>

#include "netware/nds/nds_images.h"
#include "platform/ui/controls/image_list.h"

QImage NwWizardImageStrip() {
    QImage strip(16 * kNwWizardImageCount, 16, QImage::Format_RGB32);
    strip.fill(QColor(255, 0, 255));
    QPainter p(&strip);
    // The directory objects look as they do in the NDS browse lists.
    const QImage objects = NdsObjectImageStrip();
    for (int i : {1, 3, 4, 5, 6, 7, 8}) p.drawImage(16 * i, 0, objects, 16 * i, 0, 16, 16);
    auto at = [&](int i) { p.setTransform(QTransform::fromTranslate(16.0 * i, 0)); };
    p.setPen(Qt::black);
    // 0 file server: a cabinet with drives.
    at(0);
    p.fillRect(3, 1, 10, 14, QColor(180, 180, 200)), p.drawRect(3, 1, 10, 14);
    for (int y = 4; y < 13; y += 4) p.drawLine(5, y, 11, y);
    // 2 port: a plug.
    at(2);
    p.fillRect(3, 5, 10, 6, QColor(60, 60, 60)), p.drawRect(3, 5, 10, 6);
    p.drawLine(6, 2, 6, 5), p.drawLine(10, 2, 10, 5);
    // 12 directory tree: a small tree.
    at(12);
    p.fillRect(7, 9, 2, 6, QColor(120, 80, 40));
    p.setBrush(QColor(60, 150, 60));
    p.drawEllipse(2, 1, 12, 10);
    return strip;
}

bool LoadNwWizardImages(CImageList& images) {
    return images.Create(NwWizardImageStrip(), 16, qRgb(255, 0, 255)) != 0;
}
