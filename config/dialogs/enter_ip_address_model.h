#pragma once
// The rules of the "Enter IP address" dialog without widgets: a listed unit
// without an address is given the typed one by a set-address request for its
// hardware address, sent to the limited broadcast. The entered address stays
// readable for the command that then waits for the unit to answer there.

#include <string>

#include "config/sheet/page_controls.h"

class CPleaseWaitDlg;

class CEnterIpAddressModel {
public:
    enum Control : int {
        IDD = 109,
        IDC_ADDRESS = 1019,
    };
    static constexpr int kMaxAddress = 15;

    CEnterIpAddressModel(CPleaseWaitDlg* pWaitDlg, const std::string& hwAddress);
    void InitDialog();
    // TRUE when the request went out; otherwise the error was reported (5003
    // for a bad address, the socket's own, 5004 when every send failed).
    BOOL OnOK();
    const std::string& GetAddress() const { return m_strAddress; }

    CPageControls m_ctl;

private:
    std::string m_strAddress;
    CPleaseWaitDlg* m_pWaitDlg;
    std::string m_strHwAddress;
};
