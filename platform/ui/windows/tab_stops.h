#pragma once
// Tab stops as a dialog's keyboard user meets them: the widgets Tab reaches,
// in the window's focus chain order. A compound control (the IP address
// control's fields behind its focus proxy) counts through the widget that
// takes the focus; in an exclusive group of radio buttons the checked one
// stands for the group, as the dialog manager enters a group at its choice.
//
// Sheets use these for their first focus and page changes, labels for their
// mnemonics, so every window follows the same order.

class QLabel;
class QWidget;

// w takes the focus by Tab now: it accepts tab focus, has no focus proxy,
// and is visible within its window and enabled.
bool IsTabStop(const QWidget* w);
// The first tab stop inside within (itself included), or null. A stop marked
// kNotFirstFocus (a link, which Enter would open) is reached by Tab only.
QWidget* FirstTabStop(QWidget* within);
inline constexpr char kNotFirstFocus[] = "corvaneNotFirstFocus";
// w itself when it is a tab stop (through its focus proxy), else the next
// tab stop after it in its window's order; null when there is none.
QWidget* TabStopFrom(QWidget* w);
// Puts w (a widget without focusable children) last in its window's tab order.
void MoveToEndOfTabOrder(QWidget* w);
// The label's mnemonic focuses its buddy when that is a tab stop, else the
// next tab stop after it (a disabled control's label passes the focus on;
// an IP address control takes it in its first field). Labels that share a
// letter take turns: each press goes to the next of them after the focus.
void FocusNextOnMnemonic(QLabel* label);
