/*
 * Holds the page's rules for NetWare printing in two modes. OnNds or OnBindery decides how the
 * object tree (printers, or servers with queues) and the port tree (print-server root, ports, and
 * the printers or queues assigned to them) are filled. Drops, removals and creations change only
 * the trees, m_config's entries and m_bChanged. OnWizardNext checks the port tree and fills
 * m_assignments, which GetChangeSummary and Apply read. LoadFromDevice has to succeed first,
 * because it opens the directory context used by every directory call.
 */
#include "netware/wizard/wz_netware_model.h"

#include <algorithm>

#include "access/env/nw_binding.h"
#include "access/session/snmp_session.h"
#include "config/wizard/wz_summary.h"
#include "netware/nds/nds_common.h"
#include "netware/nw_message.h"
#include "netware/wizard/nw_wizard_common.h"
#include "netware/wizard/nw_wizard_dialogs.h"
#include "platform/core/text_codec.h"
#include "platform/ui/windows/msgbox.h"
#include "platform/ui/windows/wait_cursor.h"
#include "res/string_ids_netware.h"
#include "res/string_ids_nwwizard.h"
#include "res/string_table.h"

namespace {

// Returned from the apply path when a directory step fails, in place of the failing call's own
// code.
constexpr int kApplyFailed = 3332;
// Item data of the port tree's root.
constexpr DWORD kRootData = NdsItemData(kNdsItemPrintServer, 0);
// Bits ORed into the directory context's flags in LoadFromDevice.
constexpr uint32_t kFlagsSet = 0x01 | 0x02 | 0x04 | 0x40;

std::string Text(UINT id) {
    return LoadString(id).value_or(std::string());
}

// The item type goes in the top byte and the port index in bits 16-23. PortOf reads that byte
// back. For example, port 2 stores 0x02 in bits 16-23, and only the low 8 bits of the index are
// kept.
DWORD PortData(int port) {
    return static_cast<DWORD>(kNdsItemPort) << 24 | (static_cast<DWORD>(port) & 0xFF) << 16;
}
int PortOf(DWORD data) {
    return static_cast<int>(data >> 16 & 0xFF);
}

// The last dotted component of a shown name: its tree.
std::string TreeOf(const std::string& name) {
    CNdsNameParts parts;
    SplitName(name, parts);
    return parts.m_strTree;
}

// An empty sep just appends b, as DefaultPrintServerName uses it.
std::string Join(const std::string& a, const char* sep, const std::string& b) {
    std::string out = a;
    out.append(sep).append(b);
    return out;
}

}  // namespace

// Every control the page shows is registered in m_ctl, which the page binds to, so the model can
// set enable state, text and radio choice by id.
CWzNetwareModel::CWzNetwareModel() {
    // The wizard's save, as the sheet's, writes what differs from the unit.
    m_config.SetTakenAsEdited(false);
    m_ctl.Add(IDC_INSTRUCTIONS, CtlKind::Static);
    m_ctl.Add(IDC_NDS, CtlKind::Radio);
    m_ctl.Add(IDC_BINDERY, CtlKind::Radio);
    for (int id : {IDC_ASSIGN, IDC_REMOVE, IDC_CREATE, IDC_EDIT_NAME})
        m_ctl.Add(id, CtlKind::Button);
    m_ctl.Add(IDC_LEFT_LABEL, CtlKind::Static);
    m_ctl.Add(IDC_RIGHT_LABEL, CtlKind::Static);
    m_ctl.Add(IDC_OBJECT_TREE, CtlKind::Static);
    m_ctl.Add(IDC_PORT_TREE, CtlKind::Static);
}

// The context is closed only if its handle is nonzero; LoadFromDevice zeroes the handle when the
// open fails.
CWzNetwareModel::~CWzNetwareModel() {
    if (*m_config.GetDirContext()) NwCloseDirContext(*m_config.GetDirContext());
}

// --- Loading and choosing ---------------------------------------------------------------

int CWzNetwareModel::LoadFromDevice(CSnmpSession* pSession) {
    // The steps run in order: attached servers, the unit's settings, the directory context, its
    // flags, the tree names, then the serial. The first failure shows its message and returns 1.
    m_bChanged = false;
    if (m_config.ReadAttachedServers() != 0) {
        AfxMessageBox(IDS_WZNW_CONNECTIONS_FAILED);
        return 1;
    }
    // Without the unit's settings every default below would be wrong.
    if (m_config.LoadFromDevice(pSession) != 0) {
        AfxMessageBox(IDS_WZNW_READ_FAILED);
        return 1;
    }
    if (NwOpenDirContext(m_config.GetDirContext()) != 0) {
        *m_config.GetDirContext() = 0;
        AfxMessageBox(IDS_NW_CANNOT_CREATE_OBJECT);
        return 1;
    }
    uint32_t flags = 0;
    // In the comma expression, the flags are changed and written back only after the read
    // succeeds: the kFlagsSet bits are added and the canonicalize flag is cleared. A failure of
    // either call gives the same message.
    if (NwGetDirContextValue(Context(), NW_CTX_FLAGS, &flags) != 0 ||
        (flags = (flags | kFlagsSet) & ~static_cast<uint32_t>(NW_CTX_FLAG_CANONICALIZE),
         NwSetDirContextValue(Context(), NW_CTX_FLAGS, &flags) != 0)) {
        AfxMessageBox(IDS_NW_CONTEXT_FAILED);
        return 1;
    }
    uint32_t handle = 0;
    char name[NW_MAX_TREE_NAME] = {};
    // The scan runs until the call returns nonzero, adding each tree name; repeats are removed
    // just after.
    while (NwScanNetworkNames(&handle, NW_TYPE_TREE, "", 0, 1, name, 0) == 0)
        m_config.AddTreeName(name);
    m_config.RemoveDuplicateTrees();
    // The serial feeds SerialRoot and the default print server name.
    m_config.GetSerialNumber(m_strSerial);
    return 0;
}

