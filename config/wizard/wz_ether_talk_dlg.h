#pragma once
// CWzEtherTalkDlg: the wizard's "Configure EtherTalk" page (template 4611).

#include "config/wizard/wz_base_dlg.h"
#include "config/wizard/wz_ether_talk_model.h"

class CWzEtherTalkDlg : public CWzBaseDlg {
public:
    CWzEtherTalkDlg();

    int LoadFromDevice(CSnmpSession* pSession);
    std::string GetChangeSummary() override { return m_model.GetChangeSummary(); }
    int Apply(CSnmpSession* pSession) override;
    BOOL OnKillActive() override;
    // Refuses a bad name or zone before the move.
    LRESULT OnWizardNext() override;

    CWzEtherTalkModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;

private:
    CWzEtherTalkModel m_model;
};
