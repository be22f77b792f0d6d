#pragma once
// The rules of the TCP/IP page without widgets: which controls the unit's
// TCP/IP level and feature bits allow, the enabling chain of the address
// choice, DHCP and WINS boxes, and how the controls go into the group.

#include <string>

#include "access/groups/tcp_ip_group.h"
#include "config/sheet/page_controls.h"

class CAdvTcpIpModel;

class CTcpIpPageModel {
public:
    enum Control : int {
        IDC_ALLOW_TIMEOUT = 3045,
        IDC_SET_PERMANENT = 3103,
        IDC_USE_NETWORK = 3104,
        IDC_RARP = 3105,
        IDC_BOOTP = 3106,
        IDC_DHCP = 3107,
        IDC_TELNET_PASSWORD = 3172,
        IDC_DHCP_FOR_WINS = 3173,
        IDC_ADVANCED = 3177,
        IDC_WINS_LABEL = 3196,
        IDC_RESOLUTION_GROUP = 3219,
        IDC_GLEANING = 3250,
        IDC_IP_ADDRESS = 3288,
        IDC_SUBNET_MASK = 3289,
        IDC_DEFAULT_GATEWAY = 3290,
        IDC_WINS_SERVER = 3291,
    };
    // Address methods bits of the group.
    enum Method : int {
        kRarp = 0x1,
        kBootp = 0x2,
        kDhcp = 0x4,
        kGleaning = 0x8,
        kAllowTimeout = 0x10
    };

    CTcpIpPageModel();

    void InitControls();
    void UpdateControls();
    // The two radio buttons; also after UpdateControls.
    void OnAddressMode();
    void OnDhcp();
    void OnDhcpForWins();
    // Leaving the page: "Set Permanent" needs a whole address (a blank one
    // would be written as 0.0.0.0 and lose the unit).
    CPageCheck Validate() const;
    void CopyControls();
    // What a restored file may hold: what the page and its Advanced dialog
    // let the user enter.
    void SetFileRules();

    // The Change Password dialog's result.
    void SetNewPassword(const std::string& password);
    // The Advanced dialog as it opens, and its result on OK.
    void FillAdvanced(CAdvTcpIpModel& dlg) const;
    void TakeAdvanced(const CAdvTcpIpModel& dlg);

    int GetLevel() const { return m_group.GetLevel(); }
    // The fields the IP address control holds (0 blank, or never shown).
    int GetAddressFields(BYTE fields[4]) const;

    CPageControls m_ctl;
    CTcpIpGroup m_group;
    std::string m_strNewPassword;
    int m_bUseDhcpForWins = 0;
    int m_nAddressMode = -1;  // radio index: 0 Set Permanent, 1 Use Network Protocol
    int m_bBootp = 0, m_bDhcp = 0, m_bRarp = 0, m_bGleaning = 0, m_bAllowTimeout = 0;
    int m_bPasswordChanged = 0;
    int m_bTimeoutEnabled = 0;
    int m_nArpMinutes = 0;
    int m_nTimeoutSeconds = 0;
    int m_nFirstRawPort = 0;
    int m_nFeatures = 0;

private:
    void TakeValues();
    bool HasFeature(int bit) const { return (m_nFeatures & bit) != 0; }
};
