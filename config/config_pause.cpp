/*
 * Keeps one process-wide pause function: ConfigPause calls it when one is installed, and otherwise
 * sleeps the calling thread for the given milliseconds.
 */
#include "config/config_pause.h"

#include <chrono>
#include <thread>

namespace {
std::function<void(DWORD)>& Pause() {
    static std::function<void(DWORD)> pause;
    return pause;
}
}  // namespace

void ConfigPause(DWORD ms) {
    if (Pause())
        Pause()(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::function<void(DWORD)> SetConfigPause(std::function<void(DWORD)> pause) {
    std::function<void(DWORD)> old = std::move(Pause());
    Pause() = std::move(pause);
    return old;
}
