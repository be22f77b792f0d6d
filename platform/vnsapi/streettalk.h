#pragma once
// The simulated StreetTalk directory behind the stand-in VINES library, kept
// in <CORVANE_VNSSIM>/streettalk.txt: the workstation's VINES login, users
// (with salted password digests), lists and their members, print services and
// other names, and faults for the callers' failure paths. Names are
// item@group@org, compared ignoring case and given back in their stored case.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/nwapi/netsim_common.h"

namespace stsim {

// Classes of names; they match the listing modes of the directory assistance.
enum NameClass : uint16_t { kUserName = 0, kPrintService = 2, kListName = 3, kOtherName = 4 };

struct Entry {
    NameClass nameClass = kOtherName;
    std::string name;
    std::string description;
    std::string password;              // users: digest
    std::vector<std::string> members;  // lists
};

struct Directory {
    std::string root;
    std::string login;  // "" = nobody logged in
    std::vector<Entry> entries;
    std::vector<netsim::Fault> faults;

    bool Load(const std::string& folder);
    bool Save() const;
    Entry* Find(const std::string& name);
};

// A name of exactly three non-empty parts joined by '@'.
bool WellFormed(const std::string& name);

class StreetTalkBuilder {
public:
    explicit StreetTalkBuilder(const std::string& root) { m_dir.root = root; }
    StreetTalkBuilder& login(const std::string& name);
    StreetTalkBuilder& user(const std::string& name, const std::string& password = "",
                            const std::string& description = "");
    StreetTalkBuilder& list(const std::string& name, const std::vector<std::string>& members);
    StreetTalkBuilder& service(const std::string& name, const std::string& description = "");
    StreetTalkBuilder& other(const std::string& name, const std::string& description = "");
    StreetTalkBuilder& fault(const std::string& call, int k, int32_t code);
    Directory& directory() { return m_dir; }
    bool Write();

private:
    Directory m_dir;
};

// The StreetTalk part of the named worlds.
bool SeedNamedStreetTalk(const std::string& root);

}  // namespace stsim
