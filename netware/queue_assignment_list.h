#pragma once
// CQueueAssignmentList: which bindery queues the print server services on
// which file servers, and the port each prints to. Loaded from the bindery
// and the print-server files when the configuration loads, edited by the
// Bindery page and the wizard, and written back to both on save. At most 32
// serviced queues over at most 8 file servers.

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "netware/file_server_entry.h"

class CQueueAssignmentList {
public:
    static constexpr int kMaxQueues = 32;
    static constexpr int kMaxServers = 8;

    int Load(CNetWareConfig* owner);
    // Adds the print server to its new queues, rewrites the files that
    // change, then takes it off the queues it no longer services.
    int Save();
    // What is serviced differs from what was loaded (or last saved).
    bool DiffersFromLoaded() const;
    void KeepLoaded();
    int AddQueue(const std::string& server, const std::string& queue, int& serverIndex,
                 int& queueIndex);
    CQueueEntry* GetQueueEntry(int serverIndex, int queueIndex) const;
    int IsServicedOn(const std::string& server, const std::string& queue) const;
    void RemoveFontQueue(const std::string& queue);

    int GetServerCount() const { return static_cast<int>(m_servers.size()); }
    CFileServerEntry* GetServer(int index) const;
    int GetServerName(int index, std::string& name) const;
    int GetQueueCount(int index) const;
    int GetServicedCount(int index) const;
    int IsServerAccessible(int index) const;
    int GetTotalServiced() const;

private:
    // Server, queue and port of every serviced entry, sorted.
    using Picture = std::vector<std::tuple<std::string, std::string, int>>;
    Picture Take() const;
    Picture m_loaded;
    CFileServerEntry* Find(const std::string& server) const;

    std::vector<std::unique_ptr<CFileServerEntry>> m_servers;
    std::string m_strDefaultServer;  // as at load
    CNetWareConfig* m_pOwner = nullptr;
};
