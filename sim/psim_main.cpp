// psim: starts a farm of simulated print servers on loopback for trying the
// program by hand. Run the program with CORVANE_NET_SANDBOX=loopback, so its
// broadcasts and multicasts reach the farm on 127.255.255.255. Each unit also
// answers SNMP with a device MIB, and may sit on a virtual serial line and on
// an IPX hub as well.

#include <arpa/inet.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ipx/hub_protocol.h"
#include "platform/ipx/ipx_hub.h"
#include "platform/net/send_guard.h"
#include "platform/nwapi/netsim_builder.h"
#include "sim/farm.h"
#include "sim/links/ipx_link.h"
#include "sim/links/serial_link.h"
#include "sim/mib/device_unit.h"
#include "sim/pjl/pjl_responder.h"

namespace {

// Prints the options, then the names of the device MIB profiles that --mib accepts.
void Usage(FILE* to) {
    std::fprintf(
        to,
        "usage: psim [--help] [--units N] [--first 127.0.0.2] [--port 4201] [--format 1|2|3]\n"
        "            [--ports 1..6] [--tag QKP] [--seconds S] [--unconfigured N]\n"
        "            [--mib PROFILE|none] [--snmp-port 161]\n"
        "            [--serial DIR] [--ipx-hub 127.x.y.z:PORT [--start-hub] [--bindery DIR]]\n"
        "Units take consecutive loopback addresses from --first; --seconds 0 runs\n"
        "until interrupted. A unit's number, name (psim-N) and hardware address\n"
        "follow from its address (127.0.0.2 is psim-1, 00:11:22:00:00:01), so farms\n"
        "side by side differ. --unconfigured N: the first N units report the factory\n"
        "default address 192.0.2.254 until given one, as unconfigured units do.\n"
        "--mib gives every unit that device MIB (default full);\n"
        "--serial puts the first nine units on virtual serial lines in DIR;\n"
        "--ipx-hub registers every unit on that IPX hub (--start-hub: psim runs it);\n"
        "--bindery seeds a NetWare world in DIR (file server FS1) listing the units.\n"
        "Every unit answers SNMP with GET community \"public\" and\n"
        "SET community \"private\": type them when the program asks for them, or set\n"
        "them once under Tools > Options > Device Access (<Default>). A unit takes the\n"
        "communities written on the program's SNMP page when it is reset; psim starts\n"
        "every unit with these again.\n");
    std::fprintf(to, "profiles:");
    for (const std::string& name : sim::ProfileNames()) std::fprintf(to, " %s", name.c_str());
    std::fprintf(to, " (and matrix-G-P-T-N)\n");
}

// Base-10 parse that must consume the whole text and land within low..high inclusive; e.g.
// "--ports 7" fails against 0..6.
bool Number(const char* text, long low, long high, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end && *end == '\0' && out >= low && out <= high;
}

}  // namespace

