#pragma once
// CPropertyPage: one page of a property sheet or wizard (CPropertySheet).
//
// A page is a dialog whose window is a plain child of its sheet. The window
// is made the first time the page becomes active (OnInitDialog runs then),
// so a page the user never opened has no controls, and the sheet leaves it
// out of OK and Cancel. Values outlive the window only in members, as with
// every dialog.
//
// The sheet calls, in the framework's order: OnSetActive when the page
// becomes active, OnKillActive before another page does (FALSE keeps this
// one), OnApply for every opened page on OK and Apply (its default calls
// OnOK), OnReset (default OnCancel) for every opened page on Cancel, after
// the active page's OnQueryCancel; in wizard mode OnWizardBack and
// OnWizardNext (0: the neighbouring page, -1: stay, else the template id of
// the page to go to) and OnWizardFinish (FALSE: stay).

#include <string>

#include "platform/ui/windows/dialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    // nIDCaption: the string id of the tab's text (0: none, or SetCaption).
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    ~CPropertyPage() override;

    CPropertySheet* GetSheet() const { return m_pSheet; }
    void SetCaption(const std::string& caption) { m_strCaption = caption; }
    const std::string& GetCaption() const { return m_strCaption; }
    // TRUE once the page's window was made (the user opened it).
    BOOL IsCreated() const { return GetWidget() != nullptr; }

    // Enables the sheet's Apply button while a page is modified.
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsModified() const { return m_bModified; }

    virtual BOOL OnSetActive();
    // Default: UpdateData(TRUE).
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    virtual BOOL OnWizardFinish();

    // A page never runs on its own.
    INT_PTR DoModal() override { return -1; }

protected:
    // The sheet's OK and Cancel reach the pages through these; by default
    // they do nothing (a page does not end the sheet).
    void OnOK() override;
    void OnCancel() override;
    QWidget* CreateDialogWidget(QWidget* pParent) override;

private:
    friend class CPropertySheet;
    BOOL CreatePage(CPropertySheet* pSheet, QWidget* pArea);
    QSize MeasurePage(CPropertySheet* pSheet, QWidget* pArea);

    CPropertySheet* m_pSheet = nullptr;
    QWidget* m_pArea = nullptr;  // where the sheet shows its pages
    std::string m_strCaption;
    bool m_bModified = false;
};
