/*
 * Builds the configuration sheet's factory table. Defaults fills only the TCP/IP, SNMP traps and
 * SNMP slots, and ConfigSheetFactories hands out one shared table that start-up code may fill
 * further.
 */
#include "config/sheet/config_sheet_factories.h"

#include "config/pages/snmp_page.h"
#include "config/pages/snmp_traps_page.h"
#include "config/pages/tcp_ip_page.h"

CConfigSheetFactories CConfigSheetFactories::Defaults() {
    CConfigSheetFactories f;
    f.tcpIp = [] { return std::make_unique<CTcpIpPage>(); };
    f.snmpTraps = [] { return std::make_unique<CSnmpTrapsPage>(); };
    f.snmp = [] { return std::make_unique<CSnmpPage>(); };
    return f;
}

CConfigSheetFactories& ConfigSheetFactories() {
    // Built once, on the first call; every later call returns this same object, so slots filled at
    // start-up stay in force.
    static CConfigSheetFactories table = CConfigSheetFactories::Defaults();
    return table;
}
