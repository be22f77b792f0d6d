#pragma once
// CSimDeviceUnit: a simulated print server's SNMP side on a loopback
// address: the simulator's agent serving the device MIB of a profile, with
// the unit's behaviour on top of it:
//   - write-only objects take a Set and are not there for a Get;
//   - commands and restore switches read back 1; the Telnet/HTTP password
//     reads back empty;
//   - a Set of any setting raises reset-required (.1.10.0 = 2);
//   - the reset command takes the unit silent for a while and brings it back
//     with its configured address (within 127/8) and communities active;
//   - restore-all puts every setting back to the profile's value; a part's
//     restore switch (ports, TCP/IP, NetWare, VINES, EtherTalk) only its part.
// Faults, tooBig limits and the request log are the agent's (Agent()).

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "sim/agent/agent_endpoints.h"
#include "sim/agent/snmp_agent.h"
#include "sim/mib/device_mib.h"

namespace sim {

class CSimDeviceUnit {
public:
    CSimDeviceUnit(const DeviceProfile& profile, std::string address, std::uint16_t port = 161);
    ~CSimDeviceUnit();
    CSimDeviceUnit(const CSimDeviceUnit&) = delete;
    CSimDeviceUnit& operator=(const CSimDeviceUnit&) = delete;

    bool Start(std::string* error = nullptr);
    void Stop();

    SimAgent& Agent() { return *m_agent; }
    // The MIB-II TCP connection table (the profile's rows; services add theirs).
    SimTcpConnTable& TcpConnections() { return *m_tcpTable; }
    // The same agent, for other links (serial, IPX) of the unit to share.
    std::shared_ptr<SimAgent> SharedAgent() const { return m_agent; }
    void SetResetSilence(std::chrono::milliseconds silence) { m_silence = silence; }

    // Moves the agent to another loopback address (the unit was given a new
    // one by other means), which also becomes the configured address. 0 or errno.
    int MoveTo(const std::string& address);
    // Called from the reset worker: with false when the reset takes the unit
    // silent, with true once it is back. Set before Start.
    void OnResetCycle(std::function<void(bool back)> hook) { m_resetHook = std::move(hook); }

    // An object's entry as the store holds it ("." + suffix, or absolute).
    std::optional<MibEntry> Find(const std::string& dotted) const;
    std::string ActiveAddress() const;
    std::string ActiveGetCommunity() const;
    std::string ActiveSetCommunity() const;
    bool IsSilent() const;
    int ResetCount() const;
    const std::string& Enterprise() const { return m_profile.enterprise; }
    const DeviceProfile& Profile() const { return m_profile; }

private:
    Oid Resolve(const std::string& dotted) const;
    void OnSet(const std::vector<SnmpBinding>& bindings);
    void ResetWorker();
    void FinishReset();

    DeviceProfile m_profile;
    std::map<Oid, DeviceObject> m_objects;  // the profile's objects, for roles and defaults
    std::shared_ptr<SimAgent> m_agent;
    std::unique_ptr<SimTcpConnTable> m_tcpTable;
    AgentUdpEndpoint m_endpoint;
    std::string m_address;
    std::uint16_t m_port;
    std::chrono::milliseconds m_silence{1000};
    std::function<void(bool)> m_resetHook;

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::optional<std::chrono::steady_clock::time_point> m_resetDue;
    std::string m_getCommunity = "public", m_setCommunity = "private";
    int m_resets = 0;
    bool m_stop = false;
    std::thread m_worker;
};

}  // namespace sim
