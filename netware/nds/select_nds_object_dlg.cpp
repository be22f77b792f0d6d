/*
 * Shows a CSelectNdsObjectModel as two single-select report lists, one for objects and one for
 * contexts, with filter edits and read-only fields for the current context and the selected
 * object. Clicks, keyboard selection, double clicks and Enter go to ClickObject or
 * DoubleClickContext, which tell the model and then redraw. ShowModel reads every list and field
 * back from the model, so each model change is followed by it or by the narrower update in
 * ClickObject. OnInitDialog sets up the columns and images before the first ShowModel fills rows.
 */
#include "netware/nds/select_nds_object_dlg.h"

#include <QLineEdit>

#include "netware/nds/change_context_dlg.h"
#include "netware/nds/nds_images.h"
#include "platform/core/message_queue.h"
#include "platform/ui/controls/list_ctrl.h"
#include "platform/ui/windows/dialog_layout.h"

namespace {
constexpr int kListHeightDlu = 70;
}

CSelectNdsObjectDlg::CSelectNdsObjectDlg(int kind, const std::string& startContext,
                                         const std::string& tree, CWnd* pParent)
    : CDialog(CSelectNdsObjectModel::IDD, pParent), m_model(kind, startContext, tree) {
    MapNotify(NM_DBLCLK, IDC_CONTEXTS,
              [this](NMHDR*, LRESULT*) { DoubleClickContext(Selected(m_pContexts)); });
    MapNotify(NM_CLICK, IDC_OBJECTS,
              [this](NMHDR*, LRESULT*) { ClickObject(Selected(m_pObjects)); });
    // A row selected from the keyboard is chosen as a click chooses it.
    MapNotify(LVN_ITEMCHANGED, IDC_OBJECTS, [this](NMHDR* hdr, LRESULT*) {
        auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
        // Only a change that newly sets the selected bit counts: an old state of 0 with a new
        // state of selected chooses the row, while a row that stays selected does nothing.
        if ((nm->uNewState & ~nm->uOldState) & LVIS_SELECTED) ClickObject(nm->iItem);
    });
    auto chooseAndOk = [this](NMHDR*, LRESULT*) {
        ClickObject(Selected(m_pObjects));
        // OK is posted rather than sent, so it is handled after this notification returns and goes
        // through OnOK; nothing is posted while the model keeps OK disabled.
        if (m_model.OkEnabled()) PostMessage(GetSafeHwnd(), WM_COMMAND, IDOK, 0);
    };
    MapNotify(NM_DBLCLK, IDC_OBJECTS, chooseAndOk);
    // Enter does what the double click does, and OK is not pressed as well.
    MapNotify(NM_RETURN, IDC_OBJECTS, [chooseAndOk](NMHDR* hdr, LRESULT* result) {
        chooseAndOk(hdr, result);
        *result = TRUE;
    });
    MapNotify(NM_RETURN, IDC_CONTEXTS, [this](NMHDR*, LRESULT* result) {
        DoubleClickContext(Selected(m_pContexts));
        *result = TRUE;
    });
    MapCommand(IDC_CHANGE_CONTEXT, [this] { OnChangeContext(); });
    // Filters apply when the edit loses focus, not on each keystroke.
    MapControl(EN_KILLFOCUS, IDC_OBJECT_FILTER, [this] { OnFilter(IDC_OBJECT_FILTER); });
    MapControl(EN_KILLFOCUS, IDC_CONTEXT_FILTER, [this] { OnFilter(IDC_CONTEXT_FILTER); });
}

void CSelectNdsObjectDlg::BuildTemplate() {
    CDialogRows rows(*this);
    auto addList = [&](int id, const std::string& label, int labelId, bool above) {
        auto list = std::make_unique<CListCtrl>();
        // The raw pointer is kept because rows takes ownership of the list.
        CListCtrl* raw = list.get();
        QWidget* w = list->Create(
            LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER, GetWidget(), id);
        // The height is fixed in dialog units, so it follows the dialog font.
        w->setMinimumHeight(DluToPixelsY(kListHeightDlu));
        if (above)
            rows.AddRowAbove(std::move(list), id, label, w, labelId);
        else
            rows.AddRow(std::move(list), id, label, w, labelId);
        return raw;
    };
    // "&Select Print Server:" names the object list, whose mnemonic it is.
    m_pObjects = addList(IDC_OBJECTS, m_model.Label(), IDC_LABEL, true);
    rows.AddEdit(IDC_OBJECT_FILTER, "Object &Filter:");
    m_pContexts = addList(IDC_CONTEXTS, "Con&texts:", -1, false);
    rows.AddEdit(IDC_CONTEXT_FILTER, "Context F&ilter:");
    rows.AddEdit(IDC_CONTEXT, "Current Context:")->setReadOnly(true);
    rows.AddEdit(IDC_SELECTED, "Selected Object:")->setReadOnly(true);
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDC_CHANGE_CONTEXT, "&Change Context"}});
}

