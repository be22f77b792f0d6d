#pragma once
// CRestoreDefaultsGroup: the per-part restore switches of a print server,
// one item for the output ports and one for each protocol row of a read
// protocol list that has a switch of its own (TCP/IP, NetWare, VINES,
// EtherTalk). Writing 2 to an item's switch restores that part's defaults.
// The group has no level variable: its probe sets level 1 without a request.

#include <string>
#include <vector>

#include "access/groups/protocol_list_group.h"

class CRestoreDefaultsGroup : public CMibGroup {
public:
    explicit CRestoreDefaultsGroup(const CProtocolListGroup& list);

    int GetItemCount(int& n) const;
    // 3332 outside 0..count-1.
    int GetItemName(std::string& name, int item) const;
    int SetItem(const int value, int item);

private:
    std::vector<std::string> m_names;
    int m_nCount = 0;
};
