#pragma once
// The fixed pauses of the configuration commands (after a failed reset
// answer, before and after file operations) block the user-interface thread
// for a moment. They all go through this one call, so tests replace the
// wait with a record of what was asked.

#include <functional>

#include "platform/core/types.h"

void ConfigPause(DWORD ms);
// Installs the pause (empty: the real, blocking one); returns the previous.
std::function<void(DWORD)> SetConfigPause(std::function<void(DWORD)> pause);
