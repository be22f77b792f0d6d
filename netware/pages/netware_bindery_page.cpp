/*
 * Builds the NetWare Bindery page's widgets and routes every command and tree notification to
 * CNetWareBinderyModel, which owns both trees' contents. Each Mirror maps tree items to model
 * nodes in both directions. Run is the common path: it pulls each tree's selection and expansion
 * into the model, runs the model step, and pushes the model's trees back. A tree is rebuilt only
 * when its state's version has changed. Commands that open a dialog run it first and discard the
 * input when it is cancelled.
 */
#include "netware/pages/netware_bindery_page.h"

#include <QLineEdit>
#include <QPalette>
#include <QWidget>
#include <string>

#include "config/dialogs/change_password_dlg.h"
#include "netware/netware_config.h"
#include "netware/pages/create_queue_dlg.h"
#include "netware/pages/netware_name_edit.h"
#include "netware/pages/queue_output_port_dlg.h"
#include "platform/core/text_codec.h"
#include "platform/ui/controls/tree_ctrl.h"
#include "platform/ui/windows/dialog_layout.h"
#include "platform/ui/windows/property_sheet.h"
#include "res/images.h"

using M = CNetWareBinderyModel;
using Node = CNwTreeState::Node;

namespace {
// Maximum length handed to the Change Password dialog in OnPassword.
constexpr int kPasswordLength = 9;

// Creates a tree control at least 90 dialog units square and moves its ownership into the rows
// layout; the caller keeps only the returned raw pointer.
CTreeCtrl* AddTree(CDialog& dlg, CDialogRows& rows, int id, const std::string& label, int labelId) {
    auto tree = std::make_unique<CTreeCtrl>();
    CTreeCtrl* result = tree.get();
    QWidget* w = tree->Create(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                              dlg.GetWidget());
    w->setMinimumHeight(CDialog::DluToPixelsY(90));
    w->setMinimumWidth(CDialog::DluToPixelsX(90));
    // The label above, so the tree has the column's whole width; its
    // mnemonic leads to the tree.
    rows.AddRowAbove(std::move(tree), id, label, w, labelId);
    return result;
}
}  // namespace

// Each Mirror is pointed at its model tree state here, but its tree control is set only later, in
// BuildTemplate. Delete keeps the input only when OnDelete reports a deletion, so a cancelled
// question or a failure does not count as a change.
CNetWareBinderyPage::CNetWareBinderyPage() : CNetWareConfigPage(M::IDD) {
    SetCaption("NetWare Bindery");
    m_nIDHelp = M::kHelpContext;
    BindControls(&m_model.m_ctl);
    m_available.state = &m_model.m_available;
    m_selected.state = &m_model.m_selected;
    MapCommand(M::IDC_ADD, [this] { Run([this] { m_model.OnAdd(); }); });
    MapCommand(M::IDC_REMOVE, [this] { Run([this] { m_model.OnRemove(); }); });
    MapCommand(M::IDC_DELETE, [this] {
        bool deleted = false;
        Run([&] { deleted = m_model.OnDelete(); });
        if (!deleted) DiscardInput();
    });
    MapCommand(M::IDC_CREATE, [this] { OnCreate(); });
    MapCommand(M::IDC_REASSIGN, [this] { OnReassign(); });
    MapCommand(M::IDC_PASSWORD, [this] { OnPassword(); });
    MapControl(CBN_SELCHANGE, M::IDC_PORT, [this] {
        Run([this] { m_model.OnPortChanged(); });
        DiscardInput();  // another port's queues shown: nothing changed
    });
    MapControl(CBN_SELCHANGE, M::IDC_SERVER,
               [this] { Run([this] { m_model.OnServerChanged(); }); });
    // Selection and expansion notifications of both trees all go through OnTreeNotify, which
    // ignores those raised while Push is filling or selecting a tree.
    MapNotify(TVN_SELCHANGED, M::IDC_AVAILABLE,
              [this](NMHDR* h, LRESULT*) { OnTreeNotify(m_available, h, false); });
    MapNotify(TVN_ITEMEXPANDED, M::IDC_AVAILABLE,
              [this](NMHDR* h, LRESULT*) { OnTreeNotify(m_available, h, true); });
    MapNotify(TVN_SELCHANGED, M::IDC_SELECTED,
              [this](NMHDR* h, LRESULT*) { OnTreeNotify(m_selected, h, false); });
    MapNotify(TVN_ITEMEXPANDED, M::IDC_SELECTED,
              [this](NMHDR* h, LRESULT*) { OnTreeNotify(m_selected, h, true); });
}

CNetWareBinderyPage::~CNetWareBinderyPage() = default;

