#pragma once
// A simulated unit at the end of a serial cable: a virtual COM port whose
// device end answers the break handshake, the discovery frame with the
// unit's 548-byte reply as it stands, and SNMP frames through an agent.

#include <memory>
#include <string>

#include "sim/agent/agent_endpoints.h"
#include "sim/agent/snmp_agent.h"
#include "sim/unit.h"

namespace sim {

// An agent for a unit: its active communities and its system name.
std::shared_ptr<SimAgent> MakeUnitAgent(const SimUnit& unit);

class SimSerialLink {
public:
    // Without an agent the unit gets MakeUnitAgent's.
    explicit SimSerialLink(SimUnit& unit, std::shared_ptr<SimAgent> agent = nullptr);
    ~SimSerialLink();
    SimSerialLink(const SimSerialLink&) = delete;
    SimSerialLink& operator=(const SimSerialLink&) = delete;

    // Listens on path (the path COMn is set to). 0 or errno.
    int Start(const std::string& path);
    void Stop();

    SimAgent& Agent() { return *m_agent; }
    AgentSerialEndpoint& Endpoint() { return m_endpoint; }

private:
    SimUnit& m_unit;
    std::shared_ptr<SimAgent> m_agent;
    AgentSerialEndpoint m_endpoint;
};

}  // namespace sim
