/*
 * Moves TCP/IP settings between a CTcpIpGroup and the page's controls. InitControls chooses
 * feature bits from the unit's level and hides what they exclude. UpdateControls reads the group
 * into the m_b/m_n members and the controls, then runs OnAddressMode, which chains into OnDhcp and
 * OnDhcpForWins to set what is enabled. CopyControls writes back only the fields the level allows,
 * mirroring UpdateControls' level tests. The timeout, ARP and raw port members are shared with the
 * Advanced dialog through FillAdvanced and TakeAdvanced. InitControls must run before OnDhcp,
 * which tests m_nFeatures.
 */
#include "config/pages/tcp_ip_page_model.h"

#include <cstdio>
#include <vector>

#include "config/dialogs/adv_tcp_ip_model.h"

namespace {

using M = CTcpIpPageModel;

constexpr int kFeatureAddressChoice = 0x1;
constexpr int kFeatureMethods = 0x2;
constexpr int kFeatureWins = 0x40;
constexpr int kFeaturePassword = 0x80;
constexpr int kFeatureAdvanced = 0x100 | 0x200 | 0x400;

// A failed read (nonzero result) gives an empty string, so the address control shows blank.
std::string Dotted(const CTcpIpGroup& g, int (CTcpIpGroup::*get)(std::string&) const) {
    std::string text;
    if ((g.*get)(text) != 0) return {};
    return text;
}

// A failed read yields the fallback even if the getter wrote to n before failing.
int Int(const CTcpIpGroup& g, int (CTcpIpGroup::*get)(int&) const, int fallback = 0) {
    int n = fallback;
    if ((g.*get)(n) != 0) return fallback;
    return n;
}

}  // namespace

CTcpIpPageModel::CTcpIpPageModel() {
    for (int id : {IDC_DEFAULT_GATEWAY, IDC_IP_ADDRESS, IDC_WINS_SERVER, IDC_SUBNET_MASK})
        m_ctl.Add(id, CtlKind::IpAddress);
    for (int id :
         {IDC_ALLOW_TIMEOUT, IDC_GLEANING, IDC_RARP, IDC_DHCP, IDC_BOOTP, IDC_DHCP_FOR_WINS})
        m_ctl.Add(id, CtlKind::Check);
    m_ctl.Add(IDC_SET_PERMANENT, CtlKind::Radio);
    m_ctl.Add(IDC_USE_NETWORK, CtlKind::Radio);
    for (int id : {IDC_TELNET_PASSWORD, IDC_ADVANCED}) m_ctl.Add(id, CtlKind::Button);
    for (int id : {IDC_WINS_LABEL, IDC_RESOLUTION_GROUP}) m_ctl.Add(id, CtlKind::Static);
}

void CTcpIpPageModel::InitControls() {
    const int level = m_group.GetLevel();
    // Levels 1 and 2 get 0x83F: address choice and methods, but no WINS, password or Advanced.
    // Level 3 gets 0xBFF, which adds all three; Advanced shows if any of its three bits is set.
    // Any other level takes the unit's own flags, and 0 hides everything gated here if that read
    // fails.
    if (level == 1 || level == 2)
        m_nFeatures = 0x83F;
    else if (level == 3)
        m_nFeatures = 0xBFF;
    else
        m_nFeatures = Int(m_group, &CTcpIpGroup::GetFeatureFlags);

    if (!HasFeature(kFeatureAddressChoice)) {
        m_ctl.Show(IDC_SET_PERMANENT, false);
        m_ctl.Show(IDC_USE_NETWORK, false);
    }
    // Without the methods bit the two radios go too, even when the address choice bit is set.
    if (!HasFeature(kFeatureMethods)) {
        for (int id : {IDC_RARP, IDC_BOOTP, IDC_DHCP, IDC_GLEANING, IDC_ALLOW_TIMEOUT,
                       IDC_DHCP_FOR_WINS, IDC_SET_PERMANENT, IDC_USE_NETWORK})
            m_ctl.Show(id, false);
    }
    // The group box hides only when neither of its two features is present.
    if (!HasFeature(kFeatureAddressChoice) && !HasFeature(kFeatureMethods))
        m_ctl.Show(IDC_RESOLUTION_GROUP, false);
    if (!HasFeature(kFeatureWins)) {
        for (int id : {IDC_WINS_LABEL, IDC_WINS_SERVER, IDC_DHCP_FOR_WINS}) m_ctl.Show(id, false);
    }
    if (!HasFeature(kFeaturePassword)) m_ctl.Show(IDC_TELNET_PASSWORD, false);
    if (!HasFeature(kFeatureAdvanced)) m_ctl.Show(IDC_ADVANCED, false);
    // This holds whatever the feature bits say, so levels 1 to 3 never show these two boxes.
    if (level < 5) {
        m_ctl.Show(IDC_GLEANING, false);
        m_ctl.Show(IDC_ALLOW_TIMEOUT, false);
    }
}

