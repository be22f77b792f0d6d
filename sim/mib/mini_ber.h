#pragma once
// The small SNMPv1 codec of the simulated unit's agent. It is the simulator's
// own, apart from snmp/, so one bug cannot hide in both sides of a test.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct BerValue {
    std::uint8_t tag = 0x05;  // the BER tag: 0x02, 0x04, 0x05, 0x06, 0x40..0x43
    std::int64_t number = 0;
    std::string octets;                 // OCTET STRING, IpAddress
    std::vector<std::uint32_t> oid;     // OBJECT IDENTIFIER
};

struct BerBinding {
    std::vector<std::uint32_t> name;
    BerValue value;
};

struct BerMessage {
    std::int64_t version = 0;
    std::string community;
    std::uint8_t pduType = 0xA0;
    std::int64_t requestId = 0;
    std::int64_t errorStatus = 0;
    std::int64_t errorIndex = 0;
    std::vector<BerBinding> bindings;
};

std::optional<BerMessage> DecodeMessage(const std::string& bytes);
std::string EncodeMessage(const BerMessage& message);

}  // namespace sim
