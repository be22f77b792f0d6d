/*
 * Adds four columns at row entry+1. Refresh reads them only when the trap level given at
 * construction is outside 1 to 4, and otherwise succeeds without reading.
 */
#include "access/groups/smtp_trap_dest_entry_group.h"

#include "res/string_ids_mib.h"

CSmtpTrapDestEntryGroup::CSmtpTrapDestEntryGroup(int entry, int trapLevel)
    : m_nEntry(entry), m_nTrapLevel(trapLevel) {
    for (UINT id : {IDS_OID_SMTP_ADDRESS_COL, IDS_OID_SMTP_COL3, IDS_OID_SMTP_PRINTER_TRAPS_COL,
                    IDS_OID_SMTP_PORTS_COL})
        AddVariable(id, entry + 1);
}

int CSmtpTrapDestEntryGroup::Refresh(CSnmpSession& session) {
    if (m_nTrapLevel >= 1 && m_nTrapLevel <= 4) return 0;
    return CMibGroup::Refresh(session);
}
