/*
 * Converts the hub's loopback location between text, a socket address and the environment setting.
 * ParseHubLocation does all the checking, both when called directly and through
 * HubFromEnvironment.
 */
#include "platform/ipx/hub_protocol.h"

#include <arpa/inet.h>

#include <cstdlib>

#include "platform/net/send_guard.h"

namespace ipx {

sockaddr_in HubLocation::SockAddr() const {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // m_ip is already in network order; only the port needs htons.
    a.sin_addr.s_addr = m_ip;
    a.sin_port = htons(m_port);
    return a;
}

std::string HubLocation::ToText() const {
    char ip[INET_ADDRSTRLEN] = {};
    in_addr address{};
    address.s_addr = m_ip;
    ::inet_ntop(AF_INET, &address, ip, sizeof ip);
    return std::string(ip) + ":" + std::to_string(m_port);
}

std::optional<HubLocation> ParseHubLocation(const std::string& text) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon + 1 >= text.size()) return std::nullopt;
    const std::string host = text.substr(0, colon);
    const std::string port = text.substr(colon + 1);
    in_addr address{};
    // The hub's traffic never leaves the host.
    if (!ws::ParseLoopback(host.c_str(), &address)) return std::nullopt;
    unsigned long value = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned long>(c - '0');
        if (value > 65535) return std::nullopt;
    }
    // Port 0 is refused, in any spelling such as "00".
    if (value == 0) return std::nullopt;
    HubLocation hub;
    hub.m_ip = address.s_addr;
    hub.m_port = static_cast<std::uint16_t>(value);
    return hub;
}

std::optional<HubLocation> HubFromEnvironment() {
    const char* value = std::getenv(kHubEnvironment);
    // An empty value counts as unset.
    if (!value || !*value) return std::nullopt;
    return ParseHubLocation(value);
}

}  // namespace ipx
