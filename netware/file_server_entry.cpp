/*
 * Holds one file server's queue entries for a CNetWareConfig owner and syncs them with the server.
 * The constructor fills the list from the bindery: in RPrinter mode from each numbered port's
 * queue file, otherwise by scanning every queue this print server serves. AddQueue, AssignPort and
 * RemoveQueue change the list, and a queue served on two ports appears as two entries.
 * SaveToServer creates the print server and its password, attaches every serviced queue and writes
 * queue files. RemoveOldServers then detaches the queues no longer serviced, so it belongs after
 * SaveToServer.
 */
#include "netware/file_server_entry.h"

#include <algorithm>

#include "access/env/nw_binding.h"
#include "netware/bindery_admin.h"
#include "netware/netware_config.h"
#include "netware/nw_message.h"
#include "netware/print_server_files.h"
#include "res/string_ids_netware.h"

CFileServerEntry::CFileServerEntry(std::string name, CNetWareConfig* owner, int accessible,
                                   int isNew)
    : m_strName(std::move(name)), m_pOwner(owner), m_nAccessible(accessible) {
    // An inaccessible or new server, a missing owner, or a failed lookup of the connection or the
    // print server leaves the list empty.
    if (!accessible || isNew || !owner) return;
    std::string printServer;
    owner->GetPrintServerName(printServer);
    uint32_t conn = 0, id = 0;
    if (NwFindServerConnection(m_strName.c_str(), 0, &conn, 0) != 0) return;
    if (NwLookUpObjectId(conn, printServer.c_str(), NW_TYPE_PRINT_SERVER, &id) != 0) return;
    int mode = 0;
    owner->GetModeValue(mode);
    if (mode == kNwModeRPrinter)
        ReadQueueFiles(conn, id);
    else
        ScanQueues(conn, id);
}

// Only ports whose printer number is below kNoPrinterNumber are read. A queue enters the list only
// when its Q_SERVERS set holds this print server.
void CFileServerEntry::ReadQueueFiles(uint32_t conn, uint32_t printServerId) {
    std::string printServer;
    m_pOwner->GetPrintServerName(printServer);
    for (int port = 0; port < m_pOwner->GetPortCount(); ++port) {
        const int number = m_pOwner->GetPrinterNumber(port);
        if (number >= CNetWareConfig::kNoPrinterNumber) continue;
        auto file = OpenQueueFile("r", m_strName, printServer, kNwModeRPrinter, number);
        if (!file) continue;
        std::string server, queue;
        int unused = 0;
        while (ReadQueueRecord(*file, kNwModeRPrinter, server, queue, unused) == 0) {
            if (!IsQueueServer(conn, queue, printServerId)) continue;
            // A queue of two ports is one entry per port, each only once.
            if (Holds(queue, port)) continue;
            // Example: queue Q on ports 0 and 1. At port 0, Q is appended without a port and
            // AssignPort gives it port 0. At port 1, Holds(Q, 1) is false, so AssignPort finds Q
            // already ported and appends a second Q with port 1.
            const bool held = std::any_of(m_queues.begin(), m_queues.end(),
                                          [&](const auto& q) { return q->GetName() == queue; });
            if (!held) m_queues.push_back(std::make_unique<CQueueEntry>(queue));
            AssignPort(queue, port);
        }
    }
}

// Every queue on the server is scanned, and those this print server serves are added without a
// port.
void CFileServerEntry::ScanQueues(uint32_t conn, uint32_t printServerId) {
    uint32_t id = 0xFFFFFFFF;
    char name[NW_MAX_BINDERY_NAME] = {};
    while (NwScanBinderyObjects(conn, "*", NW_TYPE_QUEUE, &id, name) == 0)
        if (IsQueueServer(conn, name, printServerId))
            m_queues.push_back(std::make_unique<CQueueEntry>(name));
}

int CFileServerEntry::AddQueue(const std::string& name, int& index) {
    m_queues.push_back(std::make_unique<CQueueEntry>(name));
    // The new entry is always the last, and the call always returns 0.
    index = GetQueueCount() - 1;
    return 0;
}

