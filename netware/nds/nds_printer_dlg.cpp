/*
 * Shows a CNdsPrinterModel in a dialog. Each button or list command calls one model method, and
 * then ShowModel redraws the printer field and the queue list from the model's fields. Browse and
 * New open CSelectNdsObjectDlg or the create dialogs at the model's browse context and tree, and
 * they pass the chosen full name back only on IDOK. OnInitDialog must run Start before the first
 * ShowModel, and Save runs the model's directory writes under a wait cursor.
 */
#include "netware/nds/nds_printer_dlg.h"

#include <QLineEdit>

#include "netware/nds/create_nds_object_dlg.h"
#include "netware/nds/select_nds_object_dlg.h"
#include "platform/ui/windows/dialog_layout.h"
#include "platform/ui/windows/wait_cursor.h"
#include "res/command_ids.h"

using M = CNdsPrinterModel;

void CNdsPrinterDlg::Map() {
    MapCommand(M::IDC_BROWSE_PRINTER, [this] { OnBrowsePrinter(); });
    MapCommand(M::IDC_NEW_PRINTER, [this] { OnNewPrinter(); });
    MapCommand(M::IDC_BROWSE_QUEUE, [this] { OnBrowseQueue(); });
    MapCommand(M::IDC_NEW_QUEUE, [this] { OnNewQueue(); });
    // The list's current row is copied into the model first, because OnRemove erases the row at
    // m_nSel.
    MapCommand(M::IDC_REMOVE, [this] {
        TakeSelection();
        m_model.OnRemove();
        ShowModel();
    });
    MapCommand(M::IDC_CLEAR, [this] {
        m_model.OnClear();
        ShowModel();
    });
}

void CNdsPrinterDlg::BuildTemplate() {
    std::string title = "Modify Port ";
    // Port 0 is shown as "Port 1" and port 2 as "Port 3".
    title.push_back(static_cast<char>('1' + m_model.m_nPort));
    title.append(" NDS Printer Object");
    SetWindowText(title);
    CDialogRows rows(*this);
    rows.AddEdit(M::IDC_PRINTER, "&Printer:")->setReadOnly(true);
    rows.AddButtons({{M::IDC_BROWSE_PRINTER, "..."}, {M::IDC_NEW_PRINTER, "&New"}});
    rows.AddListWithButtons(M::IDC_QUEUES, "&Queues:", 60,
                            {{M::IDC_BROWSE_QUEUE, "..."},
                             {M::IDC_NEW_QUEUE, "Ne&w"},
                             {M::IDC_REMOVE, "&Remove"},
                             {M::IDC_CLEAR, "&Clear"}});
    rows.AddButtons({{IDOK, "&Save"}, {IDCANCEL, "Cancel"}, {ID_HELP, "&Help"}});
}

BOOL CNdsPrinterDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // If Start fails, the dialog closes with IDCANCEL before anything is shown.
    if (!m_model.Start()) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    ShowModel();
    CenterWindow();
    return TRUE;
}

void CNdsPrinterDlg::ShowModel() {
    SetDlgItemText(M::IDC_PRINTER, m_model.m_strPrinter);
    CListBox* list = GetListBox(M::IDC_QUEUES);
    if (!list) return;
    // The list is rebuilt from scratch each time, so it always matches m_queues; a row is
    // highlighted only when m_nSel is not -1.
    list->ResetContent();
    for (const auto& q : m_model.m_queues) list->AddString(q);
    if (m_model.m_nSel >= 0) list->SetCurSel(m_model.m_nSel);
}

void CNdsPrinterDlg::TakeSelection() {
    // With no row selected the list gives -1, which OnRemove ignores.
    if (CListBox* list = GetListBox(M::IDC_QUEUES)) m_model.m_nSel = list->GetCurSel();
}

void CNdsPrinterDlg::OnBrowsePrinter() {
    CSelectNdsObjectDlg dlg(CSelectNdsObjectModel::kPrinter, m_model.GetBrowseContext(),
                            m_model.m_strTree, this);
    // Cancel leaves the model untouched, as in the other browse and create handlers.
    if (dlg.DoModal() != IDOK) return;
    m_model.OnPrinterChosen(dlg.GetFullName());
    ShowModel();
}

void CNdsPrinterDlg::OnNewPrinter() {
    CCreatePrinterDlg dlg(m_model.GetBrowseContext(), m_model.m_strTree, this);
    if (dlg.DoModal() != IDOK) return;
    m_model.OnPrinterCreated(dlg.GetFullName());
    ShowModel();
}

void CNdsPrinterDlg::OnBrowseQueue() {
    CSelectNdsObjectDlg dlg(CSelectNdsObjectModel::kQueue, m_model.GetBrowseContext(),
                            m_model.m_strTree, this);
    if (dlg.DoModal() != IDOK) return;
    m_model.OnQueueChosen(dlg.GetFullName());
    ShowModel();
}

void CNdsPrinterDlg::OnNewQueue() {
    CCreatePrintQueueDlg dlg(m_model.GetBrowseContext(), m_model.m_strTree, this);
    if (dlg.DoModal() != IDOK) return;
    m_model.OnQueueCreated(dlg.GetFullName());
    ShowModel();
}

void CNdsPrinterDlg::OnOK() {
    {
        // The wait cursor lasts only while the save runs, not while EndDialog closes the dialog.
        CWaitCursor wait;
        m_model.OnSave();
    }
    EndDialog(IDOK);
}
