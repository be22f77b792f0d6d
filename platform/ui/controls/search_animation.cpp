/*
 * Draws the frames of the search animation as transparent pixmaps of one size, each a row of three
 * boxes along the bottom with one lamp lit and a magnifying glass above them whose centre swings
 * with the sine of the frame's phase. Every frame depends only on f / nFrames, so a sequence of
 * frames loops without a jump.
 */
#include "platform/ui/controls/search_animation.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

std::vector<QPixmap> DrawSearchAnimation(QSize size, int nFrames) {
    std::vector<QPixmap> frames;
    // An empty size or no frames gives an empty vector rather than blank pixmaps.
    if (size.isEmpty() || nFrames <= 0) return frames;
    const double pi = std::acos(-1.0);
    int w = size.width(), h = size.height();
    for (int f = 0; f < nFrames; ++f) {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // Three boxes along the bottom, the one under the glass lit.
        double phase = static_cast<double>(f) / nFrames;
        int boxW = std::max(6, w / 6), boxH = std::max(4, h / 4);
        for (int i = 0; i < 3; ++i) {
            int x = (i + 1) * w / 4 - boxW / 2;
            QRect box(x, h - boxH - 2, boxW, boxH);
            p.setPen(QColor(60, 60, 60));
            p.setBrush(QColor(190, 190, 190));
            p.drawRect(box);
            // The phase runs over [0, 1), so phase * 3 truncates to 0, 1 or 2: with 12 frames,
            // frame 2 lights box 0, frame 6 box 1 and frame 10 box 2.
            bool lit = static_cast<int>(phase * 3) == i;
            p.setPen(Qt::NoPen);
            p.setBrush(lit ? QColor(40, 200, 40) : QColor(90, 110, 90));
            p.drawEllipse(QPointF(box.right() - 2.5, box.top() + 2.5), 1.5, 1.5);
        }
        // The glass moves left and right along an arc above them.
        double t = std::sin(phase * 2 * pi);
        // The margin h / 3 + 2 keeps the glass inside the pixmap: with w = 48 and h = 24 the
        // centre swings 14 pixels either side of 24.
        double cx = w / 2.0 + t * (w / 2.0 - h / 3.0 - 2);
        double cy = h / 3.0 + std::abs(std::cos(phase * 2 * pi)) * 2;
        double r = std::max(3.0, h / 4.0);
        p.setPen(QPen(QColor(30, 30, 120), 2));
        p.setBrush(QColor(170, 210, 255, 160));
        p.drawEllipse(QPointF(cx, cy), r, r);
        p.setPen(QPen(QColor(100, 60, 20), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(cx + r * 0.7, cy + r * 0.7), QPointF(cx + r * 1.5, cy + r * 1.5));
        p.end();
        frames.push_back(pm);
    }
    return frames;
}
