#pragma once
// How a simulated unit hides its two SNMP communities in a discovery reply
// and in the SPX Info reply: each byte of the 32-byte field is mixed with a
// one-byte key taken from the unit's address and with the byte written before
// it, then offset by 0x5B. The simulator keeps its own copy of this wire rule,
// apart from the program's reader, so a slip in one shows against the other.

#include <cstddef>
#include <cstdint>

namespace sim {

constexpr std::size_t kCommunityFieldBytes = 32;

// Scrambles a plain field in place, first byte to last.
inline void HideCommunity(std::uint8_t* field, std::size_t size, std::uint8_t key) {
    std::uint8_t previous = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t mixed = static_cast<std::uint8_t>(field[i] ^ key ^ previous);
        field[i] = static_cast<std::uint8_t>(mixed + 0x5B);
        previous = field[i];
    }
}

}  // namespace sim
