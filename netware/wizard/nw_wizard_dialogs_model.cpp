/*
 * Holds the widget-free logic of four NetWare wizard dialogs. Add New Queue finds a connection to
 * the chosen server and creates a bindery queue through it. Select Volume fills a browse tree with
 * bindery servers or NDS trees, refills NDS branches on expansion, and writes the accepted item's
 * full name into the caller's CNdsNameParts. Add New Print Server builds queue and printer names
 * from the printer name and a context suffix, then creates the queue, the printer when new, and
 * the link between them; it can also create a default print server. Edit Print Server Name shows
 * and rebuilds a name through the same name parts.
 */
#include "netware/wizard/nw_wizard_dialogs_model.h"

#include "access/env/nw_binding.h"
#include "netware/bindery_admin.h"
#include "netware/nds/nds_common.h"
#include "netware/netware_config.h"
#include "netware/wizard/nw_wizard_common.h"
#include "netware/wizard/nw_wizard_tree.h"
#include "platform/ui/windows/msgbox.h"
#include "platform/ui/windows/wait_cursor.h"
#include "res/string_ids_netware.h"
#include "res/string_ids_nwwizard.h"
#include "res/string_table.h"

// --- Add New Queue ---------------------------------------------------------------------

std::string CAddQueueModel::Prompt() const {
    // A missing string resource gives an empty prompt instead of an error.
    return LoadString(IDS_WZNW_ENTER_QUEUE_NAME).value_or(std::string());
}

int CAddQueueModel::OnOK() {
    uint32_t conn = 0;
    // A nonzero result means no connection was found, and conn is only used after a zero result.
    if (NwFindServerConnection(m_strServer.c_str(), 0, &conn, 0) != 0) {
        AfxMessageBox(IDS_NW_NO_CONNECTION);
        return IDCANCEL;
    }
    if (CreateBinderyQueue(m_strQueue, conn) != 0) {
        AfxMessageBox(IDS_NW_QUEUE_CREATE_FAILED);
        return IDCANCEL;
    }
    return IDOK;
}

// --- Select Volume ---------------------------------------------------------------------

void CSelectVolumeModel::Init(CNetWareConfig* pConfig, CNdsNameParts* pParts, bool nds,
                              const CSelectVolumeRequest& request) {
    // The configuration and name-parts pointers are kept, not owned; Accept later writes its
    // answer through m_pParts.
    m_pConfig = pConfig;
    m_pParts = pParts;
    m_bNds = nds;
    m_request = request;
}

// For the titleWord "Volume", the title is "Please choose a Volume".
std::string CSelectVolumeModel::Title() const {
    std::string title = "Please choose a ";
    title.append(m_request.titleWord);
    return title;
}

int CSelectVolumeModel::Fill(CNwBrowseTree& tree) {
    tree.DeleteAll();
    if (!m_bNds) {
        // When the request accepts file servers, only the attached servers are listed, flat at the
        // top level; a server whose name lookup fails is skipped. Without NDS, Fill always returns
        // 1.
        if (m_request.acceptKind == NdsItemData(kNdsItemFileServer, 0)) {
            std::string name;
            for (int i = 0; i < m_pConfig->GetAttachedServerCount(); ++i)
                if (m_pConfig->GetAttachedServer(i, name) == 0)
                    tree.Insert(nullptr, name, kNwImageFileServer,
                                NdsItemData(kNdsItemFileServer, 0));
        } else {
            // Any other accepted kind gets the configuration's full bindery tree.
            m_pConfig->FillBinderyServerTree(tree);
        }
        return 1;
    }
    struct Root {
        // padded is the name the directory calls need; shown is the unpadded text the tree
        // displays.
        std::string padded, shown;
    };
    std::vector<Root> roots;
    // A single-tree request shows only the parts' tree. Its padded name starts as PadNdsTree's
    // result and is replaced by a configured name whose unpadded form matches, so the
    // configuration's own spelling is used when it lists that tree.
    if (m_request.singleTree) {
        Root r{PadNdsTree(m_pParts->m_strTree), m_pParts->m_strTree};
        for (const std::string& name : m_pConfig->GetTreeNames())
            if (UnpadNdsTree(name) == r.shown) r.padded = name;
        roots.push_back(r);
    } else {
        // Otherwise every configured tree becomes a root and keeps its padded name for the
        // context.
        for (const std::string& name : m_pConfig->GetTreeNames())
            roots.push_back({name, UnpadNdsTree(name)});
    }
    // All roots share one directory context, so for each root the tree must be set before the
    // name.
    const uint32_t ctx = *m_pConfig->GetDirContext();
    for (const Root& r : roots) {
        void* item = tree.Insert(nullptr, r.shown, kNwImageTree, NdsItemData(kNdsItemTree, 0));
        // Any failure stops the whole fill after a message and returns 0; roots already inserted
        // stay in the tree.
        if (int rc = NwSetContextTree(ctx, r.padded)) {
            NwDirectoryError(kNwTreeError, rc);
            return 0;
        }
        if (int rc = NwSetContextName(ctx, kNdsRoot)) {
            NwDirectoryError(kNwContextError, rc);
            return 0;
        }
        if (!m_pConfig->PopulateNdsItem(tree, item, m_request.leafMask, kNdsRoot)) return 0;
        // Expanding the root here shows its first level without a click.
        tree.Expand(item, true);
    }
    return 1;
}

