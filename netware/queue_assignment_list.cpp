/*
 * Holds, per file server, the queue entries the print server services. Load builds them from the
 * default server's FILESERV list and, in PServer mode, from its ROUTING file, and Save writes them
 * back to the bindery and those files. In between, AddQueue and RemoveFontQueue change the
 * entries, and Take condenses the serviced ones into a sorted snapshot that DiffersFromLoaded
 * compares against. Load must run first, because it sets the owner that AddQueue and Save work
 * through.
 */
#include "netware/queue_assignment_list.h"

#include <algorithm>

#include "access/env/error_report.h"
#include "access/env/nw_binding.h"
#include "netware/bindery_admin.h"
#include "netware/netware_config.h"
#include "netware/nw_message.h"
#include "netware/print_server_files.h"
#include "res/string_ids_netware.h"

namespace {
// The owner's mode value for PServer, also passed as the queue-file kind: any kind other than
// RPrinter's 3 selects ROUTING rather than QUEUE.nnn.
constexpr int kPServer = 2;
}

int CQueueAssignmentList::Load(CNetWareConfig* owner) {
    m_pOwner = owner;
    m_servers.clear();
    // When the default server is not attached, the list stays empty and Load still returns
    // success.
    if (owner->IsDefaultServerAttached() != 1) return 0;
    owner->GetDefaultFileServer(m_strDefaultServer);
    std::string printServer;
    owner->GetPrintServerName(printServer);
    std::vector<std::string> names;
    // The default server goes in first, and the reader appends only names not already present, so
    // it is never listed twice. A failed read is reported and returned before any entry is built.
    if (!m_strDefaultServer.empty()) {
        names.push_back(m_strDefaultServer);
        if (ReadFileServerList(m_strDefaultServer, printServer, names) != 0) {
            ReportError(IDS_NW_FILESERV_READ, ERRCAT_APP, 0, 0, TRUE);
            return IDS_NW_FILESERV_READ;
        }
    }
    for (const auto& name : names)
        m_servers.push_back(
            std::make_unique<CFileServerEntry>(name, owner, owner->IsAttached(name), 0));
    // Only PServer mode has routing. Each record's port lands on the queue of a listed server, and
    // records naming a server outside the list are dropped.
    if (owner->GetMode() == kPServer && !m_strDefaultServer.empty()) {
        if (auto routing = OpenQueueFile("r", m_strDefaultServer, printServer, kPServer, 0)) {
            std::string server, queue;
            int port = -1;
            while (ReadQueueRecord(*routing, kPServer, server, queue, port) == 0)
                if (CFileServerEntry* entry = Find(server)) entry->AssignPort(queue, port);
        }
    }
    KeepLoaded();
    return 0;
}

CFileServerEntry* CQueueAssignmentList::Find(const std::string& server) const {
    for (const auto& s : m_servers)
        if (s->GetName() == server) return s.get();
    return nullptr;
}

int CQueueAssignmentList::GetTotalServiced() const {
    int total = 0;
    for (const auto& s : m_servers) total += s->GetServicedCount();
    return total;
}

// A queue needs room under both limits: fewer than 32 serviced queues in total, and, for a server
// not yet listed, fewer than 8 servers that already service a queue. With 8 such servers, a queue
// on a ninth, new server gets IDS_NW_MAX_SERVERS, while a queue on one of the 8 still reaches its
// entry.
int CQueueAssignmentList::AddQueue(const std::string& server, const std::string& queue,
                                   int& serverIndex, int& queueIndex) {
    int withQueues = 0;
    int index = -1;
    for (int i = 0; i < GetServerCount(); ++i) {
        if (m_servers[i]->GetServicedCount() > 0) ++withQueues;
        if (index < 0 && m_servers[i]->GetName() == server) index = i;
    }
    if (GetTotalServiced() >= kMaxQueues) {
        ReportError(IDS_NW_MAX_QUEUES, ERRCAT_APP, 0, 0, TRUE);
        return IDS_NW_MAX_QUEUES;
    }
    if (index < 0) {
        if (withQueues >= kMaxServers) {
            ReportError(IDS_NW_MAX_SERVERS, ERRCAT_APP, 0, 0, TRUE);
            return IDS_NW_MAX_SERVERS;
        }
        m_servers.push_back(std::make_unique<CFileServerEntry>(server, m_pOwner, 1, 1));
        index = GetServerCount() - 1;
    }
    serverIndex = index;
    return m_servers[index]->AddQueue(queue, queueIndex);
}

CQueueEntry* CQueueAssignmentList::GetQueueEntry(int serverIndex, int queueIndex) const {
    CFileServerEntry* s = GetServer(serverIndex);
    return s ? s->GetQueue(queueIndex) : nullptr;
}

int CQueueAssignmentList::IsServicedOn(const std::string& server, const std::string& queue) const {
    CFileServerEntry* s = Find(server);
    return s ? s->IsServiced(queue) : 0;
}

