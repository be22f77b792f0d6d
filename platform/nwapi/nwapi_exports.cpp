// The stand-in NetWare client library: every ordinal of nwclient.h exported
// as NwOrd<n>, over the simulated world named by CORVANE_NWSIM. Built with
// -fvisibility=hidden, so only these exports are seen. One mutex serialises
// every call: the search workers call beside the user-interface thread.
//
// Codes the callers leave open are this library's own choice: 0x8801 bad
// connection, 0x880F not attached (also: no world), 0x89E8 wrong property kind,
// 0x89EC no such segment, 0x89ED property exists, 0x89F5 not allowed,
// 0x89FB no such property, 0x89FF wrong password or folder exists, 0x8998 no
// such volume, 0x899C bad path, 0x89A0 folder not empty, 0x898C no rights;
// directory -601 no object, -606 exists, -608 wrong value, -610 bad name,
// -353 name too long, -303 bad handle or key.
#include <arpa/inet.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/nwapi/netsim_world.h"
#include "platform/nwapi/nwclient.h"

// C linkage and default visibility let each marked definition escape the hidden-by-default build
// and be found under its plain name.
#define NW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace netsim;
namespace fs = std::filesystem;

constexpr NWRC kBadConnection = 0x8801;
constexpr NWRC kNotAttached = 0x880F;
constexpr NWRC kWrongKind = 0x89E8;
constexpr NWRC kNoSegment = 0x89EC;
constexpr NWRC kPropertyExists = 0x89ED;
constexpr NWRC kNoProperty = 0x89FB;
constexpr NWRC kWrongPassword = 0x89FF;
constexpr NWRC kFolderExists = 0x89FF;
constexpr NWRC kNoVolume = 0x8998;
constexpr NWRC kBadPath = 0x899C;
constexpr NWRC kNotEmpty = 0x89A0;
constexpr NWRC kNoRights = 0x898C;
constexpr NWRC kDsNoObject = -601;
constexpr NWRC kDsExists = -606;
constexpr NWRC kDsWrongValue = -608;
constexpr NWRC kDsBadName = -610;
constexpr NWRC kDsTooLong = -353;
constexpr NWRC kDsBadHandle = -303;

// Type numbers as kept in the store. Callers pass types byte-swapped, so their values go through
// Swap16 before being compared with these.
constexpr uint16_t kUser = 0x0001, kQueue = 0x0003, kPrintServer = 0x0007;
// One less than the interface's buffer size, leaving room for the terminator.
constexpr size_t kMaxBinderyName = NW_MAX_BINDERY_NAME - 1;
constexpr size_t kMaxDn = NW_MAX_DN - 1;
// Trustee right bits: create is checked on the parent by NwOrd28, and erase on the folder itself
// by NwOrd25.
constexpr uint8_t kRightCreate = 0x08, kRightErase = 0x10;

// Per-handle directory state, kept only in memory. A new context starts at [Root] with the
// canonicalize flag set, so names are taken as full until a name context is set.
struct Context {
    std::string tree;
    std::string nameContext = "[Root]";
    uint32_t flags = NW_CTX_FLAG_CANONICALIZE;
};
// Filled by NwOrd46 and read one item at a time by NwOrd48 through next. size is the byte size the
// caller asked for in NwOrd44.
struct ResultBuffer {
    uint32_t size = 0;
    std::vector<std::pair<std::string, std::string>> items;  // name, class
    size_t next = 0;
};
// next starts at 1 when FirstValue creates the scan, because the first value has already been
// handed back.
struct Scan {
    std::vector<NwPsValue> values;
    size_t next = 0;
};

// Run takes it around every export. Being recursive, it can be locked again by a thread that
// already holds it.
std::recursive_mutex g_lock;
World g_world;
// True only while g_world holds a successful load of g_root.
bool g_haveWorld = false;
// Set by nwsim_reload. CurrentWorld clears it after reloading.
bool g_reload = false;
std::string g_root;
std::map<uint32_t, Context> g_contexts;
std::map<uint32_t, ResultBuffer> g_buffers;
std::map<uint32_t, Scan> g_scans;
// One counter serves contexts, result buffers and scans, so live handles of different kinds never
// share a number. Handles are not reused.
uint32_t g_nextHandle = 0x100;
// Set by NwOrd15 and cleared by NwOrd17. It is held in memory only and is not part of the store.
bool g_codePages = false;

// Reads CORVANE_NWSIM on every call, and an unset or empty value forgets the world. The store is
// reloaded when nothing is loaded, a reload was requested, or the root changed. After a failed
// load, g_haveWorld stays false, so each later call tries again. Otherwise the world in memory is
// reused, and outside edits to the store are not seen until nwsim_reload.
World* CurrentWorld() {
    const char* env = std::getenv("CORVANE_NWSIM");
    const std::string root = env ? env : "";
    if (root.empty()) {
        g_haveWorld = false;
        g_root.clear();
        return nullptr;
    }
    if (!g_haveWorld || g_reload || root != g_root) {
        g_root = root;
        g_haveWorld = g_world.Load(root);
        g_reload = false;
    }
    return g_haveWorld ? &g_world : nullptr;
}

// Built by appending: gcc 12 at -O3 warns falsely (-Wrestrict) on "x" + string.
std::string Arg(const char* s) {
    // A null string is logged as the bare word null; others are quoted, so FS1 is logged as "FS1".
    if (!s) return "null";
    std::string out(1, '"');
    out.append(s);
    out.push_back('"');
    return out;
}
// Numbers are logged in decimal. A uint8_t argument is promoted to int, so it prints as a number
// and not as a character.
template <typename T>
std::string Arg(T v) {
    return std::to_string(v);
}
// Joins the arguments with commas and no spaces, so Args(5u, "FS1") gives 5,"FS1". The comma fold
// calls add left to right, keeping the arguments in order.
template <typename... T>
std::string Args(T... v) {
    std::string out;
    auto add = [&out](const std::string& arg) {
        if (!out.empty()) out.push_back(',');
        out.append(arg);
    };
    (add(Arg(v)), ...);
    return out;
}

// Every export goes through here: it takes the lock, brings the world up to date, lets a due fault
// replace the body, and logs the result. A faulted call returns the fault's code without running
// the body, so the world is untouched. With no world, the body never runs, the result is
// kNotAttached, and nothing is logged because there is no root to log under.
template <typename F>
NWRC Run(const char* call, const std::string& args, F&& body) {
    std::lock_guard guard(g_lock);
    World* w = CurrentWorld();
    int32_t code = 0;
    NWRC rc;
    if (w && TakeFault(w->faults, call, &code))
        rc = code;
    else
        rc = w ? body(*w) : kNotAttached;
    if (w) LogCall(w->root, call, args, rc);
    return rc;
}

// Callers pass bindery types byte-swapped: their 0x0300 is queue 0x0003 here, and 0xFFFF stays
// 0xFFFF.
uint16_t Swap16(uint16_t v) {
    return static_cast<uint16_t>(v << 8 | v >> 8);
}
// Ids travel with their memory bytes in network order.
uint32_t IdOut(uint32_t id) {
    return htonl(id);
}
uint32_t IdIn(uint32_t v) {
    return ntohl(v);
}

// Copies at most size-1 characters and always terminates. A null buffer or a size of 0 writes
// nothing. The "%s" format copies percent signs literally.
void Copy(char* out, size_t size, const std::string& text) {
    if (!out || size == 0) return;
    std::snprintf(out, size, "%s", text.c_str());
}

// Rejects null, empty and over-long names, control characters, DEL and the listed punctuation. A
// name made only of spaces is also rejected: "A B" passes, "   " fails.
bool ValidBinderyName(const char* name) {
    if (!name || !*name || std::strlen(name) > kMaxBinderyName) return false;
    bool blank = true;
    for (const char* p = name; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F || std::strchr("/\\<>[]?,*+=|:;\"", c)) return false;
        if (c != ' ') blank = false;
    }
    return !blank;
}

// A SUPERVISOR login, in any case, gets all rights in EffectiveRights and may change bindery
// passwords without the old one.
bool IsSupervisor(const Connection& c) {
    return EqualNoCase(c.user, "SUPERVISOR");
}

// The bindery server of a connection.
NWRC ServerOf(World& w, uint32_t conn, Server** server, Connection** connection = nullptr) {
    // An unknown handle gives kBadConnection. A directory-only connection, or one whose server has
    // no folder, gives kNotAttached. *connection is set only on success.
    Connection* c = w.FindConnection(conn);
    if (!c) return kBadConnection;
    if (c->kind != '3') return kNotAttached;
    *server = w.FindServer(c->server);
    if (!*server) return kNotAttached;
    if (connection) *connection = c;
    return 0;
}

// Writes the whole store after a change and returns rc whatever Save reports.
NWRC Saved(World& w, NWRC rc = 0) {
    w.Save();
    return rc;
}

// --- Volumes and paths -------------------------------------------------------

// Splits "a/b\c" into components; false on "..", ".", or an empty component.
bool SplitPath(const std::string& path, std::vector<std::string>* parts) {
    // A leading, trailing or doubled separator makes an empty part and fails, so "a//b", "/a" and
    // "a/" are all rejected, and so is an empty path. Parts already found before a failure stay in
    // *parts.
    std::string part;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/' || path[i] == '\\') {
            if (part.empty() || part == "." || part == "..") return false;
            parts->push_back(part);
            part.clear();
        } else {
            part += path[i];
        }
    }
    return true;
}

// Maps volume components to the local path, each matched ignoring case; a
// missing component keeps the given spelling.
std::string LocalPath(const std::string& volumeFolder, const std::vector<std::string>& parts,
                      std::string* relative) {
    // Each step searches the folder built so far, so once one part is missing, every later part
    // keeps its given spelling as well. relative receives the same spellings. For example, parts
    // system and new, with only SYSTEM on disk, give .../SYSTEM/new and relative SYS/SYSTEM/new.
    std::string local = volumeFolder;
    for (const auto& part : parts) {
        const std::string found = FindEntryNoCase(local, part);
        const std::string name = found.empty() ? part : found;
        local += "/" + name;
        if (relative) *relative += "/" + name;
    }
    return local;
}

