/*
 * Lays out the protocol check list and binds it to a CWzProtocolModel. Any selection or check
 * change pulls the list into the model and resets the sheet's page ids. Next builds the page-id
 * list from the checked items, so the pages that follow match the protocols kept.
 */
#include "config/wizard/wz_protocol_dlg.h"

#include <QListWidget>

#include "access/session/mib_group.h"
#include "access/session/snmp_session.h"
#include "config/dialogs/item_check_list_box.h"
#include "config/wizard/wz_wizard_sheet.h"
#include "platform/ui/controls/check_list_box.h"
#include "platform/ui/windows/dialog_layout.h"
#include "res/resource_ids.h"

using M = CWzProtocolModel;

CWzProtocolDlg::CWzProtocolDlg() : CWzBaseDlg(IDD_WZ_PROTOCOL) {
    SetCaption("Select Protocols");
    BindControls(&m_model.m_ctl);
    MapControl(LBN_SELCHANGE, M::IDC_PROTOCOLS, [this] { OnSelChange(); });
    // A selection change and a check toggle take the same path.
    MapControl(CLBN_CHKCHANGE, M::IDC_PROTOCOLS, [this] { OnSelChange(); });
}

void CWzProtocolDlg::BuildTemplate() {
    CDialogRows rows(*this);
    rows.AddText(
        M::IDC_INTRO,
        "Choose the network protocols the print server should use. The wizard then shows a "
        "page for each protocol you keep.");
    auto* list = new QListWidget;
    list->setMinimumHeight(DluToPixelsY(60));
    rows.AddRow(std::make_unique<CItemCheckListBox>(), M::IDC_PROTOCOLS,
                "Select Enabled Protocols:", list);
    rows.AddText(M::IDC_NOTE, "");
}

BOOL CWzProtocolDlg::OnInitDialog() {
    CWzBaseDlg::OnInitDialog();
    m_model.InitControls();
    PushControls();
    return TRUE;
}

int CWzProtocolDlg::LoadFromDevice(CSnmpSession* pSession, int nKind, int bNetWare) {
    if (!pSession) return kMibRowOutOfRange;
    return m_model.LoadFromDevice(*pSession, nKind, bNetWare);
}

int CWzProtocolDlg::Apply(CSnmpSession* pSession) {
    if (!pSession) return 0;
    return m_model.Apply(*pSession);
}

void CWzProtocolDlg::OnSelChange() {
    PullControls();
    m_model.OnSelChange();
    // The sheet's page ids are reset on every change; Next sets them again from the checked items.
    if (CWzWizardSheet* sheet = GetWizardSheet()) sheet->ResetPageIds();
}

LRESULT CWzProtocolDlg::OnWizardNext() {
    PullControls();
    CWzWizardSheet* sheet = GetWizardSheet();
    // The list must be in place before the base Next runs, because it looks up the following id in
    // that list.
    if (sheet) sheet->SetPageIds(m_model.BuildPageIds(sheet->GetNetWareFlag()));
    return CWzBaseDlg::OnWizardNext();
}
