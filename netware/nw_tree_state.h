#pragma once
// CNwTreeState: a tree of items (text, image, item data) with its selection
// and expanded items, held without a widget. The Bindery page's model fills
// and edits its two trees here through the same sink the list fillers use;
// the page mirrors it into platform/ui's CTreeCtrl and back.

#include <memory>
#include <string>
#include <vector>

#include "netware/nw_list_sinks.h"

class CNwTreeState : public CNwTreeSink {
public:
    struct Node {
        std::string text;
        int image = 0;
        DWORD data = 0;
        bool expanded = false;
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
    };
    using Nodes = std::vector<std::unique_ptr<Node>>;

    void DeleteAll() override;
    Item FirstRoot() override;
    Item Insert(Item parent, const std::string& text, int image, DWORD data) override;
    Node* Add(Node* parent, const std::string& text, int image, DWORD data);

    const Nodes& Roots() const { return m_roots; }
    const Nodes& Children(const Node* parent) const { return parent ? parent->children : m_roots; }
    Node* Selected() const { return m_pSelected; }
    void Select(Node* node) { m_pSelected = node; }
    // Removes the node and its children; a selection inside them is cleared.
    void Delete(Node* node);
    Node* FindChild(const Node* parent, const std::string& text) const;
    static Node* Top(Node* node);
    Node* NextSibling(const Node* node) const;
    // Counts structural changes, so a mirror rebuilds only when needed.
    unsigned Version() const { return m_nVersion; }
    // "text@data" lines indented two blanks per level, in tree order.
    std::vector<std::string> Lines() const;

private:
    Nodes m_roots;
    Node* m_pSelected = nullptr;
    unsigned m_nVersion = 0;
};