void CSelectVolumeModel::OnExpanding(CNwBrowseTree& tree, void* item) {
    // Bindery trees and the roots themselves are left alone, since Fill fills the roots. A deeper
    // NDS item has its children dropped and fetched again, with the item's text passed where Fill
    // passes kNdsRoot.
    if (!m_bNds || !tree.GetParent(item)) return;
    tree.DeleteChildren(item);
    m_pConfig->PopulateNdsItem(tree, item, m_request.leafMask, tree.GetText(item));
}

bool CSelectVolumeModel::Accepts(DWORD acceptKind, DWORD data) {
    // Only the type byte is compared, so the index bits never matter: NdsItemData(kNdsItemVolume,
    // 3) passes a volume request. kAnyContext passes every item.
    return acceptKind == kAnyContext || NdsItemTypeOf(data) == NdsItemTypeOf(acceptKind);
}

bool CSelectVolumeModel::Accept(const CNwBrowseTree& tree, void* item) {
    // A null item, meaning nothing is selected, gets the same message as an item of the wrong
    // kind.
    if (!item || !Accepts(m_request.acceptKind, tree.GetData(item))) {
        AfxMessageBox(IDS_WZNW_NOT_A_VOLUME);
        return false;
    }
    std::string name, root;
    m_pConfig->GetItemContext(name, tree, item);
    m_pConfig->GetRootItemText(root, tree, item);
    // With NDS the full name is context.root, so "SALES.ACME" and root "CORP" give
    // "SALES.ACME.CORP", with "bogus." in front for kAnyContext. With a bindery the name is item
    // text, '@' and root, such as "Q1@FS1".
    std::string full;
    if (m_bNds) {
        if (m_request.acceptKind == kAnyContext) full = "bogus.";
        full.append(name).append(".").append(root);
    } else {
        // Bindery objects are named "object@server".
        full = tree.GetText(item);
        full.append("@").append(root);
    }
    // SplitName overwrites the caller's name parts, which is how the dialog returns its answer.
    SplitName(full, *m_pParts);
    return true;
}

// --- Add New Print Server --------------------------------------------------------------

int CAddPrintServerModel::InitFromTree(const CNwBrowseTree& tree, void* item,
                                       CNetWareConfig* pConfig, std::string* pPrintServerName) {
    // The presets are cleared so that OnInitDialog treats the printer as new. When the tree index
    // is unknown, 0 is returned after the message, and m_strTree and m_strContext are left
    // unchanged.
    m_pConfig = pConfig;
    m_pPrintServerName = pPrintServerName;
    m_strPresetPrinter.clear();
    m_strPresetQueue.clear();
    const int index = pConfig->GetTreeIndex(tree, item);
    if (index == CNetWareConfig::kNoTree) {
        NwDirectoryError(kNwTreeError, kDsNoSuchEntry);
        return 0;
    }
    pConfig->GetTreeName(m_strTree, index);
    pConfig->GetItemContext(m_strContext, tree, item);
    return 1;
}

