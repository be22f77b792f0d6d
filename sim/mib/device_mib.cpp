/*
 * Builds a simulated print server's SNMP object list from the fixed rule table kRules, shaped by a
 * DeviceProfile. BuildDeviceMib keeps a rule only when its part's level in the profile is nonzero
 * and is in the rule's level mask. It repeats a table column once per row count and turns each
 * default text into a typed SnmpValue. That text goes through Figure for "$" names, then
 * ExpandRowNumber for "%n", then DeviceValue for the syntax. The profile's own values then
 * override matching objects, and the list is sorted by identifier. LoadDeviceMib runs after that
 * and copies the finished list into a SimMibStore, mapping access kinds on the way.
 */
#include "sim/mib/device_mib.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace sim {

// One of two enterprise prefixes exported from this file; BuildDeviceMib does not read either and
// takes its prefix from the profile's enterprise field.
const char* const kMakerEnterpriseOid = "1.3.6.1.4.1.32473.2.2.3.5";
const char* const kOemEnterpriseOid = "1.3.6.1.4.1.32473.7.1.3.5";

namespace {

using namespace std::string_view_literals;

using Part = DevicePart;

// Which rows an object has.
enum class Rows { Scalar, Port, Trap, Smtp, Protocol, EtherTalkPort, NetWareServer, VinesService };

// Levels at which an object exists: bit k for level k (1..5), kOther for any
// other level. The part's level 0 removes the whole part.
constexpr unsigned kOther = 1u << 6;
// 0x3E sets bits 1 to 5 and kOther is 0x40, so kAll is 0x7E: every level 1..5 plus any level
// outside that range.
constexpr unsigned kAll = 0x3Eu | kOther;
// 0x7C: levels 2 to 5 and the out-of-range levels.
constexpr unsigned kNot1 = kAll & ~(1u << 1);
// 0x78: levels 3 to 5 and the out-of-range levels, the same bits as k3Up.
constexpr unsigned kNot12 = kNot1 & ~(1u << 2);
// Also 0x78, so level 5 is included even though the comment names only 3, 4 and the out-of-range
// levels.
constexpr unsigned k3Up = (1u << 3) | (1u << 4) | (1u << 5) | kOther;  // 3, 4, outside 1..4
// 0x70, the same mask as kOut13.
constexpr unsigned k4Up = (1u << 4) | (1u << 5) | kOther;              // 4, outside 1..4
// 0x70: levels 4 and 5 and any level outside 1..5.
constexpr unsigned kOut13 = (1u << 4) | (1u << 5) | kOther;
// 0x60: level 5 and any level outside 1..5.
constexpr unsigned kOut14 = (1u << 5) | kOther;
// 0x40: only levels below 1 or above 5. Level 0 never gets here because BuildDeviceMib drops the
// part first, so in practice this means negative levels or levels of 6 and up.
constexpr unsigned kOut15 = kOther;

using S = Syntax;
using A = DeviceAccess;
using R = DeviceRole;

// One row of kRules. BuildDeviceMib turns it into no objects, one object, or one object per table
// row, depending on the part level and the row count.
struct Rule {
    const char* suffix;  // under the prefix ("." first) or absolute
    S syntax;
    A access;
    R role;
    // Picks which profile level field gates this rule through PartLevel.
    Part part;
    // Bit mask built from the k* constants above and tested by LevelOffers against the part's
    // level.
    unsigned levels;
    // Picks the profile count that sets how many rows the rule expands to; Scalar means one object
    // with the suffix used as written.
    Rows rows;
    std::string_view value;  // default; "%n" is the row, "$..." a profile figure
};

// The device's objects. Identifiers of table columns end in "." and take the row.
const Rule kRules[] = {
    {"1.3.6.1.2.1.1.1.0", S::OctetString, A::ReadOnly, R::None, Part::MibII, kAll, Rows::Scalar,
     "Simulated print server"},
    {"1.3.6.1.2.1.1.2.0", S::ObjectId, A::ReadOnly, R::None, Part::MibII, kAll, Rows::Scalar,
     "$prefix"},
    {"1.3.6.1.2.1.1.3.0", S::TimeTicks, A::ReadOnly, R::None, Part::MibII, kAll, Rows::Scalar,
     "9006005"},
    {"1.3.6.1.2.1.1.4.0", S::OctetString, A::ReadWrite, R::None, Part::MibII, kAll, Rows::Scalar,
     "Print room"},
    {"1.3.6.1.2.1.1.5.0", S::OctetString, A::ReadWrite, R::None, Part::MibII, kAll, Rows::Scalar,
     "PS-SIM"},
    {"1.3.6.1.2.1.1.6.0", S::OctetString, A::ReadWrite, R::None, Part::MibII, kAll, Rows::Scalar,
     "Building 1"},
    {"1.3.6.1.2.1.2.2.1.5.1", S::Gauge, A::ReadOnly, R::None, Part::MibII, kAll, Rows::Scalar,
     "$ifspeed"},

    {".1.1.0", S::Integer, A::ReadOnly, R::None, Part::General, kAll, Rows::Scalar, "$level"},
    {".1.2.0", S::Integer, A::ReadOnly, R::None, Part::General, kAll, Rows::Scalar, "3"},
    {".1.3.0", S::OctetString, A::ReadOnly, R::None, Part::General, kAll, Rows::Scalar,
     "Sim Print Server"},
    {".1.4.0", S::OctetString, A::ReadOnly, R::None, Part::General, kAll, Rows::Scalar, "SIM-100"},
    {".1.5.0", S::OctetString, A::ReadOnly, R::None, Part::General, kAll, Rows::Scalar, "S1234567"},
    {".1.6.0", S::OctetString, A::ReadOnly, R::None, Part::General, kAll, Rows::Scalar,
     "\x00\xC0\xFF\xEE\x00\x01"sv},
    {".1.7.0", S::Integer, A::ReadOnly, R::None, Part::General, kAll, Rows::Scalar, "2"},
    {".1.8.0", S::OctetString, A::ReadOnly, R::None, Part::General, kAll, Rows::Scalar, "261215"},
    {".1.9.0", S::OctetString, A::ReadOnly, R::None, Part::General, kAll, Rows::Scalar, "5.01"},
    {".1.10.0", S::Integer, A::ReadOnly, R::None, Part::General, kAll, Rows::Scalar, "1"},
    {".1.11.0", S::OctetString, A::ReadOnly, R::None, Part::General, kAll, Rows::Scalar,
     "Morv Group, Inc."},
    {".1.12.0", S::OctetString, A::ReadOnly, R::None, Part::General, kAll, Rows::Scalar,
     "Springfield"},
    {".1.13.0", S::OctetString, A::ReadOnly, R::None, Part::General, kAll, Rows::Scalar,
     "555-0100"},
    {".1.14.0", S::OctetString, A::ReadOnly, R::None, Part::General, kAll, Rows::Scalar,
     "Call us;Mail us"},
    {".1.15.1.0", S::Integer, A::ReadOnly, R::None, Part::General, kAll, Rows::Scalar,
     "$protocols"},
    {".1.15.2.1.2.", S::OctetString, A::ReadOnly, R::None, Part::General, kAll, Rows::Protocol,
     "$pname"},
    {".1.15.2.1.3.", S::Integer, A::ReadOnly, R::None, Part::General, kAll, Rows::Protocol,
     "$ptype"},

    {".2.1.0", S::Integer, A::ReadOnly, R::None, Part::Commands, kAll, Rows::Scalar, "$level"},
    {".2.2.0", S::Integer, A::Command, R::Reset, Part::Commands, kAll, Rows::Scalar, "1"},
    {".2.3.0", S::Integer, A::Command, R::PrintConfig, Part::Commands, kAll, Rows::Scalar, "1"},
    {".2.4.0", S::Integer, A::Command, R::RestoreDefaults, Part::Commands, kAll, Rows::Scalar, "1"},

    {".3.1.0", S::Integer, A::ReadOnly, R::None, Part::Community, kAll, Rows::Scalar, "$level"},
    {".3.3.0", S::OctetString, A::ReadWrite, R::Config, Part::Community, kAll, Rows::Scalar,
     "$getcommunity"},
    {".3.4.0", S::OctetString, A::WriteOnly, R::Config, Part::Community, kAll, Rows::Scalar,
     "$setcommunity"},
    {".3.5.0", S::OctetString, A::ReadWrite, R::Config, Part::Community, kAll, Rows::Scalar,
     "public"},

    {".4.2.0", S::Integer, A::ReadOnly, R::None, Part::General, kAll, Rows::Scalar, "1000"},
    {".4.3.0", S::Integer, A::ReadOnly, R::None, Part::General, kAll, Rows::Scalar, "900"},
    {".4.4.0", S::Integer, A::ReadOnly, R::None, Part::General, kAll, Rows::Scalar, "0"},
    {".4.5.0", S::Integer, A::ReadOnly, R::None, Part::General, kAll, Rows::Scalar, "1"},
    {".4.6.0", S::Integer, A::ReadOnly, R::None, Part::General, kAll, Rows::Scalar, "2"},
    {".4.7.0", S::Integer, A::ReadOnly, R::None, Part::General, kAll, Rows::Scalar, "3"},
    {".4.8.0", S::Integer, A::ReadOnly, R::None, Part::General, kAll, Rows::Scalar, "0"},

    {".5.1.0", S::Integer, A::ReadOnly, R::None, Part::TokenRing, kAll, Rows::Scalar, "$level"},
    {".5.2.1.0", S::Integer, A::ReadOnly, R::None, Part::TokenRing, kAll, Rows::Scalar, "1"},
    {".5.3.1.0", S::Integer, A::ReadWrite, R::Config, Part::TokenRing, kAll, Rows::Scalar, "3"},
    {".5.3.2.0", S::Integer, A::ReadWrite, R::Config, Part::TokenRing, kAll, Rows::Scalar, "2"},
    {".5.3.3.0", S::Integer, A::ReadWrite, R::Config, Part::TokenRing, kAll, Rows::Scalar, "2"},
    {".5.3.4.0", S::Integer, A::ReadWrite, R::Config, Part::TokenRing, kAll, Rows::Scalar, "1"},
    {".5.3.5.0", S::OctetString, A::ReadWrite, R::Config, Part::TokenRing, kAll, Rows::Scalar,
     "\0\0\0\0\0\0"sv},

    {".6.1.2.0", S::Integer, A::ReadWrite, R::Config, Part::General, kAll, Rows::Scalar, "1"},
    {".6.2.1.0", S::Integer, A::ReadOnly, R::None, Part::Ports, kAll, Rows::Scalar, "$level"},
    {".6.2.2.1.0", S::Integer, A::Command, R::RestoreDefaults, Part::Ports, kAll, Rows::Scalar,
     "1"},
    {".6.2.3.1.0", S::Integer, A::ReadOnly, R::None, Part::Ports, kAll, Rows::Scalar, "$ports"},
    {".6.2.3.2.1.2.", S::OctetString, A::ReadWrite, R::Config, Part::Ports, kAll, Rows::Port,
     "PORT%n"},
    {".6.2.3.2.1.3.", S::OctetString, A::ReadOnly, R::None, Part::Ports, kAll, Rows::Port, "P%n"},
    {".6.2.3.2.1.4.", S::Integer, A::ReadOnly, R::None, Part::Ports, kAll, Rows::Port, "1"},
    {".6.2.3.2.1.5.", S::Integer, A::ReadOnly, R::None, Part::Ports, kAll, Rows::Port, "1"},
    {".6.2.3.2.1.6.", S::Integer, A::ReadWrite, R::Config, Part::Ports, kAll, Rows::Port, "4"},
    {".6.2.3.2.1.7.", S::Integer, A::ReadWrite, R::Config, Part::Ports, kAll, Rows::Port, "4"},
    {".6.2.3.2.1.8.", S::Integer, A::ReadWrite, R::Config, Part::Ports, kAll, Rows::Port, "1"},
    {".6.2.3.2.1.9.", S::OctetString, A::ReadWrite, R::Config, Part::Ports, kAll, Rows::Port,
     "\x1B"
     "E"},
    {".6.2.3.2.1.10.", S::OctetString, A::ReadWrite, R::Config, Part::Ports, kAll, Rows::Port,
     "\x04"},
    {".6.2.3.2.1.11.", S::Integer, A::ReadOnly, R::None, Part::Ports, kAll, Rows::Port, "0"},
    {".6.2.3.2.1.12.", S::Integer, A::ReadWrite, R::Config, Part::Ports, kAll, Rows::Port, "32766"},
    {".6.2.3.2.1.13.", S::Integer, A::ReadOnly, R::None, Part::Ports, kAll, Rows::Port, "1"},
    {".6.2.3.2.1.14.", S::Integer, A::ReadWrite, R::Config, Part::Ports, kNot1, Rows::Port, "2"},
    {".6.2.3.2.1.15.", S::OctetString, A::ReadOnly, R::None, Part::Ports, kNot1, Rows::Port,
     "LaserJet %n"},
    {".6.2.3.2.1.16.", S::OctetString, A::ReadOnly, R::None, Part::Ports, kNot1, Rows::Port,
     "READY"},
    {".6.2.3.2.1.17.", S::Integer, A::ReadOnly, R::None, Part::Ports, kNot12, Rows::Port,
     "33554432"},
    {".6.2.3.2.1.18.", S::Integer, A::ReadWrite, R::Config, Part::Ports, kOut15, Rows::Port, "1"},
    {".6.2.3.2.1.19.", S::Integer, A::ReadWrite, R::Config, Part::Ports, kOut15, Rows::Port, "8"},
    {".6.2.3.2.1.20.", S::Integer, A::ReadWrite, R::Config, Part::Ports, kOut15, Rows::Port, "1"},
    {".6.2.3.2.1.21.", S::Integer, A::ReadWrite, R::Config, Part::Ports, kOut15, Rows::Port, "1"},
    {".6.2.3.2.1.22.", S::Integer, A::ReadWrite, R::Config, Part::Ports, kOut15, Rows::Port, "1"},
    {".6.2.4.0", S::Integer, A::ReadOnly, R::None, Part::Ports, kOut14, Rows::Scalar, "131071"},
    {".6.2.5.0", S::Integer, A::ReadOnly, R::None, Part::TcpIp, kOut13, Rows::Scalar, "255"},

    {".6.3.1.1.0", S::Integer, A::ReadOnly, R::None, Part::TcpIp, kAll, Rows::Scalar, "$level"},
    {".6.3.1.2.0", S::Integer, A::ReadWrite, R::Config, Part::TcpIp, kAll, Rows::Scalar, "2"},
    {".6.3.1.3.1.0", S::Integer, A::Command, R::RestoreDefaults, Part::TcpIp, kAll, Rows::Scalar,
     "1"},
    {".6.3.1.4.1.0", S::IpAddress, A::ReadWrite, R::Config, Part::TcpIp, kAll, Rows::Scalar, "$ip"},
    {".6.3.1.4.2.0", S::IpAddress, A::ReadWrite, R::Config, Part::TcpIp, kAll, Rows::Scalar,
     "127.0.0.1"},
    {".6.3.1.4.3.0", S::IpAddress, A::ReadWrite, R::Config, Part::TcpIp, kAll, Rows::Scalar,
     "255.0.0.0"},
    {".6.3.1.4.4.0", S::Integer, A::ReadWrite, R::Config, Part::TcpIp, kAll, Rows::Scalar, "1"},
    {".6.3.1.4.5.0", S::Integer, A::ReadWrite, R::Config, Part::TcpIp, kAll, Rows::Scalar, "6"},
    {".6.3.1.4.6.0", S::Integer, A::ReadOnly, R::None, Part::TcpIp, kAll, Rows::Scalar, "1"},
    {".6.3.1.4.7.0", S::IpAddress, A::ReadOnly, R::None, Part::TcpIp, kAll, Rows::Scalar,
     "0.0.0.0"},
    {".6.3.1.4.8.0", S::Integer, A::ReadWrite, R::Config, Part::TcpIp, kAll, Rows::Scalar, "2"},
    {".6.3.1.4.9.0", S::Integer, A::ReadOnly, R::None, Part::TcpIp, kAll, Rows::Scalar, "$traps"},
    {".6.3.1.4.10.1.2.", S::IpAddress, A::ReadWrite, R::Config, Part::TcpIp, kAll, Rows::Trap,
     "0.0.0.0"},
    {".6.3.1.4.10.1.3.", S::Integer, A::ReadWrite, R::Config, Part::TcpIp, kAll, Rows::Trap, "1"},
    {".6.3.1.4.10.1.4.", S::Integer, A::ReadWrite, R::Config, Part::TcpIp, kAll, Rows::Trap, "0"},
    {".6.3.1.4.10.1.5.", S::Integer, A::ReadWrite, R::Config, Part::TcpIp, kAll, Rows::Trap, "0"},
    {".6.3.1.4.12.0", S::IpAddress, A::ReadWrite, R::Config, Part::TcpIp, k3Up, Rows::Scalar,
     "0.0.0.0"},
    {".6.3.1.4.13.0", S::Integer, A::ReadWrite, R::Config, Part::TcpIp, k3Up, Rows::Scalar, "2"},
    {".6.3.1.4.14.0", S::OctetString, A::Password, R::Config, Part::TcpIp, k3Up, Rows::Scalar, ""},
    {".6.3.1.4.15.0", S::Integer, A::ReadWrite, R::Config, Part::TcpIp, k3Up, Rows::Scalar, "300"},
    {".6.3.1.4.16.0", S::Integer, A::ReadWrite, R::Config, Part::TcpIp, k3Up, Rows::Scalar, "0"},
    {".6.3.1.4.17.0", S::Integer, A::ReadWrite, R::Config, Part::TcpIp, kOut14, Rows::Scalar,
     "9100"},
    {".6.3.1.4.18.0", S::Integer, A::ReadWrite, R::Config, Part::TcpIp, kOut14, Rows::Scalar, "1"},
    {".6.3.1.4.23.0", S::IpAddress, A::ReadWrite, R::Config, Part::TcpIp, kOut14, Rows::Scalar,
     "0.0.0.0"},
    {".6.3.1.4.24.0", S::Integer, A::ReadOnly, R::None, Part::TcpIp, kOut14, Rows::Scalar, "$smtp"},
    {".6.3.1.4.25.1.2.", S::OctetString, A::ReadWrite, R::Config, Part::TcpIp, kOut14, Rows::Smtp,
     ""},
    {".6.3.1.4.25.1.3.", S::Integer, A::ReadWrite, R::Config, Part::TcpIp, kOut14, Rows::Smtp, "1"},
    {".6.3.1.4.25.1.4.", S::Integer, A::ReadWrite, R::Config, Part::TcpIp, kOut14, Rows::Smtp, "0"},
    {".6.3.1.4.25.1.5.", S::Integer, A::ReadWrite, R::Config, Part::TcpIp, kOut14, Rows::Smtp, "0"},
    {".6.3.1.5.1.0", S::OctetString, A::ReadOnly, R::None, Part::TcpIp, kAll, Rows::Scalar,
     "No error"},
    {".6.3.1.6.0", S::Integer, A::ReadOnly, R::None, Part::TcpIp, k4Up, Rows::Scalar, "2047"},

    {".6.3.2.1.0", S::Integer, A::ReadOnly, R::None, Part::NetWare, kAll, Rows::Scalar, "$level"},
    {".6.3.2.2.0", S::Integer, A::ReadWrite, R::Config, Part::NetWare, kAll, Rows::Scalar, "2"},
    {".6.3.2.3.1.0", S::Integer, A::Command, R::RestoreDefaults, Part::NetWare, kAll, Rows::Scalar,
     "1"},
    {".6.3.2.4.1.0", S::Integer, A::ReadOnly, R::None, Part::NetWare, kAll, Rows::Scalar, "2"},
    {".6.3.2.4.2.0", S::Integer, A::ReadWrite, R::Config, Part::NetWare, kAll, Rows::Scalar, "1"},
    {".6.3.2.4.3.0", S::Integer, A::ReadWrite, R::Config, Part::NetWare, kAll, Rows::Scalar, "2"},
    {".6.3.2.4.4.0", S::OctetString, A::ReadWrite, R::Config, Part::NetWare, kAll, Rows::Scalar,
     "PS_SIM"},
    {".6.3.2.4.5.0", S::OctetString, A::WriteOnly, R::Config, Part::NetWare, kAll, Rows::Scalar,
     ""},
    {".6.3.2.4.6.0", S::Integer, A::ReadWrite, R::Config, Part::NetWare, kAll, Rows::Scalar, "30"},
    {".6.3.2.4.7.0", S::OctetString, A::ReadOnly, R::None, Part::NetWare, kAll, Rows::Scalar, ""},
    {".6.3.2.4.8.0", S::Integer, A::ReadOnly, R::None, Part::NetWare, kAll, Rows::Scalar,
     "$nwservers"},
    {".6.3.2.4.9.1.2.", S::OctetString, A::ReadWrite, R::Config, Part::NetWare, kAll,
     Rows::NetWareServer, "FS%n"},
    {".6.3.2.4.9.1.3.", S::Integer, A::ReadOnly, R::None, Part::NetWare, kAll, Rows::NetWareServer,
     "1"},
    {".6.3.2.4.10.1.2.", S::OctetString, A::ReadOnly, R::None, Part::NetWare, kAll, Rows::Port, ""},
    {".6.3.2.4.10.1.3.", S::Integer, A::ReadWrite, R::Config, Part::NetWare, kAll, Rows::Port,
     "255"},
    {".6.3.2.4.10.1.4.", S::Integer, A::ReadWrite, R::Config, Part::NetWare, kAll, Rows::Port, "1"},
    {".6.3.2.4.10.1.5.", S::OctetString, A::ReadWrite, R::Config, Part::NetWare, kAll, Rows::Port,
     ""},
    {".6.3.2.4.10.1.6.", S::OctetString, A::ReadWrite, R::Config, Part::NetWare, kAll, Rows::Port,
     ""},
    {".6.3.2.4.10.1.7.", S::Integer, A::ReadWrite, R::Config, Part::NetWare, kAll, Rows::Port, "1"},
    {".6.3.2.4.10.1.8.", S::Integer, A::ReadWrite, R::Config, Part::NetWare, kAll, Rows::Port, "0"},
    {".6.3.2.4.10.1.9.", S::Integer, A::ReadWrite, R::Config, Part::NetWare, kAll, Rows::Port, "1"},
    {".6.3.2.4.12.1.2.1", S::OctetString, A::ReadWrite, R::Config, Part::NetWare, kAll,
     Rows::Scalar, "\0\0\0\0\0\0"sv},
    {".6.3.2.4.12.1.3.1", S::OctetString, A::ReadWrite, R::Config, Part::NetWare, kAll,
     Rows::Scalar, "\0\0\0\0"sv},
    {".6.3.2.4.12.1.4.1", S::Integer, A::ReadWrite, R::Config, Part::NetWare, kAll, Rows::Scalar,
     "1"},
    {".6.3.2.4.12.1.5.1", S::Integer, A::ReadWrite, R::Config, Part::NetWare, kAll, Rows::Scalar,
     "0"},
    {".6.3.2.4.12.1.6.1", S::Integer, A::ReadWrite, R::Config, Part::NetWare, kAll, Rows::Scalar,
     "0"},
    {".6.3.2.4.13.0", S::OctetString, A::ReadWrite, R::Config, Part::NetWare, kAll, Rows::Scalar,
     ""},
    {".6.3.2.4.14.0", S::OctetString, A::ReadWrite, R::Config, Part::NetWare, kAll, Rows::Scalar,
     ""},
    {".6.3.2.4.15.0", S::OctetString, A::ReadWrite, R::Config, Part::NetWare, kAll, Rows::Scalar,
     ""},
    {".6.3.2.4.16.0", S::Integer, A::ReadWrite, R::Config, Part::NetWare, kNot1, Rows::Scalar, "1"},
    {".6.3.2.4.17.0", S::Integer, A::ReadWrite, R::Config, Part::NetWare, kNot1, Rows::Scalar, "2"},
    {".6.3.2.4.18.0", S::Integer, A::ReadOnly, R::None, Part::NetWare, kNot1, Rows::Scalar, "10"},
    {".6.3.2.4.19.0", S::Integer, A::ReadWrite, R::Config, Part::NetWare, kNot12, Rows::Scalar,
     "1"},
    {".6.3.2.4.20.0", S::Integer, A::ReadOnly, R::None, Part::NetWare, kNot12, Rows::Scalar, "1"},
    {".6.3.2.4.21.0", S::Integer, A::ReadWrite, R::Config, Part::NetWare, kOut14, Rows::Scalar,
     "1"},
    {".6.3.2.5.1.0", S::OctetString, A::ReadOnly, R::None, Part::NetWare, kAll, Rows::Scalar,
     "No error"},
    {".6.3.2.6.0", S::Integer, A::ReadOnly, R::None, Part::NetWare, kOut13, Rows::Scalar,
     "2097151"},

    {".6.3.3.1.0", S::Integer, A::ReadOnly, R::None, Part::Vines, kAll, Rows::Scalar, "$level"},
    {".6.3.3.2.0", S::Integer, A::ReadWrite, R::Config, Part::Vines, kAll, Rows::Scalar, "1"},
    {".6.3.3.3.1.0", S::Integer, A::Command, R::RestoreDefaults, Part::Vines, kAll, Rows::Scalar,
     "1"},
    {".6.3.3.3.3.0", S::Integer, A::ReadOnly, R::None, Part::Vines, kAll, Rows::Scalar, "1"},
    {".6.3.3.4.1.0", S::OctetString, A::ReadWrite, R::Config, Part::Vines, kAll, Rows::Scalar,
     "user@group@org"},
    {".6.3.3.4.2.0", S::OctetString, A::WriteOnly, R::Config, Part::Vines, kAll, Rows::Scalar, ""},
    {".6.3.3.4.3.0", S::Integer, A::ReadOnly, R::None, Part::Vines, kAll, Rows::Scalar,
     "$vinesservices"},
    {".6.3.3.4.4.1.2.", S::OctetString, A::ReadWrite, R::Config, Part::Vines, kAll,
     Rows::VinesService, "svc%n@group@org"},
    {".6.3.3.4.4.1.3.", S::Integer, A::ReadWrite, R::Config, Part::Vines, kAll, Rows::VinesService,
     "%n"},
    {".6.3.3.5.1.0", S::OctetString, A::ReadOnly, R::None, Part::Vines, kAll, Rows::Scalar,
     "No error"},
    {".6.3.3.5.2.0", S::Integer, A::ReadOnly, R::None, Part::Vines, kAll, Rows::Scalar, "1"},
    {".6.3.3.5.4.1.2.", S::OctetString, A::ReadOnly, R::None, Part::Vines, kAll, Rows::VinesService,
     "svc%n@group@org"},
    {".6.3.3.5.4.1.3.", S::OctetString, A::ReadOnly, R::None, Part::Vines, kAll, Rows::VinesService,
     "Idle"},
    {".6.3.3.5.4.1.4.", S::Integer, A::ReadOnly, R::None, Part::Vines, kAll, Rows::VinesService,
     "%n"},
    {".6.3.3.5.4.1.5.", S::OctetString, A::ReadOnly, R::None, Part::Vines, kAll, Rows::VinesService,
     "Ready"},
    {".6.3.3.5.4.1.6.", S::Integer, A::ReadOnly, R::None, Part::Vines, kAll, Rows::VinesService,
     "1"},
    {".6.3.3.5.4.1.7.", S::OctetString, A::ReadOnly, R::None, Part::Vines, kAll, Rows::VinesService,
     ""},
    {".6.3.3.5.4.1.8.", S::OctetString, A::ReadOnly, R::None, Part::Vines, kAll, Rows::VinesService,
     ""},
    {".6.3.3.5.4.1.9.", S::OctetString, A::ReadOnly, R::None, Part::Vines, kAll, Rows::VinesService,
     ""},
    {".6.3.3.5.4.1.10.", S::OctetString, A::ReadOnly, R::None, Part::Vines, kAll,
     Rows::VinesService, ""},

    {".6.3.4.1.0", S::Integer, A::ReadOnly, R::None, Part::LanManager, kAll, Rows::Scalar,
     "$level"},
    {".6.3.4.2.0", S::Integer, A::ReadWrite, R::Config, Part::LanManager, kAll, Rows::Scalar, "1"},

    {".6.3.5.1.0", S::Integer, A::ReadOnly, R::None, Part::EtherTalk, kAll, Rows::Scalar, "$level"},
    {".6.3.5.2.0", S::Integer, A::ReadWrite, R::Config, Part::EtherTalk, kAll, Rows::Scalar, "2"},
    {".6.3.5.3.1.0", S::Integer, A::Command, R::RestoreDefaults, Part::EtherTalk, kAll,
     Rows::Scalar, "1"},
    {".6.3.5.4.1.0", S::OctetString, A::ReadOnly, R::None, Part::EtherTalk, kAll, Rows::Scalar,
     "\xFF\x01"},
    {".6.3.5.4.2.0", S::OctetString, A::ReadOnly, R::None, Part::EtherTalk, kAll, Rows::Scalar,
     "\x80"},
    {".6.3.5.4.3.0", S::Integer, A::ReadOnly, R::None, Part::EtherTalk, kAll, Rows::Scalar,
     "$etports"},
    {".6.3.5.4.4.1.2.", S::Integer, A::ReadWrite, R::Config, Part::EtherTalk, kAll,
     Rows::EtherTalkPort, "2"},
    {".6.3.5.4.4.1.3.", S::OctetString, A::ReadWrite, R::Config, Part::EtherTalk, kAll,
     Rows::EtherTalkPort, "Printer %n"},
    {".6.3.5.4.4.1.4.", S::OctetString, A::ReadOnly, R::None, Part::EtherTalk, kAll,
     Rows::EtherTalkPort, "Printer %n"},
    {".6.3.5.4.4.1.5.", S::OctetString, A::ReadWrite, R::Config, Part::EtherTalk, kAll,
     Rows::EtherTalkPort, "LaserWriter"},
    {".6.3.5.4.4.1.6.", S::OctetString, A::ReadWrite, R::Config, Part::EtherTalk, kAll,
     Rows::EtherTalkPort, ""},
    {".6.3.5.4.4.1.7.", S::OctetString, A::ReadWrite, R::Config, Part::EtherTalk, kAll,
     Rows::EtherTalkPort, "*"},
    {".6.3.5.4.4.1.8.", S::OctetString, A::ReadOnly, R::None, Part::EtherTalk, kAll,
     Rows::EtherTalkPort, "Zone A"},
    {".6.3.5.5.1.0", S::OctetString, A::ReadOnly, R::None, Part::EtherTalk, kAll, Rows::Scalar,
     "No error"},
};

// Gives the profile's level for a part. MibII is fixed at 1, so the MIB-II rules, all marked kAll,
// are present for every profile.
int PartLevel(const DeviceProfile& p, Part part) {
    switch (part) {
        case Part::MibII:
            return 1;
        case Part::General:
            return p.general;
        case Part::Commands:
            return p.commands;
        case Part::Community:
            return p.community;
        case Part::TokenRing:
            return p.tokenRing;
        case Part::Ports:
            return p.ports;
        case Part::TcpIp:
            return p.tcpip;
        case Part::NetWare:
            return p.netware;
        case Part::Vines:
            return p.vines;
        case Part::LanManager:
            return p.lanManager;
        case Part::EtherTalk:
            return p.etherTalk;
    }
    // Reached only for a Part value outside the enum. The result 0 makes BuildDeviceMib skip the
    // rule.
    return 0;
}

// Tests the mask bit for the level. For example, level 2 against kNot12 gives (1u << 2) = 4, and
// 0x78 & 4 is 0, so the object is absent. Level 7 against kOut15 falls through to the kOther test,
// 0x40 & 0x40, so the object is present.
bool LevelOffers(unsigned levels, int level) {
    if (level >= 1 && level <= 5) return (levels & (1u << level)) != 0;
    return (levels & kOther) != 0;
}

// Number of rows a rule expands to. A count of zero or less makes BuildDeviceMib's row loop run no
// times, so the column is left out entirely.
int RowCount(const DeviceProfile& p, Rows rows) {
    switch (rows) {
        case Rows::Scalar:
            return 1;
        case Rows::Port:
            return p.portCount;
        case Rows::Trap:
            return p.trapEntries;
        case Rows::Smtp:
            return p.smtpEntries;
        case Rows::Protocol:
            return static_cast<int>(p.protocols.size());
        case Rows::EtherTalkPort:
            return p.etherTalkPorts;
        case Rows::NetWareServer:
            return p.netwareServers;
        case Rows::VinesService:
            return p.vinesServices;
    }
    return 0;
}

// A profile figure for "$name" defaults.
std::string Figure(const DeviceProfile& p, const std::string& name, int level, int row) {
    // Only called for defaults that start with '$'. The level passed in is the level of the rule's
    // own part, so each part's ".1.0"-style level object reports that part's level and not a
    // single device-wide one.
    if (name == "$level") return std::to_string(level);
    if (name == "$prefix") return p.enterprise;
    if (name == "$ports") return std::to_string(p.portCount);
    if (name == "$traps") return std::to_string(p.trapEntries);
    if (name == "$smtp") return std::to_string(p.smtpEntries);
    if (name == "$protocols") return std::to_string(p.protocols.size());
    if (name == "$etports") return std::to_string(p.etherTalkPorts);
    if (name == "$nwservers") return std::to_string(p.netwareServers);
    if (name == "$vinesservices") return std::to_string(p.vinesServices);
    // Row runs from 1 to protocols.size() because RowCount gives that size for Protocol rules, so
    // row - 1 is in range. Each protocol entry is a pair: number first, name second.
    if (name == "$pname") return p.protocols[row - 1].second;
    if (name == "$ptype") return std::to_string(p.protocols[row - 1].first);
    // The interface speed depends only on whether the token-ring level is nonzero, not on which
    // level it is.
    if (name == "$ifspeed") return p.tokenRing != 0 ? "16000000" : "100000000";
    if (name == "$ip") return "127.0.0.2";
    if (name == "$getcommunity") return "public";
    if (name == "$setcommunity") return "private";
    // A name not listed here is returned unchanged, so the literal "$..." text becomes the value.
    return name;
}

}  // namespace

