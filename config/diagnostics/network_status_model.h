#pragma once
// The Network page's rules without widgets: one group (or the NetWare
// configuration) per protocol row of the device's table, the status text of
// the chosen protocol, the report's Network section, and the PJL page's
// base port.

#include <memory>
#include <string>

#include "access/groups/ether_talk_group.h"
#include "access/groups/lan_manager_group.h"
#include "access/groups/protocol_list_group.h"
#include "access/groups/tcp_ip_group.h"
#include "access/nw_groups/vines_group.h"
#include "config/sheet/netware_config_base.h"
#include "config/sheet/page_controls.h"

class CPjlPageModel;
class CReportFile;

enum NetworkControl : int {
    IDC_NET_PROTOCOL = 3439,
    IDC_NET_STATUS = 3448,
    IDC_NET_PROTOCOL_LABEL = 4439
};

// The NetWare status text from what the configuration reports.
std::string FormatNetWareStatus(CNetWareConfigBase& config);

class CNetworkStatusModel {
public:
    CNetworkStatusModel();
    // Reads the table, then each row's group in table order until one fails;
    // the workstation's attached servers only with the NetWare flag.
    int LoadFromDevice(CSnmpSession& session, int netWareFlag);
    // The combo: the rows of types 1 to 5, the first selected.
    void InitControls();
    // The selected protocol's text; into the record once initialised.
    void Update(bool initialised);
    // A combo selection (its index).
    void SelectEntry(int index);
    void SetPjlBasePort(CPjlPageModel& pjl) const;
    void WriteReport(CReportFile& file);
    // The status text of a protocol type; empty when its group was not read.
    std::string FormatStatus(int type);

    CProtocolListGroup m_list;
    std::unique_ptr<CTcpIpGroup> m_pTcpIp;
    std::unique_ptr<CVinesGroup> m_pVines;
    std::unique_ptr<CLanManagerGroup> m_pLanManager;
    std::unique_ptr<CEtherTalkGroup> m_pEtherTalk;
    std::unique_ptr<CNetWareConfigBase> m_pNetWare;
    std::string m_strStatus;
    std::string m_strConnections;
    int m_nNetWareFlag = 0;
    int m_nSelectedType = 0;
    CPageControls m_ctl;
};
