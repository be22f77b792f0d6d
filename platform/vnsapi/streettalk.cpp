/*
 * Keeps a simulated StreetTalk directory (a login name, name entries with their members, and
 * faults) in the store file streettalk.txt inside a folder. Load reads that file into a Directory
 * and Save writes it back. StreetTalkBuilder fills a Directory through chained calls and saves it
 * with Write. SeedNamedStreetTalk uses the builder to write one fixed sample directory.
 */
#include "platform/vnsapi/streettalk.h"

#include <filesystem>

#include "platform/registry/user_file_writer.h"

namespace stsim {

using netsim::EqualNoCase;

// Needs exactly two '@' that split the name into three nonempty parts: "Admin@Sales@Acme" passes,
// while "A@@B", "@S@O", "A@B@" and "A@B@C@D" fail.
bool WellFormed(const std::string& name) {
    const auto first = name.find('@');
    if (first == std::string::npos || first == 0) return false;
    const auto second = name.find('@', first + 1);
    if (second == std::string::npos || second == first + 1 || second + 1 >= name.size())
        return false;
    return name.find('@', second + 1) == std::string::npos;
}

bool Directory::Load(const std::string& folder) {
    *this = Directory();
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return false;
    root = folder;
    for (const auto& f : netsim::ReadStoreFile(root + "/streettalk.txt")) {
        const std::string& tag = f[0];
        if (tag == "login" && f.size() >= 2) {
            login = f[1];
        } else if (tag == "name" && f.size() >= 5) {
            Entry e;
            e.nameClass = static_cast<NameClass>(netsim::ParseNumber(f[1]));
            e.password = f[2];
            e.description = f[3];
            e.name = f[4];
            entries.push_back(e);
        } else if (tag == "member" && f.size() >= 3) {
            // A member record only attaches to a name loaded before it (matched ignoring case).
            // Members of unknown names are dropped, which is why Save writes each entry's members
            // right after it.
            if (Entry* e = Find(f[1])) e->members.push_back(f[2]);
        } else if (tag == "fault" && f.size() >= 4) {
            faults.push_back({f[1], static_cast<int>(netsim::ParseNumber(f[2])),
                              static_cast<int32_t>(netsim::ParseNumber(f[3]))});
        }
    }
    return true;
}

bool Directory::Save() const {
    std::error_code ec;
    // Creates the folder first, with errors ignored, so a builder can write into a folder that
    // does not exist yet.
    std::filesystem::create_directories(root, ec);
    std::string out;
    if (!login.empty()) out += netsim::JoinTabs({"login", login});
    for (const auto& e : entries) {
        out += netsim::JoinTabs(
            {"name", std::to_string(e.nameClass), e.password, e.description, e.name});
        for (const auto& m : e.members) out += netsim::JoinTabs({"member", e.name, m});
    }
    for (const auto& f : faults)
        out += netsim::JoinTabs({"fault", f.call, std::to_string(f.k), std::to_string(f.code)});
    return WriteUserFile(root + "/streettalk.txt", out);
}

Entry* Directory::Find(const std::string& name) {
    // With duplicate names, the first one wins.
    for (auto& e : entries)
        if (EqualNoCase(e.name, name)) return &e;
    return nullptr;
}

StreetTalkBuilder& StreetTalkBuilder::login(const std::string& name) {
    m_dir.login = name;
    return *this;
}

StreetTalkBuilder& StreetTalkBuilder::user(const std::string& name, const std::string& password,
                                           const std::string& description) {
    // Only a digest of the password is stored, and Load reads that field back unchanged, so the
    // file never holds the plain password.
    m_dir.entries.push_back(
        {kUserName, name, description, netsim::MakePasswordDigest(password), {}});
    return *this;
}

StreetTalkBuilder& StreetTalkBuilder::list(const std::string& name,
                                           const std::vector<std::string>& members) {
    // A list has no description or password; its members are stored as given.
    m_dir.entries.push_back({kListName, name, "", "", members});
    return *this;
}

StreetTalkBuilder& StreetTalkBuilder::service(const std::string& name,
                                              const std::string& description) {
    m_dir.entries.push_back({kPrintService, name, description, "", {}});
    return *this;
}

StreetTalkBuilder& StreetTalkBuilder::other(const std::string& name,
                                            const std::string& description) {
    m_dir.entries.push_back({kOtherName, name, description, "", {}});
    return *this;
}

StreetTalkBuilder& StreetTalkBuilder::fault(const std::string& call, int k, int32_t code) {
    m_dir.faults.push_back({call, k, code});
    return *this;
}

bool StreetTalkBuilder::Write() {
    return m_dir.Save();
}

bool SeedNamedStreetTalk(const std::string& root) {
    // The login names a user that this chain also creates, and the list's only member is that same
    // user.
    return StreetTalkBuilder(root)
        .login("Admin@Sales@Acme")
        .user("Admin@Sales@Acme", "admin", "Sales administrator")
        .user("PrintSrv@Sales@Acme", "print", "Print server login")
        .user("Clerk@Sales@Acme", "clerk", "Sales clerk")
        .list("AdminList@Sales@Acme", {"Admin@Sales@Acme"})
        .service("Laser1@Sales@Acme", "Second floor laser")
        .service("Plotter@Sales@Acme", "Plotter by the door")
        .other("Fax@Sales@Acme", "Fax gateway")
        .Write();
}

}  // namespace stsim
