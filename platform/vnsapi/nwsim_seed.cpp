// nwsim_seed <world> <folder>: writes a named simulated world into an empty
// folder, for trying the NetWare and VINES features by hand. The folder serves
// as both CORVANE_NWSIM and CORVANE_VNSSIM.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/nwapi/netsim_builder.h"
#include "platform/vnsapi/streettalk.h"

namespace {
struct Named {
    const char* name;
    const char* netware;  // the NetWare part
    bool streetTalk;
    const char* what;
};
const Named kWorlds[] = {
    {"bindery", "bindery", false,
     "two file servers, FS2 not attached; queues, print servers, a device"},
    {"nds", "nds", false, "one file server and the tree ACME with print services"},
    {"netware", "netware", false, "both of the above"},
    {"vines", "bindery", true, "the bindery world and a StreetTalk directory, logged in"},
    {"all", "netware", true, "everything"},
};
}  // namespace

int main(int argc, char** argv) {
    const Named* world = nullptr;
    for (const auto& w : kWorlds)
        if (argc == 3 && std::strcmp(argv[1], w.name) == 0) world = &w;
    if (!world) {
        std::fprintf(stderr, "usage: nwsim_seed <world> <folder>\n");
        for (const auto& w : kWorlds) std::fprintf(stderr, "  %-8s %s\n", w.name, w.what);
        return 2;
    }
    std::error_code ec;
    if (std::filesystem::exists(argv[2], ec) && !std::filesystem::is_empty(argv[2], ec)) {
        std::fprintf(stderr, "nwsim_seed: %s is not empty\n", argv[2]);
        return 1;
    }
    if (!netsim::SeedNamedWorld(world->netware, argv[2]) ||
        (world->streetTalk && !stsim::SeedNamedStreetTalk(argv[2]))) {
        std::fprintf(stderr, "nwsim_seed: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