// The Edit button is only ever disabled here. It is enabled by OnPortSelection when the root is
// selected. The radios are not touched.
void CWzNetwareModel::EnableControls(bool enable) {
    for (int id : {IDC_ASSIGN, IDC_REMOVE, IDC_CREATE, IDC_LEFT_LABEL, IDC_RIGHT_LABEL,
                   IDC_OBJECT_TREE, IDC_PORT_TREE})
        m_ctl.Enable(id, enable);
    if (!enable) m_ctl.Enable(IDC_EDIT_NAME, false);
}

// Starts with no mode chosen: both radios clear, the object tree empty, and everything below the
// radios disabled.
void CWzNetwareModel::OnInitDialog() {
    m_ctl.Enable(IDC_EDIT_NAME, false);
    m_nRadio = -1;
    m_ctl.SetRadio({IDC_NDS, IDC_BINDERY}, -1);
    m_ctl.SetText(IDC_INSTRUCTIONS, Text(IDS_WZNW_CHOOSE_MODE));
    if (m_pObjects) m_pObjects->DeleteAll();
    EnableControls(false);
}

// For a serial of A1, SerialRoot gives MORVA1 and this returns MORVA1_PS.
std::string CWzNetwareModel::DefaultPrintServerName() const {
    return Join(SerialRoot(), "", "_PS");
}

std::string CWzNetwareModel::SerialRoot() const {
    std::string root = "MORV";
    root.append(m_strSerial);
    return root;
}

// Maps a shown tree name back to its stored, padded form by unpadding each known name and
// comparing. When nothing matches, the configured NDS tree is used.
std::string CWzNetwareModel::PaddedTree(const std::string& display) {
    for (const std::string& name : m_config.GetTreeNames())
        if (UnpadNdsTree(name) == display) return name;
    std::string tree;
    m_config.GetNdsTree(tree);
    return tree;
}

// In NDS mode the root is the configured print server joined with its unpadded tree, or the
// default name when none is configured. In bindery mode the root is name@server, and
// FillAssignmentTree adds the children.
void CWzNetwareModel::FillPortTree() {
    m_pPorts->DeleteAll();
    std::string name;
    if (m_nMode == kNds) {
        std::string tree;
        m_config.GetNdsPrintServer(name);
        m_config.GetNdsTree(tree);
        name = name.empty() ? DefaultPrintServerName() : Join(name, ".", UnpadNdsTree(tree));
    } else {
        // The unit's names are octets, and the root keeps them (a name
        // picked later too); the tree shows them as text.
        std::string server;
        m_config.GetPrintServerName(name);
        m_config.GetDefaultFileServer(server);
        if (!server.empty()) name = Join(name, "@", server);
    }
    Item root = m_pPorts->Insert(nullptr, name, kNwImagePrintServer, kRootData);
    if (m_nMode == kNds) {
        // A unit that reports no ports still gets Port 1. Port p gets the label digit '1'+p and
        // PortData(p).
        for (int p = 0; p < std::max(m_config.GetPortCount(), 1); ++p)
            m_pPorts->Insert(root, FormatNetWareText(IDS_NW_PORT_FORMAT, {std::string(1, '1' + p)}),
                             kNwImagePort, PortData(p));
    } else {
        m_config.FillAssignmentTree(*m_pPorts, TRUE);
    }
    m_pPorts->Expand(root, true);
}

// Indexes the root's children, so port 0 is the first port item. Out of range gives null.
CWzNetwareModel::Item CWzNetwareModel::PortItem(int port) const {
    const auto ports = m_pPorts->Children(m_pPorts->FirstRoot());
    return port >= 0 && port < static_cast<int>(ports.size()) ? ports[port] : nullptr;
}

