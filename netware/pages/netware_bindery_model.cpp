/*
 * Drives the Bindery page of the NetWare configuration without widgets. It covers the
 * default-file-server combo, the print-server name, a port combo and two trees. Available holds
 * servers and their queues; Selected holds ports, then servers, then assigned queues.
 * LoadFromConfig binds the configuration and InitControls fills the combos. UpdateControls and
 * OnSetActive bring controls and trees in line with the configuration. The Add, Remove, Reassign,
 * Create and Delete handlers change the configuration's queue assignments first and then edit the
 * trees to match. ApplySelectionRules keeps the tree buttons in step with both selections. Nodes
 * added here hold their kind in the top byte of their data.
 */
#include "netware/pages/netware_bindery_model.h"

#include "access/env/nw_binding.h"
#include "access/session/mib_group.h"
#include "netware/netware_config.h"
#include "netware/nw_message.h"
#include "platform/core/text_codec.h"
#include "platform/ui/windows/wait_cursor.h"
#include "res/string_ids_netware.h"
#include "res/string_table.h"

using M = CNetWareBinderyModel;
using Node = CNwTreeState::Node;

namespace {

constexpr UINT kIdsNoBinderyPrinting = 3143, kIdsAnyFileServer = 3145, kIdsPortCombo = 3158;
constexpr UINT kIdsCannotLocate = 5327, kIdsJetAdmin = 5351, kIdsInvalidName = 3007,
               kIdsRemoveQueue = 3014;
constexpr int kServerImage = 0, kQueueImage = 1;
constexpr int kSelectNPrinter = 1, kSelectRPrinter = 2;

std::string Text(UINT id) {
    return LoadString(id).value_or(std::string());
}

// A server node carries its index shifted left 8 below the kind byte. For example, index 3 gives
// kServerNode << 24 | 0x300.
DWORD ServerData(int index) {
    return DWORD{M::kServerNode} << 24 | static_cast<DWORD>(index) << 8;
}
// A queue node carries the assignment list's server entry in bits 8 to 15 and its queue in bits 0
// to 7. QueueData(3, 5) is kQueueNode << 24 | 0x0305, and EntryOf and QueueOf recover 3 and 5.
DWORD QueueData(int entry, int queue) {
    return DWORD{M::kQueueNode} << 24 | static_cast<DWORD>(entry) << 8 |
           static_cast<DWORD>(queue & 0xFF);
}
int EntryOf(DWORD data) {
    return static_cast<int>(data >> 8 & 0xFF);
}
int QueueOf(DWORD data) {
    return static_cast<int>(data & 0xFF);
}

// The default-file-server combo as the fillers see it: the names' text, each
// item's data its attached-server index.
class CControlComboSink : public CNwComboSink {
public:
    CControlComboSink(CPageControls& ctl, int id) : m_ctl(ctl), m_id(id) {}
    // The fillers hand over raw names, and the combo shows them converted to UTF-8. ServerAt gets
    // the raw name back from the configuration through the item data.
    int AddString(const std::string& text) override {
        return m_ctl.AddItem(m_id, textcodec::OutsideToUtf8(text));
    }
    void SetItemData(int index, DWORD data) override {
        if (CListEntry* e = m_ctl.Item(m_id, index)) e->data = data;
    }

private:
    CPageControls& m_ctl;
    int m_id;
};

}  // namespace

CNetWareBinderyModel::CNetWareBinderyModel() {
    // Template order: "from the Queues group on" is the tail of this list.
    m_ctl.Add(IDC_SERVER_LABEL, CtlKind::Static);
    m_ctl.Add(IDC_SERVER, CtlKind::Combo);
    m_ctl.Add(IDC_NAME_LABEL, CtlKind::Static);
    m_ctl.Add(IDC_NAME, CtlKind::Edit);
    m_ctl.MarkName(IDC_NAME);
    m_ctl.Add(IDC_PASSWORD, CtlKind::Button);
    // EnableQueues enables or disables everything from this control to the end of the list, so
    // each control added after it counts as part of the Queues group.
    m_ctl.Add(IDC_QUEUES_GROUP, CtlKind::Static);
    m_ctl.Add(IDC_PORT_LABEL, CtlKind::Static);
    m_ctl.Add(IDC_PORT, CtlKind::Combo);
    m_ctl.Add(IDC_AVAILABLE_LABEL, CtlKind::Static);
    m_ctl.Add(IDC_AVAILABLE, CtlKind::Static);
    m_ctl.Add(IDC_ADD, CtlKind::Button);
    m_ctl.Add(IDC_REMOVE, CtlKind::Button);
    m_ctl.Add(IDC_SELECTED_LABEL, CtlKind::Static);
    m_ctl.Add(IDC_SELECTED, CtlKind::Static);
    m_ctl.Add(IDC_CREATE, CtlKind::Button);
    m_ctl.Add(IDC_DELETE, CtlKind::Button);
    m_ctl.Add(IDC_REASSIGN, CtlKind::Button);
}

