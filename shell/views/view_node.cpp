/*
 * Models the saved view tree, where each node's registry key path is built by walking parents up
 * to the root, so renames and moves go through MoveRegKeyTree to carry the whole key tree along.
 * Nodes link themselves into their parent's child list on construction, and MoveTo undoes that
 * relinking when the registry move fails, so memory and store stay in step. Tree-control code
 * either places nodes one at a time with a sort after each (InsertIntoTree) or appends them and
 * sorts each folder afterwards (FillTree, InsertTree); only the first two record the item in
 * m_hTreeItem.
 */
#include "shell/views/view_node.h"

#include <algorithm>

#include "access/discovery/search_list.h"
#include "platform/core/text_codec.h"
#include "platform/registry/app_profile.h"
#include "res/string_ids_views.h"
#include "res/string_table.h"

const char* const kAllPrintServersView = "All Print Servers";
const char* const kUnconfiguredView = "Unconfigured Print Servers";

bool SameNodeName(const std::string& a, const std::string& b) {
    // As the settings store compares its key names.
    return textcodec::EqualNoCase(a, b);
}

// Each name falls back to its literal when the string table yields no value.
std::string ViewsKeyName() {
    return LoadString(IDS_VIEWS_KEY).value_or("Views");
}
std::string ViewTypeValueName() {
    return LoadString(IDS_VIEW_TYPE_VALUE).value_or("Type");
}
std::string ViewIconsValueName() {
    return LoadString(IDS_VIEW_ICONS_VALUE).value_or("Icons");
}

CViewNode::CViewNode(const std::string& name, DWORD type, DWORD icon, CViewNode* parent)
    : m_strName(name), m_pParent(parent), m_dwType(type), m_dwIcon(icon & 0xFFFF) {
    // Sibling order in m_children is construction order until a MoveTo appends a node or
    // RemoveChild drops one.
    if (m_pParent) m_pParent->m_children.push_back(this);
}

CViewNode::~CViewNode() = default;

// Recurses to the root, which contributes the Views key name, then appends "\name" per level on
// the way back: root, Printers, Lab gives "Views\Printers\Lab". Text already in path stays in
// front.
BOOL CViewNode::GetPath(std::string& path) const {
    if (!m_pParent) {
        path += ViewsKeyName();
        return TRUE;
    }
    m_pParent->GetPath(path);
    path += '\\';
    path += m_strName;
    return TRUE;
}

std::string CViewNode::GetPath() const {
    std::string path;
    GetPath(path);
    return path;
}

void CViewNode::SetSearchList(std::unique_ptr<CSearchList> list) {
    m_pSearchList = std::move(list);
}

// Only unlinks the first matching pointer; the child's parent pointer and its registry key are
// left untouched.
BOOL CViewNode::RemoveChild(CViewNode* child) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return FALSE;
    m_children.erase(it);
    return TRUE;
}

BOOL CViewNode::HasChildNamed(const std::string& name, const CViewNode* except) const {
    for (const CViewNode* child : m_children)
        if (child != except && SameNodeName(child->m_strName, name)) return TRUE;
    return FALSE;
}

BOOL CViewNode::SaveTypeAndIcons() const {
    const std::string path = GetPath();
    // The batch stays alive across both writes, which is what ties them into the one transaction.
    CRegWriteBatch batch;
    if (!WriteProfileInt(path.c_str(), ViewTypeValueName().c_str(), static_cast<int>(m_dwType)))
        return FALSE;
    return WriteProfileInt(path.c_str(), ViewIconsValueName().c_str(), static_cast<int>(m_dwIcon));
}

BOOL CViewNode::SetIcons(DWORD icon) {
    m_dwIcon = icon & 0xFFFF;
    // Memory keeps the masked value but the store gets the argument as given: 0x10005 is held as
    // 0x5 and written as 0x10005.
    return WriteProfileInt(GetPath().c_str(), ViewIconsValueName().c_str(), static_cast<int>(icon));
}

