#pragma once
// CTcpIpPage: the "TCP/IP" page of the configuration sheet. Its rules live in
// CTcpIpPageModel; the page shows them and runs the Change Password and
// Advanced TCP/IP dialogs.

#include "config/pages/tcp_ip_page_model.h"
#include "config/sheet/config_pages.h"

class CTcpIpPage : public CTcpIpPageBase {
public:
    CTcpIpPage();

    int LoadFromDevice(CSnmpSession* pSession) override;
    void InitControls() override;
    void UpdateControls() override;
    BOOL OnKillActive() override;
    int GetLevel() const override { return m_model.GetLevel(); }
    int GetAddressFields(BYTE fields[4]) const override;

    CTcpIpPageModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    void CopyControls() override { m_model.CopyControls(); }
    int LoadGroupsFromFile(const char* file) override;
    int ApplyGroups(CSnmpSession& session) override;
    int SaveGroupsToFile(const char* file, const std::string& password) override;

private:
    void OnPassword();
    void OnAdvanced();

    CTcpIpPageModel m_model;
};
