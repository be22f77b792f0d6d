#pragma once
// A small MIB for the agent's tests: the system group, ifSpeed and a few
// variables of every syntax under an enterprise arc.

#include <memory>

#include "sim/agent/snmp_agent.h"

namespace agenttest {

extern const char* const kTestMib;
// An agent with the test MIB, communities "public" and "private".
std::shared_ptr<sim::SimAgent> MakeAgent();
// Builds a request message's octets.
std::vector<std::uint8_t> Request(std::uint8_t pdu, std::int32_t id,
                                  const std::vector<sim::SnmpBinding>& bindings,
                                  const std::string& community = "public");
// A binding with a Null value for the OID text.
sim::SnmpBinding Ask(const char* oid);
sim::Oid O(const char* oid);

}  // namespace agenttest