// "SYS:SYSTEM/0000ABCD" on a server: the local path and the trustee path ("SYS/SYSTEM/0000ABCD").
NWRC VolumePath(World& w, const Server& s, const char* path, std::string* local,
                std::string* trusteePath) {
    if (!path) return kBadPath;
    const std::string text = path;
    const auto colon = text.find(':');
    // A colon at position 0 would leave no volume name.
    if (colon == std::string::npos || colon == 0) return kBadPath;
    const std::string volume = text.substr(0, colon);
    std::string rest = text.substr(colon + 1);
    // Only one separator after the colon is dropped. "SYS:" alone names the volume root, with the
    // trustee path just "SYS".
    if (!rest.empty() && (rest[0] == '/' || rest[0] == '\\')) rest.erase(0, 1);
    const std::string folder = w.VolumeFolder(s.name, volume);
    if (folder.empty()) return kNoVolume;
    std::vector<std::string> parts;
    if (!rest.empty() && !SplitPath(rest, &parts)) return kBadPath;
    // The trustee path starts with the volume folder's name in upper case, so "sys:System" under a
    // folder spelled Sys gives "SYS/SYSTEM" when SYSTEM is the spelling on disk.
    std::string relative = Upper(fs::path(folder).filename().string());
    *local = LocalPath(folder, parts, &relative);
    if (trusteePath) *trusteePath = relative;
    return 0;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The connection's effective rights on a trustee path: its own and EVERYONE's
// trustee assignments on the path and every folder above it.
uint8_t EffectiveRights(Server& s, const Connection& c, const std::string& trusteePath) {
    // ORs together the rights of every matching assignment on the path or any folder above it;
    // nothing is ever subtracted. A match must end at a component boundary, so an assignment on
    // SYS/SYSTEM does not count for SYS/SYSTEMX. For example, 0x08 for the user on SYS/SYSTEM plus
    // 0x10 for id 2 on SYS give 0x18 on SYS/SYSTEM/Q. A user with no bindery object gets only id
    // 2's rights.
    if (IsSupervisor(c)) return 0xFF;
    const BinderyObject* user = s.Find(c.user, kUser);
    uint8_t rights = 0;
    for (const auto& t : s.trustees) {
        if (t.id != 2 && (!user || t.id != user->id)) continue;
        const std::string& p = t.path;
        if (EqualNoCase(trusteePath.substr(0, p.size()), p) &&
            (trusteePath.size() == p.size() || trusteePath[p.size()] == '/'))
            rights |= t.rights;
    }
    return rights;
}

// --- Bindery queues ------------------------------------------------------------

void AddSetProperty(BinderyObject& o, const char* name) {
    // An empty set: flag 0x2 marks it as a set, and security is fixed at 0x31.
    Property p;
    p.name = name;
    p.flags = 0x2;
    p.security = 0x31;
    o.properties.push_back(p);
}

// The name must be unique among queues only, so an object of another type may share it.
// Q_DIRECTORY holds path, a backslash and the new id in eight hex digits, padded with zeros to
// exactly one 128-byte segment. For example, SYS:SYSTEM and id 0x01000007 give
// "SYS:SYSTEM\01000007" followed by zeros; text longer than 128 bytes is cut at 128. Only the
// bindery changes; no folder is created.
NWRC CreateBinderyQueue(Server& s, const std::string& name, const std::string& path, uint32_t* id) {
    if (!ValidBinderyName(name.c_str())) return NW_ERR_BAD_NAME;
    if (s.Find(name, kQueue)) return NW_ERR_OBJECT_EXISTS;
    BinderyObject& q = s.Add(name, kQueue);
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", q.id);
    const std::string dir = path + "\\" + hex;
    Property d;
    d.name = "Q_DIRECTORY";
    d.security = 0x31;
    d.data.assign(dir.begin(), dir.end());
    d.data.resize(128);
    q.properties.push_back(d);
    AddSetProperty(q, "Q_SERVERS");
    AddSetProperty(q, "Q_OPERATORS");
    AddSetProperty(q, "Q_USERS");
    if (id) *id = q.id;
    return 0;
}

// --- Directory names -----------------------------------------------------------

NWRC CheckDn(const std::string& dn) {
    // Length is checked before emptiness, so an over-long name reports kDsTooLong. Every
    // dot-separated part must be non-empty, so "A..B", ".A" and "A." all give kDsBadName, as do
    // control characters.
    if (dn.size() > kMaxDn) return kDsTooLong;
    if (dn.empty()) return kDsBadName;
    std::string part;
    for (size_t i = 0; i <= dn.size(); ++i) {
        if (i == dn.size() || dn[i] == '.') {
            if (part.empty()) return kDsBadName;
            part.clear();
        } else if (static_cast<unsigned char>(dn[i]) < 0x20 || dn[i] == '\t') {
            return kDsBadName;
        } else {
            part += dn[i];
        }
    }
    return 0;
}

// Both "" and "[Root]", in any case, mean the root.
bool IsRoot(const std::string& name) {
    return name.empty() || EqualNoCase(name, "[Root]");
}

// A caller's name as a full name: relative to the name context when the
// context's flag 0x10 is set, else already full.
std::string FullName(const Context& c, const std::string& name) {
    // An empty name means the context itself: "" at the root, otherwise the name context.
    if (name.empty()) return IsRoot(c.nameContext) ? "" : c.nameContext;
    // With context SALES.ACME, "PS1" becomes "PS1.SALES.ACME". The suffix is added to any name
    // while the flag is on, even one that already ends in the context.
    if ((c.flags & NW_CTX_FLAG_CANONICALIZE) && !IsRoot(c.nameContext))
        return name + "." + c.nameContext;
    return name;
}

// A full name as the caller sees it: relative to the name context when flag 0x10 is set.
std::string ShownName(const Context& c, const std::string& dn) {
    // The ".context" suffix is stripped, ignoring case, only when something comes before it. Under
    // SALES.ACME, "PS1.SALES.ACME" shows as "PS1", while "SALES.ACME" itself and names outside the
    // context stay full.
    if (!(c.flags & NW_CTX_FLAG_CANONICALIZE) || IsRoot(c.nameContext)) return dn;
    const std::string suffix = "." + c.nameContext;
    if (dn.size() > suffix.size() && EqualNoCase(dn.substr(dn.size() - suffix.size()), suffix))
        return dn.substr(0, dn.size() - suffix.size());
    return dn;
}

// Everything after the first dot: "PS1.SALES.ACME" gives "SALES.ACME", and a top-level "ACME"
// gives "", meaning the root.
std::string Parent(const std::string& dn) {
    const auto dot = dn.find('.');
    return dot == std::string::npos ? "" : dn.substr(dot + 1);
}
// Everything up to the first dot, or the whole name when there is none.
std::string Leaf(const std::string& dn) {
    return dn.substr(0, dn.find('.'));
}

// The context and its tree; a context without a tree serves no tree call.
NWRC TreeOf(World& w, uint32_t ctx, Context** context, Tree** tree) {
    // An unknown handle gives kDsBadHandle. A context whose tree is not found, including the empty
    // tree of a context made with no directory login, gives kDsNoObject. *context is set before
    // the tree is checked.
    auto it = g_contexts.find(ctx);
    if (it == g_contexts.end()) return kDsBadHandle;
    *context = &it->second;
    *tree = w.FindTree(it->second.tree);
    return *tree ? 0 : kDsNoObject;
}

// Resolves a caller's name to an object of the given class ("" any).
NWRC FindDir(Tree& t, const Context& c, const char* name, const char* className,
             DirObject** object) {
    // The name is made full through FullName before its syntax is checked. The class is compared
    // ignoring case, and "" accepts any class.
    if (!name) return kDsBadName;
    const std::string full = FullName(c, name);
    if (NWRC rc = CheckDn(full)) return rc;
    DirObject* o = t.Find(full);
    if (!o || (*className && !EqualNoCase(o->className, className))) return kDsNoObject;
    *object = o;
    return 0;
}

// Creates an object under an existing container (or the root).
NWRC CreateDir(Tree& t, const std::string& full, const char* className, DirObject** created) {
    // The parent must exist unless the name is top level, but its class is not checked. The
    // created pointer refers to the last element of t.objects, so it is valid only until objects
    // grows again.
    if (NWRC rc = CheckDn(full)) return rc;
    if (t.Find(full)) return kDsExists;
    const std::string parent = Parent(full);
    if (!parent.empty() && !t.Find(parent)) return kDsNoObject;
    DirObject o;
    o.dn = full;
    o.className = className;
    t.objects.push_back(o);
    if (created) *created = &t.objects.back();
    return 0;
}

// Starts from a zeroed value, and the name is truncated to fit its array.
NwPsValue MakeValue(const std::string& name, uint32_t number = 0, uint32_t extra = 0) {
    NwPsValue v{};
    Copy(v.name, sizeof v.name, name);
    v.number = number;
    v.extra = extra;
    return v;
}

// The values of an attribute. Attribute 23 of a print server is not stored:
// it is the printers whose attribute 22 names that print server.
std::vector<NwPsValue> ValuesOf(const Tree& t, const Context& c, const DirObject& o,
                                uint32_t attribute) {
    // Values come back in store order.
    std::vector<NwPsValue> values;
    // For a print server PS1.SALES.ACME, this collects every printer whose attribute-22 value
    // names it. Each result carries the printer's shown name and that value's number, with extra
    // left at 0.
    if (attribute == NW_PS_ATTR_PRINTERS && EqualNoCase(o.className, "Print Server")) {
        for (const auto& v : t.values)
            if (v.attribute == NW_PS_ATTR_PRINT_SERVER && EqualNoCase(v.name, o.dn))
                values.push_back(MakeValue(ShownName(c, v.object), v.number));
        return values;
    }
    for (const auto& v : t.values)
        if (v.attribute == attribute && EqualNoCase(v.object, o.dn)) {
            // Texts stay as stored; names are shown as the context shows names.
            const bool isName =
                attribute != NW_PS_ATTR_TEXT && attribute != NW_PS_ATTR_BINDERY_QUEUE;
            NwPsValue value = MakeValue(isName ? ShownName(c, v.name) : v.name, v.number, v.extra);
            values.push_back(value);
        }
    return values;
}

// Starts a scan over a snapshot of the values: later changes do not move it.
NWRC FirstValue(std::vector<NwPsValue> values, uint32_t* scan, NwPsValue* value) {
    // An empty list gives NW_PS_ERR_NO_MORE_VALUES and creates no scan. With a null scan pointer,
    // only the first value is returned and nothing is kept. A scan lasts until EndScan frees it.
    if (values.empty()) return NW_PS_ERR_NO_MORE_VALUES;
    if (value) *value = values[0];
    if (scan) {
        const uint32_t handle = g_nextHandle++;
        g_scans[handle] = Scan{std::move(values), 1};
        *scan = handle;
    }
    return 0;
}

// Once past the end, every further call returns NW_PS_ERR_NO_MORE_VALUES, and the scan stays
// allocated.
NWRC NextValue(uint32_t scan, NwPsValue* value) {
    auto it = g_scans.find(scan);
    if (it == g_scans.end()) return kDsBadHandle;
    if (it->second.next >= it->second.values.size()) return NW_PS_ERR_NO_MORE_VALUES;
    if (value) *value = it->second.values[it->second.next];
    ++it->second.next;
    return 0;
}

// An unknown or already-ended scan gives kDsBadHandle.
NWRC EndScan(uint32_t scan) {
    return g_scans.erase(scan) ? 0 : kDsBadHandle;
}

}  // namespace

