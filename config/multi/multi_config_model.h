#pragma once
// The rules of the "Configure Multiple Devices" dialog without widgets.
//
// Every setting starts as "leave unchanged": three-state boxes
// indeterminate, combos on "<no change>", enabling boxes clear, address
// controls blank. OnOK checks the numbers and addresses first (nothing is
// added on a refusal), then adds each setting the user asked to change to
// the list, in the list's table order.

#include <string>

#include "config/sheet/page_controls.h"

class CMultiConfigList;

class CMultiConfigModel {
public:
    enum Control : int {
        IDC_BOOTP = 1004,
        IDC_DHCP = 1005,
        IDC_GLEANING = 1006,
        IDC_ALLOW_TIMEOUT = 1007,
        IDC_UNSOLICITED_ARP = 1008,
        IDC_CONNECTION_TIMEOUT = 1009,
        IDC_ADDRESS_MODE = 1010,
        IDC_PASSWORD = 1011,
        IDC_TCPIP = 1012,
        IDC_VINES = 1013,
        IDC_JETADMIN = 1014,
        IDC_ETHERTALK = 1015,
        IDC_LANMANAGER = 1016,
        IDC_NETWARE = 1017,
        IDC_IPX_DIRECT = 1018,
        IDC_PCL_ON = 1019,
        IDC_POSTSCRIPT_ON = 1020,
        IDC_CONTACT_ON = 1022,
        IDC_LEGEND_UNCHANGED = 1023,
        IDC_LEGEND_ENABLE = 1027,
        IDC_LEGEND_DISABLE = 1028,
        IDC_RARP = 1057,
        IDC_CONTACT = 1058,
        IDC_FORMS = 1059,
        IDC_FORM_NUMBER = 1060,
        IDC_JOB_NOTIFICATION = 1061,
        IDC_FRAME_FORMAT = 1062,
        IDC_LANGUAGE_SWITCHING = 1063,
        IDC_PRINTER_TYPE = 1064,
        IDC_PCL = 1065,
        IDC_POSTSCRIPT = 1066,
        IDC_CONFIG_PAGE_LANGUAGE = 1067,
        IDC_TRAP_COMMUNITY = 1069,
        IDC_ARP_MINUTES = 1070,
        IDC_QUEUE_SCAN = 1073,
        IDC_PACKET_SIGNATURE = 1075,
        IDC_PACKET_CHECKSUM = 1076,
        IDC_DHCP_WINS = 1079,
        IDC_GET_COMMUNITY = 1084,
        IDC_SET_COMMUNITY = 1086,
        IDC_SUBNET_MASK = 1087,
        IDC_DISABLE_SAP = 1088,
        IDC_WINS = 1089,
        IDC_GATEWAY = 1090,
        IDC_TRAP_DESTINATION = 1091,
        IDC_QUEUE_SCAN_ON = 1095,
        IDC_PJL_STATUS = 1096,
    };
    static constexpr int kHelpContext = 25;
    static constexpr int kPasswordMax = 24;
    static constexpr int kPasswordMin = 5;

    // nLockedBox: the protocol box of the view's protocol (0 none).
    CMultiConfigModel(CMultiConfigList* pList, int nLockedBox);

    void InitControls();
    void OnAddressMode();
    void OnUnsolicitedArp();
    void OnFormsChecking();
    // The boxes 1019, 1020, 1022 and 1095 and their edits.
    void OnEnablingBox(int id);
    void SetPassword(const std::string& password) { m_strPassword = password; }
    const std::string& GetPassword() const { return m_strPassword; }
    // The range and address checks, then the list filled; a refusal adds nothing.
    CPageCheck OnOK();

    CPageControls m_ctl;

private:
    CPageCheck Validate();
    void Fill();
    static int EditFor(int box);

    CMultiConfigList* m_pList;
    int m_nLockedBox;
    int m_nQueueScanTime = 40;
    int m_nFormNumber = 0;
    int m_nArpMinutes = 30;
    std::string m_strPassword;
};
