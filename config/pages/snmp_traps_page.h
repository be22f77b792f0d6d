#pragma once
// CSnmpTrapsPage: the "SNMP Traps" page of the configuration sheet: where the
// unit sends its traps (TCP/IP, NetWare and e-mail destinations), for which
// ports and printer conditions. Its rules live in CSnmpTrapsPageModel.

#include "config/pages/snmp_traps_page_model.h"
#include "config/sheet/config_pages.h"

class CSnmpTrapsPage : public CTrapsPageBase {
public:
    CSnmpTrapsPage();

    void SetProtocolList(CProtocolListGroup* pList) override { m_model.SetProtocolList(pList); }
    int LoadFromDevice(CSnmpSession* pSession) override;
    void InitControls() override { m_model.InitControls(); }
    void UpdateControls() override;

    CSnmpTrapsPageModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    void CopyControls() override { m_model.CopyControls(); }
    int LoadGroupsFromFile(const char* file) override { return m_model.LoadFromFile(file); }
    int ApplyGroups(CSnmpSession& session) override { return m_model.Apply(session); }
    int SaveGroupsToFile(const char* file, const std::string&) override {
        return m_model.SaveToFile(file);
    }

private:
    void OnAdd();
    void OnEdit();
    // Runs the Trap Destination dialog until its input is valid; false on Cancel.
    bool AskDestination(std::string& first, std::string& second);

    CSnmpTrapsPageModel m_model;
};
