#include "platform/core/wait.h"

#include <algorithm>

#include "platform/core/message_queue.h"

WaitOutcome PumpWait(const std::function<bool()>& done, const std::atomic<bool>* cancel,
                     DWORD timeoutMs, const std::function<void(DWORD)>& onPass) {
    const DWORD start = GetTickCount();
    for (;;) {
        PumpMessages();
        // A cancel wins over an arrival in the same pass.
        if (cancel && cancel->load()) return WaitOutcome::Cancelled;
        if (done && done()) return WaitOutcome::Arrived;
        const DWORD elapsed = TicksSince(start);
        if (onPass) onPass(elapsed);
        if (elapsed >= timeoutMs) return WaitOutcome::TimedOut;
        WaitForThreadMessage(std::min(kWaitPassMs, timeoutMs - elapsed));
    }
}
