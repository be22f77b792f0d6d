#pragma once
// The device-access list of one protocol: which GET and SET communities to
// use for which print server, kept in a section of the application's profile
// (Access\IP, Access\NW, Access\COM). Entry 0 is always "<Default>"; entries
// 1 to n follow the order of the section's "All" value. An exact name wins
// over every pattern; among patterns the first in order wins. The section of
// Access\IP also carries the discovery port.
//
// Communities are stored as the device expects them (the registry file is
// private to the user); nothing here logs them.

#include <string>
#include <vector>

#include "platform/core/types.h"

constexpr const char* kAccessSectionIp = "Access\\IP";
constexpr const char* kAccessSectionNetWare = "Access\\NW";
constexpr const char* kAccessSectionSerial = "Access\\COM";
constexpr const char* kAccessDefaultName = "<Default>";
constexpr const char* kDefaultCommunity = "vorkat";
constexpr int kDefaultDiscoveryPort = 4201;

// The fields of an SNMP target that the list uses; the sizes are the target's.
constexpr std::size_t kAccessNameMax = 32;
constexpr std::size_t kCommunityMax = 31;

// The section of a view's protocol: Type 6, 7 or 8; null for any other.
const char* AccessSectionOf(DWORD viewType);

struct CAccessEntry {
    std::string m_strName;
    std::string m_strGetCommunity;
    std::string m_strSetCommunity;
};

class CAccessList {
public:
    CAccessList() = default;

    // Loads section unless it is the one loaded last and bForce is FALSE.
    void Load(const std::string& section, BOOL bForce);
    // Writes to the section what was changed since it was loaded: the
    // entries set, the values of removed entries deleted, and "All" as the
    // store holds it with the added names appended and the removed ones left
    // out; one transaction, and nothing at all when nothing changed. Into
    // another section than the one loaded, every entry is written.
    void Save(const std::string& section);

    void GetCommunities(const std::string& address, std::string& getCommunity,
                        std::string& setCommunity) const;
    // Names are compared ignoring letter case, as the store compares them.
    // Sets the entry of that name, appending one when there is none; "<Default>" is entry 0.
    int SetEntry(const std::string& name, const std::string& getCommunity,
                 const std::string& setCommunity);
    // Removes entry 1 to n of that name; entry 0 stays.
    int RemoveEntry(const std::string& name);
    // The index of the entry of that name, or -1.
    int FindEntry(const std::string& name) const;
    // The name of entry nIndex, or null past the end.
    const char* GetEntryName(int nIndex) const;
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    // Every entry, the default one included.
    void RemoveAll();

    int GetDiscoveryPort() const { return m_nDiscoveryPort; }
    void SetDiscoveryPort(int nPort) { m_nDiscoveryPort = nPort; }
    const std::string& GetSection() const { return m_strSection; }

private:
    CAccessEntry* Find(const std::string& name);
    void Append(const std::string& name, const std::string& getCommunity,
                const std::string& setCommunity);

    std::vector<CAccessEntry> m_entries;
    int m_nDiscoveryPort = kDefaultDiscoveryPort;
    std::string m_strSection;
    // As the section held them when loaded or last saved: what Save compares with.
    std::vector<CAccessEntry> m_stored;
    int m_nStoredPort = kDefaultDiscoveryPort;
};
