#pragma once
// CVinesServiceTableGroup: the print services a VINES print server offers,
// one row each: the service's StreetTalk name and the printer port (1-based)
// it prints to. Everything is filed; there is no level variable of its own.

#include <string>

#include "access/session/mib_group.h"

class CVinesServiceTableGroup : public CMibGroup {
public:
    explicit CVinesServiceTableGroup(int rows);
    int GetRowCount() const { return GetVariableCount() / 2; }

    int GetName(int row, std::string& text) const;
    int GetPort(int row, int& port) const;
    int SetName(int row, const std::string& text);
    int SetPort(int row, int port);

private:
    int CheckRow(int row) const;
};
