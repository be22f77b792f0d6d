#pragma once
// CSmtpTrapDestEntryGroup: one e-mail trap destination. Its variables exist
// only at TCP/IP trap levels outside 1 to 4, so it reads nothing below that.

#include "access/session/mib_group.h"

class CSmtpTrapDestEntryGroup : public CMibGroup {
public:
    enum Index { kAddress, kUnshown, kPrinterTraps, kPortsToTrap };
    CSmtpTrapDestEntryGroup(int entry, int trapLevel);
    int Refresh(CSnmpSession& session) override;
    int GetEntry() const { return m_nEntry; }

private:
    int m_nEntry;
    int m_nTrapLevel;
};
