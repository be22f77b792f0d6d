#pragma once
// The agent's variables: data, not code. Each entry is an OID, a syntax, a
// value and an access; entries are kept in OID order, which is GetNext's order.
//
// A MIB comes in through Add() or as text, one entry a line:
//   <oid> <syntax> <access> <value>
// syntax: INTEGER STRING HEX (octet string as hexadecimal) OID IPADDRESS
//         COUNTER GAUGE TIMETICKS OPAQUE (hexadecimal) NULL
// access: ro rw wo (write-only: a Set writes it, a Get does not see it)
// value:  the rest of the line (a STRING may be empty); lines that are empty
//         or start with # are skipped.

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sim/agent/agent_ber.h"

namespace sim {

enum class MibAccess { ReadOnly, ReadWrite, WriteOnly };

struct MibEntry {
    Oid m_oid;
    SnmpValue m_value;
    MibAccess m_access = MibAccess::ReadOnly;
    // Longest octet string a Set may write (0: no limit).
    std::size_t m_maxSize = 0;
    // Integers a Set may write, when m_minValue <= m_maxValue (badValue otherwise).
    std::int64_t m_minValue = 0, m_maxValue = -1;
};

// The value of a text in a syntax's notation; nothing when it does not fit.
std::optional<SnmpValue> ParseValue(Syntax syntax, const std::string& text);
std::optional<Syntax> ParseSyntax(const std::string& name);

class SimMibStore {
public:
    // Adds or replaces an entry.
    void Add(const MibEntry& entry);
    // Adds from texts (see above): false when one does not parse.
    bool Add(const std::string& oid, const std::string& syntax, const std::string& access,
             const std::string& value);
    // Every line of text; false (nothing added) at the first bad line, whose
    // number goes to *badLine.
    bool Load(const std::string& text, int* badLine = nullptr);
    bool Remove(const Oid& oid);
    void Clear();

    std::optional<MibEntry> Get(const Oid& oid) const;
    // The first entry after oid in OID order.
    std::optional<MibEntry> Next(const Oid& oid) const;
    std::size_t Size() const;

    // All-or-nothing: every binding is checked (exists, writable, same
    // syntax, fits) before any is written. 0, or the error status, with the
    // 1-based binding index in *errorIndex.
    int SetAll(const std::vector<SnmpBinding>& bindings, int* errorIndex);
    // Called after a Set has written its bindings (outside the store's lock).
    void OnSet(std::function<void(const std::vector<SnmpBinding>&)> observer);
    // May answer a GetNext in place of the OID order (a faulty table walk);
    // nothing from it leaves the order as it is. Called outside the lock.
    void OnNext(std::function<std::optional<MibEntry>(const Oid&)> hook);

private:
    mutable std::mutex m_lock;
    std::map<Oid, MibEntry> m_entries;
    std::function<void(const std::vector<SnmpBinding>&)> m_observer;
    std::function<std::optional<MibEntry>(const Oid&)> m_nextHook;
};

}  // namespace sim
