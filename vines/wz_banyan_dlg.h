#pragma once
// CWzBanyanDlg: the setup wizard's "Configure Banyan Vines Properties" page.
// Its rules are CWzBanyanModel's; the service list is a two-column list view
// drawn from the model after every change.

#include "config/wizard/wz_slot_pages.h"
#include "vines/wz_banyan_model.h"

class CListCtrl;

class CWzBanyanDlg : public CWzBanyanPageBase {
public:
    CWzBanyanDlg();

    int LoadFromDevice(CSnmpSession* pSession) override;
    std::string GetChangeSummary() override { return m_model.GetChangeSummary(); }
    int Apply(CSnmpSession* pSession) override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

    CWzBanyanModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;

private:
    CListCtrl* List() const;
    // The model's items; select: the item to select again (-1 none).
    void FillList(int select = -1);
    int SelectedItem() const;
    void Focus(int id);
    void OnAdd();
    void OnEdit();
    void OnRemove();

    CWzBanyanModel m_model;
};
