/*
 * Builds the NetWare page's widgets: the mode radios, the PServer scan time, the per-port settings
 * and the Advanced NetWare button. Each rule lives in CNetWarePageModel. Most commands run their
 * model handler through RunModel. The Advanced and Select Font Queues buttons first open a dialog
 * seeded from the model and give its result back only on OK. Port changes are treated as showing
 * other data, not as edits, so their input is discarded.
 */
#include "netware/pages/netware_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "netware/netware_config.h"
#include "netware/pages/adv_netware_dlg.h"
#include "netware/pages/font_download_queues_dlg.h"
#include "netware/pages/tenths_edit.h"
#include "platform/ui/windows/dialog_layout.h"

using M = CNetWarePageModel;

CNetWarePage::CNetWarePage() : CNetWareConfigPage(M::IDD) {
    SetCaption("NetWare");
    m_nIDHelp = M::kHelpContext;
    BindControls(&m_model.m_ctl);
    // All three mode radios share one handler, OnMode.
    for (int id : {M::IDC_PSERVER, M::IDC_NPRINTER, M::IDC_RPRINTER})
        MapCommand(id, [this] { RunModel([this] { m_model.OnMode(); }); });
    MapCommand(M::IDC_FONT_DOWNLOAD, [this] { RunModel([this] { m_model.OnFontDownload(); }); });
    MapCommand(M::IDC_FORMS_CHECKING, [this] { RunModel([this] { m_model.OnFormsChecking(); }); });
    MapCommand(M::IDC_ADVANCED, [this] { OnAdvanced(); });
    MapCommand(M::IDC_SELECT_FONT_QUEUES, [this] { OnSelectFontQueues(); });
    MapControl(CBN_SELCHANGE, M::IDC_PORT, [this] { OnPortChanged(); });
    MapControl(EN_KILLFOCUS, M::IDC_PRINTER_NUMBER,
               [this] { RunModel([this] { m_model.OnPrinterNumberKillFocus(); }); });
    // Called on every keystroke: the controls are pulled and the model is told directly, without
    // RunModel, unlike the kill-focus handler above.
    MapControl(EN_CHANGE, M::IDC_PRINTER_NUMBER, [this] {
        PullControls();
        m_model.OnPrinterNumberChanged();
    });
}

void CNetWarePage::BuildTemplate() {
    CDialogRows rows(*this);
    CDialogRows mode = rows.AddGroup(M::IDC_MODE_GROUP, "Mode");
    mode.AddRadio(M::IDC_PSERVER, "&PServer (NDS and/or Bindery)");
    mode.AddRadio(M::IDC_NPRINTER, "&NPrinter (NDS)");
    mode.AddRadio(M::IDC_RPRINTER, "&RPrinter (Bindery)");
    CDialogRows pserver = rows.AddGroup(M::IDC_PSERVER_GROUP, "PServer Mode Settings");
    std::vector<CDialogRows::Cell> scan;
    // The scan time edit and its unit label share one row under a single label.
    scan.push_back({M::IDC_SCAN_TIME, new QLineEdit, std::make_unique<CTenthsEdit>()});
    scan.push_back({M::IDC_SCAN_UNIT, new QLabel(QStringLiteral("tenths of seconds")), nullptr});
    pserver.AddRowAcross("&Queue Scan Time:", std::move(scan), M::IDC_SCAN_LABEL);
    CDialogRows port = rows.AddGroup(M::IDC_PORT_GROUP, "PServer Mode Port Settings");
    port.AddCombo(M::IDC_PORT, "P&ort Number:", false, M::IDC_PORT_LABEL);
    port.AddCheck(M::IDC_FONT_DOWNLOAD, "Font &Download");
    port.AddInline(
        {{M::IDC_SELECT_FONT_QUEUES, new QPushButton(QStringLiteral("Select Font Queues"))}});
    port.AddCheck(M::IDC_JOB_NOTIFICATION, "&Job Notification");
    port.AddCheck(M::IDC_FORMS_CHECKING, "Forms &Checking");
    port.AddEdit(M::IDC_FORM_NUMBER, "Form Nu&mber:", 3, M::IDC_FORM_LABEL);
    port.AddEdit(M::IDC_PRINTER_NUMBER, "Printer Nu&mber:", 3, M::IDC_PRINTER_LABEL);
    rows.AddInline({{M::IDC_ADVANCED, new QPushButton(QStringLiteral("&Advanced NetWare"))}});
}

int CNetWarePage::LoadFromConfig(CNetWareConfigBase* pConfig, CSnmpSession*, int nPortIndex) {
    return m_model.LoadFromConfig(dynamic_cast<CNetWareConfig*>(pConfig), nPortIndex);
}

void CNetWarePage::InitControls() {
    m_model.InitControls();
}

void CNetWarePage::UpdateControls() {
    if (!IsCreated()) return;
    m_model.UpdateControls();
    PushControls();
}

BOOL CNetWarePage::OnSetActive() {
    CNetWareConfigPage::OnSetActive();
    RunModel([this] { m_model.OnSetActive(); });
    return TRUE;
}

// PushControls runs after the check, whatever its outcome, so the controls show the model's values
// even when leaving is refused.
BOOL CNetWarePage::OnKillActive() {
    if (!CNetWareConfigPage::OnKillActive()) return FALSE;
    PullControls();
    const CPageCheck check = m_model.OnKillActive();
    PushControls();
    return Refuse(check);
}

int CNetWarePage::Apply(CSnmpSession*) {
    if (IsCreated()) PullControls();
    return m_model.Apply();
}

bool CNetWarePage::HasChanges() {
    if (!HasUserInput()) return false;
    if (IsCreated()) PullControls();
    return m_model.HasChanges();
}

// A refused check is still shown to the user, but the input is discarded in every case.
void CNetWarePage::OnPortChanged() {
    CPageCheck check;
    RunModel([&] { check = m_model.OnPortChanged(); });
    Refuse(check);
    DiscardInput();  // another port's settings shown: nothing changed
}

// The controls are pulled before the dialog so it is filled from current values. The input is kept
// only when TakeAdvanced reports a change.
void CNetWarePage::OnAdvanced() {
    PullControls();
    if (!m_model.m_pConfig) return;
    CAdvNetWareDlg dlg(this);
    m_model.FillAdvanced(dlg.Model());
    bool changed = false;
    if (dlg.DoModal() == IDOK) RunModel([&] { changed = m_model.TakeAdvanced(dlg.Model()); });
    if (!changed) DiscardInput();
}

// The dialog is seeded with the current port and both queue names. A refusal from
// CanSelectFontQueues or a cancelled dialog discards the input.
void CNetWarePage::OnSelectFontQueues() {
    PullControls();
    if (!m_model.CanSelectFontQueues()) {
        DiscardInput();
        return;
    }
    CFontDownloadQueuesDlg dlg(m_model.m_pConfig, m_model.m_nPort, m_model.m_strPclQueue,
                               m_model.m_strPostScriptQueue, this);
    if (dlg.DoModal() != IDOK) {
        DiscardInput();
        return;
    }
    RunModel([&] { m_model.TakeFontQueues(dlg.Model().m_strPcl, dlg.Model().m_strPostScript); });
}