namespace {

int MoveUnderAppRoot(const std::string& from, const std::string& to) {
    HKEY root = AfxGetAppProfile().GetAppRegistryKey();
    // A missing application key is reported as 3, like a source that cannot be opened.
    if (!root) return MOVE_KEY_OPEN_FAILED;
    const int result = MoveRegKeyTree(root, from, to, TRUE);
    RegCloseKey(root);
    return result;
}

}  // namespace

int CViewNode::Rename(const std::string& newName) {
    // The old path must be taken before the name changes, since GetPath reads m_strName; renaming
    // Lab to Lab2 moves Views\Printers\Lab to Views\Printers\Lab2.
    const std::string oldPath = GetPath();
    m_strName = newName;
    return MoveUnderAppRoot(oldPath, GetPath());
}

int CViewNode::MoveTo(CViewNode* newParent) {
    if (!m_pParent || !newParent) return ERROR_INVALID_PARAMETER;
    // Walking up from the new parent reaches this node exactly when the target is this node or one
    // of its descendants.
    for (const CViewNode* up = newParent; up; up = up->m_pParent)
        if (up == this) return ERROR_INVALID_PARAMETER;
    const std::string oldPath = GetPath();
    CViewNode* oldParent = m_pParent;
    auto& siblings = oldParent->m_children;
    // The old index is kept so a failed move puts the node back in its sibling position rather
    // than at the end.
    const auto at = std::find(siblings.begin(), siblings.end(), this) - siblings.begin();
    oldParent->RemoveChild(this);
    m_pParent = newParent;
    newParent->m_children.push_back(this);
    const int result = MoveUnderAppRoot(oldPath, GetPath());
    if (result != 0) {
        // The key stayed where it was: so does the node, or its path would
        // name another node's key.
        newParent->m_children.pop_back();
        m_pParent = oldParent;
        siblings.insert(siblings.begin() + std::min<std::ptrdiff_t>(at, std::ssize(siblings)),
                        this);
    }
    return result;
}

