#pragma once
// A message target that records what reaches it.

#include <vector>

#include "platform/core/message_queue.h"
#include "platform/core/msg_target.h"

struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class CRecorder : public CMsgTarget {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        seen.push_back({message, wParam, lParam});
        if (onMessage) onMessage(message, wParam, lParam);
        return static_cast<LRESULT>(message) + 1;
    }
    size_t Count(UINT message) const {
        size_t n = 0;
        for (const auto& s : seen) n += s.message == message;
        return n;
    }
    std::vector<Seen> seen;
    std::function<void(UINT, WPARAM, LPARAM)> onMessage;
};

// Counts live instances, to show a payload was freed.
struct CTracked {
    static inline int live = 0;
    int value;
    explicit CTracked(int v) : value(v) { ++live; }
    ~CTracked() { --live; }
};
