/*
 * Builds one simulated unit from a profile, serves it through the agent on its address, and reacts
 * to each Set the agent's store accepts. The store's OnSet callback blanks passwords, turns
 * commands back to 1, restores defaults, raises reset-required or schedules a reset. Start runs a
 * worker thread that sleeps on m_wake until the reset deadline and then calls FinishReset, which
 * takes the address and communities now in the store into use. m_lock guards the address, the
 * communities, the deadline, the reset count and the stop flag, which the Set path, the worker and
 * callers all share.
 */
#include "sim/mib/device_unit.h"

#include <arpa/inet.h>

#include <vector>

#include "platform/net/send_guard.h"

namespace sim {

namespace {

std::string DottedQuad(const std::string& octets) {
    if (octets.size() != 4) return {};
    return std::to_string(static_cast<std::uint8_t>(octets[0])) + "." +
           std::to_string(static_cast<std::uint8_t>(octets[1])) + "." +
           std::to_string(static_cast<std::uint8_t>(octets[2])) + "." +
           std::to_string(static_cast<std::uint8_t>(octets[3]));
}

}  // namespace

CSimDeviceUnit::CSimDeviceUnit(const DeviceProfile& profile, std::string address,
                               std::uint16_t port)
    : m_profile(profile),
      m_agent(std::make_shared<SimAgent>()),
      m_endpoint(m_agent),
      m_address(std::move(address)),
      m_port(port) {
    // m_endpoint was built from m_agent above, which works because m_agent is declared before
    // m_endpoint in the class.
    std::vector<DeviceObject> objects = BuildDeviceMib(profile);
    for (DeviceObject& o : objects) {
        // The unit's configured address is the one it runs on.
        if (o.oid == Resolve(".6.3.1.4.1.0")) o.value = DeviceValue(Syntax::IpAddress, m_address);
        // m_objects keeps the profile values, with the unit's own address; restore switches copy
        // these values back.
        m_objects[o.oid] = o;
    }
    LoadDeviceMib(objects, m_agent->Mib());
    m_tcpTable = std::make_unique<SimTcpConnTable>(m_agent->SharedMib(), profile.tcpConnections);
    // Without these objects the member defaults "public" and "private" stay in force.
    if (auto get = Find(".3.3.0")) m_getCommunity = get->m_value.m_octets;
    if (auto set = Find(".3.4.0")) m_setCommunity = set->m_value.m_octets;
    m_agent->SetCommunities(m_getCommunity, m_setCommunity);
    // The callback captures this, so the unit must outlive any Set the store can still deliver.
    m_agent->Mib().OnSet([this](const std::vector<SnmpBinding>& b) { OnSet(b); });
}

CSimDeviceUnit::~CSimDeviceUnit() {
    Stop();
}

bool CSimDeviceUnit::Start(std::string* error) {
    if (int e = m_endpoint.Start(m_address, m_port)) {
        if (error) *error = "cannot bind " + m_address + ": errno " + std::to_string(e);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Cleared here so that a unit which was stopped runs its worker again when it is
        // restarted.
        m_stop = false;
    }
    m_worker = std::thread([this] { ResetWorker(); });
    return true;
}

void CSimDeviceUnit::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The flag is set under the lock before notifying, so the worker cannot miss the wake-up
        // between its check and its wait.
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
    // The worker is joined first so no FinishReset can rebind the endpoint after it has stopped.
    m_endpoint.Stop();
}

Oid CSimDeviceUnit::Resolve(const std::string& dotted) const {
    // A leading "." means relative to the profile's enterprise prefix; text that does not parse
    // gives an empty Oid, which the store will not find.
    return ParseOid(dotted[0] == '.' ? m_profile.enterprise + dotted : dotted).value_or(Oid{});
}

std::optional<MibEntry> CSimDeviceUnit::Find(const std::string& dotted) const {
    return m_agent->Mib().Get(Resolve(dotted));
}

std::string CSimDeviceUnit::ActiveAddress() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_address;
}

std::string CSimDeviceUnit::ActiveGetCommunity() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_getCommunity;
}

std::string CSimDeviceUnit::ActiveSetCommunity() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_setCommunity;
}

bool CSimDeviceUnit::IsSilent() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_resetDue.has_value();
}

int CSimDeviceUnit::ResetCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_resets;
}

