#pragma once
// CTrapDestDlg: "Trap Destination", where one trap destination is typed: an
// e-mail address, a TCP/IP address, or a NetWare network number and hardware
// address. The SNMP Traps page checks the input and runs it again, with the
// focus on the wrong field, until it is valid or cancelled.

#include <string>

#include "platform/ui/windows/dialog.h"

class CTrapDestDlg : public CDialog {
public:
    enum Control : int {
        IDC_FIRST_LABEL = 3108,
        IDC_SECOND_LABEL = 3110,
        IDC_FIRST = 3208,
        IDC_SECOND = 3209
    };

    // nProtocol: 0 e-mail, 1 TCP/IP, 2 NetWare.
    CTrapDestDlg(int nProtocol, const char* first, const char* second, CWnd* pParent = nullptr);
    // 1: the first edit gets the focus, 2: the second.
    INT_PTR RunWithFocus(int nField);

    std::string m_strFirst;
    std::string m_strSecond;
    std::string m_strSecondLabel;
    std::string m_strFirstLabel;

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    int m_nFocus = IDC_FIRST;
    int m_nProtocol;
};
