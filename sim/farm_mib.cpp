// A farm unit's SNMP face: the device-MIB agent at the unit's address, kept
// in step with the discovery side.

#include <string>

#include "sim/discovery/discovery_reply.h"
#include "sim/farm.h"
#include "sim/mib/device_unit.h"

namespace sim {

namespace {

std::string DottedQuad(const std::string& octets) {
    if (octets.size() != 4) return {};
    std::string text;
    for (size_t i = 0; i < 4; ++i) {
        if (i) text += '.';
        text += std::to_string(static_cast<uint8_t>(octets[i]));
    }
    return text;
}

}  // namespace

class SimFarm::MibFace : public SimService {
public:
    MibFace(SimFarm& farm, SimUnit& unit, DeviceProfile profile, uint16_t port)
        : m_farm(farm),
          m_unit(unit),
          m_device(Agreeing(unit, std::move(profile)), unit.ActiveAddress(), port) {
        m_device.OnResetCycle([this](bool back) { OnReset(back); });
    }

    CSimDeviceUnit& Device() { return m_device; }

    // A set-address request moved the discovery side.
    void OnAddressChanged(SimUnit& unit, const std::string&) override {
        m_device.MoveTo(unit.ActiveAddress());
    }

private:
    // The profile with what the discovery reply says of the unit: every
    // field the two faces share comes from the one unit description.
    static DeviceProfile Agreeing(const SimUnit& unit, DeviceProfile profile) {
        const SimSettings active = unit.Active();
        const HwAddress& hw = unit.Hw();
        const ReplyFields told = ToldFields(hw, unit.Profile());
        profile.values["1.3.6.1.2.1.1.5.0"] = told.systemName;
        profile.values[".1.3.0"] = told.productType;
        profile.values[".1.4.0"] = told.productNumber;
        profile.values[".1.5.0"] = told.serialNumber;
        profile.values[".1.8.0"] = told.datecode;
        profile.portCount = static_cast<int>(told.ports.size());
        for (size_t k = 0; k < told.ports.size(); ++k) {
            const std::string row = "." + std::to_string(k + 1);
            profile.values[".6.2.3.2.1.2" + row] = told.ports[k].name;
            profile.values[".6.2.3.2.1.4" + row] = told.ports[k].online == 2 ? "2" : "1";
            profile.values[".6.2.3.2.1.5" + row] = std::to_string(told.ports[k].state);
        }
        profile.values[".1.6.0"] = std::string(hw.begin(), hw.end());
        // The serial number is the unit id's number, as formats 1 and 2 tell it.
        const auto id = unit.Id();
        profile.values.emplace(
            ".1.5.0", std::to_string((uint32_t{id[0]} << 16) | (uint32_t{id[1]} << 8) | id[2]));
        profile.values[".3.3.0"] = active.getCommunity;
        profile.values[".3.4.0"] = active.setCommunity;
        profile.values[".6.3.1.4.2.0"] = active.gateway;
        profile.values[".6.3.1.4.3.0"] = active.mask;
        return profile;
    }

    void OnReset(bool back) {
        SimFaults faults = m_unit.Faults();
        if (!back) {
            m_wasSilent = faults.silent;
            faults.silent = true;
            m_unit.SetFaults(faults);
            return;
        }
        // Back from the reset: the settings written through the MIB are the
        // unit's configured ones, and they become active on both faces.
        SimSettings configured = m_unit.Configured();
        configured.ip = m_device.ActiveAddress();
        configured.getCommunity = m_device.ActiveGetCommunity();
        configured.setCommunity = m_device.ActiveSetCommunity();
        if (auto gateway = m_device.Find(".6.3.1.4.2.0")) {
            const std::string text = DottedQuad(gateway->m_value.m_octets);
            if (!text.empty()) configured.gateway = text;
        }
        if (auto mask = m_device.Find(".6.3.1.4.3.0")) {
            const std::string text = DottedQuad(mask->m_value.m_octets);
            if (!text.empty()) configured.mask = text;
        }
        m_unit.SetConfigured(configured);
        if (auto name = m_device.Find("1.3.6.1.2.1.1.5.0")) {
            SimProfile profile = m_unit.Profile();
            profile.systemName = name->m_value.m_octets;
            m_unit.SetProfile(profile);
        }
        m_unit.Reset();
        faults.silent = m_wasSilent;
        m_unit.SetFaults(faults);
        m_farm.Wake();
    }

    SimFarm& m_farm;
    SimUnit& m_unit;
    CSimDeviceUnit m_device;
    bool m_wasSilent = false;
};

CSimDeviceUnit& SimFarm::AttachMib(size_t index, DeviceProfile profile, uint16_t snmpPort) {
    if (m_mibs.size() < m_units.size()) m_mibs.resize(m_units.size());
    auto face = std::make_shared<MibFace>(*this, *m_units[index], std::move(profile), snmpPort);
    m_units[index]->AttachService(face);
    m_mibs[index] = face;
    return face->Device();
}

CSimDeviceUnit* SimFarm::Mib(size_t index) {
    return index < m_mibs.size() && m_mibs[index] ? &m_mibs[index]->Device() : nullptr;
}

bool SimFarm::StartMibs() {
    for (auto& face : m_mibs) {
        if (face && !face->Device().Start(&m_error)) return false;
    }
    return true;
}

void SimFarm::StopMibs() {
    for (auto& face : m_mibs)
        if (face) face->Device().Stop();
}

}  // namespace sim
