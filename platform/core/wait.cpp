#include "platform/core/wait.h"

#include <algorithm>

#include "platform/core/message_queue.h"
#include "platform/core/thread_queue.h"

WaitOutcome PumpWait(const std::function<bool()>& done, const std::atomic<bool>* cancel,
                     DWORD timeoutMs, const std::function<void(DWORD)>& onPass, WaitInput input) {
    const DWORD start = GetTickCount();
    for (bool first = true;; first = false) {
        // The first pass leaves the sockets to the wait that follows it;
        // a later one looks only when that wait did not (freshness rule).
        core_detail::Pump(input == WaitInput::Hold, !first || timeoutMs == 0);
        // A cancel wins over an arrival in the same pass.
        if (cancel && cancel->load()) return WaitOutcome::Cancelled;
        if (done && done()) return WaitOutcome::Arrived;
        const DWORD elapsed = TicksSince(start);
        if (onPass) onPass(elapsed);
        if (elapsed >= timeoutMs) return WaitOutcome::TimedOut;
        WaitForThreadMessage(std::min(kWaitPassMs, timeoutMs - elapsed));
    }
}
