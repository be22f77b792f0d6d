#pragma once
// CChangePasswordDlg: "Change Password", the shared dialog in which a page
// collects a new write-only password. The caller sets the limits and whether
// the old password is asked for, runs it and on OK reads the new password
// (and the old one when shown).

#include "config/dialogs/change_password_model.h"
#include "platform/ui/windows/dialog.h"

class CChangePasswordDlg : public CDialog {
public:
    explicit CChangePasswordDlg(CWnd* pParent = nullptr);

    CChangePasswordModel& Model() { return m_model; }
    int m_nMaxLength = 9;
    int m_nMinLength = 0;
    int m_bShowOld = 0;
    const std::string& GetNewPassword() const { return m_model.m_strNewPassword; }
    const std::string& GetOldPassword() const { return m_model.m_strOldPassword; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CChangePasswordModel m_model;
};