std::string CNetWareBinderyModel::DefaultServer() const {
    std::string name;
    if (m_pConfig) m_pConfig->GetDefaultFileServer(name);
    return name;
}

std::string CNetWareBinderyModel::ServerAt(int index) const {
    std::string name;
    if (m_pConfig)
        m_pConfig->GetAttachedServer(static_cast<int>(m_ctl.ItemData(IDC_SERVER, index)), name);
    return name;
}

int CNetWareBinderyModel::PortCount() const {
    return m_pConfig ? m_pConfig->GetPortCount() : 0;
}

// Any of these characters, the blank included, makes a print-server name invalid. An empty name
// has none of them.
bool CNetWareBinderyModel::HasInvalidNameChar(const std::string& name) {
    return name.find_first_of("/\\<>[]?,*+=|:;\" ") != std::string::npos;
}

int CNetWareBinderyModel::LoadFromConfig(CNetWareConfig* pConfig, int nPortIndex) {
    m_pConfig = pConfig;
    // An index out of range, or no configuration, falls back to port 0.
    m_nPort = m_pConfig && nPortIndex >= 0 && nPortIndex < PortCount() ? nPortIndex : 0;
    return 0;
}

void CNetWareBinderyModel::InitControls() {
    if (!m_pConfig) return;
    m_ctl.SetLimit(IDC_NAME, kMaxName);
    m_ctl.ResetItems(IDC_SERVER);
    CControlComboSink combo(m_ctl, IDC_SERVER);
    m_pConfig->FillServerCombo(combo);
    // The configuration's servers go in first and the no-bindery-printing row last.
    // NoBinderyChosen and UpdateControls take the last row to mean no bindery.
    m_ctl.AddItem(IDC_SERVER, Text(kIdsNoBinderyPrinting));
    const DWORD caps = m_pConfig->GetCapabilities();
    // Each clear capability bit hides its controls: the server combo, the name, or the password
    // button.
    if (!(caps & 0x4)) {
        m_ctl.Show(IDC_SERVER_LABEL, false);
        m_ctl.Show(IDC_SERVER, false);
    }
    if (!(caps & 0x10)) {
        m_ctl.Show(IDC_NAME_LABEL, false);
        m_ctl.Show(IDC_NAME, false);
    }
    if (!(caps & 0x20)) m_ctl.Show(IDC_PASSWORD, false);
    m_ctl.ResetItems(IDC_PORT);
    for (int p = 0; p < PortCount(); ++p)
        m_ctl.AddItem(IDC_PORT, FormatSectionName(kIdsPortCombo, p));
    m_ctl.SetSel(IDC_PORT, m_nPort);
    // With fewer than two ports there is no port to choose or to reassign to.
    if (PortCount() < 2)
        for (int id : {IDC_PORT, IDC_PORT_LABEL, IDC_REASSIGN}) m_ctl.Show(id, false);
    m_ctl.Enable(IDC_ADD, false);
    m_ctl.Enable(IDC_DELETE, false);
    // UpdateControls, CheckBeforeSave, Apply and HasChanges read the name control only once this
    // is set.
    m_bInitialized = 1;
}

void CNetWareBinderyModel::FillTrees() {
    CWaitCursor wait;
    m_pConfig->FillServerQueueTree(m_available);
    m_pConfig->FillAssignmentTree(m_selected, FALSE);
}

void CNetWareBinderyModel::EmptyTrees() {
    m_available.DeleteAll();
    m_selected.DeleteAll();
}

