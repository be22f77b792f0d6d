/*
 * Implements the NetWare browse-tree interface twice, once over a window's tree control and once
 * as an in-memory node tree, so the configuration fillers can run on either. The shared base
 * builds top-ancestor lookup, child listing and child deletion from the virtual navigation calls.
 * The control version shows names through the text codec and keeps, keyed by item handle, the
 * original octets of any item whose shown text differs; it must drop those entries on delete
 * because handles can be reused. The memory version owns its nodes through unique_ptr below a
 * hidden root and places sorted children with a case-insensitive comparison.
 */
#include "netware/wizard/nw_wizard_tree.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/core/text_codec.h"
#include "platform/ui/controls/tree_ctrl.h"

namespace {

// The tree control's sort order: case-insensitive.
int CompareNoCase(const std::string& a, const std::string& b) {
    // Characters are cast to unsigned char so high-bit octets are not negative for tolower. When
    // one string is a prefix of the other, the shorter sorts first, so "ab" comes before "abc".
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

CNwTreeSink::Item CNwBrowseTree::GetTop(Item item) const {
    while (item && GetParent(item)) item = GetParent(item);
    return item;
}

std::vector<CNwTreeSink::Item> CNwBrowseTree::Children(Item item) const {
    std::vector<Item> out;
    for (Item c = GetChild(item); c; c = GetNextSibling(c)) out.push_back(c);
    return out;
}

void CNwBrowseTree::DeleteChildren(Item item) {
    // The children are collected first, so deletion never follows a sibling link from an item
    // already removed.
    for (Item c : Children(item)) Delete(c);
}

// --- Over a tree control ------------------------------------------------------------

void CTreeCtrlBrowseSink::DeleteAll() {
    m_plain.DeleteAll();
    // The octet map is cleared along with the items because the control may reuse their handles.
    m_octets.clear();
}

CNwTreeSink::Item CTreeCtrlBrowseSink::FirstRoot() {
    return m_plain.FirstRoot();
}

CNwTreeSink::Item CTreeCtrlBrowseSink::Shown(Item item, const std::string& text) {
    // Octets are recorded only when the codec changes the text, so a plain ASCII name adds no
    // entry; a null item from a failed insert records nothing.
    if (item && textcodec::OutsideToUtf8(text) != text) m_octets[item] = text;
    return item;
}

CNwTreeSink::Item CTreeCtrlBrowseSink::Insert(Item parent, const std::string& text, int image,
                                              DWORD data) {
    // Plain inserts go through m_plain, which appends as the other fillers do, while the control
    // receives the converted text.
    return Shown(m_plain.Insert(parent, textcodec::OutsideToUtf8(text), image, data), text);
}

CNwTreeSink::Item CTreeCtrlBrowseSink::InsertSorted(Item parent, const std::string& text, int image,
                                                    DWORD data) {
    // TVI_SORT lets the control place the item, and a null parent means the top level.
    HTREEITEM item = m_tree.InsertItem(textcodec::OutsideToUtf8(text), image, image,
                                       parent ? parent : TVI_ROOT, TVI_SORT);
    if (item) m_tree.SetItemData(item, data);
    return Shown(item, text);
}

CNwTreeSink::Item CTreeCtrlBrowseSink::GetParent(Item item) const {
    return m_tree.GetParentItem(item);
}

CNwTreeSink::Item CTreeCtrlBrowseSink::GetChild(Item item) const {
    return item ? m_tree.GetChildItem(item) : m_tree.GetRootItem();
}

CNwTreeSink::Item CTreeCtrlBrowseSink::GetNextSibling(Item item) const {
    return m_tree.GetNextSiblingItem(item);
}

std::string CTreeCtrlBrowseSink::GetText(Item item) const {
    auto it = m_octets.find(item);
    // The stored octets take precedence over the control's text, so a converted name comes back
    // exactly as it was given.
    return it != m_octets.end() ? it->second : m_tree.GetItemText(item);
}

void CTreeCtrlBrowseSink::SetText(Item item, const std::string& text) {
    // The old octets are removed first, so a new text that needs no conversion leaves no stale
    // entry.
    m_octets.erase(item);
    m_tree.SetItemText(item, textcodec::OutsideToUtf8(text));
    Shown(item, text);
}

DWORD CTreeCtrlBrowseSink::GetData(Item item) const {
    return static_cast<DWORD>(m_tree.GetItemData(item));
}

void CTreeCtrlBrowseSink::SetData(Item item, DWORD data) {
    m_tree.SetItemData(item, data);
}

int CTreeCtrlBrowseSink::GetImage(Item item) const {
    int image = 0, selected = 0;
    // Only the normal image is returned; the selected image is read and discarded.
    m_tree.GetItemImage(item, image, selected);
    return image;
}

// A deleted item's handle may come back for a new item.
void CTreeCtrlBrowseSink::Forget(Item item) {
    // The whole subtree is forgotten because deleting a control item also removes its descendants.
    for (Item c = GetChild(item); c; c = GetNextSibling(c)) Forget(c);
    m_octets.erase(item);
}

void CTreeCtrlBrowseSink::Delete(Item item) {
    if (item) Forget(item);
    m_tree.DeleteItem(item);
}

void CTreeCtrlBrowseSink::Expand(Item item, bool expand) {
    m_tree.Expand(item, expand ? TVE_EXPAND : TVE_COLLAPSE);
}

bool CTreeCtrlBrowseSink::IsExpanded(Item item) const {
    return (m_tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

// --- In memory -----------------------------------------------------------------------

struct CNwItemTree::Node {
    std::string text;
    int image = 0;
    DWORD data = 0;
    bool expanded = false;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
};

CNwItemTree::CNwItemTree() : m_root(std::make_unique<Node>()) {}
CNwItemTree::~CNwItemTree() = default;

void CNwItemTree::DeleteAll() {
    // Only the hidden root's children are removed; the root node stays so later inserts still have
    // a parent.
    m_root->children.clear();
}

CNwTreeSink::Item CNwItemTree::Add(Item parent, const std::string& text, int image, DWORD data,
                                   bool sorted) {
    // A null parent means the hidden root. The returned handle is the raw node pointer and stays
    // valid until the node is deleted.
    Node* p = parent ? static_cast<Node*>(parent) : m_root.get();
    auto node = std::make_unique<Node>();
    node->text = text;
    node->image = image;
    node->data = data;
    node->parent = p;
    auto at = p->children.end();
    // Sorted insertion goes before the first child whose text compares greater, so equal texts
    // keep their insertion order: "b" inserted among "A", "B", "c" lands after "B".
    if (sorted)
        at = std::find_if(p->children.begin(), p->children.end(),
                          [&](const auto& c) { return CompareNoCase(c->text, text) > 0; });
    Node* raw = node.get();
    p->children.insert(at, std::move(node));
    return raw;
}

CNwTreeSink::Item CNwItemTree::Insert(Item parent, const std::string& text, int image, DWORD data) {
    return Add(parent, text, image, data, false);
}

CNwTreeSink::Item CNwItemTree::InsertSorted(Item parent, const std::string& text, int image,
                                            DWORD data) {
    return Add(parent, text, image, data, true);
}

CNwTreeSink::Item CNwItemTree::GetParent(Item item) const {
    if (!item) return nullptr;
    Node* p = static_cast<Node*>(item)->parent;
    // The hidden root is never handed out, so top-level items report a null parent.
    return p == m_root.get() ? nullptr : p;
}

CNwTreeSink::Item CNwItemTree::GetChild(Item item) const {
    const Node* n = item ? static_cast<Node*>(item) : m_root.get();
    return n->children.empty() ? nullptr : n->children.front().get();
}

CNwTreeSink::Item CNwItemTree::GetNextSibling(Item item) const {
    if (!item) return nullptr;
    const Node* n = static_cast<Node*>(item);
    const auto& siblings = n->parent->children;
    // A linear search among the parent's children; the last child gives null.
    for (size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i].get() == n) return siblings[i + 1].get();
    return nullptr;
}

std::string CNwItemTree::GetText(Item item) const {
    return item ? static_cast<Node*>(item)->text : std::string();
}

void CNwItemTree::SetText(Item item, const std::string& text) {
    if (item) static_cast<Node*>(item)->text = text;
}

DWORD CNwItemTree::GetData(Item item) const {
    return item ? static_cast<Node*>(item)->data : 0;
}

void CNwItemTree::SetData(Item item, DWORD data) {
    if (item) static_cast<Node*>(item)->data = data;
}

int CNwItemTree::GetImage(Item item) const {
    return item ? static_cast<Node*>(item)->image : 0;
}

void CNwItemTree::Delete(Item item) {
    if (!item) return;
    Node* n = static_cast<Node*>(item);
    auto& siblings = n->parent->children;
    // Erasing the owning unique_ptr frees the node and its whole subtree, so handles to any of
    // those items become invalid.
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                  [n](const auto& c) { return c.get() == n; }),
                   siblings.end());
}

void CNwItemTree::Expand(Item item, bool expand) {
    if (item) static_cast<Node*>(item)->expanded = expand;
}

bool CNwItemTree::IsExpanded(Item item) const {
    return item && static_cast<Node*>(item)->expanded;
}

// Walks depth-first, listing each parent before its children. A root "CORP" with data
// NdsItemData(kNdsItemTree, 0) gives "CORP@04000000", and its children are indented by two spaces.
std::vector<std::string> CNwItemTree::Lines() const {
    std::vector<std::string> lines;
    struct Walker {
        std::vector<std::string>& lines;
        void operator()(const Node* n, int depth) {
            for (const auto& c : n->children) {
                // Twelve bytes hold the eight hex digits and the terminator.
                char hex[12];
                std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(c->data));
                std::string line(2 * static_cast<size_t>(depth), ' ');
                line.append(c->text).append("@").append(hex);
                lines.push_back(line);
                (*this)(c.get(), depth + 1);
            }
        }
    };
    Walker{lines}(m_root.get(), 0);
    return lines;
}