// Choosing NDS disables the Bindery radio until Back. m_strRootFirst keeps the root as first
// shown, which ClearOldAssignments later clears. The print server's current printers are then read
// from the directory and shown under their ports, and each one is also recorded in m_directory.
void CWzNetwareModel::OnNds() {
    CWaitCursor wait;
    EnableControls(true);
    m_ctl.SetText(IDC_INSTRUCTIONS, Text(IDS_WZNW_NDS_INSTRUCTIONS));
    m_ctl.Enable(IDC_BINDERY, false);
    m_ctl.SetText(IDC_CREATE, Text(IDS_WZNW_CREATE_PRINTER));
    m_nMode = kNds;
    m_nRadio = 0;
    m_ctl.SetText(IDC_LEFT_LABEL, Text(IDS_WZNW_PRINTERS_LABEL));
    m_config.FillNdsTrees(*m_pObjects, 0x2);
    FillPortTree();
    Item root = m_pPorts->FirstRoot();
    m_strRootFirst = m_strPrintServer = m_pPorts->GetText(root);

    m_directory.clear();
    CNdsNameParts parts;
    SplitName(m_strRootFirst, parts);
    // A unit without a directory name has no tree to look in: nothing was
    // configured, so there is nothing to verify either.
    if (parts.m_strTree.empty()) return;
    // If the context cannot be set, the message is shown and m_directory stays empty.
    if (NwSetContextTree(Context(), PaddedTree(parts.m_strTree)) != 0 ||
        NwSetContextName(Context(), parts.m_strContext) != 0) {
        AfxMessageBox(IDS_WZNW_ALREADY_CONFIGURED);
        return;
    }
    const int ports = std::max(m_config.GetPortCount(), 1);
    uint32_t scan = 0;
    NwPsValue value{};
    const std::string server = parts.DirectoryName();
    int rc = NwFirstPrintServerValue(NW_PS_DIRECTORY, Context(), server.c_str(),
                                     NW_PS_ATTR_PRINTERS, &scan, &value);
    // The scan is capped at 4096 values. For example, with two ports a value numbered 2 goes under
    // PortItem(1), the second port. A value numbered 0 or 3 is not shown, but it is still recorded
    // in m_directory.
    for (int guard = 0; rc == 0 && guard < 4096; ++guard) {
        const std::string printer(value.name);
        const int number = static_cast<int>(value.number);
        if (number >= 1 && number <= ports) {
            Item port = PortItem(number - 1);
            m_pPorts->Insert(port, Join(printer, ".", parts.m_strTree), kNwImagePrinter,
                             NdsItemData(kNdsItemPrinter, number));
            m_pPorts->Expand(port, true);
        }
        m_directory.push_back({printer, number});
        rc = NwNextPrintServerValue(scan, server.c_str(), &value);
    }
    if (scan) NwEndPrintServerScan(scan);
}

// Both trees are refilled from the bindery. With no servers at all everything is disabled again,
// though the mode stays bindery and NDS stays disabled.
void CWzNetwareModel::OnBindery() {
    CWaitCursor wait;
    EnableControls(true);
    m_ctl.SetText(IDC_INSTRUCTIONS, Text(IDS_WZNW_BINDERY_INSTRUCTIONS));
    m_ctl.SetText(IDC_CREATE, Text(IDS_WZNW_CREATE_QUEUE));
    m_ctl.Enable(IDC_NDS, false);
    m_nMode = kBindery;
    m_nRadio = 1;
    m_ctl.SetText(IDC_LEFT_LABEL, Text(IDS_WZNW_QUEUES_LABEL));
    m_pObjects->DeleteAll();
    m_pPorts->DeleteAll();
    m_config.FillServerQueueTree(*m_pObjects);
    FillPortTree();
    m_strPrintServer = m_pPorts->GetText(m_pPorts->FirstRoot());
    if (!m_pObjects->FirstRoot()) EnableControls(false);
}

// Relists only in NDS mode, for items that have a parent and children. Even a plain browse sets
// m_bChanged.
void CWzNetwareModel::OnObjectExpanded(Item item) {
    // A tree's own top item was filled below "[Root]" and stays as it is.
    if (m_nMode != kNds || !m_pObjects->GetParent(item) || !m_pObjects->GetChild(item)) return;
    if (item == m_pListed) return;  // OnCreate listed it just before opening it
    m_bChanged = true;
    Relist(item);
}

// The old children are deleted first, so expanding again replaces the list instead of adding to
// it.
void CWzNetwareModel::Relist(Item container) {
    m_pObjects->DeleteChildren(container);
    m_config.PopulateNdsItem(*m_pObjects, container, 0x2, m_pObjects->GetText(container));
}

// --- Moves -------------------------------------------------------------------------------

bool CWzNetwareModel::CanDragFromObjects() const {
    // Any object-tree item may start a drag. Its type is checked at the drop.
    return m_pObjects->FirstRoot() != nullptr;
}

// Only printer and queue items leave the port tree. The root, the ports and the server items stay.
bool CWzNetwareModel::CanDragFromPorts(Item item) const {
    const DWORD type = NdsItemTypeOf(m_pPorts->GetData(item));
    return item && (type == kNdsItemPrinter || type == kNdsItemQueue);
}

// A null target or the root means the first port. Otherwise it walks up to the child of the root.
// For example, a queue under a server under Port 2 climbs to Port 2.
CWzNetwareModel::Item CWzNetwareModel::TargetPort(Item target) const {
    Item root = m_pPorts->FirstRoot();
    if (!target || target == root) return PortItem(0);
    while (target && m_pPorts->GetParent(target) != root) target = m_pPorts->GetParent(target);
    return target;
}

