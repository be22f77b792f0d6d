/*
 * Translates Qt key codes, modifiers and mouse buttons into the virtual-key codes and MK_ flags
 * the framework's handlers take; each function is a pure mapping with no shared state.
 */
#include "platform/ui/windows/keys.h"

UINT VirtualKeyFromQt(int key) {
    // Qt's codes for A to Z and 0 to 9 are the ASCII upper-case characters, the same values as the
    // virtual-key codes, so they pass through: Qt::Key_A and 'A' are both 0x41.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<UINT>(key);
    // F keys run in one block in both sets, so F5 gives VK_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as Key_Backtab; it is still the Tab key, with the shift left in the
        // modifiers.
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        case Qt::Key_Menu:
            return VK_APPS;
        default:
            return 0;
    }
}

bool IsContextMenuKey(int key, Qt::KeyboardModifiers modifiers) {
    // The keypad flag is dropped so it does not spoil the exact comparison with NoModifier or
    // ShiftModifier.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    return (key == Qt::Key_Menu && held == Qt::NoModifier) ||
           (key == Qt::Key_F10 && held == Qt::ShiftModifier);
}

UINT MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    // Only the left and right buttons and Shift and Control give flags.
    UINT f = 0;
    if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
    if (buttons & Qt::RightButton) f |= MK_RBUTTON;
    if (modifiers & Qt::ShiftModifier) f |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}
