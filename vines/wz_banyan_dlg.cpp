/*
 * Builds and drives the wizard's Banyan page over CWzBanyanModel. The constructor binds the
 * model's control table and routes browse and password edits into the model. Add, Edit and Remove
 * go to handlers that pull the controls into the model, change its service rows, redraw the list
 * and push the controls back. OnInitDialog adds the list's two columns, lets the model set up its
 * rows and focus, then draws the list. OnSetActive reruns the model's session checks, and
 * OnWizardNext keeps the wizard on this page when the model asks to stay.
 */
#include "vines/wz_banyan_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "access/session/snmp_session.h"
#include "platform/core/text_codec.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/list_ctrl.h"
#include "platform/ui/windows/dialog_layout.h"
#include "platform/ui/windows/wait_cursor.h"
#include "res/string_table.h"
#include "vines/print_service_dlg.h"

using M = CWzBanyanModel;

CWzBanyanDlg::CWzBanyanDlg() {
    SetCaption("Configure Banyan Vines Properties");
    BindControls(&m_model.m_ctl);
    MapCommand(M::IDC_BROWSE, [this] { RunModel([this] { m_model.OnBrowse(); }); });
    // Every edit of the password field marks the password changed and enables the confirm pair.
    MapControl(EN_CHANGE, M::IDC_PASSWORD,
               [this] { RunModel([this] { m_model.OnPasswordChange(); }); });
    MapCommand(M::IDC_ADD, [this] { OnAdd(); });
    MapCommand(M::IDC_EDIT, [this] { OnEdit(); });
    MapCommand(M::IDC_REMOVE, [this] { OnRemove(); });
}

void CWzBanyanDlg::BuildTemplate() {
    CDialogRows rows(*this);
    rows.AddText(
        M::IDC_INTRO,
        "Enter the StreetTalk user name and password the print server uses to log in to VINES. "
        "Each print service must be a PCPrint destination that includes this user name.");
    rows.AddText(M::IDC_STATUS, "");
    std::vector<CDialogRows::Cell> user;
    auto* label = new QLabel(QStringLiteral("&User Name:"));
    user.push_back({M::IDC_USER_LABEL, label, nullptr});
    auto* name = new QLineEdit;
    // The user name changes only through the browse button.
    name->setReadOnly(true);
    name->setMinimumWidth(DluToPixelsX(150));
    label->setBuddy(name);  // shows the mnemonic instead of a literal "&"
    user.push_back({M::IDC_USER_NAME, name, nullptr});
    auto* browse = new QPushButton(QStringLiteral("..."));
    browse->setFixedWidth(DluToPixelsX(16));
    user.push_back({M::IDC_BROWSE, browse, nullptr});
    rows.AddInlineCells(std::move(user));
    rows.AddEdit(M::IDC_PASSWORD, "&Password:", M::kMaxPassword, M::IDC_PASSWORD_LABEL)
        ->setEchoMode(QLineEdit::Password);
    rows.AddEdit(M::IDC_CONFIRM, "&Confirm:", M::kMaxPassword, M::IDC_CONFIRM_LABEL)
        ->setEchoMode(QLineEdit::Password);
    // The list view is created with the dialog's widget as parent and then moved into the row
    // layout.
    auto list = std::make_unique<CListCtrl>();
    QWidget* w =
        list->Create(LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, GetWidget(), M::IDC_SERVICES);
    w->setMinimumHeight(DluToPixelsY(60));
    rows.AddRow(std::move(list), M::IDC_SERVICES, "", w);
    rows.AddInline({{M::IDC_ADD, new QPushButton(QStringLiteral("&Add"))},
                    {M::IDC_EDIT, new QPushButton(QStringLiteral("&Edit"))},
                    {M::IDC_REMOVE, new QPushButton(QStringLiteral("&Remove"))}});
}

// Null when the control is not found or is not a CListCtrl; each caller checks for that.
CListCtrl* CWzBanyanDlg::List() const {
    return dynamic_cast<CListCtrl*>(GetDlgItem(M::IDC_SERVICES));
}

// Without a session nothing is read and kSnmpSessionNotOpened is returned.
int CWzBanyanDlg::LoadFromDevice(CSnmpSession* pSession) {
    return pSession ? m_model.LoadFromDevice(*pSession) : kSnmpSessionNotOpened;
}