BOOL CViewNode::DeleteKey() const {
    HKEY root = AfxGetAppProfile().GetAppRegistryKey();
    if (!root) return FALSE;
    // A key never written needs no delete, nor the store's lock.
    HKEY key = nullptr;
    // Opening first skips RegDeleteTree for a key that was never written; a missing key leaves rc
    // as ERROR_FILE_NOT_FOUND, which counts as success.
    LONG rc = RegOpenKeyEx(root, GetPath().c_str(), 0, KEY_READ, &key);
    if (rc == ERROR_SUCCESS) {
        RegCloseKey(key);
        rc = RegDeleteTree(root, GetPath().c_str());
    }
    RegCloseKey(root);
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

bool IsBelow(const CViewNode* node, const CViewNode* ancestor) {
    // The loop starts at node itself, so a node counts as below itself.
    for (; node; node = node->GetParent())
        if (node == ancestor) return true;
    return false;
}

HTREEITEM CViewNode::InsertIntoTree(ITreeControl& tree) {
    return Insert(tree, true);
}

HTREEITEM CViewNode::Insert(ITreeControl& tree, bool sort) {
    HTREEITEM parentItem = nullptr;
    if (m_pParent) {
        // Ancestors without an item are inserted first, recursively, with the same sort mode.
        parentItem =
            m_pParent->m_hTreeItem ? m_pParent->m_hTreeItem : m_pParent->Insert(tree, sort);
        if (!parentItem) return nullptr;
    }
    // Read before the insert, after which the parent would always have children; a first child
    // alone needs no sort.
    const bool hadChildren = sort && tree.ItemHasChildren(parentItem);
    // A folder's image follows its expanded state, so the pane supplies it.
    const int image = IsFolder() ? kTreeImageCallback : static_cast<int>(m_dwIcon);
    HTREEITEM item = tree.InsertItem(parentItem, sort ? TreeInsertAt::First : TreeInsertAt::Last,
                                     m_strName, image, image, this);
    if (!item) return nullptr;
    m_hTreeItem = item;
    if (hadChildren) tree.SortChildren(parentItem, CompareNodes);
    return item;
}

void CViewNode::FillTree(ITreeControl& tree, const std::vector<CViewNode*>& nodes) {
    // Insert with sort false also inserts any missing ancestors, so the list need not put parents
    // first.
    for (CViewNode* node : nodes)
        if (!node->m_hTreeItem) node->Insert(tree, false);
    for (CViewNode* node : nodes)
        if (node->m_hTreeItem && node->m_children.size() > 1)
            tree.SortChildren(node->m_hTreeItem, CompareNodes);
}

HTREEITEM CViewNode::InsertTree(ITreeControl& tree, HTREEITEM parentItem, const char* select,
                                BOOL foldersOnly) {
    // A view under foldersOnly is skipped along with its whole subtree.
    if (foldersOnly && !IsFolder()) return nullptr;
    // Unlike Insert, folders here get their stored icon rather than the pane's callback image, and
    // m_hTreeItem is not set.
    const int image = static_cast<int>(m_dwIcon);
    // Appended, and each folder sorted once when its children are in: a
    // sorted insert looks for its place among the children before it, which
    // for a folder of thousands of views takes a time growing with their square.
    HTREEITEM item = tree.InsertItem(parentItem, TreeInsertAt::Last, m_strName, image, image, this);
    if (!item) return nullptr;
    for (CViewNode* child : m_children) child->InsertTree(tree, item, select, foldersOnly);
    if (m_children.size() > 1) tree.SortChildren(item, CompareNodes);
    // The name match is exact, including case.
    if (select && m_strName == select) {
        tree.SelectItem(item);
        tree.Expand(item);
    }
    return item;
}

int CViewNode::CompareNodes(const CViewNode* a, const CViewNode* b) {
    const bool aFolder = a->IsFolder(), bFolder = b->IsFolder();
    // Folders sort first regardless of name: folder "Zeta" comes before view "Alpha".
    if (aFolder != bFolder) return aFolder ? -1 : 1;
    return textcodec::CollateNoCase(a->m_strName, b->m_strName);
}

int MoveRegKeyTree(HKEY root, const std::string& source, const std::string& destination,
                   BOOL deleteSource) {
    HKEY key = nullptr;
    // The source is opened only to prove it exists and is accessible, then closed right away.
    if (RegOpenKeyEx(root, source.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return MOVE_KEY_OPEN_FAILED;
    RegCloseKey(key);
    // Keys compare ignoring case, so a destination that differs from the source
    // only in case names the source itself: a move there renames it in place,
    // a copy there finds it existing.
    const bool caseOnly =
        deleteSource && source != destination && textcodec::EqualNoCase(source, destination);
    if (!caseOnly && RegOpenKeyEx(root, destination.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegCloseKey(key);
        return MOVE_KEY_DESTINATION_EXISTS;
    }
    // One transaction: values of any size move, and a failure leaves the source
    // whole instead of half moved.
    const LONG result = deleteSource ? RegMoveTree(root, source.c_str(), root, destination.c_str())
                                     : RegCopyTree(root, source.c_str(), root, destination.c_str());
    // Registry error codes are mapped onto the MOVE_KEY results; any code not listed becomes 299.
    switch (result) {
        case ERROR_SUCCESS:
            return 0;
        case ERROR_ALREADY_EXISTS:
            return MOVE_KEY_DESTINATION_EXISTS;
        case ERROR_BUSY:
            return MOVE_KEY_STORE_HELD;
        case ERROR_BAD_PATHNAME:
        case ERROR_FILE_NOT_FOUND:  // the destination's parent is not there
            return MOVE_KEY_OPEN_FAILED;
        default:
            return MOVE_KEY_FAILED;
    }
}
