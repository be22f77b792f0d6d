/*
 * Builds the TCP/IP page's widgets and connects them to a CTcpIpPageModel, which holds all of the
 * page's rules and state. The radio and DHCP commands run through RunModel into the model's
 * enabling chain. Telnet/Http Password and Advanced TCP/IP open modal dialogs, and only an OK
 * result goes back into the model. Device loading, applying and file loading and saving are all
 * handed to the model's group. File loading and saving both use the kTcpIpSection id.
 */
#include "config/pages/tcp_ip_page.h"

#include <QCheckBox>

#include "access/session/snmp_session.h"
#include "config/dialogs/adv_tcp_ip_dlg.h"
#include "config/dialogs/change_password_dlg.h"
#include "platform/ui/controls/ip_address_ctrl.h"
#include "platform/ui/windows/dialog_layout.h"
#include "res/resource_ids.h"

using M = CTcpIpPageModel;

namespace {
constexpr UINT kTcpIpSection = 3150;

// Registers the control under its id so the model's m_ctl can reach it, then adds a labelled row.
// A labelId other than -1 lets the model show, hide and enable the label along with the control;
// the WINS row uses this.
void AddIp(CDialog& dlg, CDialogRows& rows, int id, const std::string& label, int labelId = -1) {
    auto ip = std::make_unique<CIPAddressCtrl>();
    QWidget* w = ip->Create(dlg.GetWidget(), id);
    dlg.AddControl(id, std::move(ip), w);
    rows.AddRow(-1, label, w, labelId);
}
}  // namespace

CTcpIpPage::CTcpIpPage() : CTcpIpPageBase(IDD_TCPIP_PAGE) {
    SetCaption("TCP/IP");
    m_nIDHelp = 12;
    BindControls(&m_model.m_ctl);
    // Both radios share one handler because OnAddressMode reads which of the two is set rather
    // than relying on the command id.
    for (int id : {M::IDC_SET_PERMANENT, M::IDC_USE_NETWORK})
        MapCommand(id, [this] { RunModel([this] { m_model.OnAddressMode(); }); });
    MapCommand(M::IDC_DHCP, [this] { RunModel([this] { m_model.OnDhcp(); }); });
    MapCommand(M::IDC_DHCP_FOR_WINS, [this] { RunModel([this] { m_model.OnDhcpForWins(); }); });
    MapCommand(M::IDC_TELNET_PASSWORD, [this] { OnPassword(); });
    MapCommand(M::IDC_ADVANCED, [this] { OnAdvanced(); });
}

void CTcpIpPage::BuildTemplate() {
    CDialogRows rows(*this);
    CDialogRows resolution = rows.AddGroup(M::IDC_RESOLUTION_GROUP, "IP Address Resolution");
    resolution.AddRadio(M::IDC_SET_PERMANENT, "Set &Permanent");
    resolution.AddRadio(M::IDC_USE_NETWORK, "Use &Network Protocol");
    resolution.AddInline({{M::IDC_RARP, new QCheckBox("&RARP")},
                          {M::IDC_BOOTP, new QCheckBox("&BOOTP")},
                          {M::IDC_DHCP, new QCheckBox("&DHCP")}});
    resolution.AddInline({{M::IDC_GLEANING, new QCheckBox("Glea&ning")},
                          {M::IDC_ALLOW_TIMEOUT, new QCheckBox("&Allow Timeout")}});
    AddIp(*this, rows, M::IDC_IP_ADDRESS, "&IP Address:");
    AddIp(*this, rows, M::IDC_SUBNET_MASK, "S&ubnet Mask:");
    AddIp(*this, rows, M::IDC_DEFAULT_GATEWAY, "Default &Gateway:");
    rows.AddCheck(M::IDC_DHCP_FOR_WINS, "&Use DHCP To Locate WINS Server");
    AddIp(*this, rows, M::IDC_WINS_SERVER, "&WINS Server:", M::IDC_WINS_LABEL);
    rows.AddButtons(
        {{M::IDC_TELNET_PASSWORD, "&Telnet/Http Password"}, {M::IDC_ADVANCED, "Ad&vanced TCP/IP"}});
}

int CTcpIpPage::LoadFromDevice(CSnmpSession* pSession) {
    // Without a session this returns kSnmpSessionNotOpened and the group is left untouched.
    return pSession ? m_model.m_group.Refresh(*pSession) : kSnmpSessionNotOpened;
}

void CTcpIpPage::InitControls() {
    m_model.InitControls();
}

void CTcpIpPage::UpdateControls() {
    // The model writes straight into controls, so nothing happens until the page's widgets exist.
    if (IsCreated()) m_model.UpdateControls();
}

BOOL CTcpIpPage::OnKillActive() {
    if (!CTcpIpPageBase::OnKillActive()) return FALSE;
    // Validate reads m_ctl, so the widgets' current values are pulled in first; otherwise a
    // just-typed address could be judged stale.
    PullControls();
    return Refuse(m_model.Validate());
}

int CTcpIpPage::GetAddressFields(BYTE fields[4]) const {
    return m_model.GetAddressFields(fields);
}

int CTcpIpPage::LoadGroupsFromFile(const char* file) {
    // The file rules are set before loading so that a restored file may hold only values the page
    // and its Advanced dialog could enter.
    m_model.SetFileRules();
    return m_model.m_group.LoadFromFileId(kTcpIpSection, file);
}

int CTcpIpPage::ApplyGroups(CSnmpSession& session) {
    return m_model.m_group.SetModified(session);
}

int CTcpIpPage::SaveGroupsToFile(const char* file, const std::string& password) {
    return m_model.m_group.SaveToFileWithPassword(kTcpIpSection, file, password);
}

void CTcpIpPage::OnPassword() {
    CChangePasswordDlg dlg(this);
    // New passwords must be 5 to 24 characters long.
    dlg.m_nMaxLength = 24;
    dlg.m_nMinLength = 5;
    if (dlg.DoModal() == IDOK) m_model.SetNewPassword(dlg.GetNewPassword());
}

void CTcpIpPage::OnAdvanced() {
    CAdvTcpIpDlg dlg(m_model, this);
    if (dlg.DoModal() == IDOK) m_model.TakeAdvanced(dlg.Model());
}