void CNetWareBinderyPage::BuildTemplate() {
    CDialogRows rows(*this);
    rows.AddCombo(M::IDC_SERVER, "Default &File Server:", false, M::IDC_SERVER_LABEL);
    rows.AddRow(std::make_unique<CNetWareNameEdit>(), M::IDC_NAME,
                "Print Server &Name:", new QLineEdit, M::IDC_NAME_LABEL);
    rows.AddButtons({{M::IDC_PASSWORD, "Pass&word"}});
    CDialogRows queues = rows.AddGroup(M::IDC_QUEUES_GROUP, "Queues");
    queues.AddCombo(M::IDC_PORT, "&Port Number:", false, M::IDC_PORT_LABEL);
    CDialogRows::Pair pair = queues.AddPair({{M::IDC_ADD, "&>>"}, {M::IDC_REMOVE, "&<<"}});
    m_available.tree =
        AddTree(*this, pair.left, M::IDC_AVAILABLE, "&Available:", M::IDC_AVAILABLE_LABEL);
    m_selected.tree =
        AddTree(*this, pair.right, M::IDC_SELECTED, "&Selected:", M::IDC_SELECTED_LABEL);
    queues.AddButtons({{M::IDC_CREATE, "&Create"},
                       {M::IDC_DELETE, "&Delete"},
                       {M::IDC_REASSIGN, "&Reassign Port"}});
}

// If pConfig is not a CNetWareConfig, the dynamic_cast yields null and the model receives null.
int CNetWareBinderyPage::LoadFromConfig(CNetWareConfigBase* pConfig, CSnmpSession*,
                                        int nPortIndex) {
    return m_model.LoadFromConfig(dynamic_cast<CNetWareConfig*>(pConfig), nPortIndex);
}

void CNetWareBinderyPage::InitControls() {
    m_model.InitControls();
    // The background colour is set before the list is attached, so both trees draw their images on
    // the right colour from the start.
    m_images.Create(NetWareTreeImageStrip(), 16, 0xFF00FF);
    SetImageBackground();
    for (Mirror* m : {&m_available, &m_selected})
        if (m->tree) m->tree->SetImageList(&m_images, TVSIL_NORMAL);
}

// Uses the Available tree's palette, taking the button colour while the model asks for button-face
// images and the base colour otherwise. Does nothing until that tree's widget exists. Run calls it
// after each step because a step can flip the flag.
void CNetWareBinderyPage::SetImageBackground() {
    if (!m_available.tree || !m_available.tree->GetWidget()) return;
    const QPalette palette = m_available.tree->GetWidget()->palette();
    m_images.SetBkColor(
        palette.color(m_model.m_bButtonFaceImages ? QPalette::Button : QPalette::Base));
}

void CNetWareBinderyPage::UpdateControls() {
    if (!IsCreated()) return;
    m_model.UpdateControls();
    PushControls();
    Push(m_available);
    Push(m_selected);
}

// m_nMirroring is raised for the whole push, so the notifications fired by InsertItem, Expand and
// SelectItem do not re-enter the model. A Mirror's version starts at ~0u, so the first push
// rebuilds unless the state reports that same version.
void CNetWareBinderyPage::Push(Mirror& m) {
    if (!m.tree) return;
    ++m_nMirroring;
    std::function<void(const CNwTreeState::Nodes&, HTREEITEM)> add =
        [&](const CNwTreeState::Nodes& nodes, HTREEITEM parent) {
            for (const auto& n : nodes) {
                // The nodes hold the bindery's octets; the tree shows their text.
                HTREEITEM item = m.tree->InsertItem(textcodec::OutsideToUtf8(n->text), n->image,
                                                    n->image, parent);
                m.tree->SetItemData(item, n->data);
                m.nodes[item] = n.get();
                m.items[n.get()] = item;
                add(n->children, item);
            }
        };
    // A new version means the stored node pointers may be stale, so the items and both maps are
    // rebuilt together. Each item's data is set to its node's data.
    if (m.version != m.state->Version()) {
        m.tree->DeleteAllItems();
        m.nodes.clear();
        m.items.clear();
        add(m.state->Roots(), TVI_ROOT);
        m.version = m.state->Version();
    }
    // Expansion and selection are reapplied on every push, not only after a rebuild. Leaves are
    // skipped because they have nothing to expand.
    for (const auto& [node, item] : m.items)
        if (!node->children.empty())
            m.tree->Expand(item, node->expanded ? TVE_EXPAND : TVE_COLLAPSE);
    const Node* sel = m.state->Selected();
    auto it = sel ? m.items.find(sel) : m.items.end();
    // A null selection, or a node with no item, clears the tree's selection.
    m.tree->SelectItem(it == m.items.end() ? nullptr : it->second);
    if (it != m.items.end()) m.tree->EnsureVisible(it->second);
    --m_nMirroring;
}

