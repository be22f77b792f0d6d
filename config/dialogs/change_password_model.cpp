/*
 * Sets up the password edits' limits and the old-password field's visibility, and checks the new
 * password on OK.
 */
#include "config/dialogs/change_password_model.h"

#include "res/string_table.h"

CChangePasswordModel::CChangePasswordModel() {
    m_ctl.Add(IDC_OLD_PASSWORD, CtlKind::Edit);
    m_ctl.Add(IDC_VERIFY_PASSWORD, CtlKind::Edit);
    m_ctl.Add(IDC_NEW_PASSWORD, CtlKind::Edit);
    m_ctl.Add(IDC_OLD_PASSWORD_LABEL, CtlKind::Static);
}

void CChangePasswordModel::InitControls() {
    // All three edits get the same maximum length.
    for (int id : {IDC_OLD_PASSWORD, IDC_VERIFY_PASSWORD, IDC_NEW_PASSWORD})
        m_ctl.SetLimit(id, m_nMaxLength);
    m_ctl.Show(IDC_OLD_PASSWORD, m_bShowOld != 0);
    m_ctl.Show(IDC_OLD_PASSWORD_LABEL, m_bShowOld != 0);
}

CPageCheck CChangePasswordModel::OnOK() {
    m_strNewPassword = m_ctl.Text(IDC_NEW_PASSWORD);
    m_strVerifyPassword = m_ctl.Text(IDC_VERIFY_PASSWORD);
    m_strOldPassword = m_ctl.Text(IDC_OLD_PASSWORD);
    // Mismatch is checked first, so a blank in two differing texts reports 3008.
    if (m_strNewPassword != m_strVerifyPassword) return CPageCheck::Refuse(3008, IDC_NEW_PASSWORD);
    if (m_strNewPassword.find(' ') != std::string::npos)
        return CPageCheck::Refuse(3009, IDC_NEW_PASSWORD);
    if (static_cast<int>(m_strNewPassword.size()) < m_nMinLength) {
        // Example: with a minimum of 6 and "abc", the refusal carries 3015's text with its first
        // %s replaced by "6"; when no 3015 string is loaded, the text is just "6".
        std::string text = LoadString(3015).value_or("%s");
        if (auto at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, std::to_string(m_nMinLength));
        return CPageCheck::Refuse(3015, IDC_NEW_PASSWORD, text);
    }
    return CPageCheck::Accept();
}