int CWzBanyanDlg::Apply(CSnmpSession* pSession) {
    return pSession ? m_model.Apply(*pSession) : kSnmpSessionNotOpened;
}

BOOL CWzBanyanDlg::OnInitDialog() {
    CWzBanyanPageBase::OnInitDialog();
    if (CListCtrl* list = List()) {
        list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
        list->InsertColumn(0, LoadString(4831).value_or(std::string()), LVCFMT_LEFT, 260);
        list->InsertColumn(1, LoadString(4832).value_or(std::string()), LVCFMT_LEFT, 88);
    }
    // Columns exist before the model sets up its rows and FillList draws them; focus goes where
    // InitDialog left it, the browse button while nothing has changed.
    m_model.InitDialog();
    FillList();
    PushControls();
    if (m_model.m_nFocus) Focus(m_model.m_nFocus);
    return TRUE;
}

// The list is cleared and redrawn from the model's items; each item keeps its model row as data,
// and its name is converted from outside bytes to UTF-8 for display. An out-of-range select leaves
// nothing selected.
void CWzBanyanDlg::FillList(int select) {
    CListCtrl* list = List();
    if (!list) return;
    list->DeleteAllItems();
    for (int i = 0; i < m_model.GetItemCount(); ++i) {
        list->InsertItem(i, textcodec::OutsideToUtf8(m_model.GetItemName(i)));
        list->SetItemText(i, 1, m_model.GetItemPortText(i));
        list->SetItemData(i, static_cast<DWORD_PTR>(m_model.GetItemRow(i)));
    }
    if (select >= 0 && select < m_model.GetItemCount())
        list->SetItemState(select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// The first selected item's index, or -1 with no selection or no list.
int CWzBanyanDlg::SelectedItem() const {
    CListCtrl* list = List();
    return list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CWzBanyanDlg::Focus(int id) {
    if (CWnd* w = GetDlgItem(id)) {
        GotoDlgCtrl(w);
        // Focusing an edit also selects its whole text.
        if (auto* e = dynamic_cast<CEdit*>(w)) e->SetSel(0, -1);
    }
}

// Returns TRUE whatever the model's checks find; a failed check only leaves the page read-only.
BOOL CWzBanyanDlg::OnSetActive() {
    CWzBanyanPageBase::OnSetActive();
    RunModel([this] { m_model.OnSetActive(); });
    return TRUE;
}

LRESULT CWzBanyanDlg::OnWizardNext() {
    CWaitCursor wait;
    // The typed values reach the model before its checks read them; -1 keeps the wizard here with
    // the offending control focused.
    PullControls();
    if (m_model.OnWizardNext() < 0) {
        Focus(m_model.m_nFocus);
        return -1;
    }
    return CWzBanyanPageBase::OnWizardNext();
}

void CWzBanyanDlg::OnAdd() {
    // Adding is refused once every service row is filled; the dialog starts with an empty name and
    // port 0, and a cancel still redraws the list.
    if (!m_model.CanAdd()) return;
    PullControls();
    CPrintServiceDlg dlg("", 0, m_model.GetPortCount(), &m_model.m_client, this);
    if (dlg.DoModal() == IDOK) m_model.AddService(dlg.GetName(), dlg.GetPort());
    FillList();
    PushControls();
}

void CWzBanyanDlg::OnEdit() {
    const int item = SelectedItem();
    // With no selection, Edit acts as Add when the list is empty and otherwise does nothing.
    if (item < 0) {
        if (m_model.GetItemCount() == 0) OnAdd();
        return;
    }
    PullControls();
    CPrintServiceDlg dlg(m_model.GetItemName(item), m_model.GetRowPort(item),
                         m_model.GetPortCount(), &m_model.m_client, this);
    if (dlg.DoModal() == IDOK) m_model.EditService(item, dlg.GetName(), dlg.GetPort());
    // The edited item is selected again after the redraw.
    FillList(item);
    PushControls();
}

void CWzBanyanDlg::OnRemove() {
    const int item = SelectedItem();
    if (item < 0) return;
    PullControls();
    m_model.RemoveService(item);
    // The list is redrawn with nothing selected.
    FillList();
    PushControls();
}
