#include "access/env/access_list.h"

#include "access/discovery/match_wildcard.h"
#include "platform/registry/app_profile.h"

namespace {

std::string Field(const std::string& value, std::size_t max) {
    return value.substr(0, max);
}

std::string ReadCommunity(const std::string& section, const std::string& entry) {
    return GetProfileString(section.c_str(), entry.c_str(), kDefaultCommunity);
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
}

void CAccessList::Save(const std::string& section) {
    const char* s = section.c_str();
    WriteProfileString(s, nullptr, nullptr);
    std::string all;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const CAccessEntry& e = m_entries[i];
        const std::string name = i == 0 ? std::string(kAccessDefaultName) : e.m_strName;
        WriteProfileString(s, (name + "Get").c_str(), e.m_strGetCommunity.c_str());
        WriteProfileString(s, (name + "Set").c_str(), e.m_strSetCommunity.c_str());
        if (i == 0) continue;
        if (i > 1) all += ',';
        all += e.m_strName;
    }
    WriteProfileString(s, "All", all.c_str());
    WriteProfileInt(s, "DiscoveryPort", m_nDiscoveryPort);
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
