// ipxhubd: an IPX hub on loopback for trying the program by hand.
//   ipxhubd [127.x.y.z[:port] [network-hex]]     default 127.0.0.1:4900 network 00000001
// Then start the program and the simulator with CORVANE_IPX_HUB=127.x.y.z:port.

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ipx/ipx_hub.h"

int main(int argc, char** argv) {
    std::string where = argc > 1 ? argv[1] : "127.0.0.1:4900";
    if (where.find(':') == std::string::npos) where += ":4900";
    const auto location = ipx::ParseHubLocation(where);
    if (!location) {
        std::fprintf(stderr, "ipxhubd: %s is not a loopback address and port\n", where.c_str());
        return 2;
    }
    std::uint32_t network = 1;
    if (argc > 2) {
        char* end = nullptr;
        network = static_cast<std::uint32_t>(std::strtoul(argv[2], &end, 16));
        if (!end || *end) {
            std::fprintf(stderr, "ipxhubd: %s is not a hexadecimal network number\n", argv[2]);
            return 2;
        }
    }
    // The hub's thread runs until a signal asks us to end.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    ipx::CIpxHub hub;
    const std::string ip = where.substr(0, where.rfind(':'));
    if (const int e = hub.Start(ip, location->m_port, network)) {
        std::fprintf(stderr, "ipxhubd: cannot listen on %s: error %d\n", where.c_str(), e);
        return 1;
    }
    std::printf("CORVANE_IPX_HUB=%s network %08X\n", hub.Location().ToText().c_str(), network);
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop, &signal);
    hub.Stop();
    return 0;
}