void CTcpIpPageModel::UpdateControls() {
    m_ctl.SetIp(IDC_IP_ADDRESS, Dotted(m_group, &CTcpIpGroup::GetIpAddress));
    m_ctl.SetIp(IDC_SUBNET_MASK, Dotted(m_group, &CTcpIpGroup::GetSubnetMask));
    m_ctl.SetIp(IDC_DEFAULT_GATEWAY, Dotted(m_group, &CTcpIpGroup::GetDefaultGateway));
    // A group mode of 1 selects radio 0 (Set Permanent); 2, any other value or a failed read (0)
    // selects Use Network Protocol.
    m_nAddressMode = Int(m_group, &CTcpIpGroup::GetAddressMode) == 1 ? 0 : 1;
    const int methods = Int(m_group, &CTcpIpGroup::GetAddressMethods);
    m_bRarp = (methods & kRarp) != 0;
    m_bBootp = (methods & kBootp) != 0;
    m_bDhcp = (methods & kDhcp) != 0;
    m_bGleaning = (methods & kGleaning) != 0;
    m_bAllowTimeout = (methods & kAllowTimeout) != 0;
    m_bTimeoutEnabled = Int(m_group, &CTcpIpGroup::GetTimeoutChecking) == 2;
    const int level = m_group.GetLevel();
    // Level 4 reads the WINS, timeout and ARP values but not the raw port; level 5 reads both;
    // levels 1 and 2 read neither.
    if (level != 1 && level != 2) {
        if (level < 1 || level > 4) m_nFirstRawPort = Int(m_group, &CTcpIpGroup::GetFirstRawPort);
        if (level >= 3) {
            m_ctl.SetIp(IDC_WINS_SERVER, Dotted(m_group, &CTcpIpGroup::GetWinsServer));
            // Any value but 2, including a failed read, checks the box; CopyControls writes 1 or 2
            // back.
            m_bUseDhcpForWins = Int(m_group, &CTcpIpGroup::GetUseDhcpForWins) != 2;
            m_nTimeoutSeconds = Int(m_group, &CTcpIpGroup::GetConnectionTimeout);
            m_nArpMinutes = Int(m_group, &CTcpIpGroup::GetUnsolicitedArp);
        }
    }
    m_ctl.SetRadio({IDC_SET_PERMANENT, IDC_USE_NETWORK}, m_nAddressMode);
    m_ctl.SetCheck(IDC_RARP, m_bRarp);
    m_ctl.SetCheck(IDC_BOOTP, m_bBootp);
    m_ctl.SetCheck(IDC_DHCP, m_bDhcp);
    m_ctl.SetCheck(IDC_GLEANING, m_bGleaning);
    m_ctl.SetCheck(IDC_ALLOW_TIMEOUT, m_bAllowTimeout);
    m_ctl.SetCheck(IDC_DHCP_FOR_WINS, m_bUseDhcpForWins);
    // This runs last so that the enabling matches the radio and boxes just set.
    OnAddressMode();
}

void CTcpIpPageModel::TakeValues() {
    m_nAddressMode = m_ctl.Radio({IDC_SET_PERMANENT, IDC_USE_NETWORK});
    m_bRarp = m_ctl.Check(IDC_RARP);
    m_bBootp = m_ctl.Check(IDC_BOOTP);
    m_bDhcp = m_ctl.Check(IDC_DHCP);
    m_bGleaning = m_ctl.Check(IDC_GLEANING);
    m_bAllowTimeout = m_ctl.Check(IDC_ALLOW_TIMEOUT);
    m_bUseDhcpForWins = m_ctl.Check(IDC_DHCP_FOR_WINS);
}

