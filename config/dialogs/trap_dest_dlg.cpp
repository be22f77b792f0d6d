/*
 * Edits one trap destination. OnInitDialog relabels and limits the two edits by protocol, and OK
 * hands the typed texts back in m_strFirst and m_strSecond without checking them.
 */
#include "config/dialogs/trap_dest_dlg.h"

#include "config/pages/snmp_traps_page_model.h"
#include "platform/ui/windows/dialog_layout.h"
#include "res/resource_ids.h"

CTrapDestDlg::CTrapDestDlg(int nProtocol, const char* first, const char* second, CWnd* pParent)
    : CDialog(IDD_TRAP_DEST, pParent), m_nProtocol(nProtocol) {
    if (first) m_strFirst = first;
    if (second) m_strSecond = second;
}

INT_PTR CTrapDestDlg::RunWithFocus(int nField) {
    // Any value other than 2 puts the focus on the first edit.
    m_nFocus = nField == 2 ? IDC_SECOND : IDC_FIRST;
    return DoModal();
}

void CTrapDestDlg::BuildTemplate() {
    SetWindowText("Trap Destination");
    CDialogRows rows(*this);
    rows.AddEdit(IDC_FIRST, "TCP/IP Address:", 0, IDC_FIRST_LABEL);
    rows.AddEdit(IDC_SECOND, "Hardware Address:", 0, IDC_SECOND_LABEL);
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
}

BOOL CTrapDestDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    using M = CSnmpTrapsPageModel;
    int firstLimit = M::kEmailLimit;
    // Values other than 0 and 1 take the NetWare labels and the network-number limit, but the
    // second edit is shown only for exactly 2.
    switch (m_nProtocol) {
        case 0:
            m_strFirstLabel = "Email Address:";
            break;
        case 1:
            m_strFirstLabel = "TCP/IP Address:";
            firstLimit = M::kIpAddressLimit;
            break;
        default:
            m_strFirstLabel = "Network Number:";
            m_strSecondLabel = "Hardware Address:";
            firstLimit = M::kNetworkDigits;
            break;
    }
    const bool second = m_nProtocol == 2;
    ShowDlgItem(IDC_SECOND, second ? SW_SHOW : SW_HIDE);
    ShowDlgItem(IDC_SECOND_LABEL, second ? SW_SHOW : SW_HIDE);
    SetDlgItemText(IDC_FIRST_LABEL, m_strFirstLabel);
    if (second) SetDlgItemText(IDC_SECOND_LABEL, m_strSecondLabel);
    SetDlgItemText(IDC_FIRST, m_strFirst);
    SetDlgItemText(IDC_SECOND, m_strSecond);
    GetEdit(IDC_FIRST)->LimitText(firstLimit);
    GetEdit(IDC_SECOND)->LimitText(M::kNodeDigits);
    CenterWindow();
    // All the text is selected, so when the page reruns the dialog on a wrong field, typing
    // replaces the old entry.
    if (CEdit* focus = GetEdit(m_nFocus)) {
        GotoDlgCtrl(focus);
        focus->SetSel(0, -1);
    }
    // FALSE, because the focus was already set just above.
    return FALSE;
}

void CTrapDestDlg::OnOK() {
    m_strFirst = GetDlgItemText(IDC_FIRST);
    // Cleared unless the protocol is NetWare, so text in the hidden second edit never comes back.
    m_strSecond = m_nProtocol == 2 ? GetDlgItemText(IDC_SECOND) : std::string();
    EndDialog(IDOK);
}
