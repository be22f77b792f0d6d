#pragma once
// The rules of the "Setup Unlisted IP Print Server" dialog without widgets: a
// unit that was not found is given an address by its serial number, in two
// steps. The first takes the serial number and the address and proposes the
// directed broadcast of the address's class-C-sized net as where to send;
// the second sends there, or with "Use Multicast" to both discovery groups.

#include <string>

#include "config/sheet/page_controls.h"

class CPleaseWaitDlg;

class CSetupUnlistedIpModel {
public:
    enum Control : int {
        IDD = 116,
        IDC_SERIAL_NUMBER = 1032,
        IDC_IP_ADDRESS = 1033,
        IDC_SEND_TO = 1034,
        IDC_MULTICAST = 1035,
        IDC_NEXT = 1036,
    };
    static constexpr int kMulticastTtl = 64;
    static constexpr const char* kMulticastText = "multicast";
    static constexpr int kHelpContext = 35;

    explicit CSetupUnlistedIpModel(CPleaseWaitDlg* pWaitDlg);
    void InitDialog();
    bool IsSecondStep() const { return m_bSecondStep; }
    // The serial number comes parsed (the framework's number check).
    // FALSE when the address was refused (5003 reported).
    BOOL OnNext(DWORD serialNumber);
    void OnMulticast();
    // Enter or OK: the first step's Next while OK is hidden. TRUE when the
    // request went out; otherwise the error was reported.
    BOOL OnOK(DWORD serialNumber);

    const std::string& GetIpAddress() const { return m_strIpAddress; }
    DWORD GetSerialNumber() const { return m_dwSerialNumber; }
    // "10.1.2.3" proposes "10.1.2.255".
    static std::string DirectedBroadcastOf(const std::string& address);

    CPageControls m_ctl;

private:
    std::string m_strSendTo;
    std::string m_strIpAddress;
    DWORD m_dwSerialNumber = 0;
    int m_bMulticast = 0;
    std::string m_strSavedSendTo;
    CPleaseWaitDlg* m_pWaitDlg;
    bool m_bSecondStep = false;
};