// A nonempty preset printer makes OnInitDialog fill in the printer name and lock it.
void CAddPrintServerModel::InitForPrinter(CNetWareConfig* pConfig, std::string* pPrintServerName,
                                          const std::string& printer, const std::string& context,
                                          const std::string& tree) {
    m_pConfig = pConfig;
    m_pPrintServerName = pPrintServerName;
    m_strPresetPrinter = printer;
    m_strContext = context;
    m_strTree = tree;
}

// Gives the context part of new object names with a leading dot, so "OU.ACME" gives ".OU.ACME". It
// leaves the tree out because OnOK sets the tree on the directory context.
std::string CAddPrintServerModel::SuffixWithoutTree() const {
    std::string s = ".";
    s.append(m_strContext);
    return s;
}

// The shown suffix adds the unpadded tree, such as ".OU.ACME.CORP". For a preset printer, the
// queue name is derived once and remembered as the preset queue.
void CAddPrintServerModel::OnInitDialog() {
    m_strSuffix = SuffixWithoutTree();
    m_strSuffix.append(".").append(UnpadNdsTree(m_strTree));
    m_bNewPrinter = m_strPresetPrinter.empty();
    m_bPrinterEditable = m_bNewPrinter;
    if (!m_bNewPrinter) {
        m_strPrinter = m_strPresetPrinter;
        OnPrinterNameChanged();
        m_strPresetQueue = m_strQueue;
    }
}

void CAddPrintServerModel::OnPrinterNameChanged() {
    // The printer "P1" with the suffix ".OU.ACME.CORP" gives the queue "P1_QUEUE.OU.ACME.CORP".
    // This text is only shown; OnOK builds its own names without the tree.
    m_strQueue = m_strPrinter;
    m_strQueue.append("_QUEUE").append(m_strSuffix);
}

CSelectVolumeRequest CAddPrintServerModel::VolumeRequest(CNdsNameParts& parts) const {
    // The parts are seeded with an object in the dialog's context and tree so that Select Volume
    // opens there, and the request asks for volumes within that single tree.
    std::string start = "bogus";
    start.append(m_strSuffix);
    SplitName(start, parts);
    return {8, "Volume", true, NdsItemData(kNdsItemVolume, 0)};
}

void CAddPrintServerModel::OnVolumeChosen(const CNdsNameParts& parts) {
    // The volume's directory name is what OnOK passes when it creates the queue.
    m_strVolume = parts.DirectoryName();
}

int CAddPrintServerModel::OnOK() {
    // The volume is checked before the printer name; each refusal sets m_nFocus to the control to
    // highlight.
    if (m_strVolume.empty()) {
        m_nFocus = IDC_BROWSE_VOLUME;
        AfxMessageBox(IDS_WZNW_SELECT_VOLUME);
        return 0;
    }
    if (m_strPrinter.empty()) {
        m_nFocus = IDC_PRINTER;
        AfxMessageBox(IDS_WZNW_ENTER_NAME);
        return 0;
    }
    const uint32_t ctx = *m_pConfig->GetDirContext();
    NwSetContextTree(ctx, m_strTree);
    const int rc = NwSetContextName(ctx, m_strContext);
    // Only negative codes are reported, and even then creation goes on.
    if (rc < 0) NwDirectoryError(kNwContextError, rc);

    CWaitCursor wait;
    const std::string s = SuffixWithoutTree();
    std::string queue = m_strPrinter;
    queue.append("_QUEUE").append(s);
    std::string printer = m_strPrinter;
    printer.append(s);
    // Without a print-server name pointer, an empty server name is passed.
    const std::string server = m_pPrintServerName ? *m_pPrintServerName : std::string();
    int made = NwCreatePrintQueueObject(NW_PS_DIRECTORY, ctx, queue.c_str(), m_strVolume.c_str());
    // An object that already exists counts as made, so OK can be pressed again after a partial
    // failure.
    if (made != 0 && made != kDsObjectExists) {
        ReportObjectError(made, queue);
        return -1;
    }
    if (m_bNewPrinter) {
        uint16_t value = 0;
        made = NwCreatePrinterObject(NW_PS_DIRECTORY, ctx, "", printer.c_str(), &value);
        if (made != 0 && made != kDsObjectExists) {
            ReportObjectError(made, printer);
            return -1;
        }
    }
    NwPsValue value{};
    // value starts zeroed and at most size-1 characters are copied, so the name stays terminated;
    // a longer queue name is cut short.
    queue.copy(value.name, sizeof value.name - 1);
    if (int added = NwAddPrinterValue(NW_PS_DIRECTORY, ctx, server.c_str(), printer.c_str(),
                                      NW_PS_ATTR_DEFAULT_QUEUE, &value)) {
        ReportObjectError(added, printer);
        return -1;
    }
    m_bCreated = true;
    return IDOK;
}

