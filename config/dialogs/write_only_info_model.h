#pragma once
// The rules of the "Write Only Information" dialog without widgets: which of
// the four write-only values the unit's protocols let the user type, their
// limits, and the texts taken on OK.

#include <string>

#include "config/sheet/page_controls.h"

class CProtocolListGroup;

class CWriteOnlyInfoModel {
public:
    enum Control : int {
        IDC_SET_COMMUNITY = 1201,
        IDC_TELNET_PASSWORD = 1202,
        IDC_NETWARE_PASSWORD = 1203,
        IDC_VINES_PASSWORD = 1204,
        IDC_SET_COMMUNITY_LABEL = 1211,
        IDC_TELNET_PASSWORD_LABEL = 1212,
        IDC_NETWARE_PASSWORD_LABEL = 1213,
        IDC_VINES_PASSWORD_LABEL = 1214,
    };

    CWriteOnlyInfoModel();
    // Limits 31/24/9/15; the SET community always enabled, the others by the
    // unit's protocols (Telnet/HTTP only when allowed).
    void InitControls(const CProtocolListGroup* pList, BOOL bTelnetAllowed);
    // OK: the four texts from the edits.
    void TakeTexts();

    CPageControls m_ctl;
    std::string m_strTelnetPassword;
    std::string m_strVinesPassword;
    std::string m_strNetWarePassword;
    std::string m_strSetCommunity;
};
