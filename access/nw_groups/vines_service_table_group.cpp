/*
 * Binds one name and one port variable per service row, interleaved so that row r's name sits at
 * index 2r and its port at 2r+1. Each accessor checks the row against the bound count before
 * touching those indices.
 */
#include "access/nw_groups/vines_service_table_group.h"

namespace {

constexpr UINT kOidServiceName = 4120;  // .6.3.3.4.4.1.2.
constexpr UINT kOidServicePort = 4121;  // .6.3.3.4.4.1.3.

}  // namespace

CVinesServiceTableGroup::CVinesServiceTableGroup(int rows) {
    for (int r = 0; r < rows; ++r) {
        AddVariable(kOidServiceName, r + 1);
        AddVariable(kOidServicePort, r + 1);
    }
}

int CVinesServiceTableGroup::CheckRow(int row) const {
    // Keeping row below 2^30 keeps 2*row+1 within int. The row count is the variable count halved,
    // so row 3 needs at least 8 variables.
    if (row < 0 || row >= (1 << 30) || row >= GetRowCount()) return kMibRowOutOfRange;
    return 0;
}

int CVinesServiceTableGroup::GetName(int row, std::string& text) const {
    int rc = CheckRow(row);
    return rc != 0 ? rc : GetValueBytes(2 * row, text);
}

int CVinesServiceTableGroup::GetPort(int row, int& port) const {
    int rc = CheckRow(row);
    return rc != 0 ? rc : GetInt(2 * row + 1, port);
}

int CVinesServiceTableGroup::SetName(int row, const std::string& text) {
    int rc = CheckRow(row);
    return rc != 0 ? rc : SetText(2 * row, text);
}

int CVinesServiceTableGroup::SetPort(int row, int port) {
    int rc = CheckRow(row);
    return rc != 0 ? rc : SetInt(2 * row + 1, port);
}
