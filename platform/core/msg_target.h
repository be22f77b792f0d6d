#pragma once
// A message target: the stand-in for a window handle. It belongs to the thread
// that constructed it and receives that thread's dispatched messages.

#include <thread>

#include "platform/core/types.h"

class CMsgTarget {
public:
    CMsgTarget();
    virtual ~CMsgTarget();
    CMsgTarget(const CMsgTarget&) = delete;
    CMsgTarget& operator=(const CMsgTarget&) = delete;

    HWND GetSafeHwnd() const { return m_hWnd; }
    std::thread::id GetOwnerThread() const { return m_owner; }

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // Ends the target early: later posts to its handle are dropped.
    void DestroyTarget();

private:
    HWND m_hWnd = 0;
    std::thread::id m_owner;
};

// TRUE while hWnd names a live target.
BOOL IsWindow(HWND hWnd);
