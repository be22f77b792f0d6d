#include "sim/links/serial_link.h"

namespace sim {

std::shared_ptr<SimAgent> MakeUnitAgent(const SimUnit& unit) {
    auto agent = std::make_shared<SimAgent>();
    const SimSettings active = unit.Active();
    agent->SetCommunities(active.getCommunity, active.setCommunity);
    const SimProfile profile = unit.Profile();
    agent->Mib().Add("1.3.6.1.2.1.1.5.0", "STRING", "rw", profile.systemName);
    // The port table's display and printer id texts under the maker's prefix.
    const std::string prefix = "1.3.6.1.4.1.32473.2.2.3.5.6.2.3.2.1.";
    for (size_t n = 1; n <= profile.ports.size(); ++n) {
        agent->Mib().Add(prefix + "16." + std::to_string(n), "STRING", "ro",
                         "READY\t" + std::to_string(n));
        agent->Mib().Add(prefix + "15." + std::to_string(n), "STRING", "ro",
                         "MODEL " + std::to_string(n));
    }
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
