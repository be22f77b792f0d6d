#pragma once
// One node of the user's view tree: the root, a folder or a view.
//
// A node's registry key path is made of the names from the root down
// ("Views\Printers\Lab"), so renaming or moving a node moves its whole key
// tree. The views manager owns every node; a node owns the search list its
// view was first loaded with, so a view keeps what it found while others are
// current. Children are not owned.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/registry/registry.h"
#include "shell/views/tree_control.h"

class CSearchList;

// Whether two node names are one: a node's key is named after it, and keys
// compare ignoring case.
bool SameNodeName(const std::string& a, const std::string& b);

// Node types: below 6 a folder (1 the root, 2 a plain folder); 6 TCP/IP,
// 7 NetWare (IPX), 8 serial, 9 IPX broadcast (a name only).
constexpr DWORD VIEW_TYPE_ROOT = 1;
constexpr DWORD VIEW_TYPE_FOLDER = 2;
constexpr DWORD VIEW_TYPE_IP = 6;
constexpr DWORD VIEW_TYPE_NETWARE = 7;
constexpr DWORD VIEW_TYPE_SERIAL = 8;
constexpr DWORD VIEW_TYPE_IPX_BROADCAST = 9;

inline bool IsFolderType(DWORD type) {
    return type < VIEW_TYPE_IP;
}

class CViewNode;
// TRUE when node is ancestor or lies below it.
bool IsBelow(const CViewNode* node, const CViewNode* ancestor);

// Results of MoveRegKeyTree besides 0.
constexpr int MOVE_KEY_OPEN_FAILED = 3;
constexpr int MOVE_KEY_DESTINATION_EXISTS = 5010;
constexpr int MOVE_KEY_FAILED = 299;
// Another program holds the store: refused, and already told by the store.
constexpr int MOVE_KEY_STORE_HELD = 170;

// Registry names of the tree, from the string table: the root key "Views"
// and the two values every node key holds, "Type" and "Icons".
std::string ViewsKeyName();
std::string ViewTypeValueName();
std::string ViewIconsValueName();

// The two view names that mean something of their own (compared exactly).
extern const char* const kAllPrintServersView;
extern const char* const kUnconfiguredView;

class CViewNode {
public:
    // Keeps the icon's low 16 bits; joins the parent's children when given.
    CViewNode(const std::string& name, DWORD type, DWORD icon, CViewNode* parent);
    ~CViewNode();
    CViewNode(const CViewNode&) = delete;
    CViewNode& operator=(const CViewNode&) = delete;

    // Appends the key path below the application's registry root.
    BOOL GetPath(std::string& path) const;
    std::string GetPath() const;

    const std::string& GetName() const { return m_strName; }
    DWORD GetType() const { return m_dwType; }
    bool IsFolder() const { return IsFolderType(m_dwType); }
    CViewNode* GetParent() const { return m_pParent; }
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    CViewNode* GetChild(int index) const { return m_children.at(static_cast<size_t>(index)); }
    DWORD GetIcons() const { return m_dwIcon; }
    HTREEITEM GetTreeItem() const { return m_hTreeItem; }
    void SetTreeItem(HTREEITEM item) { m_hTreeItem = item; }
    HTREEITEM GetParentItem() const { return m_pParent ? m_pParent->m_hTreeItem : nullptr; }

    CSearchList* GetSearchList() const { return m_pSearchList.get(); }
    void SetSearchList(std::unique_ptr<CSearchList> list);

    BOOL RemoveChild(CViewNode* child);
    // TRUE when a child other than except has the name ignoring case: registry
    // keys compare ignoring case, so such a sibling would share its key.
    BOOL HasChildNamed(const std::string& name, const CViewNode* except = nullptr) const;

    // Writes "Type" and then "Icons" under the node's key, creating it, in one
    // transaction: a key is made with both values or not at all.
    BOOL SaveTypeAndIcons() const;
    // Keeps the low 16 bits and writes the whole value as "Icons" at once.
    BOOL SetIcons(DWORD icon);

    // Take the new name or parent, then move the key tree there. The node keeps
    // the change in memory even when the registry move fails.
    int Rename(const std::string& newName);
    // 87 without a parent, or when the new parent is the node itself or lies
    // below it (the tree would become a cycle).
    int MoveTo(CViewNode* newParent);
    // Deletes the node's key with everything below it; TRUE when it is gone
    // (or was never written).
    BOOL DeleteKey() const;

    // Into the main view tree as the first child of the parent's item (the
    // parent goes in first when it has no item yet), siblings then sorted;
    // the node keeps its item. Null on failure.
    HTREEITEM InsertIntoTree(ITreeControl& tree);
    // The main view tree's fill: every node not in yet, each under its parent,
    // and each folder's children sorted once at the end, as one insertion at
    // a time would leave them; thousands of views sorted per insertion took
    // minutes.
    static void FillTree(ITreeControl& tree, const std::vector<CViewNode*>& nodes);
    // Into a dialog's tree, with the whole subtree, in sorted places; with
    // foldersOnly views are left out (null). The node named select is
    // selected and expanded. The node's own tree item stays as it was.
    HTREEITEM InsertTree(ITreeControl& tree, HTREEITEM parentItem, const char* select,
                         BOOL foldersOnly);

    // Tree order: folders before views, then names in the user's collation
    // ignoring case, as a native tree sorts them.
    static int CompareNodes(const CViewNode* a, const CViewNode* b);

private:
    // sort: the siblings are sorted after the insertion (one at a time);
    // otherwise the item goes last and the caller sorts.
    HTREEITEM Insert(ITreeControl& tree, bool sort);

    std::string m_strName;
    CViewNode* m_pParent;
    std::vector<CViewNode*> m_children;
    DWORD m_dwType;
    DWORD m_dwIcon;
    HTREEITEM m_hTreeItem = nullptr;
    std::unique_ptr<CSearchList> m_pSearchList;
};

// Moves (or with deleteSource FALSE copies) the key tree at source to
// destination, both below root. 0, 3 when the source cannot be opened or the
// destination not made, 5010 when the destination exists (nothing changes),
// 299 when the tree could not be moved (nothing changes: one transaction).
// A move to the source's own path in another case renames the key in place.
int MoveRegKeyTree(HKEY root, const std::string& source, const std::string& destination,
                   BOOL deleteSource);
