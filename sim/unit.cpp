/*
 * Simulates one discovery-protocol unit whose state (hardware address, profile, configured and
 * active settings, faults, request log and attached services) sits behind one mutex. Each accessor
 * copies under that lock, so a test thread and the farm's thread can use the unit at once.
 * HandleDiscovery logs each request and returns what to send without doing I/O. A set-address
 * request only names an address; the caller applies it through AcceptAddress. Services are called
 * back only after the lock is released.
 */
#include "sim/unit.h"

#include <cstdio>

#include "sim/discovery/discovery_reply.h"

namespace sim {

// Only the low three bytes of n are used, most significant first: n = 0x010203 gives 00 11 22 01
// 02 03, and bits above 24 are dropped.
HwAddress SimHwAddress(uint32_t n) {
    return {0x00,
            0x11,
            0x22,
            static_cast<uint8_t>(n >> 16),
            static_cast<uint8_t>(n >> 8),
            static_cast<uint8_t>(n)};
}

SimUnit::SimUnit(HwAddress hw, const std::string& address, SimProfile profile)
    : m_hw(hw), m_profile(std::move(profile)) {
    m_configured.ip = address;
    m_active = m_configured;
}

HwAddress SimUnit::Hw() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_hw;
}

void SimUnit::SetHw(const HwAddress& hw) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_hw = hw;
}

std::string SimUnit::HwText() const {
    const HwAddress hw = Hw();
    // Six octets as two hex digits each make 12 characters, plus the terminating NUL.
    char text[13];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X", hw[0], hw[1], hw[2], hw[3], hw[4],
                  hw[5]);
    return text;
}

std::string SimUnit::ActiveAddress() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_active.ip;
}

SimSettings SimUnit::Active() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_active;
}

SimSettings SimUnit::Configured() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_configured;
}

void SimUnit::SetConfigured(const SimSettings& settings) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_configured = settings;
}

void SimUnit::Reset() {
    std::string old;
    bool changed;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        old = m_active.ip;
        m_active = m_configured;
        changed = old != m_active.ip;
    }
    // This is called outside the lock because services get *this and may call its locking
    // accessors, and std::mutex is not recursive.
    if (changed) NotifyAddressChanged(old);
}

SimProfile SimUnit::Profile() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_profile;
}

void SimUnit::SetProfile(const SimProfile& profile) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_profile = profile;
}

SimFaults SimUnit::Faults() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_faults;
}

void SimUnit::SetFaults(const SimFaults& faults) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_faults = faults;
}

std::vector<SimRequest> SimUnit::Requests() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

void SimUnit::ClearRequests() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_requests.clear();
}

void SimUnit::AttachService(std::shared_ptr<SimService> service) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_services.push_back(std::move(service));
}

void SimUnit::NotifyAddressChanged(const std::string& oldAddress) {
    std::vector<std::shared_ptr<SimService>> services;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The list is copied so callbacks run unlocked and an AttachService during them cannot
        // disturb the loop.
        services = m_services;
    }
    for (auto& service : services) service->OnAddressChanged(*this, oldAddress);
}

std::vector<uint8_t> SimUnit::BuildReply() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return WriteDiscoveryReply(m_hw, m_profile, m_active, m_faults);
}

SimUnit::Outcome SimUnit::HandleDiscovery(const SimRequest& request) {
    Outcome outcome;
    std::lock_guard<std::mutex> lock(m_lock);
    m_requests.push_back(request);
    // Any command other than 1 or 2 is only logged and gets an empty outcome.
    const int command = RequestCommand(request.bytes);
    if (command == 1) {
        // The id changes before the silent and missed checks, so it advances even on requests that
        // get no answer. The low byte carries into hw[4] (05 FF becomes 06 00), but never into
        // hw[3].
        if (m_faults.newIdEachReply && ++m_hw[5] == 0) ++m_hw[4];
        if (m_faults.silent || RequestListsId(request.bytes, IdLocked())) return outcome;
        // This counts down only for requests that would otherwise have been answered.
        if (m_faults.missedRequests > 0) {
            --m_faults.missedRequests;
            return outcome;
        }
        outcome.reply = WriteDiscoveryReply(m_hw, m_profile, m_active, m_faults);
        outcome.delayMs = m_faults.delayMs;
        // With duplicates = 2, three copies are sent.
        outcome.copies = 1 + m_faults.duplicates;
    } else if (command == 2) {
        std::string address;
        if (m_faults.silent || !SetAddressFor(request.bytes, IdLocked(), address)) return outcome;
        outcome.requestedAddress = address;
    }
    return outcome;
}

std::string SimUnit::AcceptAddress(const std::string& address) {
    std::lock_guard<std::mutex> lock(m_lock);
    std::string old = m_active.ip;
    // Configured changes too, so a later Reset keeps this address. Services are not notified here.
    m_active.ip = address;
    m_configured.ip = address;
    m_faults.reportedAddress.clear();
    return old;
}

}  // namespace sim
