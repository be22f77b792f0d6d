/*
 * Extends CMibGroup with a SET community that joins the variables as a fourth entry only for the
 * span of one write, save or load, and is then removed with TruncateVariables. The pending flag
 * records that a SET community was given, so SetModified marks it and writes it with the group's
 * other modified variables. Probe always checks the level variable, whatever index is asked.
 */
#include "access/groups/community_group.h"

#include "res/string_ids_mib.h"

CCommunityGroup::CCommunityGroup() {
    AddVariable(IDS_OID_COMMUNITY_LEVEL);
    AddVariable(IDS_OID_GET_COMMUNITY);
    AddVariable(IDS_OID_TRAP_COMMUNITY);
    Exclude(kLevel);
}

int CCommunityGroup::Probe(CSnmpSession& session, int) {
    return CMibGroup::Probe(session, kLevel);
}

void CCommunityGroup::SetSetCommunity(const std::string& text) {
    m_strSetCommunity = text;
    m_bPending = true;
}

void CCommunityGroup::AppendSetCommunity() {
    int i = AddVariable(IDS_OID_SET_COMMUNITY);
    m_vars[i]->SetBytes(reinterpret_cast<const BYTE*>(m_strSetCommunity.data()),
                        m_strSetCommunity.size());
}

int CCommunityGroup::SetModified(CSnmpSession& session) {
    if (!m_bPending) return CMibGroup::SetModified(session);
    AppendSetCommunity();
    m_modified[kSetCommunity] = 1;
    int rc = CMibGroup::SetModified(session);
    TruncateVariables(kSetCommunity);
    return rc;
}

int CCommunityGroup::SaveToFileWithSetCommunity(UINT sectionId, const char* file,
                                                const std::string& text) {
    if (text.empty()) return SaveToFileId(sectionId, file);
    SetSetCommunity(text);
    AppendSetCommunity();
    int rc = SaveToFileId(sectionId, file);
    TruncateVariables(kSetCommunity);
    return rc;
}

// Appends an empty SET community so that the file load can fill it. An empty result restores the
// previous text and clears pending; otherwise the loaded bytes become the pending text.
int CCommunityGroup::LoadFromFileId(UINT sectionId, const char* file) {
    std::string previous = m_strSetCommunity;
    m_strSetCommunity.clear();
    AppendSetCommunity();
    m_bPending = true;
    int rc = CMibGroup::LoadFromFileId(sectionId, file);
    std::vector<BYTE> found;
    m_vars[kSetCommunity]->GetBytes(found);
    if (found.empty()) {
        m_bPending = false;
        m_strSetCommunity = previous;
    } else {
        m_strSetCommunity.assign(found.begin(), found.end());
    }
    TruncateVariables(kSetCommunity);
    return rc;
}