// Set Permanent enables the address and disables every method box; Use Network Protocol does the
// reverse and then lets the DHCP chain decide the WINS controls.
void CTcpIpPageModel::OnAddressMode() {
    TakeValues();
    const bool permanent = m_nAddressMode == 0;
    m_ctl.Enable(IDC_IP_ADDRESS, permanent);
    for (int id : {IDC_BOOTP, IDC_RARP, IDC_DHCP, IDC_GLEANING, IDC_ALLOW_TIMEOUT})
        m_ctl.Enable(id, !permanent);
    if (permanent) {
        m_ctl.Enable(IDC_DHCP_FOR_WINS, false);
        m_ctl.Enable(IDC_WINS_SERVER, true);
        m_ctl.Enable(IDC_WINS_LABEL, true);
    } else {
        OnDhcp();
    }
}

void CTcpIpPageModel::OnDhcp() {
    // Without the WINS feature the WINS controls keep their state; InitControls hid them for the
    // same bit.
    if (!HasFeature(kFeatureWins)) return;
    TakeValues();
    // The DHCP-for-WINS box is usable only while DHCP is checked. When it is, that box's own state
    // then decides the server edit.
    m_ctl.Enable(IDC_DHCP_FOR_WINS, m_bDhcp != 0);
    if (m_bDhcp) {
        OnDhcpForWins();
    } else {
        m_ctl.Enable(IDC_WINS_SERVER, true);
        m_ctl.Enable(IDC_WINS_LABEL, true);
    }
}

void CTcpIpPageModel::OnDhcpForWins() {
    // This reads the box itself rather than m_bUseDhcpForWins, so it is correct when called
    // straight from a click.
    const bool manual = m_ctl.Check(IDC_DHCP_FOR_WINS) == 0;
    m_ctl.Enable(IDC_WINS_SERVER, manual);
    m_ctl.Enable(IDC_WINS_LABEL, manual);
}

CPageCheck CTcpIpPageModel::Validate() const {
    // Check on the address control is compared with 4, the count of whole fields. With Set
    // Permanent, "10.0.0" (three fields) is refused with message 3001 and focus on the address.
    if (m_ctl.Radio({IDC_SET_PERMANENT, IDC_USE_NETWORK}) == 0 && m_ctl.Check(IDC_IP_ADDRESS) != 4)
        return CPageCheck::Refuse(3001, IDC_IP_ADDRESS);
    return CPageCheck::Accept();
}

void CTcpIpPageModel::CopyControls() {
    TakeValues();
    const int level = m_group.GetLevel();
    const bool permanent = m_nAddressMode == 0;
    // This applies only when the unit is switching from network-assigned (mode 2) to permanent
    // addressing.
    if (permanent && Int(m_group, &CTcpIpGroup::GetAddressMode) == 2) {
        // Marks the addresses the unit got from the network, so that they
        // are written as permanent ones even when left unchanged.
        m_group.SetIpAddress("0.0.0.0");
        m_group.SetSubnetMask("0.0.0.0");
        m_group.SetDefaultGateway("0.0.0.0");
        if (level >= 3) m_group.SetWinsServer("0.0.0.0");
    }
    auto address = [this](int id) {
        const std::string& text = m_ctl.Text(id);
        return text.empty() ? std::string("0.0.0.0") : text;
    };
    // A blank address control keeps the unit's address rather than 0.0.0.0.
    if (!m_ctl.IsIpBlank(IDC_IP_ADDRESS)) m_group.SetIpAddress(m_ctl.Text(IDC_IP_ADDRESS));
    m_group.SetSubnetMask(address(IDC_SUBNET_MASK));
    m_group.SetDefaultGateway(address(IDC_DEFAULT_GATEWAY));
    m_group.SetAddressMode(permanent ? 1 : 2);
    // The unit's current bits are the starting point, so bits outside the five boxes survive.
    int methods = Int(m_group, &CTcpIpGroup::GetAddressMethods);
    // For example, methods 0x25 with RARP cleared becomes 0x24, and with BOOTP set becomes 0x27.
    auto bit = [&methods](int mask, int on) {
        methods = on ? (methods | mask) : (methods & ~mask);
    };
    bit(kRarp, m_bRarp);
    bit(kBootp, m_bBootp);
    bit(kDhcp, m_bDhcp);
    bit(kGleaning, m_bGleaning);
    bit(kAllowTimeout, m_bAllowTimeout);
    m_group.SetAddressMethods(methods);
    // The password is written only after a Change Password OK.
    if (m_bPasswordChanged) m_group.SetTelnetHttpPassword(m_strNewPassword);
    m_group.SetTimeoutChecking(m_bTimeoutEnabled ? 2 : 1);
    // Levels 1 and 2 stop here, matching the fields UpdateControls skipped for them.
    if (level == 1 || level == 2) return;
    if (level < 1 || level > 4) m_group.SetFirstRawPort(m_nFirstRawPort);
    if (level >= 3) {
        m_group.SetWinsServer(address(IDC_WINS_SERVER));
        m_group.SetUseDhcpForWins(m_bUseDhcpForWins ? 1 : 2);
        m_group.SetConnectionTimeout(m_nTimeoutSeconds);
        m_group.SetUnsolicitedArp(m_nArpMinutes);
    }
}

