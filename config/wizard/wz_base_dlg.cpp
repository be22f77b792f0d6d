/*
 * Sets each wizard page's Back/Next/Finish buttons from its place in the sheet and routes Next and
 * Back through the sheet's page-id list. It also moves a bound CPageControls record to and from
 * the widgets. A fill counter held during a push lets OnCommand drop the notifications the push
 * itself causes.
 */
#include "config/wizard/wz_base_dlg.h"

#include "access/env/error_report.h"
#include "config/sheet/device_page.h"
#include "config/wizard/wz_wizard_sheet.h"
#include "platform/ui/windows/property_sheet.h"

CWzBaseDlg::CWzBaseDlg(UINT nIDTemplate) : CPropertyPage(nIDTemplate) {}

CWzBaseDlg::~CWzBaseDlg() = default;

CWzWizardSheet* CWzBaseDlg::GetWizardSheet() const {
    // Null when the page has no sheet or its sheet is not a CWzWizardSheet.
    return dynamic_cast<CWzWizardSheet*>(GetSheet());
}

int CWzBaseDlg::ApplyErrorCategory() const {
    return ERRCAT_SNMP;
}

BOOL CWzBaseDlg::OnSetActive() {
    if (CPropertySheet* sheet = GetSheet()) {
        const int index = sheet->GetPageIndex(this);
        if (index == 0)
            sheet->SetWizardButtons(PSWIZB_NEXT);
        else if (index == sheet->GetPageCount() - 1)
            sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        else
            sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    }
    return CPropertyPage::OnSetActive();
}

LRESULT CWzBaseDlg::OnWizardNext() {
    PullControls();
    // OnKillActive's answer is ignored, so pages that must stop the move refuse before calling
    // this.
    OnKillActive();
    CWzWizardSheet* sheet = GetWizardSheet();
    return sheet ? sheet->NextPageId(GetTemplateId()) : -1;
}

LRESULT CWzBaseDlg::OnWizardBack() {
    PullControls();
    CWzWizardSheet* sheet = GetWizardSheet();
    return sheet ? sheet->PreviousPageId(GetTemplateId()) : -1;
}

BOOL CWzBaseDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The program's own fills are not the user's edits or choices.
    if (m_nFilling > 0 && lParam != 0) return TRUE;
    return CPropertyPage::OnCommand(wParam, lParam);
}

void CWzBaseDlg::PushControls() {
    if (!m_pControls || !GetWidget()) return;
    ++m_nFilling;
    PushControlState(*this, *m_pControls);
    --m_nFilling;
}

void CWzBaseDlg::PullControls() {
    if (m_pControls) PullControlState(*this, *m_pControls);
}

void CWzBaseDlg::RunModel(const std::function<void()>& step) {
    PullControls();
    step();
    PushControls();
}

BOOL CWzBaseDlg::Refuse(const CPageCheck& check) {
    ShowPageCheck(*this, check);
    return check.ok();
}
