/*
 * Registers the six MIB-II system variables in Index order, keeps description, object id and up
 * time out of files, and turns up-time ticks into text.
 */
#include "access/groups/system_group.h"

#include "res/string_ids_mib.h"

CSystemGroup::CSystemGroup() {
    for (UINT id : {IDS_OID_SYS_DESCR, IDS_OID_SYS_OBJECT_ID, IDS_OID_SYS_UPTIME,
                    IDS_OID_SYS_CONTACT, IDS_OID_SYS_NAME, IDS_OID_SYS_LOCATION})
        AddVariable(id);
    for (int i : {kDescription, kObjectId, kUpTime}) Exclude(i);
}

int CSystemGroup::GetUpTimeText(std::string& text) const {
    DWORD ticks = 0;
    int rc = GetUnsigned(kUpTime, ticks);
    if (rc == 0) text = FormatUpTime(ticks);
    return rc;
}
