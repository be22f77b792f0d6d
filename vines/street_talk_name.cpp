#include "vines/street_talk_name.h"

#include <cstring>

bool IsStreetTalkSpecial(unsigned ch) {
    // Zero is excluded because strchr would match the string's own terminator. Values of 128 and
    // above are never special.
    return ch != 0 && ch < 128 && std::strchr("\"$&'*/\\[]`?:<>=", static_cast<int>(ch)) != nullptr;
}

bool IsValidStreetTalkName(const std::string& name) {
    if (name.empty()) return true;
    for (unsigned char c : name)
        if (IsStreetTalkSpecial(c)) return false;
    const auto first = name.find('@');
    if (first == std::string::npos || first == 0) return false;
    const auto second = name.find('@', first + 1);
    // For example, "a@b@c" passes. "@b@c", "a@@c" and "a@b@" fail here, and "a@b@c@d" fails at its
    // third "@".
    if (second == std::string::npos || second == first + 1 || second + 1 >= name.size())
        return false;
    return name.find('@', second + 1) == std::string::npos;
}