void CNetWareBinderyModel::UpdateControls() {
    if (!m_pConfig || !m_bInitialized) return;
    CWaitCursor wait;
    const std::string server = DefaultServer();
    // The last row is the no-bindery row, which an empty default server selects. Otherwise only
    // the rows before it are compared, and -1 stays when none matches.
    const int last = m_ctl.Count(IDC_SERVER) - 1;
    m_nServerSel = server.empty() ? last : -1;
    for (int i = 0; i < last && !server.empty(); ++i)
        if (ServerAt(i) == server) m_nServerSel = i;
    m_ctl.SetSel(IDC_SERVER, m_nServerSel);
    std::string name;
    m_pConfig->GetPrintServerName(name);
    m_ctl.SetOutside(IDC_NAME, name);
    FillTrees();
    // OnPortChanged expands and selects the current port's node in the freshly filled Selected
    // tree.
    OnPortChanged();
    m_ctl.Enable(IDC_REMOVE, false);
    m_ctl.Enable(IDC_REASSIGN, false);
}

void CNetWareBinderyModel::EnableAll(bool enabled) {
    for (int id : m_ctl.Ids()) m_ctl.Enable(id, enabled);
}

void CNetWareBinderyModel::EnableQueues(bool enabled) {
    bool from = false;
    // Ids follows the order of the constructor's Add calls.
    for (int id : m_ctl.Ids()) {
        if (id == IDC_QUEUES_GROUP) from = true;
        if (from) m_ctl.Enable(id, enabled);
    }
}

bool CNetWareBinderyModel::NoBinderyChosen() const {
    // A selection of -1 is not the no-bindery row. When the combo has just one row, row 0 is the
    // no-bindery row.
    return m_nServerSel >= 0 && m_nServerSel == m_ctl.Count(IDC_SERVER) - 1;
}

// The buttons that act on a tree's selection follow it.
void CNetWareBinderyModel::ApplySelectionRules() {
    const Node* a = m_available.Selected();
    const bool availableQueue = a && KindOf(a->data) == kQueueNode;
    m_ctl.Enable(IDC_ADD, availableQueue);
    m_ctl.Enable(IDC_DELETE, availableQueue);
    const Node* s = m_selected.Selected();
    const bool selectedQueue = s && KindOf(s->data) == kQueueNode;
    m_ctl.Enable(IDC_REMOVE, selectedQueue);
    m_ctl.Enable(IDC_REASSIGN, selectedQueue);
}

void CNetWareBinderyModel::OnSetActive() {
    if (!m_pConfig) return;
    CNetWareConfig& c = *m_pConfig;
    // Both flags are worked out again on each activation. They decide at the end whether the
    // controls may be enabled again.
    m_bDisabledForNPrinter = 0;
    m_bKeptDisabled = 0;
    // A name the user has typed is kept. Otherwise the edit takes the configuration's current
    // name.
    if (!m_ctl.UserChanged(IDC_NAME)) {
        std::string name;
        c.GetPrintServerName(name);
        if (name != m_ctl.Outside(IDC_NAME)) m_ctl.SetOutside(IDC_NAME, name);
    }
    UINT message = 0;
    std::string text;
    if (!c.IsDefaultServerAttached()) {
        const std::string server = DefaultServer();
        // An empty default server counts as existing, and then the message names any file server.
        const bool exists = server.empty() || c.NamesFileServer(server);
        // If there are no server rows, or the default server is named but not attached, the page
        // is disabled and emptied. Otherwise the default server could not be located, and only a
        // message is shown.
        if (m_ctl.Count(IDC_SERVER) < 2 || exists) {
            EnableAll(false);
            EmptyTrees();
            m_bKeptDisabled = 1;
            message = IDS_NW_NOT_SUPERVISOR;
            text = FormatNetWareText(
                message, {!server.empty() && exists ? server : Text(kIdsAnyFileServer)});
        } else {
            message = kIdsCannotLocate;
            text = FormatNetWareText(message, {server});
        }
    }
    // The JetAdmin message is used only when no attachment message was chosen.
    if (!message && c.IsJetAdminConfigured()) {
        message = kIdsJetAdmin;
        text = FormatNetWareText(message, {});
    }
    // In NPrinter mode with NDS configured, the page is disabled and this message replaces any
    // earlier one. Without NDS, the mode is switched to RPrinter.
    if (c.GetModeSelection() == kSelectNPrinter) {
        if (c.IsNdsConfigured()) {
            message = IDS_NW_NPRINTER_NO_BINDERY;
            text = FormatNetWareText(message, {});
            EnableAll(false);
            m_bDisabledForNPrinter = 1;
            m_bButtonFaceImages = true;
        } else {
            c.SetModeSelection(kSelectRPrinter);
        }
    }
    if (message) NetWareMessageBoxText(message, text, MB_OK | MB_ICONERROR);
    // The controls are enabled again only if neither flag was set on this activation and the first
    // control is disabled. The queue group then follows the server choice.
    if (!m_bDisabledForNPrinter && !m_bKeptDisabled && !m_ctl.IsEnabled(m_ctl.Ids().front())) {
        EnableAll(true);
        m_bButtonFaceImages = false;
        if (NoBinderyChosen()) EnableQueues(false);
        ApplySelectionRules();
    }
}

