#pragma once
// A farm of simulated print servers on one discovery port: each unit has a
// socket bound to its own address (its replies come from there), and one
// shared socket takes what is meant for every unit (the loopback broadcast
// 127.255.255.255, to which the send guard redirects the limited broadcast
// and the multicast group; in a test namespace the real broadcasts and the
// group). One thread serves every socket of the farm.
//
// A unit may also carry a device-MIB agent (AttachMib): the same unit then
// answers SNMP at its address with values that agree with its discovery
// reply; a set-address request (refused outside 127/8 and for an address
// another unit holds) moves the agent too, and a reset through the
// MIB takes the discovery side silent and brings it back with the settings
// configured through the MIB.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sim/mib/device_mib.h"
#include "sim/unit.h"

namespace sim {

class CSimDeviceUnit;

class SimFarm {
public:
    struct Options {
        uint16_t port = 4201;
        // Where the shared socket binds; empty for none.
        std::string sharedAddress = "127.255.255.255";
        // When set, the shared socket joins this group on the interface that
        // holds multicastInterface (a local address).
        std::string multicastGroup;
        std::string multicastInterface;
    };

    explicit SimFarm(Options options);
    ~SimFarm();
    SimFarm(const SimFarm&) = delete;
    SimFarm& operator=(const SimFarm&) = delete;

    // Before Start. The hardware address defaults to SimHwAddress(index + 1).
    SimUnit& AddUnit(const std::string& address, SimProfile profile = {},
                     std::optional<HwAddress> hw = std::nullopt);
    // Before Start: the unit at index also answers SNMP on snmpPort with the
    // device MIB of profile, its system name, hardware address, address and
    // communities taken from the unit.
    CSimDeviceUnit& AttachMib(size_t index, DeviceProfile profile, uint16_t snmpPort = 161);
    // The unit's device-MIB agent, or nullptr.
    CSimDeviceUnit* Mib(size_t index);
    // Binds every socket and starts serving; false with Error() set.
    bool Start();
    void Stop();

    size_t Size() const { return m_units.size(); }
    SimUnit& Unit(size_t index) { return *m_units[index]; }
    const Options& GetOptions() const { return m_options; }
    const std::string& Error() const { return m_error; }
    // Every datagram the farm received, in order.
    size_t ReceivedCount() const { return m_received.load(); }

private:
    struct Pending;
    class MibFace;
    void Wake();
    bool StartMibs();
    void StopMibs();
    void Resync();
    void Run();
    int BindUnit(const std::string& address);
    void Handle(int fd, int unitIndex);
    bool MoveUnit(size_t unit, const std::string& address);
    void SendLater(size_t unit, std::vector<uint8_t> bytes, const std::string& to, uint16_t port,
                   int delayMs);
    void FlushDue();

    Options m_options;
    std::vector<std::unique_ptr<SimUnit>> m_units;
    std::vector<int> m_unitFds;
    std::vector<std::string> m_boundAddresses;     // what each unit socket is bound to
    std::vector<std::shared_ptr<MibFace>> m_mibs;  // by unit; null for none
    int m_sharedFd = -1;
    int m_wakeFd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_received{0};
    std::vector<std::unique_ptr<Pending>> m_pending;
    std::string m_error;
};

}  // namespace sim
