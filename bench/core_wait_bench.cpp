// How soon a wait notices a message posted from another thread. The wait
// blocks on its queue instead of sleeping, so this should be far below the
// 10 ms pass length.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/core/message_queue.h"
#include "platform/core/msg_target.h"
#include "platform/core/wait.h"

namespace {

class CFlag : public CMsgTarget {
public:
    LRESULT WindowProc(UINT, WPARAM, LPARAM) override {
        arrivedAt = std::chrono::steady_clock::now();
        arrived = true;
        return 0;
    }
    bool arrived = false;
    std::chrono::steady_clock::time_point arrivedAt;
};

}  // namespace

int main() {
    constexpr int kRounds = 300;
    std::vector<double> micros;
    micros.reserve(kRounds);
    CFlag target;
    for (int i = 0; i < kRounds; ++i) {
        target.arrived = false;
        std::chrono::steady_clock::time_point postedAt;
        std::thread poster([&] {
            // Post while the waiter is blocked inside a pass.
            std::this_thread::sleep_for(std::chrono::microseconds(3000 + (i % 7) * 700));
            postedAt = std::chrono::steady_clock::now();
            PostMessage(target.GetSafeHwnd(), WM_USER);
        });
        WaitOutcome r = PumpWait([&] { return target.arrived; }, nullptr, 1000);
        poster.join();
        if (r != WaitOutcome::Arrived) {
            std::printf("round %d: no arrival\n", i);
            return 1;
        }
        micros.push_back(
            std::chrono::duration<double, std::micro>(target.arrivedAt - postedAt).count());
    }
    std::sort(micros.begin(), micros.end());
    std::printf("wait wake-up after a cross-thread post, %d rounds\n", kRounds);
    std::printf("median_us %.1f\n", micros[kRounds / 2]);
    std::printf("p99_us %.1f\n", micros[kRounds * 99 / 100]);
    std::printf("max_us %.1f\n", micros.back());
    std::printf("pass_length_us %u\n", unsigned(kWaitPassMs * 1000));
    return 0;
}
