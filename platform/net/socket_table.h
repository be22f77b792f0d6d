#pragma once
// The SOCKET handle table. Handles count up and are never reused within a
// run, so a late notification can never be taken for a newer socket's.
// SocketLock() guards the table and the async-select state of every record.

#include <memory>
#include <mutex>
#include <vector>

#include "platform/net/socket_provider.h"

namespace ws {

std::mutex& SocketLock();

// Posts the notifications this thread decided while it held SocketLock().
void FlushAsyncPosts();

// SocketLock() for a scope; what was decided under it is posted once it is
// released, so no post ever runs under the lock.
class CSocketGuard {
public:
    CSocketGuard() : m_lock(SocketLock()) {}
    ~CSocketGuard() {
        m_lock.unlock();
        FlushAsyncPosts();
    }
    CSocketGuard(const CSocketGuard&) = delete;
    CSocketGuard& operator=(const CSocketGuard&) = delete;

private:
    std::unique_lock<std::mutex> m_lock;
};

// These need SocketLock() held.
SOCKET AddSocketLocked(std::shared_ptr<CSocketRecord> s);  // assigns s->m_handle
std::shared_ptr<CSocketRecord> FindSocketLocked(SOCKET s);
std::shared_ptr<CSocketRecord> RemoveSocketLocked(SOCKET s);
std::vector<std::shared_ptr<CSocketRecord>> RemoveAllSocketsLocked();
std::vector<std::shared_ptr<CSocketRecord>> AllSocketsLocked();

// Takes the lock for the look-up only.
std::shared_ptr<CSocketRecord> FindSocket(SOCKET s);

}  // namespace ws
