#pragma once
// The shell's own messages to the main frame, beside the program's private
// messages of res/message_ids.h. A stopped search leaves its worker's last
// posts (records and the end) in the queue: the views manager sends
// UM_SEARCHSTOPPED once the worker has ended, and the frame ends the search's
// display and posts itself UM_SEARCHFENCE; what of the search arrives before
// that fence belongs to the stopped search and is dropped (its records freed),
// so it cannot end or fill the next search.

#include "platform/core/types.h"

enum ShellMessage : UINT {
    UM_SEARCHSTOPPED = 0x8030,
    UM_SEARCHFENCE = 0x8031,
};

// The id of the main frame's refresh timer and its period.
constexpr UINT_PTR kRefreshTimerId = 26;
constexpr UINT kRefreshTimerMs = 10000;
