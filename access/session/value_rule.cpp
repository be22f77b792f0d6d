/*
 * Tests a length or an integer against a CValueRule: every limit that is set must pass, and an
 * unset limit accepts anything.
 */
#include "access/session/value_rule.h"

#include <algorithm>

bool CValueRule::AcceptsOctets(size_t n) const {
    if (maxOctets >= 0 && n > static_cast<size_t>(maxOctets)) return false;
    return lengths.empty() ||
           std::find(lengths.begin(), lengths.end(), static_cast<int>(n)) != lengths.end();
}

bool CValueRule::AcceptsInteger(long n) const {
    if (ranged && (n < low || n > high)) return false;
    return values.empty() || std::find(values.begin(), values.end(), n) != values.end();
}
