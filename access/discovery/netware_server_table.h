#pragma once
// CNetWareServerTable: the device's connection-status table, one row per file
// server it works for: the server's name and the state of the connection.
// Row 0's name is the file server the device uses as its default. None of it
// goes into configuration files.

#include "access/session/mib_group.h"

class CNetWareServerTable : public CMibGroup {
public:
    explicit CNetWareServerTable(int rows);
    int GetRowCount() const { return GetVariableCount() / 2; }

    int GetName(std::string& text, int row) const;
    int GetStatus(int& status, int row) const;
    int GetStatusText(std::string& text, int row) const;
    int SetName(const std::string& text, int row);

    // "Up", "Down", ..., "Unknown Error (0x…)".
    static std::string StatusText(int status);

private:
    int CheckRow(int row) const;
};
