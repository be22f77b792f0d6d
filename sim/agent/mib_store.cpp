/*
 * Holds the simulated agent's MIB as a map from OID to entry, guarded by one mutex, and parses the
 * text form that entries are written in. Text becomes values through ParseSyntax and ParseValue,
 * and Load checks every line on a scratch store before it adds any. Get and Next answer reads,
 * with Next first asking an optional hook. SetAll checks a whole set request before writing any
 * binding, then tells an optional observer. Hooks and the observer are copied under the lock and
 * called outside it.
 */
#include "sim/agent/mib_store.h"

#include <arpa/inet.h>

#include <cstdlib>
#include <sstream>

namespace sim {

namespace {

// Spaces, colons and dashes are skipped anywhere, then the digits are taken in pairs, so "0a:FF"
// gives the octets 0A FF. An odd digit count or any other character gives nothing.
std::optional<std::string> FromHex(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c == ' ' || c == ':' || c == '-') continue;
        digits += c;
    }
    if (digits.size() % 2) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = digits[i + static_cast<std::size_t>(k)];
            int d;
            if (c >= '0' && c <= '9') {
                d = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                d = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                d = c - 'A' + 10;
            } else {
                return std::nullopt;
            }
            v = v * 16 + d;
        }
        out += static_cast<char>(v);
    }
    return out;
}

// Base 10 over the whole text, with inclusive bounds. Leading blanks and a sign are accepted by
// strtoll, while any trailing character rejects the text.
std::optional<std::int64_t> FromDecimal(const std::string& text, std::int64_t lo, std::int64_t hi) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (!end || *end || v < lo || v > hi) return std::nullopt;
    return v;
}

}  // namespace

// Names must match exactly, including case. HEX and STRING both map to OctetString, so callers
// that see HEX decode the text as hex themselves.
std::optional<Syntax> ParseSyntax(const std::string& name) {
    static const std::pair<const char*, Syntax> kNames[] = {
        {"INTEGER", Syntax::Integer},     {"STRING", Syntax::OctetString},
        {"HEX", Syntax::OctetString},     {"OID", Syntax::ObjectId},
        {"IPADDRESS", Syntax::IpAddress}, {"COUNTER", Syntax::Counter},
        {"GAUGE", Syntax::Gauge},         {"TIMETICKS", Syntax::TimeTicks},
        {"OPAQUE", Syntax::Opaque},       {"NULL", Syntax::Null},
    };
    for (const auto& n : kNames) {
        if (name == n.first) return n.second;
    }
    return std::nullopt;
}

std::optional<SnmpValue> ParseValue(Syntax syntax, const std::string& text) {
    switch (syntax) {
        case Syntax::Integer:
            if (auto v = FromDecimal(text, INT32_MIN, INT32_MAX)) return SnmpValue::Int(*v);
            return std::nullopt;
        case Syntax::Counter:
        case Syntax::Gauge:
        case Syntax::TimeTicks:
            // The unsigned 32-bit syntaxes take 0 to 4294967295.
            if (auto v = FromDecimal(text, 0, UINT32_MAX)) return SnmpValue::Int(*v, syntax);
            return std::nullopt;
        case Syntax::OctetString:
            // Taken verbatim; STRING text is never hex-decoded here.
            return SnmpValue::Str(text);
        case Syntax::Opaque:
            if (auto v = FromHex(text)) return SnmpValue::Str(*v, Syntax::Opaque);
            return std::nullopt;
        case Syntax::IpAddress: {
            in_addr a{};
            if (::inet_pton(AF_INET, text.c_str(), &a) != 1) return std::nullopt;
            return SnmpValue::Str(std::string(reinterpret_cast<const char*>(&a), 4),
                                  Syntax::IpAddress);
        }
        case Syntax::ObjectId:
            if (auto v = ParseOid(text)) return SnmpValue::ObjId(*v);
            return std::nullopt;
        case Syntax::Null:
            // A default SnmpValue already has Null syntax.
            if (text.empty()) return SnmpValue{};
            return std::nullopt;
    }
    return std::nullopt;
}

// Replaces any entry with the same OID.
void SimMibStore::Add(const MibEntry& entry) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_entries[entry.m_oid] = entry;
}

