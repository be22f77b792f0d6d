#pragma once
// The wait primitive: keep this thread's messages flowing until something
// happens, the caller cancels, or the time is up. Each pass blocks on the
// thread's queue for at most 10 ms, so a posted answer is seen at once.

#include <atomic>
#include <functional>

#include "platform/core/types.h"

enum class WaitOutcome { Arrived, Cancelled, TimedOut };
// Whether the user's clicks and keys are dispatched during the wait. Held
// ones stay queued for after it (on the user-interface thread): the windows
// paint and posted messages flow, but no input starts a command meanwhile.
enum class WaitInput { Dispatch, Hold };

constexpr DWORD kWaitPassMs = 10;

// done() is asked after each pump; cancel may be set from any thread.
// onPass(elapsedMs) runs once a pass, after the pump (for a window that shows
// itself after a delay). A timeout of 0 still pumps once.
WaitOutcome PumpWait(const std::function<bool()>& done, const std::atomic<bool>* cancel,
                     DWORD timeoutMs, const std::function<void(DWORD)>& onPass = {},
                     WaitInput input = WaitInput::Dispatch);
