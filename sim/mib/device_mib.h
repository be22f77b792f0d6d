#pragma once
// The simulated print server's device MIB: the maker's private MIB under a
// device line's enterprise prefix, the MIB-II system group and ifSpeed.
//
// What a unit holds is data: a profile (levels, counts, protocol rows and
// value overrides, written in the profile text format below) selects which
// objects exist, and one table of object rules says where each object lives,
// its syntax, access and default value. An object that a unit's levels do not
// offer is really absent, so a level-1 unit answers noSuchName for it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sim/agent/mib_store.h"
#include "sim/mib/tcp_conn_table.h"

namespace sim {

// The two device lines the simulator carries.
extern const char* const kMakerEnterpriseOid;  // "1.3.6.1.4.1.32473.2.2.3.5"
extern const char* const kOemEnterpriseOid;

enum class DeviceAccess {
    ReadOnly,
    ReadWrite,
    WriteOnly,  // Set accepted, Get answered with noSuchName
    Password,   // Set accepted, reads back empty
    Command,    // Set of 2 runs the command; reads back 1
};

// What a write to an object means to the unit.
enum class DeviceRole {
    None,
    Config,           // a setting: raises reset-required
    Reset,            // the reset command
    RestoreDefaults,  // the restore-all switch restores every setting, a part's switch that part's
    PrintConfig,
};

// The part of the private MIB an object belongs to; its level decides presence.
enum class DevicePart {
    MibII,
    General,
    Commands,
    Community,
    TokenRing,
    Ports,
    TcpIp,
    NetWare,
    Vines,
    LanManager,
    EtherTalk
};

struct DeviceObject {
    Oid oid;
    SnmpValue value;
    DeviceAccess access = DeviceAccess::ReadOnly;
    DeviceRole role = DeviceRole::None;
    DevicePart part = DevicePart::MibII;
    // Integers a Set may write (none when minValue > maxValue).
    std::int64_t minValue = 0, maxValue = -1;
};

// Levels of the parts of the private MIB; 0 = the part is absent.
struct DeviceProfile {
    std::string name;
    std::string enterprise = kMakerEnterpriseOid;
    int general = 5, commands = 1, community = 1, ports = 6, tcpip = 5, netware = 5, vines = 1,
        lanManager = 1, etherTalk = 1, tokenRing = 0;
    int portCount = 4;
    int trapEntries = 4;
    int smtpEntries = 2;
    int etherTalkPorts = 2;
    int netwareServers = 2;
    int vinesServices = 2;
    // 0: a Set of a setting leaves reset-required at 1 (a unit whose changes
    // take effect without a reset).
    int resetOnSet = 1;
    // Protocol table rows: type and name.
    std::vector<std::pair<int, std::string>> protocols;
    // Values given by the profile: full or relative ("." + suffix) dotted
    // identifier to value text (a number, a dotted quad, or text).
    std::map<std::string, std::string> values;
    // MIB-II TCP connection table rows (tcp_connections=state:local:lport:remote:rport,...).
    std::vector<TcpConnRow> tcpConnections;
};

// The profiles the simulator ships with, by name: "full", "level1", "empty",
// "wide", "tokenring", "oem", and the matrix "matrix-<general>-<ports>-
// <tcpip>-<netware>" (e.g. matrix-1-2-3-4).
std::optional<DeviceProfile> FindProfile(const std::string& name);
std::vector<std::string> ProfileNames();
// Reads a profile from its text form ("key=value" lines; see profiles.cpp).
// Unknown keys and bad numbers give nullopt and the reason.
std::optional<DeviceProfile> ParseProfile(const std::string& text, std::string* error = nullptr);

// Every object the profile's unit holds, in identifier order.
std::vector<DeviceObject> BuildDeviceMib(const DeviceProfile& profile);
// Puts the objects into an agent's store (commands and passwords as
// read-write entries, write-only objects as write-only ones).
void LoadDeviceMib(const std::vector<DeviceObject>& objects, SimMibStore& store);
// The text with every "%n" replaced by the row number.
std::string ExpandRowNumber(const std::string& text, int row);
// The value a text gives an object of this syntax (numbers, dotted quads, text).
SnmpValue DeviceValue(Syntax syntax, const std::string& text);

}  // namespace sim