// --- Workstation and connections ------------------------------------------------

// A variant of the library lacks ordinal 1 altogether.
#ifndef NWSIM_NO_ORDINAL_1
NW_EXPORT NwOrd1_t NwOrd1;
// Returns the client switch as 1 or 0 through Run, so faults and the call log apply to it. When
// there is no world, the early return gives 0 without logging. The first lock is released before
// Run takes it again.
NWRC NwOrd1(void) {
    {
        // Without a world there is no client to initialise.
        std::lock_guard guard(g_lock);
        if (!CurrentWorld()) return 0;
    }
    return Run("NwOrd1", "", [&](World& w) -> NWRC { return w.clientEnabled ? 1 : 0; });
}
#endif

NW_EXPORT NwOrd6_t NwOrd6;
// Handles are copied in connection order up to capacity, and *count is the number written. A null
// handles array gives a count of 0.
NWRC NwOrd6(uint16_t mode, uint32_t* handles, uint16_t capacity, uint16_t* count) {
    return Run("NwOrd6", Args(mode, capacity), [&](World& w) -> NWRC {
        uint16_t n = 0;
        for (const auto& c : w.connections)
            if (n < capacity && handles) handles[n++] = c.handle;
        if (count) *count = n;
        return 0;
    });
}

NW_EXPORT NwOrd7_t NwOrd7;
// info receives the connection's server name, truncated to NW_MAX_CONN_INFO.
NWRC NwOrd7(uint32_t conn, char* kind, char* info) {
    return Run("NwOrd7", Args(conn), [&](World& w) -> NWRC {
        Connection* c = w.FindConnection(conn);
        if (!c) return kBadConnection;
        if (kind) *kind = c->kind;
        Copy(info, NW_MAX_CONN_INFO, c->server);
        return 0;
    });
}

NW_EXPORT NwOrd8_t NwOrd8;
// The default handle is returned only while it names an existing connection; a stale or unset
// default gives kNotAttached.
NWRC NwOrd8(uint32_t* conn) {
    return Run("NwOrd8", "", [&](World& w) -> NWRC {
        if (!w.FindConnection(w.defaultConnection)) return kNotAttached;
        if (conn) *conn = w.defaultConnection;
        return 0;
    });
}

NW_EXPORT NwOrd9_t NwOrd9;
NWRC NwOrd9(uint32_t conn, char* name) {
    return Run("NwOrd9", Args(conn), [&](World& w) -> NWRC {
        Connection* c = w.FindConnection(conn);
        if (!c) return kBadConnection;
        Copy(name, NW_MAX_BINDERY_NAME, c->server);
        return 0;
    });
}

NW_EXPORT NwOrd11_t NwOrd11;
// Same rule for the primary handle.
NWRC NwOrd11(uint32_t* conn) {
    return Run("NwOrd11", "", [&](World& w) -> NWRC {
        if (!w.FindConnection(w.primary)) return kNotAttached;
        if (conn) *conn = w.primary;
        return 0;
    });
}

NW_EXPORT NwOrd12_t NwOrd12;
// Finds an attached connection by server name, ignoring case. zero and reserved are only logged.
NWRC NwOrd12(const char* server, uint16_t zero, uint32_t* conn, uint32_t reserved) {
    return Run("NwOrd12", Args(server, zero, reserved), [&](World& w) -> NWRC {
        Connection* c = server ? w.FindAttached(server) : nullptr;
        if (!c) return kNotAttached;
        if (conn) *conn = c->handle;
        return 0;
    });
}

NW_EXPORT NwOrd23_t NwOrd23;
// Returns the connection number as stored in the workstation file.
NWRC NwOrd23(uint32_t conn, uint16_t* number) {
    return Run("NwOrd23", Args(conn), [&](World& w) -> NWRC {
        Connection* c = w.FindConnection(conn);
        if (!c) return kBadConnection;
        if (number) *number = c->number;
        return 0;
    });
}

NW_EXPORT NwOrd24_t NwOrd24;
NWRC NwOrd24(uint32_t conn, uint16_t number, char* name, uint16_t* objectType, uint32_t* objectId,
             uint8_t* loginTime) {
    // Looks for the attached connection on the same server with the given connection number, and
    // the first one found answers. The type is always user. The id is that user's bindery id, or 0
    // when the user has no bindery object.
    return Run("NwOrd24", Args(conn, number), [&](World& w) -> NWRC {
        Server* s = nullptr;
        if (NWRC rc = ServerOf(w, conn, &s)) return rc;
        for (const auto& c : w.connections) {
            if (c.kind != '3' || !EqualNoCase(c.server, s->name) || c.number != number) continue;
            const BinderyObject* user = s->Find(c.user, kUser);
            Copy(name, NW_MAX_BINDERY_NAME, c.user);
            if (objectType) *objectType = Swap16(kUser);
            if (objectId) *objectId = IdOut(user ? user->id : 0);
            if (loginTime) {
                // Every connection reports the same fixed login-time bytes.
                const uint8_t seeded[NW_LOGIN_TIME_SIZE] = {99, 1, 1, 8, 0, 0, 5};
                std::memcpy(loginTime, seeded, sizeof seeded);
            }
            return 0;
        }
        return NW_ERR_NO_SUCH_OBJECT;
    });
}

NW_EXPORT NwOrd34_t NwOrd34;
NWRC NwOrd34(uint32_t* handle, uint16_t kind, const char* name, uint32_t flag, uint32_t level,
             char* out, uint32_t reserved) {
    // *handle works as an index: 0 starts, each success returns the entry at that index and adds
    // one, and an index past the end gives NW_ERR_NO_SUCH_OBJECT, which ends the listing. File
    // servers are those listed for the named tree, and the tree name may be padded.
    return Run("NwOrd34", Args(handle ? *handle : 0u, kind, name, flag, level, reserved),
               [&](World& w) -> NWRC {
                   if (!handle) return kDsBadHandle;
                   const uint32_t at = *handle;
                   if (kind == NW_TYPE_TREE) {
                       if (at >= w.trees.size()) return NW_ERR_NO_SUCH_OBJECT;
                       std::string padded = w.trees[at].name;
                       // Tree names are padded with '_' to NW_MAX_TREE_NAME-1 characters, so
                       // "ACME" comes out as ACME followed by underscores; longer names are left
                       // as they are. UnpadTreeName reverses the padding.
                       padded.resize(std::max<size_t>(padded.size(), NW_MAX_TREE_NAME - 1), '_');
                       Copy(out, NW_MAX_TREE_NAME, padded);
                   } else if (kind == NW_TYPE_FILE_SERVER) {
                       Tree* t = name ? w.FindTree(name) : nullptr;
                       if (!t || at >= t->servers.size()) return NW_ERR_NO_SUCH_OBJECT;
                       Copy(out, NW_MAX_BINDERY_NAME, t->servers[at]);
                   } else {
                       return NW_ERR_NO_SUCH_OBJECT;
                   }
                   *handle = at + 1;
                   return 0;
               });
}

NW_EXPORT NwOrd35_t NwOrd35;
// The first directory login is the current one. With no logins, the tree is "" and *loggedIn is 0.
NWRC NwOrd35(char* tree, uint8_t* loggedIn) {
    return Run("NwOrd35", "", [&](World& w) -> NWRC {
        Copy(tree, NW_MAX_TREE_NAME, w.dirLogins.empty() ? "" : w.dirLogins[0].first);
        if (loggedIn) *loggedIn = w.dirLogins.empty() ? 0 : 1;
        return 0;
    });
}

NW_EXPORT NwOrd64_t NwOrd64;
// conn only has to exist, whatever its kind, and the server must have a folder. If the server is
// already attached, the existing handle is returned with NW_ERR_ALREADY_ATTACHED.
NWRC NwOrd64(uint32_t conn, const char* server, uint16_t zero, uint32_t* newConn) {
    return Run("NwOrd64", Args(conn, server, zero), [&](World& w) -> NWRC {
        if (!w.FindConnection(conn)) return kBadConnection;
        Server* s = server ? w.FindServer(server) : nullptr;
        if (!s) return kNotAttached;
        if (Connection* c = w.FindAttached(s->name)) {
            if (newConn) *newConn = c->handle;
            return NW_ERR_ALREADY_ATTACHED;
        }
        Connection c;
        // The new handle is one above the highest existing one: handles 1 and 5 give 6, and an
        // empty list gives 1.
        for (const auto& other : w.connections) c.handle = std::max(c.handle, other.handle);
        ++c.handle;
        c.server = s->name;
        c.user = s->attachUser;
        // The number is one above that of the last connection to the same server in list order.
        // With none, it keeps the default of 1, so numbers 1 and 2 on FS1 make the next one 3.
        for (const auto& other : w.connections)
            if (EqualNoCase(other.server, s->name))
                c.number = static_cast<uint16_t>(other.number + 1);
        w.connections.push_back(c);
        if (newConn) *newConn = c.handle;
        return Saved(w);
    });
}

NW_EXPORT NwOrd15_t NwOrd15;
// A second load before NwOrd17 fails with NW_ERR_TABLES_LOADED. country and codePage are only
// logged.
NWRC NwOrd15(uint32_t country, uint32_t codePage) {
    return Run("NwOrd15", Args(country, codePage), [&](World&) -> NWRC {
        if (g_codePages) return NW_ERR_TABLES_LOADED;
        g_codePages = true;
        return 0;
    });
}

NW_EXPORT NwOrd17_t NwOrd17;
// Always succeeds, whether or not tables were loaded.
NWRC NwOrd17(void) {
    return Run("NwOrd17", "", [&](World&) -> NWRC {
        g_codePages = false;
        return 0;
    });
}

// --- Bindery objects and properties --------------------------------------------