// The configured print server is used when set; otherwise the name is built, so serial "1234" and
// context "OU.ACME" give "MORV1234_PS.OU.ACME". The object is created only when the lookup reports
// no print server, and any other lookup result counts as present. On success the name is written
// back through m_pPrintServerName.
int CAddPrintServerModel::CreatePrintServerIfMissing(const std::string& serial) {
    std::string name;
    m_pConfig->GetNdsPrintServer(name);
    if (name.empty()) {
        // In the container the printer is made in: the page's drop rule and
        // its check at Next put the default print server there too.
        name = "MORV";
        name.append(serial).append("_PS.").append(m_strContext);
    }
    const uint32_t ctx = *m_pConfig->GetDirContext();
    if (int rc = NwSetContextTree(ctx, m_strTree)) {
        NwDirectoryError(kNwTreeError, rc);
        return rc;
    }
    if (NwFindPrintServerObject(NW_PS_DIRECTORY, ctx, name.c_str()) == NW_PS_ERR_NO_PRINT_SERVER) {
        if (int rc = NwCreatePrintServerObject(NW_PS_DIRECTORY, ctx, name.c_str())) {
            ReportObjectError(rc, name);
            return rc;
        }
    }
    if (m_pPrintServerName) *m_pPrintServerName = name;
    return 0;
}

// --- Edit Print Server Name ------------------------------------------------------------

void CEditPrintServerNameModel::Init(CNdsNameParts* pParts, bool nds, CNetWareConfig* pConfig) {
    m_pParts = pParts;
    m_bNds = nds;
    m_pConfig = pConfig;
}

std::string CEditPrintServerNameModel::ContextText() const {
    // A bindery shows just the file server; NDS shows context.tree, such as "OU.ACME.CORP".
    if (!m_bNds) return m_pParts->m_strFileServer;
    std::string text = m_pParts->m_strContext;
    text.append(".").append(m_pParts->m_strTree);
    return text;
}

void CEditPrintServerNameModel::OnInitDialog() {
    m_strName = m_pParts->m_strObject;
    m_strContext = ContextText();
}

CSelectVolumeRequest CEditPrintServerNameModel::ContextRequest() const {
    // NDS context browsing accepts any item across all trees, while bindery browsing offers file
    // servers.
    if (m_bNds) return {16, "Context", false, CSelectVolumeModel::kAnyContext};
    return {0, "File Server", false, NdsItemData(kNdsItemFileServer, 0)};
}

CSelectVolumeRequest CEditPrintServerNameModel::NameRequest() const {
    return {4, "Print Server", false, NdsItemData(kNdsItemPrintServer, 0)};
}

void CEditPrintServerNameModel::OnContextChosen() {
    // After a context is chosen, only the context field follows and the typed name is kept;
    // OnNameChosen takes both.
    m_strContext = ContextText();
}

void CEditPrintServerNameModel::OnNameChosen() {
    m_strContext = ContextText();
    m_strName = m_pParts->m_strObject;
}

void CEditPrintServerNameModel::OnOK() {
    // Bindery names join the file server with '@', as the page shows them.
    std::string text = m_strName;
    // The name and context field are joined and split back into the parts, so "PS1" and
    // "OU.ACME.CORP" give "PS1.OU.ACME.CORP", or "PS1@FS1" for a bindery.
    text.append(m_bNds ? "." : "@").append(m_strContext);
    SplitName(text, *m_pParts);
}
