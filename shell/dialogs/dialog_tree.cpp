/*
 * Adapts a CTreeCtrl to the tree interface that view nodes fill. Each inserted item carries its
 * CViewNode pointer as item data, a null parent stands for the root, and sorting compares those
 * nodes. FillPickerTree empties the widget, then lets the root node insert itself and what lies
 * below it.
 */
#include "shell/dialogs/dialog_tree.h"

#include "platform/ui/controls/image_list.h"
#include "platform/ui/controls/tree_ctrl.h"
#include "res/images.h"
#include "shell/views/view_node.h"

void LoadViewImages(CImageList& images) {
    // Created only once, so repeated calls keep the first list. Magenta is the mask colour.
    if (!images.IsCreated()) images.Create(TreeImageStrip(), 16, qRgb(255, 0, 255));
}

HTREEITEM CDialogTree::InsertItem(HTREEITEM parent, TreeInsertAt where, const std::string& text,
                                  int image, int selectedImage, CViewNode* node) {
    // Any value other than First or Last sorts the item in.
    HTREEITEM item = m_tree.InsertItem(text, image, selectedImage, parent ? parent : TVI_ROOT,
                                       where == TreeInsertAt::First  ? TVI_FIRST
                                       : where == TreeInsertAt::Last ? TVI_LAST
                                                                     : TVI_SORT);
    // SortChildren casts this item data back to a node, so items must come from here.
    if (item) m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(node));
    return item;
}

BOOL CDialogTree::ItemHasChildren(HTREEITEM item) const {
    return m_tree.ItemHasChildren(item ? item : TVI_ROOT);
}

void CDialogTree::SortChildren(HTREEITEM parent,
                               int (*compare)(const CViewNode* a, const CViewNode* b)) {
    m_tree.SortChildren(parent ? parent : TVI_ROOT, [compare](DWORD_PTR a, DWORD_PTR b) {
        return compare(reinterpret_cast<const CViewNode*>(a),
                       reinterpret_cast<const CViewNode*>(b));
    });
}

void CDialogTree::SelectItem(HTREEITEM item) {
    m_tree.SelectItem(item);
}

void CDialogTree::Expand(HTREEITEM item) {
    m_tree.Expand(item, TVE_EXPAND);
}

void CDialogTree::Clear() {
    m_tree.DeleteAllItems();
}

void FillPickerTree(IViewsHost& host, CDialogTree& tree, const char* select, BOOL foldersOnly) {
    CViewNode* root = host.GetManager().GetRootNode();
    // Without a root the tree is left as it was, not even cleared.
    if (!root) return;
    // The dialog's own tree: only the widget's items go, the nodes keep theirs.
    tree.Clear();
    root->InsertTree(tree, nullptr, select, foldersOnly);
}
