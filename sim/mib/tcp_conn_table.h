#pragma once
// The MIB-II TCP connection table of a simulated unit (tcpConnTable,
// 1.3.6.1.2.1.6.13.1): the rows its profile lists, and rows that other
// services of the unit open and close as their connections come and go.
// Each row is five entries of the agent's store, indexed by local address,
// local port, remote address and remote port.
//
// Faults of a bad agent: a GetNext in the table that answers the name it was
// asked for (the walk does not advance), and a row whose index is cut short.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/agent/mib_store.h"

namespace sim {

struct TcpConnRow {
    int state = 5;  // 1 closed .. 11 timeWait; 2 listen, 5 established
    std::string localAddress = "0.0.0.0";
    int localPort = 0;
    std::string remoteAddress = "0.0.0.0";
    int remotePort = 0;
    bool operator==(const TcpConnRow&) const = default;
};

struct TcpTableFaults {
    bool stuck = false;       // GetNext on a row answers that same row
    bool shortIndex = false;  // one more row, indexed by two numbers only
};

// "state:local:lport:remote:rport" rows joined by ","; false at a bad row.
bool ParseTcpConnRows(const std::string& text, std::vector<TcpConnRow>& rows);

class SimTcpConnTable {
public:
    static const char* const kColumnPrefix;  // "1.3.6.1.2.1.6.13.1"

    SimTcpConnTable(std::shared_ptr<SimMibStore> store, const std::vector<TcpConnRow>& rows);
    ~SimTcpConnTable();
    SimTcpConnTable(const SimTcpConnTable&) = delete;
    SimTcpConnTable& operator=(const SimTcpConnTable&) = delete;

    // A row while a connection lasts; the id closes it.
    int Open(const TcpConnRow& row);
    void Close(int id);
    // Profile rows, then open ones, in the order they came.
    std::vector<TcpConnRow> Rows() const;
    void SetFaults(const TcpTableFaults& faults);

    // The dotted index of a row: "a.b.c.d.lport.e.f.g.h.rport".
    static std::string IndexText(const TcpConnRow& row);

private:
    void Write(const TcpConnRow& row);
    void Erase(const TcpConnRow& row);
    std::optional<MibEntry> StuckNext(const Oid& asked) const;

    std::shared_ptr<SimMibStore> m_store;
    mutable std::mutex m_lock;
    std::vector<TcpConnRow> m_fixed;
    std::map<int, TcpConnRow> m_open;
    int m_nextId = 1;
    TcpTableFaults m_faults;
};

}  // namespace sim