// Replaces every "%n" with the decimal row number. For example, "svc%n@group@org" at row 2 becomes
// "svc2@group@org".
std::string ExpandRowNumber(const std::string& text, int row) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' at the end of the text, or one not followed by 'n', is copied through as it is.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += std::to_string(row);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Converts default or override text into a value of the object's syntax.
SnmpValue DeviceValue(Syntax syntax, const std::string& text) {
    switch (syntax) {
        case S::OctetString:
            return SnmpValue::Str(text);
        case S::IpAddress: {
            std::string octets;
            size_t pos = 0;
            for (int i = 0; i < 4; ++i) {
                size_t end = text.find('.', pos);
                if (end == std::string::npos) end = text.size();
                // atoi reads each field as a decimal number, and the cast stores it as one byte.
                octets += static_cast<char>(std::atoi(text.substr(pos, end - pos).c_str()));
                pos = end + 1;
            }
            return SnmpValue::Str(octets, S::IpAddress);
        }
        case S::ObjectId:
            // Text that ParseOid rejects gives an empty Oid value instead of an error.
            return SnmpValue::ObjId(ParseOid(text).value_or(Oid{}));
        default:
            // Integer, Gauge, TimeTicks and the other numeric syntaxes are parsed as base-10 text
            // and keep their syntax tag. Empty or non-numeric text gives 0.
            return SnmpValue::Int(std::strtoll(text.c_str(), nullptr, 10), syntax);
    }
}