// Builds name.tree from the item's context and the display name of its tree.
std::string CWzNetwareModel::PrinterShownName(Item item) const {
    std::string name, tree;
    m_config.GetItemContext(name, *m_pObjects, item);
    m_config.GetTreeDisplayName(tree, m_config.GetTreeIndex(*m_pObjects, item));
    return Join(name, ".", tree);
}

// A change is recorded even when the drop does nothing. With no target, a port-tree item dropped
// outside the port tree is removed with the access check, and an object dropped there is ignored.
CWzNetwareModel::Item CWzNetwareModel::OnDrop(Item dragged, bool fromObjects, Item target) {
    m_bChanged = true;
    if (!dragged) return nullptr;
    if (!target) {
        if (!fromObjects) OnRemove(dragged, true);
        return nullptr;
    }
    return m_nMode == kNds ? DropPrinter(dragged, fromObjects, target)
                           : DropQueue(dragged, fromObjects, target);
}

// Only printers are accepted; containers are refused with a message. From the object tree the
// printer is added under its shown name. From the port tree it is copied under the new port and
// the old item deleted, so a drop on the same port moves it to the end.
CWzNetwareModel::Item CWzNetwareModel::DropPrinter(Item dragged, bool fromObjects, Item target) {
    CNwBrowseTree& from = fromObjects ? *m_pObjects : *m_pPorts;
    if (NdsItemTypeOf(from.GetData(dragged)) != kNdsItemPrinter) {
        AfxMessageBox(IDS_WZNW_CONTEXT_DROPPED);
        return nullptr;
    }
    Item port = TargetPort(target);
    if (!port) return nullptr;
    Item added = nullptr;
    if (fromObjects) {
        const std::string text = PrinterShownName(dragged);
        Item root = m_pPorts->FirstRoot();
        // The root rename happens before CheckPrinterQueue, so it stays even when the check stops
        // the drop.
        if (m_pPorts->GetText(root) == DefaultPrintServerName()) {
            // The default print server goes where its first printer is.
            CNdsNameParts parts;
            SplitName(text, parts);
            std::string name = Join(DefaultPrintServerName(), ".", parts.m_strContext);
            name = Join(name, ".", parts.m_strTree);
            m_pPorts->SetText(root, name);
            m_strPrintServer = name;
        }
        if (!CheckPrinterQueue(text)) return nullptr;
        added = m_pPorts->Insert(port, text, kNwImagePrinter, from.GetData(dragged));
    } else {
        added = m_pPorts->Insert(port, m_pPorts->GetText(dragged), kNwImagePrinter,
                                 m_pPorts->GetData(dragged));
        m_pPorts->Delete(dragged);
    }
    m_pPorts->Expand(port, true);
    m_config.NdsModified(1);
    return added;
}

// Returns whether the drop may go on. It sets the context to the printer's tree and context and
// reads the printer's default queue. If the printer has none, Cancel lets the drop go on anyway,
// while OK opens the add dialog, whose result decides. Any other negative code is reported, and
// the drop still goes on.
bool CWzNetwareModel::CheckPrinterQueue(const std::string& printer) {
    CNdsNameParts parts;
    SplitName(printer, parts);
    if (int rc = NwSetContextTree(Context(), PaddedTree(parts.m_strTree))) {
        NwDirectoryError(kNwTreeError, rc);
        return false;
    }
    if (int rc = NwSetContextName(Context(), parts.m_strContext)) {
        NwDirectoryError(kNwContextError, rc);
        return false;
    }
    CNdsNameParts server;
    SplitName(m_strPrintServer, server);
    uint32_t scan = 0;
    NwPsValue value{};
    const std::string dn = parts.DirectoryName();
    const int rc = NwFirstPrinterValue(NW_PS_DIRECTORY, Context(), server.DirectoryName().c_str(),
                                       dn.c_str(), NW_PS_ATTR_DEFAULT_QUEUE, &scan, &value);
    if (scan) NwEndPrinterScan(scan);
    if (rc == NW_PS_ERR_NO_MORE_VALUES) {
        if (AfxMessageBox(IDS_WZNW_PRINTER_WITHOUT_QUEUE, MB_OKCANCEL) != IDOK) return true;
        CAddPrintServerDlg dlg;
        std::string name = server.DirectoryName();
        dlg.Model().InitForPrinter(&m_config, &name, parts.m_strObject, parts.m_strContext,
                                   PaddedTree(parts.m_strTree));
        return dlg.DoModal() == IDOK;
    }
    if (rc < 0) ReportObjectError(rc, printer);
    return true;
}

