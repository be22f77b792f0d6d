/*
 * Mirrors a TCP connection table into the shared MIB store, each row as five read-only entries
 * named by the column prefix, the column number and the row's dotted index. Profile rows are
 * written once at construction. Open writes a run-time row and returns its id, and Close removes
 * that row's entries unless another row still holds the same index. The constructor registers
 * StuckNext as the store's GetNext hook and the destructor passes null to it. m_lock guards the
 * open rows and the faults.
 */
#include "sim/mib/tcp_conn_table.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace sim {

const char* const SimTcpConnTable::kColumnPrefix = "1.3.6.1.2.1.6.13.1";

namespace {

Oid Column(int column) {
    return *ParseOid(std::string(SimTcpConnTable::kColumnPrefix) + "." + std::to_string(column));
}

// Column 1 with only the two arcs 255.255 as its index, where a full row index has ten arcs.
Oid ShortIndexOid() {
    Oid oid = Column(1);
    oid.push_back(255);
    oid.push_back(255);
    return oid;
}

// Accepts only a whole decimal number from 0 to 65535. For example, "80" gives 80, while "",
// "80x", "-1" and "70000" fail. It bounds the state field as well as the ports.
bool Number(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < 0 || v > 65535) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

// Empty items are skipped, so doubled or trailing commas are harmless. Every other item needs
// exactly five colon-separated fields. Rows parsed before the first bad item stay appended to rows
// when false is returned.
bool ParseTcpConnRows(const std::string& text, std::vector<TcpConnRow>& rows) {
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (item.empty()) continue;
        std::vector<std::string> parts;
        std::istringstream fields(item);
        std::string field;
        while (std::getline(fields, field, ':')) parts.push_back(field);
        TcpConnRow row;
        if (parts.size() != 5 || !Number(parts[0], row.state) || !Number(parts[2], row.localPort) ||
            !Number(parts[4], row.remotePort) || !ParseValue(Syntax::IpAddress, parts[1]) ||
            !ParseValue(Syntax::IpAddress, parts[3]))
            return false;
        row.localAddress = parts[1];
        row.remoteAddress = parts[3];
        rows.push_back(row);
    }
    return true;
}

SimTcpConnTable::SimTcpConnTable(std::shared_ptr<SimMibStore> store,
                                 const std::vector<TcpConnRow>& rows)
    : m_store(std::move(store)), m_fixed(rows) {
    for (const TcpConnRow& row : m_fixed) Write(row);
    m_store->OnNext([this](const Oid& asked) { return StuckNext(asked); });
}

SimTcpConnTable::~SimTcpConnTable() {
    m_store->OnNext(nullptr);
}

std::string SimTcpConnTable::IndexText(const TcpConnRow& row) {
    return row.localAddress + "." + std::to_string(row.localPort) + "." + row.remoteAddress + "." +
           std::to_string(row.remotePort);
}

namespace {

// ".<index>", built by appending: g++ 12 at -O3 warns falsely (-Wrestrict)
// on a literal plus a temporary string.
std::string DottedIndex(const TcpConnRow& row) {
    std::string index(1, '.');
    index += SimTcpConnTable::IndexText(row);
    return index;
}

}  // namespace

void SimTcpConnTable::Write(const TcpConnRow& row) {
    const std::string index = DottedIndex(row);
    const std::string prefix = kColumnPrefix;
    m_store->Add(prefix + ".1" + index, "INTEGER", "ro", std::to_string(row.state));
    m_store->Add(prefix + ".2" + index, "IPADDRESS", "ro", row.localAddress);
    m_store->Add(prefix + ".3" + index, "INTEGER", "ro", std::to_string(row.localPort));
    m_store->Add(prefix + ".4" + index, "IPADDRESS", "ro", row.remoteAddress);
    m_store->Add(prefix + ".5" + index, "INTEGER", "ro", std::to_string(row.remotePort));
}

void SimTcpConnTable::Erase(const TcpConnRow& row) {
    const std::string index = DottedIndex(row);
    for (int column = 1; column <= 5; ++column)
        if (auto oid = ParseOid(std::string(kColumnPrefix) + "." + std::to_string(column) + index))
            m_store->Remove(*oid);
}

int SimTcpConnTable::Open(const TcpConnRow& row) {
    std::lock_guard<std::mutex> lock(m_lock);
    const int id = m_nextId++;
    m_open[id] = row;
    Write(row);
    return id;
}

// Unknown ids are ignored. The entries stay when a profile row equal in every field exists, since
// they are that row's own. When another open row has the same index, its values are written back
// over the closed row's. Only otherwise are the five entries removed.
void SimTcpConnTable::Close(int id) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_open.find(id);
    if (it == m_open.end()) return;
    const TcpConnRow row = it->second;
    m_open.erase(it);
    // Another connection may share the index (the same ports again).
    for (const TcpConnRow& other : m_fixed)
        if (other == row) return;
    for (const auto& [otherId, other] : m_open)
        if (IndexText(other) == IndexText(row)) {
            Write(other);
            return;
        }
    Erase(row);
}

std::vector<TcpConnRow> SimTcpConnTable::Rows() const {
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<TcpConnRow> rows = m_fixed;
    for (const auto& [id, row] : m_open) rows.push_back(row);
    return rows;
}

void SimTcpConnTable::SetFaults(const TcpTableFaults& faults) {
    std::lock_guard<std::mutex> lock(m_lock);
    // The short-index entry, an INTEGER 5, is added or removed only when the flag changes, so
    // repeating the same faults touches nothing.
    if (faults.shortIndex != m_faults.shortIndex) {
        if (faults.shortIndex)
            m_store->Add(MibEntry{ShortIndexOid(), SnmpValue::Int(5), MibAccess::ReadOnly, 0});
        else
            m_store->Remove(ShortIndexOid());
    }
    m_faults = faults;
}

// Answers only while stuck is set, and only for names strictly inside column 1, that is, longer
// than the column OID and starting with it. The lock is released before the store is read. A
// GetNext on an existing row name then returns that same entry, so a walk of column 1 never
// advances.
std::optional<MibEntry> SimTcpConnTable::StuckNext(const Oid& asked) const {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_faults.stuck) return std::nullopt;
    }
    const Oid column = Column(1);
    if (asked.size() <= column.size() || !std::equal(column.begin(), column.end(), asked.begin()))
        return std::nullopt;
    return m_store->Get(asked);  // the same name again: the walk stands still
}

}  // namespace sim