bool CNetWareBinderyModel::IsUnitName(const std::string& octets) const {
    return m_pConfig && octets == m_pConfig->GetUnitPrintServerName();
}

CPageCheck CNetWareBinderyModel::OnKillActive() const {
    // The name the unit holds, left alone, is not the user's to mend; one
    // restored from a file is checked as a typed one.
    const bool unitName =
        m_ctl.HoldsOutside(IDC_NAME) && (!m_pConfig || IsUnitName(m_ctl.Outside(IDC_NAME)));
    if (!unitName && HasInvalidNameChar(m_ctl.Text(IDC_NAME)))
        return CPageCheck::Refuse(kIdsInvalidName, IDC_NAME);
    return CPageCheck::Accept();
}

CPageCheck CNetWareBinderyModel::CheckBeforeSave() const {
    if (!m_pConfig) return CPageCheck::Accept();
    // Once the controls are filled, the edit is checked. Before that, the configuration's stored
    // name is checked under the same rules.
    if (m_bInitialized) return OnKillActive();
    std::string name;
    m_pConfig->GetPrintServerName(name);
    if (!IsUnitName(name) && HasInvalidNameChar(name))
        return CPageCheck::Refuse(kIdsInvalidName, IDC_NAME);
    return CPageCheck::Accept();
}

int CNetWareBinderyModel::Apply() {
    // While the default server is not attached, nothing is saved and 0 is returned.
    if (!m_pConfig || !m_pConfig->IsDefaultServerAttached()) return 0;
    if (m_bInitialized) m_pConfig->SetPrintServerName(m_ctl.Outside(IDC_NAME));
    // Shown or not: a printer number or mode changed on the NetWare page
    // changes the files too. What the bindery side holds already is not
    // written again.
    return m_pConfig->SaveQueueAssignments();
}

bool CNetWareBinderyModel::HasChanges() {
    if (!m_pConfig) return true;
    // The edit's name is copied into the configuration first, so the configuration's own change
    // check covers it.
    if (m_bInitialized && m_pConfig->IsDefaultServerAttached())
        m_pConfig->SetPrintServerName(m_ctl.Outside(IDC_NAME));
    return m_pConfig->HasUnsavedChanges();
}

void CNetWareBinderyModel::OnServerChanged() {
    if (!m_pConfig) return;
    // The old default server is read before it is replaced. Going from no server to one fills the
    // trees, while switching between servers keeps them.
    const std::string old = DefaultServer();
    m_nServerSel = m_ctl.Sel(IDC_SERVER);
    // With no selection, nothing changes.
    if (m_nServerSel < 0) return;
    const bool none = NoBinderyChosen();
    std::string name = none ? std::string() : ServerAt(m_nServerSel);
    if (none) {
        EmptyTrees();
        EnableQueues(false);
    } else if (old.empty()) {
        FillTrees();
    }
    m_pConfig->SetDefaultFileServer(name);
    if (!none) {
        EnableQueues(true);
        ApplySelectionRules();
    }
}

// Port nodes are the roots of Selected, and each holds its port number in bits 16 to 23 of its
// data. Returns null when no root matches.
Node* CNetWareBinderyModel::PortNode(int port) const {
    for (const auto& n : m_selected.Roots())
        if (KindOf(n->data) == kPortNode && static_cast<int>(n->data >> 16 & 0xFF) == port)
            return n.get();
    return nullptr;
}

void CNetWareBinderyModel::OnPortChanged() {
    const int sel = m_ctl.Sel(IDC_PORT);
    // With no selection, the port falls back to 0.
    m_nPort = sel < 0 ? 0 : sel;
    for (const auto& n : m_selected.Roots()) {
        // Only the current port is expanded and selected, with all of its servers expanded. Every
        // other root collapses.
        const bool current = n.get() == PortNode(m_nPort);
        n->expanded = current;
        if (!current) continue;
        m_selected.Select(n.get());
        for (const auto& server : n->children) server->expanded = true;
    }
}