// Needs a queue item with a server parent. Moving a queue within the port tree needs access to its
// server. The same queue already under the same server on the target port makes the drop a no-op.
CWzNetwareModel::Item CWzNetwareModel::DropQueue(Item dragged, bool fromObjects, Item target) {
    CNwBrowseTree& from = fromObjects ? *m_pObjects : *m_pPorts;
    Item parent = from.GetParent(dragged);
    if (!parent || NdsItemTypeOf(from.GetData(dragged)) != kNdsItemQueue) return nullptr;
    const std::string server = from.GetText(parent);
    const std::string queue = from.GetText(dragged);
    const DWORD oldData = from.GetData(dragged);
    if (!fromObjects && !m_config.IsServerAccessible(NdsItemIndexOf(oldData))) {
        NetWareMessageBox(IDS_NW_NOT_SUPERVISOR, {server});
        return nullptr;
    }
    Item port = TargetPort(target);
    if (!port) return nullptr;
    Item serverItem = nullptr;
    for (Item c : m_pPorts->Children(port))
        if (m_pPorts->GetText(c) == server) serverItem = c;
    if (serverItem)
        for (Item c : m_pPorts->Children(serverItem))
            if (m_pPorts->GetText(c) == queue) return nullptr;  // serviced there already

    // s is the server index from the item data and q is the queue index in the low byte.
    int s = NdsItemIndexOf(oldData), q = static_cast<int>(oldData & 0xFF);
    CQueueEntry* entry = nullptr;
    if (fromObjects) {
        // A new assignment creates the entry in m_config; a failure drops nothing.
        if (m_config.AssignQueue(server, queue, s, q) != 0) return nullptr;
        entry = m_config.GetQueueEntry(s, q);
    } else {
        // A move gives the entry its new port; the old place goes.
        entry = m_config.GetQueueEntry(s, q);
        Item oldServer = m_pPorts->GetParent(dragged);
        m_pPorts->Delete(dragged);
        if (oldServer && !m_pPorts->GetChild(oldServer)) m_pPorts->Delete(oldServer);
        // The server item is searched for again, because deleting an emptied old server can remove
        // the item found before.
        for (Item c : m_pPorts->Children(port))
            if (m_pPorts->GetText(c) == server) serverItem = c;
    }
    if (!serverItem)
        serverItem = m_pPorts->InsertSorted(port, server, kNwImageFileServer,
                                            NdsItemData(kNdsItemFileServer, s));
    Item added =
        m_pPorts->InsertSorted(serverItem, queue, kNwImageQueue,
                               NdsItemData(kNdsItemQueue, s) | (static_cast<DWORD>(q) & 0xFF));
    m_pPorts->Expand(port, true);
    m_pPorts->Expand(serverItem, true);
    m_config.QueuesModified(1);
    // The entry is marked serviced on the port number stored in the port item's data.
    if (entry) {
        entry->SetServiced(1);
        entry->Port(PortOf(m_pPorts->GetData(port)));
    }
    return added;
}

// The server item goes along with its last queue. The entry is marked unserviced whatever happens
// to the tree.
void CWzNetwareModel::RemoveQueue(Item item) {
    const DWORD data = m_pPorts->GetData(item);
    if (CQueueEntry* entry = m_config.GetQueueEntry(NdsItemIndexOf(data), data & 0xFF)) {
        // Unserviced, so that saving takes the print server off the queue.
        entry->SetServiced(0);
    }
    Item server = m_pPorts->GetParent(item);
    if (server && m_pPorts->Children(server).size() == 1)
        m_pPorts->Delete(server);
    else
        m_pPorts->Delete(item);
    m_config.QueuesModified(1);
}

// In NDS mode only printers are removed, and only from the tree. In bindery mode only queues are
// removed, and checkAccess decides whether the server's access is checked first.
void CWzNetwareModel::OnRemove(Item item, bool checkAccess) {
    m_bChanged = true;
    if (!item) return;
    const DWORD type = NdsItemTypeOf(m_pPorts->GetData(item));
    if (m_nMode == kNds) {
        if (type != kNdsItemPrinter) return;
        m_pPorts->Delete(item);
        m_config.NdsModified(1);
        return;
    }
    if (type != kNdsItemQueue) return;
    const int s = NdsItemIndexOf(m_pPorts->GetData(item));
    if (checkAccess && !m_config.IsServerAccessible(s)) {
        std::string server;
        m_config.GetQueueServerName(s, server);
        NetWareMessageBox(IDS_NW_NOT_SUPERVISOR, {server});
        return;
    }
    RemoveQueue(item);
}

// --- Creating and naming -----------------------------------------------------------------