int main(int argc, char** argv) {
    long units = 4, port = 4201, format = 1, ports = 1, seconds = 0, snmpPort = 161,
         unconfigured = 0;
    std::string first = "127.0.0.2", tag = "QKP", mib = "full", serialDir, hubText, binderyDir;
    bool startHub = false;
    // --help and --start-hub take no value. Every other option consumes the next argument through
    // ++i, and a missing value or an unknown option prints the usage to stderr and exits with 2.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        }
        if (arg == "--start-hub") {
            startHub = true;
            continue;
        }
        // Null when the option is the last argument; ok is then false, so string options fail as
        // well.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = value != nullptr;
        if (arg == "--units")
            ok = ok && Number(value, 1, 250000, units);
        else if (arg == "--port")
            ok = ok && Number(value, 1, 65535, port);
        else if (arg == "--format")
            ok = ok && Number(value, 0, 255, format);
        else if (arg == "--ports")
            ok = ok && Number(value, 0, 6, ports);
        else if (arg == "--seconds")
            ok = ok && Number(value, 0, 86400 * 365, seconds);
        else if (arg == "--unconfigured")
            ok = ok && Number(value, 0, 250000, unconfigured);
        else if (arg == "--first")
            first = value ? value : "";
        else if (arg == "--tag")
            tag = value ? value : "";
        else if (arg == "--mib")
            mib = value ? value : "";
        else if (arg == "--snmp-port")
            ok = ok && Number(value, 1, 65535, snmpPort);
        else if (arg == "--serial")
            serialDir = value ? value : "";
        else if (arg == "--ipx-hub")
            hubText = value ? value : "";
        else if (arg == "--bindery")
            binderyDir = value ? value : "";
        else
            ok = false;
        if (!ok) {
            Usage(stderr);
            return 2;
        }
        ++i;
    }
    in_addr start{};
    if (!ws::ParseLoopback(first.c_str(), &start)) {
        std::fprintf(stderr, "psim: --first must be a loopback address (127.x.y.z)\n");
        return 2;
    }
    if ((ntohl(start.s_addr) & 0xFFFFFF) + static_cast<unsigned long>(units) >= 0xFFFFFF) {
        std::fprintf(stderr, "psim: too many units for 127.0.0.0/8 from %s\n", first.c_str());
        return 2;
    }

    // With "none" no unit gets a device MIB, so AttachMib is never called.
    std::optional<sim::DeviceProfile> deviceProfile;
    if (mib != "none") {
        deviceProfile = sim::FindProfile(mib);
        if (!deviceProfile) {
            std::fprintf(stderr, "psim: no device MIB profile named %s\n", mib.c_str());
            Usage(stderr);
            return 2;
        }
    }
    std::optional<ipx::HubLocation> hub;
    if (!hubText.empty()) {
        hub = ipx::ParseHubLocation(hubText);
        if (!hub) {
            std::fprintf(stderr, "psim: --ipx-hub must be 127.x.y.z:port\n");
            return 2;
        }
    } else if (startHub || !binderyDir.empty()) {
        std::fprintf(stderr, "psim: --start-hub and --bindery need --ipx-hub\n");
        return 2;
    }

    sim::SimFarm::Options options;
    options.port = static_cast<uint16_t>(port);
    sim::SimFarm farm(options);
    for (long n = 0; n < units; ++n) {
        in_addr a{};
        // The offset is added in host order, then converted back to network order.
        a.s_addr = htonl(ntohl(start.s_addr) + static_cast<uint32_t>(n));
        char text[INET_ADDRSTRLEN];
        ::inet_ntop(AF_INET, &a, text, sizeof text);
        // Numbered by address: 127.0.0.2 is unit 1 wherever its farm starts.
        const uint32_t number = ((ntohl(a.s_addr) & 0xFFFFFF) + 0xFFFFFF) & 0xFFFFFF;
        sim::SimProfile profile;
        profile.format = static_cast<uint8_t>(format);
        profile.tag = tag;
        profile.systemName = "psim-" + std::to_string(number);
        profile.serialText = "PS" + std::to_string(99999 + number);
        profile.ports.clear();
        // Every unit gets the same count of ports; --ports 0 leaves it none.
        for (long k = 0; k < ports; ++k)
            profile.ports.push_back({1, 1, "PORT" + std::to_string(k + 1)});
        sim::SimUnit& unit = farm.AddUnit(text, profile, sim::SimHwAddress(number));
        // Only the first min(N, units) units report the factory default address.
        if (n < unconfigured) {
            sim::SimFaults faults;
            faults.reportedAddress = "192.0.2.254";
            unit.SetFaults(faults);
        }
        // Size() - 1 is the unit just added.
        if (deviceProfile)
            farm.AttachMib(farm.Size() - 1, *deviceProfile, static_cast<uint16_t>(snmpPort));
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Threads started later inherit the blocked mask, so SIGINT and SIGTERM reach only
    // sigtimedwait below instead of ending the process.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before the farm's thread starts
    if (!farm.Start()) {
        std::fprintf(stderr, "psim: %s\n", farm.Error().c_str());
        return 1;
    }
    std::printf(
        "psim: %ld units from %s at port %ld; run the program with "
        "CORVANE_NET_SANDBOX=loopback\n",
        units, first.c_str(), port);
    if (unconfigured > 0)
        std::printf("psim: the first %ld units report the factory default address 192.0.2.254\n",
                    std::min(unconfigured, units));
    if (deviceProfile)
        std::printf(
            "psim: SNMP (device MIB %s) on port %ld of each unit's address, communities "
            "public/private\n",
            mib.c_str(), snmpPort);

    // PJL status on each unit's raw ports; a unit whose ports are taken still answers SNMP.
    std::vector<std::unique_ptr<sim::SimPjlResponder>> pjl;
    // One responder per unit with a device MIB; a unit whose responder fails to start is reported
    // with its 1-based number and skipped.
    for (size_t n = 0; n < farm.Size(); ++n) {
        sim::CSimDeviceUnit* device = farm.Mib(n);
        if (!device) continue;
        auto responder =
            std::make_unique<sim::SimPjlResponder>(sim::SimPjlResponder::ForDevice(*device));
        std::string error;
        if (!responder->Start(&error)) {
            std::fprintf(stderr, "psim: unit %zu gives no PJL status: %s\n", n + 1, error.c_str());
            continue;
        }
        pjl.push_back(std::move(responder));
    }
    if (!pjl.empty())
        std::printf("psim: PJL status on the raw TCP ports of %zu units\n", pjl.size());

    // The serial and IPX faces share each unit's SNMP agent.
    auto agentOf = [&](size_t n) -> std::shared_ptr<sim::SimAgent> {
        sim::CSimDeviceUnit* device = farm.Mib(n);
        return device ? device->SharedAgent() : nullptr;
    };
    std::vector<std::unique_ptr<sim::SimSerialLink>> serial;
    if (!serialDir.empty()) {
        ::mkdir(serialDir.c_str(), 0700);  // an existing folder is fine
        std::string variables;
        // Only the first nine units get lines, as com1..com9 in DIR.
        for (size_t n = 0; n < farm.Size() && n < 9; ++n) {
            const std::string path = serialDir + "/com" + std::to_string(n + 1);
            auto link = std::make_unique<sim::SimSerialLink>(farm.Unit(n), agentOf(n));
            // A nonzero result is an errno value. The farm stops and psim exits with 1; returning
            // destroys the responders, whose destructors stop them.
            if (int e = link->Start(path)) {
                std::fprintf(stderr, "psim: cannot listen on %s: %s\n", path.c_str(),
                             std::strerror(e));
                farm.Stop();
                return 1;
            }
            std::printf("psim: COM%zu = %s (%s)\n", n + 1, path.c_str(),
                        farm.Unit(n).ActiveAddress().c_str());
            // Collects CORVANE_COMn=path pairs, printed below as one line to copy.
            variables += " CORVANE_COM" + std::to_string(n + 1) + "=" + path;
            serial.push_back(std::move(link));
        }
        std::printf("psim: serial lines: run the program with%s\n", variables.c_str());
    }
    ipx::CIpxHub ownHub;
    std::vector<std::unique_ptr<sim::SimIpxLink>> ipxLinks;
    if (hub) {
        // The hub starts at the given address and port, then hub takes ownHub's own location so
        // the units join where it actually listens.
        if (startHub) {
            in_addr a{};
            a.s_addr = hub->m_ip;
            char text[INET_ADDRSTRLEN];
            ::inet_ntop(AF_INET, &a, text, sizeof text);
            if (int e = ownHub.Start(text, hub->m_port, 0x0000C0DE)) {
                std::fprintf(stderr, "psim: cannot start the IPX hub at %s: %s\n", hubText.c_str(),
                             std::strerror(e));
                farm.Stop();
                return 1;
            }
            hub = ownHub.Location();
        }
        // Every unit joins the hub; one failure stops the farm and ends psim with 1.
        for (size_t n = 0; n < farm.Size(); ++n) {
            auto link =
                std::make_unique<sim::SimIpxLink>(farm.Unit(n), sim::SimSpxProfile{}, agentOf(n));
            if (int e = link->Start(0, hub)) {
                std::fprintf(stderr, "psim: unit %zu cannot join the IPX hub at %s: error %d\n",
                             n + 1, hub->ToText().c_str(), e);
                farm.Stop();
                return 1;
            }
            ipxLinks.push_back(std::move(link));
        }
        std::printf(
            "psim: %zu units on the IPX hub (first %s); run the program with "
            "CORVANE_IPX_HUB=%s\n",
            ipxLinks.size(), ipxLinks.empty() ? "-" : ipxLinks.front()->AddressText().c_str(),
            hub->ToText().c_str());
        // Seeds file server FS1 with SUPERVISOR attached and each unit registered; a failed write
        // ends psim with 1.
        if (!binderyDir.empty()) {
            netsim::NetSimBuilder builder(binderyDir);
            builder.server("FS1").attach("FS1", "SUPERVISOR");
            for (auto& link : ipxLinks) link->Register(builder);
            if (!builder.Write()) {
                std::fprintf(stderr, "psim: cannot write the NetWare world in %s\n",
                             binderyDir.c_str());
                farm.Stop();
                return 1;
            }
            std::printf(
                "psim: bindery of FS1 lists the units; run the program with CORVANE_NWSIM=%s\n",
                binderyDir.c_str());
        }
    }
    // Flushed so the messages appear before the wait, even when stdout is a pipe.
    std::fflush(stdout);
    const std::time_t end = std::time(nullptr) + seconds;
    for (;;) {
        timespec wait{1, 0};
        // Returns the signal number for a pending SIGINT or SIGTERM, or fails after the 1-second
        // wait; with --seconds 0 only a signal ends the loop.
        if (sigtimedwait(&signals, nullptr, &wait) > 0) break;
        if (seconds > 0 && std::time(nullptr) >= end) break;
    }
    // Links and responders, which use the farm's units and device MIBs, stop before the farm; the
    // hub the IPX links joined stops last.
    for (auto& link : ipxLinks) link->Stop();
    for (auto& link : serial) link->Stop();
    for (auto& responder : pjl) responder->Stop();
    farm.Stop();
    ownHub.Stop();
    std::printf("psim: %zu datagrams received\n", farm.ReceivedCount());
    return 0;
}
