/*
 * Registers the print server's identity variables in Index order and turns raw values into display
 * text: the hardware address as colon hex, the cable code and MIB version as text, and the
 * interface speed in whole megabits.
 */
#include "access/groups/system_info_group.h"

#include "res/string_ids_mib.h"

CSystemInfoGroup::CSystemInfoGroup() {
    for (UINT id : {IDS_OID_GENERAL_LEVEL, IDS_OID_PRODUCT_NAME, IDS_OID_PRODUCT_NUMBER,
                    IDS_OID_SERIAL_NUMBER, IDS_OID_HW_ADDRESS, IDS_OID_CABLE_TYPE,
                    IDS_OID_DATE_CODE, IDS_OID_FW_VERSION, IDS_OID_MIB_VERSION,
                    IDS_OID_RESET_REQUIRED, IDS_OID_PROTOCOL_COUNT, IDS_OID_IF_SPEED_1})
        AddVariable(id);
}

// The index is ignored; whether the group is present is judged by the general level variable
// alone.
int CSystemInfoGroup::Probe(CSnmpSession& session, int) {
    return CMibGroup::Probe(session, kLevel);
}

int CSystemInfoGroup::GetHwAddressHex(std::string& text) const {
    BYTE octets[kMaxOctets];
    DWORD len = sizeof octets;
    int rc = GetOctets(kHwAddress, octets, len);
    if (rc == 0) text = FormatColonHex(octets, len);
    return rc;
}

int CSystemInfoGroup::GetCableTypeText(std::string& text) const {
    // Cable codes 1 to 6 map to string resources, and CodeText picks the matching text.
    static const CodeName kCable[] = {{1, 4202}, {2, 4203}, {3, 4204},
                                      {4, 4205}, {5, 4206}, {6, 4201}};
    int n = 0;
    int rc = GetInt(kCableType, n);
    if (rc == 0) text = CodeText(n, kCable);
    return rc;
}

int CSystemInfoGroup::GetMibVersionText(std::string& text) const {
    int n = 0;
    int rc = GetInt(kMibVersion, n);
    if (rc == 0) text = std::to_string(n);
    return rc;
}

int CSystemInfoGroup::GetNetSpeedText(std::string& text) const {
    DWORD speed = 0;
    int rc = GetUnsigned(kIfSpeed, speed);
    // Integer division truncates: 10000000 shows "10 Mb", and 1500000 shows "1 Mb".
    if (rc == 0) text = std::to_string(speed / 1000000) + " Mb";
    return rc;
}
