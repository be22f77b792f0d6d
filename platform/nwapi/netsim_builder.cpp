/*
 * Builds a World in memory through chained calls and stores it with Write. Bindery calls act on
 * the server picked by the last server() call, and FS1 is made on first need. Directory calls act
 * on the tree picked by the last tree() call, and TREE is made on first need. Files are queued in
 * m_files as the server name, a tab and a volume-relative path, and they reach disk only in Write,
 * after World::Save. SeedNamedWorld composes the named worlds from these same calls.
 */
#include "platform/nwapi/netsim_builder.h"

#include <cstdio>
#include <filesystem>

#include "platform/registry/user_file_writer.h"

namespace netsim {

namespace fs = std::filesystem;

namespace {
constexpr uint16_t kUser = 0x0001, kGroup = 0x0002, kQueue = 0x0003, kFileServer = 0x0004,
                   kPrintServer = 0x0007;

// Eight upper-case hex digits, so id 0x12 gives "00000012", the folder name printServer and queue
// use.
std::string Hex8(uint32_t id) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", id);
    return text;
}

// A property with flags 0x2 and no data; members are pushed onto it later by user, printServer or
// member.
void AddSet(BinderyObject& o, const std::string& name, uint8_t security = 0x31) {
    Property p;
    p.name = name;
    p.flags = 0x2;
    p.security = security;
    o.properties.push_back(p);
}

void AddItem(BinderyObject& o, const std::string& name, const std::vector<uint8_t>& data,
             uint8_t security = 0x31) {
    Property p;
    p.name = name;
    p.security = security;
    p.data = data;
    // Rounds the data up to a multiple of 128 bytes, padding with zeros, and an empty value still
    // gets 128. For example, 12 bytes become 128, 0 bytes become 0 + 128, and 130 bytes become
    // 256.
    p.data.resize((data.size() + 127) / 128 * 128 + (data.empty() ? 128 : 0));
    o.properties.push_back(p);
}
}  // namespace

NetSimBuilder::NetSimBuilder(const std::string& root) {
    m_world.root = root;
}

Server& NetSimBuilder::Current() {
    // Calls made before any server() land on a server named FS1, created here with its default
    // objects.
    if (m_server == SIZE_MAX) server("FS1");
    return m_world.servers[m_server];
}

Tree& NetSimBuilder::CurrentTree() {
    if (m_tree == SIZE_MAX) tree("TREE");
    return m_world.trees[m_tree];
}

NetSimBuilder& NetSimBuilder::server(const std::string& name, bool binderyEmulation) {
    for (size_t i = 0; i < m_world.servers.size(); ++i)
        if (EqualNoCase(m_world.servers[i].name, name)) {
            m_server = i;
            return *this;
        }
    Server s;
    s.name = name;
    s.binderyEmulation = binderyEmulation;
    // Every new server starts with SUPERVISOR (id 1) and EVERYONE (id 2), whose GROUP_MEMBERS set
    // is empty until users are added.
    s.Add("SUPERVISOR", kUser, 1);
    AddSet(s.Add("EVERYONE", kGroup, 2), "GROUP_MEMBERS");
    m_world.servers.push_back(std::move(s));
    m_server = m_world.servers.size() - 1;
    return *this;
}

NetSimBuilder& NetSimBuilder::user(const std::string& name, const std::string& password,
                                   uint32_t id) {
    auto& o = Current().Add(name, kUser, id);
    // An empty password gives an empty digest, which CheckPassword accepts only for an empty
    // password.
    o.password = MakePasswordDigest(password);
    // Takes the id from the object as Add left it, not from the argument, so a default id of 0 is
    // not what gets recorded as a member.
    const uint32_t userId = o.id;
    if (auto* everyone = Current().Find("EVERYONE", kGroup))
        if (auto* p = everyone->FindProperty("GROUP_MEMBERS")) p->members.push_back(userId);
    return *this;
}

NetSimBuilder& NetSimBuilder::queue(const std::string& name, uint32_t id) {
    auto& o = Current().Add(name, kQueue, id);
    // The directory text is stored without a terminating zero; AddItem's padding supplies the
    // zeros after it.
    const std::string dir = "SYS:SYSTEM\\" + Hex8(o.id);
    AddItem(o, "Q_DIRECTORY", std::vector<uint8_t>(dir.begin(), dir.end()));
    AddSet(o, "Q_SERVERS");
    AddSet(o, "Q_OPERATORS");
    AddSet(o, "Q_USERS");
    return *this;
}

