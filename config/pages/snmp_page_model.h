#pragma once
// The rules of the SNMP page without widgets: the MIB-II system texts and
// the three communities, the verify fields that the user's edits enable, the
// six checks on leaving the page, and what goes back into the groups (the
// SET community only when it differs from the one the target holds).

#include <string>

#include "access/groups/community_group.h"
#include "access/groups/system_group.h"
#include "config/sheet/page_controls.h"

class CSnmpPageModel {
public:
    enum Control : int {
        IDC_CONTACT = 3048,
        IDC_NAME = 3052,
        IDC_LOCATION = 3053,
        IDC_GET = 3079,
        IDC_SET = 3080,
        IDC_TRAP = 3081,
        IDC_GET_VERIFY = 3082,
        IDC_SET_VERIFY = 3083,
        IDC_SET_VERIFY_LABEL = 3218,
        IDC_GET_VERIFY_LABEL = 3219,
    };

    CSnmpPageModel();

    int LoadFromDevice(CSnmpSession& session, const std::string& setCommunity);
    void InitControls();
    void UpdateControls();
    // The user changed the GET or SET community: its verify pair comes on
    // and stays on.
    void OnGetChanged();
    void OnSetChanged();
    CPageCheck Validate() const;
    void CopyControls();
    int Apply(CSnmpSession& session);
    int LoadFromFile(const char* file);
    int SaveToFile(const char* file, const std::string& setCommunity);

    CPageControls m_ctl;
    CSystemGroup m_system;
    CCommunityGroup m_community;
    std::string m_strKnownSetCommunity;
};
