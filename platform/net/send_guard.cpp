#include "platform/net/send_guard.h"

#include <arpa/inet.h>
#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/net/winsock.h"

namespace ws {

namespace {

// Builds a host-order address. For example, (127,255,255,255) gives 0x7FFFFFFF; callers apply
// htonl to it or compare it with ntohl output.
constexpr in_addr_t HostOrder(unsigned a, unsigned b, unsigned c, unsigned d) {
    return (a << 24) | (b << 16) | (c << 8) | d;
}

// Traffic meant for every unit on the LAN: the limited broadcast and the two
// discovery multicast groups. Under "loopback" these go to 127.255.255.255,
// so a simulated unit bound on loopback hears what a real one would.
bool IsRedirected(in_addr_t address) {
    // The argument is in network order, so it is turned round before comparing with the host-order
    // constants.
    const in_addr_t host = ntohl(address);
    return host == HostOrder(255, 255, 255, 255) || host == HostOrder(233, 252, 0, 1) ||
           host == HostOrder(233, 252, 0, 2);
}

std::string ReadLink(const char* path) {
    char buffer[256];
    const ssize_t n = ::readlink(path, buffer, sizeof buffer - 1);
    // A failed readlink gives an empty string, which CheckNamespace treats as namespaces that
    // cannot be compared.
    if (n <= 0) return {};
    return std::string(buffer, static_cast<size_t>(n));
}

// An empty result means every device is loopback or veth.
std::string ForeignDevice() {
    // A device is skipped when its flags say loopback or its ethtool driver is veth. A device
    // whose flags or driver cannot be read counts as foreign, so the check fails closed. The loop
    // stops at the first foreign device.
    const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return "no socket to ask the devices";
    std::string foreign;
    struct if_nameindex* names = ::if_nameindex();
    if (!names) {
        foreign = "the device list cannot be read";
    }
    for (struct if_nameindex* i = names; names && i->if_index != 0 && foreign.empty(); ++i) {
        ifreq request{};
        // The copy stops at IFNAMSIZ-1, so the zero left by value-initialization always ends the
        // name.
        std::strncpy(request.ifr_name, i->if_name, IFNAMSIZ - 1);
        if (::ioctl(probe, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_LOOPBACK))
            continue;
        ethtool_drvinfo info{};
        info.cmd = ETHTOOL_GDRVINFO;
        request.ifr_data = reinterpret_cast<char*>(&info);
        if (::ioctl(probe, SIOCETHTOOL, &request) == 0 &&
            std::strncmp(info.driver, "veth", sizeof info.driver) == 0)
            continue;
        foreign = std::string("device ") + i->if_name + " is neither loopback nor veth";
    }
    if (names) ::if_freenameindex(names);
    ::close(probe);
    return foreign;
}

bool CheckNamespace() {
    const std::string own = ReadLink("/proc/self/ns/net");
    // The harness that made our namespace records its own one here before it
    // enters the new one; /proc/1 is often unreadable (containers, no rights).
    const char* recorded = std::getenv("CORVANE_NETNS_HOST");
    const std::string host =
        recorded && *recorded ? std::string(recorded) : ReadLink("/proc/1/ns/net");
    std::string reason;
    // Every doubtful case gives a non-empty reason: links that cannot be read, the same namespace,
    // or a foreign device.
    if (own.empty() || host.empty()) {
        reason = "the network namespaces cannot be compared";
    } else if (own == host) {
        reason = "the process shares the host's network namespace";
    } else {
        reason = ForeignDevice();
    }
    if (reason.empty()) return true;
    std::fprintf(stderr,
                 "corvane: CORVANE_NET_SANDBOX=netns, but %s: sends outside 127.0.0.0/8 are "
                 "refused\n",
                 reason.c_str());
    return false;
}

}  // namespace

bool IsLoopback(in_addr_t address) {
    return (ntohl(address) >> 24) == 127;
}

bool ParseLoopback(const char* text, in_addr* address) {
    in_addr parsed{};
    if (!text || ::inet_pton(AF_INET, text, &parsed) != 1 || !IsLoopback(parsed.s_addr))
        return false;
    *address = parsed;
    return true;
}

NetSandbox NetSandboxFromText(const char* value) {
    if (!value || !*value) return NetSandbox::Off;
    if (std::strcmp(value, "loopback") == 0) return NetSandbox::Loopback;
    if (std::strcmp(value, "netns") == 0) return NetSandbox::Netns;
    // Any other text, a misspelt mode included, fails closed instead of turning the guard off.
    return NetSandbox::Closed;
}

NetSandbox CurrentNetSandbox() {
    // The lambda runs only once even with concurrent callers, so the warning for an unknown value
    // is printed at most once.
    static const NetSandbox mode = [] {
        const char* value = std::getenv("CORVANE_NET_SANDBOX");
        const NetSandbox m = NetSandboxFromText(value);
        if (m == NetSandbox::Closed)
            std::fprintf(stderr,
                         "corvane: CORVANE_NET_SANDBOX=%s is not understood: sends outside "
                         "127.0.0.0/8 are refused\n",
                         value);
        return m;
    }();
    return mode;
}

bool NamespaceIsolated() {
    static const bool isolated = CheckNamespace();
    return isolated;
}

GuardVerdict GuardDestination(NetSandbox mode, bool isolated, in_addr_t address) {
    GuardVerdict verdict;
    verdict.address = address;
    // Loopback destinations pass in every mode, and Off passes everything unchanged.
    if (mode == NetSandbox::Off || IsLoopback(address)) return verdict;
    if (mode == NetSandbox::Netns && isolated) return verdict;
    if (mode == NetSandbox::Loopback && IsRedirected(address)) {
        verdict.address = htonl(HostOrder(127, 255, 255, 255));
        verdict.redirected = true;
        return verdict;
    }
    verdict.error = WSAENETUNREACH;
    return verdict;
}

GuardVerdict GuardDestination(in_addr_t address) {
    const NetSandbox mode = CurrentNetSandbox();
    // The namespace is checked before the first send leaves loopback.
    const bool isolated = mode == NetSandbox::Netns && !IsLoopback(address) && NamespaceIsolated();
    return GuardDestination(mode, isolated, address);
}

bool GuardAllowsOutsideTraffic() {
    const NetSandbox mode = CurrentNetSandbox();
    // Loopback mode never counts, even though it redirects broadcast, because the redirected
    // traffic stays on this host.
    return mode == NetSandbox::Off || (mode == NetSandbox::Netns && NamespaceIsolated());
}

}  // namespace ws
