#pragma once
// CWzProtocolDlg: the wizard's "Select Protocols" page (template 4607). Its
// Next rebuilds the sheet's page-id list from the protocols kept checked.

#include "config/wizard/wz_base_dlg.h"
#include "config/wizard/wz_protocol_model.h"

class CWzProtocolDlg : public CWzBaseDlg {
public:
    CWzProtocolDlg();

    int LoadFromDevice(CSnmpSession* pSession, int nKind, int bNetWare);
    // The unit offers NetWare but its page was left out.
    void SetNetWareSkipped(int bSkipped) { m_model.SetNetWareSkipped(bSkipped); }
    std::string GetChangeSummary() override { return m_model.GetChangeSummary(); }
    int Apply(CSnmpSession* pSession) override;
    LRESULT OnWizardNext() override;

    CWzProtocolModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;

private:
    void OnSelChange();
    CWzProtocolModel m_model;
};