CQueueEntry* CFileServerEntry::GetQueue(int index) const {
    // Out-of-range indexes, negative ones included, give nullptr.
    return index >= 0 && index < GetQueueCount() ? m_queues[index].get() : nullptr;
}

int CFileServerEntry::GetServicedCount() const {
    return static_cast<int>(std::count_if(m_queues.begin(), m_queues.end(),
                                          [](const auto& q) { return q->IsServiced() != 0; }));
}

bool CFileServerEntry::Holds(const std::string& queue, int port) const {
    return std::any_of(m_queues.begin(), m_queues.end(), [&](const auto& q) {
        // Only an entry with a port set can match.
        return q->GetName() == queue && q->HasPort() && q->GetPort() == port;
    });
}

// A negative port skips the duplicate check. On an inaccessible server every call appends a new
// entry. Otherwise the first entry of that name takes the port if it has none, or a new ported
// entry is appended if it has one. If no entry has the name, nothing changes.
void CFileServerEntry::AssignPort(const std::string& queue, int port) {
    if (port >= 0 && Holds(queue, port)) return;
    auto append = [&] {
        m_queues.push_back(std::make_unique<CQueueEntry>(queue));
        m_queues.back()->Port(port);
    };
    if (!m_nAccessible) {
        append();
        return;
    }
    for (auto& q : m_queues) {
        if (q->GetName() != queue) continue;
        if (q->HasPort())
            append();
        else
            q->Port(port);
        return;
    }
}

// True when any entry of that name is serviced, so duplicates on other ports count too.
int CFileServerEntry::IsServiced(const std::string& queue) const {
    return std::any_of(m_queues.begin(), m_queues.end(),
                       [&](const auto& q) { return q->GetName() == queue && q->IsServiced(); });
}

void CFileServerEntry::RemoveQueue(const std::string& queue) {
    auto it = std::find_if(m_queues.begin(), m_queues.end(),
                           [&](const auto& q) { return q->GetName() == queue; });
    // Only the first entry of that name is removed, and other ports' duplicates stay.
    if (it != m_queues.end()) m_queues.erase(it);
}

int CFileServerEntry::SaveToServer() {
    // Returns 0 on an empty list. A missing connection gives the string id IDS_NW_NO_CONNECTION,
    // while later failures return library codes.
    if (!m_nAccessible || m_queues.empty()) return 0;
    uint32_t conn = 0;
    if (NwFindServerConnection(m_strName.c_str(), 0, &conn, 0) != 0) return IDS_NW_NO_CONNECTION;
    std::string printServer;
    m_pOwner->GetPrintServerName(printServer);
    // The print server is created only when at least one queue is serviced.
    if (GetServicedCount() > 0) {
        int rc = CreateBinderyPrintServer(printServer, conn);
        if (rc != 0) {
            NetWareMessageBox(IDS_NW_CREATE_PRINT_SERVER, {m_strName});
            return rc;
        }
        if (m_pOwner->PasswordChanged() == 1) {
            std::string password;
            m_pOwner->GetPassword(password);
            rc = NwSetObjectPassword(conn, printServer.c_str(), NW_TYPE_PRINT_SERVER, "",
                                     password.c_str());
            // NW_ERR_NEW_EQUALS_OLD means the password is already set, so it is not an error.
            if (rc != 0 && rc != NW_ERR_NEW_EQUALS_OLD) {
                NetWareMessageBox(IDS_NW_SET_PASSWORD, {m_strName});
                return rc;
            }
        }
    }
    // The new queue servers come first: no queue is left unserved while
    // the old ones are taken off (RemoveOldServers, after the files).
    for (const auto& q : m_queues) {
        if (!q->IsServiced()) continue;
        // A queue held for two ports is attached once per entry, and the second call finds it
        // already a member and adds nothing.
        int rc = AddQueueServer(q->GetName(), printServer, conn);
        if (rc != 0) {
            NetWareMessageBox(IDS_NW_ATTACH_QUEUE, {q->GetName(), m_strName});
            return rc;
        }
    }
    int mode = 0;
    m_pOwner->GetModeValue(mode);
    // Queue files exist only in RPrinter mode, and their result is the result of the save.
    return mode == kNwModeRPrinter ? WriteQueueFiles() : 0;
}

