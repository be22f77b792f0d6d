#pragma once
// CVinesPage: the "VINES" page of the configuration sheet. Its rules are
// CVinesPageModel's; its seven name edits are CStreetTalkEdit controls.

#include "config/sheet/config_pages.h"
#include "vines/vines_page_model.h"

class CVinesPage : public CVinesPageBase {
public:
    CVinesPage();

    int LoadFromDevice(CSnmpSession* pSession) override;
    void InitControls() override { m_model.InitControls(); }
    void UpdateControls() override;
    BOOL OnKillActive() override;
    bool HasChanges() override;

    CVinesPageModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    int LoadGroupsFromFile(const char* file) override;
    void CopyControls() override { m_model.CopyControls(); }
    int ApplyGroups(CSnmpSession& session) override {
        m_model.PrepareSave();
        return m_model.m_group.SetModified(session);
    }
    int SaveGroupsToFile(const char* file, const std::string& password) override;

private:
    void FocusEdit(int id);
    void OnPassword();

    CVinesPageModel m_model;
};