CWzNetwareModel::Item CWzNetwareModel::OnCreate(Item selected) {
    // In bindery mode a selected queue stands for its server. A confirmed dialog refills the whole
    // object tree, and null is returned so nothing is selected. In NDS mode only containers below
    // the top may hold the new printer.
    m_bChanged = true;
    if (!selected) return nullptr;
    if (m_nMode == kBindery) {
        Item server = NdsItemTypeOf(m_pObjects->GetData(selected)) == kNdsItemQueue
                          ? m_pObjects->GetParent(selected)
                          : selected;
        CAddQueueDlg dlg;
        dlg.SetServer(m_pObjects->GetData(server), m_pObjects->GetText(server));
        if (dlg.DoModal() == IDOK) m_config.FillServerQueueTree(*m_pObjects);
        return nullptr;
    }
    if (!m_pObjects->GetParent(selected)) {
        AfxMessageBox(IDS_WZNW_ROOT_NOT_LEGAL);
        return nullptr;
    }
    const DWORD type = NdsItemTypeOf(m_pObjects->GetData(selected));
    if (type != kNdsItemOrganization && type != kNdsItemUnit && type != kNdsItemCountry) {
        AfxMessageBox(IDS_WZNW_NOT_A_CONTAINER);
        return nullptr;
    }
    CAddPrintServerDlg dlg;
    CNdsNameParts server;
    SplitName(m_strPrintServer, server);
    std::string name = server.DirectoryName();
    if (!dlg.Model().InitFromTree(*m_pObjects, selected, &m_config, &name)) return nullptr;
    if (dlg.DoModal() != IDOK || !dlg.IsCreated()) return nullptr;
    // A unit without a print server gets its default one beside the new printer.
    if (m_strPrintServer == DefaultPrintServerName() &&
        dlg.Model().CreatePrintServerIfMissing(m_strSerial) == 0) {
        m_strPrintServer = Join(name, ".", UnpadNdsTree(dlg.Model().m_strTree));
        m_pPorts->SetText(m_pPorts->FirstRoot(), m_strPrintServer);
    }
    const std::string printer = dlg.Model().m_strPrinter;
    if (!m_pObjects->IsExpanded(selected)) {
        // Showing the printer opens its container, and opening lists the
        // container again, which would delete an item put there now: list it
        // first (the directory holds the printer now) and hand back the
        // printer's item from that list.
        Relist(selected);
        m_pListed = selected;
        m_pObjects->Expand(selected, true);
        m_pListed = nullptr;
        // The relisted container is searched for the printer by name. If it is not found, the code
        // falls through to the plain insert below.
        for (Item c : m_pObjects->Children(selected))
            if (NdsItemTypeOf(m_pObjects->GetData(c)) == kNdsItemPrinter &&
                m_pObjects->GetText(c) == printer)
                return c;
    }
    // The container is already open, so the new printer is added to it directly with index 0 in
    // its data.
    return m_pObjects->Insert(selected, printer, kNwImagePrinter, NdsItemData(kNdsItemPrinter, 0));
}

CWzNetwareModel::Item CWzNetwareModel::OnObjectInsert(Item selected) {
    m_bChanged = true;  // a key of the trees, even when it does nothing
    // Printers cannot hold new objects, so only other items are passed to OnCreate.
    if (!selected || NdsItemTypeOf(m_pObjects->GetData(selected)) == kNdsItemPrinter)
        return nullptr;
    return OnCreate(selected);
}

// Acts only on the root. The dialog edits parts in place, and the root is rebuilt as dn.tree in
// NDS mode or object@fileserver in bindery mode.
void CWzNetwareModel::OnEditPrintServerName(Item item) {
    Item root = m_pPorts->FirstRoot();
    if (!item || item != root) return;
    CNdsNameParts parts;
    SplitName(m_pPorts->GetText(root), parts);
    CEditPrintServerNameDlg dlg;
    dlg.Init(&parts, m_nMode == kNds, &m_config);
    if (dlg.DoModal() != IDOK) return;
    const std::string name = m_nMode == kNds ? Join(parts.DirectoryName(), ".", parts.m_strTree)
                                             : Join(parts.m_strObject, "@", parts.m_strFileServer);
    // The dialog left by OK with the same name is no change either.
    if (name != m_pPorts->GetText(root)) m_bChanged = true;
    m_pPorts->SetText(root, name);
    m_strPrintServer = name;
    m_pPorts->Expand(root, true);
}

void CWzNetwareModel::OnPortSelection(Item item) {
    // The Edit button is enabled only while the root is selected.
    m_ctl.Enable(IDC_EDIT_NAME, item && item == m_pPorts->FirstRoot());
}

// --- Leaving the page --------------------------------------------------------------------

bool CWzNetwareModel::OnWizardNext() {
    // Cleared first, so each Next rebuilds the list from the current port tree.
    m_assignments.clear();
    return m_nMode == kNds ? NextNds() : NextBindery();
}

// Allows at most one printer per port, and assignments carry 1-based ports. The print server must
// exist or be created. When its name has a tree, each printer must be in that same tree, so a
// server in T1 with a printer in T2 is refused.
bool CWzNetwareModel::NextNds() {
    const auto ports = m_pPorts->Children(m_pPorts->FirstRoot());
    for (size_t p = 0; p < ports.size(); ++p) {
        const auto printers = m_pPorts->Children(ports[p]);
        if (printers.size() > 1) {
            AfxMessageBox(IDS_WZNW_ONE_PRINTER_PER_PORT);
            return false;
        }
        for (Item printer : printers)
            m_assignments.push_back({m_pPorts->GetText(printer), static_cast<int>(p) + 1});
    }
    if (!EnsurePrintServer()) return false;
    m_strPrintServerTree = TreeOf(m_pPorts->GetText(m_pPorts->FirstRoot()));
    if (!m_strPrintServerTree.empty())
        for (const Assignment& a : m_assignments)
            if (TreeOf(a.name) != m_strPrintServerTree) {
                AfxMessageBox(IDS_WZNW_DIFFERENT_TREES);
                return false;
            }
    return true;
}