BOOL CSelectNdsObjectDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_model.Title());
    // The image list is created only once for each dialog object.
    if (!m_images.IsCreated()) m_images.Create(NdsObjectImageStrip(), 16, qRgb(255, 0, 255));
    // The lists' widths are known once the window has its size.
    GetWidget()->adjustSize();
    for (CListCtrl* list : {m_pContexts, m_pObjects}) {
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        list->SetImageList(&m_images, LVSIL_SMALL);
        // Without a widget a width of 200 is assumed. A 300-pixel list starts with a 296-pixel
        // column, and no column starts below 40.
        const int width = list->GetWidget() ? list->GetWidget()->width() : 200;
        list->InsertColumn(0, "", LVCFMT_LEFT, std::max(width - 4, 40));
        // One column across the list, however wide the window opens.
        list->SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
    }
    SetDlgItemText(IDC_OBJECT_FILTER, m_model.ObjectFilter());
    SetDlgItemText(IDC_CONTEXT_FILTER, m_model.ContextFilter());
    // Start runs after the filter edits are filled from the model, and ShowModel then shows what
    // it listed.
    m_model.Start();
    ShowModel();
    CenterWindow();
    return TRUE;
}

void CSelectNdsObjectDlg::ShowModel() {
    auto fill = [](CListCtrl* list, const std::vector<CSelectNdsObjectModel::Entry>& entries) {
        list->DeleteAllItems();
        for (size_t i = 0; i < entries.size(); ++i)
            list->InsertItem(static_cast<int>(i), entries[i].text, entries[i].image);
    };
    fill(m_pObjects, m_model.Objects());
    fill(m_pContexts, m_model.Contexts());
    // The object list is disabled when the model holds only its placeholder row.
    m_pObjects->EnableWindow(m_model.ObjectsEnabled());
    EnableDlgItem(IDOK, m_model.OkEnabled());
    SetDlgItemText(IDC_CONTEXT, m_model.Context());
    SetDlgItemText(IDC_SELECTED, m_model.Selected());
}

int CSelectNdsObjectDlg::Selected(CListCtrl* list) {
    // Returns -1 when no row is selected or the list is missing; the model ignores -1.
    return list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CSelectNdsObjectDlg::ClickObject(int index) {
    m_model.OnObjectClick(index);
    // Only OK and the selected field change; the lists are not refilled on a click.
    EnableDlgItem(IDOK, m_model.OkEnabled());
    SetDlgItemText(IDC_SELECTED, m_model.Selected());
}

void CSelectNdsObjectDlg::DoubleClickContext(int index) {
    m_model.OnContextDblClk(index);
    ShowModel();
}

void CSelectNdsObjectDlg::OnChangeContext() {
    CChangeContextDlg dlg(this);
    // A cancelled Change Context leaves everything as it was.
    if (dlg.DoModal() != IDOK) return;
    m_model.ChangeContext(dlg.m_strContext);
    ShowModel();
}

void CSelectNdsObjectDlg::OnFilter(int id) {
    const std::string text = GetDlgItemText(id);
    if (id == IDC_OBJECT_FILTER) {
        // Unchanged text returns early, so leaving the edit without typing does not list again.
        if (text == m_model.ObjectFilter()) return;
        m_model.SetObjectFilter(text);
    } else {
        if (text == m_model.ContextFilter()) return;
        m_model.SetContextFilter(text);
    }
    ShowModel();
}

void CSelectNdsObjectDlg::OnOK() {
    // While nothing is selected, the model shows its message and the dialog stays open.
    if (!m_model.OnOK()) return;
    EndDialog(IDOK);
}
