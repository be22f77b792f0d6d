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

// Request parsing: the command (1, 2) or 0 when it is not a request.
int RequestCommand(const std::vector<uint8_t>& bytes);
// Command 1: whether the id is among the heard ids.
bool RequestListsId(const std::vector<uint8_t>& bytes, const std::array<uint8_t, 3>& id);
// Command 2: true and the new address when the request is for this id.
bool SetAddressFor(const std::vector<uint8_t>& bytes, const std::array<uint8_t, 3>& id,
                   std::string& newAddress);

}  // namespace sim