// Skipped when the versions differ, because the maps would then point at nodes from an older tree
// shape.
void CNetWareBinderyPage::Pull(Mirror& m) {
    if (!m.tree || m.version != m.state->Version()) return;
    for (const auto& [item, node] : m.nodes)
        node->expanded = (m.tree->GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    auto it = m.nodes.find(m.tree->GetSelectedItem());
    m.state->Select(it == m.nodes.end() ? nullptr : it->second);
}

// The order matters: pulling first lets the model step see the user's current selection and
// expansion, and the push afterwards shows whatever the step changed.
void CNetWareBinderyPage::Run(const std::function<void()>& step) {
    Pull(m_available);
    Pull(m_selected);
    RunModel(step);
    SetImageBackground();
    Push(m_available);
    Push(m_selected);
}

// Only an expansion carries its node, looked up from itemNew (null when the item is unmapped).
// Selection handlers read the selection that Run's Pull has just copied into the model.
void CNetWareBinderyPage::OnTreeNotify(Mirror& m, NMHDR* pNMHDR, bool expanded) {
    if (m_nMirroring) return;
    Node* node = nullptr;
    if (expanded) {
        auto* tv = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
        auto it = m.nodes.find(tv->itemNew);
        node = it == m.nodes.end() ? nullptr : it->second;
    }
    const bool available = &m == &m_available;
    Run([&] {
        if (available)
            expanded ? m_model.OnAvailableExpanded(node) : m_model.OnAvailableSelChanged();
        else
            expanded ? m_model.OnSelectedExpanded(node) : m_model.OnSelectedSelChanged();
    });
}

BOOL CNetWareBinderyPage::OnSetActive() {
    CNetWareConfigPage::OnSetActive();
    Run([this] { m_model.OnSetActive(); });
    return TRUE;
}

BOOL CNetWareBinderyPage::OnKillActive() {
    if (!CNetWareConfigPage::OnKillActive()) return FALSE;
    PullControls();
    return Refuse(m_model.OnKillActive());
}

int CNetWareBinderyPage::Apply(CSnmpSession*) {
    if (IsCreated()) PullControls();
    return m_model.Apply();
}

// The first check runs without moving the user. On failure, the page is made active if another
// page is showing, returning FALSE if the sheet refuses. The controls are then pulled again and
// the check rerun for the refusal.
BOOL CNetWareBinderyPage::CheckBeforeSave() {
    if (IsCreated()) PullControls();
    if (m_model.CheckBeforeSave().ok()) return TRUE;
    // The user is taken to the name, as on leaving the page.
    if (CPropertySheet* sheet = GetSheet();
        sheet && sheet->GetActivePage() != this && !sheet->SetActivePage(this))
        return FALSE;
    PullControls();
    return Refuse(m_model.CheckBeforeSave());
}

// Without user input this reports no change without consulting the model.
bool CNetWareBinderyPage::HasChanges() {
    if (!HasUserInput()) return false;
    if (IsCreated()) PullControls();
    return m_model.HasChanges();
}

// Without a configuration, no dialog opens. A cancelled dialog discards the input.
void CNetWareBinderyPage::OnCreate() {
    if (!m_model.m_pConfig) return;
    CCreateQueueDlg dlg(m_model.m_pConfig, false, this);
    if (dlg.DoModal() != IDOK) {
        DiscardInput();
        return;
    }
    Run([&] { m_model.OnQueueCreated(dlg.Model().m_strServerName, dlg.Model().m_strQueueName); });
}

// BeginReassign runs outside Run, so the trees and controls are pulled here by hand first. Only
// FinishReassign, which applies the dialog's chosen port, goes through Run.
void CNetWareBinderyPage::OnReassign() {
    Pull(m_available);
    Pull(m_selected);
    PullControls();
    int port = 0;
    if (!m_model.BeginReassign(port)) {
        DiscardInput();
        return;
    }
    CQueueOutputPortDlg dlg(port, m_model.m_pConfig->GetPortCount(), this);
    if (dlg.DoModal() != IDOK) {
        DiscardInput();
        return;
    }
    Run([&] { m_model.FinishReassign(dlg.Model().m_nPort); });
}

// The new password reaches the model only through Run, and only when the dialog ends with OK.
void CNetWareBinderyPage::OnPassword() {
    CChangePasswordDlg dlg(this);
    dlg.m_nMaxLength = kPasswordLength;
    if (dlg.DoModal() != IDOK) {
        DiscardInput();
        return;
    }
    Run([&] { m_model.OnPassword(dlg.GetNewPassword()); });
}
