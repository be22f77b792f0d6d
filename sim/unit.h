#pragma once
// One simulated print server: its profile (what it reports), its configured
// and active settings (a reset makes the configured ones active, as on a real
// unit), its fault knobs, and the log of every request it received.
//
// The unit itself does no I/O: the farm (sim/farm.h) owns the sockets and
// hands each datagram to the unit's protocol handlers. Other protocols (the
// SNMP agent, PJL) attach as services and learn of address changes.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

struct SimPort {
    uint8_t online = 1;  // 2 off-line
    uint8_t state = 1;   // 1 ready, 2 no printer, 3 toner low, ...
    std::string name = "PORT1";
};

// What the unit reports. Data: tests and psim fill it.
struct SimProfile {
    uint8_t format = 1;
    std::string productNumber = "PS-3100";
    std::string productType = "ZedraPrint 3100";
    std::string datecode = "200104";
    std::string tag = "QKP";
    std::string serialText;  // format 3
    std::string systemName = "Simulated";
    std::string firmware = "None";
    std::vector<SimPort> ports = {SimPort{}};
};

struct SimSettings {
    std::string ip;
    std::string mask = "255.255.255.0";
    std::string gateway = "0.0.0.0";
    std::string getCommunity = "public";
    std::string setCommunity = "private";
};

// Fault knobs of the discovery side.
struct SimFaults {
    bool silent = false;        // answers nothing (also while rebooting)
    int delayMs = 0;            // each reply this much later
    int duplicates = 0;         // each reply sent this many more times
    int formatByte = -1;        // >= 0: this format byte instead of the profile's
    size_t replyLength = 0;     // > 0: the reply cut (or padded) to this length
    int portCountByte = -1;     // >= 0: this port count byte, whatever the ports
    bool unterminated = false;  // text fields filled to their last byte, no NUL
    std::string foreignTag;     // non-empty: this tag instead of the profile's
    // Non-empty: the reply names this address (the factory default
    // "192.0.2.254", or "0.0.0.0") while the unit stays bound to its loopback
    // one, as an unconfigured unit does. An accepted set-address clears it.
    std::string reportedAddress;
    bool newIdEachReply = false;  // hostile: every reply names another unit id
    // Discovery requests still to go unanswered, as when replies are lost on
    // the way; counts down with each request.
    int missedRequests = 0;
};

struct SimRequest {
    std::string from;  // sender address
    uint16_t fromPort = 0;
    std::string to;  // destination address as received
    int ttl = -1;    // IP time-to-live as received
    std::vector<uint8_t> bytes;
};

class SimUnit;

// Something else the unit speaks (SNMP agent, PJL, ...).
class SimService {
public:
    virtual ~SimService() = default;
    virtual void OnAddressChanged(SimUnit& unit, const std::string& oldAddress) = 0;
};

using HwAddress = std::array<uint8_t, 6>;

class SimUnit {
public:
    SimUnit(HwAddress hw, const std::string& address, SimProfile profile = {});

    HwAddress Hw() const;
    std::string HwText() const;
    std::array<uint8_t, 3> Id() const {
        const HwAddress hw = Hw();
        return {hw[3], hw[4], hw[5]};
    }
    // Another board at the unit's place: it answers with this hardware address.
    void SetHw(const HwAddress& hw);

    // Thread-safe accessors: the farm's thread reads while a test changes them.
    std::string ActiveAddress() const;
    SimSettings Active() const;
    SimSettings Configured() const;
    void SetConfigured(const SimSettings& settings);
    // A reset: the configured settings become active.
    void Reset();
    SimProfile Profile() const;
    void SetProfile(const SimProfile& profile);
    SimFaults Faults() const;
    void SetFaults(const SimFaults& faults);
    std::vector<SimRequest> Requests() const;
    void ClearRequests();

    void AttachService(std::shared_ptr<SimService> service);

    // Discovery: logs the request and fills the reply to send (empty: none).
    // A set-address request for this unit names the address it asks for; the
    // farm decides whether the unit can take it (AcceptAddress).
    struct Outcome {
        std::vector<uint8_t> reply;
        int delayMs = 0;
        int copies = 1;
        std::string requestedAddress;  // set-address for this unit: the address asked for
    };
    Outcome HandleDiscovery(const SimRequest& request);
    // The unit now runs on address (active and configured); the old one.
    std::string AcceptAddress(const std::string& address);
    // The 548-byte reply this unit sends now (with its faults applied).
    std::vector<uint8_t> BuildReply() const;
    void NotifyAddressChanged(const std::string& oldAddress);

private:
    // Id() with m_lock held.
    std::array<uint8_t, 3> IdLocked() const { return {m_hw[3], m_hw[4], m_hw[5]}; }

    mutable std::mutex m_lock;
    HwAddress m_hw;
    SimProfile m_profile;
    SimSettings m_configured;
    SimSettings m_active;
    SimFaults m_faults;
    std::vector<SimRequest> m_requests;
    std::vector<std::shared_ptr<SimService>> m_services;
};

// A hardware address for the n-th unit of a farm (00 11 22 and three bytes of n).
HwAddress SimHwAddress(uint32_t n);

}  // namespace sim
