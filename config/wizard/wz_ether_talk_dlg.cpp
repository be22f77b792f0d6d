/*
 * Builds the EtherTalk wizard page and binds its controls to a CWzEtherTalkModel, which keeps one
 * port's name and zone in the edits at a time. A port change passes through RunModel: the edits
 * are pulled, stored for the old port, and the new port is pushed. Next validates first and stays
 * on the page when the check refuses.
 */
#include "config/wizard/wz_ether_talk_dlg.h"

#include "access/session/mib_group.h"
#include "access/session/snmp_session.h"
#include "platform/ui/windows/dialog_layout.h"
#include "res/resource_ids.h"

using M = CWzEtherTalkModel;

CWzEtherTalkDlg::CWzEtherTalkDlg() : CWzBaseDlg(IDD_WZ_ETHERTALK) {
    SetCaption("Configure EtherTalk");
    BindControls(&m_model.m_ctl);
    // The edits of the port shown are kept before another port is shown.
    MapControl(CBN_SELCHANGE, M::IDC_PORT,
               [this] { RunModel([this] { m_model.OnPortChanged(); }); });
    for (int id : {M::IDC_NAME, M::IDC_ZONE})
        MapControl(EN_CHANGE, static_cast<UINT>(id), [this] { m_model.OnEditChanged(); });
}

void CWzEtherTalkDlg::BuildTemplate() {
    CDialogRows rows(*this);
    rows.AddText(
        M::IDC_INTRO,
        "Each printer port of the print server appears on EtherTalk under its own name, in a "
        "zone. Choose a port to change its name and zone.");
    rows.AddCombo(M::IDC_PORT, "Output &Port:");
    rows.AddEdit(M::IDC_NAME, "Port N&ame:");
    rows.AddEdit(M::IDC_ZONE, "EtherTalk &Zone:");
}

BOOL CWzEtherTalkDlg::OnInitDialog() {
    CWzBaseDlg::OnInitDialog();
    m_model.InitControls();
    PushControls();
    return TRUE;
}

int CWzEtherTalkDlg::LoadFromDevice(CSnmpSession* pSession) {
    // Without a session the load answers kMibRowOutOfRange, while Apply without one writes nothing
    // and returns 0.
    if (!pSession) return kMibRowOutOfRange;
    return m_model.LoadFromDevice(*pSession);
}

int CWzEtherTalkDlg::Apply(CSnmpSession* pSession) {
    if (!pSession) return 0;
    return m_model.Apply(*pSession);
}

BOOL CWzEtherTalkDlg::OnKillActive() {
    PullControls();
    m_model.OnKillActive();
    return CWzBaseDlg::OnKillActive();
}

LRESULT CWzEtherTalkDlg::OnWizardNext() {
    CPageCheck check;
    RunModel([&] { check = m_model.Validate(); });
    if (!Refuse(check)) return -1;
    return CWzBaseDlg::OnWizardNext();
}
