/*
 * "Reset Print Server" dialog: a check list of restore items plus Reset and Restore buttons, wired
 * to CResetDlgModel. ReadDeviceInfo must run before DoModal, because InitDialog fills the list
 * from the restore group it reads. Each button asks for confirmation, runs the model's operation,
 * and ends the dialog with that operation's done code only when the result is 0. On an error the
 * model has already reported it, and the dialog stays open.
 */
#include "config/dialogs/reset_dlg.h"

#include <QListWidget>

#include "config/dialogs/item_check_list_box.h"
#include "config/sheet/device_page.h"
#include "platform/ui/windows/dialog_layout.h"
#include "platform/ui/windows/msgbox.h"
#include "res/string_ids_config_pages.h"

using M = CResetDlgModel;

CResetDlg::CResetDlg(CWnd* pParent) : CDialog(M::IDD, pParent) {
    m_nIDHelp = M::kHelpContext;
    MapCommand(M::IDC_RESET, [this] { OnReset(); });
    MapCommand(M::IDC_RESTORE, [this] { OnRestore(); });
}

int CResetDlg::ReadDeviceInfo(CSnmpTarget* pTarget, CSnmpSession* pSession) {
    return m_model.ReadDeviceInfo(pTarget, pSession);
}

void CResetDlg::BuildTemplate() {
    SetWindowText("Reset Print Server");
    CDialogRows rows(*this);
    auto* list = new QListWidget;
    list->setMinimumHeight(DluToPixelsY(60));
    // The list gets a minimum height of 60 dialog units.
    rows.AddRow(std::make_unique<CItemCheckListBox>(), M::IDC_ITEMS, "Items to restore:", list);
    rows.AddButtons({{M::IDC_RESET, "&Reset"},
                     {M::IDC_RESTORE, "Re&store"},
                     {IDCANCEL, "Cancel"},
                     {IDHELP, "&Help"}});
}

BOOL CResetDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_model.InitDialog();
    PushControlState(*this, m_model.m_ctl);
    CenterWindow();
    return TRUE;
}

void CResetDlg::OnReset() {
    if (AfxMessageBox(IDS_RESET_CONFIRM, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    // Reset does not use the check list, so no control state is pulled first.
    if (m_model.Reset(GetSafeHwnd()) == 0) EndDialog(M::kResetDone);
}

void CResetDlg::OnRestore() {
    // The state must be pulled first, because CheckRestore and Restore read the check states from
    // m_ctl and not from the window.
    PullControlState(*this, m_model.m_ctl);
    const CPageCheck check = m_model.CheckRestore();
    if (!check.ok()) {
        ShowPageCheck(*this, check);
        return;
    }
    if (AfxMessageBox(IDS_RESTORE_CONFIRM, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    // The dialog is disabled for the duration of Restore and enabled again whatever the result.
    EnableWindow(FALSE);
    const int rc = m_model.Restore(GetSafeHwnd());
    EnableWindow(TRUE);
    if (rc == 0) EndDialog(M::kRestoreDone);
}
