#pragma once
// CAdvTcpIpDlg: "Advanced TCP/IP Configuration": the connection timeout, the
// unsolicited ARP interval and the first raw printing port. Its rules live in
// CAdvTcpIpModel; it opens with the TCP/IP page's values.

#include "config/dialogs/adv_tcp_ip_model.h"
#include "platform/ui/windows/dialog.h"

class CTcpIpPageModel;

class CAdvTcpIpDlg : public CDialog {
public:
    CAdvTcpIpDlg(const CTcpIpPageModel& page, CWnd* pParent = nullptr);
    CAdvTcpIpModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void Run(void (CAdvTcpIpModel::*step)());
    CAdvTcpIpModel m_model;
};
