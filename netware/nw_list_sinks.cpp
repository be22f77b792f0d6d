/*
 * Forwards the tree and combo sink calls to the platform CTreeCtrl and CComboBox.
 */
#include "netware/nw_list_sinks.h"

#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/tree_ctrl.h"

void CTreeCtrlSink::DeleteAll() {
    m_tree.DeleteAllItems();
}

CNwTreeSink::Item CTreeCtrlSink::FirstRoot() {
    return m_tree.GetRootItem();
}

CNwTreeSink::Item CTreeCtrlSink::Insert(Item parent, const std::string& text, int image,
                                        DWORD data) {
    // A null parent becomes TVI_ROOT and TVI_LAST keeps insertion order; the data is set only when
    // the insert succeeded.
    HTREEITEM item = m_tree.InsertItem(text, image, image, parent ? parent : TVI_ROOT, TVI_LAST);
    if (item) m_tree.SetItemData(item, data);
    return item;
}

int CComboBoxSink::AddString(const std::string& text) {
    return m_combo.AddString(text);
}

void CComboBoxSink::SetItemData(int index, DWORD data) {
    m_combo.SetItemData(index, data);
}
