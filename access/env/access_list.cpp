/*
 * Holds one protocol's list in m_entries, with entry 0 as the default pair, and mirrors it to a
 * profile section. Load rebuilds the list from the section's default values, then from each name
 * in the comma-separated "All" value with that name's Get and Set values, and keeps a copy in
 * m_stored. Save compares m_entries with that copy, writes only the differences and merges "All"
 * with what the store holds now. GetCommunities picks an entry by exact name, then by the first
 * matching pattern, then entry 0.
 */
#include "access/env/access_list.h"

#include <map>
#include <set>
#include <utility>

#include "access/discovery/match_wildcard.h"
#include "platform/core/text_codec.h"
#include "platform/registry/app_profile.h"

namespace {

// Cuts a text to its first max characters and leaves a shorter one as it is, so a 40-character
// name keeps its first 32.
std::string Field(const std::string& value, std::size_t max) {
    return value.substr(0, max);
}

std::string ReadCommunity(const std::string& section, const std::string& entry) {
    return GetProfileString(section.c_str(), entry.c_str(), kDefaultCommunity);
}

// The store takes value names that differ only in letter case as one, so
// the list does too: hexadecimal digits name one address in either case.
std::string NameKey(const std::string& name) {
    return textcodec::FoldCase(name);
}

bool SameName(const std::string& a, const std::string& b) {
    return NameKey(a) == NameKey(b);
}

std::vector<std::string> SplitAll(const std::string& all) {
    // Every piece between commas is a name, an empty one included.
    std::vector<std::string> names;
    if (all.empty()) return names;
    // For "a,,b" this gives "a", "", "b", and a trailing comma adds a last empty name. The last
    // piece runs to the end because comma is npos there.
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = all.find(',', start);
        names.push_back(all.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return names;
}

// Puts one comma between names. An empty list gives an empty text, which SplitAll turns back into
// no names.
std::string JoinAll(const std::vector<std::string>& names) {
    std::string all;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) all += ',';
        all += names[i];
    }
    return all;
}

// The names of entries 1 to n.
std::vector<std::string> NamesOf(const std::vector<CAccessEntry>& entries) {
    std::vector<std::string> names;
    for (std::size_t i = 1; i < entries.size(); ++i) names.push_back(entries[i].m_strName);
    return names;
}

struct StoredEntry {
    std::string name;  // as the list spells it
    std::pair<std::string, std::string> communities;
};

// Folded name to communities, as the section holds them.
std::map<std::string, StoredEntry> ValuesOf(const std::vector<CAccessEntry>& entries) {
    std::map<std::string, StoredEntry> values;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Entry 0 is keyed by kAccessDefaultName whatever its own name, so its values sit under
        // "<Default>Get" and "<Default>Set", where Load reads them.
        const std::string name = i == 0 ? std::string(kAccessDefaultName) : entries[i].m_strName;
        values[NameKey(name)] = {name,
                                 {entries[i].m_strGetCommunity, entries[i].m_strSetCommunity}};
    }
    return values;
}

}  // namespace

void CAccessList::Append(const std::string& name, const std::string& getCommunity,
                         const std::string& setCommunity) {
    m_entries.push_back({Field(name, kAccessNameMax), Field(getCommunity, kCommunityMax),
                         Field(setCommunity, kCommunityMax)});
}

// Starts at 1, so the default entry is never returned.
CAccessEntry* CAccessList::Find(const std::string& name) {
    for (std::size_t i = 1; i < m_entries.size(); ++i)
        if (SameName(m_entries[i].m_strName, name)) return &m_entries[i];
    return nullptr;
}

void CAccessList::Load(const std::string& section, BOOL bForce) {
    // A skipped reload keeps unsaved edits and the m_stored copy as they are.
    if (section == m_strSection && !bForce) return;
    RemoveAll();
    m_strSection = section;

    const std::string def = kAccessDefaultName;
    Append(def, ReadCommunity(section, def + "Get"), ReadCommunity(section, def + "Set"));

    for (const std::string& name : SplitAll(GetProfileString(section.c_str(), "All", ""))) {
        // Twins by case share one pair of values: one entry.
        if (Find(Field(name, kAccessNameMax))) continue;
        Append(name, ReadCommunity(section, name + "Get"), ReadCommunity(section, name + "Set"));
    }
    // Read for every section. When the value is absent, the port is kDefaultDiscoveryPort.
    m_nDiscoveryPort =
        static_cast<int>(GetProfileInt(section.c_str(), "DiscoveryPort", kDefaultDiscoveryPort));
    // The copy that Save compares with, so saving right after a load writes no values.
    m_stored = m_entries;
    m_nStoredPort = m_nDiscoveryPort;
}

