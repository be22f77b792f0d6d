/*
 * Binds the TCP/IP page's widgets to a CWzTcpIpModel, which holds every rule, so the dialog only
 * moves control state in and out of the model. Radio clicks go through RunModel, and edits to the
 * three address controls only mark the model changed. On entry InitControls runs before
 * PushControls. On leaving or on Next, PullControls runs first, so the model sees what the user
 * typed.
 */
#include "config/wizard/wz_tcp_ip_dlg.h"

#include "access/session/mib_group.h"
#include "access/session/snmp_session.h"
#include "platform/ui/controls/ip_address_ctrl.h"
#include "platform/ui/windows/dialog_layout.h"
#include "res/resource_ids.h"

using M = CWzTcpIpModel;

CWzTcpIpDlg::CWzTcpIpDlg() : CWzBaseDlg(IDD_WZ_TCPIP) {
    SetCaption("Configure TCP/IP");
    BindControls(&m_model.m_ctl);
    // Each radio handler sets the other button and the enable state of the three address controls,
    // so it runs inside RunModel rather than as a bare flag update like the edits below.
    MapCommand(M::IDC_PERMANENT, [this] { RunModel([this] { m_model.OnPermanent(); }); });
    MapCommand(M::IDC_DYNAMIC, [this] { RunModel([this] { m_model.OnDynamic(); }); });
    for (int id : {M::IDC_ADDRESS, M::IDC_MASK, M::IDC_GATEWAY})
        MapControl(EN_CHANGE, static_cast<UINT>(id), [this] { m_model.OnFieldChanged(); });
}

void CWzTcpIpDlg::BuildTemplate() {
    CDialogRows rows(*this);
    rows.AddText(
        M::IDC_INTRO,
        "The print server can get its IP address from the network, or keep a permanent one "
        "that you enter here.");
    rows.AddRadio(M::IDC_DYNAMIC,
                  "Get &IP Address from Network Protocol (DHCP, BOOTP, RARP, Gleaning)");
    rows.AddRadio(M::IDC_PERMANENT, "Use a &Permanent IP Address");
    const std::pair<int, const char*> fields[] = {{M::IDC_ADDRESS, "IP &Address:"},
                                                  {M::IDC_MASK, "Subnet &Mask:"},
                                                  {M::IDC_GATEWAY, "Default &Gateway:"}};
    for (auto [id, label] : fields) {
        auto ip = std::make_unique<CIPAddressCtrl>();
        QWidget* w = ip->Create(GetWidget(), id);
        AddControl(id, std::move(ip), w);
        rows.AddRow(-1, label, w);
    }
}

BOOL CWzTcpIpDlg::OnInitDialog() {
    CWzBaseDlg::OnInitDialog();
    m_model.InitControls();
    PushControls();
    return TRUE;
}

int CWzTcpIpDlg::LoadFromDevice(CSnmpSession* pSession) {
    // With no session nothing can be read, so the load fails with kMibRowOutOfRange and the sheet
    // reports it.
    if (!pSession) return kMibRowOutOfRange;
    return m_model.LoadFromDevice(*pSession);
}

int CWzTcpIpDlg::Apply(CSnmpSession* pSession) {
    // A null session writes nothing and returns success, so Finish reports no error for this page.
    if (!pSession) return 0;
    return m_model.Apply(*pSession);
}

BOOL CWzTcpIpDlg::OnKillActive() {
    PullControls();
    m_model.OnKillActive();
    return CWzBaseDlg::OnKillActive();
}

LRESULT CWzTcpIpDlg::OnWizardNext() {
    PullControls();
    // When the check is refused, -1 keeps the wizard on this page; the base class's move happens
    // only for an accepted check.
    if (!Refuse(m_model.Validate())) return -1;
    return CWzBaseDlg::OnWizardNext();
}
