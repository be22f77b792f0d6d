#pragma once
// The wizard's NetWare and Banyan pages live in the NetWare subsystem, above
// this folder. The wizard reaches them through these bases, made by the
// factory table's wzNetWare and wzBanyan slots (config_sheet_factories.h);
// an empty slot is a page the program lacks.

#include "config/wizard/wz_base_dlg.h"
#include "res/resource_ids.h"

class CNetWareConfigBase;
class CSnmpSession;

// "Configure NetWare Settings" (template 4609).
class CWzNetwarePageBase : public CWzBaseDlg {
public:
    CWzNetwarePageBase() : CWzBaseDlg(IDD_WZ_NETWARE) {}
    // Read before the page is added: 0, or non-zero to end the wizard (1
    // after the page has shown its own message; 2 cancelled, silent too).
    virtual int LoadFromDevice(CSnmpSession* pSession) = 0;
    // The page's own NetWare configuration: its changed queue and NDS
    // assignments make the wizard reset the unit on Finish.
    virtual CNetWareConfigBase* GetNetWareConfig() = 0;
};

// "Configure Banyan Vines Properties" (template 4610).
class CWzBanyanPageBase : public CWzBaseDlg {
public:
    CWzBanyanPageBase() : CWzBaseDlg(IDD_WZ_BANYAN) {}
    // Read before the page is added: 0 or the error code.
    virtual int LoadFromDevice(CSnmpSession* pSession) = 0;
};
