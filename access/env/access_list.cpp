#include "access/env/access_list.h"

#include <map>
#include <utility>

#include "access/discovery/match_wildcard.h"
#include "platform/registry/app_profile.h"

namespace {

std::string Field(const std::string& value, std::size_t max) {
    return value.substr(0, max);
}

std::string ReadCommunity(const std::string& section, const std::string& entry) {
    return GetProfileString(section.c_str(), entry.c_str(), kDefaultCommunity);
}

// The value "All" of a list: the names of entries 1 to n.
std::string AllOf(const std::vector<CAccessEntry>& entries) {
    std::string all;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (i > 1) all += ',';
        all += entries[i].m_strName;
    }
    return all;
}

// Name to communities, as the section holds them: of two entries of one name
// the later one's values are the ones written.
std::map<std::string, std::pair<std::string, std::string>> ValuesOf(
    const std::vector<CAccessEntry>& entries) {
    std::map<std::string, std::pair<std::string, std::string>> values;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string name = i == 0 ? std::string(kAccessDefaultName) : entries[i].m_strName;
        values[name] = {entries[i].m_strGetCommunity, entries[i].m_strSetCommunity};
    }
    return values;
}

}  // namespace

void CAccessList::Append(const std::string& name, const std::string& getCommunity,
                         const std::string& setCommunity) {
    m_entries.push_back({Field(name, kAccessNameMax), Field(getCommunity, kCommunityMax),
                         Field(setCommunity, kCommunityMax)});
}

void CAccessList::Load(const std::string& section, BOOL bForce) {
    if (section == m_strSection && !bForce) return;
    RemoveAll();
    m_strSection = section;

    const std::string def = kAccessDefaultName;
    Append(def, ReadCommunity(section, def + "Get"), ReadCommunity(section, def + "Set"));

    const std::string all = GetProfileString(section.c_str(), "All", "");
    if (!all.empty()) {
        // Every piece between commas is a name, an empty one included.
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = all.find(',', start);
            const std::string name = all.substr(start, comma - start);
            Append(name, ReadCommunity(section, name + "Get"),
                   ReadCommunity(section, name + "Set"));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    m_nDiscoveryPort =
        static_cast<int>(GetProfileInt(section.c_str(), "DiscoveryPort", kDefaultDiscoveryPort));
    m_stored = m_entries;
    m_nStoredPort = m_nDiscoveryPort;
}

void CAccessList::Save(const std::string& section) {
    const char* s = section.c_str();
    const bool loaded = section == m_strSection;
    const std::vector<CAccessEntry> none;
    const std::vector<CAccessEntry>& before = loaded ? m_stored : none;
    const auto was = ValuesOf(before);
    const auto now = ValuesOf(m_entries);

    // One transaction: a crash or a kill leaves the old list or the new one,
    // never a section without its "All". Only what the user changed is
    // written, so another window's change to other entries stands.
    CRegWriteBatch batch;
    for (const auto& [name, communities] : now) {
        const auto old = was.find(name);
        if (old != was.end() && old->second == communities) continue;
        WriteProfileString(s, (name + "Get").c_str(), communities.first.c_str());
        WriteProfileString(s, (name + "Set").c_str(), communities.second.c_str());
    }
    const std::string all = AllOf(m_entries);
    if (!loaded || all != AllOf(before)) WriteProfileString(s, "All", all.c_str());
    for (const auto& [name, communities] : was) {
        if (now.count(name)) continue;
        WriteProfileString(s, (name + "Get").c_str(), nullptr);
        WriteProfileString(s, (name + "Set").c_str(), nullptr);
    }
    if (!loaded || m_nDiscoveryPort != m_nStoredPort)
        WriteProfileInt(s, "DiscoveryPort", m_nDiscoveryPort);
    if (loaded) {
        m_stored = m_entries;
        m_nStoredPort = m_nDiscoveryPort;
    }
}

void CAccessList::GetCommunities(const std::string& address, std::string& getCommunity,
                                 std::string& setCommunity) const {
    const CAccessEntry* found = nullptr;
    for (std::size_t i = 1; i < m_entries.size() && !found; ++i)
        if (m_entries[i].m_strName == address) found = &m_entries[i];
    for (std::size_t i = 1; i < m_entries.size() && !found; ++i)
        if (MatchWildcard(address, m_entries[i].m_strName) == 0) found = &m_entries[i];
    if (!found && !m_entries.empty()) found = &m_entries[0];
    if (!found) {
        // Only after RemoveAll: nothing to copy.
        getCommunity.clear();
        setCommunity.clear();
        return;
    }
    getCommunity = found->m_strGetCommunity;
    setCommunity = found->m_strSetCommunity;
}

int CAccessList::SetEntry(const std::string& name, const std::string& getCommunity,
                          const std::string& setCommunity) {
    const std::string key = Field(name, kAccessNameMax);
    CAccessEntry* entry = nullptr;
    if (key == kAccessDefaultName && !m_entries.empty()) {
        entry = &m_entries[0];
    } else {
        for (std::size_t i = 1; i < m_entries.size() && !entry; ++i)
            if (m_entries[i].m_strName == key) entry = &m_entries[i];
    }
    if (!entry) {
        Append(key, getCommunity, setCommunity);
        return 0;
    }
    entry->m_strGetCommunity = Field(getCommunity, kCommunityMax);
    entry->m_strSetCommunity = Field(setCommunity, kCommunityMax);
    return 0;
}

int CAccessList::RemoveEntry(const std::string& name) {
    for (std::size_t i = 1; i < m_entries.size(); ++i) {
        if (m_entries[i].m_strName == name) {
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    return 0;
}

const char* CAccessList::GetEntryName(int nIndex) const {
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_entries.size()) return nullptr;
    return m_entries[static_cast<std::size_t>(nIndex)].m_strName.c_str();
}

void CAccessList::RemoveAll() {
    m_entries.clear();
}

const char* AccessSectionOf(DWORD viewType) {
    switch (viewType) {
        case 6:
            return kAccessSectionIp;
        case 7:
            return kAccessSectionNetWare;
        case 8:
            return kAccessSectionSerial;
        default:
            return nullptr;
    }
}
