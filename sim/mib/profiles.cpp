// The simulator's device profiles, kept as text in the profile format:
//   key=value lines; "#" starts a comment line.
//   line=maker|oem                    device line (enterprise prefix)
//   general, commands, community, ports, tcpip, netware, vines, lanmanager,
//   ethertalk, tokenring=<level>      0 = that part is absent
//   port_count, trap_entries, smtp_entries, ethertalk_ports,
//   netware_servers, vines_services=<n>
//   reset_on_set=0                    a Set leaves reset-required at 1
//   protocols=<type>:<name>,...       the protocol table
//   value.<identifier>=<text>         an object's value ("." + suffix, or absolute)
//   tcp_connections=<state>:<local>:<lport>:<remote>:<rport>,...   MIB-II TCP rows

#include <cstdlib>
#include <sstream>

#include "sim/mib/device_mib.h"

namespace sim {

namespace {

// The five protocol rows a matrix profile gets, the same ones "full" lists.
const char* const kAllProtocols = "1:TCP/IP,2:NetWare,3:VINES,4:Lan Manager,5:EtherTalk";

// A shipped profile: its name and its text, parsed again on each lookup.
struct NamedProfile {
    const char* name;
    const char* text;
};

// Searched in this order by FindProfile and listed by ProfileNames. Keys a text leaves out keep
// the DeviceProfile defaults; e.g. "ports-nopage" sets no netware_servers, so that stays 2 while
// netware=0. "value..x" is the key "value." followed by the relative identifier ".x".
const NamedProfile kProfiles[] = {
    {"full",
     "line=maker\n"
     "general=5\ncommands=1\ncommunity=1\nports=6\ntcpip=5\nnetware=5\nvines=1\n"
     "lanmanager=1\nethertalk=1\ntokenring=0\n"
     "port_count=4\ntrap_entries=4\nsmtp_entries=2\nethertalk_ports=2\n"
     "netware_servers=2\nvines_services=2\n"
     "protocols=1:TCP/IP,2:NetWare,3:VINES,4:Lan Manager,5:EtherTalk\n"},
    {"level1",
     "# Every part at level 1: the higher-level objects are absent.\n"
     "line=maker\n"
     "general=1\ncommands=1\ncommunity=1\nports=1\ntcpip=1\nnetware=1\nvines=1\n"
     "lanmanager=1\nethertalk=1\ntokenring=0\n"
     "port_count=1\ntrap_entries=2\nsmtp_entries=0\nethertalk_ports=1\n"
     "netware_servers=1\nvines_services=1\n"
     "protocols=1:TCP/IP,2:NetWare\n"},
    {"empty",
     "# No protocol rows and one port.\n"
     "line=maker\n"
     "general=5\ncommands=1\ncommunity=1\nports=2\ntcpip=2\nnetware=0\nvines=0\n"
     "lanmanager=0\nethertalk=0\ntokenring=0\n"
     "port_count=1\ntrap_entries=0\nsmtp_entries=0\nethertalk_ports=0\n"
     "netware_servers=0\nvines_services=0\n"
     "protocols=\n"},
    {"wide",
     "# Nine protocol rows (one of an unknown type), six ports, twelve trap entries.\n"
     "line=maker\n"
     "general=5\ncommands=1\ncommunity=1\nports=6\ntcpip=5\nnetware=5\nvines=1\n"
     "lanmanager=1\nethertalk=1\ntokenring=0\n"
     "port_count=6\ntrap_entries=12\nsmtp_entries=6\nethertalk_ports=6\n"
     "netware_servers=8\nvines_services=6\n"
     "protocols=1:TCP/IP,2:NetWare,3:VINES,4:Lan Manager,5:EtherTalk,1:TCP/IP 2,"
     "2:NetWare 2,5:EtherTalk 2,7:Other\n"},
    {"tokenring",
     "line=maker\n"
     "general=5\ncommands=1\ncommunity=1\nports=2\ntcpip=4\nnetware=3\nvines=0\n"
     "lanmanager=0\nethertalk=0\ntokenring=1\n"
     "port_count=1\ntrap_entries=2\nsmtp_entries=0\nethertalk_ports=0\n"
     "netware_servers=1\nvines_services=0\n"
     "protocols=1:TCP/IP,2:NetWare\n"
     "value.1.3.6.1.2.1.2.2.1.5.1=16000000\n"},
    {"tokenring4",
     "# A 4 Mbps ring.\n"
     "line=maker\n"
     "general=5\ncommands=1\ncommunity=1\nports=2\ntcpip=4\nnetware=3\nvines=0\n"
     "lanmanager=0\nethertalk=0\ntokenring=1\n"
     "port_count=1\ntrap_entries=2\nsmtp_entries=0\nethertalk_ports=0\n"
     "netware_servers=1\nvines_services=0\n"
     "protocols=1:TCP/IP,2:NetWare\n"
     "value.1.3.6.1.2.1.2.2.1.5.1=4000000\n"},
    {"ports-nopage",
     "# Ports level 5 with a capability word that offers nothing the Output Port page edits.\n"
     "line=maker\n"
     "general=5\ncommands=1\ncommunity=1\nports=5\ntcpip=5\nnetware=0\nvines=0\n"
     "lanmanager=0\nethertalk=0\ntokenring=0\n"
     "port_count=1\ntrap_entries=2\nsmtp_entries=1\nethertalk_ports=0\n"
     "protocols=1:TCP/IP\n"
     "value..6.2.4.0=32768\n"},
    {"ports-serial",
     "# Ports level 6: a bidirectional parallel port (1284 ECP) and a serial port set\n"
     "# to serial output with bidirectional data at 38400 baud (code 8).\n"
     "line=maker\n"
     "general=5\ncommands=1\ncommunity=1\nports=6\ntcpip=5\nnetware=0\nvines=0\n"
     "lanmanager=0\nethertalk=0\ntokenring=0\n"
     "port_count=2\ntrap_entries=2\nsmtp_entries=1\nethertalk_ports=0\n"
     "protocols=1:TCP/IP\n"
     "value..6.2.3.2.1.17.1=1107296256\n"
     "value..6.2.3.2.1.12.2=32759\n"
     "value..6.2.3.2.1.17.2=135266815\n"
     "value..6.2.3.2.1.22.2=8\n"
     "value..6.2.3.2.1.18.2=3\n"},
    {"ports-plain-bidi",
     "# Ports level 5: a compatibility-only port before a bidirectional one.\n"
     "line=maker\n"
     "general=5\ncommands=1\ncommunity=1\nports=5\ntcpip=5\nnetware=0\nvines=0\n"
     "lanmanager=0\nethertalk=0\ntokenring=0\n"
     "port_count=2\ntrap_entries=2\nsmtp_entries=1\nethertalk_ports=0\n"
     "protocols=1:TCP/IP\n"
     "value..6.2.3.2.1.12.1=32762\n"
     "value..6.2.3.2.1.17.1=4194304\n"
     "value..6.2.3.2.1.17.2=1107296256\n"},
    {"ports-zpl",
     "# Ports level 5: the first port also offers the ZPL/EPL configuration page.\n"
     "line=maker\n"
     "general=5\ncommands=1\ncommunity=1\nports=5\ntcpip=5\nnetware=0\nvines=0\n"
     "lanmanager=0\nethertalk=0\ntokenring=0\n"
     "port_count=2\ntrap_entries=2\nsmtp_entries=1\nethertalk_ports=0\n"
     "protocols=1:TCP/IP\n"
     "value..6.2.3.2.1.17.1=33816576\n"
     "value..6.2.3.2.1.8.1=5\n"},
    {"vines",
     "# A VINES print server on two ports: logged in as ps1@sales@acme, one print\n"
     "# service on port 2 and a free row.\n"
     "line=maker\n"
     "general=5\ncommands=1\ncommunity=1\nports=6\ntcpip=5\nnetware=0\nvines=1\n"
     "lanmanager=0\nethertalk=0\ntokenring=0\n"
     "port_count=2\ntrap_entries=2\nsmtp_entries=1\nethertalk_ports=0\n"
     "netware_servers=0\nvines_services=2\n"
     "protocols=1:TCP/IP,3:Banyan VINES\n"
     "value..6.3.3.2.0=2\n"
     "value..6.3.3.4.1.0=ps1@sales@acme\n"
     "value..6.3.3.4.4.1.2.1=Laser1@Sales@Acme\n"
     "value..6.3.3.4.4.1.3.1=2\n"
     "value..6.3.3.4.4.1.2.2=\n"
     "value..6.3.3.4.4.1.3.2=0\n"},
    {"oem",
     "# The OEM device line: the same MIB under another enterprise prefix.\n"
     "line=oem\n"
     "general=5\ncommands=1\ncommunity=1\nports=6\ntcpip=5\nnetware=5\nvines=1\n"
     "lanmanager=1\nethertalk=1\ntokenring=0\n"
     "port_count=2\ntrap_entries=2\nsmtp_entries=1\nethertalk_ports=1\n"
     "netware_servers=1\nvines_services=1\n"
     "protocols=1:TCP/IP,2:NetWare,5:EtherTalk\n"},
};

// Base 10, and the whole text must be read: "12x" and "" fail. strtol skips leading spaces and
// takes a sign, so " -3" gives -3. out is written only on success.
bool ParseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0') return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

// Starts from the DeviceProfile defaults and applies lines in order, so a later line for the same
// key wins. The first error stops parsing and reports only that error. Text is not trimmed:
// "general =5" is the unknown key "general ", and a line ending in "\r" makes its number fail. The
// profile's name is left for FindProfile to set.
std::optional<DeviceProfile> ParseProfile(const std::string& text, std::string* error) {
    DeviceProfile p;
    std::istringstream in(text);
    std::string line;
    auto fail = [&](const std::string& why) -> std::optional<DeviceProfile> {
        if (error != nullptr) *error = why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // The split is at the first '=', so a value may itself contain '='.
        size_t eq = line.find('=');
        if (eq == std::string::npos) return fail("no '=' in: " + line);
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        // Each integer key maps to its field here; the other keys are handled after the number
        // check.
        int* field = nullptr;
        if (key == "general")
            field = &p.general;
        else if (key == "commands")
            field = &p.commands;
        else if (key == "community")
            field = &p.community;
        else if (key == "ports")
            field = &p.ports;
        else if (key == "tcpip")
            field = &p.tcpip;
        else if (key == "netware")
            field = &p.netware;
        else if (key == "vines")
            field = &p.vines;
        else if (key == "lanmanager")
            field = &p.lanManager;
        else if (key == "ethertalk")
            field = &p.etherTalk;
        else if (key == "tokenring")
            field = &p.tokenRing;
        else if (key == "port_count")
            field = &p.portCount;
        else if (key == "trap_entries")
            field = &p.trapEntries;
        else if (key == "smtp_entries")
            field = &p.smtpEntries;
        else if (key == "ethertalk_ports")
            field = &p.etherTalkPorts;
        else if (key == "netware_servers")
            field = &p.netwareServers;
        else if (key == "vines_services")
            field = &p.vinesServices;
        else if (key == "reset_on_set")
            field = &p.resetOnSet;
        if (field != nullptr) {
            if (!ParseInt(value, *field)) return fail("bad number for " + key);
        } else if (key == "line") {
            if (value == "maker")
                p.enterprise = kMakerEnterpriseOid;
            else if (value == "oem")
                p.enterprise = kOemEnterpriseOid;
            else
                return fail("unknown line " + value);
        } else if (key == "protocols") {
            // Clearing lets a later protocols line replace the whole table. "protocols=" gives no
            // rows, which is how "empty" has an empty table.
            p.protocols.clear();
            std::istringstream rows(value);
            std::string row;
            // Rows split at ',' and then at the first ':', so a name may contain spaces or ':'
            // ("4:Lan Manager"). A trailing comma adds no row, while an empty row between two
            // commas has no colon and fails.
            while (std::getline(rows, row, ',')) {
                size_t colon = row.find(':');
                int type = 0;
                if (colon == std::string::npos || !ParseInt(row.substr(0, colon), type))
                    return fail("bad protocol row " + row);
                p.protocols.emplace_back(type, row.substr(colon + 1));
            }
        } else if (key == "tcp_connections") {
            // As with protocols, the last tcp_connections line gives the whole table.
            p.tcpConnections.clear();
            if (!ParseTcpConnRows(value, p.tcpConnections))
                return fail("bad tcp_connections " + value);
        } else if (key.rfind("value.", 0) == 0) {
            std::string oid = key.substr(6);
            // "value..6.2.4.0" and "value.6.2.4.0" both give the relative ".6.2.4.0"; only text
            // starting "1." is kept as an absolute identifier, as in the tokenring ifSpeed rows.
            if (!oid.empty() && oid[0] != '.' && oid.rfind("1.", 0) != 0) oid = "." + oid;
            // A repeated identifier replaces the earlier value.
            p.values[oid] = value;
        } else {
            return fail("unknown key " + key);
        }
    }
    // Text with no lines, or only comments, gives the default profile.
    return p;
}

// Shipped names are tried first. If a shipped text failed to parse, the result would be nullopt
// without trying the matrix form; the name is set only on success.
std::optional<DeviceProfile> FindProfile(const std::string& name) {
    for (const NamedProfile& named : kProfiles) {
        if (name != named.name) continue;
        auto p = ParseProfile(named.text);
        if (p) p->name = name;
        return p;
    }
    // matrix-<general>-<ports>-<tcpip>-<netware>: one unit per combination of levels.
    const std::string matrix = "matrix-";
    // "matrix-1-2-3-4" gives general 1, ports 2, tcpip 3, netware 4. Parts after the fourth are
    // ignored, and fewer than four fail. A negative level cannot be written, since its '-' splits
    // into an empty part that fails ParseInt.
    if (name.rfind(matrix, 0) == 0) {
        int levels[4];
        std::istringstream in(name.substr(matrix.size()));
        std::string part;
        for (int i = 0; i < 4; ++i)
            if (!std::getline(in, part, '-') || !ParseInt(part, levels[i])) return std::nullopt;
        std::ostringstream text;
        // The other levels keep their defaults (commands, community, vines, lanmanager and
        // ethertalk 1, tokenring 0). The text goes through ParseProfile, so the same rules apply
        // as for shipped profiles.
        text << "line=maker\ngeneral=" << levels[0] << "\nports=" << levels[1]
             << "\ntcpip=" << levels[2] << "\nnetware=" << levels[3]
             << "\nport_count=2\ntrap_entries=2\nsmtp_entries=1\nprotocols=" << kAllProtocols
             << "\n";
        auto p = ParseProfile(text.str());
        if (p) p->name = name;
        return p;
    }
    // An unknown name, or a matrix name that does not parse, gives nullopt.
    return std::nullopt;
}

// Only shipped names are listed; matrix names are built on request and never appear here.
std::vector<std::string> ProfileNames() {
    std::vector<std::string> names;
    for (const NamedProfile& named : kProfiles) names.push_back(named.name);
    return names;
}

}  // namespace sim
