#include "sim/links/serial_link.h"

namespace sim {

std::shared_ptr<SimAgent> MakeUnitAgent(const SimUnit& unit) {
    auto agent = std::make_shared<SimAgent>();
    const SimSettings active = unit.Active();
    agent->SetCommunities(active.getCommunity, active.setCommunity);
    agent->Mib().Add("1.3.6.1.2.1.1.5.0", "STRING", "rw", unit.Profile().systemName);
    return agent;
}

SimSerialLink::SimSerialLink(SimUnit& unit, std::shared_ptr<SimAgent> agent)
    : m_unit(unit), m_agent(agent ? std::move(agent) : MakeUnitAgent(unit)), m_endpoint(m_agent) {
    // The block is built at each request, so profile and fault changes show at once.
    m_endpoint.SetDiscoveryBlock([this] { return m_unit.BuildReply(); });
}

SimSerialLink::~SimSerialLink() {
    Stop();
}

int SimSerialLink::Start(const std::string& path) {
    return m_endpoint.Start(path);
}

void SimSerialLink::Stop() {
    m_endpoint.Stop();
}

}  // namespace sim
