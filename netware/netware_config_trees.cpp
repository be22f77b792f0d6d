// The directory and bindery trees of CNetWareConfig: the directory trees this
// workstation sees with their containers (filled when expanded) and the leaf
// objects the caller asks for, and the attached file servers with their
// print servers.

#include <algorithm>
#include <cstdio>

#include "access/env/nw_binding.h"
#include "netware/nds/nds_common.h"
#include "netware/netware_config.h"
#include "netware/wizard/nw_wizard_common.h"
#include "netware/wizard/nw_wizard_tree.h"
#include "platform/ui/windows/msgbox.h"

namespace {

// Fills browse trees from two NetWare sources. FillNdsTrees adds a top item for each stored
// directory tree, points the shared context m_dwDirContext at that tree's root, and has
// PopulateNdsItem list its containers and the leaf kinds that a bit mask selects. A non-top item
// is filled by a later PopulateNdsItem call, which rebuilds the context from the item's ancestors
// through GetTreeIndex and GetItemContext. FillBinderyServerTree lists the attached file servers
// with the print servers each bindery reports. Item data pairs a kind with the object's index in
// its listing.
constexpr uint32_t kResultBufferSize = 4096;

// One leaf class that PopulateNdsItem may list: the bit that selects it in leafMask, the directory
// class name, the tree image and the item kind.
struct LeafKind {
    int mask;
    const char* className;
    int image;
    DWORD type;
};
// Leaves are listed in this table's order, so print servers (0x4) come before printers (0x2); a
// leafMask of 0x5, for example, lists queues and then print servers.
constexpr LeafKind kLeafKinds[] = {
    {0x1, "Queue", kNwImageQueue, kNdsItemQueue},
    {0x4, "Print Server", kNwImagePrintServer, kNdsItemPrintServer},
    {0x2, "Printer", kNwImagePrinter, kNdsItemPrinter},
    {0x8, "Volume", kNwImageVolume, kNdsItemVolume},
};

// One listing: the objects of the first result buffer, in the order given.
// 0, or the failing call's code with the message it deserves already shown.
int ListObjects(uint32_t context, uint32_t buffer, const std::string& container,
                const char* className, const char* filter, std::vector<std::string>& names) {
    // Cleared first so that callers can reuse one vector; after a failure it may hold a partial
    // list.
    names.clear();
    int32_t iteration = -1;
    if (int rc =
            NwListSubordinates(context, container.c_str(), className, filter, &iteration, buffer)) {
        NwDirectoryError(kNwListError, rc);
        return rc;
    }
    uint32_t count = 0;
    if (int rc = NwCountResultObjects(context, buffer, &count)) {
        NwDirectoryError(kNwPopulateError, rc);
        return rc;
    }
    // Names are read in the buffer's order, and the class and attributes returned with each one
    // are discarded.
    for (uint32_t i = 0; i < count; ++i) {
        char name[NW_MAX_RESULT_NAME] = {};
        char cls[NW_MAX_CLASS_NAME] = {};
        uint32_t attributes = 0;
        if (int rc = NwNextResultObject(context, buffer, name, &attributes, cls)) {
            NwDirectoryError(kNwPopulateError, rc);
            return rc;
        }
        names.emplace_back(name);
    }
    return 0;
}

// Containers get an empty child so that they show an expand button.
void AddContainers(CNwBrowseTree& tree, void* parent, const std::vector<std::string>& names,
                   int image, DWORD type) {
    for (size_t i = 0; i < names.size(); ++i) {
        // The data index is the name's position in the listing, not its sorted place in the tree.
        void* item =
            tree.InsertSorted(parent, names[i], image, NdsItemData(type, static_cast<int>(i)));
        tree.Insert(item, std::string(), 0, 0);
    }
}

class CResultBuffer {
public:
    // A zero handle means Alloc failed or was never called, so nothing is freed; this releases the
    // buffer on every return path of PopulateNdsItem.
    ~CResultBuffer() {
        if (m_handle) NwFreeResultBuffer(m_handle);
    }
    int Alloc() { return NwAllocResultBuffer(kResultBufferSize, &m_handle); }
    uint32_t Handle() const { return m_handle; }

private:
    uint32_t m_handle = 0;
};

}  // namespace

int CNetWareConfig::FillNdsTrees(CNwBrowseTree& tree, int leafMask) {
    tree.DeleteAll();
    // Stops at the first tree that fails and returns 0, leaving the trees already added in place;
    // it returns 1 only when every tree was filled.
    for (size_t i = 0; i < m_treeNames.size(); ++i) {
        std::string display;
        GetTreeDisplayName(display, static_cast<int>(i));
        void* item = tree.InsertSorted(nullptr, display, kNwImageTree,
                                       NdsItemData(kNdsItemTree, static_cast<int>(i)));
        if (int rc = NwSetContextTree(m_dwDirContext, m_treeNames[i])) {
            NwDirectoryError(kNwTreeError, rc);
            return 0;
        }
        if (NwSetContextName(m_dwDirContext, kNdsRoot)) return 0;
        if (!PopulateNdsItem(tree, item, leafMask, kNdsRoot)) return 0;
        tree.Expand(item, false);
    }
    return 1;
}

