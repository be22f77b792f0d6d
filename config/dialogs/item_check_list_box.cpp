#include "config/dialogs/item_check_list_box.h"

// Adds the string and, only when the list accepts it, sets its item data, check state and enabled
// state in that order.
int CItemCheckListBox::AddItem(const std::string& text, DWORD dwData, BOOL bEnabled, int nCheck) {
    const int index = AddString(text);
    if (index < 0) return LB_ERR;
    SetItemData(index, dwData);
    SetCheck(index, nCheck);
    Enable(index, bEnabled);
    return index;
}
