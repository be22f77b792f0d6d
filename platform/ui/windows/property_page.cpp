/*
 * Gives a dialog the behaviour of a sheet's page: it keeps a link to its sheet, reports
 * modifications to it, and lets the sheet create or measure its window inside the page area.
 */
#include "platform/ui/windows/property_page.h"

#include <QSize>
#include <QWidget>

#include "platform/ui/windows/property_sheet.h"
#include "res/string_table.h"

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate) {
    // A caption id of 0 leaves the caption empty, for SetCaption to fill.
    if (nIDCaption) m_strCaption = LoadString(nIDCaption).value_or(std::string());
}

CPropertyPage::~CPropertyPage() {
    // A page destroyed before its sheet takes itself out of the sheet's list.
    if (m_pSheet) m_pSheet->RemovePage(this);
}

void CPropertyPage::SetModified(BOOL bChanged) {
    m_bModified = bChanged != FALSE;
    // The sheet checks all pages for Apply, so clearing one page's flag leaves Apply on while
    // another is still modified.
    if (m_pSheet) m_pSheet->PageModified();
}

BOOL CPropertyPage::OnSetActive() {
    return TRUE;
}

BOOL CPropertyPage::OnKillActive() {
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() {
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel() {
    return TRUE;
}

LRESULT CPropertyPage::OnWizardBack() {
    return 0;
}

LRESULT CPropertyPage::OnWizardNext() {
    return 0;
}

BOOL CPropertyPage::OnWizardFinish() {
    return TRUE;
}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

QWidget* CPropertyPage::CreateDialogWidget(QWidget*) {
    // A widget is made only when a page area was set by CreatePage or MeasurePage.
    return m_pArea ? new QWidget(m_pArea) : nullptr;
}

BOOL CPropertyPage::CreatePage(CPropertySheet* pSheet, QWidget* pArea) {
    m_pSheet = pSheet;
    m_pArea = pArea;
    m_pParentWnd = pSheet;
    return CreateDialogWindow(pSheet);
}

QSize CPropertyPage::MeasurePage(CPropertySheet* pSheet, QWidget* pArea) {
    m_pSheet = pSheet;
    m_pArea = pArea;
    m_pParentWnd = pSheet;
    return MeasureTemplate(pSheet);
}
