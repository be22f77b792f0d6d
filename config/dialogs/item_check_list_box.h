#pragma once
// CItemCheckListBox: a check-list box that adds an item with its item data,
// enabled state and check state in one call.

#include <string>

#include "platform/ui/controls/check_list_box.h"

class CItemCheckListBox : public CCheckListBox {
public:
    // The new item's index; -1 (LB_ERR) with nothing set when the list
    // refuses the text.
    int AddItem(const std::string& text, DWORD dwData, BOOL bEnabled, int nCheck);
};