NW_EXPORT NwOrd10_t NwOrd10;
NWRC NwOrd10(uint32_t conn, const char* pattern, uint16_t type, uint32_t* objectId, char* name,
             uint16_t* objectType, uint8_t* hasProperties, uint8_t* flags, uint8_t* security) {
    // *objectId is the cursor. 0xFFFFFFFF starts from the lowest id; any other value returns the
    // next object with a higher id that matches type and pattern. The found id is written back in
    // interface byte order, so the caller can pass it straight in again. A null or empty pattern
    // means "*", and type 0xFFFF means any type.
    return Run("NwOrd10", Args(conn, pattern, type, objectId ? *objectId : 0u),
               [&](World& w) -> NWRC {
                   Server* s = nullptr;
                   if (NWRC rc = ServerOf(w, conn, &s)) return rc;
                   if (!objectId) return NW_ERR_NO_SUCH_OBJECT;
                   const std::string match = pattern && *pattern ? pattern : "*";
                   const uint16_t wanted = Swap16(type);
                   // 0xFFFFFFFF reads the same in either byte order, so it is tested before
                   // conversion.
                   const bool fromStart = *objectId == 0xFFFFFFFFu;
                   const uint32_t after = IdIn(*objectId);
                   for (const auto& o : s->objects) {
                       if (!fromStart && o.id <= after) continue;
                       if (type != 0xFFFF && o.type != wanted) continue;
                       if (!MatchPattern(match, o.name)) continue;
                       *objectId = IdOut(o.id);
                       Copy(name, NW_MAX_BINDERY_NAME, o.name);
                       if (objectType) *objectType = Swap16(o.type);
                       if (hasProperties) *hasProperties = o.properties.empty() ? 0 : 0xFF;
                       if (flags) *flags = o.flags;
                       if (security) *security = o.security;
                       return 0;
                   }
                   return NW_ERR_NO_SUCH_OBJECT;
               });
}

NW_EXPORT NwOrd13_t NwOrd13;
// An empty name gives NW_ERR_NO_SUCH_OBJECT and an over-long one gives NW_ERR_BAD_NAME. Lookup
// needs an exact, case-sensitive name.
NWRC NwOrd13(uint32_t conn, const char* name, uint16_t type, uint32_t* objectId) {
    return Run("NwOrd13", Args(conn, name, type), [&](World& w) -> NWRC {
        Server* s = nullptr;
        if (NWRC rc = ServerOf(w, conn, &s)) return rc;
        if (!name || !*name) return NW_ERR_NO_SUCH_OBJECT;
        if (std::strlen(name) > kMaxBinderyName) return NW_ERR_BAD_NAME;
        const BinderyObject* o = s->Find(name, Swap16(type));
        if (!o) return NW_ERR_NO_SUCH_OBJECT;
        if (objectId) *objectId = IdOut(o->id);
        return 0;
    });
}

NW_EXPORT NwOrd32_t NwOrd32;
// The name must be unique for its type. The object gets the next free id and no properties.
NWRC NwOrd32(uint32_t conn, const char* name, uint16_t type, uint8_t flags, uint8_t security) {
    return Run("NwOrd32", Args(conn, name, type, flags, security), [&](World& w) -> NWRC {
        Server* s = nullptr;
        if (NWRC rc = ServerOf(w, conn, &s)) return rc;
        if (!ValidBinderyName(name)) return NW_ERR_BAD_NAME;
        if (s->Find(name, Swap16(type))) return NW_ERR_OBJECT_EXISTS;
        BinderyObject& o = s->Add(name, Swap16(type));
        o.flags = flags;
        o.security = security;
        return Saved(w);
    });
}

NW_EXPORT NwOrd26_t NwOrd26;
// Remove also drops the object's memberships in sets and its trustee assignments.
NWRC NwOrd26(uint32_t conn, const char* name, uint16_t type) {
    return Run("NwOrd26", Args(conn, name, type), [&](World& w) -> NWRC {
        Server* s = nullptr;
        if (NWRC rc = ServerOf(w, conn, &s)) return rc;
        const BinderyObject* o = name ? s->Find(name, Swap16(type)) : nullptr;
        if (!o) return NW_ERR_NO_SUCH_OBJECT;
        s->Remove(o->id);
        return Saved(w);
    });
}

NW_EXPORT NwOrd29_t NwOrd29;
NWRC NwOrd29(uint32_t conn, const char* name, uint16_t type, const char* oldPassword,
             const char* newPassword) {
    // Passwords are never logged.
    return Run("NwOrd29", Args(conn, name, type), [&](World& w) -> NWRC {
        Server* s = nullptr;
        Connection* c = nullptr;
        if (NWRC rc = ServerOf(w, conn, &s, &c)) return rc;
        BinderyObject* o = name ? s->Find(name, Swap16(type)) : nullptr;
        if (!o) return NW_ERR_NO_SUCH_OBJECT;
        const std::string oldText = oldPassword ? oldPassword : "";
        const std::string newText = newPassword ? newPassword : "";
        // A supervisor connection skips the old-password check; every other connection must give
        // the current password.
        if (!IsSupervisor(*c) && !CheckPassword(o->password, oldText)) return kWrongPassword;
        // An empty new password skips this check, and MakePasswordDigest leaves it empty, clearing
        // the password.
        if (!newText.empty() && CheckPassword(o->password, newText)) return NW_ERR_NEW_EQUALS_OLD;
        o->password = MakePasswordDigest(newText);
        return Saved(w);
    });
}

NW_EXPORT NwOrd31_t NwOrd31;
// Property names are limited to 15 characters and follow the bindery-name rules. A name already
// present, compared ignoring case, gives kPropertyExists. The property starts with no data and no
// members.
NWRC NwOrd31(uint32_t conn, const char* name, uint16_t type, const char* property, uint8_t flags,
             uint8_t security) {
    return Run("NwOrd31", Args(conn, name, type, property, flags, security), [&](World& w) -> NWRC {
        Server* s = nullptr;
        if (NWRC rc = ServerOf(w, conn, &s)) return rc;
        BinderyObject* o = name ? s->Find(name, Swap16(type)) : nullptr;
        if (!o) return NW_ERR_NO_SUCH_OBJECT;
        if (!ValidBinderyName(property) || std::strlen(property) > 15) return NW_ERR_BAD_NAME;
        if (o->FindProperty(property)) return kPropertyExists;
        Property p;
        p.name = property;
        p.flags = flags;
        p.security = security;
        o->properties.push_back(p);
        return Saved(w);
    });
}

NW_EXPORT NwOrd21_t NwOrd21;
// Changes only the property's security byte; flags and contents stay.
NWRC NwOrd21(uint32_t conn, const char* object, uint16_t type, const char* property,
             uint8_t security) {
    return Run("NwOrd21", Args(conn, object, type, property, security), [&](World& w) -> NWRC {
        Server* s = nullptr;
        if (NWRC rc = ServerOf(w, conn, &s)) return rc;
        BinderyObject* o = object ? s->Find(object, Swap16(type)) : nullptr;
        if (!o) return NW_ERR_NO_SUCH_OBJECT;
        Property* p = property ? o->FindProperty(property) : nullptr;
        if (!p) return kNoProperty;
        p->security = security;
        return Saved(w);
    });
}

NW_EXPORT NwOrd19_t NwOrd19;
// Segments are numbered from 1, and an empty property still has a segment 1 of zeros. *more is
// 0xFF when later segments exist. For example, 40 set members make 2 segments: segment 2 holds ids
// 33 to 40 followed by zeros, with *more set to 0.
NWRC NwOrd19(uint32_t conn, const char* object, uint16_t type, const char* property,
             uint8_t segment, uint8_t* data, uint8_t* more, uint8_t* propertyFlags) {
    return Run("NwOrd19", Args(conn, object, type, property, segment), [&](World& w) -> NWRC {
        Server* s = nullptr;
        if (NWRC rc = ServerOf(w, conn, &s)) return rc;
        BinderyObject* o = object ? s->Find(object, Swap16(type)) : nullptr;
        if (!o) return NW_ERR_NO_SUCH_OBJECT;
        Property* p = property ? o->FindProperty(property) : nullptr;
        if (!p) return kNoProperty;
        uint8_t out[NW_SEGMENT_SIZE] = {};
        size_t segments;
        if (p->IsSet()) {
            // 32 ids a segment, each with its bytes in network order, zero-filled.
            segments = std::max<size_t>(1, (p->members.size() + 31) / 32);
            if (segment < 1 || segment > segments) return kNoSegment;
            for (size_t i = 0; i < 32; ++i) {
                const size_t at = (segment - 1) * 32 + i;
                if (at >= p->members.size()) break;
                const uint32_t id = IdOut(p->members[at]);
                std::memcpy(out + i * 4, &id, 4);
            }
        } else {
            // An item of 300 bytes has 3 segments, and segment 3 carries 44 bytes followed by
            // zeros.
            segments = std::max<size_t>(1, (p->data.size() + 127) / 128);
            if (segment < 1 || segment > segments) return kNoSegment;
            const size_t at = (segment - 1) * 128;
            if (at < p->data.size())
                std::memcpy(out, p->data.data() + at, std::min<size_t>(128, p->data.size() - at));
        }
        if (data) std::memcpy(data, out, sizeof out);
        if (more) *more = segment < segments ? 0xFF : 0;
        if (propertyFlags) *propertyFlags = p->flags;
        return 0;
    });
}

NW_EXPORT NwOrd30_t NwOrd30;
// Only items can be written; sets give kWrongKind.
NWRC NwOrd30(uint32_t conn, const char* name, uint16_t type, const char* property, uint8_t segment,
             const uint8_t* data, uint8_t more) {
    return Run("NwOrd30", Args(conn, name, type, property, segment, more), [&](World& w) -> NWRC {
        Server* s = nullptr;
        if (NWRC rc = ServerOf(w, conn, &s)) return rc;
        BinderyObject* o = name ? s->Find(name, Swap16(type)) : nullptr;
        if (!o) return NW_ERR_NO_SUCH_OBJECT;
        Property* p = property ? o->FindProperty(property) : nullptr;
        if (!p) return kNoProperty;
        if (p->IsSet()) return kWrongKind;
        const size_t segments = p->data.size() / 128;
        // A segment may be any existing one or the one just after the end. data must point to a
        // full 128 bytes.
        if (segment < 1 || segment > segments + 1 || !data) return kNoSegment;
        const size_t at = (segment - 1) * 128u;
        // Writing past the end grows the data to cover the segment. When more is 0, the data is
        // cut after this segment. A 256-byte item written at segment 3 with more set becomes 384
        // bytes; writing segment 1 with more 0 leaves 128.
        if (p->data.size() < at + 128) p->data.resize(at + 128);
        std::memcpy(p->data.data() + at, data, 128);
        if (!more) p->data.resize(at + 128);
        return Saved(w);
    });
}

