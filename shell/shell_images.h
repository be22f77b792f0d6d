#pragma once
// The shell's own images, drawn in code: device and port icons by status
// level, the check-box states, the tree's folder and view images and the
// tool buttons.

#include <QIcon>
#include <QImage>
#include <QPixmap>

// Ten images of size px: ports by level 0 to 4, then print servers by level.
QImage DeviceImageStrip(int px);
// Three 16-pixel images: none, unchecked, checked.
QImage CheckBoxImageStrip();
// Tree images, 16 pixels: 0 closed folder, 1 open folder, 2 closed root,
// 3 open root, then up to index 15 more folder pairs; 16 onwards views.
QImage TreeImageStrip();
// A tool-button image (17 by 17) for a command id; null when it has none.
QIcon CommandIcon(unsigned int commandId);
// The window icon for a status level (128 normal, 143 error, 144 warning, 145 good).
QIcon StatusWindowIcon(int iconId);