NetSimBuilder& NetSimBuilder::printServer(const std::string& name, uint32_t id) {
    auto& o = Current().Add(name, kPrintServer, id);
    AddSet(o, "PS_USERS");
    AddSet(o, "PS_OPERATORS");
    AddItem(o, "IDENTIFICATION", {});
    AddItem(o, "ACCOUNT_BALANCE", {0, 0, 0, 0, 0x80, 0, 0, 0});
    if (auto* supervisor = Current().Find("SUPERVISOR", kUser))
        o.FindProperty("PS_OPERATORS")->members.push_back(supervisor->id);
    if (auto* everyone = Current().Find("EVERYONE", kGroup))
        o.FindProperty("PS_USERS")->members.push_back(everyone->id);
    // The trailing slash makes Write create this entry as an empty folder rather than a file; for
    // id 0x12 that is SYS/SYSTEM/00000012/ on the current server.
    m_files.emplace_back(Current().name + "\t" + "SYS/SYSTEM/" + Hex8(o.id) + "/", "");
    return *this;
}

NetSimBuilder& NetSimBuilder::device(const std::string& name, uint16_t type,
                                     const std::vector<uint8_t>& address) {
    // The object gets the id Add chooses for its default argument, and the address bytes are
    // padded to 128 by AddItem.
    AddItem(Current().Add(name, type), "NET_ADDRESS", address);
    return *this;
}

NetSimBuilder& NetSimBuilder::item(const std::string& object, uint16_t type,
                                   const std::string& property, const std::vector<uint8_t>& data) {
    // An object that is not found on the current server is skipped without notice.
    if (auto* o = Current().Find(object, type)) AddItem(*o, property, data);
    return *this;
}

NetSimBuilder& NetSimBuilder::member(const std::string& object, uint16_t type,
                                     const std::string& set, const std::string& memberName,
                                     uint16_t memberType) {
    auto* o = Current().Find(object, type);
    auto* m = Current().Find(memberName, memberType);
    // Does nothing when either object is missing. There is no duplicate check, so a repeated call
    // lists the member twice.
    if (!o || !m) return *this;
    // Creates the set on first use, so member works for set names the object did not start with.
    if (!o->FindProperty(set)) AddSet(*o, set);
    o->FindProperty(set)->members.push_back(m->id);
    return *this;
}

NetSimBuilder& NetSimBuilder::file(const std::string& path, const std::string& bytes) {
    m_files.emplace_back(Current().name + "\t" + path, bytes);
    return *this;
}

NetSimBuilder& NetSimBuilder::trustee(const std::string& path, const std::string& name,
                                      uint16_t type, uint8_t rights) {
    // Records the trustee by object id, so the object must exist on the current server before this
    // call.
    if (auto* o = Current().Find(name, type)) Current().trustees.push_back({o->id, rights, path});
    return *this;
}

NetSimBuilder& NetSimBuilder::attach(const std::string& server, const std::string& user,
                                     char kind) {
    Connection c;
    // Handles count up from 1 in the order of attach calls.
    c.handle = static_cast<uint32_t>(m_world.connections.size() + 1);
    c.kind = kind;
    c.user = user;
    c.server = server;
    // The connection number is 1 plus the number of earlier connections to the same server,
    // matched case-insensitively: a second attach to FS1 gets 2.
    c.number = 1;
    for (const auto& other : m_world.connections)
        if (EqualNoCase(other.server, server)) ++c.number;
    m_world.connections.push_back(c);
    // Only a kind '3' connection can become primary, and only while none is set; the same handle
    // is also made the default.
    if (kind == '3' && !m_world.primary) m_world.primary = m_world.defaultConnection = c.handle;
    return *this;
}

NetSimBuilder& NetSimBuilder::clientEnabled(bool enabled) {
    m_world.clientEnabled = enabled;
    return *this;
}

NetSimBuilder& NetSimBuilder::fault(const std::string& call, int k, int32_t code) {
    // Each entry fires on the k-th call of that name, as counted by TakeFault.
    m_world.faults.push_back({call, k, code});
    return *this;
}

NetSimBuilder& NetSimBuilder::tree(const std::string& name) {
    // Works like server(): a case-insensitive match re-selects the tree, otherwise a new empty
    // tree is appended and selected.
    for (size_t i = 0; i < m_world.trees.size(); ++i)
        if (EqualNoCase(m_world.trees[i].name, name)) {
            m_tree = i;
            return *this;
        }
    Tree t;
    t.name = name;
    m_world.trees.push_back(std::move(t));
    m_tree = m_world.trees.size() - 1;
    return *this;
}

NetSimBuilder& NetSimBuilder::treeServer(const std::string& name) {
    // Appends the name as given, without checking that such a server exists.
    CurrentTree().servers.push_back(name);
    return *this;
}

NetSimBuilder& NetSimBuilder::object(const std::string& dn, const std::string& className) {
    DirObject o;
    o.dn = dn;
    o.className = className;
    CurrentTree().objects.push_back(o);
    return *this;
}

NetSimBuilder& NetSimBuilder::volume(const std::string& dn, const std::string& host,
                                     const std::string& vol) {
    object(dn, "Volume");
    // Relies on object() having appended the new entry last to this same tree.
    CurrentTree().objects.back().host = host;
    CurrentTree().objects.back().volume = vol;
    return *this;
}

