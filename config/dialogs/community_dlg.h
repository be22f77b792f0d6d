#pragma once
// CCommunityDlg: "Invalid Community Name", the prompt the device commands run
// before they open a session (see CCommunityPrompt for the rules).

#include <string>

#include "config/dialogs/community_prompt.h"
#include "platform/ui/windows/dialog.h"

class CCommunityDlg : public CDialog {
public:
    enum Control : int { IDC_IGNORE = 1025, IDC_COMMUNITY = 1027, IDC_PROMPT = 1030 };

    explicit CCommunityDlg(CWnd* pParent = nullptr);
    // 1, 1001 or 2 (CCommunityPrompt::Result); the target's communities are
    // replaced by what the user confirmed.
    static int AskCommunities(const CPrintServer* pDevice, CSnmpTarget* pTarget);

    std::string m_strCommunity;
    std::string m_strPrompt;

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
