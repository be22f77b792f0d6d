#pragma once
// CValueRule: what a page accepts for one variable (its edit's length limit,
// the item data of its combo, the length of an address, a range). The page
// takes its controls' limits from the same rule it hands its group, so a
// value restored from a file is held to exactly what the user could enter.

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

struct CValueRule {
    int maxOctets = -1;        // OCTET STRING: at most this many octets
    std::vector<int> lengths;  // OCTET STRING: one of these lengths
    std::vector<long> values;  // INTEGER: one of these
    bool ranged = false;       // INTEGER: from low to high
    long low = 0;
    long high = 0;

    static CValueRule MaxOctets(int n) {
        CValueRule r;
        r.maxOctets = n;
        return r;
    }
    static CValueRule Lengths(std::initializer_list<int> n) {
        CValueRule r;
        r.lengths = n;
        return r;
    }
    static CValueRule OneOf(std::vector<long> v) {
        CValueRule r;
        r.values = std::move(v);
        return r;
    }
    // The item data of a combo's entries: pairs of (data, text), any container.
    template <class Items>
    static CValueRule OneOfItems(const Items& items) {
        CValueRule r;
        for (const auto& item : items) r.values.push_back(item.first);
        return r;
    }
    static CValueRule Range(long lo, long hi) {
        CValueRule r;
        r.ranged = true;
        r.low = lo;
        r.high = hi;
        return r;
    }

    bool AcceptsOctets(size_t n) const;
    bool AcceptsInteger(long n) const;
};
