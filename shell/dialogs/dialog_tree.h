#pragma once
// The view tree of a dialog (Select a View, Create a New Folder, the General
// page): the tree interface of shell/views/tree_control.h over a CTreeCtrl, and
// the picker fill of every node or every folder from the root.

#include "shell/views/tree_control.h"
#include "shell/views/views_host.h"

class CImageList;
class CTreeCtrl;

// The view-icon images (folders 0 to 15, views 16 to 23) into images, once.
void LoadViewImages(CImageList& images);

class CDialogTree : public ITreeControl {
public:
    explicit CDialogTree(CTreeCtrl& tree) : m_tree(tree) {}
    HTREEITEM InsertItem(HTREEITEM parent, TreeInsertAt where, const std::string& text, int image,
                         int selectedImage, CViewNode* node) override;
    BOOL ItemHasChildren(HTREEITEM item) const override;
    void SortChildren(HTREEITEM parent,
                      int (*compare)(const CViewNode* a, const CViewNode* b)) override;
    void SelectItem(HTREEITEM item) override;
    void Expand(HTREEITEM item) override;
    void Clear();

private:
    CTreeCtrl& m_tree;
};

// Empties the tree and inserts the root with every node (or every folder)
// below it, selecting and expanding the node named select.
void FillPickerTree(IViewsHost& host, CDialogTree& tree, const char* select, BOOL foldersOnly);