// Every queue under a port's servers counts toward that port. Exceeding kMaxQueuesPerPort on any
// port, or kMaxQueues serviced in total, keeps the page.
bool CWzNetwareModel::NextBindery() {
    const auto ports = m_pPorts->Children(m_pPorts->FirstRoot());
    bool tooMany = false;
    for (size_t p = 0; p < ports.size(); ++p) {
        int count = 0;
        for (Item server : m_pPorts->Children(ports[p]))
            for (Item queue : m_pPorts->Children(server)) {
                // Only the summary shows these: as text, each name in its own code.
                m_assignments.push_back(
                    {Join(textcodec::OutsideToUtf8(m_pPorts->GetText(queue)), " on ",
                          textcodec::OutsideToUtf8(m_pPorts->GetText(server))),
                     static_cast<int>(p) + 1});
                ++count;
            }
        if (count > kMaxQueuesPerPort) tooMany = true;
    }
    if (tooMany || m_config.GetAssignments().GetTotalServiced() > kMaxQueues) {
        AfxMessageBox(IDS_WZNW_QUEUE_LIMITS);
        return false;
    }
    // The result is not checked, because the bindery branch always returns true.
    EnsurePrintServer();
    return true;
}

// In bindery mode a root equal to the bare serial root gets _PS appended. In NDS mode the print
// server object is looked up and created if it is missing. Results 0 and 1 count as found, and any
// other code is refused as an invalid name.
bool CWzNetwareModel::EnsurePrintServer() {
    const std::string root = m_pPorts->GetText(m_pPorts->FirstRoot());
    if (m_nMode == kBindery) {
        m_strPrintServer = root == SerialRoot() ? Join(root, "", "_PS") : root;
        return true;
    }
    CNdsNameParts parts;
    SplitName(root, parts);
    const std::string dn = parts.DirectoryName();
    int rc = NwSetContextTree(Context(), PaddedTree(parts.m_strTree));
    if (rc < 0) {
        NwDirectoryError(kNwTreeError, rc);
        return false;
    }
    rc = NwSetContextName(Context(), parts.m_strContext);
    if (rc < 0) {
        NwDirectoryError(kNwContextError, rc);
        return false;
    }
    rc = NwFindPrintServerObject(NW_PS_DIRECTORY, Context(), dn.c_str());
    if (rc == NW_PS_ERR_NO_PRINT_SERVER) {
        if (int made = NwCreatePrintServerObject(NW_PS_DIRECTORY, Context(), dn.c_str())) {
            ReportObjectError(made, dn);
            return false;
        }
    } else if (rc != 0 && rc != 1) {
        AfxMessageBox(IDS_NW_INVALID_NAME);
        return false;
    }
    m_strPrintServer = root;
    return true;
}

// Returns to the mode choice with both radios enabled again. m_nMode keeps its old value until a
// radio sets it.
void CWzNetwareModel::OnWizardBack() {
    m_ctl.SetText(IDC_INSTRUCTIONS, Text(IDS_WZNW_CHOOSE_MODE));
    EnableControls(false);
    m_ctl.Enable(IDC_NDS, true);
    m_ctl.Enable(IDC_BINDERY, true);
    m_ctl.SetRadio({IDC_NDS, IDC_BINDERY}, -1);
    m_nRadio = -1;
    if (m_pObjects) m_pObjects->DeleteAll();
    if (m_pPorts) m_pPorts->DeleteAll();
}

// An unchanged page gives a single line. Otherwise each port gets a header and its assignment
// names, and the trailing line breaks are trimmed. For example, two ports with one printer on port
// 2 give Port 1:, Port 2: and then the printer.
std::string CWzNetwareModel::GetChangeSummary() {
    std::string text = kWzSummarySeparator;
    if (!m_bChanged) return text.append("NetWare Changes:  No Changes Detected");
    text.append("Novell NetWare: \r\n");
    const int ports = std::max(m_config.GetPortCount(), 1);
    for (int i = 1; i <= ports; ++i) {
        text.append("Port ").append(std::to_string(i)).append(":\r\n");
        for (const Assignment& a : m_assignments)
            if (a.port == i) text.append(textcodec::OutsideToUtf8(a.name)).append("\r\n");
    }
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    return text;
}

// --- Finish --------------------------------------------------------------------------------

