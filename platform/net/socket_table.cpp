/*
 * Keeps the process-wide map from SOCKET handles to shared socket records, behind one mutex that
 * callers take through SocketLock() before calling any of the *Locked functions. Records are
 * handed out as shared_ptr, so taking a handle out of the map does not destroy a record that
 * another thread still holds.
 */
#include "platform/net/socket_table.h"

#include <unordered_map>

namespace ws {

namespace {

struct CSocketTable {
    std::mutex m_lock;
    std::unordered_map<SOCKET, std::shared_ptr<CSocketRecord>> m_sockets;
    SOCKET m_next = 0x100;
};

// Never destroyed: sockets left open at exit stay reachable, and a late
// caller during static destruction still finds a valid table.
CSocketTable& Table() {
    static CSocketTable* table = new CSocketTable;
    return *table;
}

}  // namespace

std::mutex& SocketLock() {
    return Table().m_lock;
}

SOCKET AddSocketLocked(std::shared_ptr<CSocketRecord> s) {
    CSocketTable& t = Table();
    // Post-increment: the first socket gets 0x100 and the next 0x101. The counter only grows, so a
    // closed handle's value is not given out again.
    const SOCKET handle = t.m_next++;
    s->m_handle = handle;
    t.m_sockets.emplace(handle, std::move(s));
    return handle;
}

std::shared_ptr<CSocketRecord> FindSocketLocked(SOCKET s) {
    CSocketTable& t = Table();
    auto it = t.m_sockets.find(s);
    return it == t.m_sockets.end() ? nullptr : it->second;
}

std::shared_ptr<CSocketRecord> RemoveSocketLocked(SOCKET s) {
    CSocketTable& t = Table();
    auto it = t.m_sockets.find(s);
    if (it == t.m_sockets.end()) return nullptr;
    // Moved out before the erase so the caller gets the map's reference; the record lives until
    // every holder drops it.
    std::shared_ptr<CSocketRecord> record = std::move(it->second);
    t.m_sockets.erase(it);
    return record;
}

std::vector<std::shared_ptr<CSocketRecord>> RemoveAllSocketsLocked() {
    // The snapshot is taken before the clear so the records outlive it; WSACleanup then forgets
    // their async state.
    std::vector<std::shared_ptr<CSocketRecord>> all = AllSocketsLocked();
    Table().m_sockets.clear();
    return all;
}

std::vector<std::shared_ptr<CSocketRecord>> AllSocketsLocked() {
    std::vector<std::shared_ptr<CSocketRecord>> all;
    for (auto& [handle, record] : Table().m_sockets) all.push_back(record);
    return all;
}

std::shared_ptr<CSocketRecord> FindSocket(SOCKET s) {
    std::lock_guard<std::mutex> lock(SocketLock());
    return FindSocketLocked(s);
}

}  // namespace ws
