#pragma once
// NetSimBuilder: seeds a simulated NetWare world in a folder, for tests (a
// fresh temporary root per test) and for the named worlds of manual runs.
// Calls chain; Write() stores the world. Each file server gets SUPERVISOR
// (id 1), EVERYONE (id 2), a type-4 object for every known server, and the
// volume SYS with its SYSTEM folder.
//
//   NetSimBuilder(root).server("FS1").queue("Q1").printServer("PS1", 0x12)
//       .attach("FS1", "SUPERVISOR").tree("ACME").container("ACME", "Organization")
//       .Write();

#include <cstdint>
#include <string>
#include <vector>

#include "platform/nwapi/netsim_world.h"

namespace netsim {

class NetSimBuilder {
public:
    explicit NetSimBuilder(const std::string& root);

    // Bindery, on the current server (the last one named).
    NetSimBuilder& server(const std::string& name, bool binderyEmulation = true);
    NetSimBuilder& user(const std::string& name, const std::string& password = "", uint32_t id = 0);
    NetSimBuilder& queue(const std::string& name, uint32_t id = 0);
    // A print server with its folder SYS:SYSTEM/<8 hex digits of the id>.
    NetSimBuilder& printServer(const std::string& name, uint32_t id = 0);
    // Types here are NetWare numbers (0x0001 user, 0x0363 device line), not the call words.
    // A device-line print server (type 0x0363 or 0x0927) with its NET_ADDRESS.
    NetSimBuilder& device(const std::string& name, uint16_t type,
                          const std::vector<uint8_t>& address);
    NetSimBuilder& item(const std::string& object, uint16_t type, const std::string& property,
                        const std::vector<uint8_t>& data);
    NetSimBuilder& member(const std::string& object, uint16_t type, const std::string& set,
                          const std::string& memberName, uint16_t memberType);
    // A file below the current server's volumes ("SYS/SYSTEM/00000012/ROUTING").
    NetSimBuilder& file(const std::string& path, const std::string& bytes);
    NetSimBuilder& trustee(const std::string& path, const std::string& name, uint16_t type,
                           uint8_t rights);

    // Workstation. The first attached connection is primary and default.
    NetSimBuilder& attach(const std::string& server, const std::string& user, char kind = '3');
    NetSimBuilder& clientEnabled(bool enabled);
    NetSimBuilder& fault(const std::string& call, int k, int32_t code);

    // Directory, in the current tree (the last one named). Names are full.
    NetSimBuilder& tree(const std::string& name);
    NetSimBuilder& treeServer(const std::string& name);
    NetSimBuilder& object(const std::string& dn, const std::string& className);
    NetSimBuilder& volume(const std::string& dn, const std::string& host,
                          const std::string& volume);
    NetSimBuilder& dirPrintServer(const std::string& dn, const std::string& password = "",
                                  bool custom = false);
    NetSimBuilder& value(const std::string& objectDn, uint32_t attribute, const std::string& name,
                         uint32_t number = 0, uint32_t extra = 0);
    NetSimBuilder& right(const std::string& subject, const std::string& objectDn, uint32_t entry,
                         uint32_t attributes);
    NetSimBuilder& dirLogin(const std::string& tree, const std::string& userDn);

    World& world() { return m_world; }
    bool Write();

private:
    Server& Current();
    Tree& CurrentTree();

    World m_world;
    size_t m_server = SIZE_MAX;
    size_t m_tree = SIZE_MAX;
    std::vector<std::pair<std::string, std::string>> m_files;  // server-relative path, bytes
};

// The NetWare part of the named worlds for trying the program by hand:
// "bindery" (two servers, one not attached, with queues and print servers),
// "nds" (one tree), "netware" (both). Each seeds a primary connection.
bool SeedNamedWorld(const std::string& name, const std::string& root);

}  // namespace netsim
