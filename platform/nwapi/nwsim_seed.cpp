// nwsim_seed <world> <folder>: writes a named simulated world into an empty
// folder, for trying the NetWare and VINES features by hand.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/nwapi/netsim_builder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: nwsim_seed <world> <folder>\nworlds:");
        for (const auto& name : netsim::NamedWorlds()) std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    std::error_code ec;
    if (std::filesystem::exists(argv[2], ec) && !std::filesystem::is_empty(argv[2], ec)) {
        std::fprintf(stderr, "nwsim_seed: %s is not empty\n", argv[2]);
        return 1;
    }
    if (!netsim::SeedNamedWorld(argv[1], argv[2])) {
        std::fprintf(stderr, "nwsim_seed: unknown world or unwritable folder: %s\n", argv[1]);
        return 1;
    }
    return 0;
}
