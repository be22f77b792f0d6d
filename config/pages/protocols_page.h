#pragma once
// CProtocolsPage: the "Protocols" page, a check list of the protocols the
// print server carries and its optional services. Its rules are
// CProtocolsModel's.

#include "config/pages/protocols_model.h"
#include "config/sheet/config_pages.h"

class CProtocolsPage : public CProtocolsPageBase {
public:
    CProtocolsPage();

    void SetProtocolList(CProtocolListGroup* pList) override { m_model.SetProtocolList(pList); }
    int LoadFromDevice(CNetWareConfigBase* pConfig, short nTargetKind,
                       CSnmpSession* pSession) override;
    int LoadFromDevice(CSnmpSession* pSession) override;
    void UpdateControls() override;

    CProtocolsModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    int LoadGroupsFromFile(const char* file) override;
    void CopyControls() override { m_model.CopyControls(); }
    int ApplyGroups(CSnmpSession& session) override { return m_model.ApplyGroups(session); }
    int SaveGroupsToFile(const char* file, const std::string& writeOnly) override;

private:
    CProtocolsModel m_model;
};
