/*
 * Builds the "Change Context" dialog as one labelled edit above OK and Cancel, and exchanges that
 * edit's text with m_strContext.
 */
#include "netware/nds/change_context_dlg.h"

#include "platform/ui/windows/dialog_layout.h"

void CChangeContextDlg::BuildTemplate() {
    SetWindowText("Change Context");
    CDialogRows rows(*this);
    rows.AddEdit(IDC_CONTEXT, "&Context:");
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
}

void CChangeContextDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_CONTEXT, m_strContext);
}
