#pragma once
// A simulated unit on the IPX hub: it answers SAP queries for its device
// line's server type on socket 0x452, listens for SPX connections on socket
// 0x400B and answers the four commands of the device line (Info, Config,
// Community, Port status), and speaks SNMP on socket 0x900F through an
// agent. Its node is the unit's hardware address.
//
// The SPX replies are written here from the reply tables on their own; only
// the command letters, the community scrambling and the model table are
// shared with the program (access/discovery/spx_models.h, access/env/community_scramble.h).

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ipx/hub_protocol.h"
#include "platform/ipx/ipx_endpoint.h"
#include "sim/agent/agent_endpoints.h"
#include "sim/agent/snmp_agent.h"
#include "sim/unit.h"

namespace netsim {
class NetSimBuilder;
}

namespace sim {

// What the unit's SPX side reports beyond its profile.
struct SimSpxProfile {
    int format = 1;            // Info reply format 0, 1 or 2
    bool flagWord = false;     // formats 1, 2: the byte at reply+2 is 1 and a flag word follows
    int productNumber = 1100;  // format 0: the 16-bit product number (the model table's key)
    int mode = 1;              // 1 PServer, 2 RPrinter
    std::string fileServer = "FS1";
    std::string nwName{};  // empty: the unit reports none
    bool selected = true;  // selected-input layout: selected as printer input
    bool answerSap = true;
    bool answerSpx = true;    // false: connections are taken, commands never answered
    int statusByte = 0;       // the status byte of Config, Community and Port status
    int infoFormatByte = -1;  // >= 0: this byte instead of the format
    size_t replyLength = 0;   // > 0: every SPX reply cut to this length
    // What the default agent answers under the maker's prefix: the PServer
    // name (sent as UTF-16) and file server, and per port a display and id text.
    std::u16string snmpNwName{};
    std::string snmpFileServer{};
};

// The unit's serial number as its IPX side reports it: the decimal of the
// last three hardware-address bytes (format 3's serial text when set).
std::string SimSerialNumber(const SimUnit& unit);
// The bindery name of the unit: its tag and serial number.
std::string SimBinderyName(const SimUnit& unit);
// The device-line type (NetWare number) of the unit's tag.
std::uint16_t SimDeviceType(const SimUnit& unit);

// The SPX replies, for a request's command letter (empty for an unknown one).
std::vector<std::uint8_t> WriteSpxReply(std::uint8_t command, const SimUnit& unit,
                                        const SimSpxProfile& spx);

class SimIpxLink {
public:
    explicit SimIpxLink(SimUnit& unit, SimSpxProfile spx = {},
                        std::shared_ptr<SimAgent> agent = nullptr);
    ~SimIpxLink();
    SimIpxLink(const SimIpxLink&) = delete;
    SimIpxLink& operator=(const SimIpxLink&) = delete;

    // Registers on the hub (the environment's unless given); network 0 is
    // the hub's. 0 or a WinSock error number.
    int Start(std::uint32_t network = 0, std::optional<ipx::HubLocation> hub = std::nullopt);
    void Stop();

    // Where SPX reaches the unit: network, node (the hardware address), 0x400B.
    ipx::IpxAddress SpxAddress() const { return m_spxAddress; }
    std::string AddressText() const;  // "NNNNNNNN-XXXXXXXXXXXX"
    void SetSpx(const SimSpxProfile& spx);
    SimAgent& Agent() { return *m_agent; }

    // What the unit received: SAP requests (4 bytes each) and SPX command letters.
    std::vector<std::vector<std::uint8_t>> SapRequests() const;
    std::vector<std::uint8_t> SpxCommands() const;
    int Connections() const { return m_connections.load(); }

    // Registers the unit in a seeded bindery: its device-line object named
    // tag + serial, with NET_ADDRESS pointing at SpxAddress().
    void Register(netsim::NetSimBuilder& builder) const;

private:
    void Run();
    void HandleSap();

    SimUnit& m_unit;
    std::shared_ptr<SimAgent> m_agent;
    AgentIpxEndpoint m_snmp;
    mutable std::mutex m_lock;
    SimSpxProfile m_spx;
    std::vector<std::vector<std::uint8_t>> m_sapRequests;
    std::vector<std::uint8_t> m_spxCommands;
    ipx::CIpxEndpoint m_sap;
    ipx::CHubLink m_spxLink;
    int m_listener = -1;
    int m_wake = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    ipx::IpxAddress m_spxAddress;
};

}  // namespace sim
