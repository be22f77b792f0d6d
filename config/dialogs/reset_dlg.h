#pragma once
// CResetDlg: "Reset Print Server": resets the unit, or restores the factory
// defaults of all or of the checked setting groups. Its rules are
// CResetDlgModel's; the command calls ReadDeviceInfo before DoModal, which
// ends with 3099 after a reset, 3100 after a restore, IDCANCEL otherwise.

#include "config/dialogs/reset_dlg_model.h"
#include "platform/ui/windows/dialog.h"

class CResetDlg : public CDialog {
public:
    explicit CResetDlg(CWnd* pParent = nullptr);

    virtual int ReadDeviceInfo(CSnmpTarget* pTarget, CSnmpSession* pSession);
    CResetDlgModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;

private:
    void OnReset();
    void OnRestore();

    CResetDlgModel m_model;
};
