/*
 * Builds the Token-Ring group's eight variables in Index order, keeps level, state and speed out
 * of files, files the local address as hex text, and checks typed local addresses.
 */
#include "access/groups/token_ring_group.h"

#include "res/string_ids_mib.h"

CTokenRingGroup::CTokenRingGroup() {
    for (UINT id :
         {IDS_OID_TR_LEVEL, IDS_OID_TR_STATE, IDS_OID_TR_PRIORITY, IDS_OID_TR_EARLY_RELEASE,
          IDS_OID_TR_PACKET_SIZE, IDS_OID_TR_ROUTING, IDS_OID_IF_SPEED_1, IDS_OID_TR_LOCAL_ADDRESS})
        AddVariable(id);
    for (int i : {kLevel, kState, kSpeed}) Exclude(i);
    FileAsHex(kLocalAddress);
}

int CTokenRingGroup::Probe(CSnmpSession& session, int) {
    return CMibGroup::Probe(session, kLevel);
}

int CTokenRingGroup::GetSpeedMbps(int& n) const {
    DWORD speed = 0;
    int rc = GetUnsigned(kSpeed, speed);
    // 16000000 gives 16, and anything under one million gives 0.
    if (rc == 0) n = static_cast<int>(speed / 1000000);
    return rc;
}

int CTokenRingGroup::CheckLocalAddress(const std::string& t) {
    Octets octets;
    if (ParseHex(t, octets) != 0 || octets.size() != 6) return kMibBadDigit;
    // Taken as a signed byte, so 0x80 and above fail along with the low values.
    int first = static_cast<signed char>(octets[0]);
    // 0x40 to 0x7F pass; 0x3F fails, and 0xC0 becomes -64 and fails.
    return first >= 0x40 ? 0 : kMibBadDigit;
}
