/*
 * Shows the Finish page: a read-only multi-line edit holding the summary built from each loaded
 * wizard page's section, rebuilt each time the page becomes active.
 */
#include "config/wizard/wz_finish_dlg.h"

#include "config/wizard/wz_wizard_sheet.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/windows/dialog_layout.h"
#include "res/resource_ids.h"

CWzFinishDlg::CWzFinishDlg() : CWzBaseDlg(IDD_WZ_FINISH) {
    SetCaption("Verify Settings Before Saving");
}

void CWzFinishDlg::BuildTemplate() {
    CDialogRows rows(*this);
    rows.AddText(
        IDC_INTRO,
        "Please verify the settings below. When you press Finish the print server keeps them "
        "and resets. Thank you for choosing Morv.");
    rows.AddMultiLineEdit(IDC_SUMMARY, "", 120);
    if (CEdit* summary = dynamic_cast<CEdit*>(GetDlgItem(IDC_SUMMARY))) summary->SetReadOnly(TRUE);
}

std::string CWzFinishDlg::BuildSummary(const std::vector<CWzBaseDlg*>& pages) {
    std::string s = "The following changes will be made: \r\n";
    for (CWzBaseDlg* page : pages) s.append(page->GetChangeSummary());
    s.append("\r\n=============================");
    return s;
}

BOOL CWzFinishDlg::OnSetActive() {
    // Rebuilt on every activation, so changes made after going Back reach the summary; without a
    // wizard sheet the last summary stays.
    if (CWzWizardSheet* sheet = GetWizardSheet())
        m_strSummary = BuildSummary(sheet->GetLoadedPages());
    // The text is kept in m_strSummary even before the widget exists, so GetSummary still has it.
    if (GetWidget()) SetDlgItemText(IDC_SUMMARY, m_strSummary);
    return CWzBaseDlg::OnSetActive();
}
