/*
 * Keeps two variables per row: the constructor adds the name and the status of rows 1 to rows, so
 * row r's name sits at variable 2r and its status at 2r+1. Each accessor checks the row before
 * reading or writing there, and the status text is built from the number read.
 */
#include "access/discovery/netware_server_table.h"

#include <cstdio>

namespace {
constexpr UINT kOidServerName = 4097;    // .6.3.2.4.9.1.2.
constexpr UINT kOidServerStatus = 4098;  // .6.3.2.4.9.1.3.
}  // namespace

CNetWareServerTable::CNetWareServerTable(int rows) {
    for (int r = 0; r < rows; ++r) {
        // Instances count from 1 while row indexes count from 0.
        Exclude(AddVariable(kOidServerName, r + 1));
        Exclude(AddVariable(kOidServerStatus, r + 1));
    }
}

int CNetWareServerTable::CheckRow(int row) const {
    // With three rows there are six variables: row 3 gives 6, out of range, as does any negative
    // row.
    if (row < 0 || 2 * row >= GetVariableCount()) return kMibRowOutOfRange;
    return 0;
}

int CNetWareServerTable::GetName(std::string& text, int row) const {
    int rc = CheckRow(row);
    return rc != 0 ? rc : GetValueBytes(2 * row, text);
}

int CNetWareServerTable::GetStatus(int& status, int row) const {
    int rc = CheckRow(row);
    return rc != 0 ? rc : GetInt(2 * row + 1, status);
}

int CNetWareServerTable::GetStatusText(std::string& text, int row) const {
    int status = 0;
    int rc = GetStatus(status, row);
    if (rc == 0) text = StatusText(status);
    return rc;
}

int CNetWareServerTable::SetName(const std::string& text, int row) {
    int rc = CheckRow(row);
    return rc != 0 ? rc : SetText(2 * row, text);
}

std::string CNetWareServerTable::StatusText(int status) {
    switch (status) {
        case 1:
            return "Up";
        case 2:
            return "Down";
        case 3:
            return "Startup In Progress";
        case 4:
            return "Reattaching";
        case 5:
            return "Connection Failed";
        case 0x102:
        case 0x105:
            return "Unknown File Server";
        case 0x114:
            return "Can't Login";
        case 0x200:
            return "No Such Queue";
        case 0x203:
            return "Unable to Attach to Queue";
        case 0x300:
            return "Bad Connection";
        case 0x301:
            return "Bad Service Connection";
        default:
            break;
    }
    // Codes not listed are shown in hexadecimal: 7 gives "Unknown Error (0x7)".
    char code[32];
    std::snprintf(code, sizeof code, " (0x%x)", static_cast<unsigned>(status));
    return std::string("Unknown Error") + code;
}
