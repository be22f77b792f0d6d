#pragma once
// The kinds of page the configuration sheet holds, as the sheet calls them.
// Each slot of the sheet's factory table (config_sheet_factories.h) makes one
// of these; the concrete pages live in this folder or, for NetWare, NDS and
// VINES, in netware/, which fills its slots from app/.

#include <string>

#include "config/sheet/device_page.h"
#include "platform/core/types.h"

class CNetWareConfigBase;
class CProtocolListGroup;

// Output Port and EtherTalk: read for one port of the unit.
class CPortPageBase : public CDevicePage {
public:
    using CDevicePage::CDevicePage;
    using CDevicePage::LoadFromDevice;
    virtual int LoadFromDevice(CSnmpSession* pSession, int nPortIndex) = 0;
};

// TCP/IP: the sheet reads its level (the Telnet/HTTP password is offered in
// the Write Only Information dialog from level 3) and its IP address control
// (the address the unit answers on after the save).
class CTcpIpPageBase : public CDevicePage {
public:
    using CDevicePage::CDevicePage;
    virtual int GetLevel() const = 0;
    // The number of fields the IP address control holds (0: blank), and them.
    virtual int GetAddressFields(BYTE fields[4]) const = 0;
};

// SNMP: read with the target's SET community, which the unit never reports.
class CSnmpPageBase : public CDevicePage {
public:
    using CDevicePage::CDevicePage;
    using CDevicePage::LoadFromDevice;
    virtual int LoadFromDevice(CSnmpSession* pSession, const std::string& setCommunity) = 0;
};

// SNMP Traps: given the sheet's protocol list before it is read.
class CTrapsPageBase : public CDevicePage {
public:
    using CDevicePage::CDevicePage;
    virtual void SetProtocolList(CProtocolListGroup* pList) = 0;
};

// Protocols: given the protocol list, then read with the NetWare
// configuration and the target's transport kind.
class CProtocolsPageBase : public CDevicePage {
public:
    using CDevicePage::CDevicePage;
    using CDevicePage::LoadFromDevice;
    virtual void SetProtocolList(CProtocolListGroup* pList) = 0;
    virtual int LoadFromDevice(CNetWareConfigBase* pConfig, short nTargetKind,
                               CSnmpSession* pSession) = 0;
};

// NetWare, NetWare Bindery and NDS: read from the sheet's NetWare
// configuration rather than from groups of their own, and applied through it.
class CNetWareConfigPage : public CDevicePage {
public:
    using CDevicePage::CDevicePage;
    // They are loaded by LoadFromConfig only.
    int LoadFromDevice(CSnmpSession*) override { return 0; }
    virtual int LoadFromConfig(CNetWareConfigBase* pConfig, CSnmpSession* pSession,
                               int nPortIndex) = 0;
};

// VINES: read like any page; saved to file with the VINES password typed in
// the Write Only Information dialog (SaveToFile with a write-only text).
class CVinesPageBase : public CDevicePage {
public:
    using CDevicePage::CDevicePage;
};
