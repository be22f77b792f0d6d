#pragma once
// What the view-tree code needs of a tree control: inserting items with a
// node as their data, asking whether an item has children, sorting an item's
// children by node, selecting and expanding. The main window's tree pane and
// the dialogs' trees implement it; tests use a small stand-in.

#include <string>

#include "platform/core/types.h"

class CViewNode;
using HTREEITEM = void*;  // null: the tree's root level

// Where a new item goes among its siblings.
enum class TreeInsertAt { First, Last, Sorted };
// An image the tree asks its pane for when it draws the item (folders: closed
// or open).
constexpr int kTreeImageCallback = -1;

class ITreeControl {
public:
    virtual ~ITreeControl() = default;
    // Null when the item cannot be inserted.
    virtual HTREEITEM InsertItem(HTREEITEM parent, TreeInsertAt where, const std::string& text,
                                 int image, int selectedImage, CViewNode* node) = 0;
    virtual BOOL ItemHasChildren(HTREEITEM item) const = 0;
    virtual void SortChildren(HTREEITEM parent,
                              int (*compare)(const CViewNode* a, const CViewNode* b)) = 0;
    virtual void SelectItem(HTREEITEM item) = 0;
    virtual void Expand(HTREEITEM item) = 0;
};
