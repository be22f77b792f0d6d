/*
 * Widget side of Change Password. BuildTemplate lays out three masked edits, and OnInitDialog
 * copies the dialog's limits and m_bShowOld into the model before the model sets up the controls.
 * OK pulls the texts and ends the dialog only when the model accepts.
 */
#include "config/dialogs/change_password_dlg.h"

#include <QLineEdit>

#include "config/sheet/device_page.h"
#include "platform/ui/windows/dialog_layout.h"
#include "res/resource_ids.h"

using M = CChangePasswordModel;

CChangePasswordDlg::CChangePasswordDlg(CWnd* pParent) : CDialog(IDD_CHANGE_PASSWORD, pParent) {}

void CChangePasswordDlg::BuildTemplate() {
    SetWindowText("Change Password");
    CDialogRows rows(*this);
    for (QLineEdit* e :
         {rows.AddEdit(M::IDC_OLD_PASSWORD, "&Old Password:", 0, M::IDC_OLD_PASSWORD_LABEL),
          rows.AddEdit(M::IDC_NEW_PASSWORD, "&New Password:"),
          rows.AddEdit(M::IDC_VERIFY_PASSWORD, "&Verify Password:")})
        e->setEchoMode(QLineEdit::Password);
    // Hidden until the caller asks for the old password.
    ShowDlgItem(M::IDC_OLD_PASSWORD, SW_HIDE);
    ShowDlgItem(M::IDC_OLD_PASSWORD_LABEL, SW_HIDE);
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
}

BOOL CChangePasswordDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // These are copied when the dialog opens, so values set on the dialog any time before that
    // reach the model.
    m_model.m_nMaxLength = m_nMaxLength;
    m_model.m_nMinLength = m_nMinLength;
    m_model.m_bShowOld = m_bShowOld;
    m_model.InitControls();
    PushControlState(*this, m_model.m_ctl);
    CenterWindow();
    return TRUE;
}

void CChangePasswordDlg::OnOK() {
    PullControlState(*this, m_model.m_ctl);
    EndDialogIfAccepted(*this, m_model.OnOK());
}
