#pragma once
// COutputPortPage: the "Output Port" page. Its rules are COutputPortModel's;
// this class lays out the controls, routes their notifications to the model
// and runs the "Serial Port Settings" dialog.

#include "config/pages/output_port_model.h"
#include "config/sheet/config_pages.h"

class COutputPortPage : public CPortPageBase {
public:
    COutputPortPage();

    int LoadFromDevice(CSnmpSession* pSession, int nPortIndex) override;
    int LoadFromDevice(CSnmpSession* pSession) override;
    void InitControls() override;
    void UpdateControls() override;

    COutputPortModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    int LoadGroupsFromFile(const char* file) override;
    void CopyControls() override;
    int ApplyGroups(CSnmpSession& session) override;
    int SaveGroupsToFile(const char* file, const std::string& writeOnly) override;

private:
    void OnSerialSettings();

    COutputPortModel m_model;
};
