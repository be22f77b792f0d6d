#pragma once
// CTrapDestEntryGroup: one TCP/IP trap destination, row entry + 1 of the
// device's table. It has no level variable.

#include "access/session/mib_group.h"

class CTrapDestEntryGroup : public CMibGroup {
public:
    enum Index { kAddress, kUnshown, kPrinterTraps, kPortsToTrap };
    explicit CTrapDestEntryGroup(int entry);
    int GetEntry() const { return m_nEntry; }

private:
    int m_nEntry;
};
