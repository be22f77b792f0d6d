#pragma once
// Bitmap 4615: the thirteen 16-pixel images of the wizard's NetWare trees,
// drawn in code with magenta as the mask: 0 file server, 1 queue, 2 port,
// 3 organizational unit, 4 printer, 5 print server, 6 volume, 7
// organization, 8 country, 12 directory tree (9 to 11 unused).

#include <QImage>

class CImageList;

constexpr unsigned kNwWizardBitmap = 4615;
constexpr int kNwWizardImageCount = 13;
QImage NwWizardImageStrip();
// FALSE when the list could not be made.
bool LoadNwWizardImages(CImageList& images);
