#pragma once
// Qt keys and mouse state as the framework's handlers receive them.

#include <Qt>

#include "platform/ui/windows/ui_types.h"

// The virtual-key code of a Qt key (letters and digits as their upper-case
// characters), or 0 when there is none.
UINT VirtualKeyFromQt(int key);
// Shift+F10 or the Menu key: what asks the focused window for its context menu.
bool IsContextMenuKey(int key, Qt::KeyboardModifiers modifiers);
// MK_ flags of buttons and modifiers.
UINT MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
