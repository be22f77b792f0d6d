/*
 * Wraps the Token Ring model in a device page. The constructor binds the model's controls and
 * sends the Enable checkbox to the model. Each page hook does the page's own step, such as
 * building rows or pulling and pushing controls, and hands the rest to the model or its group.
 * Loading from the unit, file restore and file save all work on the model's group, and the file
 * calls use the TokenRing section.
 */
#include "config/pages/token_ring_page.h"

#include "access/session/snmp_session.h"
#include "platform/ui/windows/dialog_layout.h"

using M = CTokenRingModel;

namespace {
constexpr UINT kTokenRingSection = 3152;  // "TokenRing"
}

CTokenRingPage::CTokenRingPage() : CDevicePage(M::IDD) {
    SetCaption("Token Ring");
    BindControls(&m_model.m_ctl);
    MapCommand(M::IDC_LOCAL_ADDRESS_ENABLE,
               [this] { RunModel([this] { m_model.OnEnableAddress(); }); });
}

void CTokenRingPage::BuildTemplate() {
    CDialogRows rows(*this);
    rows.AddCombo(M::IDC_PRIORITY, "Access &Priority:");
    // Only the packet size row is given a separate label id, so that label is a control of its own
    // beside the combo.
    rows.AddCombo(M::IDC_PACKET_SIZE, "Packet &Size:", false, M::IDC_PACKET_SIZE_LABEL);
    rows.AddCombo(M::IDC_ROUTING, "Source &Routing:");
    rows.AddCheck(M::IDC_EARLY_TOKEN_RELEASE, "&Early Token Release");
    CDialogRows local = rows.AddGroup(-1, "Locally Administered Address");
    local.AddCheck(M::IDC_LOCAL_ADDRESS_ENABLE, "&Enable");
    local.AddEdit(M::IDC_LOCAL_ADDRESS, "&Address:");
}

int CTokenRingPage::LoadFromDevice(CSnmpSession* pSession) {
    // A null session gives kMibRowOutOfRange without touching the group.
    if (!pSession) return kMibRowOutOfRange;
    return m_model.LoadFromDevice(*pSession);
}

void CTokenRingPage::UpdateControls() {
    // Before the page's window exists there are no controls to push values into.
    if (!GetWidget()) return;
    m_model.UpdateControls();
    PushControls();
}

BOOL CTokenRingPage::OnKillActive() {
    // The base check runs first, then the typed values reach the model, so Validate judges what is
    // on screen.
    if (!CDevicePage::OnKillActive()) return FALSE;
    PullControls();
    return Refuse(m_model.Validate());
}

int CTokenRingPage::LoadGroupsFromFile(const char* file) {
    // The file rules must be set before the group reads the section, since they shape the restore.
    m_model.SetFileRules();
    return m_model.Group().LoadFromFileId(kTokenRingSection, file);
}

int CTokenRingPage::SaveGroupsToFile(const char* file, const std::string&) {
    return m_model.Group().SaveToFileId(kTokenRingSection, file);
}
