/*
 * Puts CProtocolsModel on a page. It builds a single check list row, refuses each device load that
 * has no session, and saves or restores only the enable group under the Protocols file section.
 */
#include "config/pages/protocols_page.h"

#include <QListWidget>

#include "access/session/snmp_session.h"
#include "config/dialogs/item_check_list_box.h"
#include "platform/ui/windows/dialog_layout.h"

using M = CProtocolsModel;

namespace {
constexpr UINT kProtocolsSection = 3156;  // "Protocols"
}

CProtocolsPage::CProtocolsPage() : CProtocolsPageBase(M::IDD) {
    SetCaption("Protocols");
    m_nIDHelp = M::kHelpContext;
    BindControls(&m_model.m_ctl);
}

void CProtocolsPage::BuildTemplate() {
    CDialogRows rows(*this);
    auto* list = new QListWidget;
    list->setMinimumHeight(DluToPixelsY(80));
    rows.AddRow(std::make_unique<CItemCheckListBox>(), M::IDC_PROTOCOLS, "&Protocols Enabled",
                list);
}

int CProtocolsPage::LoadFromDevice(CNetWareConfigBase* pConfig, short nTargetKind,
                                   CSnmpSession* pSession) {
    // A null session gives kMibRowOutOfRange, not a session error. The model keeps its earlier
    // configuration and transport.
    if (!pSession) return kMibRowOutOfRange;
    return m_model.LoadFromDevice(pConfig, nTargetKind, *pSession);
}

int CProtocolsPage::LoadFromDevice(CSnmpSession* pSession) {
    if (!pSession) return kMibRowOutOfRange;
    return m_model.LoadFromDevice(*pSession);
}

void CProtocolsPage::UpdateControls() {
    // Before the widget exists there is nothing to push into, so the model is not refreshed
    // either.
    if (!GetWidget()) return;
    m_model.UpdateControls();
    PushControls();
}

int CProtocolsPage::LoadGroupsFromFile(const char* file) {
    CProtocolEnableGroup* group = m_model.GetEnableGroup();
    // Before a load has built the enable group there is nothing to restore, and 0 is returned as
    // success.
    return group ? group->LoadFromFileId(kProtocolsSection, file) : 0;
}

// The second argument is ignored, and only the enable group is written.
int CProtocolsPage::SaveGroupsToFile(const char* file, const std::string&) {
    CProtocolEnableGroup* group = m_model.GetEnableGroup();
    return group ? group->SaveToFileId(kProtocolsSection, file) : 0;
}