void CAccessList::Save(const std::string& section) {
    const char* s = section.c_str();
    // A save into another section compares with an empty list, so every entry, "All" and the port
    // are written there.
    const bool loaded = section == m_strSection;
    const std::vector<CAccessEntry> none;
    const std::vector<CAccessEntry>& before = loaded ? m_stored : none;
    const auto was = ValuesOf(before);
    const auto now = ValuesOf(m_entries);

    // One transaction: a crash or a kill leaves the old list or the new one,
    // never a section without its "All". Only what the user changed is
    // written, onto the list the store holds now, so another window's
    // entries added or deleted meanwhile stand.
    CRegWriteBatch batch;
    for (const auto& [key, entry] : now) {
        const auto old = was.find(key);
        // Unchanged pairs are skipped. A name the copy lacks is always written.
        if (old != was.end() && old->second.communities == entry.communities) continue;
        WriteProfileString(s, (entry.name + "Get").c_str(), entry.communities.first.c_str());
        WriteProfileString(s, (entry.name + "Set").c_str(), entry.communities.second.c_str());
    }
    std::vector<std::string> names = NamesOf(m_entries);
    // Example: the page loaded "A,B", another window has since stored "A,B,C", and the user
    // removed B and added D. A stays, B is dropped, C stays because this page never showed it, and
    // D is appended, giving "A,C,D".
    if (loaded) {
        const std::vector<std::string> stored = SplitAll(GetProfileString(s, "All", ""));
        std::set<std::string> listed, kept;
        for (const std::string& name : names) kept.insert(NameKey(name));
        names.clear();
        for (const std::string& name : stored) {
            const std::string key = NameKey(name);
            // Left out only when this page showed it and the user deleted it.
            if ((was.count(key) && !kept.count(key)) || !listed.insert(key).second) continue;
            names.push_back(name);
        }
        for (const std::string& name : NamesOf(m_entries))
            if (listed.insert(NameKey(name)).second) names.push_back(name);
        // "All" is written only when the merge changed it.
        if (JoinAll(names) != JoinAll(stored)) WriteProfileString(s, "All", JoinAll(names).c_str());
    } else {
        WriteProfileString(s, "All", JoinAll(names).c_str());
    }
    // Names in the copy but no longer in the list get null for both values, which deletes them.
    for (const auto& [key, entry] : was) {
        if (now.count(key)) continue;
        WriteProfileString(s, (entry.name + "Get").c_str(), nullptr);
        WriteProfileString(s, (entry.name + "Set").c_str(), nullptr);
    }
    if (!loaded || m_nDiscoveryPort != m_nStoredPort)
        WriteProfileInt(s, "DiscoveryPort", m_nDiscoveryPort);
    // Only a save into the loaded section updates the copy, so a later save here still compares
    // with what this section held.
    if (loaded) {
        m_stored = m_entries;
        m_nStoredPort = m_nDiscoveryPort;
    }
}

void CAccessList::GetCommunities(const std::string& address, std::string& getCommunity,
                                 std::string& setCommunity) const {
    const CAccessEntry* found = nullptr;
    // Exact names are tried over the whole list before any pattern, so a later exact entry beats
    // an earlier matching pattern. MatchWildcard gives 0 for a match.
    for (std::size_t i = 1; i < m_entries.size() && !found; ++i)
        if (SameName(m_entries[i].m_strName, address)) found = &m_entries[i];
    for (std::size_t i = 1; i < m_entries.size() && !found; ++i)
        if (MatchWildcard(address, m_entries[i].m_strName) == 0) found = &m_entries[i];
    // Entry 0 answers any address that nothing else matched.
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
    // Only the exact spelling "<Default>" reaches entry 0. On an empty list, Find returns null and
    // the append makes this name entry 0.
    if (key == kAccessDefaultName && !m_entries.empty())
        entry = &m_entries[0];
    else
        entry = Find(key);
    if (!entry) {
        Append(key, getCommunity, setCommunity);
        return 0;
    }
    entry->m_strGetCommunity = Field(getCommunity, kCommunityMax);
    entry->m_strSetCommunity = Field(setCommunity, kCommunityMax);
    return 0;
}

int CAccessList::RemoveEntry(const std::string& name) {
    // Only the first match is removed, and the later entries move down one index. Returns 0
    // whether or not a name matched.
    for (std::size_t i = 1; i < m_entries.size(); ++i) {
        if (SameName(m_entries[i].m_strName, name)) {
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    return 0;
}

int CAccessList::FindEntry(const std::string& name) const {
    // The name is cut as stored names were, so a name longer than 32 characters still finds its
    // entry.
    const std::string key = Field(name, kAccessNameMax);
    if (key == kAccessDefaultName) return m_entries.empty() ? -1 : 0;
    for (std::size_t i = 1; i < m_entries.size(); ++i)
        if (SameName(m_entries[i].m_strName, key)) return static_cast<int>(i);
    return -1;
}

const char* CAccessList::GetEntryName(int nIndex) const {
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_entries.size()) return nullptr;
    // The pointer holds only until the list or that entry changes.
    return m_entries[static_cast<std::size_t>(nIndex)].m_strName.c_str();
}

void CAccessList::RemoveAll() {
    // Leaves m_stored, m_strSection and the port as they are. GetCommunities then clears both of
    // its outputs.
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
