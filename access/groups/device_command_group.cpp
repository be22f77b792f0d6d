/*
 * Registers the level variable and three command variables in Index order; Probe always checks the
 * level variable and ignores the index given.
 */
#include "access/groups/device_command_group.h"

#include "res/string_ids_mib.h"

CDeviceCommandGroup::CDeviceCommandGroup() {
    for (UINT id : {IDS_OID_COMMAND_LEVEL, IDS_OID_COMMAND_RESET, IDS_OID_COMMAND_PRINT_CONFIG,
                    IDS_OID_COMMAND_RESTORE_DEFAULTS})
        AddVariable(id);
}

int CDeviceCommandGroup::Probe(CSnmpSession& session, int) {
    return CMibGroup::Probe(session, kLevel);
}
