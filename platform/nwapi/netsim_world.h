#pragma once
// The simulated NetWare world behind the stand-in client library: the
// workstation (client switch, connections, directory logins), file servers
// with their bindery and volumes, and directory trees.
//
// Store (one root folder, CORVANE_NWSIM):
//   workstation.txt              client, conn, primary, default, dirlogin, fault lines
//   servers/<FS>/bindery.txt     server, obj, prop, seg, set, trustee lines
//   servers/<FS>/volumes/<VOL>/  the volume's real folders and files
//   trees/<TREE>/directory.txt   server, obj, val, right lines
// Lines are tab-separated with the free-text name last. Bindery types are kept
// as NetWare numbers (0x0003 queue), ids as numbers; the calls convert to the
// byte orders of the interface. Passwords are kept only as salted digests.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/nwapi/netsim_common.h"

namespace netsim {

struct Property {
    std::string name;
    uint8_t flags = 0;  // 0x2 = set
    uint8_t security = 0;
    std::vector<uint8_t> data;      // item: the segments, 128 bytes each
    std::vector<uint32_t> members;  // set: object ids
    bool IsSet() const { return (flags & 0x2) != 0; }
};

struct BinderyObject {
    uint32_t id = 0;
    uint16_t type = 0;  // NetWare number: 0x0001 user, 0x0003 queue, 0x0007 print server
    std::string name;
    uint8_t flags = 0;
    uint8_t security = 0;
    std::string password;  // digest
    std::vector<Property> properties;
    Property* FindProperty(const std::string& property);
};

struct Trustee {
    uint32_t id = 0;
    uint8_t rights = 0;
    std::string path;  // "SYS/SYSTEM/0000ABCD", as created
};

struct Server {
    std::string name;
    std::string attachUser = "SUPERVISOR";
    bool binderyEmulation = true;
    uint32_t nextId = 0x01000001;
    std::vector<BinderyObject> objects;  // ascending ids
    std::vector<Trustee> trustees;
    BinderyObject* Find(uint32_t id);
    BinderyObject* Find(const std::string& name, uint16_t type);
    BinderyObject& Add(const std::string& name, uint16_t type, uint32_t id = 0);
    void Remove(uint32_t id);  // with its memberships and trustees
};

struct Connection {
    uint32_t handle = 0;
    char kind = '3';  // '3' attached file server, '2' directory only
    uint16_t number = 1;
    std::string user;
    std::string server;
};

// A directory object by its full typeless name, leaf first ("PS1.SALES.ACME").
struct DirObject {
    std::string dn;
    std::string className;  // "Organization", "Organizational Unit", "Print Server", ...
    bool custom = false;    // a print server made by another administrator's extension
    std::string password;   // digest
    std::string host;       // Volume: its file server; NCP Server: itself
    std::string volume;     // Volume: the volume name on the host
};

struct DirValue {
    std::string object;
    uint32_t attribute = 0;
    std::string name;
    uint32_t number = 0;
    uint32_t extra = 0;
};

struct DirRight {
    std::string subject;
    std::string object;
    uint32_t entry = 0;
    uint32_t attributes = 0;
};

struct Tree {
    std::string name;
    std::vector<std::string> servers;
    std::vector<DirObject> objects;
    std::vector<DirValue> values;
    std::vector<DirRight> rights;
    DirObject* Find(const std::string& dn);
};

struct World {
    std::string root;
    bool clientEnabled = true;
    std::vector<Connection> connections;
    uint32_t primary = 0;
    uint32_t defaultConnection = 0;
    std::vector<std::pair<std::string, std::string>> dirLogins;  // tree, user; current first
    std::vector<Fault> faults;
    std::vector<Server> servers;
    std::vector<Tree> trees;

    // Reads the store under root; false when root is not a folder.
    bool Load(const std::string& folder);
    bool Save() const;

    Server* FindServer(const std::string& name);
    Tree* FindTree(const std::string& name);  // padding '_' ignored
    Connection* FindConnection(uint32_t handle);
    Connection* FindAttached(const std::string& server);
    std::string VolumeFolder(const std::string& server, const std::string& volume) const;
};

// The tree name without its '_' padding.
std::string UnpadTreeName(const std::string& name);

}  // namespace netsim
