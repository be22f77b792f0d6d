/*
 * Shows the "Invalid Community Name" prompt as a modal dialog and plugs it into CCommunityPrompt's
 * checking loop. AskCommunities passes a callback that builds a fresh dialog for each round, loads
 * the prompt string, seeds the edit with the current text and copies the edit back only on OK.
 * OnInitDialog fills the controls, caps the edit at 31 characters and hides Ignore for prompts
 * that do not allow it. OnOK reads the edit before it ends the dialog.
 */
#include "config/dialogs/community_dlg.h"

#include "platform/ui/windows/dialog_layout.h"
#include "res/resource_ids.h"
#include "res/string_table.h"

CCommunityDlg::CCommunityDlg(CWnd* pParent) : CDialog(IDD_INVALID_COMMUNITY, pParent) {
    // Ignore ends with kReadOnly; CCommunityPrompt passes that result on only from the SET prompt
    // and treats it as a cancel on the GET prompt.
    MapCommand(IDC_IGNORE, [this] { EndDialog(CCommunityPrompt::kReadOnly); });
}

int CCommunityDlg::AskCommunities(const CPrintServer* pDevice, CSnmpTarget* pTarget) {
    // A missing device or target counts as a cancel, so no prompt is shown.
    if (!pDevice || !pTarget) return CCommunityPrompt::kCancelled;
    return CCommunityPrompt::AskCommunities(*pDevice, *pTarget, [](UINT prompt, std::string& text) {
        CCommunityDlg dlg;
        dlg.m_strPrompt = LoadString(prompt).value_or(std::string());
        dlg.m_strCommunity = text;
        const int rc = static_cast<int>(dlg.DoModal());
        // Cancel or Ignore leaves the caller's text as it was.
        if (rc == IDOK) text = dlg.m_strCommunity;
        return rc;
    });
}

void CCommunityDlg::BuildTemplate() {
    SetWindowText("Invalid Community Name");
    CDialogRows rows(*this);
    rows.AddText(IDC_PROMPT, "");
    rows.AddEdit(IDC_COMMUNITY, "");
    rows.AddText(-1,
                 "Note:  This value can be entered permanently as a utility option "
                 "(Tools/Options/Device Access).");
    rows.AddButtons(
        {{IDOK, "&OK"}, {IDCANCEL, "&Cancel"}, {IDC_IGNORE, "&Ignore"}, {IDHELP, "&Help"}});
}

BOOL CCommunityDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_PROMPT, m_strPrompt);
    SetDlgItemText(IDC_COMMUNITY, m_strCommunity);
    if (CEdit* e = GetEdit(IDC_COMMUNITY)) e->LimitText(31);
    // Ignore stays visible only when the loaded prompt text does not contain "GET".
    if (!CCommunityPrompt::IgnoreShown(m_strPrompt)) ShowDlgItem(IDC_IGNORE, SW_HIDE);
    CenterWindow();
    return TRUE;
}

void CCommunityDlg::OnOK() {
    m_strCommunity = GetDlgItemText(IDC_COMMUNITY);
    EndDialog(IDOK);
}
