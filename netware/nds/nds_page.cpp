/*
 * Shows the NDS page over an NdsPageModel that holds all its values and rules. Handlers run model
 * calls through RunModel and then Show, which pushes the model's control record into the widgets.
 * HasChanges and Apply first pull the widgets back, but only when the page has been created.
 * Dialog results are copied from the dialogs' models into this model, and a cancelled or refused
 * action calls DiscardInput.
 */
#include "netware/nds/nds_page.h"

#include <QLabel>

#include "config/sheet/netware_config_base.h"
#include "netware/nds/nds_print_server_dlg.h"
#include "netware/nds/nds_printer_dlg.h"
#include "netware/netware_config.h"
#include "platform/ui/windows/dialog_layout.h"
#include "platform/ui/windows/wait_cursor.h"

using M = NdsPageModel;

CNdsPage::CNdsPage() : CNetWareConfigPage(M::IDD) {
    SetCaption("NDS");
    m_nIDHelp = M::kHelpContext;
    // The controls read and write m_model.m_ctl, which PushControls and PullControls move to and
    // from the widgets.
    BindControls(&m_model.m_ctl);
    MapControl(CBN_SELCHANGE, M::IDC_PORT, [this] { OnPortChanged(); });
    MapCommand(M::IDC_MODIFY_PRINTER, [this] { OnModifyPrinter(); });
    MapCommand(M::IDC_MODIFY_PRINT_SERVER, [this] { OnModifyPrintServer(); });
}

void CNdsPage::BuildTemplate() {
    CDialogRows rows(*this);
    CDialogRows server = rows.AddGroup(-1, "Print Server");
    server.AddRow(M::IDC_NAME, "Print Server Object:", new QLabel, M::IDC_NAME_LABEL);
    server.AddRow(M::IDC_TREE, "Tree:", new QLabel, M::IDC_TREE_LABEL);
    server.AddRow(M::IDC_SERVER, "Server:", new QLabel, M::IDC_SERVER_LABEL);
    server.AddRow(M::IDC_MODE, "NetWare Mode:", new QLabel);
    server.AddButtons({{M::IDC_MODIFY_PRINT_SERVER, "Modify Print Server Object"}});
    CDialogRows port = rows.AddGroup(-1, "Printer");
    port.AddCombo(M::IDC_PORT, "&Port:", false, M::IDC_PORT_LABEL);
    port.AddRow(M::IDC_PRINTER, "Printer Object:", new QLabel);
    port.AddList(M::IDC_QUEUES, "Queues:", 40);
    port.AddButtons({{M::IDC_MODIFY_PRINTER, m_model.m_ctl.Text(M::IDC_MODIFY_PRINTER)}});
}

int CNdsPage::LoadFromConfig(CNetWareConfigBase* pConfig, CSnmpSession*, int nPortIndex) {
    // Null when the config is not a CNetWareConfig; Load receives it as it is.
    m_pConfig = dynamic_cast<CNetWareConfig*>(pConfig);
    return m_model.Load(m_pConfig, nPortIndex);
}

void CNdsPage::Show() {
    PushControls();
    // Button texts are not part of the pushed record.
    if (GetWidget())
        SetDlgItemText(M::IDC_MODIFY_PRINTER, m_model.m_ctl.Text(M::IDC_MODIFY_PRINTER));
    // Hides the whole page when the model says so.
    if (m_model.PageHidden() && GetWidget()) GetWidget()->hide();
}

void CNdsPage::UpdateControls() {
    m_model.UpdateControls();
    Show();
}

BOOL CNdsPage::OnSetActive() {
    m_model.OnSetActive();
    Show();
    return TRUE;
}

void CNdsPage::OnPortChanged() {
    CWaitCursor wait;
    RunModel([this] { m_model.OnPortChanged(); });
    Show();
    DiscardInput();  // another port's printer shown: nothing changed
}

void CNdsPage::OnModifyPrinter() {
    if (!m_model.CanModify()) {
        DiscardInput();
        return;
    }
    CWaitCursor wait;
    // The printer dialog's model is filled field by field. On IDOK only the chosen printer and
    // number come back.
    const M::PrinterInput in = m_model.PrinterDialogInput();
    CNdsPrinterDlg dlg(this);
    CNdsPrinterModel& d = dlg.Model();
    d.m_strPrinter = in.printer;
    d.m_strTree = in.tree;
    d.m_strPrintServer = in.printServer;
    d.m_nMode = in.mode;
    d.m_nPort = in.port;
    d.m_nNumber = in.number;
    if (dlg.DoModal() != IDOK) {
        DiscardInput();
        return;
    }
    RunModel([&] { m_model.OnPrinterChosen(d.m_strPrinter, d.m_nNumber); });
    Show();
}

void CNdsPage::OnModifyPrintServer() {
    if (!m_model.CanModify()) {
        DiscardInput();
        return;
    }
    CWaitCursor wait;
    // Unlike the printer dialog, the print server dialog also gets the config itself.
    CNdsPrintServerDlg dlg(m_pConfig, this);
    CNdsPrintServerModel& d = dlg.Model();
    m_model.PrintServerDialogInput(d.m_strName, d.m_strServer, d.m_strTree);
    if (dlg.DoModal() != IDOK) {
        DiscardInput();
        return;
    }
    // The changed flag goes back with both passwords; the model decides what to do with them.
    RunModel([&] {
        m_model.OnPrintServerChosen(d.m_strName, d.m_strServer, d.m_strTree,
                                    d.m_bPasswordChanged != 0, d.m_strNewPassword,
                                    d.m_strOldPassword);
    });
    Show();
}

bool CNdsPage::HasChanges() {
    // Without user input the page reports no changes and does not read the widgets.
    if (!HasUserInput()) return false;
    if (IsInitialized()) PullControls();
    return m_model.HasChanges();
}

int CNdsPage::Apply(CSnmpSession*) {
    if (IsInitialized()) PullControls();
    // Tells the model whether the page was created, since only then were the widgets pulled.
    return m_model.Apply(IsInitialized() != 0);
}
