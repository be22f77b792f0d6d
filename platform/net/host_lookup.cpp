// Host names and address texts.

#include <arpa/inet.h>
#include <netdb.h>
#include <strings.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/net/errno_map.h"
#include "platform/net/send_guard.h"
#include "platform/net/winsock.h"

namespace ws {

namespace {

bool EndsWithNoCase(const std::string& text, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    return text.size() >= n && ::strcasecmp(text.c_str() + text.size() - n, suffix) == 0;
}

// A look-up that sends nothing: loopback names and the hosts file. Used
// while the guard keeps traffic on this host, since a resolver query would
// leave it.
int LocalLookup(const std::string& name, in_addr* address) {
    if (::strcasecmp(name.c_str(), "localhost") == 0 || EndsWithNoCase(name, ".localhost")) {
        address->s_addr = htonl(INADDR_LOOPBACK);
        return 0;
    }
    std::ifstream hosts("/etc/hosts");
    std::string line;
    while (std::getline(hosts, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string text;
        in_addr candidate{};
        if (!(fields >> text) || ::inet_pton(AF_INET, text.c_str(), &candidate) != 1) continue;
        for (std::string alias; fields >> alias;) {
            if (::strcasecmp(alias.c_str(), name.c_str()) == 0) {
                *address = candidate;
                return 0;
            }
        }
    }
    return WSAHOST_NOT_FOUND;
}

int ResolverLookup(const char* name, in_addr* address) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int e = ::getaddrinfo(name, nullptr, &hints, &found)) return WsaErrorFromAddrInfo(e);
    int result = WSANO_DATA;
    for (addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addr) {
            *address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr;
            result = 0;
            break;
        }
    }
    ::freeaddrinfo(found);
    return result;
}

}  // namespace

int LookupHostAddress(const char* name, in_addr* address) {
    if (!name || !address) return WSAEFAULT;
    if (::inet_pton(AF_INET, name, address) == 1) return 0;
    if (!*name) return WSAHOST_NOT_FOUND;
    return GuardAllowsOutsideTraffic() ? ResolverLookup(name, address) : LocalLookup(name, address);
}

in_addr_t inet_addr(const char* text) {
    return text ? ::inet_addr(text) : INADDR_NONE;
}

// Written here rather than through inet_ntop, whose formatter goes through
// printf: every SNMP answer received has its sender rendered this way.
char* inet_ntoa(in_addr address) {
    thread_local char text[INET_ADDRSTRLEN];
    const auto* octet = reinterpret_cast<const unsigned char*>(&address.s_addr);
    char* p = text;
    for (int i = 0; i < 4; ++i) {
        const unsigned v = octet[i];
        if (v >= 100) *p++ = static_cast<char>('0' + v / 100);
        if (v >= 10) *p++ = static_cast<char>('0' + v / 10 % 10);
        *p++ = static_cast<char>('0' + v % 10);
        if (i < 3) *p++ = '.';
    }
    *p = '\0';
    return text;
}

}  // namespace ws