void CSimDeviceUnit::OnSet(const std::vector<SnmpBinding>& bindings) {
    SimMibStore& store = m_agent->Mib();
    bool settingChanged = false;
    for (const SnmpBinding& b : bindings) {
        auto it = m_objects.find(b.m_oid);
        // A binding outside the profile's objects (e.g. one added by other services) still counts
        // as a changed setting.
        if (it == m_objects.end()) {
            settingChanged = true;
            continue;
        }
        const DeviceObject& object = it->second;
        if (object.access == DeviceAccess::Password) {
            // The store has already written the Set, so clearing it here makes the password read
            // back empty.
            MibEntry e = *store.Get(b.m_oid);
            e.m_value.m_octets.clear();
            store.Add(e);
        }
        if (object.access != DeviceAccess::Command) {
            if (object.role == DeviceRole::Config) settingChanged = true;
            continue;
        }
        MibEntry e = *store.Get(b.m_oid);
        e.m_value = SnmpValue::Int(1);  // commands read back 1
        store.Add(e);
        // Any written value reads back 1, but only 2 runs the command.
        if (b.m_value.m_integer != 2) continue;
        if (object.role == DeviceRole::Reset) {
            m_agent->SetSilent(true);
            {
                std::lock_guard<std::mutex> lock(m_lock);
                // Notifying moves the worker from an untimed wait to waiting until this deadline.
                m_resetDue = std::chrono::steady_clock::now() + m_silence;
                m_wake.notify_all();
            }
            if (m_resetHook) m_resetHook(false);
        } else if (object.role == DeviceRole::RestoreDefaults) {
            // The command group's switch restores everything; a part's own
            // switch (ports, TCP/IP, NetWare, ...) only that part.
            const bool all = object.part == DevicePart::Commands;
            for (const auto& [oid, o] : m_objects) {
                if (o.role != DeviceRole::Config || (!all && o.part != object.part)) continue;
                MibEntry d = *store.Get(oid);
                d.m_value = o.value;
                store.Add(d);
            }
            settingChanged = true;
        }
    }
    // With resetOnSet 0, reset-required is left at its current value.
    if (settingChanged && m_profile.resetOnSet) {
        if (auto r = store.Get(Resolve(".1.10.0"))) {
            r->m_value = SnmpValue::Int(2);
            store.Add(*r);
        }
    }
}

void CSimDeviceUnit::ResetWorker() {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        if (m_stop) return;
        if (m_resetDue && std::chrono::steady_clock::now() >= *m_resetDue) {
            // FinishReset takes m_lock itself, so the lock is released around the call; the loop
            // then checks the state again.
            lock.unlock();
            FinishReset();
            lock.lock();
            continue;
        }
        // Either wait may wake early or spuriously; the loop re-checks the deadline and the stop
        // flag.
        if (m_resetDue)
            m_wake.wait_until(lock, *m_resetDue);
        else
            m_wake.wait(lock);
    }
}

void CSimDeviceUnit::FinishReset() {
    SimMibStore& store = m_agent->Mib();
    std::string next;
    if (auto ip = store.Get(Resolve(".6.3.1.4.1.0"))) next = DottedQuad(ip->m_value.m_octets);
    std::string current = ActiveAddress();
    // Only loopback addresses: a unit must never move out of 127/8.
    in_addr a{};
    const bool loopback = ws::ParseLoopback(next.c_str(), &a);
    // A rebind happens only for a loopback address different from the current one; an empty or
    // non-quad value never moves the unit.
    if (loopback && next != current) {
        if (m_endpoint.Rebind(next) == 0)
            current = next;
        else
            m_endpoint.Rebind(current);  // the new address is taken: stay where it was
    }
    std::string get, set;
    if (auto e = store.Get(Resolve(".3.3.0"))) get = e->m_value.m_octets;
    if (auto e = store.Get(Resolve(".3.4.0"))) set = e->m_value.m_octets;
    if (auto r = store.Get(Resolve(".1.10.0"))) {
        r->m_value = SnmpValue::Int(1);
        store.Add(*r);
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_address = current;
        // Empty communities are not taken, so blanking one cannot leave the unit without a
        // community.
        if (!get.empty()) m_getCommunity = get;
        if (!set.empty()) m_setCommunity = set;
        m_agent->SetCommunities(m_getCommunity, m_setCommunity);
        m_agent->SetSilent(false);
        m_resetDue.reset();
        ++m_resets;
    }
    if (m_resetHook) m_resetHook(true);
}

int CSimDeviceUnit::MoveTo(const std::string& address) {
    // Moving to the current address returns 0 without rebinding.
    if (address == ActiveAddress()) return 0;
    if (int e = m_endpoint.Rebind(address)) {
        m_endpoint.Rebind(ActiveAddress());  // taken: stay where it was
        return e;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_address = address;
    }
    // The store's configured address follows the move, so a later reset keeps the unit where it
    // is.
    if (auto ip = m_agent->Mib().Get(Resolve(".6.3.1.4.1.0"))) {
        ip->m_value = DeviceValue(Syntax::IpAddress, address);
        m_agent->Mib().Add(*ip);
    }
    return 0;
}

}  // namespace sim
