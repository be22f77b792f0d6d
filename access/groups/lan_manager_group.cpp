/*
 * Adds two scalars, the level and the enable switch. Probes always read the level and ignore the
 * index.
 */
#include "access/groups/lan_manager_group.h"

#include "res/string_ids_mib.h"

CLanManagerGroup::CLanManagerGroup() {
    AddVariable(IDS_OID_LANMAN_LEVEL);
    AddVariable(IDS_OID_LANMAN_ENABLED);
}

int CLanManagerGroup::Probe(CSnmpSession& session, int) {
    return CMibGroup::Probe(session, kLevel);
}
