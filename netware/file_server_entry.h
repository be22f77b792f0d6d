#pragma once
// CFileServerEntry: the queues the print server services on one file server.
// An entry of a server the workstation is attached to reads them from the
// bindery (PServer) or from the QUEUE files of its printer numbers (RPrinter);
// one the workstation cannot read keeps what the files on the default file
// server say about it, so a save writes it back unchanged.

#include <memory>
#include <string>
#include <vector>

#include "netware/queue_entry.h"

class CNetWareConfig;

class CFileServerEntry {
public:
    CFileServerEntry(std::string name, CNetWareConfig* owner, int accessible, int isNew);

    int AddQueue(const std::string& name, int& index);
    CQueueEntry* GetQueue(int index) const;
    int GetQueueCount() const { return static_cast<int>(m_queues.size()); }
    int GetServicedCount() const;
    int IsAccessible() const { return m_nAccessible; }
    const std::string& GetName() const { return m_strName; }
    void AssignPort(const std::string& queue, int port);
    int IsServiced(const std::string& queue) const;
    void RemoveQueue(const std::string& queue);
    // The print server made a server of each serviced queue (and, in
    // RPrinter mode, the QUEUE and PRINT files); then, once the files name
    // the new queues, RemoveOldServers takes it off the queues it no longer
    // services.
    int SaveToServer();
    void RemoveOldServers();

private:
    bool Holds(const std::string& queue, int port) const;
    void ReadQueueFiles(uint32_t conn, uint32_t printServerId);
    void ScanQueues(uint32_t conn, uint32_t printServerId);
    int WriteQueueFiles();

    std::string m_strName;
    std::vector<std::unique_ptr<CQueueEntry>> m_queues;
    CNetWareConfig* m_pOwner;
    int m_nAccessible;
};
