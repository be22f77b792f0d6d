#pragma once
// CNetWarePage: the "NetWare" page of the configuration sheet. Its rules
// live in CNetWarePageModel; the page shows them and runs the Advanced
// NetWare and font-queue dialogs.

#include "config/sheet/config_pages.h"
#include "netware/pages/netware_page_model.h"

class CNetWarePage : public CNetWareConfigPage {
public:
    CNetWarePage();

    int LoadFromConfig(CNetWareConfigBase* pConfig, CSnmpSession* pSession,
                       int nPortIndex) override;
    void InitControls() override;
    void UpdateControls() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    int Apply(CSnmpSession* pSession) override;
    bool HasChanges() override;

    CNetWarePageModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;

private:
    void OnPortChanged();
    void OnAdvanced();
    void OnSelectFontQueues();

    CNetWarePageModel m_model;
};
