/*
 * Registers the general level and four vendor support texts in Index order; Probe ignores its
 * index and always probes the level variable.
 */
#include "access/groups/tech_support_group.h"

#include "res/string_ids_mib.h"

CTechSupportGroup::CTechSupportGroup() {
    for (UINT id : {IDS_OID_GENERAL_LEVEL, IDS_OID_COMPANY_NAME, IDS_OID_COMPANY_LOCATION,
                    IDS_OID_COMPANY_PHONE, IDS_OID_TECH_SUPPORT})
        AddVariable(id);
}

int CTechSupportGroup::Probe(CSnmpSession& session, int) {
    return CMibGroup::Probe(session, kLevel);
}