namespace {
// The set and member of a set call.
NWRC SetCall(World& w, uint32_t conn, const char* object, uint16_t type, const char* set,
             const char* member, uint16_t memberType, Property** property, uint32_t* memberId) {
    // Checks shared by the three set calls: the object, a set property on it, and the member
    // object under its own type, each name matched exactly. *property and *memberId are set only
    // on success.
    Server* s = nullptr;
    if (NWRC rc = ServerOf(w, conn, &s)) return rc;
    BinderyObject* o = object ? s->Find(object, Swap16(type)) : nullptr;
    if (!o) return NW_ERR_NO_SUCH_OBJECT;
    Property* p = set ? o->FindProperty(set) : nullptr;
    if (!p) return kNoProperty;
    if (!p->IsSet()) return kWrongKind;
    const BinderyObject* m = member ? s->Find(member, Swap16(memberType)) : nullptr;
    if (!m) return NW_ERR_NO_SUCH_OBJECT;
    *property = p;
    *memberId = m->id;
    return 0;
}
}  // namespace

NW_EXPORT NwOrd20_t NwOrd20;
// The member id is appended at the end, and an id already present gives NW_ERR_ALREADY_MEMBER.
NWRC NwOrd20(uint32_t conn, const char* object, uint16_t type, const char* set, const char* member,
             uint16_t memberType) {
    return Run("NwOrd20", Args(conn, object, type, set, member, memberType), [&](World& w) -> NWRC {
        Property* p = nullptr;
        uint32_t id = 0;
        if (NWRC rc = SetCall(w, conn, object, type, set, member, memberType, &p, &id)) return rc;
        if (std::find(p->members.begin(), p->members.end(), id) != p->members.end())
            return NW_ERR_ALREADY_MEMBER;
        p->members.push_back(id);
        return Saved(w);
    });
}

NW_EXPORT NwOrd18_t NwOrd18;
// Removes the first occurrence of the member id.
NWRC NwOrd18(uint32_t conn, const char* object, uint16_t type, const char* set, const char* member,
             uint16_t memberType) {
    return Run("NwOrd18", Args(conn, object, type, set, member, memberType), [&](World& w) -> NWRC {
        Property* p = nullptr;
        uint32_t id = 0;
        if (NWRC rc = SetCall(w, conn, object, type, set, member, memberType, &p, &id)) return rc;
        auto it = std::find(p->members.begin(), p->members.end(), id);
        if (it == p->members.end()) return NW_ERR_NOT_MEMBER;
        p->members.erase(it);
        return Saved(w);
    });
}

NW_EXPORT NwOrd33_t NwOrd33;
// Only tests membership; nothing is changed or saved.
NWRC NwOrd33(uint32_t conn, const char* object, uint16_t type, const char* set, const char* member,
             uint16_t memberType) {
    return Run("NwOrd33", Args(conn, object, type, set, member, memberType), [&](World& w) -> NWRC {
        Property* p = nullptr;
        uint32_t id = 0;
        if (NWRC rc = SetCall(w, conn, object, type, set, member, memberType, &p, &id)) return rc;
        return std::find(p->members.begin(), p->members.end(), id) != p->members.end()
                   ? 0
                   : NW_ERR_NOT_MEMBER;
    });
}

// --- Bindery queues and print servers --------------------------------------------

NW_EXPORT NwOrd22_t NwOrd22;
NWRC NwOrd22(uint32_t conn, const char* name, uint16_t type, uint8_t zero, const char* path,
             uint32_t* queueId) {
    // Only the queue type is accepted. A null name becomes "" and fails the name check. A null
    // path defaults to SYS:SYSTEM. zero is only logged.
    return Run("NwOrd22", Args(conn, name, type, zero, path), [&](World& w) -> NWRC {
        Server* s = nullptr;
        if (NWRC rc = ServerOf(w, conn, &s)) return rc;
        if (Swap16(type) != kQueue) return kWrongKind;
        uint32_t id = 0;
        if (NWRC rc = CreateBinderyQueue(*s, name ? name : "", path ? path : "SYS:SYSTEM", &id))
            return rc;
        if (queueId) *queueId = IdOut(id);
        return Saved(w);
    });
}

NW_EXPORT NwOrd14_t NwOrd14;
// queueId arrives in interface byte order and must belong to a queue. Remove drops its memberships
// and trustees; the folder named in Q_DIRECTORY is left on disk.
NWRC NwOrd14(uint32_t conn, uint32_t queueId) {
    return Run("NwOrd14", Args(conn, queueId), [&](World& w) -> NWRC {
        Server* s = nullptr;
        if (NWRC rc = ServerOf(w, conn, &s)) return rc;
        const BinderyObject* q = s->Find(IdIn(queueId));
        if (!q || q->type != kQueue) return NW_ERR_NO_SUCH_OBJECT;
        s->Remove(q->id);
        return Saved(w);
    });
}

// --- Folders, files, rights --------------------------------------------------------

NW_EXPORT NwOrd28_t NwOrd28;
NWRC NwOrd28(uint32_t conn, uint8_t dirHandle, const char* path, uint8_t accessMask) {
    // dirHandle and accessMask are only logged. Anything already at the path, file or folder,
    // gives kFolderExists, and the parent must be an existing folder.
    return Run("NwOrd28", Args(conn, dirHandle, path, accessMask), [&](World& w) -> NWRC {
        Server* s = nullptr;
        Connection* c = nullptr;
        if (NWRC rc = ServerOf(w, conn, &s, &c)) return rc;
        std::string local, trusteePath;
        if (NWRC rc = VolumePath(w, *s, path, &local, &trusteePath)) return rc;
        if (IsFolder(local) || fs::exists(local)) return kFolderExists;
        if (!IsFolder(fs::path(local).parent_path().string())) return kBadPath;
        // The create right is needed on the parent: SYS:SYSTEM/NEW is checked against SYS/SYSTEM,
        // and SYS:NEW against SYS.
        const std::string parentPath = trusteePath.substr(0, trusteePath.rfind('/'));
        if (!(EffectiveRights(*s, *c, parentPath) & kRightCreate)) return kNoRights;
        std::error_code ec;
        // Only the disk changes, so nothing is saved.
        if (!fs::create_directory(local, ec)) return kBadPath;
        return 0;
    });
}

NW_EXPORT NwOrd25_t NwOrd25;
NWRC NwOrd25(uint32_t conn, uint8_t dirHandle, const char* path) {
    return Run("NwOrd25", Args(conn, dirHandle, path), [&](World& w) -> NWRC {
        Server* s = nullptr;
        Connection* c = nullptr;
        if (NWRC rc = ServerOf(w, conn, &s, &c)) return rc;
        std::string local, trusteePath;
        if (NWRC rc = VolumePath(w, *s, path, &local, &trusteePath)) return rc;
        // The volume root is refused, since its trustee path has no '/'. Erase rights may come
        // from the folder or any folder above it.
        if (!IsFolder(local) || trusteePath.find('/') == std::string::npos) return kBadPath;
        if (!(EffectiveRights(*s, *c, trusteePath) & kRightErase)) return kNoRights;
        std::error_code ec;
        // An error while checking is also reported as kNotEmpty.
        if (!fs::is_empty(local, ec)) return kNotEmpty;
        fs::remove(local, ec);
        if (ec) return kBadPath;
        // Assignments on exactly this path are dropped and the store is saved.
        auto& t = s->trustees;
        t.erase(std::remove_if(t.begin(), t.end(),
                               [&](const Trustee& x) { return EqualNoCase(x.path, trusteePath); }),
                t.end());
        return Saved(w);
    });
}

NW_EXPORT NwOrd27_t NwOrd27;
NWRC NwOrd27(uint32_t conn, uint8_t dirHandle, const char* path, uint32_t trusteeId,
             uint8_t rights) {
    // The path must be an existing folder, the volume root included. The trustee id arrives in
    // interface byte order and may belong to any bindery object. Besides the supervisor, only a
    // connection holding right bit 0x20 on the path may assign rights.
    return Run("NwOrd27", Args(conn, dirHandle, path, trusteeId, rights), [&](World& w) -> NWRC {
        Server* s = nullptr;
        Connection* c = nullptr;
        if (NWRC rc = ServerOf(w, conn, &s, &c)) return rc;
        std::string local, trusteePath;
        if (NWRC rc = VolumePath(w, *s, path, &local, &trusteePath)) return rc;
        if (!IsFolder(local)) return kBadPath;
        if (!s->Find(IdIn(trusteeId))) return NW_ERR_NO_SUCH_OBJECT;
        if (!IsSupervisor(*c) && !(EffectiveRights(*s, *c, trusteePath) & 0x20)) return kNoRights;
        // An existing assignment for the same id and path has its rights replaced, not ORed;
        // otherwise a new one is appended, with the path spelled as on disk.
        for (auto& t : s->trustees)
            if (t.id == IdIn(trusteeId) && EqualNoCase(t.path, trusteePath)) {
                t.rights = rights;
                return Saved(w);
            }
        s->trustees.push_back({IdIn(trusteeId), rights, trusteePath});
        return Saved(w);
    });
}

namespace {
// A network path ("\\FS\VOL\a\b" or "FS\VOL\a\b", either slash) on an attached
// server: the local file, the server, the connection and the trustee path.
NWRC MapNetworkPath(World& w, const char* networkPath, std::string* local, Server** server,
                    Connection** connection, std::string* trusteePath) {
    // Up to two leading separators are dropped, so "\\FS1\SYS" and "FS1/SYS" both work; a third
    // would make an empty part and fail. At least a server and a volume are needed. The server
    // must be attached through a kind '3' connection, and the remaining parts go through
    // LocalPath.
    if (!networkPath) return kBadPath;
    const std::string text = networkPath;
    size_t lead = 0;
    while (lead < text.size() && lead < 2 && (text[lead] == '\\' || text[lead] == '/')) ++lead;
    std::vector<std::string> parts;
    if (!SplitPath(text.substr(lead), &parts) || parts.size() < 2) return kBadPath;
    Connection* c = w.FindAttached(parts[0]);
    if (!c) return kNotAttached;
    Server* s = w.FindServer(c->server);
    const std::string folder = s ? w.VolumeFolder(s->name, parts[1]) : "";
    if (folder.empty()) return kNoVolume;
    std::string relative = Upper(fs::path(folder).filename().string());
    *local = LocalPath(folder, std::vector<std::string>(parts.begin() + 2, parts.end()), &relative);
    if (server) *server = s;
    if (connection) *connection = c;
    if (trusteePath) *trusteePath = relative;
    return 0;
}
}  // namespace

