/*
 * Builds the "Modify NDS Print Server Object" dialog and moves data between its widgets and
 * CNdsPrintServerModel. Combo and button handlers forward to the model and redraw through
 * ShowModel. OnInitDialog shows only the rows the unit's capabilities allow and cancels when the
 * model's Start fails. OK first takes the server combo's current choice and then lets the model
 * validate; a failed check keeps the dialog open with the model redrawn.
 */
#include "netware/nds/nds_print_server_dlg.h"

#include <QCheckBox>
#include <QLineEdit>

#include "config/dialogs/change_password_dlg.h"
#include "netware/nds/create_nds_object_dlg.h"
#include "netware/nds/nds_common.h"
#include "netware/nds/select_nds_object_dlg.h"
#include "platform/ui/windows/dialog_layout.h"
#include "res/command_ids.h"

using M = CNdsPrintServerModel;

// A tree change redraws both combos, because the model rescans servers for the new tree, while a
// server change only updates the model.
CNdsPrintServerDlg::CNdsPrintServerDlg(CNetWareConfig* pConfig, CWnd* pParent)
    : CDialog(M::IDD, pParent), m_model(pConfig) {
    MapControl(CBN_SELCHANGE, M::IDC_TREE, [this] { OnTreeChanged(); });
    MapControl(CBN_SELCHANGE, M::IDC_SERVER, [this] { TakeServer(); });
    MapCommand(M::IDC_BROWSE, [this] { OnBrowse(false); });
    MapCommand(M::IDC_NEW, [this] { OnBrowse(true); });
    MapCommand(M::IDC_PASSWORD, [this] { OnPassword(); });
    MapCommand(M::IDC_CLEAR, [this] {
        m_model.OnClear();
        ShowModel();
    });
}

void CNdsPrintServerDlg::BuildTemplate() {
    SetWindowText("Modify NDS Print Server Object");
    CDialogRows rows(*this);
    rows.AddEdit(M::IDC_NAME, "Print Server &Object:", 0, M::IDC_NAME_LABEL)->setReadOnly(true);
    rows.AddButtons({{M::IDC_BROWSE, "..."}, {M::IDC_NEW, "N&ew"}});
    rows.AddCombo(M::IDC_TREE, "&Tree:", false, M::IDC_TREE_LABEL);
    rows.AddCombo(M::IDC_SERVER, "&Server:", false, M::IDC_SERVER_LABEL);
    rows.AddCheck(M::IDC_HIDDEN_CHECK, "");
    ShowDlgItem(M::IDC_HIDDEN_CHECK, SW_HIDE);
    rows.AddButtons({{M::IDC_PASSWORD, "Pass&word"}, {M::IDC_CLEAR, "&Clear"}});
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {ID_HELP, "&Help"}});
}

BOOL CNdsPrintServerDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const bool name = m_model.ShowsName(), tree = m_model.ShowsTree(),
               server = m_model.ShowsServer();
    for (int id : {M::IDC_NAME_LABEL, M::IDC_NAME, M::IDC_BROWSE, M::IDC_NEW})
        ShowDlgItem(id, name ? SW_SHOW : SW_HIDE);
    for (int id : {M::IDC_TREE_LABEL, M::IDC_TREE}) ShowDlgItem(id, tree ? SW_SHOW : SW_HIDE);
    for (int id : {M::IDC_SERVER_LABEL, M::IDC_SERVER}) ShowDlgItem(id, server ? SW_SHOW : SW_HIDE);
    // Visibility is set before Start, and a failing Start, which has already shown its message,
    // closes the dialog as cancelled.
    if (!m_model.Start()) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    ShowModel();
    CenterWindow();
    return TRUE;
}

void CNdsPrintServerDlg::ShowModel() {
    SetDlgItemText(M::IDC_NAME, m_model.m_strName);
    // Item data: the place in the model's list, whose names the client takes.
    auto fill = [this](int id, const std::vector<std::string>& items, const std::string& chosen,
                       std::string (*shown)(std::string)) {
        CComboBox* combo = GetComboBox(id);
        if (!combo) return;
        combo->ResetContent();
        int sel = -1;
        for (size_t i = 0; i < items.size(); ++i) {
            const int at = combo->AddString(shown(items[i]));
            combo->SetItemData(at, i);
            // The placeholder value matches an entry equal to the not-configured text.
            if (items[i] == chosen || (IsNotConfigured(chosen) && items[i] == NotConfiguredText()))
                sel = at;
        }
        // Cleared: the list has no entry for an unconfigured value, so it gets one.
        if (sel < 0 && IsNotConfigured(chosen)) {
            sel = combo->InsertString(0, NotConfiguredText());
            // Its item data is items.size(), one past the list, which Chosen maps back to the
            // not-configured text.
            combo->SetItemData(sel, items.size());
        }
        combo->SetCurSel(sel);
    };
    // The directory pads tree names to a fixed width; they read as the NDS page shows them.
    fill(M::IDC_TREE, m_model.m_trees, m_model.m_strTree, UnpadNdsTree);
    fill(M::IDC_SERVER, m_model.m_servers, m_model.m_strServer, [](std::string s) { return s; });
}

std::string CNdsPrintServerDlg::Chosen(int id, const std::vector<std::string>& items) const {
    CComboBox* combo = GetComboBox(id);
    const int sel = combo ? combo->GetCurSel() : -1;
    if (sel < 0) return {};
    const auto index = static_cast<size_t>(combo->GetItemData(sel));
    // An index past the list means the inserted placeholder; for example, with three servers, item
    // data 3 returns the not-configured text.
    return index < items.size() ? items[index] : NotConfiguredText();
}

void CNdsPrintServerDlg::TakeServer() {
    const std::string server = Chosen(M::IDC_SERVER, m_model.m_servers);
    // No selection leaves the model's server unchanged.
    if (!server.empty()) m_model.OnServerChanged(server);
}

void CNdsPrintServerDlg::OnTreeChanged() {
    const std::string tree = Chosen(M::IDC_TREE, m_model.m_trees);
    if (tree.empty()) return;
    m_model.OnTreeChanged(tree);
    ShowModel();
}

// Both ways start in the current object's container, or in the user's context, within the model's
// tree; cancelling either leaves the model as it was.
void CNdsPrintServerDlg::OnBrowse(bool create) {
    const std::string context = m_model.GetBrowseContext();
    if (create) {
        CCreatePrintServerDlg dlg(context, m_model.m_strTree, this);
        if (dlg.DoModal() != IDOK) return;
        m_model.OnObjectChosen(dlg.GetFullName());
    } else {
        CSelectNdsObjectDlg dlg(CSelectNdsObjectModel::kPrintServer, context, m_model.m_strTree,
                                this);
        if (dlg.DoModal() != IDOK) return;
        m_model.OnObjectChosen(dlg.GetFullName());
    }
    ShowModel();
}

void CNdsPrintServerDlg::OnPassword() {
    // The model is told before the password dialog opens, and the entered passwords go to the
    // model, which may still decline them.
    m_model.OnPasswordStart();
    CChangePasswordDlg dlg(this);
    dlg.m_nMaxLength = M::kPasswordLimit;
    dlg.m_bShowOld = 1;
    if (dlg.DoModal() != IDOK) return;
    m_model.OnPasswordEntered(dlg.GetNewPassword(), dlg.GetOldPassword());
}

void CNdsPrintServerDlg::OnOK() {
    // Takes the server selection even without a change event, so the model validates what is
    // shown.
    TakeServer();
    if (!m_model.OnOK()) {
        ShowModel();
        return;
    }
    EndDialog(IDOK);
}