// Expects the list from BuildDeviceMib and adds the entries in list order, so the store receives
// them already sorted.
void LoadDeviceMib(const std::vector<DeviceObject>& objects, SimMibStore& store) {
    for (const DeviceObject& o : objects) {
        MibEntry entry;
        entry.m_oid = o.oid;
        entry.m_value = o.value;
        // Only ReadOnly and WriteOnly keep their own kind. Every other device access, including
        // ReadWrite, Command and Password, is stored as ReadWrite.
        entry.m_access = o.access == A::ReadOnly    ? MibAccess::ReadOnly
                         : o.access == A::WriteOnly ? MibAccess::WriteOnly
                                                    : MibAccess::ReadWrite;
        // The bounds are copied as they are. Only the Vines service column sets them in
        // BuildDeviceMib.
        entry.m_minValue = o.minValue;
        entry.m_maxValue = o.maxValue;
        // A command object always enters the store holding Int(1), even if a profile value
        // replaced its text in BuildDeviceMib.
        if (o.access == A::Command) entry.m_value = SnmpValue::Int(1);
        store.Add(entry);
    }
}

// Produces the device's objects for one profile. The same profile always yields the same list,
// because every input comes from kRules and the profile.
std::vector<DeviceObject> BuildDeviceMib(const DeviceProfile& p) {
    std::vector<DeviceObject> objects;
    // A key that starts with '.' is placed under the profile's enterprise prefix; any other key is
    // treated as an absolute identifier.
    auto full = [&](const std::string& suffix) {
        return suffix[0] == '.' ? p.enterprise + suffix : suffix;
    };
    for (const Rule& rule : kRules) {
        int level = PartLevel(p, rule.part);
        // Level 0 removes the whole part, whatever the mask says. A nonzero level still has to
        // appear in the rule's mask.
        if (level == 0 || !LevelOffers(rule.levels, level)) continue;
        int rows = RowCount(p, rule.rows);
        // Scalar rules make one pass with row 1. Table rules make one pass per row, numbered from
        // 1.
        for (int row = 1; row <= rows; ++row) {
            std::string dotted = full(rule.suffix);
            // Table suffixes end in '.', so the row number completes the identifier. For example,
            // ".6.2.3.2.1.2." at row 3 becomes the prefix followed by ".6.2.3.2.1.2.3".
            if (rule.rows != Rows::Scalar) dotted += std::to_string(row);
            DeviceObject object;
            // An identifier that fails to parse becomes an empty Oid rather than dropping the
            // object.
            object.oid = ParseOid(dotted).value_or(Oid{});
            object.access = rule.access;
            object.role = rule.role;
            object.part = rule.part;
            // Order matters here. The "$" figure is resolved first, and "%n" is expanded
            // afterwards, so "%n" also applies to scalar defaults, using row 1.
            std::string value(rule.value);
            // For example, "$ports" with a portCount of 4 becomes "4", and DeviceValue then stores
            // it as an Integer.
            if (!value.empty() && value[0] == '$') value = Figure(p, value, level, row);
            object.value = DeviceValue(rule.syntax, ExpandRowNumber(value, row));
            // A print service prints to one of the unit's ports.
            if (std::string_view(rule.suffix) == ".6.3.3.4.4.1.3.") {
                // The service's port number is bounded to 1 through portCount. These bounds reach
                // the store through LoadDeviceMib's copy.
                object.minValue = 1;
                object.maxValue = p.portCount;
            }
            objects.push_back(std::move(object));
        }
    }
    // Enable switches of protocol types the table knows no part for.
    for (const auto& [type, name] : p.protocols) {
        // Types 1 to 5 are skipped because those are the .6.3.1 to .6.3.5 groups that the rule
        // table already fills. For any other type, such as 6, one switch object is made at the
        // prefix followed by ".6.3.6.2.0".
        if (type >= 1 && type <= 5) continue;
        DeviceObject object;
        object.oid =
            ParseOid(p.enterprise + ".6.3." + std::to_string(type) + ".2.0").value_or(Oid{});
        // These switches are added whatever the part levels are, as read-write config objects
        // holding the integer 2.
        object.access = A::ReadWrite;
        object.role = R::Config;
        object.value = SnmpValue::Int(2);
        objects.push_back(std::move(object));
    }
    // The profile's own values.
    for (const auto& [key, text] : p.values) {
        // An override only replaces the value of objects already built under that identifier; a
        // key that matches nothing adds no object. The text is used as written, with no "$" or
        // "%n" handling.
        auto oid = ParseOid(full(key));
        for (DeviceObject& object : objects)
            if (oid && object.oid == *oid) object.value = DeviceValue(object.value.m_syntax, text);
    }
    // Rules, protocol switches and overrides are visited in table order, so the list is sorted at
    // the end to give identifier order. std::sort is not stable, so objects with equal identifiers
    // have no fixed order among themselves.
    std::sort(objects.begin(), objects.end(),
              [](const DeviceObject& a, const DeviceObject& b) { return a.oid < b.oid; });
    return objects;
}

}  // namespace sim
