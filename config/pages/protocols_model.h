#pragma once
// The rules of the "Protocols" page without widgets: one check-list item per
// protocol row (the protocol of the target's own transport cannot be
// switched off), the "HP JetAdmin" and "SPX Direct Printing" service items,
// and how the checks go back into the enable group, the protocol list's
// JetAdmin switch and the NetWare configuration's direct printing.

#include <memory>

#include "access/groups/protocol_enable_group.h"
#include "config/sheet/netware_config_base.h"
#include "config/sheet/page_controls.h"

class CProtocolsModel {
public:
    enum Control : int {
        IDD = 3034,
        IDC_PROTOCOLS = 3098,
    };
    static constexpr DWORD kJetAdminItem = 255;
    static constexpr DWORD kSpxItem = 254;
    static constexpr int kHelpContext = 23;

    CProtocolsModel();
    void SetProtocolList(CProtocolListGroup* pList) { m_pList = pList; }
    CProtocolListGroup* GetProtocolList() const { return m_pList; }
    // Keeps the configuration and the transport, then reads: 3332 without a
    // protocol list; the enable group is made anew from the list and read.
    int LoadFromDevice(CNetWareConfigBase* pConfig, short nTargetKind, CSnmpSession& session);
    int LoadFromDevice(CSnmpSession& session);
    void UpdateControls();
    void CopyControls();
    // The enable group's changes, then (when they went through) the JetAdmin switch.
    int ApplyGroups(CSnmpSession& session);
    CProtocolEnableGroup* GetEnableGroup() const { return m_pEnable.get(); }
    // The protocol type that the target's transport runs on (6: none).
    static int OwnProtocol(short nTargetKind);

    CPageControls m_ctl;

private:
    bool ClientUsed() const { return m_pConfig && m_pConfig->IsClientUsed(); }

    CProtocolListGroup* m_pList = nullptr;
    std::unique_ptr<CProtocolEnableGroup> m_pEnable;
    int m_nCount = 0;
    short m_nTargetKind = 0;
    int m_bJetAdminOn = 0;
    int m_bSpxOffered = 0;
    int m_bSpxOn = 0;
    CNetWareConfigBase* m_pConfig = nullptr;
};
