#pragma once
// The rules of the "Advanced TCP/IP Configuration" dialog without widgets:
// what the unit's level and feature bits show, the two radio pairs that
// enable their edits, and the range checks of OK.

#include "config/sheet/page_controls.h"

class CAdvTcpIpModel {
public:
    enum Control : int {
        IDC_TIMEOUT_SECONDS = 3183,
        IDC_ARP_MINUTES = 3184,
        IDC_TIMEOUT_DISABLED = 3191,
        IDC_RESET_AFTER = 3192,
        IDC_MINUTES_LABEL = 3198,
        IDC_ARP_DISABLED = 3199,
        IDC_ARP_BROADCAST = 3200,
        IDC_ARP_GROUP = 3201,
        IDC_FIRST_RAW_PORT_LABEL = 3222,
        IDC_FIRST_RAW_PORT = 3223,
    };

    // What OK accepts; a restored file is held to the same.
    static constexpr int kMinTimeoutSeconds = 10;
    static constexpr int kMaxTimeoutSeconds = 3600;
    static constexpr int kMaxArpMinutes = 30;

    CAdvTcpIpModel();
    void InitControls();
    void OnTimeoutRadio();
    void OnArpRadio();
    // Takes the values; 3131 or 3188 with the focus on the edit out of range.
    CPageCheck OnOK();

    int m_nArpMinutes = 0;
    int m_nTimeoutSeconds = 300;
    int m_nTimeoutRadio = 0;  // 0 Timeout Disabled, 1 Reset After
    int m_nArpRadio = 0;      // 0 Disabled, 1 Broadcast every
    int m_nFirstRawPort = 0;
    int m_nLevel = 0;
    int m_nFeatures = 0;  // the page's
    CPageControls m_ctl;
};