NW_EXPORT NwMapPath_t nwsim_map_path;
NWRC nwsim_map_path(const char* networkPath, char* out, uint32_t size) {
    return Run("nwsim_map_path", Args(networkPath), [&](World& w) -> NWRC {
        std::string local;
        if (NWRC rc = MapNetworkPath(w, networkPath, &local, nullptr, nullptr, nullptr)) return rc;
        // out must hold the whole path plus the terminator; a path that does not fit gives
        // kBadPath instead of being truncated.
        if (!out || local.size() + 1 > size) return kBadPath;
        Copy(out, size, local);
        return 0;
    });
}

NW_EXPORT NwAccessPath_t nwsim_access;
// The file or folder must exist. Reading needs no rights, but write mode needs bit 0x02 among the
// effective rights on the trustee path.
NWRC nwsim_access(const char* networkPath, uint32_t mode) {
    return Run("nwsim_access", Args(networkPath, mode), [&](World& w) -> NWRC {
        std::string local, trusteePath;
        Server* s = nullptr;
        Connection* c = nullptr;
        if (NWRC rc = MapNetworkPath(w, networkPath, &local, &s, &c, &trusteePath)) return rc;
        std::error_code ec;
        if (!fs::exists(local, ec)) return kBadPath;
        if (mode & NW_ACCESS_WRITE) {
            constexpr uint8_t kRightWrite = 0x02;
            if (!(EffectiveRights(*s, *c, trusteePath) & kRightWrite)) return kNoRights;
        }
        return 0;
    });
}

// Re-reads the store (a test changed it mid-run).
NW_EXPORT void nwsim_reload(void);
// Only raises the flag; the next export reloads through CurrentWorld. Contexts, buffers and scans
// live outside World and survive the reload. This call is neither faulted nor logged.
void nwsim_reload(void) {
    std::lock_guard guard(g_lock);
    g_reload = true;
}

// --- Directory contexts and browsing ---------------------------------------------------

NW_EXPORT NwOrd16_t NwOrd16;
// The new context takes the tree of the current directory login, or no tree when there is none, so
// tree calls on it fail until NwOrd38 sets one.
NWRC NwOrd16(uint32_t* context) {
    return Run("NwOrd16", "", [&](World& w) -> NWRC {
        if (!context) return kDsBadHandle;
        Context c;
        if (!w.dirLogins.empty()) c.tree = w.dirLogins[0].first;
        const uint32_t handle = g_nextHandle++;
        g_contexts[handle] = c;
        *context = handle;
        return 0;
    });
}

NW_EXPORT NwOrd42_t NwOrd42;
// Frees the context only; buffers and scans used with it stay allocated.
NWRC NwOrd42(uint32_t context) {
    return Run("NwOrd42", Args(context),
               [&](World&) -> NWRC { return g_contexts.erase(context) ? 0 : kDsBadHandle; });
}

NW_EXPORT NwOrd37_t NwOrd37;
// value must be large enough for the key: 4 bytes for flags, NW_MAX_DN for the name context and
// NW_MAX_TREE_NAME for the tree. An unknown key gives kDsBadHandle.
NWRC NwOrd37(uint32_t context, uint32_t key, void* value) {
    return Run("NwOrd37", Args(context, key), [&](World&) -> NWRC {
        auto it = g_contexts.find(context);
        if (it == g_contexts.end() || !value) return kDsBadHandle;
        switch (key) {
            case NW_CTX_FLAGS:
                std::memcpy(value, &it->second.flags, sizeof(uint32_t));
                return 0;
            case NW_CTX_NAME_CONTEXT:
                Copy(static_cast<char*>(value), NW_MAX_DN, it->second.nameContext);
                return 0;
            case NW_CTX_TREE_NAME:
                Copy(static_cast<char*>(value), NW_MAX_TREE_NAME, it->second.tree);
                return 0;
            default:
                return kDsBadHandle;
        }
    });
}

NW_EXPORT NwOrd38_t NwOrd38;
NWRC NwOrd38(uint32_t context, uint32_t key, const void* value) {
    // For the flags key, value points to a number, so only text keys log their text; the others
    // log an empty quoted string.
    const std::string shown = key == NW_CTX_FLAGS || !value ? "" : static_cast<const char*>(value);
    return Run("NwOrd38", Args(context, key, shown.c_str()), [&](World& w) -> NWRC {
        auto it = g_contexts.find(context);
        if (it == g_contexts.end() || !value) return kDsBadHandle;
        switch (key) {
            case NW_CTX_FLAGS:
                std::memcpy(&it->second.flags, value, sizeof(uint32_t));
                return 0;
            case NW_CTX_NAME_CONTEXT: {
                // Syntax only: the context need not name an existing container.
                std::string text(static_cast<const char*>(value),
                                 strnlen(static_cast<const char*>(value), NW_MAX_DN));
                if (text.size() > kMaxDn) return kDsTooLong;
                if (IsRoot(text))
                    text = "[Root]";
                else if (NWRC rc = CheckDn(text))
                    return rc;
                it->second.nameContext = text;
                return 0;
            }
            case NW_CTX_TREE_NAME: {
                // A padded name is accepted, and the tree's stored spelling, without padding, is
                // what the context keeps.
                const Tree* t = w.FindTree(static_cast<const char*>(value));
                if (!t) return kDsNoObject;
                it->second.tree = t->name;
                return 0;
            }
            default:
                return kDsBadHandle;
        }
    });
}

NW_EXPORT NwOrd39_t NwOrd39;
// Returns the user of the first directory login on the context's tree, or kDsNoObject when there
// is none.
NWRC NwOrd39(uint32_t context, char* userName) {
    return Run("NwOrd39", Args(context), [&](World& w) -> NWRC {
        auto it = g_contexts.find(context);
        if (it == g_contexts.end()) return kDsBadHandle;
        for (const auto& [tree, user] : w.dirLogins)
            if (EqualNoCase(tree, it->second.tree)) {
                Copy(userName, NW_MAX_DN, user);
                return 0;
            }
        return kDsNoObject;
    });
}

NW_EXPORT NwOrd40_t NwOrd40;
NWRC NwOrd40(uint32_t context, const char* name, uint32_t zero1, uint8_t zero2, void* zero3,
             int32_t* iteration, void* reserved) {
    (void)zero3;
    (void)reserved;
    // Only checks that the name resolves to some object, then sets *iteration to -1. The zero
    // arguments are only logged.
    return Run("NwOrd40", Args(context, name, zero1, zero2), [&](World& w) -> NWRC {
        Context* c = nullptr;
        Tree* t = nullptr;
        if (NWRC rc = TreeOf(w, context, &c, &t)) return rc;
        DirObject* o = nullptr;
        if (NWRC rc = FindDir(*t, *c, name, "", &o)) return rc;
        if (iteration) *iteration = -1;
        return 0;
    });
}

NW_EXPORT NwOrd41_t NwOrd41;
NWRC NwOrd41(uint32_t context, const char* subject, const char* object, const char* attribute,
             uint32_t* rights) {
    // With [Entry Rights], entry masks are used; any other attribute name uses the attribute
    // masks, whichever attribute it names. An unknown subject simply matches nothing, giving 0 and
    // success.
    return Run("NwOrd41", Args(context, subject, object, attribute), [&](World& w) -> NWRC {
        Context* c = nullptr;
        Tree* t = nullptr;
        if (NWRC rc = TreeOf(w, context, &c, &t)) return rc;
        DirObject* o = nullptr;
        if (NWRC rc = FindDir(*t, *c, object, "", &o)) return rc;
        if (!subject || !attribute) return kDsBadName;
        const std::string who = FullName(*c, subject);
        const bool entry = EqualNoCase(attribute, "[Entry Rights]");
        // Rights flow down: a right on a container holds for everything below it.
        uint32_t mask = 0;
        // Walks from the object up through each parent to a top-level name, stopping at "", so an
        // entry on [Root] itself is never matched. Entry 0x1 on SALES.ACME and 0x4 on ACME give
        // 0x5 for PS1.SALES.ACME.
        for (std::string at = o->dn; !at.empty(); at = Parent(at))
            for (const auto& r : t->rights)
                if (EqualNoCase(r.object, at) && EqualNoCase(r.subject, who))
                    mask |= entry ? r.entry : r.attributes;
        if (rights) *rights = mask;
        return 0;
    });
}

NW_EXPORT NwOrd44_t NwOrd44;
NWRC NwOrd44(uint32_t size, uint32_t* buffer) {
    return Run("NwOrd44", Args(size), [&](World&) -> NWRC {
        // The minimum is 64 bytes, one result; a size of 1000 holds 15 names.
        if (!buffer || size < 64) return kDsBadHandle;
        const uint32_t handle = g_nextHandle++;
        g_buffers[handle].size = size;
        *buffer = handle;
        return 0;
    });
}

NW_EXPORT NwOrd45_t NwOrd45;
NWRC NwOrd45(uint32_t buffer) {
    return Run("NwOrd45", Args(buffer),
               [&](World&) -> NWRC { return g_buffers.erase(buffer) ? 0 : kDsBadHandle; });
}

