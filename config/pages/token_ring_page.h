/*
 * Declares the Token Ring page, whose hooks all end in CTokenRingModel. InitControls and
 * CopyControls go straight to the model, and ApplyGroups hands the sheet's session to the group's
 * SetModified. Loading, validation and the file hooks are defined beside the constructor.
 */
#pragma once
// CTokenRingPage: the "Token Ring" page. Its rules are CTokenRingModel's.

#include "config/pages/token_ring_model.h"
#include "config/sheet/device_page.h"

class CTokenRingPage : public CDevicePage {
public:
    CTokenRingPage();

    int LoadFromDevice(CSnmpSession* pSession) override;
    void InitControls() override { m_model.InitControls(); }
    void UpdateControls() override;
    BOOL OnKillActive() override;

    CTokenRingModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    int LoadGroupsFromFile(const char* file) override;
    void CopyControls() override { m_model.CopyControls(); }
    int ApplyGroups(CSnmpSession& session) override { return m_model.Group().SetModified(session); }
    int SaveGroupsToFile(const char* file, const std::string& writeOnly) override;

private:
    CTokenRingModel m_model;
};
