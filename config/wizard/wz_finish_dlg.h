#pragma once
// CWzFinishDlg: "Verify Settings Before Saving" (template 4612), the last
// page: the summary of every page the wizard read, and Finish.

#include <vector>

#include "config/wizard/wz_base_dlg.h"

class CWzFinishDlg : public CWzBaseDlg {
public:
    enum Control : int { IDC_INTRO = 4762, IDC_SUMMARY = 4763 };
    CWzFinishDlg();

    std::string GetChangeSummary() override { return {}; }
    int Apply(CSnmpSession*) override { return 0; }
    // "The following changes will be made: \r\n", each section, the closing line.
    static std::string BuildSummary(const std::vector<CWzBaseDlg*>& pages);

    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override { return TRUE; }
    const std::string& GetSummary() const { return m_strSummary; }

protected:
    void BuildTemplate() override;

private:
    std::string m_strSummary;
};
