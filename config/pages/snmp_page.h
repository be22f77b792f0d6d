#pragma once
// CSnmpPage: the "SNMP" page of the configuration sheet: the unit's MIB-II
// system name, contact and location and its GET, SET and trap communities.
// Its rules live in CSnmpPageModel.

#include "config/pages/snmp_page_model.h"
#include "config/sheet/config_pages.h"

class CSnmpPage : public CSnmpPageBase {
public:
    CSnmpPage();

    int LoadFromDevice(CSnmpSession* pSession, const std::string& setCommunity) override;
    int LoadFromDevice(CSnmpSession* pSession) override;
    void InitControls() override { m_model.InitControls(); }
    void UpdateControls() override;
    BOOL OnKillActive() override;

    CSnmpPageModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    void CopyControls() override { m_model.CopyControls(); }
    int LoadGroupsFromFile(const char* file) override { return m_model.LoadFromFile(file); }
    int ApplyGroups(CSnmpSession& session) override { return m_model.Apply(session); }
    int SaveGroupsToFile(const char* file, const std::string& setCommunity) override {
        return m_model.SaveToFile(file, setCommunity);
    }

private:
    CSnmpPageModel m_model;
};
