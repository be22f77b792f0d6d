/*
 * Builds one enable variable per row of a read protocol list and keeps each row's type and name
 * alongside. Variable index, row number and vector position therefore all coincide.
 */
#include "access/groups/protocol_enable_group.h"

#include "res/string_ids_mib.h"

std::string CProtocolEnableGroup::EnableOidText(int type) {
    switch (type) {
        case kProtocolTcpIp:
            return OidText(IDS_OID_TCPIP_ENABLED);
        case kProtocolNetWare:
            return OidText(IDS_OID_NETWARE_ENABLED);
        case kProtocolVines:
            return OidText(IDS_OID_VINES_ENABLED);
        case kProtocolLanManager:
            return OidText(IDS_OID_LANMAN_ENABLED);
        case kProtocolEtherTalk:
            return OidText(IDS_OID_ET_ENABLED);
        default:
            // Types without a named switch get a composed identifier; for example, type 7 gives
            // ".6.3.7.2.0".
            return ".6.3." + std::to_string(type) + ".2.0";
    }
}

CProtocolEnableGroup::CProtocolEnableGroup(const CProtocolListGroup& list) {
    for (int row = 0; row < list.GetRowCount(); ++row) {
        int type = 0;
        std::string name;
        // Return codes are ignored. A row whose type can't be read keeps type 0 and still gets a
        // variable from the default branch.
        list.GetType(row, type);
        list.GetName(row, name);
        m_types.push_back(static_cast<BYTE>(type));
        m_names.push_back(name);
        AddVariableText(EnableOidText(type));
    }
}

int CProtocolEnableGroup::GetEnabled(int row, int& v) const {
    // Row bounds come from the stored types, whose count matches the variable count.
    if (row < 0 || row >= GetRowCount()) return kMibRowOutOfRange;
    return GetInt(row, v);
}

int CProtocolEnableGroup::SetEnabled(int row, const int& v) {
    if (row < 0 || row >= GetRowCount()) return kMibRowOutOfRange;
    return SetInt(row, v);
}

int CProtocolEnableGroup::GetType(int row, int& type) const {
    if (row < 0 || row >= GetRowCount()) return kMibRowOutOfRange;
    type = m_types[row];
    return 0;
}

int CProtocolEnableGroup::GetName(int row, std::string& name) const {
    if (row < 0 || row >= GetRowCount()) return kMibRowOutOfRange;
    name = m_names[row];
    return 0;
}
