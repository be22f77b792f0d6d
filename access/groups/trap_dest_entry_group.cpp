/*
 * Adds four trap-table columns instanced at entry + 1, so entry 0 addresses the table's first row.
 */
#include "access/groups/trap_dest_entry_group.h"

#include "res/string_ids_mib.h"

CTrapDestEntryGroup::CTrapDestEntryGroup(int entry) : m_nEntry(entry) {
    for (UINT id : {IDS_OID_TRAP_ADDRESS_COL, IDS_OID_TRAP_COL3, IDS_OID_TRAP_PRINTER_TRAPS_COL,
                    IDS_OID_TRAP_PORTS_COL})
        AddVariable(id, entry + 1);
}
