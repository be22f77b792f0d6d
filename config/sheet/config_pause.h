#pragma once
// The fixed pauses of the configuration commands (after a reset write,
// before and after file operations). A pause is a wait in the wait window
// for a message that never comes: the message loop keeps running, the window
// shows and paints, and input to the windows it disables is held as in any
// modal wait; its Cancel ends the pause early. Without a wait window the
// thread's messages still flow. They all go through this one call, so tests
// replace the wait with a record of what was asked.

#include <functional>

#include "platform/core/types.h"

class CPleaseWaitDlg;

void ConfigPause(DWORD ms, CPleaseWaitDlg* wait);
// Installs the pause (empty: the real one); returns the previous.
std::function<void(DWORD)> SetConfigPause(std::function<void(DWORD)> pause);
