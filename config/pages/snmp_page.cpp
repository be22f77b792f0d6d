/*
 * Puts CSnmpPageModel on a page. It lays out the eight edits with their verify labels and maps
 * edits of the GET and SET communities to enabling their verify fields. On leaving the page it
 * pulls the controls and refuses when the model's check fails.
 */
#include "config/pages/snmp_page.h"

#include "access/session/snmp_session.h"
#include "platform/ui/windows/dialog_layout.h"
#include "res/resource_ids.h"

using M = CSnmpPageModel;

CSnmpPage::CSnmpPage() : CSnmpPageBase(IDD_SNMP_PAGE) {
    SetCaption("SNMP");
    m_nIDHelp = 22;
    BindControls(&m_model.m_ctl);
    // Program fills do not reach these (the page base drops them).
    MapControl(EN_CHANGE, M::IDC_GET, [this] { RunModel([this] { m_model.OnGetChanged(); }); });
    MapControl(EN_CHANGE, M::IDC_SET, [this] { RunModel([this] { m_model.OnSetChanged(); }); });
}

void CSnmpPage::BuildTemplate() {
    CDialogRows rows(*this);
    rows.AddEdit(M::IDC_NAME, "System &Name:");
    rows.AddEdit(M::IDC_CONTACT, "System &Contact:");
    rows.AddEdit(M::IDC_LOCATION, "System &Location:");
    rows.AddEdit(M::IDC_GET, "&Get Community:");
    rows.AddEdit(M::IDC_GET_VERIFY, "&Verify:", 0, M::IDC_GET_VERIFY_LABEL);
    rows.AddEdit(M::IDC_SET, "&Set Community:");
    rows.AddEdit(M::IDC_SET_VERIFY, "V&erify:", 0, M::IDC_SET_VERIFY_LABEL);
    rows.AddEdit(M::IDC_TRAP, "&Trap Community:");
}

// A null session gives kSnmpSessionNotOpened without touching the model.
int CSnmpPage::LoadFromDevice(CSnmpSession* pSession, const std::string& setCommunity) {
    return pSession ? m_model.LoadFromDevice(*pSession, setCommunity) : kSnmpSessionNotOpened;
}

int CSnmpPage::LoadFromDevice(CSnmpSession* pSession) {
    // Reloads with the SET community the model already holds, so a plain reload keeps the one
    // passed earlier.
    return LoadFromDevice(pSession, m_model.m_strKnownSetCommunity);
}

void CSnmpPage::UpdateControls() {
    // Before the page is created there are no widgets to fill, so the model is not refreshed.
    if (IsCreated()) m_model.UpdateControls();
}

BOOL CSnmpPage::OnKillActive() {
    // The base check runs first. The controls are pulled only when it passes, so Validate sees the
    // texts as they are on screen.
    if (!CSnmpPageBase::OnKillActive()) return FALSE;
    PullControls();
    return Refuse(m_model.Validate());
}
