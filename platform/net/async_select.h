#pragma once
// The async-select notifier: one epoll thread for the process that turns
// socket readiness into posted messages with WinSock's re-enabling rules.
//
// Each event is posted once and then disabled until its re-enabling call:
// FD_READ by recv/recvfrom (posted again at once when data remains),
// FD_WRITE by a send that failed with WSAEWOULDBLOCK, FD_ACCEPT by accept.
// FD_WRITE is also posted at registration and after a connect completes;
// FD_CONNECT once with the connect's error; FD_CLOSE once at the end of the
// stream (after the data before it has been read) or at a reset.
//
// A socket is watched in the wait set of the thread that owns its window
// (platform/core/wait_set.h), so the waiting thread itself turns readiness
// into the message. A wake-up that can post nothing takes the socket out of
// the set until its re-enabling call, so a condition that stays true (end of
// stream, an error) never spins a wait. Notifications are posted only after
// the socket lock is released (CSocketGuard).

#include "platform/net/socket_provider.h"

namespace ws {

// These need SocketLock() held.
void AsyncSelectLocked(CSocketRecord& s, HWND hWnd, UINT msg, long events);
// A call that re-enables events (recv: FD_READ, ...) has been made.
void AsyncReenableLocked(CSocketRecord& s, long events);
// The socket's stream state changed (connect started, listen).
void AsyncRearmLocked(CSocketRecord& s);
// The socket is being closed: no more notifications.
void AsyncForgetLocked(CSocketRecord& s);
// Ends a connect in progress when its outcome is known: sets the stream
// state and m_streamError, posts FD_CONNECT. True when the connect ended.
bool ResolveConnectLocked(CSocketRecord& s);

}  // namespace ws
