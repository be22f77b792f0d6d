#pragma once
// The rules of the "Change Password" dialog without widgets: the limits, the
// old-password field shown only when asked, and the checks of OK in order
// (3008 the two differ, 3009 a blank inside, 3015 shorter than the minimum).
// The old password is not checked here.

#include <string>

#include "config/sheet/page_controls.h"

class CChangePasswordModel {
public:
    enum Control : int {
        IDC_NEW_PASSWORD = 3114,
        IDC_VERIFY_PASSWORD = 3115,
        IDC_OLD_PASSWORD = 3116,
        IDC_OLD_PASSWORD_LABEL = 3321,
    };

    CChangePasswordModel();
    void InitControls();
    // Takes the texts; on a refusal the focus goes to the new password.
    CPageCheck OnOK();

    int m_nMaxLength = 9;
    int m_nMinLength = 0;
    int m_bShowOld = 0;
    std::string m_strNewPassword;
    std::string m_strVerifyPassword;
    std::string m_strOldPassword;
    CPageControls m_ctl;
};
