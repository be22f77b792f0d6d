/*
 * Connects the EtherTalk page's widgets to CEtherTalkModel. The constructor binds the model's
 * control table and routes the port combo and the enabled box to the model. BuildTemplate lays out
 * one row per control. Loading, refreshing, leaving the page and file restore all go through the
 * model and its EtherTalk group, with the model's refusals shown through Refuse.
 */
#include "config/pages/ether_talk_page.h"

#include <QLineEdit>

#include "access/session/snmp_session.h"
#include "config/pages/name_edit.h"
#include "platform/ui/windows/dialog_layout.h"

using M = CEtherTalkModel;

namespace {
constexpr UINT kEtherTalkSection = 3154;  // "EtherTalk"
}

CEtherTalkPage::CEtherTalkPage() : CPortPageBase(M::IDD) {
    SetCaption("EtherTalk");
    m_nIDHelp = M::kHelpContext;
    BindControls(&m_model.m_ctl);
    // Port changes go through OnPortNumber instead of straight to the model, so a refusal from the
    // model's checks can be handed to Refuse.
    MapControl(CBN_SELCHANGE, M::IDC_PORT_NUMBER, [this] { OnPortNumber(); });
    MapCommand(M::IDC_PORT_ENABLED, [this] { RunModel([this] { m_model.OnPortEnabled(); }); });
}

void CEtherTalkPage::BuildTemplate() {
    CDialogRows rows(*this);
    rows.AddCombo(M::IDC_PORT_NUMBER, "&Port Number:", false, M::IDC_PORT_NUMBER_LABEL);
    rows.AddCheck(M::IDC_PORT_ENABLED, "Port &Enabled");
    // Only the zone edit is built with the zone flag, so it alone accepts a lone "*"; the other
    // three edits filter alike.
    for (auto [id, label] : {std::pair{M::IDC_NAME, "&Name:"},
                             {M::IDC_TYPE_1, "Type &1:"},
                             {M::IDC_TYPE_2, "Type &2:"},
                             {M::IDC_ZONE, "&Zone:"}})
        rows.AddRow(std::make_unique<CNameEdit>(id == M::IDC_ZONE), id, label, new QLineEdit);
}

int CEtherTalkPage::LoadFromDevice(CSnmpSession* pSession, int nPortIndex) {
    if (!pSession) return kMibRowOutOfRange;
    return m_model.LoadFromDevice(*pSession, nPortIndex);
}

// Reloads the port now shown, so a refresh keeps the user on the same port.
int CEtherTalkPage::LoadFromDevice(CSnmpSession* pSession) {
    return LoadFromDevice(pSession, m_model.GetCurrentPort());
}

void CEtherTalkPage::UpdateControls() {
    // Before the widget exists there is nothing to push to, and the model is not filled either.
    if (!GetWidget()) return;
    m_model.UpdateControls();
    PushControls();
}

void CEtherTalkPage::OnPortNumber() {
    CPageCheck check;
    RunModel([&] { check = m_model.OnPortChanged(); });
    Refuse(check);
}

// The base checks run first; then the widgets are pulled into the control table so Validate reads
// what the user sees. Leaving is refused when either step fails.
BOOL CEtherTalkPage::OnKillActive() {
    if (!CPortPageBase::OnKillActive()) return FALSE;
    PullControls();
    return Refuse(m_model.Validate());
}

int CEtherTalkPage::LoadGroupsFromFile(const char* file) {
    // The limits go in before the load, so the restore refuses texts the edits could not hold.
    m_model.SetFileRules();
    return m_model.Group().LoadFromFileId(kEtherTalkSection, file);
}

int CEtherTalkPage::SaveGroupsToFile(const char* file, const std::string&) {
    return m_model.Group().SaveToFileId(kEtherTalkSection, file);
}
