/*
 * Holds a group of SNMP variables with a modified mark for each one, a sorted list of indices left
 * out of file save and load, and a sorted list of indices filed as hex. Refresh probes the level
 * and GetAll then reads every variable, falling back to split requests when the agent answers
 * tooBig; SetModified writes only marked variables the same way. The typed setters check the
 * variable's current syntax and value, and mark it only on a real change, so they depend on what
 * the last read left. SaveToFile and LoadFromFile use one tagged profile key per variable, named
 * by its identifier text.
 */
#include "access/session/mib_group.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "access/session/mib_settings.h"
#include "platform/registry/private_profile.h"
#include "res/string_table.h"

namespace {

constexpr int kMaxBindings = static_cast<int>(kSnmpMaxBindings);
// Caps how many tooBig rounds Split tries before it gives up with tooBig.
constexpr int kMaxSplitRounds = 9;

// The profile functions trim values and end them at a line break or NUL, so
// such an octet string would not come back as it went: refuse it instead.
bool SurvivesFile(const std::vector<BYTE>& octets) {
    for (BYTE c : octets)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    // An empty string survives; for trimming, only the first and last octets matter.
    if (!octets.empty()) {
        BYTE first = octets.front(), last = octets.back();
        if (first == ' ' || first == '\t' || last == ' ' || last == '\t') return false;
    }
    return true;
}

// An INTEGER as the file holds it: an optional sign and decimal digits, in
// the signed 32-bit range (a wider number would wrap on its way to the unit).
int ParseFiledInteger(const std::string& text, long& n) {
    const bool negative = !text.empty() && text[0] == '-';
    const bool sign = negative || (!text.empty() && text[0] == '+');
    long magnitude = 0;
    if (ParseDecimal(text.substr(sign ? 1 : 0), magnitude) != 0) return kMibBadDigit;
    // For example, "-2147483648" gives a magnitude of 2147483648, which is allowed only with the
    // minus sign, so "+2147483648" is refused.
    if (magnitude > (negative ? 2147483648L : 2147483647L)) return kMibBadDigit;
    n = negative ? -magnitude : magnitude;
    return 0;
}

// The digits the program files a binary value as: an even count of
// hexadecimal digits, whatever length the unit's value has now. Any other
// text is the octets themselves, as an older file holds them.
bool ParseFiledHex(const std::string& text, Octets& octets,
                   size_t limit = CMibGroup::kMaxFileHexOctets) {
    // Odd-length text, or more than two digits per octet of limit, is refused; a limit of 255
    // allows up to 510 digits. The output is cleared only after this check, but a bad digit later
    // leaves a partial result behind.
    if (text.size() % 2 != 0 || text.size() > 2 * limit) return false;
    octets.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = HexDigitValue(text[i]), lo = HexDigitValue(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        octets.push_back(static_cast<BYTE>(hi * 16 + lo));
    }
    return true;
}

}  // namespace

std::string MibString(UINT id) {
    std::string text;
    LoadString(id, text);
    return text;
}

