#pragma once
// CProtocolTableGroup: the device's protocol table, name and type per row.
// It has no level variable.

#include "access/session/mib_group.h"

class CProtocolTableGroup : public CMibGroup {
public:
    explicit CProtocolTableGroup(int rows);
    int GetRowCount() const { return GetVariableCount() / 2; }
    int GetName(int row, std::string& text) const;
    int GetType(int row, int& type) const;
};
