/*
 * Adds the name and type columns for each row in turn, so row r's name is variable 2r and its type
 * is 2r+1. For example, row 1 uses variables 2 and 3.
 */
#include "access/groups/protocol_table_group.h"

#include "res/string_ids_mib.h"

CProtocolTableGroup::CProtocolTableGroup(int rows) {
    for (int r = 0; r < rows; ++r) {
        AddVariable(IDS_OID_PROTOCOL_NAME_COL, r + 1);
        AddVariable(IDS_OID_PROTOCOL_TYPE_COL, r + 1);
    }
}

int CProtocolTableGroup::GetName(int row, std::string& text) const {
    if (row < 0 || row >= GetRowCount()) return kMibRowOutOfRange;
    return GetText(2 * row, text);
}

int CProtocolTableGroup::GetType(int row, int& type) const {
    if (row < 0 || row >= GetRowCount()) return kMibRowOutOfRange;
    return GetInt(2 * row + 1, type);
}