// The queue is looked up on the owner's current default server, which may differ from the one
// recorded at load.
void CQueueAssignmentList::RemoveFontQueue(const std::string& queue) {
    if (queue.empty() || !m_pOwner) return;
    std::string server;
    m_pOwner->GetDefaultFileServer(server);
    if (CFileServerEntry* s = Find(server)) s->RemoveQueue(queue);
}

CFileServerEntry* CQueueAssignmentList::GetServer(int index) const {
    return index >= 0 && index < GetServerCount() ? m_servers[index].get() : nullptr;
}

int CQueueAssignmentList::GetServerName(int index, std::string& name) const {
    CFileServerEntry* s = GetServer(index);
    if (!s) return -1;
    name = s->GetName();
    return 0;
}

int CQueueAssignmentList::GetQueueCount(int index) const {
    CFileServerEntry* s = GetServer(index);
    return s ? s->GetQueueCount() : 0;
}

int CQueueAssignmentList::GetServicedCount(int index) const {
    CFileServerEntry* s = GetServer(index);
    return s ? s->GetServicedCount() : 0;
}

int CQueueAssignmentList::IsServerAccessible(int index) const {
    CFileServerEntry* s = GetServer(index);
    return s ? s->IsAccessible() : 0;
}

// Unserviced entries are left out, and ports come through GetPort, so an unassigned queue and one
// on port 0 compare equal: (S, Q, -1) and (S, Q, 0) both become (S, Q, 0). Sorting makes the
// comparison independent of entry order.
CQueueAssignmentList::Picture CQueueAssignmentList::Take() const {
    Picture out;
    for (const auto& s : m_servers)
        for (int i = 0; i < s->GetQueueCount(); ++i) {
            CQueueEntry* q = s->GetQueue(i);
            if (q->IsServiced()) out.emplace_back(s->GetName(), q->GetName(), q->GetPort());
        }
    std::sort(out.begin(), out.end());
    return out;
}

void CQueueAssignmentList::KeepLoaded() {
    m_loaded = Take();
}

bool CQueueAssignmentList::DiffersFromLoaded() const {
    return Take() != m_loaded;
}

int CQueueAssignmentList::Save() {
    const bool any = std::any_of(m_servers.begin(), m_servers.end(),
                                 [](const auto& s) { return s->GetQueueCount() > 0; });
    // If no server has any queue entry there is nothing to write, and Save returns 0 without
    // touching the files.
    if (!any || !m_pOwner) return 0;
    // The default file server as the pages leave it, not as it was at load.
    std::string defaultServer;
    m_pOwner->GetDefaultFileServer(defaultServer);
    if (defaultServer.empty()) return 0;
    std::string printServer;
    m_pOwner->GetPrintServerName(printServer);
    const bool pserver = m_pOwner->GetMode() == kPServer;
    // In PServer mode the print server object must exist on the default server before any entry is
    // saved.
    if (pserver) {
        uint32_t conn = 0;
        if (NwFindServerConnection(defaultServer.c_str(), 0, &conn, 0) != 0)
            return IDS_NW_NO_CONNECTION;
        int rc = CreateBinderyPrintServer(printServer, conn);
        if (rc != 0) {
            NetWareMessageBox(IDS_NW_CREATE_PRINT_SERVER, {defaultServer});
            return rc;
        }
    }
    std::vector<std::string> others;
    std::string routing;
    for (const auto& s : m_servers) {
        // Each entry is saved before it is considered for the files. The first failure stops the
        // save with that entry's code and leaves both files as they were.
        int rc = s->SaveToServer();
        if (rc != 0) return rc;
        // A reachable server with nothing serviced is left out of both files, while a server that
        // cannot be reached stays listed.
        if (s->IsAccessible() && s->GetServicedCount() == 0) continue;
        if (s->GetName() != defaultServer) others.push_back(s->GetName());
        if (!pserver) continue;
        for (int i = 0; i < s->GetQueueCount(); ++i) {
            CQueueEntry* q = s->GetQueue(i);
            if (!q->IsServiced()) continue;
            if (AppendQueueRecord(routing, kPServer, s->GetName(), q->GetName(), q->GetPort()) != 0)
                return IDS_NW_ROUTING_WRITE;
        }
    }
    // The files are rewritten only where they would change.
    if (pserver) {
        // A failed open maps to IDS_NW_ROUTING_CREATE, and any other failure to
        // IDS_NW_ROUTING_WRITE.
        const int rc = WriteQueueFile(defaultServer, printServer, kPServer, 0, routing);
        if (rc == kQueueFileOpenFailed) return IDS_NW_ROUTING_CREATE;
        if (rc != 0) return IDS_NW_ROUTING_WRITE;
    }
    if (WriteFileServerList(defaultServer, printServer, others) != 0) return IDS_NW_FILESERV_CREATE;
    // Old servers are dropped from the entries only after both files are written, and then the
    // snapshot is retaken.
    for (const auto& s : m_servers) s->RemoveOldServers();
    KeepLoaded();
    return 0;
}
