/*
 * Runs the PJL tab as a thin view over m_model: the page builds its controls, moves the model's
 * fields to and from them through DoDataExchange, and passes button and combo events on to the
 * model. Every handler first pulls the controls into the model with UpdateData(TRUE). The model in
 * turn calls back through m_updateControls, set in the constructor, so its changes reach the
 * controls through ShowMembers.
 */
#include "config/diagnostics/pjl_page.h"

#include <QComboBox>
#include <QPlainTextEdit>

#include "config/diagnostics/diagnostics_ids.h"
#include "platform/ui/windows/dialog_layout.h"
#include "platform/ui/windows/wait_cursor.h"

CPjlPage::CPjlPage() : CPropertyPage(IDD_DIAG_PJL) {
    SetCaption("PJL");
    m_nIDHelp = kHelpPjlPage;
    // The callback lets the model refresh the page after it changes its own fields.
    m_model.m_updateControls = [this] { ShowMembers(); };
}

void CPjlPage::BuildTemplate() {
    CDialogRows rows(*this);
    rows.AddCombo(IDC_PJL_PORT, "Port &Number:", false, IDC_PJL_PORT_LABEL);
    QComboBox* request = rows.AddCombo(IDC_PJL_REQUEST, "&Request:");
    // The list order is the model's request index through DDX_CBIndex, so reordering these entries
    // changes which request is sent.
    for (const char* text : {"Printer Configuration", "Memory Available", "Printer Pagecount",
                             "Environment Variables", "Current Status", "Printer ID"})
        request->addItem(QString::fromUtf8(text));
    rows.AddButtons({{IDC_PJL_SEND, "&Send"}});
    rows.AddText(IDC_PJL_STATUS, "Status...");
    rows.AddMultiLineEdit(IDC_PJL_RESPONSE, "Response:", 120);
    GetEdit(IDC_PJL_RESPONSE)->SetReadOnly(TRUE);  // the keys still move through the answer
    rows.AddButtons({{IDC_PJL_CLEAR, "&Clear"}});
    rows.AddText(IDC_PJL_PORT_NOTE, "");
    MapCommand(IDC_PJL_SEND, [this] { OnSend(); });
    MapCommand(IDC_PJL_CLEAR, [this] { OnClear(); });
    MapControl(CBN_SELCHANGE, IDC_PJL_PORT, [this] { OnPortChange(); });
}

BOOL CPjlPage::OnInitDialog() {
    CComboBox* ports = GetComboBox(IDC_PJL_PORT);
    for (int i = 1; i <= m_model.m_nPortCount; ++i) ports->AddString(std::to_string(i));
    // With fewer than two ports there is nothing to choose, so the combo and its label are hidden.
    if (m_model.m_nPortCount < 2) {
        ShowDlgItem(IDC_PJL_PORT, SW_HIDE);
        ShowDlgItem(IDC_PJL_PORT_LABEL, SW_HIDE);
    }
    // The model is set up before the base call, because that call runs DoDataExchange and copies
    // the model's fields into the controls.
    m_model.Init();
    CPropertyPage::OnInitDialog();  // the members to the controls
    ShowMembers();
    return TRUE;
}

BOOL CPjlPage::OnSetActive() {
    // The status of an earlier send is cleared each time the tab is shown.
    m_model.m_strStatus.clear();
    ShowMembers();
    return CPropertyPage::OnSetActive();
}

void CPjlPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_PJL_RESPONSE, m_model.m_strResponse);
    DDX_CBIndex(pDX, IDC_PJL_PORT, m_model.m_nPortIndex);
    DDX_CBIndex(pDX, IDC_PJL_REQUEST, m_model.m_nRequestIndex);
    DDX_Text(pDX, IDC_PJL_STATUS, m_model.m_strStatus);
    DDX_Text(pDX, IDC_PJL_PORT_NOTE, m_model.m_strPortNote);
}

void CPjlPage::ShowMembers() {
    // Before the controls exist there is nothing to update, so model callbacks arriving early are
    // ignored.
    if (!IsCreated()) return;
    UpdateData(FALSE);
    EnableDlgItem(IDC_PJL_SEND, m_model.m_bSendEnabled);
}

void CPjlPage::OnSend() {
    UpdateData(TRUE);
    CWaitCursor wait;
    CEdit* response = GetEdit(IDC_PJL_RESPONSE);
    // The line count is taken before the send so the model can work out how far to scroll to the
    // new answer.
    const int lines = response != nullptr ? response->GetLineCount() : 1;
    const int scroll = m_model.Send(lines);
    if (scroll > 0 && response != nullptr) response->LineScroll(scroll);
}

void CPjlPage::OnClear() {
    UpdateData(TRUE);
    m_model.Clear();
}

void CPjlPage::OnPortChange() {
    UpdateData(TRUE);
    // An index of -1, meaning no selection, is treated as the first port.
    if (m_model.m_nPortIndex < 0) m_model.m_nPortIndex = 0;
    m_model.UpdateSendState();
    ShowMembers();
}