NW_EXPORT NwOrd46_t NwOrd46;
NWRC NwOrd46(uint32_t context, const char* container, const char* className, const char* filter,
             int32_t* iteration, uint32_t buffer) {
    // Lists the direct children of a container, optionally filtered by class and by a leaf-name
    // pattern.
    return Run("NwOrd46", Args(context, container, className, filter, iteration ? *iteration : 0),
               [&](World& w) -> NWRC {
                   Context* c = nullptr;
                   Tree* t = nullptr;
                   if (NWRC rc = TreeOf(w, context, &c, &t)) return rc;
                   auto b = g_buffers.find(buffer);
                   if (b == g_buffers.end() || !iteration) return kDsBadHandle;
                   std::string parent;
                   // "[Root]" fails this test and takes neither branch, leaving parent "", so the
                   // top-level objects are listed.
                   if (container && !IsRoot(container)) {
                       parent = FullName(*c, container);
                       if (NWRC rc = CheckDn(parent)) return rc;
                       const DirObject* o = t->Find(parent);
                       if (!o) return kDsNoObject;
                       parent = o->dn;
                   } else if (!container || !*container) {
                       parent = FullName(*c, "");
                       if (!parent.empty() && !t->Find(parent)) return kDsNoObject;
                   }
                   std::vector<const DirObject*> children;
                   for (const auto& o : t->objects) {
                       if (!EqualNoCase(Parent(o.dn), parent)) continue;
                       if (className && *className && !EqualNoCase(o.className, className))
                           continue;
                       if (filter && *filter && !MatchPattern(filter, Leaf(o.dn))) continue;
                       children.push_back(&o);
                   }
                   // One buffer holds size/64 names.
                   const size_t capacity = b->second.size / 64;
                   // A negative *iteration starts at 0. Each call replaces the buffer's contents
                   // and rewinds its reader. *iteration comes back as the index of the next child,
                   // or -1 when all are listed: 40 children with 20 per buffer give iteration 20,
                   // then -1. Children are taken in store order, so a change between calls shifts
                   // the positions.
                   size_t start = *iteration < 0 ? 0 : static_cast<size_t>(*iteration);
                   b->second.items.clear();
                   b->second.next = 0;
                   size_t i = start;
                   for (; i < children.size() && b->second.items.size() < capacity; ++i)
                       b->second.items.emplace_back(Leaf(children[i]->dn), children[i]->className);
                   *iteration = i < children.size() ? static_cast<int32_t>(i) : -1;
                   return 0;
               });
}

NW_EXPORT NwOrd47_t NwOrd47;
// Counts the items of the last fill, whether or not they have been read.
NWRC NwOrd47(uint32_t context, uint32_t buffer, uint32_t* count) {
    return Run("NwOrd47", Args(context, buffer), [&](World&) -> NWRC {
        auto b = g_buffers.find(buffer);
        if (b == g_buffers.end() || !g_contexts.count(context)) return kDsBadHandle;
        if (count) *count = static_cast<uint32_t>(b->second.items.size());
        return 0;
    });
}

NW_EXPORT NwOrd48_t NwOrd48;
NWRC NwOrd48(uint32_t context, uint32_t buffer, char* name, uint32_t* attributeCount,
             char* className) {
    // Hands out the next item, or kDsNoObject past the end. *attributeCount is always 0.
    return Run("NwOrd48", Args(context, buffer), [&](World&) -> NWRC {
        auto b = g_buffers.find(buffer);
        if (b == g_buffers.end() || !g_contexts.count(context)) return kDsBadHandle;
        if (b->second.next >= b->second.items.size()) return kDsNoObject;
        const auto& item = b->second.items[b->second.next++];
        Copy(name, NW_MAX_RESULT_NAME, item.first);
        if (attributeCount) *attributeCount = 0;
        Copy(className, NW_MAX_CLASS_NAME, item.second);
        return 0;
    });
}

// --- Print-services objects and attributes ------------------------------------------------

NW_EXPORT NwOrd49_t NwOrd49;
NWRC NwOrd49(uint32_t mode, uint32_t contextOrConn, const char* name) {
    return Run("NwOrd49", Args(mode, contextOrConn, name), [&](World& w) -> NWRC {
        // In bindery mode, contextOrConn is a connection, and the print server gets empty PS_USERS
        // and PS_OPERATORS sets.
        if (mode == NW_PS_BINDERY) {
            Server* s = nullptr;
            if (NWRC rc = ServerOf(w, contextOrConn, &s)) return rc;
            if (!ValidBinderyName(name)) return NW_ERR_BAD_NAME;
            if (s->Find(name, kPrintServer)) return NW_ERR_OBJECT_EXISTS;
            BinderyObject& o = s->Add(name, kPrintServer);
            AddSetProperty(o, "PS_USERS");
            AddSetProperty(o, "PS_OPERATORS");
            return Saved(w);
        }
        // Otherwise contextOrConn is a context, and a directory Print Server is created with no
        // password under an existing parent.
        Context* c = nullptr;
        Tree* t = nullptr;
        if (NWRC rc = TreeOf(w, contextOrConn, &c, &t)) return rc;
        if (!name) return kDsBadName;
        if (NWRC rc = CreateDir(*t, FullName(*c, name), "Print Server", nullptr)) return rc;
        return Saved(w);
    });
}

NW_EXPORT NwOrd50_t NwOrd50;
NWRC NwOrd50(uint32_t mode, uint32_t context, const char* container, const char* name,
             uint16_t* value) {
    (void)value;  // left as the caller set it
    // mode is only logged. With a container, the name is placed directly under that container as
    // resolved through the context; without one, the name itself is resolved through the context.
    return Run("NwOrd50", Args(mode, context, container, name), [&](World& w) -> NWRC {
        Context* c = nullptr;
        Tree* t = nullptr;
        if (NWRC rc = TreeOf(w, context, &c, &t)) return rc;
        if (!name) return kDsBadName;
        std::string full = FullName(*c, name);
        if (container && *container) full = std::string(name) + "." + FullName(*c, container);
        if (NWRC rc = CreateDir(*t, full, "Printer", nullptr)) return rc;
        return Saved(w);
    });
}

NW_EXPORT NwOrd51_t NwOrd51;
NWRC NwOrd51(uint32_t mode, uint32_t context, const char* queue, const char* volume) {
    // mode is only logged. The queue object takes its host server and volume from the Volume
    // object.
    return Run("NwOrd51", Args(mode, context, queue, volume), [&](World& w) -> NWRC {
        Context* c = nullptr;
        Tree* t = nullptr;
        if (NWRC rc = TreeOf(w, context, &c, &t)) return rc;
        DirObject* vol = nullptr;
        if (NWRC rc = FindDir(*t, *c, volume, "Volume", &vol)) return rc;
        // The copies are taken before CreateDir because pushing to t.objects can move the vector
        // and leave vol dangling.
        const std::string host = vol->host, volumeName = vol->volume;
        if (!queue) return kDsBadName;
        DirObject* q = nullptr;
        const std::string full = FullName(*c, queue);
        if (NWRC rc = CreateDir(*t, full, "Queue", &q)) return rc;
        q->host = host;
        q->volume = volumeName;
        // A host with bindery emulation shows the queue in its bindery too.
        Server* s = w.FindServer(host);
        const std::string leaf = Leaf(full);
        // An existing bindery queue with the leaf name is reused, and CreateBinderyQueue's result
        // is ignored. Queue Q1.SALES.ACME on volume SYS of FS1 gives bindery queue Q1, with a
        // Q_DIRECTORY under SYS:SYSTEM, and the value FS1\Q1.
        if (s && s->binderyEmulation && ValidBinderyName(leaf.c_str())) {
            if (!s->Find(leaf, kQueue))
                CreateBinderyQueue(*s, leaf, volumeName + ":SYSTEM", nullptr);
            t->values.push_back({full, NW_PS_ATTR_BINDERY_QUEUE, s->name + "\\" + leaf, 0, 0});
        }
        return Saved(w);
    });
}

NW_EXPORT NwOrd58_t NwOrd58;
NWRC NwOrd58(uint32_t mode, uint32_t context, const char* name) {
    // In directory mode any failure to resolve, including a bad name, reports
    // NW_PS_ERR_NO_PRINT_SERVER, and a custom print server reports NW_PS_ERR_NOT_STANDARD.
    return Run("NwOrd58", Args(mode, context, name), [&](World& w) -> NWRC {
        if (mode == NW_PS_BINDERY) {
            Server* s = nullptr;
            if (NWRC rc = ServerOf(w, context, &s)) return rc;
            return name && s->Find(name, kPrintServer) ? 0 : NW_PS_ERR_NO_PRINT_SERVER;
        }
        Context* c = nullptr;
        Tree* t = nullptr;
        if (NWRC rc = TreeOf(w, context, &c, &t)) return rc;
        DirObject* o = nullptr;
        if (FindDir(*t, *c, name, "Print Server", &o) != 0) return NW_PS_ERR_NO_PRINT_SERVER;
        return o->custom ? NW_PS_ERR_NOT_STANDARD : 0;
    });
}

NW_EXPORT NwOrd59_t NwOrd59;
NWRC NwOrd59(uint32_t mode, uint32_t context, const char* name) {
    return Run("NwOrd59", Args(mode, context, name), [&](World& w) -> NWRC {
        if (mode == NW_PS_BINDERY) {
            Server* s = nullptr;
            if (NWRC rc = ServerOf(w, context, &s)) return rc;
            const BinderyObject* o = name ? s->Find(name, kPrintServer) : nullptr;
            if (!o) return NW_PS_ERR_NO_PRINT_SERVER;
            s->Remove(o->id);
            return Saved(w);
        }
        Context* c = nullptr;
        Tree* t = nullptr;
        if (NWRC rc = TreeOf(w, context, &c, &t)) return rc;
        DirObject* o = nullptr;
        // Removes the object and every value held by it or naming it, such as printers'
        // attribute-22 values. Objects below it and rights entries stay.
        if (FindDir(*t, *c, name, "Print Server", &o) != 0) return NW_PS_ERR_NO_PRINT_SERVER;
        const std::string dn = o->dn;
        auto& v = t->values;
        v.erase(std::remove_if(v.begin(), v.end(),
                               [&](const DirValue& x) {
                                   return EqualNoCase(x.object, dn) || EqualNoCase(x.name, dn);
                               }),
                v.end());
        t->objects.erase(std::remove_if(t->objects.begin(), t->objects.end(),
                                        [&](const DirObject& x) { return EqualNoCase(x.dn, dn); }),
                         t->objects.end());
        return Saved(w);
    });
}

NW_EXPORT NwOrd52_t NwOrd52;
NWRC NwOrd52(uint32_t mode, uint32_t context, const char* server, uint32_t attribute,
             uint32_t* scan, NwPsValue* value) {
    // mode is only logged; the lookup always goes through the context's tree.
    return Run("NwOrd52", Args(mode, context, server, attribute), [&](World& w) -> NWRC {
        Context* c = nullptr;
        Tree* t = nullptr;
        if (NWRC rc = TreeOf(w, context, &c, &t)) return rc;
        DirObject* o = nullptr;
        if (FindDir(*t, *c, server, "Print Server", &o) != 0) return NW_PS_ERR_NO_PRINT_SERVER;
        return FirstValue(ValuesOf(*t, *c, *o, attribute), scan, value);
    });
}

