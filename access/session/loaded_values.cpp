/*
 * Keeps copies of a group's variables and later clears the modified mark of each variable that
 * matches its copy, so SetModified sends only real changes. Variables are matched by position, so
 * any variable appended after Keep keeps its mark.
 */
#include "access/session/loaded_values.h"

#include <algorithm>
#include <cstring>

// Values match only when their syntax is equal. The comparison tries raw bytes, then IP address,
// then signed, then unsigned, and uses the first reading that both sides give.
bool CLoadedValues::Same(const CSnmpVar& a, const CSnmpVar& b) {
    if (a.GetSyntax() != b.GetSyntax()) return false;
    std::vector<BYTE> x, y;
    if (a.GetBytes(x) == 0 && b.GetBytes(y) == 0) return x == y;
    BYTE ipA[16] = {}, ipB[16] = {};
    DWORD lenA = sizeof ipA, lenB = sizeof ipB;
    if (a.GetIpAddress(ipA, lenA) == 0 && b.GetIpAddress(ipB, lenB) == 0)
        return lenA == lenB && std::memcmp(ipA, ipB, lenA) == 0;
    long m = 0, n = 0;
    if (a.GetLong(m) == 0 && b.GetLong(n) == 0) return m == n;
    DWORD u = 0, v = 0;
    return a.GetUnsigned(u) == 0 && b.GetUnsigned(v) == 0 && u == v;
}

void CLoadedValues::Keep(const CMibGroup& group) {
    m_values.clear();
    for (int i = 0; i < group.GetVariableCount(); ++i) m_values.push_back(*group.GetVariable(i));
}

void CLoadedValues::DropUnchanged(CMibGroup& group) const {
    const int n = std::min(group.GetVariableCount(), static_cast<int>(m_values.size()));
    for (int i = 0; i < n; ++i)
        if (group.IsModified(i) && Same(*group.GetVariable(i), m_values[static_cast<size_t>(i)]))
            group.ClearModified(i);
}