// Shows the chosen available queue under the current port in Selected.
void CNetWareBinderyModel::MatchSelected(const Node* available) {
    // Only a queue under a server can be matched. The match uses the server's and the queue's text
    // under the current port.
    if (!available || KindOf(available->data) != kQueueNode || !available->parent) return;
    Node* port = PortNode(m_nPort);
    Node* server = port ? m_selected.FindChild(port, available->parent->text) : nullptr;
    if (Node* queue = server ? m_selected.FindChild(server, available->text) : nullptr) {
        m_selected.Select(queue);
        ApplySelectionRules();
    }
}

void CNetWareBinderyModel::OnAvailableSelChanged() {
    ApplySelectionRules();
    MatchSelected(m_available.Selected());
}

void CNetWareBinderyModel::OnSelectedSelChanged() {
    ApplySelectionRules();
}

void CNetWareBinderyModel::OnAvailableExpanded(Node* node) {
    MatchSelected(node);
}

void CNetWareBinderyModel::OnSelectedExpanded(Node* node) {
    // When a port with a single server is expanded, that server is expanded too.
    if (node && KindOf(node->data) == kPortNode && node->expanded && node->children.size() == 1)
        node->children.front()->expanded = true;
}

void CNetWareBinderyModel::OnAdd() {
    Node* queue = m_available.Selected();
    Node* target = m_selected.Selected();
    if (!m_pConfig || !queue || KindOf(queue->data) != kQueueNode || !queue->parent || !target)
        return;
    // The port is the root above whatever is selected in Selected, so a selected server or queue
    // adds to its own port. The port combo follows that port.
    Node* port = CNwTreeState::Top(target);
    m_nPort = static_cast<int>(port->data >> 16 & 0xFF);
    m_ctl.SetSel(IDC_PORT, m_nPort);
    const std::string& serverName = queue->parent->text;
    Node* server = m_selected.FindChild(port, serverName);
    // A queue already under that port and server is left alone.
    if (server && m_selected.FindChild(server, queue->text)) return;
    // The nodes go in only once the list took the queue (5333 and 5334 refuse it).
    int s = -1, q = -1;
    // AssignQueue fills s and q with the assignment list's server entry and queue. On failure,
    // both trees stay as they were.
    if (m_pConfig->AssignQueue(serverName, queue->text, s, q) != 0) return;
    if (!server) server = m_selected.Add(port, serverName, kServerImage, ServerData(s));
    server->expanded = port->expanded = true;
    m_selected.Select(m_selected.Add(server, queue->text, kQueueImage, QueueData(s, q)));
    m_pConfig->QueuesModified(1);
    // The new entry is tied to the port it was added under.
    if (CQueueEntry* e = m_pConfig->GetQueueEntry(s, q)) e->Port(m_nPort);
    ApplySelectionRules();
}

void CNetWareBinderyModel::DeleteQueueNode(Node* queue) {
    Node* server = queue->parent;
    m_selected.Delete(queue);
    // A server left with no queues is removed with its last queue.
    if (server && server->children.empty()) m_selected.Delete(server);
}

void CNetWareBinderyModel::OnRemove() {
    Node* queue = m_selected.Selected();
    if (!m_pConfig || !queue || KindOf(queue->data) != kQueueNode || !queue->parent) return;
    const int s = EntryOf(queue->data);
    if (!m_pConfig->IsServerAccessible(s)) {
        NetWareMessageBox(IDS_NW_NOT_SUPERVISOR, {queue->parent->text});
        return;
    }
    // Removing only marks the entry as not serviced.
    if (CQueueEntry* e = m_pConfig->GetQueueEntry(s, QueueOf(queue->data))) e->SetServiced(0);
    m_pConfig->QueuesModified(1);
    Node* server = queue->parent;
    Node* next = nullptr;
    // The next selection is found before the delete. If siblings remain, it is the following queue
    // or else the server. With the last queue the server goes too, so it is the next server or
    // else the port.
    if (server->children.size() > 1)
        next = m_selected.NextSibling(queue) ? m_selected.NextSibling(queue) : server;
    else
        next = m_selected.NextSibling(server) ? m_selected.NextSibling(server) : server->parent;
    DeleteQueueNode(queue);
    m_selected.Select(next);
    ApplySelectionRules();
}

// BeginReassign and FinishReassign bracket a port choice made by the caller. The first checks
// access and reports the queue's current port. The second moves the entry to the new port and
// moves the node under it.
bool CNetWareBinderyModel::BeginReassign(int& port) {
    Node* queue = m_selected.Selected();
    if (!m_pConfig || !queue || KindOf(queue->data) != kQueueNode || !queue->parent) return false;
    const int s = EntryOf(queue->data);
    if (!m_pConfig->IsServerAccessible(s)) {
        NetWareMessageBox(IDS_NW_NOT_SUPERVISOR, {queue->parent->text});
        return false;
    }
    CQueueEntry* e = m_pConfig->GetQueueEntry(s, QueueOf(queue->data));
    if (!e) return false;
    port = e->GetPort();
    return true;
}

