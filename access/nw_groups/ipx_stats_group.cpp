/*
 * Lists the eight IPX statistics variables in Index order, probes by the level variable, and
 * renders any counter as signed decimal text, reading it as INTEGER first and as unsigned only
 * when that read reports wrong syntax.
 */
#include "access/nw_groups/ipx_stats_group.h"

#include <cstdio>

#include "res/string_ids_mib.h"

CIpxStatsGroup::CIpxStatsGroup() {
    for (UINT id : {IDS_OID_GENERAL_LEVEL, IDS_OID_IPX_RX_PACKETS, IDS_OID_IPX_TX_PACKETS,
                    IDS_OID_IPX_NO_ECB, IDS_OID_IPX_RX_ERRORS, IDS_OID_IPX_TX_ERRORS,
                    IDS_OID_IPX_TX_RETRIES, IDS_OID_IPX_CHECKSUM_ERRORS})
        AddVariable(id);
}

int CIpxStatsGroup::Probe(CSnmpSession& session, int) {
    return CMibGroup::Probe(session, kLevel);
}

int CIpxStatsGroup::CounterText(int index, std::string& text) const {
    long n = 0;
    int rc = GetLong(index, n);
    if (rc == kSnmpWrongSyntax) {
        // Counter32 on newer firmware: the same number, shown signed as the
        // INTEGER form is.
        DWORD u = 0;
        rc = GetUnsigned(index, u);
        // A Counter32 above 2147483647 wraps negative here, so 4294967295 shows as -1.
        n = static_cast<long>(static_cast<int>(u));
    }
    if (rc != 0) return rc;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%li", n);
    text = buffer;
    return 0;
}
