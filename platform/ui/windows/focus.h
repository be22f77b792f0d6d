#pragma once
// The keyboard focus as the program's windows see it, kept the way the
// desktop's own window system keeps it:
// - a menu bar or popup menu that is open (by Alt, F10, Alt+letter or the
//   mouse) does not take it: the window that had it still has it;
// - a top-level window remembers the control that last had it, and a
//   modal dialog, sheet or message box gives it back, when it ends, to the
//   window that had it when it began.

#include <QPointer>

class QWidget;

// Starts following Qt's focus changes (done as the first window is made,
// before any menu can open).
void TrackFocus();

// The widget with the keyboard focus (null while none of the program's
// windows is active).
QWidget* GetFocusWidget();

// The control of top-level window w that last had the focus, menus aside;
// null when there is none or it is gone.
QWidget* LastFocusIn(QWidget* w);

// Gives w the focus, activating its window when that is shown and no other
// modal window is in the way. A top-level w passes it on to its control that
// last had it.
void GiveFocus(QWidget* w);

// Raises top-level window w and asks the desktop to activate it: a window the
// program puts before the user (a wait window, a modal that must be answered).
void BringToFront(QWidget* w);

// The modal window that blocks the others now, or null.
QWidget* ActiveModalWindow();

// Makes w take input away from the window it stands over (window-modal), or
// gives it back (non-modal). Set while w is hidden: the desktop reads it as w
// is shown.
void SetWindowModal(QWidget* w, bool modal);

// Remembers the focus window at the start of a modal run; Restore gives it
// back (to its window's last control when the window itself was the one).
class CFocusKeeper {
public:
    CFocusKeeper();
    void Restore();

private:
    QPointer<QWidget> m_pFocus;
    QPointer<QWidget> m_pWindow;
};
