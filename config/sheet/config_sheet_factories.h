#pragma once
// The configuration sheet's factory table: one slot per member page, in the
// sheet's member order, and one for the NetWare configuration. This folder
// fills the slots of its own pages; app/main.cpp fills the others at start-up
// (the NetWare subsystem sits above config/, which never includes it):
//
//   ConfigSheetFactories().vines = [] { return std::make_unique<CVinesPage>(); };
//
// An empty slot is a page the program lacks: it costs no request and is
// never added to the sheet.

#include <functional>
#include <memory>

#include "config/sheet/config_pages.h"
#include "config/sheet/netware_config_base.h"
#include "config/wizard/wz_slot_pages.h"

struct CConfigSheetFactories {
    template <class T>
    using Make = std::function<std::unique_ptr<T>()>;

    Make<CPortPageBase> etherTalk;
    Make<CTcpIpPageBase> tcpIp;
    Make<CTrapsPageBase> snmpTraps;
    Make<CNetWareConfigPage> netWare;
    Make<CNetWareConfigPage> netWareBindery;
    Make<CNetWareConfigPage> nds;
    Make<CPortPageBase> outputPort;
    Make<CProtocolsPageBase> protocols;
    Make<CSnmpPageBase> snmp;
    Make<CDevicePage> tokenRing;
    Make<CVinesPageBase> vines;
    Make<CNetWareConfigBase> netWareConfig;
    // The setup wizard's NetWare (4609) and Banyan (4610) pages.
    Make<CWzNetwarePageBase> wzNetWare;
    Make<CWzBanyanPageBase> wzBanyan;

    // This folder's own pages in their slots, the others empty.
    static CConfigSheetFactories Defaults();
};

// The table in force (user-interface thread; filled before the first sheet).
CConfigSheetFactories& ConfigSheetFactories();