int CWzNetwareModel::ClearPrintServer(const std::string& shownName, bool fromDirectory) {
    // Takes the print-server attribute off each printer linked to the server. The list comes from
    // m_directory when fromDirectory is set, or from a fresh scan otherwise. A name without a
    // tree, or a server that is not found, needs nothing and returns 0. Printers without the
    // attribute are skipped.
    CNdsNameParts parts;
    SplitName(shownName, parts);
    if (parts.m_strTree.empty()) return 0;  // never in the directory
    if (NwSetContextTree(Context(), PaddedTree(parts.m_strTree)) < 0) {
        AfxMessageBox(IDS_WZNW_BROWSE_CONTEXT_FAILED);
        return kApplyFailed;
    }
    const std::string server = parts.DirectoryName();
    const int found = NwFindPrintServerObject(NW_PS_DIRECTORY, Context(), server.c_str());
    if (found == NW_PS_ERR_NO_PRINT_SERVER) return 0;
    if (found < 0) {
        ReportObjectError(found, server);
        return kApplyFailed;
    }
    std::vector<std::string> printers;
    if (fromDirectory) {
        for (const Assignment& a : m_directory) printers.push_back(a.name);
    } else {
        uint32_t scan = 0;
        NwPsValue v{};
        int rc = NwFirstPrintServerValue(NW_PS_DIRECTORY, Context(), server.c_str(),
                                         NW_PS_ATTR_PRINTERS, &scan, &v);
        for (int guard = 0; rc == 0 && guard < 4096; ++guard) {
            printers.emplace_back(v.name);
            rc = NwNextPrintServerValue(scan, server.c_str(), &v);
        }
        if (scan) NwEndPrintServerScan(scan);
    }
    for (const std::string& printer : printers) {
        uint32_t scan = 0;
        NwPsValue v{};
        const int rc = NwFirstPrinterValue(NW_PS_DIRECTORY, Context(), server.c_str(),
                                           printer.c_str(), NW_PS_ATTR_PRINT_SERVER, &scan, &v);
        if (scan) NwEndPrinterScan(scan);
        if (rc != 0) continue;
        const int removed = NwRemovePrinterValue(NW_PS_DIRECTORY, Context(), server.c_str(),
                                                 printer.c_str(), NW_PS_ATTR_PRINT_SERVER, &v);
        if (removed < 0) {
            ReportObjectError(removed, printer);
            return kApplyFailed;
        }
    }
    return 0;
}

int CWzNetwareModel::ClearOldAssignments() {
    // Clears the server first shown, using the list read then, and then the current one, using a
    // fresh scan. It stops at the first failure.
    if (int rc = ClearPrintServer(m_strRootFirst, true)) return rc;
    return ClearPrintServer(m_strPrintServer, false);
}

// Does nothing unless something changed. Bindery mode saves only when the default server's state
// is 1; a queue save failure sets the NetWare error category. NDS mode clears the old links, then
// adds one link per assignment, where a failed link is reported and the loop goes on. It then
// records a file server found in the tree, and the tree and print server, and saves.
int CWzNetwareModel::Apply(CSnmpSession* pSession) {
    m_nApplyCategory = ERRCAT_SNMP;
    if (!m_bChanged) return 0;
    if (m_nMode == kBindery) {
        if (m_config.IsDefaultServerAttached() != 1) return 0;
        m_config.SetMode(2);
        // The root's octets, as read or as picked from the bindery.
        m_config.SetPrintServerName(m_strPrintServer.substr(0, m_strPrintServer.find('@')));
        if (int rc = m_config.SaveQueueAssignments()) {
            m_nApplyCategory = ERRCAT_NETWARE;
            return rc;
        }
        return m_config.SaveToDevice(pSession);
    }
    CNdsNameParts parts;
    SplitName(m_strPrintServer, parts);
    const std::string server = parts.DirectoryName();
    if (ClearOldAssignments() != 0) return kApplyFailed;
    const std::string tree = PaddedTree(parts.m_strTree);
    if (int rc = NwSetContextTree(Context(), tree); rc < 0) {
        NwDirectoryError(kNwTreeError, rc);
        return kApplyFailed;
    }
    for (const Assignment& a : m_assignments) {
        // The context name is set again for each printer, before that printer's link is added.
        if (int rc = NwSetContextName(Context(), parts.m_strContext); rc < 0) {
            NwDirectoryError(kNwContextError, rc);
            return kApplyFailed;
        }
        CNdsNameParts printer;
        SplitName(a.name, printer);
        // The value names the print server that services the printer.
        NwPsValue value{};
        // One byte is held back, so the zero from value{} ends the copied name.
        server.copy(value.name, sizeof value.name - 1);
        value.number = static_cast<uint32_t>(a.port);
        const int rc =
            NwAddPrinterValue(NW_PS_DIRECTORY, Context(), server.c_str(),
                              printer.DirectoryName().c_str(), NW_PS_ATTR_PRINT_SERVER, &value);
        if (rc != 0) ReportObjectError(rc, a.name);
    }
    m_config.SetMode(2);
    uint32_t handle = 0;
    char fileServer[NW_MAX_BINDERY_NAME] = {};
    // Scans for a file server in the tree. Failing to find one stops Apply before anything is
    // saved to the unit.
    if (int rc =
            NwScanNetworkNames(&handle, NW_TYPE_FILE_SERVER, tree.c_str(), 0, 4, fileServer, 0)) {
        ReportObjectError(rc, UnpadNdsTree(tree));
        return kApplyFailed;
    }
    m_strNdsFileServer = fileServer;
    m_config.SetNdsFileServer(m_strNdsFileServer);
    m_config.SetNdsTree(tree);
    if (int rc = m_config.SetNdsPrintServer(server)) return rc;
    m_config.NdsModified(1);
    return m_config.SaveToDevice(pSession);
}