void CTcpIpPageModel::SetFileRules() {
    using A = CAdvTcpIpModel;
    m_group.SetFileRule(CTcpIpGroup::kAddressMode, CValueRule::OneOf({1, 2}));
    m_group.SetFileRule(CTcpIpGroup::kTimeoutChecking, CValueRule::OneOf({1, 2}));
    m_group.SetFileRule(CTcpIpGroup::kUseDhcpForWins, CValueRule::OneOf({1, 2}));
    m_group.SetFileRule(CTcpIpGroup::kConnectionTimeout,
                        CValueRule::Range(A::kMinTimeoutSeconds, A::kMaxTimeoutSeconds));
    m_group.SetFileRule(CTcpIpGroup::kUnsolicitedArp, CValueRule::Range(0, A::kMaxArpMinutes));
    // The check boxes set or clear their five bits; the unit's other bits stay.
    constexpr int kBoxes = kRarp | kBootp | kDhcp | kGleaning | kAllowTimeout;
    // The five box bits make 0x1F, so the loop yields all 32 combinations over the unit's other
    // bits. For example, others 0x40 allows 0x40 through 0x5F and nothing else.
    const int others = Int(m_group, &CTcpIpGroup::GetAddressMethods) & ~kBoxes;
    std::vector<long> methods;
    for (int bits = 0; bits <= kBoxes; ++bits)
        if ((bits & ~kBoxes) == 0) methods.push_back(others | bits);
    m_group.SetFileRule(CTcpIpGroup::kAddressMethods, CValueRule::OneOf(std::move(methods)));
}

void CTcpIpPageModel::SetNewPassword(const std::string& password) {
    m_strNewPassword = password;
    // CopyControls tests this flag, so an unchanged password is never written.
    m_bPasswordChanged = 1;
}

void CTcpIpPageModel::FillAdvanced(CAdvTcpIpModel& dlg) const {
    dlg.m_nTimeoutRadio = m_bTimeoutEnabled ? 1 : 0;
    dlg.m_nLevel = m_group.GetLevel();
    dlg.m_nFeatures = m_nFeatures;
    if (dlg.m_nLevel >= 5) dlg.m_nFirstRawPort = m_nFirstRawPort;
    if (dlg.m_nLevel >= 3) {
        // A stored timeout outside the dialog's range opens the dialog at 300 instead.
        const bool shown = m_nTimeoutSeconds >= CAdvTcpIpModel::kMinTimeoutSeconds &&
                           m_nTimeoutSeconds <= CAdvTcpIpModel::kMaxTimeoutSeconds;
        dlg.m_nTimeoutSeconds = shown ? m_nTimeoutSeconds : 300;
        dlg.m_nArpRadio = m_nArpMinutes != 0 ? 1 : 0;
        dlg.m_nArpMinutes = m_nArpMinutes;
    }
}

void CTcpIpPageModel::TakeAdvanced(const CAdvTcpIpModel& dlg) {
    m_bTimeoutEnabled = dlg.m_nTimeoutRadio == 1;
    // A disabled timeout keeps its last seconds, so enabling it again restores them. ARP minutes
    // become 0 whenever its radio is off.
    if (m_bTimeoutEnabled) m_nTimeoutSeconds = dlg.m_nTimeoutSeconds;
    m_nArpMinutes = dlg.m_nArpRadio == 1 ? dlg.m_nArpMinutes : 0;
    // The raw port is taken at every level; CopyControls writes it only for levels outside 1 to 4.
    m_nFirstRawPort = dlg.m_nFirstRawPort;
}

int CTcpIpPageModel::GetAddressFields(BYTE fields[4]) const {
    const std::string& text = m_ctl.Text(IDC_IP_ADDRESS);
    unsigned f[4] = {};
    if (text.empty() || std::sscanf(text.c_str(), "%u.%u.%u.%u", &f[0], &f[1], &f[2], &f[3]) != 4)
        return 0;
    for (int i = 0; i < 4; ++i) fields[i] = static_cast<BYTE>(f[i]);
    return m_ctl.Check(IDC_IP_ADDRESS);
}
