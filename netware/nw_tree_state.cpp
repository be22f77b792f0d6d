/*
 * Holds a tree of nodes in memory, with one selected node and a version counter. Each node is
 * owned by its parent's children vector, or by the root list if it has no parent. Insert,
 * FirstRoot and DeleteAll serve the CNwTreeSink fillers. Add, Delete, FindChild, Top and
 * NextSibling let callers edit and walk the tree. Each add, delete or clear bumps the version, but
 * Select and the expanded flags do not. Lines flattens the tree into indented text.
 */
#include "netware/nw_tree_state.h"

#include <algorithm>
#include <cstdio>

void CNwTreeState::DeleteAll() {
    m_roots.clear();
    m_pSelected = nullptr;
    // The version moves even when the tree was already empty, so a mirror rebuilds after any
    // clear.
    ++m_nVersion;
}

CNwTreeSink::Item CNwTreeState::FirstRoot() {
    return m_roots.empty() ? nullptr : m_roots.front().get();
}

CNwTreeSink::Item CNwTreeState::Insert(Item parent, const std::string& text, int image,
                                       DWORD data) {
    // The items this class hands out are Node pointers made by Add, so the cast turns them back
    // into what they were.
    return Add(static_cast<Node*>(parent), text, image, data);
}

CNwTreeState::Node* CNwTreeState::Add(Node* parent, const std::string& text, int image,
                                      DWORD data) {
    auto node = std::make_unique<Node>();
    node->text = text;
    node->image = image;
    node->data = data;
    node->parent = parent;
    // The raw pointer is taken before the move. It stays valid because the Node does not move when
    // the owning vector grows.
    Node* raw = node.get();
    (parent ? parent->children : m_roots).push_back(std::move(node));
    ++m_nVersion;
    return raw;
}

void CNwTreeState::Delete(Node* node) {
    if (!node) return;
    // Walking up from the selection shows whether it is this node or one of its descendants. All
    // of those are destroyed with the node, so the selection is cleared first.
    for (const Node* n = m_pSelected; n; n = n->parent)
        if (n == node) {
            m_pSelected = nullptr;
            break;
        }
    Nodes& siblings = node->parent ? node->parent->children : m_roots;
    // Erasing the owning unique_ptr destroys the node and, through its children vector, its whole
    // subtree.
    siblings.erase(
        std::remove_if(siblings.begin(), siblings.end(),
                       [node](const std::unique_ptr<Node>& n) { return n.get() == node; }),
        siblings.end());
    ++m_nVersion;
}

CNwTreeState::Node* CNwTreeState::FindChild(const Node* parent, const std::string& text) const {
    for (const auto& n : Children(parent))
        if (n->text == text) return n.get();
    return nullptr;
}

CNwTreeState::Node* CNwTreeState::Top(Node* node) {
    while (node && node->parent) node = node->parent;
    return node;
}

CNwTreeState::Node* CNwTreeState::NextSibling(const Node* node) const {
    if (!node) return nullptr;
    const Nodes& siblings = Children(node->parent);
    // The test i + 1 < size stops before the last element, so the last sibling, or a node not
    // found, gives null.
    for (size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i].get() == node) return siblings[i + 1].get();
    return nullptr;
}

namespace {
void AddLines(const CNwTreeState::Nodes& nodes, int depth, std::vector<std::string>& out) {
    for (const auto& n : nodes) {
        char data[16];
        // The data prints as eight upper-case hex digits after an @, for example 0x00000305 as
        // @00000305.
        std::snprintf(data, sizeof data, "@%08X", static_cast<unsigned>(n->data));
        out.push_back(
            std::string(static_cast<size_t>(2 * depth), ' ').append(n->text).append(data));
        AddLines(n->children, depth + 1, out);
    }
}
}  // namespace

std::vector<std::string> CNwTreeState::Lines() const {
    std::vector<std::string> out;
    AddLines(m_roots, 0, out);
    return out;
}