NetSimBuilder& NetSimBuilder::dirPrintServer(const std::string& dn, const std::string& password,
                                             bool custom) {
    object(dn, "Print Server");
    CurrentTree().objects.back().password = MakePasswordDigest(password);
    CurrentTree().objects.back().custom = custom;
    return *this;
}

NetSimBuilder& NetSimBuilder::value(const std::string& objectDn, uint32_t attribute,
                                    const std::string& name, uint32_t number, uint32_t extra) {
    CurrentTree().values.push_back({objectDn, attribute, name, number, extra});
    return *this;
}

NetSimBuilder& NetSimBuilder::right(const std::string& subject, const std::string& objectDn,
                                    uint32_t entry, uint32_t attributes) {
    CurrentTree().rights.push_back({subject, objectDn, entry, attributes});
    return *this;
}

NetSimBuilder& NetSimBuilder::dirLogin(const std::string& treeName, const std::string& userDn) {
    m_world.dirLogins.emplace_back(treeName, userDn);
    return *this;
}

// Must be the last call. The file-server objects added here are part of what Save stores, and
// server folders are made only for servers known at this point.
bool NetSimBuilder::Write() {
    std::error_code ec;
    fs::create_directories(m_world.root, ec);
    // Every server knows every other as a file-server object.
    for (auto& s : m_world.servers)
        for (const auto& other : m_world.servers)
            if (!s.Find(other.name, kFileServer)) s.Add(other.name, kFileServer);
    // The world is saved before any server folder or file is made, so a Save failure leaves no
    // volume folders behind.
    if (!m_world.Save()) return false;
    for (const auto& s : m_world.servers)
        fs::create_directories(m_world.root + "/servers/" + s.name + "/volumes/SYS/SYSTEM", ec);
    for (const auto& [where, bytes] : m_files) {
        const auto tab = where.find('\t');
        const fs::path path = fs::path(m_world.root) / "servers" / where.substr(0, tab) /
                              "volumes" / where.substr(tab + 1);
        // A queued entry ending in '/' is a folder to create, not a file.
        if (where.back() == '/') {
            fs::create_directories(path, ec);
            continue;
        }
        fs::create_directories(path.parent_path(), ec);
        // Parent folders are made first; the first file that cannot be written stops Write with
        // false, and any later files are not written.
        if (!WriteUserFile(path.string(), bytes)) return false;
    }
    return !ec;
}

bool SeedNamedWorld(const std::string& name, const std::string& root) {
    NetSimBuilder b(root);
    // "netware" runs both blocks. In the bindery block, server("FS2") makes the later queue and
    // print server belong to FS2, and only FS1 gets a connection.
    if (name == "bindery" || name == "netware") {
        b.server("FS1")
            .user("ADMIN", "admin")
            .queue("Q1")
            .queue("Q2")
            .printServer("PS1", 0x12)
            .device("OMR0A1B2C", 0x0363,
                    {0, 0, 0, 0x10, 0x00, 0x40, 0x0A, 0x1B, 0x2C, 0x3D, 0x40, 0x0C})
            .device("QKP334455", 0x0927,
                    {0, 0, 0, 0x10, 0x00, 0x40, 0x0A, 0x33, 0x44, 0x55, 0x40, 0x0C})
            .server("FS2")
            .queue("SALESQ")
            .printServer("PS2", 0x21)
            .attach("FS1", "SUPERVISOR");
    }
    if (name == "nds" || name == "netware") {
        // The bindery block has already made FS1 and its connection for "netware", so only the
        // "nds" world creates them here.
        if (name == "nds") b.server("FS1").attach("FS1", "SUPERVISOR");
        b.tree("ACME")
            .treeServer("FS1")
            .object("US", "Country")
            .object("ACME", "Organization")
            .object("HQ.ACME", "Locality")
            .object("SALES.ACME", "Organizational Unit")
            .object("FS1.ACME", "NCP Server")
            .volume("FS1_SYS.ACME", "FS1", "SYS")
            .object("ADMIN.ACME", "User")
            .object("Q1.SALES.ACME", "Queue")
            .value("Q1.SALES.ACME", 8, "FS1\\Q1")
            .dirPrintServer("PS1.SALES.ACME", "secret")
            .object("P1.SALES.ACME", "Printer")
            .value("P1.SALES.ACME", 22, "PS1.SALES.ACME", 0)
            .value("P1.SALES.ACME", 4, "Q1.SALES.ACME")
            .right("ADMIN.ACME", "ACME", 0x10, 0x20)
            .dirLogin("ACME", "ADMIN.ACME");
    }
    // An unknown name ran neither block, so nothing is written.
    if (name != "bindery" && name != "netware" && name != "nds") return false;
    return b.Write();
}

}  // namespace netsim
