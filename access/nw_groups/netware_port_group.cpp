/*
 * Lists one port's eight columns as consecutive OIDs from kFirstColumnOid, all on row port + 1,
 * and keeps kText out of filing.
 */
#include "access/nw_groups/netware_port_group.h"

namespace {
constexpr UINT kFirstColumnOid = 4099;  // .6.3.2.4.10.1.2. to .6.3.2.4.10.1.9.
}

CNetWarePortGroup::CNetWarePortGroup(int port) : m_nPort(port) {
    for (UINT i = 0; i <= kJobNotification; ++i) AddVariable(kFirstColumnOid + i, port + 1);
    Exclude(kText);
}
