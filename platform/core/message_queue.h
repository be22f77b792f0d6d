#pragma once
// Per-thread message queues, posting, dispatch and timers.
//
// Every thread that owns message targets has a queue. Worker threads use our
// own mutex/condition-variable queue; the user-interface thread, once
// InstallQtBridge() has run there, uses Qt's event queue.

#include <functional>

#include "platform/core/msg_payload.h"
#include "platform/core/types.h"

struct MSG {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    CMsgPayload payload;
};

// Thread-safe. Queues the message on the thread that owns hWnd. Returns FALSE,
// and frees the payload, when the target does not exist (or its thread ended).
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                 CMsgPayload payload = {});

// Direct call of the target's window procedure. Only for targets of the calling
// thread: a target of another thread (or none) gets nothing and the result is 0.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// Worker-thread queue access (on the bridged user-interface thread the queue
// belongs to Qt: PeekMessage finds nothing there and PumpMessages is the way).
// hWnd 0 and a range 0..0 match every message.
BOOL PeekMessage(MSG* msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Blocks until a message arrives; FALSE when it is WM_QUIT.
BOOL GetMessage(MSG* msg, HWND hWnd, UINT filterMin, UINT filterMax);
LRESULT DispatchMessage(MSG* msg);
void PostQuitMessage(int exitCode);

// Dispatches every message waiting for this thread; returns how many were dispatched.
int PumpMessages();
// The same without user input (on the user-interface thread): the window keeps
// painting and posted messages flow, but no click or key starts a command.
int PumpNonInputMessages();
// Blocks until something is posted to this thread or a timer of it is due, or
// until timeoutMs pass. TRUE when it woke for a message or timer.
BOOL WaitForThreadMessage(DWORD timeoutMs);

// The payload of the message being dispatched on this thread, if it is a T.
// What the receiver leaves is freed after its window procedure returns.
template <class T>
std::unique_ptr<T> TakeMessagePayload();
CMsgPayload* CurrentMessagePayload();

template <class T>
std::unique_ptr<T> TakeMessagePayload() {
    CMsgPayload* p = CurrentMessagePayload();
    return p ? p->Take<T>() : nullptr;
}

// WM_TIMER (wParam = id) to hWnd every elapse milliseconds. Setting an id that
// exists restarts it. Returns id, or 0 when hWnd is not a live target of this thread.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapseMs);
BOOL KillTimer(HWND hWnd, UINT_PTR id);

// Milliseconds since an arbitrary start; wraps around like the Windows counter.
DWORD GetTickCount();
// Milliseconds from start to now, correct across one wrap of the counter.
DWORD TicksSince(DWORD start);

DWORD GetCurrentThreadId();
