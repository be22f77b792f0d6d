// psim: starts a farm of simulated print servers on loopback for trying the
// program by hand. Run the program with CORVANE_NET_SANDBOX=loopback, so its
// broadcasts and multicasts reach the farm on 127.255.255.255.

#include <arpa/inet.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "sim/farm.h"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: psim [--units N] [--first 127.0.0.2] [--port 4201] [--format 1|2|3]\n"
                 "            [--ports 1..6] [--tag QKP] [--seconds S]\n"
                 "Units take consecutive loopback addresses from --first; --seconds 0 runs\n"
                 "until interrupted.\n");
}

bool Number(const char* text, long low, long high, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end && *end == '\0' && out >= low && out <= high;
}

}  // namespace

int main(int argc, char** argv) {
    long units = 4, port = 4201, format = 1, ports = 1, seconds = 0;
    std::string first = "127.0.0.2", tag = "QKP";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = value != nullptr;
        if (arg == "--units") ok = ok && Number(value, 1, 250000, units);
        else if (arg == "--port") ok = ok && Number(value, 1, 65535, port);
        else if (arg == "--format") ok = ok && Number(value, 0, 255, format);
        else if (arg == "--ports") ok = ok && Number(value, 0, 6, ports);
        else if (arg == "--seconds") ok = ok && Number(value, 0, 86400 * 365, seconds);
        else if (arg == "--first") first = value ? value : "";
        else if (arg == "--tag") tag = value ? value : "";
        else ok = false;
        if (!ok) {
            Usage();
            return 2;
        }
        ++i;
    }
    in_addr start{};
    if (::inet_pton(AF_INET, first.c_str(), &start) != 1 || (ntohl(start.s_addr) >> 24) != 127) {
        std::fprintf(stderr, "psim: --first must be a loopback address (127.x.y.z)\n");
        return 2;
    }
    if ((ntohl(start.s_addr) & 0xFFFFFF) + static_cast<unsigned long>(units) >= 0xFFFFFF) {
        std::fprintf(stderr, "psim: too many units for 127.0.0.0/8 from %s\n", first.c_str());
        return 2;
    }

    sim::SimFarm::Options options;
    options.port = static_cast<uint16_t>(port);
    sim::SimFarm farm(options);
    for (long n = 0; n < units; ++n) {
        in_addr a{};
        a.s_addr = htonl(ntohl(start.s_addr) + static_cast<uint32_t>(n));
        char text[INET_ADDRSTRLEN];
        ::inet_ntop(AF_INET, &a, text, sizeof text);
        sim::SimProfile profile;
        profile.format = static_cast<uint8_t>(format);
        profile.tag = tag;
        profile.systemName = "psim-" + std::to_string(n + 1);
        profile.serialText = "PS" + std::to_string(100000 + n);
        profile.ports.clear();
        for (long k = 0; k < ports; ++k)
            profile.ports.push_back({1, 1, "PORT" + std::to_string(k + 1)});
        farm.AddUnit(text, profile);
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before the farm's thread starts
    if (!farm.Start()) {
        std::fprintf(stderr, "psim: %s\n", farm.Error().c_str());
        return 1;
    }
    std::printf("psim: %ld units from %s at port %ld; run the program with "
                "CORVANE_NET_SANDBOX=loopback\n",
                units, first.c_str(), port);
    std::fflush(stdout);
    const std::time_t end = std::time(nullptr) + seconds;
    for (;;) {
        timespec wait{1, 0};
        if (sigtimedwait(&signals, nullptr, &wait) > 0) break;
        if (seconds > 0 && std::time(nullptr) >= end) break;
    }
    farm.Stop();
    std::printf("psim: %zu datagrams received\n", farm.ReceivedCount());
    return 0;
}
