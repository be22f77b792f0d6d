/*
 * Builds a list of restore switches from a protocol list. Item 0 is the output ports, then one
 * item follows per protocol row whose type has a switch.
 */
#include "access/groups/restore_defaults_group.h"

#include "res/string_ids_config_pages.h"
#include "res/string_ids_mib.h"

namespace {

// The restore switch of a protocol type, or 0 for a type without one.
UINT RestoreOid(int type) {
    switch (type) {
        case kProtocolTcpIp:
            return IDS_OID_RESTORE_TCPIP;  // .6.3.1.3.1.0
        case kProtocolNetWare:
            return 4087;  // .6.3.2.3.1.0
        case kProtocolVines:
            return 4115;  // .6.3.3.3.1.0
        case kProtocolEtherTalk:
            return 4140;  // .6.3.5.3.1.0
        default:
            return 0;
    }
}

}  // namespace

CRestoreDefaultsGroup::CRestoreDefaultsGroup(const CProtocolListGroup& list) {
    m_names.push_back(MibString(IDS_OUTPUT_PORTS));
    AddVariable(IDS_OID_RESTORE_PORTS);
    // Rows with an unreadable type or no switch are skipped, so item numbers can differ from
    // protocol row numbers.
    for (int row = 0; row < list.GetRowCount(); ++row) {
        int type = 0;
        if (list.GetType(row, type) != 0) continue;
        const UINT oid = RestoreOid(type);
        if (oid == 0) continue;
        std::string name;
        list.GetName(row, name);
        // Names and variables are added in step, so an item's index is also its variable index.
        m_names.push_back(name);
        AddVariable(oid);
    }
    // Fixed at construction, and every item check uses it.
    m_nCount = static_cast<int>(m_names.size());
}

int CRestoreDefaultsGroup::GetItemCount(int& n) const {
    n = m_nCount;
    return 0;
}

int CRestoreDefaultsGroup::GetItemName(std::string& name, int item) const {
    if (item < 0 || item >= m_nCount) return kMibRowOutOfRange;
    name = m_names[item];
    return 0;
}

int CRestoreDefaultsGroup::SetItem(const int value, int item) {
    if (item < 0 || item >= m_nCount) return kMibRowOutOfRange;
    return SetInt(item, value);
}
