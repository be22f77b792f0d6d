/*
 * Copies a group variable's raw octets into a string through a fixed buffer; on an error the
 * string stays empty.
 */
#include "config/pages/group_bytes.h"

#include "access/session/mib_group.h"

int GetGroupBytes(const CMibGroup& group, int index, std::string& bytes) {
    bytes.clear();
    BYTE buffer[CMibGroup::kMaxOctets];
    DWORD len = sizeof buffer;
    const int rc = group.GetOctets(index, buffer, len);
    if (rc == 0) bytes.assign(reinterpret_cast<const char*>(buffer), len);
    return rc;
}
