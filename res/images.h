#pragma once
// The program's own images, drawn in code (never taken from elsewhere): device and port icons by
// status level, the check-box states, the tree's folder and view images, the tool buttons and the
// search animation's frames.

#include <QIcon>
#include <QImage>
#include <QPixmap>

// Ten images of size px: ports by level 0 to 4, then print servers by level.
QImage DeviceImageStrip(int px);
// Three 16-pixel images: none, unchecked, checked.
QImage CheckBoxImageStrip();
// Tree images, 16 pixels, magenta the mask: 0 closed folder, 1 open folder,
// 2 closed root, 3 open root, then up to index 15 more folder pairs; 16 to
// 23 the eight view images.
QImage TreeImageStrip();
constexpr int kTreeImageCount = 24;
// The NetWare Bindery page's tree images (bitmap 3137), 16 pixels, magenta
// the mask: 0 file server, 1 print queue, 2 printer port.
QImage NetWareTreeImageStrip();
// A tool-button image (17 by 17) for a command id; null when it has none.
QIcon CommandIcon(unsigned int commandId);
// The Columns page's button images: 3747 ">>", 3748 "<<", 3749 up, 3750 down.
QIcon ButtonImage(unsigned int bitmapId);
// The Welcome page's picture (bitmap 3756).
QPixmap WelcomeBitmap();
// The setup wizard's Welcome picture (bitmap 4648), a link to the home page.
QPixmap WizardWelcomeBitmap();
// The window icon for a status level (128 normal, 143 error, 144 warning, 145 good).
QIcon StatusWindowIcon(int iconId);