NW_EXPORT NwOrd53_t NwOrd53;
NWRC NwOrd53(uint32_t scan, const char* server, NwPsValue* value) {
    // server is only logged; the scan handle alone decides what comes next.
    return Run("NwOrd53", Args(scan, server),
               [&](World&) -> NWRC { return NextValue(scan, value); });
}

NW_EXPORT NwOrd54_t NwOrd54;
NWRC NwOrd54(uint32_t scan) {
    return Run("NwOrd54", Args(scan), [&](World&) -> NWRC { return EndScan(scan); });
}

NW_EXPORT NwOrd55_t NwOrd55;
NWRC NwOrd55(uint32_t mode, uint32_t context, const char* server, const char* printer,
             uint32_t attribute, uint32_t* scan, NwPsValue* value) {
    // mode is only logged. The printer must resolve to a Printer object.
    return Run("NwOrd55", Args(mode, context, server, printer, attribute), [&](World& w) -> NWRC {
        Context* c = nullptr;
        Tree* t = nullptr;
        if (NWRC rc = TreeOf(w, context, &c, &t)) return rc;
        DirObject* o = nullptr;
        if (NWRC rc = FindDir(*t, *c, printer, "Printer", &o)) return rc;
        auto values = ValuesOf(*t, *c, *o, attribute);
        // Stored values come back as shown names, so both they and server go through FullName
        // before comparing. Under SALES.ACME, value "PS1" and server "PS1" both become
        // "PS1.SALES.ACME".
        if (attribute == NW_PS_ATTR_PRINT_SERVER && server && *server) {
            const std::string ps = FullName(*c, server);
            std::erase_if(
                values, [&](const NwPsValue& v) { return !EqualNoCase(FullName(*c, v.name), ps); });
        }
        return FirstValue(std::move(values), scan, value);
    });
}

NW_EXPORT NwOrd56_t NwOrd56;
NWRC NwOrd56(uint32_t scan, const char* printer, NwPsValue* value) {
    return Run("NwOrd56", Args(scan, printer),
               [&](World&) -> NWRC { return NextValue(scan, value); });
}

NW_EXPORT NwOrd57_t NwOrd57;
NWRC NwOrd57(uint32_t scan) {
    return Run("NwOrd57", Args(scan), [&](World&) -> NWRC { return EndScan(scan); });
}

namespace {
// Adding requires the value to name a Print Server for attribute 22, or a Queue otherwise.
// Removing also accepts a name that resolves to nothing and matches it by its full form. Values
// are stored under the target's full dn.
NWRC ChangePrinterValue(World& w, bool add, uint32_t context, const char* printer,
                        uint32_t attribute, const NwPsValue* value) {
    Context* c = nullptr;
    Tree* t = nullptr;
    if (NWRC rc = TreeOf(w, context, &c, &t)) return rc;
    DirObject* o = nullptr;
    if (NWRC rc = FindDir(*t, *c, printer, "Printer", &o)) return rc;
    if (!value) return kDsWrongValue;
    const std::string name(value->name, strnlen(value->name, sizeof value->name));
    // Values name objects: a print server for 22, queues for 4 and 26.
    const char* wantedClass = attribute == NW_PS_ATTR_PRINT_SERVER ? "Print Server" : "Queue";
    DirObject* target = nullptr;
    if (FindDir(*t, *c, name.c_str(), wantedClass, &target) != 0) {
        if (add) return kDsWrongValue;
    }
    const std::string full = target ? target->dn : FullName(*c, name);
    auto& v = t->values;
    auto same = [&](const DirValue& x) {
        return x.attribute == attribute && EqualNoCase(x.object, o->dn) &&
               EqualNoCase(x.name, full);
    };
    // Adding a value already present succeeds without a change. The default-queue attribute holds
    // at most one value, so a second, different one gives kDsExists. Removing an absent value
    // gives NW_PS_ERR_NO_MORE_VALUES.
    const bool present = std::any_of(v.begin(), v.end(), same);
    if (add) {
        if (present) return 0;
        if (attribute == NW_PS_ATTR_DEFAULT_QUEUE &&
            std::any_of(v.begin(), v.end(), [&](const DirValue& x) {
                return x.attribute == attribute && EqualNoCase(x.object, o->dn);
            }))
            return kDsExists;
        v.push_back({o->dn, attribute, full, value->number, value->extra});
    } else {
        if (!present) return NW_PS_ERR_NO_MORE_VALUES;
        v.erase(std::remove_if(v.begin(), v.end(), same), v.end());
    }
    return Saved(w);
}
}  // namespace

NW_EXPORT NwOrd60_t NwOrd60;
NWRC NwOrd60(uint32_t mode, uint32_t context, const char* server, const char* printer,
             uint32_t attribute, const NwPsValue* value) {
    // mode and server are only logged.
    return Run("NwOrd60",
               Args(mode, context, server, printer, attribute, value ? value->name : nullptr),
               [&](World& w) -> NWRC {
                   return ChangePrinterValue(w, true, context, printer, attribute, value);
               });
}

NW_EXPORT NwOrd61_t NwOrd61;
NWRC NwOrd61(uint32_t mode, uint32_t context, const char* server, const char* printer,
             uint32_t attribute, const NwPsValue* value) {
    // mode and server are only logged.
    return Run("NwOrd61",
               Args(mode, context, server, printer, attribute, value ? value->name : nullptr),
               [&](World& w) -> NWRC {
                   return ChangePrinterValue(w, false, context, printer, attribute, value);
               });
}

NW_EXPORT NwOrd62_t NwOrd62;
NWRC NwOrd62(uint32_t mode, uint32_t contextOrConn, const char* queue, uint32_t attribute,
             const NwPsValue* value) {
    return Run(
        "NwOrd62", Args(mode, contextOrConn, queue, attribute, value ? value->name : nullptr),
        [&](World& w) -> NWRC {
            if (!value) return kDsWrongValue;
            const std::string name(value->name, strnlen(value->name, sizeof value->name));
            // In bindery mode, only the queue-servers attribute is accepted; it adds the print
            // server's id to the queue's Q_SERVERS set, and a repeat gives NW_ERR_ALREADY_MEMBER.
            if (mode == NW_PS_BINDERY) {
                Server* s = nullptr;
                if (NWRC rc = ServerOf(w, contextOrConn, &s)) return rc;
                BinderyObject* q = queue ? s->Find(queue, kQueue) : nullptr;
                if (!q) return NW_ERR_NO_SUCH_OBJECT;
                if (attribute != NW_PS_ATTR_QUEUE_SERVERS) return kWrongKind;
                const BinderyObject* ps = s->Find(name, kPrintServer);
                if (!ps) return NW_ERR_NO_SUCH_OBJECT;
                Property* p = q->FindProperty("Q_SERVERS");
                if (!p) return kNoProperty;
                if (std::find(p->members.begin(), p->members.end(), ps->id) != p->members.end())
                    return NW_ERR_ALREADY_MEMBER;
                p->members.push_back(ps->id);
                return Saved(w);
            }
            Context* c = nullptr;
            Tree* t = nullptr;
            if (NWRC rc = TreeOf(w, contextOrConn, &c, &t)) return rc;
            DirObject* q = nullptr;
            if (NWRC rc = FindDir(*t, *c, queue, "Queue", &q)) return rc;
            DirObject* subject = nullptr;
            // Queue servers must be Print Server objects, while queue access accepts any object.
            if (attribute == NW_PS_ATTR_QUEUE_SERVERS) {
                if (FindDir(*t, *c, name.c_str(), "Print Server", &subject) != 0)
                    return kDsWrongValue;
            } else if (attribute == NW_PS_ATTR_QUEUE_ACCESS) {
                if (FindDir(*t, *c, name.c_str(), "", &subject) != 0) return kDsWrongValue;
            } else {
                return kDsWrongValue;
            }
            // A value already present succeeds without saving. A new one stores the subject's full
            // dn along with the caller's number and extra.
            for (const auto& v : t->values)
                if (v.attribute == attribute && EqualNoCase(v.object, q->dn) &&
                    EqualNoCase(v.name, subject->dn))
                    return 0;
            t->values.push_back({q->dn, attribute, subject->dn, value->number, value->extra});
            return Saved(w);
        });
}

NW_EXPORT NwOrd63_t NwOrd63;
NWRC NwOrd63(uint32_t mode, uint32_t context, const char* queue, uint32_t attribute, void* reserved,
             NwPsValue* value) {
    (void)reserved;
    // Returns only the first value and opens no scan; an empty attribute gives
    // NW_PS_ERR_NO_MORE_VALUES.
    return Run("NwOrd63", Args(mode, context, queue, attribute), [&](World& w) -> NWRC {
        Context* c = nullptr;
        Tree* t = nullptr;
        if (NWRC rc = TreeOf(w, context, &c, &t)) return rc;
        DirObject* q = nullptr;
        if (NWRC rc = FindDir(*t, *c, queue, "Queue", &q)) return rc;
        return FirstValue(ValuesOf(*t, *c, *q, attribute), nullptr, value);
    });
}

NW_EXPORT NwOrd66_t NwOrd66;
NWRC NwOrd66(uint32_t context, uint32_t zero, const char* server, const char* oldPassword,
             const char* newPassword) {
    // No connection or user bypasses the old-password check here. zero is only logged. An empty
    // new password clears the stored one.
    return Run("NwOrd66", Args(context, zero, server), [&](World& w) -> NWRC {
        Context* c = nullptr;
        Tree* t = nullptr;
        if (NWRC rc = TreeOf(w, context, &c, &t)) return rc;
        DirObject* o = nullptr;
        if (NWRC rc = FindDir(*t, *c, server, "Print Server", &o)) return rc;
        if (!CheckPassword(o->password, oldPassword ? oldPassword : "")) return NW_DS_ERR_NO_ACCESS;
        o->password = MakePasswordDigest(newPassword ? newPassword : "");
        return Saved(w);
    });
}

NW_EXPORT NwOrd67_t NwOrd67;
NWRC NwOrd67(uint32_t context, const char* server, const char* password, uint32_t zero) {
    // Checks the password without changing or saving anything. zero is only logged.
    return Run("NwOrd67", Args(context, server, zero), [&](World& w) -> NWRC {
        Context* c = nullptr;
        Tree* t = nullptr;
        if (NWRC rc = TreeOf(w, context, &c, &t)) return rc;
        DirObject* o = nullptr;
        if (NWRC rc = FindDir(*t, *c, server, "Print Server", &o)) return rc;
        return CheckPassword(o->password, password ? password : "") ? 0 : NW_DS_ERR_NO_ACCESS;
    });
}
