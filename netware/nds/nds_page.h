#pragma once
// CNdsPage: the "NDS" page of the configuration sheet. Its rules are
// NdsPageModel's; its two buttons open the printer-object and print-server-
// object dialogs, whose results go back to the model.

#include "config/sheet/config_pages.h"
#include "netware/nds/nds_page_model.h"

class CNetWareConfig;

class CNdsPage : public CNetWareConfigPage {
public:
    CNdsPage();

    int LoadFromConfig(CNetWareConfigBase* pConfig, CSnmpSession* pSession,
                       int nPortIndex) override;
    void InitControls() override { m_model.InitControls(); }
    void UpdateControls() override;
    BOOL OnSetActive() override;
    int Apply(CSnmpSession* pSession) override;
    bool HasChanges() override;

    NdsPageModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;

private:
    void Show();
    void OnPortChanged();
    void OnModifyPrinter();
    void OnModifyPrintServer();

    NdsPageModel m_model;
    CNetWareConfig* m_pConfig = nullptr;
};