// %c becomes the character '1' + entry, so entry 0 gives "1" and entry 2 gives "3". %s becomes the
// kind string, which is empty when kindId is 0. Any other % sequence, and a trailing %, is copied
// as it is.
std::string FormatSectionName(UINT formatId, int entry, UINT kindId) {
    std::string format = MibString(formatId);
    std::string kind = kindId != 0 ? MibString(kindId) : std::string();
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            char spec = format[i + 1];
            if (spec == 'c') {
                out += static_cast<char>('1' + entry);
                ++i;
                continue;
            }
            if (spec == 's') {
                out += kind;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

std::string CMibGroup::ResolveOid(const std::string& text) {
    // Text starting with '.' is relative and gets the enterprise prefix prepended; anything else
    // is taken as a full identifier.
    if (!text.empty() && text[0] == '.') return g_strEnterpriseOid + text;
    return text;
}

std::string CMibGroup::OidText(UINT oidStringId, int row) {
    std::string text = MibString(oidStringId);
    // A row above 0 is appended as the last arc, with a dot added only if the text lacks one. For
    // example, "x.4." with row 2 gives "x.4.2". Row 0 or below appends nothing.
    if (row > 0) {
        if (text.empty() || text.back() != '.') text += '.';
        text += std::to_string(row);
    }
    return text;
}

// A group holds a dozen or two variables, made afresh for every read: room
// for them at once rather than in doublings.
void CMibGroup::MakeRoom() {
    // Growth happens only when the vector is full: the first reserve is kInitialRoom and later
    // ones double, and both vectors get the same room.
    if (m_vars.size() < m_vars.capacity()) return;
    const size_t room = std::max<size_t>(kInitialRoom, m_vars.size() * 2);
    m_vars.reserve(room);
    m_modified.reserve(room);
}

int CMibGroup::AddVariableText(const std::string& oidText) {
    MakeRoom();
    auto var = std::make_unique<CSnmpVar>();
    var->SetOidText(ResolveOid(oidText).c_str());
    m_vars.push_back(std::move(var));
    // Every variable has a modified mark at the same index, and the two vectors always grow and
    // shrink together.
    m_modified.push_back(0);
    return static_cast<int>(m_vars.size()) - 1;
}

namespace {

// Pages, reports and the search make their groups afresh for every read, and
// each variable's identifier text resolves and parses the same way each time:
// each is parsed once per enterprise prefix and copied from here after that.
struct CBoundOid {
    bool relative = false;  // resolved against the prefix below
    // The enterprise prefix the identifier was resolved with; it is empty for absolute text.
    std::string prefix;
    // The parsed identifier, copied into each new variable that uses this key.
    CSnmpOid oid;
};

// Serialises every lookup and rebuild in the cache below.
std::mutex g_boundOidsLock;
std::unordered_map<std::uint64_t, CBoundOid>& BoundOids() {
    // The map is allocated once and never freed, so it outlives static destruction.
    static auto* oids = new std::unordered_map<std::uint64_t, CBoundOid>;
    return *oids;
}

}  // namespace

int CMibGroup::AddVariable(UINT oidStringId, int row) {
    MakeRoom();
    auto var = std::make_unique<CSnmpVar>();
    {
        // The key packs the string id into the high 32 bits and the row into the low 32. For
        // example, id 4120 with row 3 and id 4120 with row 4 are separate entries, and a negative
        // row keeps its 32-bit pattern.
        const std::uint64_t key =
            (std::uint64_t{oidStringId} << 32) | static_cast<std::uint32_t>(row);
        std::lock_guard<std::mutex> lock(g_boundOidsLock);
        auto [it, made] = BoundOids().try_emplace(key);
        CBoundOid& bound = it->second;
        // A new entry is parsed here. A relative entry is parsed again when the enterprise prefix
        // has changed since, while an absolute entry is never parsed again.
        if (made || (bound.relative && bound.prefix != g_strEnterpriseOid)) {
            const std::string text = OidText(oidStringId, row);
            bound.relative = !text.empty() && text[0] == '.';
            bound.prefix = bound.relative ? g_strEnterpriseOid : std::string();
            bound.oid.SetText(ResolveOid(text).c_str());
        }
        var->SetOid(bound.oid);
    }
    m_vars.push_back(std::move(var));
    m_modified.push_back(0);
    return static_cast<int>(m_vars.size()) - 1;
}

void CMibGroup::Exclude(int index) {
    // Keeps m_excluded sorted and free of duplicates, so IsExcluded can use binary_search.
    auto it = std::lower_bound(m_excluded.begin(), m_excluded.end(), index);
    if (it == m_excluded.end() || *it != index) m_excluded.insert(it, index);
}

void CMibGroup::Include(int index) {
    auto it = std::lower_bound(m_excluded.begin(), m_excluded.end(), index);
    if (it != m_excluded.end() && *it == index) m_excluded.erase(it);
}

int CMibGroup::GetOctetsHex(int i, std::string& text) const {
    BYTE octets[kMaxOctets];
    DWORD len = sizeof octets;
    // len goes in as the buffer size and comes back as the octet count.
    int rc = GetOctets(i, octets, len);
    if (rc == 0) text = FormatHex(octets, len);
    return rc;
}

int CMibGroup::SetOctetsHex(int i, const std::string& text) {
    Octets octets;
    int rc = ParseHex(text, octets);
    if (rc != 0) return rc;
    DWORD len = static_cast<DWORD>(octets.size());
    return SetOctets(i, octets.data(), len);
}

void CMibGroup::FileAsHex(int index) {
    auto it = std::lower_bound(m_fileHex.begin(), m_fileHex.end(), index);
    if (it == m_fileHex.end() || *it != index) m_fileHex.insert(it, index);
}

void CMibGroup::TruncateVariables(int count) {
    // Variables are dropped from the end down to count, and each dropped index is taken off the
    // exclusion list, so a variable appended later at that index does not inherit an exclusion. A
    // count at or above the size does nothing.
    while (static_cast<int>(m_vars.size()) > count) {
        Include(static_cast<int>(m_vars.size()) - 1);
        m_vars.pop_back();
        m_modified.pop_back();
    }
}

CSnmpVar* CMibGroup::GetVariable(int i) const {
    return InRange(i) ? m_vars[i].get() : nullptr;
}

void CMibGroup::ClearModified(int i) {
    if (InRange(i)) m_modified[i] = 0;
}

bool CMibGroup::IsModified(int i) const {
    return InRange(i) && m_modified[i] != 0;
}

bool CMibGroup::IsExcluded(int i) const {
    return std::binary_search(m_excluded.begin(), m_excluded.end(), i);
}

// Reading and writing.

int CMibGroup::Refresh(CSnmpSession& session) {
    // Probe is virtual, so an override decides what -1 does. The base version just sets the level
    // to 1.
    int rc = Probe(session, -1);
    if (rc != 0) return rc;
    rc = GetAll(session);
    if (rc != 0) m_nLevel = kMibLevelUnknown;
    return rc;
}

int CMibGroup::Probe(CSnmpSession& session, int index) {
    // -1 means there is no level variable, so the level is taken as 1 without any request.
    if (index == -1) {
        m_nLevel = 1;
        return 0;
    }
    if (!InRange(index)) return kMibRowOutOfRange;
    // A known level is kept, so the device is asked again only after a failure has reset the level
    // to unknown.
    if (m_nLevel != kMibLevelUnknown) return 0;
    CSnmpVar* var = m_vars[index].get();
    var->SetNull();
    int rc = session.Get(&var, 1, m_nErrorStatus, m_nErrorIndex);
    if (rc == 0) {
        int level = 0;
        rc = var->GetInt(level);
        if (rc == 0) {
            m_nLevel = level;
            return 0;
        }
    }
    // A failed request and a non-integer reply both leave the level unknown, so the next Probe
    // asks again.
    m_nLevel = kMibLevelUnknown;
    return rc;
}

int CMibGroup::GetAll(CSnmpSession& session) {
    session.SetTimeout(g_nGetTimeout);
    int n = static_cast<int>(m_vars.size());
    if (n == 0) return 0;
    std::vector<CSnmpVar*> vars;
    vars.reserve(m_vars.size());
    for (auto& v : m_vars) {
        v->SetNull();
        vars.push_back(v.get());
    }
    int rc;
    // Lists longer than kFirstRequest skip the single request. The error index is set to
    // kFirstRequest + 1, so Split's first send carries at most kFirstRequest variables, since
    // first = min(e - 1, n, kMaxBindings).
    if (n > kFirstRequest) {
        m_nErrorIndex = kFirstRequest + 1;
        rc = SplitGet(session, vars.data(), n);
    } else {
        rc = Send(session, vars.data(), n, false);
        if (rc == kSnmpTooBig) rc = SplitGet(session, vars.data(), n);
    }
    // Resetting the level makes the next Refresh probe again.
    if (rc != 0) m_nLevel = kMibLevelUnknown;
    return rc;
}

int CMibGroup::SetModified(CSnmpSession& session) {
    std::vector<CSnmpVar*> vars;
    // Only marked variables go, in index order. The marks stay set after the write; clearing them
    // is left to callers, for example through ClearModified.
    for (size_t i = 0; i < m_vars.size(); ++i)
        if (m_modified[i]) vars.push_back(m_vars[i].get());
    if (vars.empty()) return 0;
    session.SetTimeout(g_nSetTimeout);
    int n = static_cast<int>(vars.size());
    int rc;
    if (n > kMaxBindings) {
        // More than one list can carry: let the split send it in lists it can.
        m_nErrorIndex = kMaxBindings + 1;
        rc = SplitSet(session, vars.data(), n);
    } else {
        rc = Send(session, vars.data(), n, true);
        // A list that fit but came back tooBig is retried in split form, starting from the error
        // index that the failed send left.
        if (rc == kSnmpTooBig) rc = SplitSet(session, vars.data(), n);
    }
    return rc;
}

int CMibGroup::SplitGet(CSnmpSession& session, CSnmpVar** vars, int n) {
    return Split(session, vars, n, false);
}

int CMibGroup::SplitSet(CSnmpSession& session, CSnmpVar** vars, int n) {
    return Split(session, vars, n, true);
}

int CMibGroup::Send(CSnmpSession& session, CSnmpVar** vars, int n, bool set) {
    return set ? session.Set(vars, n, m_nErrorStatus, m_nErrorIndex)
               : session.Get(vars, n, m_nErrorStatus, m_nErrorIndex);
}

int CMibGroup::Split(CSnmpSession& session, CSnmpVar** vars, int n, bool set) {
    int result = kSnmpTooBig;
    int done = 0;
    // Each round first sends the part before the agent's error index, capped at kMaxBindings, then
    // sends the rest in kMaxBindings chunks. For example, with n = 10 and an error index of 4, the
    // first send carries 3 and the remaining 7 follow in chunks. A tooBig starts another round
    // from the same done position, using the new error index.
    for (int round = 0; result == kSnmpTooBig; ++round) {
        int e = m_nErrorIndex;
        // An error index of 1 or less leaves nothing to send before the failing binding, so the
        // loop ends with tooBig. So does an index past n, or running out of rounds.
        if (e > n || e < 2 || round >= kMaxSplitRounds) break;
        int first = std::min({e - 1, n - done, kMaxBindings});
        result = Send(session, vars + done, first, set);
        if (result != 0) continue;  // a further tooBig brings a new error index
        done += first;
        // The rest goes in lists the engine can carry; a tooBig among them
        // starts a new round from where it stopped.
        while (done < n && result == 0) {
            int chunk = std::min(n - done, kMaxBindings);
            result = Send(session, vars + done, chunk, set);
            if (result == 0) done += chunk;
        }
    }
    return result;
}

// Typed accessors.

int CMibGroup::GetText(int i, std::string& text) const {
    if (!InRange(i)) return kMibRowOutOfRange;
    return m_vars[i]->GetText(text);
}

int CMibGroup::GetValueBytes(int i, std::string& bytes) const {
    if (!InRange(i)) return kMibRowOutOfRange;
    const CSnmpVar* var = m_vars[i].get();
    // Only OCTET STRING values are accepted, and they are copied byte for byte.
    if (var->GetSyntax() != SNMP_SYNTAX_OCTETS) return kSnmpWrongSyntax;
    std::vector<BYTE> octets;
    var->GetBytes(octets);
    bytes.assign(octets.begin(), octets.end());
    return 0;
}

int CMibGroup::GetInt(int i, int& n) const {
    if (!InRange(i)) return kMibRowOutOfRange;
    return m_vars[i]->GetInt(n);
}

int CMibGroup::GetCount(int i, int bound, int& n) const {
    int rc = GetInt(i, n);
    // The value is clamped into 0..bound. With bound 6, -2 gives 0 and 9 gives 6.
    if (rc == 0) n = n < 0 ? 0 : (n > bound ? bound : n);
    return rc;
}

int CMibGroup::GetLong(int i, long& n) const {
    if (!InRange(i)) return kMibRowOutOfRange;
    return m_vars[i]->GetLong(n);
}

int CMibGroup::GetUnsigned(int i, DWORD& n) const {
    if (!InRange(i)) return kMibRowOutOfRange;
    return m_vars[i]->GetUnsigned(n);
}

int CMibGroup::GetOidText(int i, std::string& text) const {
    if (!InRange(i)) return kMibRowOutOfRange;
    CSnmpOid oid;
    int rc = m_vars[i]->GetOidValue(oid);
    if (rc == 0) text = oid.GetText();
    return rc;
}

int CMibGroup::GetOctets(int i, BYTE* buffer, DWORD& len) const {
    if (!InRange(i)) return kMibRowOutOfRange;
    return m_vars[i]->GetOctets(buffer, len);
}

int CMibGroup::GetIpBytes(int i, BYTE* buffer, DWORD& len) const {
    if (!InRange(i)) return kMibRowOutOfRange;
    return m_vars[i]->GetIpAddress(buffer, len);
}

int CMibGroup::SetText(int i, const std::string& text) {
    if (!InRange(i)) return kMibRowOutOfRange;
    CSnmpVar* var = m_vars[i].get();
    if (var->GetSyntax() != SNMP_SYNTAX_OCTETS) return kSnmpWrongSyntax;
    std::vector<BYTE> current;
    var->GetBytes(current);
    // The value the unit holds is no change, however long it is.
    if (current.size() == text.size() &&
        std::equal(current.begin(), current.end(), text.begin(),
                   [](BYTE a, char b) { return a == static_cast<BYTE>(b); }))
        return 0;
    // A too-long new value returns kSnmpNoValue and leaves both the variable and its mark
    // unchanged.
    if (text.size() > static_cast<size_t>(kMaxTextChars)) return kSnmpNoValue;
    var->SetBytes(reinterpret_cast<const BYTE*>(text.data()), text.size());
    m_modified[i] = 1;
    return 0;
}

int CMibGroup::SetInt(int i, const int& n) {
    long v = n;
    return SetLong(i, v);
}

int CMibGroup::SetLong(int i, const long& n) {
    if (!InRange(i)) return kMibRowOutOfRange;
    CSnmpVar* var = m_vars[i].get();
    int current = 0;
    int rc = var->GetInt(current);
    // If the held value does not read as an int, that error is returned and nothing is set.
    if (rc != 0) return rc;
    // The long is cut to its low 32 bits first. On a 64-bit long, 4294967297 becomes 1.
    int value = static_cast<int>(static_cast<std::int32_t>(n));
    if (current == value) return 0;
    var->SetInt(value);
    m_modified[i] = 1;
    return 0;
}

int CMibGroup::SetOctets(int i, const BYTE* octets, const DWORD& len) {
    if (!InRange(i)) return kMibRowOutOfRange;
    CSnmpVar* var = m_vars[i].get();
    if (var->GetSyntax() != SNMP_SYNTAX_OCTETS) return kSnmpWrongSyntax;
    // Unlike SetText, the length cap comes before the comparison, so even the held value is
    // refused when it is longer than kMaxOctets.
    if (len > static_cast<DWORD>(kMaxOctets)) return kSnmpNoValue;
    std::vector<BYTE> current;
    var->GetBytes(current);
    // A zero length compares equal without memcmp, so octets may be null in that case.
    if (current.size() == len && (len == 0 || std::memcmp(current.data(), octets, len) == 0))
        return 0;
    var->SetBytes(octets, len);
    m_modified[i] = 1;
    return 0;
}

int CMibGroup::SetIpBytes(int i, const BYTE* octets, const DWORD& len) {
    if (!InRange(i)) return kMibRowOutOfRange;
    CSnmpVar* var = m_vars[i].get();
    if (var->GetSyntax() != SNMP_SYNTAX_IPADDR) return kSnmpWrongSyntax;
    if (len > static_cast<DWORD>(kMaxIpOctets)) return kSnmpNoValue;
    std::vector<BYTE> current;
    var->GetBytes(current);
    if (current.size() == len && (len == 0 || std::memcmp(current.data(), octets, len) == 0))
        return 0;
    var->SetIpAddress(len, octets);
    m_modified[i] = 1;
    return 0;
}

int CMibGroup::SetVariableOid(int i, const char* text) {
    if (!InRange(i)) return kMibRowOutOfRange;
    m_vars[i]->SetOidText(ResolveOid(text).c_str());
    return 0;
}

std::string CMibGroup::CodeText(long value, const CodeName* table, size_t count) {
    // The first matching entry wins. A value not in the table falls through to string id 4200.
    for (size_t i = 0; i < count; ++i)
        if (table[i].value == value) return MibString(table[i].id);
    return MibString(4200);  // "UNKNOWN"
}

int CMibGroup::GetDottedQuad(int i, std::string& text) const {
    BYTE octets[kMaxIpOctets];
    DWORD len = sizeof octets;
    int rc = GetIpBytes(i, octets, len);
    if (rc == 0) text = FormatIpOctets(octets, len);
    return rc;
}

int CMibGroup::SetDottedQuad(int i, const std::string& text) {
    BYTE octets[4];
    int rc = ParseDottedQuad(text, octets);
    if (rc != 0) return rc;
    return SetIp4(i, octets);
}

int CMibGroup::GetIp4(int i, BYTE octets[4]) const {
    BYTE buffer[kMaxIpOctets];
    DWORD len = sizeof buffer;
    int rc = GetIpBytes(i, buffer, len);
    if (rc != 0) return rc;
    // The first four octets of a longer address are taken, and a shorter address is refused.
    if (len < 4) return kSnmpNoValue;
    std::memcpy(octets, buffer, 4);
    return 0;
}

int CMibGroup::SetIp4(int i, const BYTE octets[4]) {
    DWORD len = 4;
    return SetIpBytes(i, octets, len);
}

// Value conversions.

std::string CMibGroup::FormatHex(const BYTE* octets, size_t len) {
    return FormatHexOctets(octets, len);
}

std::string CMibGroup::FormatColonHex(const BYTE* octets, size_t len) {
    return FormatColonHexOctets(octets, len);
}

std::string CMibGroup::FormatIpAddress(const BYTE* octets, size_t len) {
    return FormatIpOctets(octets, len);
}

int CMibGroup::ParseHex(const std::string& text, Octets& octets) {
    return ParseHexOctets(text, octets);
}

int CMibGroup::ParseIpAddress(const std::string& text, Octets& octets) {
    BYTE address[4];
    int rc = ParseDottedQuad(text, address);
    if (rc != 0) return rc;
    // On success the result is always exactly four octets; on failure octets is left untouched.
    octets.assign(address, address + 4);
    return 0;
}

// Configuration files.

int CMibGroup::SaveToFile(const char* section, const char* file) {
    // Each variable that is not excluded is written under its identifier text, tagged by syntax. A
    // value that cannot be filed sets kSnmpNoValue and is skipped while the others are still
    // written, and a failed profile write gives kMibFileWriteFailed. The result is the last
    // failure seen.
    int result = 0;
    for (size_t i = 0; i < m_vars.size(); ++i) {
        if (IsExcluded(static_cast<int>(i))) continue;
        CSnmpVar* var = m_vars[i].get();
        std::string value;
        switch (var->GetSyntax()) {
            case SNMP_SYNTAX_INT: {
                int n = 0;
                var->GetInt(n);
                value = "<2>" + std::to_string(n);
                break;
            }
            case SNMP_SYNTAX_OCTETS: {
                std::vector<BYTE> octets;
                var->GetBytes(octets);
                // Variables marked by FileAsHex go out as <4> followed by hex digits, up to
                // kMaxFileHexOctets. LoadFromFile tells them apart from plain text only by that
                // same mark.
                if (std::binary_search(m_fileHex.begin(), m_fileHex.end(), static_cast<int>(i))) {
                    if (octets.size() > static_cast<size_t>(kMaxFileHexOctets)) {
                        result = kSnmpNoValue;
                        continue;
                    }
                    value = "<4>" + FormatHex(octets.data(), octets.size());
                    break;
                }
                if (!FileOctets(octets, value)) {
                    result = kSnmpNoValue;
                    continue;
                }
                break;
            }
            case SNMP_SYNTAX_IPADDR: {
                std::vector<BYTE> octets;
                var->GetBytes(octets);
                // Fewer than four octets cannot be filed in dotted form.
                if (octets.size() < 4) {
                    result = kSnmpNoValue;
                    continue;
                }
                value = "<0>" + FormatIpOctets(octets.data(), octets.size());
                break;
            }
            default:
                continue;  // never read, or of a syntax the format has no tag for
        }
        std::string key = var->GetName().GetText();
        if (!WritePrivateProfileString(section, key.c_str(), value.c_str(), file))
            result = kMibFileWriteFailed;
    }
    return result;
}

bool CMibGroup::FileOctets(const Octets& octets, std::string& value) {
    // Values over kMaxFileOctets are refused in both forms.
    if (octets.size() > static_cast<size_t>(kMaxFileOctets)) return false;
    // Octets a line cannot carry as they are go as hex digits under a tag of
    // their own, so a file written before reads as it always did.
    if (SurvivesFile(octets))
        value = "<4>" + std::string(octets.begin(), octets.end());
    else
        value = "<x>" + FormatHexOctets(octets.data(), octets.size(), kMaxFileOctets);
    return true;
}

bool CMibGroup::ReadFiledOctets(const std::string& value, Octets& octets) {
    // The value needs the three-character tag. <x> parses hex up to kMaxFileOctets, <4> takes the
    // rest as raw octets, and any other tag is refused. For example, "<x>0A0D" gives the octets
    // 0x0A and 0x0D.
    if (value.size() < 3 || value[0] != '<' || value[2] != '>') return false;
    const std::string text = value.substr(3);
    if (value[1] == 'x') return ParseFiledHex(text, octets, kMaxFileOctets);
    if (value[1] != '4') return false;
    octets.assign(text.begin(), text.end());
    return true;
}

int CMibGroup::SaveToFileId(UINT sectionId, const char* file) {
    return SaveToFile(MibString(sectionId).c_str(), file);
}

int CMibGroup::LoadFromFile(const char* section, const char* file) {
    // The default "<*>" stands for a missing key and leaves the variable alone. An unknown tag,
    // including an empty value, stops the load at once with kMibBadTag, with earlier variables
    // already set. Any other failure is recorded and the load goes on, so the result is the last
    // failure.
    int result = 0;
    for (size_t i = 0; i < m_vars.size(); ++i) {
        int index = static_cast<int>(i);
        if (IsExcluded(index)) continue;
        std::string key = m_vars[i]->GetName().GetText();
        // Read without the old 258-character limit, so a 255-octet value comes back whole.
        std::string value = ReadPrivateProfileString(section, key.c_str(), "<*>", file);
        const CValueRule* rule = FileRule(index);
        char tag = value.size() >= 2 ? value[1] : '\0';
        // The text starts at the fourth character; shorter values give empty text.
        std::string text = value.size() > 3 ? value.substr(3) : std::string();
        int rc = 0;
        switch (tag) {
            case '*':
                break;
            case '0': {
                Octets address;
                rc = ParseIpAddress(text, address);
                if (rc == 0) rc = SetIpBytes(index, address.data(), static_cast<DWORD>(4));
                break;
            }
            case '2': {
                long n = 0;
                rc = ParseFiledInteger(text, n);
                // The unit's own value changes nothing, whatever the page offers.
                long held = 0;
                // A rule refuses a value only when it differs from the held value. With a held
                // value of 3 and a file value of 3, the load passes even if the rule rejects 3.
                if (rc == 0 && rule && !rule->AcceptsInteger(n) &&
                    !(GetLong(index, held) == 0 && held == n))
                    rc = kMibValueRefused;
                if (rc == 0) rc = SetLong(index, n);
                break;
            }
            case '4':
            case 'x': {
                Octets octets;
                // For <4>, a hex-marked variable first tries its digits as hex. Text that is not
                // even-length hex, and any variable without the mark, is taken as raw octets.
                if (tag == 'x') {
                    if (!ParseFiledHex(text, octets, kMaxFileOctets)) {
                        rc = kMibBadDigit;
                        break;
                    }
                } else if (!std::binary_search(m_fileHex.begin(), m_fileHex.end(), index) ||
                           !ParseFiledHex(text, octets)) {
                    octets.assign(text.begin(), text.end());
                }
                std::vector<BYTE> held;
                m_vars[i]->GetBytes(held);
                // The length rule is checked against the decoded octets, and again it is waived
                // when they equal the held value.
                if (rule && !rule->AcceptsOctets(octets.size()) && held != octets) {
                    rc = kMibValueRefused;
                    break;
                }
                DWORD len = static_cast<DWORD>(octets.size());
                rc = SetOctets(index, octets.data(), len);
                break;
            }
            default:
                return kMibBadTag;
        }
        if (rc != 0) result = rc;
    }
    return result;
}

void CMibGroup::SetFileRule(int i, CValueRule rule) {
    // There is one rule per index; a later call for the same index replaces the earlier rule.
    for (auto& [index, have] : m_fileRules)
        if (index == i) {
            have = std::move(rule);
            return;
        }
    m_fileRules.emplace_back(i, std::move(rule));
}

// Null means the index has no rule, and LoadFromFile then lets every value through.
const CValueRule* CMibGroup::FileRule(int i) const {
    for (const auto& [index, rule] : m_fileRules)
        if (index == i) return &rule;
    return nullptr;
}

int CMibGroup::LoadFromFileId(UINT sectionId, const char* file) {
    return LoadFromFile(MibString(sectionId).c_str(), file);
}
