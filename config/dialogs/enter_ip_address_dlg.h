#pragma once
// CEnterIpAddressDlg: "Enter IP address" for a listed print server that has
// none. Its rules are CEnterIpAddressModel's; DoModal returns IDOK once the
// request went out, and GetAddress() is the address the unit was given.

#include "config/dialogs/enter_ip_address_model.h"
#include "platform/ui/windows/dialog.h"

class CEnterIpAddressDlg : public CDialog {
public:
    CEnterIpAddressDlg(CPleaseWaitDlg* pWaitDlg, const std::string& hwAddress,
                       CWnd* pParent = nullptr);

    const std::string& GetAddress() const { return m_model.GetAddress(); }
    CEnterIpAddressModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CEnterIpAddressModel m_model;
};
