#pragma once
// Bitmap 3137: the twelve 16-pixel images of the NDS browse lists, drawn in
// code with magenta (0xFF00FF) as the mask: 1 queue, 3 organizational unit,
// 4 printer, 5 print server, 6 volume, 7 organization, 8 country, 9
// locality, 10 "..", 11 nothing found (0 and 2 unused).

#include <QImage>

constexpr unsigned kNdsImagesBitmap = 3137;
constexpr int kNdsImageCount = 12;
QImage NdsObjectImageStrip();
