/*
 * Declares the EtherTalk page as a CPortPageBase whose overrides all forward to one
 * CEtherTalkModel. Control setup, copying and applying go straight to the model and its group.
 * Loading, refreshing, leaving the page and file restore and save are defined beside it. Model()
 * gives callers that same model.
 */
#pragma once
// CEtherTalkPage: the "EtherTalk" page, per printer port. Its rules are
// CEtherTalkModel's; its four name edits are CNameEdit controls.

#include "config/pages/ether_talk_model.h"
#include "config/sheet/config_pages.h"

class CEtherTalkPage : public CPortPageBase {
public:
    CEtherTalkPage();

    int LoadFromDevice(CSnmpSession* pSession, int nPortIndex) override;
    int LoadFromDevice(CSnmpSession* pSession) override;
    void InitControls() override { m_model.InitControls(); }
    void UpdateControls() override;
    BOOL OnKillActive() override;

    CEtherTalkModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    int LoadGroupsFromFile(const char* file) override;
    void CopyControls() override { m_model.CopyControls(); }
    int ApplyGroups(CSnmpSession& session) override { return m_model.Group().SetModified(session); }
    int SaveGroupsToFile(const char* file, const std::string& writeOnly) override;

private:
    void OnPortNumber();

    CEtherTalkModel m_model;
};
