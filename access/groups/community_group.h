#pragma once
// CCommunityGroup: the GET and trap communities, and the write-only SET
// community. The SET community is never read: it joins the variables only
// for the one write or file operation that carries it.

#include "access/session/mib_group.h"

class CCommunityGroup : public CMibGroup {
public:
    enum Index { kLevel, kGetCommunity, kTrapCommunity, kSetCommunity };
    CCommunityGroup();
    int Probe(CSnmpSession& session, int index) override;
    int SetModified(CSnmpSession& session) override;
    int LoadFromFileId(UINT sectionId, const char* file) override;
    int SaveToFileWithSetCommunity(UINT sectionId, const char* file, const std::string& text);

    int GetGetCommunity(std::string& text) const { return GetText(kGetCommunity, text); }
    int GetTrapCommunity(std::string& text) const { return GetText(kTrapCommunity, text); }
    int SetGetCommunity(const std::string& text) { return SetText(kGetCommunity, text); }
    int SetTrapCommunity(const std::string& text) { return SetText(kTrapCommunity, text); }
    void SetSetCommunity(const std::string& text);
    bool IsSetCommunityPending() const { return m_bPending; }
    const std::string& GetPendingSetCommunity() const { return m_strSetCommunity; }

private:
    void AppendSetCommunity();

    std::string m_strSetCommunity;
    bool m_bPending = false;
};
