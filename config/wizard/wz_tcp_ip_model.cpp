/*
 * Keeps the TCP/IP page's state as three dotted strings, a mode flag and a changed flag, with a
 * CTcpIpGroup for the unit's side. LoadFromDevice fills the strings and the raw mode. InitControls
 * turns that mode into the flag and fills the control states, and OnKillActive reads the controls
 * back. Validate, GetChangeSummary and Apply then work from the result, and Apply writes nothing
 * unless the user touched a radio button or an address field.
 */
#include "config/wizard/wz_tcp_ip_model.h"

#include "config/wizard/wz_summary.h"

namespace {

// An address control as dotted text; a blank one reads as 0.0.0.0.
std::string Dotted(const CControlState* c) {
    return c && !c->text.empty() ? c->text : std::string("0.0.0.0");
}

}  // namespace

CWzTcpIpModel::CWzTcpIpModel() {
    m_ctl.Add(IDC_INTRO, CtlKind::Static);
    m_ctl.Add(IDC_DYNAMIC, CtlKind::Radio);
    m_ctl.Add(IDC_PERMANENT, CtlKind::Radio);
    for (int id : {IDC_ADDRESS, IDC_MASK, IDC_GATEWAY}) m_ctl.Add(id, CtlKind::IpAddress);
}

int CWzTcpIpModel::LoadFromDevice(CSnmpSession& session) {
    m_bChanged = 0;
    // Stops at the first failing read and returns its code; the strings not yet read keep their
    // earlier values.
    if (int rc = m_group.Refresh(session); rc != 0) return rc;
    if (int rc = m_group.GetIpAddress(m_strAddress); rc != 0) return rc;
    if (int rc = m_group.GetSubnetMask(m_strMask); rc != 0) return rc;
    if (int rc = m_group.GetDefaultGateway(m_strGateway); rc != 0) return rc;
    return m_group.GetAddressMode(m_bDynamic);
}

void CWzTcpIpModel::InitControls() {
    // m_bDynamic still holds the unit's raw mode here: 1 (permanent) selects Permanent and any
    // other value selects Dynamic, and either handler rewrites it as the 0/1 flag.
    if (m_bDynamic == 1)
        OnPermanent();
    else
        OnDynamic();
    // Both handlers set the changed flag, so clearing it here keeps a page the user never touched
    // from being written on Finish.
    m_bChanged = 0;
    m_ctl.SetIp(IDC_ADDRESS, m_strAddress);
    m_ctl.SetIp(IDC_GATEWAY, m_strGateway);
    m_ctl.SetIp(IDC_MASK, m_strMask);
}

void CWzTcpIpModel::OnPermanent() {
    for (int id : {IDC_ADDRESS, IDC_MASK, IDC_GATEWAY}) m_ctl.Enable(id, true);
    m_ctl.SetRadio({IDC_PERMANENT, IDC_DYNAMIC}, 0);
    m_bChanged = 1;
    m_bDynamic = 0;
}

void CWzTcpIpModel::OnDynamic() {
    for (int id : {IDC_ADDRESS, IDC_MASK, IDC_GATEWAY}) m_ctl.Enable(id, false);
    m_ctl.SetRadio({IDC_PERMANENT, IDC_DYNAMIC}, 1);
    m_bChanged = 1;
    m_bDynamic = 1;
}

void CWzTcpIpModel::OnKillActive() {
    m_strAddress = Dotted(m_ctl.Find(IDC_ADDRESS));
    m_strMask = Dotted(m_ctl.Find(IDC_MASK));
    m_strGateway = Dotted(m_ctl.Find(IDC_GATEWAY));
}

CPageCheck CWzTcpIpModel::Validate() const {
    if (!m_bChanged || m_bDynamic) return CPageCheck::Accept();
    // A blank or half-typed address would lose the unit.
    const CControlState* address = m_ctl.Find(IDC_ADDRESS);
    // Only a check of 4 passes for the address. The mask and gateway below pass at 0 or 4, and any
    // value between is refused with the focus on that control.
    if (!address || address->check != 4 || address->text == "0.0.0.0")
        return CPageCheck::Refuse(3001, IDC_ADDRESS);
    for (int id : {IDC_MASK, IDC_GATEWAY}) {
        const CControlState* c = m_ctl.Find(id);
        if (c && c->check != 0 && c->check != 4) return CPageCheck::Refuse(3001, id);
    }
    return CPageCheck::Accept();
}

std::string CWzTcpIpModel::GetChangeSummary() const {
    if (!m_bChanged)
        return std::string(kWzSummarySeparator).append("TCP/IP Changes:  No Changes Detected");
    if (m_bDynamic)
        return "TCP/IP Changes: \r\nIP Address:  DYNAMIC\r\nSubnet Mask:  DYNAMIC\r\nDefault "
               "Gateway:  DYNAMIC";
    std::string s = kWzSummarySeparator;
    s.append("TCP/IP: \r\nIP Address:  ").append(m_strAddress);
    s.append("\r\nSubnet Mask:  ").append(m_strMask);
    s.append("\r\nDefault Gateway:  ").append(m_strGateway);
    return s;
}

int CWzTcpIpModel::Apply(CSnmpSession& session) {
    // The setters take no session, so nothing reaches the unit until SetModified. That call is
    // made only after the mode and, for a permanent address, all three strings were set without
    // error.
    if (!m_bChanged) return 0;
    if (m_bDynamic) {
        if (int rc = m_group.SetAddressMode(2); rc != 0) return rc;
    } else {
        if (int rc = m_group.SetAddressMode(1); rc != 0) return rc;
        if (int rc = m_group.SetIpAddress(m_strAddress); rc != 0) return rc;
        if (int rc = m_group.SetSubnetMask(m_strMask); rc != 0) return rc;
        if (int rc = m_group.SetDefaultGateway(m_strGateway); rc != 0) return rc;
    }
    return m_group.SetModified(session);
}
