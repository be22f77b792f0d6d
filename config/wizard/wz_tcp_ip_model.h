#pragma once
// The rules of the wizard's "Configure TCP/IP" page without widgets: the
// address from the network or a permanent one, the checks before Next, the
// summary section and the write.

#include <string>

#include "access/groups/tcp_ip_group.h"
#include "config/sheet/page_controls.h"

class CWzTcpIpModel {
public:
    enum Control : int {
        IDC_INTRO = 4709,
        IDC_PERMANENT = 4713,
        IDC_DYNAMIC = 4714,
        IDC_ADDRESS = 4717,
        IDC_MASK = 4718,
        IDC_GATEWAY = 4719,
    };

    CWzTcpIpModel();
    int LoadFromDevice(CSnmpSession& session);
    void InitControls();
    void OnPermanent();
    void OnDynamic();
    // A field of an address control changed by the user.
    void OnFieldChanged() { m_bChanged = 1; }
    // The controls into the dotted texts.
    void OnKillActive();
    // A permanent address must be whole and not 0.0.0.0; mask and gateway
    // whole or blank (3001, the focus on the control).
    CPageCheck Validate() const;
    std::string GetChangeSummary() const;
    int Apply(CSnmpSession& session);

    const std::string& GetAddress() const { return m_strAddress; }
    int IsChanged() const { return m_bChanged; }
    int IsDynamic() const { return m_bDynamic; }
    CTcpIpGroup& Group() { return m_group; }

    CPageControls m_ctl;

private:
    std::string m_strGateway;
    std::string m_strMask;
    std::string m_strAddress;
    int m_bChanged = 0;
    CTcpIpGroup m_group;
    // 1 from the network, 0 permanent; the unit's raw mode (1 permanent,
    // 2 from the network) until the controls are first set.
    int m_bDynamic = 0;
};
