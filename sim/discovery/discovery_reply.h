#pragma once
// The simulated unit's discovery reply writer, written from the reply table
// on its own: it shares nothing with the program's reader but the community
// scrambling, which must be the same routine on both sides.

#include <cstdint>
#include <vector>

#include "sim/unit.h"

namespace sim {

constexpr size_t kReplySize = 548;

std::vector<uint8_t> WriteDiscoveryReply(const HwAddress& hw, const SimProfile& profile,
                                         const SimSettings& active, const SimFaults& faults);

// What a fault-free reply tells of the unit, as a reader takes it: each text
// cut to its field less the terminating NUL (a format-3 product type may fill
// its field), the serial number as the format gives it, at most six ports.
// A farm unit's SNMP face is filled from these, so both faces agree.
struct ReplyFields {
    std::string productNumber, productType, datecode, serialNumber, systemName;
    std::vector<SimPort> ports;
};
ReplyFields ToldFields(const HwAddress& hw, const SimProfile& profile);

// Request parsing: the command (1, 2) or 0 when it is not a request.
int RequestCommand(const std::vector<uint8_t>& bytes);
// Command 1: whether the id is among the heard ids.
bool RequestListsId(const std::vector<uint8_t>& bytes, const std::array<uint8_t, 3>& id);
// Command 2: true and the new address when the request is for this id.
bool SetAddressFor(const std::vector<uint8_t>& bytes, const std::array<uint8_t, 3>& id,
                   std::string& newAddress);

}  // namespace sim