void CNetWareBinderyModel::FinishReassign(int port) {
    Node* queue = m_selected.Selected();
    if (!m_pConfig || !queue || KindOf(queue->data) != kQueueNode || !queue->parent) return;
    if (CQueueEntry* e = m_pConfig->GetQueueEntry(EntryOf(queue->data), QueueOf(queue->data)))
        e->Port(port);
    m_pConfig->QueuesModified(1);
    // Text and data are copied because DeleteQueueNode destroys the node and maybe its server.
    const std::string text = queue->text, serverText = queue->parent->text;
    const DWORD data = queue->data, serverData = queue->parent->data;
    DeleteQueueNode(queue);
    Node* portNode = PortNode(port);
    if (!portNode) return;
    Node* server = m_selected.FindChild(portNode, serverText);
    // The server is found by its text under the new port, or added there with the old server
    // node's data.
    if (!server) server = m_selected.Add(portNode, serverText, kServerImage, serverData);
    portNode->expanded = server->expanded = true;
    m_selected.Select(m_selected.Add(server, text, kQueueImage, data));
    ApplySelectionRules();
}

void CNetWareBinderyModel::OnQueueCreated(const std::string& server, const std::string& queue) {
    Node* node = m_available.FindChild(nullptr, server);
    if (!node) return;
    node->expanded = true;
    // The new node carries only the queue kind. OnAdd works from its text and its server's text,
    // not from its data.
    m_available.Select(m_available.Add(node, queue, kQueueImage, DWORD{kQueueNode} << 24));
    OnAvailableSelChanged();
}

bool CNetWareBinderyModel::OnDelete() {
    // The user confirms before anything is looked up, and Cancel returns false.
    if (NetWareMessageBox(kIdsRemoveQueue, {}, MB_OKCANCEL | MB_ICONWARNING) != IDOK) return false;
    Node* queue = m_available.Selected();
    if (!m_pConfig || !queue || KindOf(queue->data) != kQueueNode || !queue->parent) return false;
    const std::string name = queue->text, server = queue->parent->text;
    uint32_t conn = 0, id = 0;
    // The queue is removed from the server's bindery in three steps: find the connection, look up
    // the object id, remove the queue. Any failing step returns false with both trees unchanged.
    if (NwFindServerConnection(server.c_str(), 0, &conn, 0) != 0 ||
        NwLookUpObjectId(conn, name.c_str(), NW_TYPE_QUEUE, &id) != 0 ||
        NwRemoveBinderyQueue(conn, id) != 0)
        return false;
    m_available.Delete(queue);
    // A queue that no longer exists cannot stay assigned: every save would
    // fail on it.
    CQueueAssignmentList& list = m_pConfig->GetAssignments();
    for (int s = 0; s < list.GetServerCount(); ++s) {
        CFileServerEntry* entry = list.GetServer(s);
        // Only the server entries with this name are searched, and each serviced queue with the
        // deleted name is marked not serviced.
        if (entry->GetName() != server) continue;
        for (int q = 0; q < entry->GetQueueCount(); ++q)
            if (entry->GetQueue(q)->GetName() == name && entry->GetQueue(q)->IsServiced()) {
                entry->GetQueue(q)->SetServiced(0);
                m_pConfig->QueuesModified(1);
            }
    }
    for (const auto& port : m_selected.Roots())
        if (Node* s = m_selected.FindChild(port.get(), server))
            while (Node* q = m_selected.FindChild(s, name)) {
                // If the queue is its server's last child, DeleteQueueNode destroys the server as
                // well, so s must not be searched again.
                const bool last = s->children.size() == 1;
                DeleteQueueNode(q);
                if (last) break;
            }
    ApplySelectionRules();
    return true;
}

void CNetWareBinderyModel::OnPassword(const std::string& password) {
    if (!m_pConfig) return;
    // In mode 0 with NDS configured, the password is set only if the user answers Yes.
    if (m_pConfig->GetModeSelection() == 0 && m_pConfig->IsNdsConfigured() &&
        NetWareMessageBox(IDS_NW_PASSWORD_BOTH, {}, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_pConfig->SetPassword(password);
}
