#pragma once
// CProtocolEnableGroup: one enable switch per row of a read protocol list,
// each addressed by the row's protocol type. All of it is filed (Protocols).

#include <vector>

#include "access/groups/protocol_list_group.h"

class CProtocolEnableGroup : public CMibGroup {
public:
    explicit CProtocolEnableGroup(const CProtocolListGroup& list);
    int GetRowCount() const { return static_cast<int>(m_types.size()); }
    int GetEnabled(int row, int& v) const;
    int SetEnabled(int row, const int& v);
    int GetType(int row, int& type) const;
    int GetName(int row, std::string& name) const;
    // The identifier text of a type's enable switch.
    static std::string EnableOidText(int type);

private:
    std::vector<BYTE> m_types;
    std::vector<std::string> m_names;
};
