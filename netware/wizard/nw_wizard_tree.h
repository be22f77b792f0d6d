#pragma once
// The directory and bindery trees of the setup wizard's NetWare page and of
// its Select Volume dialog: the item data and images every such tree shares,
// and a tree interface with the navigation and sorted insertion the tree
// fillers of CNetWareConfig need. The same fillers run on a window's
// CTreeCtrl (CTreeCtrlBrowseSink) and, in models and tests, on CNwItemTree.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "netware/nw_list_sinks.h"

class CTreeCtrl;

// Bits 24 to 31 of an item's data.
enum NdsItemType : DWORD {
    kNdsItemPort = 0x01,
    kNdsItemFileServer = 0x02,
    kNdsItemQueue = 0x03,
    kNdsItemTree = 0x04,
    kNdsItemPrintServer = 0x05,
    kNdsItemOrganization = 0x06,
    kNdsItemUnit = 0x07,
    kNdsItemPrinter = 0x08,
    kNdsItemVolume = 0x09,
    kNdsItemCountry = 0x0A,
};

// Images of bitmap 4615.
enum NwTreeImage : int {
    kNwImageFileServer = 0,
    kNwImageQueue = 1,
    kNwImagePort = 2,
    kNwImageUnit = 3,
    kNwImagePrinter = 4,
    kNwImagePrintServer = 5,
    kNwImageVolume = 6,
    kNwImageOrganization = 7,
    kNwImageCountry = 8,
    kNwImageTree = 12,
};

// Type in bits 24 to 31, index in bits 8 to 15.
constexpr DWORD NdsItemData(DWORD type, int index) {
    return type << 24 | (static_cast<DWORD>(index) & 0xFF) << 8;
}
constexpr DWORD NdsItemTypeOf(DWORD data) {
    return data >> 24;
}
constexpr int NdsItemIndexOf(DWORD data) {
    return static_cast<int>(data >> 8 & 0xFF);
}

class CNwBrowseTree : public CNwTreeSink {
public:
    // Among parent's children by text, ignoring case, after equal texts.
    virtual Item InsertSorted(Item parent, const std::string& text, int image, DWORD data) = 0;
    virtual Item GetParent(Item item) const = 0;
    virtual Item GetChild(Item item) const = 0;  // null item: the first root
    virtual Item GetNextSibling(Item item) const = 0;
    virtual std::string GetText(Item item) const = 0;
    virtual void SetText(Item item, const std::string& text) = 0;
    virtual DWORD GetData(Item item) const = 0;
    virtual void SetData(Item item, DWORD data) = 0;
    virtual int GetImage(Item item) const = 0;
    virtual void Delete(Item item) = 0;
    virtual void Expand(Item item, bool expand) = 0;
    virtual bool IsExpanded(Item item) const = 0;

    // The top-level ancestor (the item itself at the top).
    Item GetTop(Item item) const;
    std::vector<Item> Children(Item item) const;
    void DeleteChildren(Item item);
};

// Over a window's tree control. Item texts are names from outside (bindery
// and directory octets): the control shows them through the text codec, and
// GetText gives back the octets an item was given, so a name taken from the
// tree goes back to the file server as it came.
class CTreeCtrlBrowseSink : public CNwBrowseTree {
public:
    explicit CTreeCtrlBrowseSink(CTreeCtrl& tree) : m_tree(tree), m_plain(tree) {}
    void DeleteAll() override;
    Item FirstRoot() override;
    Item Insert(Item parent, const std::string& text, int image, DWORD data) override;
    Item InsertSorted(Item parent, const std::string& text, int image, DWORD data) override;
    Item GetParent(Item item) const override;
    Item GetChild(Item item) const override;
    Item GetNextSibling(Item item) const override;
    std::string GetText(Item item) const override;
    void SetText(Item item, const std::string& text) override;
    DWORD GetData(Item item) const override;
    void SetData(Item item, DWORD data) override;
    int GetImage(Item item) const override;
    void Delete(Item item) override;
    void Expand(Item item, bool expand) override;
    bool IsExpanded(Item item) const override;

private:
    Item Shown(Item item, const std::string& text);
    void Forget(Item item);

    CTreeCtrl& m_tree;
    CTreeCtrlSink m_plain;  // appending and clearing as the other fillers do
    // The octets of items whose shown text differs from them.
    std::map<Item, std::string> m_octets;
};

// A tree held in memory: what the page models and tests fill.
class CNwItemTree : public CNwBrowseTree {
public:
    CNwItemTree();
    ~CNwItemTree() override;
    void DeleteAll() override;
    Item FirstRoot() override { return GetChild(nullptr); }
    Item Insert(Item parent, const std::string& text, int image, DWORD data) override;
    Item InsertSorted(Item parent, const std::string& text, int image, DWORD data) override;
    Item GetParent(Item item) const override;
    Item GetChild(Item item) const override;
    Item GetNextSibling(Item item) const override;
    std::string GetText(Item item) const override;
    void SetText(Item item, const std::string& text) override;
    DWORD GetData(Item item) const override;
    void SetData(Item item, DWORD data) override;
    int GetImage(Item item) const override;
    void Delete(Item item) override;
    void Expand(Item item, bool expand) override;
    bool IsExpanded(Item item) const override;

    // Every item as "text@DDDDDDDD" (data in hex), two spaces per level, in
    // tree order.
    std::vector<std::string> Lines() const;

private:
    struct Node;
    Item Add(Item parent, const std::string& text, int image, DWORD data, bool sorted);
    std::unique_ptr<Node> m_root;
};
