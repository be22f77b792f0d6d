#pragma once
// The scrambling of the two SNMP community fields of a discovery reply.
//
// Each 32-byte field is unscrambled in place from its last byte to its first:
// byte i is combined with a one-byte key and with the (still scrambled) byte
// before it, byte 0 with the key alone. The combining step and which address
// octet keys which field were chosen here, in this one place: the reply reader
// and the simulated print servers both use these functions.
//
//   plain[i] = (scrambled[i] - kCommunityScrambleConstant) ^ key ^ scrambled[i - 1]
//   plain[0] = (scrambled[0] - kCommunityScrambleConstant) ^ key
//
// The GET field is keyed by the fourth octet of the reply's IP address, the
// SET field by the third.

#include <cstddef>
#include <cstdint>

constexpr std::uint8_t kCommunityScrambleConstant = 0x5B;
constexpr std::size_t kCommunityFieldSize = 32;
constexpr std::size_t kGetCommunityKeyOctet = 3;
constexpr std::size_t kSetCommunityKeyOctet = 2;

inline void UnscrambleCommunity(std::uint8_t* field, std::size_t size, std::uint8_t key) {
    for (std::size_t i = size; i-- > 0;) {
        std::uint8_t plain = static_cast<std::uint8_t>(field[i] - kCommunityScrambleConstant) ^ key;
        if (i > 0) plain ^= field[i - 1];
        field[i] = plain;
    }
}

inline void ScrambleCommunity(std::uint8_t* field, std::size_t size, std::uint8_t key) {
    for (std::size_t i = 0; i < size; ++i) {
        std::uint8_t mixed = field[i] ^ key;
        if (i > 0) mixed ^= field[i - 1];  // already scrambled
        field[i] = static_cast<std::uint8_t>(mixed + kCommunityScrambleConstant);
    }
}
