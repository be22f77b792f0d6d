#pragma once
// Watching the desktop's handler once it was started on a page or file. Its
// exit status says whether it opened it, however long that takes, and the
// window goes on meanwhile: a timer of the event loop asks now and then.
// A handler still running at the limit most likely shows the page itself
// (a plain xdg-open runs the browser in the foreground): it counts as having
// opened it, and is reaped whenever it ends.

#include <functional>
#include <string>

#include "platform/launch/launch.h"

// How long a handler may take to say that it failed.
constexpr int kOpenerAnswerLimitMs = 60000;

// done(ok, error) runs once, on the user-interface thread, when the handler
// has ended or the limit has passed. Without an event loop it waits here.
void WatchOpener(const OpenerProcess& opener, int limitMs,
                 std::function<void(bool ok, const std::string& error)> done);