// Access must be exactly "ro", "rw" or "wo". Only OID, value and access are set; the entry's size
// and range limits keep MibEntry's defaults.
bool SimMibStore::Add(const std::string& oid, const std::string& syntax, const std::string& access,
                      const std::string& value) {
    const auto o = ParseOid(oid);
    const auto s = ParseSyntax(syntax);
    if (!o || !s || (access != "ro" && access != "rw" && access != "wo")) return false;
    std::optional<SnmpValue> v;
    if (syntax == "HEX") {
        const auto octets = FromHex(value);
        if (octets) v = SnmpValue::Str(*octets);
    } else {
        v = ParseValue(*s, value);
    }
    if (!v) return false;
    MibEntry e;
    e.m_oid = *o;
    e.m_value = *v;
    e.m_access = access == "rw"   ? MibAccess::ReadWrite
                 : access == "wo" ? MibAccess::WriteOnly
                                  : MibAccess::ReadOnly;
    Add(e);
    return true;
}

// One entry per line, as oid, syntax, access and value. Blank lines and lines whose first
// non-blank character is # are skipped, and a trailing CR is dropped. On failure badLine gets the
// 1-based line number, counting skipped lines, and nothing is added.
bool SimMibStore::Load(const std::string& text, int* badLine) {
    struct Line {
        std::string oid, syntax, access, value;
    };
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream fields(line);
        Line l;
        // Fields split on whitespace. The value is the rest of the line with one leading space
        // removed, so "1.3.6.1.2.1.1.5.0 STRING rw my host" gives "my host".
        fields >> l.oid >> l.syntax >> l.access;
        std::getline(fields, l.value);
        if (!l.value.empty() && l.value[0] == ' ') l.value.erase(0, 1);
        // Checked here, added below: a bad line leaves the store as it was.
        SimMibStore probe;
        if (!probe.Add(l.oid, l.syntax, l.access, l.value)) {
            if (badLine) *badLine = number;
            return false;
        }
        lines.push_back(std::move(l));
    }
    for (const Line& l : lines) Add(l.oid, l.syntax, l.access, l.value);
    return true;
}

// True only when an entry was there.
bool SimMibStore::Remove(const Oid& oid) {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_entries.erase(oid) > 0;
}

void SimMibStore::Clear() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_entries.clear();
}

std::optional<MibEntry> SimMibStore::Get(const Oid& oid) const {
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_entries.find(oid);
    if (it == m_entries.end()) return std::nullopt;
    return it->second;
}

void SimMibStore::OnNext(std::function<std::optional<MibEntry>(const Oid&)> hook) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_nextHook = std::move(hook);
}

// The hook runs without the lock held, so it may call back into the store. When it gives nothing,
// the answer is the first entry strictly after oid in vector order, which is OID order: after
// 1.3.6.1.2.1.1 comes 1.3.6.1.2.1.1.1.0.
std::optional<MibEntry> SimMibStore::Next(const Oid& oid) const {
    std::function<std::optional<MibEntry>(const Oid&)> hook;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        hook = m_nextHook;
    }
    if (hook)
        if (auto answer = hook(oid)) return answer;
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_entries.upper_bound(oid);
    if (it == m_entries.end()) return std::nullopt;
    return it->second;
}

std::size_t SimMibStore::Size() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_entries.size();
}

// All bindings are checked under the lock before any is written, so a failing request changes
// nothing. errorIndex holds the 1-based position of the failing binding, or 0 on success.
// Write-only entries accept sets the same way read-write ones do.
int SimMibStore::SetAll(const std::vector<SnmpBinding>& bindings, int* errorIndex) {
    std::function<void(const std::vector<SnmpBinding>&)> observer;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (std::size_t i = 0; i < bindings.size(); ++i) {
            const SnmpBinding& b = bindings[i];
            *errorIndex = static_cast<int>(i + 1);
            const auto it = m_entries.find(b.m_oid);
            if (it == m_entries.end()) return kNoSuchName;
            const MibEntry& e = it->second;
            if (e.m_access == MibAccess::ReadOnly) return kReadOnly;
            if (e.m_value.m_syntax != b.m_value.m_syntax) return kBadValue;
            // A zero m_maxSize means no size limit.
            if (e.m_maxSize && b.m_value.m_octets.size() > e.m_maxSize) return kBadValue;
            // The range applies only when min is not above max, so setting min above max turns it
            // off.
            if (e.m_minValue <= e.m_maxValue &&
                (b.m_value.m_integer < e.m_minValue || b.m_value.m_integer > e.m_maxValue))
                return kBadValue;
        }
        for (const SnmpBinding& b : bindings) m_entries[b.m_oid].m_value = b.m_value;
        observer = m_observer;
    }
    *errorIndex = 0;
    // Called outside the lock, even for an empty request.
    if (observer) observer(bindings);
    return kNoError;
}

void SimMibStore::OnSet(std::function<void(const std::vector<SnmpBinding>&)> observer) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_observer = std::move(observer);
}

}  // namespace sim
