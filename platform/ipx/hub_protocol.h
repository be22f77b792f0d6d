#pragma once
// What endpoints and the hub say to each other over loopback UDP. Every
// message starts with its type octet:
//   Register    1 kind(1) address(12) [tcp ip(4) tcp port(2), for kind SPX]
//   Registered  2 status(1) address(12)        the address as the hub filled it in
//   Unregister  3
//   Data        4 header(30) payload           both directions
//   Resolve     6 address(12)                  where an SPX listener's TCP port is
//   Resolved    7 status(1) tcp ip(4) tcp port(2)
//   Ping        8                              is a hub there, and its network
//   Pong        9 network(4)
//   Probe      10                              hub to an endpoint that may be gone
// One UDP endpoint holds one registration: the hub knows a sender by its UDP
// address, and writes that registration into the source of every Data it passes on.

#include <netinet/in.h>

#include <cstdint>
#include <optional>
#include <string>

namespace ipx {

enum HubMessage : std::uint8_t {
    kMsgRegister = 1,
    kMsgRegistered = 2,
    kMsgUnregister = 3,
    kMsgData = 4,
    kMsgResolve = 6,
    kMsgResolved = 7,
    kMsgPing = 8,
    kMsgPong = 9,
    kMsgProbe = 10,
};

enum RegistrationKind : std::uint8_t { kKindDatagram = 0, kKindSpx = 1 };

enum HubStatus : std::uint8_t {
    kStatusOk = 0,
    kStatusInUse = 1,
    kStatusBad = 2,
    kStatusNotFound = 3,
};

// Dynamic socket numbers handed out for socket 0.
constexpr std::uint16_t kFirstDynamicSocket = 0x4000;
constexpr std::uint16_t kLastDynamicSocket = 0x7FFF;

// The environment variable naming the hub ("127.x.y.z:port"). Unset: no IPX.
constexpr const char* kHubEnvironment = "CORVANE_IPX_HUB";

struct HubLocation {
    in_addr_t m_ip = 0;  // network order, always inside 127.0.0.0/8
    std::uint16_t m_port = 0;

    sockaddr_in SockAddr() const;
    std::string ToText() const;
};

// "127.x.y.z:port" with a port of 1..65535; nothing for any other text,
// an address outside loopback included.
std::optional<HubLocation> ParseHubLocation(const std::string& text);
// The hub CORVANE_IPX_HUB names, read at every call so a test can start its own.
std::optional<HubLocation> HubFromEnvironment();

}  // namespace ipx