void CFileServerEntry::RemoveOldServers() {
    // Every failed lookup ends the call silently, since this clean-up reports nothing.
    if (!m_nAccessible || m_queues.empty()) return;
    uint32_t conn = 0, id = 0;
    if (NwFindServerConnection(m_strName.c_str(), 0, &conn, 0) != 0) return;
    std::string printServer;
    m_pOwner->GetPrintServerName(printServer);
    if (NwLookUpObjectId(conn, printServer.c_str(), NW_TYPE_PRINT_SERVER, &id) != 0) return;
    // Only a queue it serves loses the print server (results ignored).
    const auto drop = [&](const std::string& queue) {
        if (IsQueueServer(conn, queue, id))
            NwRemoveSetMember(conn, queue.c_str(), NW_TYPE_QUEUE, "Q_SERVERS", printServer.c_str(),
                              NW_TYPE_PRINT_SERVER);
    };
    int mode = 0;
    m_pOwner->GetModeValue(mode);
    if (mode != kNwModeRPrinter &&
        (m_pOwner->IsPrintServerRenamed() || m_pOwner->FontQueuesChanged())) {
        // Every queue but the serviced ones and the font-download queues the
        // NetWare page gave the print server.
        const auto& fonts = m_pOwner->GetFontQueues();
        // All queue names are collected first, and only then is any dropped.
        std::vector<std::string> queues;
        uint32_t scan = 0xFFFFFFFF;
        char name[NW_MAX_BINDERY_NAME] = {};
        while (NwScanBinderyObjects(conn, "*", NW_TYPE_QUEUE, &scan, name) == 0)
            queues.push_back(name);
        for (const auto& queue : queues)
            if (!IsServiced(queue) && std::find(fonts.begin(), fonts.end(), queue) == fonts.end())
                drop(queue);
        return;
    }
    // A queue held twice keeps the print server while any entry of that name is serviced.
    for (const auto& q : m_queues)
        if (!q->IsServiced() && !IsServiced(q->GetName())) drop(q->GetName());
}

int CFileServerEntry::WriteQueueFiles() {
    std::string printServer;
    m_pOwner->GetPrintServerName(printServer);
    const int ports = m_pOwner->GetPortCount();
    // Each numbered port's file is rewritten even when no serviced queue targets it, and then
    // holds no records.
    for (int port = 0; port < ports; ++port) {
        const int number = m_pOwner->GetPrinterNumber(port);
        const bool numbered = number < CNetWareConfig::kNoPrinterNumber;
        std::string records;
        for (const auto& q : m_queues) {
            // A port the device no longer has prints on the first one.
            const int target = q->GetPort() < ports ? q->GetPort() : 0;
            if (!q->IsServiced() || target != port) continue;
            // A serviced queue on a port without a printer number stops the write with
            // IDS_NW_BAD_PRINTER_NUMBER and shows no message.
            if (!numbered) return IDS_NW_BAD_PRINTER_NUMBER;
            if (AppendQueueRecord(records, kNwModeRPrinter, m_strName, q->GetName(), port) != 0) {
                NetWareMessageBox(IDS_NW_QUEUE_WRITE, {m_strName});
                return IDS_NW_QUEUE_WRITE;
            }
        }
        if (!numbered) continue;
        const int rc = WriteQueueFile(m_strName, printServer, kNwModeRPrinter, number, records);
        // A file that cannot be opened is told apart from a failed write by its own message and
        // id.
        if (rc == kQueueFileOpenFailed) {
            NetWareMessageBox(IDS_NW_QUEUE_CREATE, {m_strName});
            return IDS_NW_QUEUE_CREATE;
        }
        if (rc != 0) {
            NetWareMessageBox(IDS_NW_QUEUE_WRITE, {m_strName});
            return IDS_NW_QUEUE_WRITE;
        }
        if (int written = WritePrinterFile(m_strName, printServer, number); written != 0) {
            NetWareMessageBox(IDS_NW_PRINT_CREATE, {m_strName});
            // The printer file's own code is returned, not a string id.
            return written;
        }
    }
    return 0;
}
