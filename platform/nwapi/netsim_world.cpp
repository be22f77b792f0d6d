/*
 * Reads and writes the simulated world's store. Lines of workstation.txt fill the workstation
 * fields, and each subfolder of servers/ and trees/ becomes a Server or Tree loaded from its own
 * file. Load resets the World before reading, so nothing from an earlier root or load survives.
 * Save writes every file back with the same field order the loaders read, so a change to one side
 * of a format needs the same change on the other. Lookups are linear scans that ignore case,
 * except bindery object names, which must match exactly. Objects stay sorted by id, and Add keeps
 * that order by inserting at the lower bound.
 */
#include "platform/nwapi/netsim_world.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/registry/user_file_writer.h"

namespace netsim {

namespace fs = std::filesystem;

namespace {

// Eight uppercase hex digits, zero-padded, so 0x1000005 is written as "01000005". The buffer holds
// the eight digits and the terminator.
std::string Hex8(uint32_t v) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}
// Four digits, used for bindery types, so queue 0x0003 is stored as "0003".
std::string Hex4(uint16_t v) {
    char text[5];
    std::snprintf(text, sizeof text, "%04X", v);
    return text;
}
// Reads base 16 with no 0x prefix. Parsing stops at the first non-hex character, so a field such
// as "zz" reads as 0.
uint32_t FromHex(const std::string& text) {
    return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
}

// Names of the immediate subfolders, sorted so servers and trees load in the same order on every
// run. A missing folder sets ec and gives an empty list instead of throwing.
std::vector<std::string> SubFolders(const std::string& path) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(path, ec))
        if (e.is_directory(ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each line's first field selects its kind, and lines with too few fields are skipped. prop, seg
// and set lines find their object by id, so they only take effect after that object's obj line has
// been read; seg and set lines also need the prop line first. For example, "seg", "01000005", hex
// bytes, "Q_DIRECTORY" appends those bytes to Q_DIRECTORY of object 0x01000005.
void LoadServer(Server& s, const std::string& file) {
    for (const auto& f : ReadStoreFile(file)) {
        const std::string& tag = f[0];
        // The fields are the next free id, the bindery-emulation switch and the user that new
        // attachments log in as.
        if (tag == "server" && f.size() >= 4) {
            s.nextId = FromHex(f[1]);
            s.binderyEmulation = f[2] == "1";
            s.attachUser = f[3];
        } else if (tag == "obj" && f.size() >= 7) {
            BinderyObject o;
            o.id = FromHex(f[1]);
            o.type = static_cast<uint16_t>(FromHex(f[2]));
            // Flags and security go through ParseNumber because SaveServer writes them in decimal
            // with to_string.
            o.flags = static_cast<uint8_t>(ParseNumber(f[3]));
            o.security = static_cast<uint8_t>(ParseNumber(f[4]));
            o.password = f[5];
            o.name = f[6];
            s.objects.push_back(o);
        } else if (tag == "prop" && f.size() >= 5) {
            if (auto* o = s.Find(FromHex(f[1]))) {
                Property p;
                p.flags = static_cast<uint8_t>(ParseNumber(f[2]));
                p.security = static_cast<uint8_t>(ParseNumber(f[3]));
                p.name = f[4];
                o->properties.push_back(p);
            }
        } else if ((tag == "seg" || tag == "set") && f.size() >= 4) {
            auto* o = s.Find(FromHex(f[1]));
            Property* p = o ? o->FindProperty(f[3]) : nullptr;
            // A seg or set line whose object or property is unknown is dropped without an error.
            if (!p) continue;
            if (tag == "seg") {
                auto bytes = Unhex(f[2]);
                p->data.insert(p->data.end(), bytes.begin(), bytes.end());
            } else {
                p->members.push_back(FromHex(f[2]));
            }
        } else if (tag == "trustee" && f.size() >= 4) {
            s.trustees.push_back({FromHex(f[1]), static_cast<uint8_t>(ParseNumber(f[2])), f[3]});
        }
    }
    // Sorting restores ascending ids even when the file lists objects out of order. Server::Add
    // depends on that order for its binary search.
    std::sort(s.objects.begin(), s.objects.end(),
              [](const BinderyObject& a, const BinderyObject& b) { return a.id < b.id; });
}

// Writes the server line first, then each object followed by its own prop, seg and set lines. This
// is the order LoadServer needs to resolve them by id and name.
std::string SaveServer(const Server& s) {
    std::string out =
        JoinTabs({"server", Hex8(s.nextId), s.binderyEmulation ? "1" : "0", s.attachUser});
    for (const auto& o : s.objects) {
        out += JoinTabs({"obj", Hex8(o.id), Hex4(o.type), std::to_string(o.flags),
                         std::to_string(o.security), o.password, o.name});
        for (const auto& p : o.properties) {
            out += JoinTabs(
                {"prop", Hex8(o.id), std::to_string(p.flags), std::to_string(p.security), p.name});
            // Data goes out in chunks of at most 128 bytes, one seg line each, so 300 bytes become
            // chunks of 128, 128 and 44. Empty data writes no seg line.
            for (size_t at = 0; at < p.data.size(); at += 128)
                out += JoinTabs({"seg", Hex8(o.id),
                                 Hex(p.data.data() + at, std::min<size_t>(128, p.data.size() - at)),
                                 p.name});
            for (uint32_t m : p.members) out += JoinTabs({"set", Hex8(o.id), Hex8(m), p.name});
        }
    }
    for (const auto& t : s.trustees)
        out += JoinTabs({"trustee", Hex8(t.id), std::to_string(t.rights), t.path});
    return out;
}

// Unlike LoadServer, nothing here is looked up while reading, so the kinds of lines may come in
// any order.
void LoadTree(Tree& t, const std::string& file) {
    for (const auto& f : ReadStoreFile(file)) {
        const std::string& tag = f[0];
        if (tag == "server" && f.size() >= 2) {
            t.servers.push_back(f[1]);
        } else if (tag == "obj" && f.size() >= 7) {
            // The obj fields are class, custom, password, host, volume and then the dn last as
            // free text. They are rearranged into DirObject's dn-first member order.
            t.objects.push_back({f[6], f[1], f[2] == "1", f[3], f[4], f[5]});
        } else if (tag == "val" && f.size() >= 6) {
            // The val fields are attribute, number, extra, object and name. The braced list
            // follows DirValue's member order: object, attribute, name, number, extra.
            t.values.push_back(
                {f[4], ParseNumber(f[1]), f[5], ParseNumber(f[2]), ParseNumber(f[3])});
        } else if (tag == "right" && f.size() >= 5) {
            // The right fields are entry, attributes, subject and object, rearranged to DirRight's
            // subject-first order.
            t.rights.push_back({f[3], f[4], ParseNumber(f[1]), ParseNumber(f[2])});
        }
    }
}

// Field order matches what LoadTree reads, with the free-text dn or name placed last on each line.
std::string SaveTree(const Tree& t) {
    std::string out;
    for (const auto& s : t.servers) out += JoinTabs({"server", s});
    for (const auto& o : t.objects)
        out += JoinTabs(
            {"obj", o.className, o.custom ? "1" : "0", o.password, o.host, o.volume, o.dn});
    for (const auto& v : t.values)
        out += JoinTabs({"val", std::to_string(v.attribute), std::to_string(v.number),
                         std::to_string(v.extra), v.object, v.name});
    for (const auto& r : t.rights)
        out += JoinTabs(
            {"right", std::to_string(r.entry), std::to_string(r.attributes), r.subject, r.object});
    return out;
}

}  // namespace

// Compares names ignoring case and returns the first match. The pointer refers into the properties
// vector, so a later push_back on the same object can invalidate it.
Property* BinderyObject::FindProperty(const std::string& property) {
    for (auto& p : properties)
        if (EqualNoCase(p.name, property)) return &p;
    return nullptr;
}

BinderyObject* Server::Find(uint32_t id) {
    for (auto& o : objects)
        if (o.id == id) return &o;
    return nullptr;
}

// The name must match exactly, including case. A type of 0xFFFF matches any type. Among matches,
// the one with the lowest id wins, because objects are kept in id order.
BinderyObject* Server::Find(const std::string& objectName, uint16_t type) {
    for (auto& o : objects)
        if ((type == 0xFFFF || o.type == type) && o.name == objectName) return &o;
    return nullptr;
}

// An id of 0 asks for a new one. nextId steps past every id already present, so an id loaded from
// the store is never handed out again. For example, with nextId 0x01000001 and that id taken, the
// object gets 0x01000002 and nextId becomes 0x01000003.
BinderyObject& Server::Add(const std::string& objectName, uint16_t type, uint32_t id) {
    if (id == 0) {
        while (Find(nextId)) ++nextId;
        id = nextId++;
    }
    BinderyObject o;
    o.id = id;
    o.type = type;
    o.name = objectName;
    // Inserts before the first object whose id is not smaller, which keeps the ids ascending. The
    // returned reference points into the vector, so a later insert can invalidate it.
    auto at = std::lower_bound(objects.begin(), objects.end(), id,
                               [](const BinderyObject& a, uint32_t v) { return a.id < v; });
    return *objects.insert(at, o);
}

// Besides the object itself, its id is erased from every member list of every remaining object and
// from every trustee assignment. This leaves no set or trustee naming the removed id.
void Server::Remove(uint32_t id) {
    objects.erase(
        std::remove_if(objects.begin(), objects.end(), [&](auto& o) { return o.id == id; }),
        objects.end());
    for (auto& o : objects)
        for (auto& p : o.properties)
            p.members.erase(std::remove(p.members.begin(), p.members.end(), id), p.members.end());
    trustees.erase(
        std::remove_if(trustees.begin(), trustees.end(), [&](auto& t) { return t.id == id; }),
        trustees.end());
}

DirObject* Tree::Find(const std::string& dn) {
    for (auto& o : objects)
        if (EqualNoCase(o.dn, dn)) return &o;
    return nullptr;
}

// Strips trailing underscores only. "ACME____" gives "ACME"; underscores inside the name stay; a
// name made only of underscores gives "".
std::string UnpadTreeName(const std::string& name) {
    size_t end = name.size();
    while (end > 0 && name[end - 1] == '_') --end;
    return name.substr(0, end);
}

// The reset happens before the folder check. A failed load therefore leaves a default World with
// an empty root, and Save then refuses to write.
bool World::Load(const std::string& folder) {
    *this = World();
    struct stat st {};
    if (folder.empty() || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    root = folder;
    for (const auto& f : ReadStoreFile(root + "/workstation.txt")) {
        const std::string& tag = f[0];
        if (tag == "client" && f.size() >= 2) {
            clientEnabled = f[1] == "1";
        } else if (tag == "conn" && f.size() >= 6) {
            Connection c;
            c.handle = ParseNumber(f[1]);
            // An empty kind field is read as '3', an attached file server.
            c.kind = f[2].empty() ? '3' : f[2][0];
            c.number = static_cast<uint16_t>(ParseNumber(f[3]));
            c.user = f[4];
            c.server = f[5];
            connections.push_back(c);
        } else if (tag == "primary" && f.size() >= 2) {
            primary = ParseNumber(f[1]);
        } else if (tag == "default" && f.size() >= 2) {
            defaultConnection = ParseNumber(f[1]);
        } else if (tag == "dirlogin" && f.size() >= 3) {
            dirLogins.emplace_back(f[1], f[2]);
        } else if (tag == "fault" && f.size() >= 4) {
            // The fault's seen count is not stored, so it starts at 0 on every load.
            faults.push_back({f[1], static_cast<int>(ParseNumber(f[2])),
                              static_cast<int32_t>(ParseNumber(f[3]))});
        }
    }
    // A server folder without a bindery.txt still loads, as a server with default settings and no
    // objects, because a missing file gives no lines.
    for (const auto& name : SubFolders(root + "/servers")) {
        Server s;
        s.name = name;
        LoadServer(s, root + "/servers/" + name + "/bindery.txt");
        servers.push_back(std::move(s));
    }
    for (const auto& name : SubFolders(root + "/trees")) {
        Tree t;
        t.name = name;
        LoadTree(t, root + "/trees/" + name + "/directory.txt");
        trees.push_back(std::move(t));
    }
    return true;
}

// Writes the workstation file first, then every server and tree, and keeps going after a failed
// write. The result is false if any write failed. Folder-creation errors in ec are not checked.
bool World::Save() const {
    if (root.empty()) return false;
    std::error_code ec;
    std::string ws = JoinTabs({"client", clientEnabled ? "1" : "0"});
    for (const auto& c : connections)
        ws += JoinTabs({"conn", std::to_string(c.handle), std::string(1, c.kind),
                        std::to_string(c.number), c.user, c.server});
    // A primary or default handle of 0 is not written, and Load leaves the field at 0 when the
    // line is absent, so 0 stays 0 across a save and load.
    if (primary) ws += JoinTabs({"primary", std::to_string(primary)});
    if (defaultConnection) ws += JoinTabs({"default", std::to_string(defaultConnection)});
    for (const auto& [tree, user] : dirLogins) ws += JoinTabs({"dirlogin", tree, user});
    for (const auto& f : faults)
        ws += JoinTabs({"fault", f.call, std::to_string(f.k), std::to_string(f.code)});
    bool ok = WriteUserFile(root + "/workstation.txt", ws);
    for (const auto& s : servers) {
        const std::string folder = root + "/servers/" + s.name;
        // Creating volumes/ here gives a server that exists only in memory an empty volume folder.
        fs::create_directories(folder + "/volumes", ec);
        // The write comes before && ok, so short-circuiting never skips the remaining files once
        // one write has failed.
        ok = WriteUserFile(folder + "/bindery.txt", SaveServer(s)) && ok;
    }
    for (const auto& t : trees) {
        const std::string folder = root + "/trees/" + t.name;
        fs::create_directories(folder, ec);
        ok = WriteUserFile(folder + "/directory.txt", SaveTree(t)) && ok;
    }
    return ok;
}

Server* World::FindServer(const std::string& name) {
    for (auto& s : servers)
        if (EqualNoCase(s.name, name)) return &s;
    return nullptr;
}

// Padding is stripped from the requested name only; stored tree names are compared as they are.
Tree* World::FindTree(const std::string& name) {
    const std::string bare = UnpadTreeName(name);
    for (auto& t : trees)
        if (EqualNoCase(t.name, bare)) return &t;
    return nullptr;
}

Connection* World::FindConnection(uint32_t handle) {
    for (auto& c : connections)
        if (c.handle == handle) return &c;
    return nullptr;
}

// Only kind '3' connections count, so a directory-only connection naming the same server is not
// returned.
Connection* World::FindAttached(const std::string& server) {
    for (auto& c : connections)
        if (c.kind == '3' && EqualNoCase(c.server, server)) return &c;
    return nullptr;
}

// The volume subfolder is matched ignoring case, and the returned path uses the folder's own
// spelling. A missing volume gives "". The server part of the path is used exactly as passed.
std::string World::VolumeFolder(const std::string& server, const std::string& volume) const {
    const std::string volumes = root + "/servers/" + server + "/volumes";
    const std::string found = FindEntryNoCase(volumes, volume);
    return found.empty() ? std::string() : volumes + "/" + found;
}

}  // namespace netsim