int CNetWareConfig::PopulateNdsItem(CNwBrowseTree& tree, void* item, int leafMask,
                                    const std::string& context) {
    CResultBuffer buffer;
    if (int rc = buffer.Alloc()) {
        NwDirectoryError(kNwPopulateError, rc);
        return 0;
    }
    // A top item has no parent, so it stands for a whole tree and gets countries, organizations
    // and units; any deeper item lists only the organizational units below it.
    const bool isTree = tree.GetParent(item) == nullptr;
    std::string container = kNdsRoot;
    std::vector<std::string> names;
    if (!isTree) {
        const int index = GetTreeIndex(tree, item);
        // A top item that names no listed tree (a single root built from a
        // name) has no padded name to set.
        if (index == kNoTree) {
            NwDirectoryError(kNwTreeError, kDsNoSuchEntry);
            return 0;
        }
        if (int rc = NwSetContextTree(m_dwDirContext, m_treeNames[index])) {
            NwDirectoryError(kNwTreeError, rc);
            return 0;
        }
        if (int rc = NwSetContextName(m_dwDirContext, context)) {
            NwDirectoryError(kNwPopulateError, rc);
            return 0;
        }
        // The container name is the item's dotted path without the tree, built from the tree's
        // items rather than from context.
        GetItemContext(container, tree, item);
        if (ListObjects(m_dwDirContext, buffer.Handle(), container, "Organizational Unit", "*",
                        names))
            return 0;
    } else {
        if (ListObjects(m_dwDirContext, buffer.Handle(), context, "Country", "", names)) return 0;
        AddContainers(tree, item, names, kNwImageCountry, kNdsItemCountry);
        if (ListObjects(m_dwDirContext, buffer.Handle(), context, "Organization", "", names))
            return 0;
        AddContainers(tree, item, names, kNwImageOrganization, kNdsItemOrganization);
        if (ListObjects(m_dwDirContext, buffer.Handle(), context, "Organizational Unit", "", names))
            return 0;
    }
    AddContainers(tree, item, names, kNwImageUnit, kNdsItemUnit);
    for (const LeafKind& kind : kLeafKinds) {
        if (!(leafMask & kind.mask)) continue;
        if (ListObjects(m_dwDirContext, buffer.Handle(), container, kind.className, "", names))
            return 0;
        for (size_t i = 0; i < names.size(); ++i)
            tree.InsertSorted(item, names[i], kind.image,
                              NdsItemData(kind.type, static_cast<int>(i)));
    }
    return 1;
}

void CNetWareConfig::GetItemContext(std::string& name, const CNwBrowseTree& tree,
                                    void* item) const {
    name = tree.GetText(item);
    // Stops below the top item, so the tree name is never part of the result; an item Sales under
    // Acme under a tree gives Sales.Acme.
    for (void* up = tree.GetParent(item); up && tree.GetParent(up); up = tree.GetParent(up))
        name.append(".").append(tree.GetText(up));
}

int CNetWareConfig::GetTreeIndex(const CNwBrowseTree& tree, void* item) const {
    const std::string top = tree.GetText(tree.GetTop(item));
    // Top items show unpadded names, so each stored name is unpadded before the comparison; the
    // first match wins.
    for (size_t i = 0; i < m_treeNames.size(); ++i)
        if (UnpadNdsTree(m_treeNames[i]) == top) return static_cast<int>(i);
    return kNoTree;
}

void CNetWareConfig::GetTreeName(std::string& name, int index) const {
    // Any index outside 0 to GetTreeCount()-1 yields an empty name.
    name = index >= 0 && index < GetTreeCount() ? m_treeNames[index] : std::string();
}

void CNetWareConfig::GetTreeDisplayName(std::string& name, int index) const {
    GetTreeName(name, index);
    name = UnpadNdsTree(name);
}

void CNetWareConfig::GetRootItemText(std::string& text, const CNwBrowseTree& tree,
                                     void* item) const {
    text = tree.GetText(tree.GetTop(item));
}

void CNetWareConfig::RemoveDuplicateTrees() {
    std::vector<std::string> kept;
    // Keeps the first copy of each name in its original order and drops empty names: {A, empty, B,
    // A} becomes {A, B}.
    for (const std::string& name : m_treeNames)
        if (!name.empty() && std::find(kept.begin(), kept.end(), name) == kept.end())
            kept.push_back(name);
    m_treeNames = std::move(kept);
}

void CNetWareConfig::FillBinderyServerTree(CNwBrowseTree& tree) const {
    tree.DeleteAll();
    for (int i = 0; i < GetAttachedServerCount(); ++i) {
        void* server = tree.InsertSorted(nullptr, m_attached[i], kNwImageFileServer,
                                         NdsItemData(kNdsItemFileServer, i));
        uint32_t conn = 0;
        // A server with no connection found stays in the tree, with no children.
        if (NwFindServerConnection(m_attached[i].c_str(), 0, &conn, 0) != 0) continue;
        uint32_t id = 0xFFFFFFFF;
        char name[NW_MAX_BINDERY_NAME] = {};
        // id is passed by pointer, so each call resumes after the last object found; the loop ends
        // at the first nonzero return, and every print server item carries index 0.
        while (NwScanBinderyObjects(conn, "*", NW_TYPE_PRINT_SERVER, &id, name) == 0)
            tree.InsertSorted(server, name, kNwImageQueue, NdsItemData(kNdsItemPrintServer, 0));
    }
}
