/*
 * Dialogs for the view tree and for naming devices to add: Select a View with New, Delete and
 * Rename, New Name, Create a New Folder, Specify a Device and Specify Devices/Networks. Each
 * builds its controls in BuildTemplate and fills them in OnInitDialog. Choices go to a model, and
 * the ViewCheck results that come back are shown by ShowViewCheck. View changes reach the main
 * frame only as posted messages (UM_VIEWSCHANGED, and for a new view a Refresh List command). Tree
 * item data is read back as CViewNode pointers, both for the view picker's selection and for the
 * new folder's parent.
 */
#include "shell/dialogs/view_dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "access/discovery/spx_print_server.h"
#include "access/env/error_report.h"
#include "access/env/please_wait_dlg.h"
#include "platform/core/message_queue.h"
#include "platform/ui/controls/combo_box_ex.h"
#include "platform/ui/controls/tree_ctrl.h"
#include "platform/ui/windows/dialog_layout.h"
#include "platform/ui/windows/file_dialog.h"
#include "platform/ui/windows/hooks.h"
#include "platform/ui/windows/msgbox.h"
#include "res/command_ids.h"
#include "res/message_ids.h"
#include "res/string_ids_shell.h"
#include "res/string_table.h"
#include "shell/dialogs/dialog_tree.h"
#include "shell/views/shell_text.h"

namespace {

CTreeCtrl* AddTree(CDialog& dlg, CDialogRows& rows, int id, const std::string& label,
                   CImageList& images) {
    // The raw pointer is taken before the tree is moved into its row, so it does not depend on the
    // unique_ptr afterwards; the tree is at least 80 dialog units tall.
    auto tree = std::make_unique<CTreeCtrl>();
    CTreeCtrl* result = tree.get();
    QWidget* w = tree->Create(TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS, dlg.GetWidget());
    w->setMinimumHeight(CDialog::DluToPixelsY(80));
    rows.AddRow(std::move(tree), id, label, w);
    LoadViewImages(images);
    result->SetImageList(&images, TVSIL_NORMAL);
    return result;
}

void PostToFrame(IViewsHost& host, UINT message, WPARAM wParam) {
    // Posted, not sent, so the frame handles it after this handler returns; with no main frame
    // nothing is posted.
    if (HWND frame = host.GetMainFrame()) PostMessage(frame, message, wParam, 0);
}

}  // namespace

void ShowViewCheck(const ViewCheck& check) {
    // Told means the user has already been told, so nothing is shown; Report goes through
    // ReportError with the category and detail, and any other failure gets a plain exclamation
    // box.
    if (check.ok() || check.how == ViewCheck::Told) return;
    if (check.how == ViewCheck::Report)
        ReportError(check.message, check.category, check.detail, check.detailCategory, TRUE);
    else
        AfxMessageBox(check.message, MB_OK | MB_ICONEXCLAMATION);
}

// --- Select a View ------------------------------------------------------------

CSelectViewDlg::CSelectViewDlg(IViewsHost& host, CWnd* pParent)
    : CDialog(IDD_SELECT_VIEW, pParent), m_host(host), m_model(host) {
    m_nIDHelp = 10;
}

void CSelectViewDlg::BuildTemplate() {
    SetWindowText("Select a View");
    CDialogRows rows(*this);
    m_pTree = AddTree(*this, rows, 3803, "", m_images);
    rows.AddText(3804, "");
    rows.AddButtons({{IDOK, "&Done"},
                     {3719, "&New..."},
                     {3718, "&Delete"},
                     {3800, "&Rename"},
                     {ID_HELP, "&Help"}});
    MapNotify(TVN_SELCHANGED, 3803, [this](NMHDR*, LRESULT*) { OnSelChanged(); });
    MapCommand(3719, [this] { OnNew(); });
    MapCommand(3718, [this] { OnDelete(); });
    MapCommand(3800, [this] { OnRename(); });
}

BOOL CSelectViewDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // With no name to select, Refill expands the root.
    Refill(nullptr);
    // This runs after Refill's OnSelChanged, so on open the label shows text 5500 rather than the
    // model's status.
    SetDlgItemText(3804, ShellText(5500));
    return TRUE;
}

CViewNode* CSelectViewDlg::Selection() const {
    HTREEITEM item = m_pTree->GetSelectedItem();
    // No selection gives nullptr, which the model's Select and the Delete and Rename checks
    // receive.
    return item ? reinterpret_cast<CViewNode*>(m_pTree->GetItemData(item)) : nullptr;
}

void CSelectViewDlg::Refill(const char* select) {
    CDialogTree tree(*m_pTree);
    FillPickerTree(m_host, tree, select, FALSE);
    if (!select) m_pTree->Expand(m_pTree->GetRootItem(), TVE_EXPAND);
    OnSelChanged();
}

void CSelectViewDlg::OnSelChanged() {
    const CSelectViewModel::Selection s = m_model.Select(Selection());
    // The model decides the status text and whether Delete and Rename are enabled; a status of 0
    // clears the label.
    SetDlgItemText(3804, s.status ? ShellText(s.status) : std::string());
    EnableDlgItem(3718, s.canDelete);
    EnableDlgItem(3800, s.canRename);
}

void CSelectViewDlg::OnNew() {
    // A null view leaves the dialog open; otherwise the two posts queue in this order, the
    // views-changed notice before the Refresh List command.
    if (CViewNode* view = m_host.CreateView()) {
        m_host.SelectView(view, FALSE, FALSE);
        PostToFrame(m_host, UM_VIEWSCHANGED, 0);
        PostToFrame(m_host, WM_COMMAND, ID_VIEW_REFRESH_LIST);
        EndDialog(IDOK);
    }
}

void CSelectViewDlg::OnDelete() {
    CViewNode* node = Selection();
    if (!node) {
        // The same text 5500 that the status label shows on open.
        AfxMessageBox(5500u, MB_OK);
        return;
    }
    if (AfxMessageBox(m_model.DeletePrompt(node), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // The parent's name is taken before Delete, so the refill can select the parent without
    // reading node afterwards.
    const std::string parent = node->GetParent() ? node->GetParent()->GetName() : std::string();
    if (!m_model.Delete(node)) return;
    PostToFrame(m_host, UM_VIEWSCHANGED, 0);
    Refill(parent.c_str());
}

void CSelectViewDlg::OnRename() {
    CViewNode* node = Selection();
    if (!node) {
        AfxMessageBox(5500u, MB_OK);
        return;
    }
    CNewNameDlg dlg(this);
    dlg.m_strPrompt = m_model.RenamePrompt(node);
    // Cancel or an empty name changes nothing.
    if (dlg.DoModal() != IDOK || dlg.m_strName.empty()) return;
    bool changed = false;
    const ViewCheck check = m_model.Rename(node, dlg.m_strName, &changed);
    // The check is shown first; only when Rename reports a change is the frame told, with the node
    // in WPARAM, and the tree refilled.
    ShowViewCheck(check);
    if (!changed) return;
    PostToFrame(m_host, UM_VIEWSCHANGED, reinterpret_cast<WPARAM>(node));
    Refill(nullptr);
}

// --- New Name -----------------------------------------------------------------

CNewNameDlg::CNewNameDlg(CWnd* pParent) : CDialog(IDD_NEW_NAME, pParent) {}

void CNewNameDlg::BuildTemplate() {
    SetWindowText("New Name");
    CDialogRows rows(*this);
    rows.AddText(3806, m_strPrompt);
    rows.AddEdit(3805, "");
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
}

void CNewNameDlg::DoDataExchange(CDataExchange* pDX) {
    // The prompt label goes through data exchange as well, so the m_strPrompt set before DoModal
    // is the text shown.
    DDX_Text(pDX, 3806, m_strPrompt);
    DDX_Text(pDX, 3805, m_strName);
}

// --- Create a New Folder --------------------------------------------------------

CNewFolderDlg::CNewFolderDlg(IViewsHost& host, CViewNode* parent, CWnd* pParent)
    : CDialog(IDD_NEW_FOLDER, pParent), m_host(host), m_pParentFolder(parent), m_model(host) {}

void CNewFolderDlg::BuildTemplate() {
    SetWindowText("Create a New Folder");
    CDialogRows rows(*this);
    rows.AddEdit(3770, "&Name:");
    rows.AddRow(std::make_unique<CComboBoxEx>(), 3772, "&Icon:", new QComboBox);
    m_pTree = AddTree(*this, rows, 3771, "&Parent:", m_images);
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
}

BOOL CNewFolderDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* icons = static_cast<CComboBoxEx*>(GetComboBox(3772));
    icons->SetImageList(&m_images);
    for (int icon : CNewFolderModel::Icons())
        icons->InsertItem(-1, "   ", icon, icon, static_cast<LPARAM>(icon) * 65537);
    icons->SetCurSel(0);
    CDialogTree tree(*m_pTree);
    CViewNode* root = m_host.GetManager().GetRootNode();
    // With no parent folder given, the root's name is selected; with no root, nothing is.
    CViewNode* parent = m_pParentFolder ? m_pParentFolder : root;
    FillPickerTree(m_host, tree, parent ? parent->GetName().c_str() : nullptr, TRUE);
    return TRUE;
}

void CNewFolderDlg::OnOK() {
    CComboBox* icons = GetComboBox(3772);
    // With no current item the icon is 0.
    const int icon = icons->GetCurSel() >= 0
                         ? static_cast<int>(icons->GetItemData(icons->GetCurSel()) & 0xFFFF)
                         : 0;
    HTREEITEM item = m_pTree->GetSelectedItem();
    // With no tree selection Create receives a null parent and its check decides.
    auto* parent = item ? reinterpret_cast<CViewNode*>(m_pTree->GetItemData(item)) : nullptr;
    const ViewCheck check = m_model.Create(GetDlgItemText(3770), icon, parent);
    if (!check.ok()) {
        ShowViewCheck(check);
        // On any failed check the dialog stays open with focus back on the name.
        GotoDlgCtrl(GetDlgItem(3770));
        return;
    }
    PostToFrame(m_host, UM_VIEWSCHANGED, 0);
    EndDialog(IDOK);
}

// --- Specify a Device ---------------------------------------------------------

CSpecifyDeviceDlg::CSpecifyDeviceDlg(CWnd* pParent) : CDialog(IDD_SPECIFY_DEVICE, pParent) {}

void CSpecifyDeviceDlg::BuildTemplate() {
    SetWindowText("Specify a Device");
    CDialogRows rows(*this);
    rows.AddRadio(3750, "Specific IP Address (e.g. xxx.xxx.xxx.xxx)");
    rows.AddRadio(3751, "Directed Broadcast (e.g. xxx.xxx.xxx.255)");
    rows.AddRadio(3752, "Subnet Search (e.g. xxx.xxx.xxx.*)");
    rows.AddRadio(3753, "Multicast");
    rows.AddRadio(3754, "Address List From File");
    rows.AddText(3756, "Enter an IP address:");
    rows.AddText(3757, "Time To Live (hops):");
    rows.AddText(3758, "Enter File Path:");
    rows.AddEdit(3737, "");
    auto* browse = new QPushButton("...");
    // Its place is kept while it is hidden: the dialog keeps one size for every kind.
    QSizePolicy policy = browse->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    browse->setSizePolicy(policy);
    // Registered under 3808, the id that ShowKind shows and hides and the MapCommand below uses.
    AddControl(3808, browse);
    rows.AddRow(-1, "", browse);
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
    // All five radios run ShowKind, which reads the checked one itself rather than taking the id.
    for (int id = 3750; id <= 3754; ++id) MapCommand(static_cast<UINT>(id), [this] { ShowKind(); });
    MapCommand(3808, [this] { OnBrowse(); });
}

BOOL CSpecifyDeviceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CheckRadioButton(3750, 3754, 3750);
    ShowKind();
    // The address is what the dialog is for: typing goes there at once.
    GotoDlgCtrl(GetDlgItem(3737));
    // FALSE because focus has already been placed on the address.
    return FALSE;
}

int CSpecifyDeviceDlg::Kind() const {
    const int id = GetCheckedRadioButton(3750, 3754);
    // The kind is the offset from the first radio, 0 to 4; with none checked it is 0, the specific
    // address.
    return id ? id - 3750 : 0;
}

void CSpecifyDeviceDlg::ShowKind() {
    const CSpecifyDeviceModel::KindView view = CSpecifyDeviceModel::ChooseKind(Kind());
    for (int label : {3756, 3757, 3758})
        ShowDlgItem(label, label == view.label ? SW_SHOW : SW_HIDE);
    ShowDlgItem(3808, view.browse ? SW_SHOW : SW_HIDE);
    // The edit's text is replaced by the model's text on every kind change, so typed text does not
    // carry over to another kind.
    SetDlgItemText(3737, view.text);
}

void CSpecifyDeviceDlg::OnBrowse() {
    // Two "description (*ext)|*ext" pairs joined by "|" and ended by "||", the layout CFileDialog
    // filters use.
    const std::string filter = ShellText(6050) + " (*" + ShellText(6051) + ")|*" + ShellText(6051) +
                               "|" + ShellText(6054) + " (*" + ShellText(6055) + ")|*" +
                               ShellText(6055) + "||";
    CFileDialog dlg(TRUE, {}, GetDlgItemText(3737), OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, filter,
                    this);
    dlg.SetTitle(ShellText(5518));
    // Cancel leaves the edit as it was.
    if (dlg.DoModal() == IDOK) SetDlgItemText(3737, dlg.GetPathName());
}

void CSpecifyDeviceDlg::OnOK() {
    std::string entry;
    // Build checks the text for the chosen kind and writes the entry; on failure focus returns to
    // the edit.
    const ViewCheck check = CSpecifyDeviceModel::Build(Kind(), GetDlgItemText(3737), &entry);
    if (!check.ok()) {
        ShowViewCheck(check);
        GotoDlgCtrl(GetDlgItem(3737));
        return;
    }
    // A search would read it on its worker: a FIFO there would hold it for good.
    if (const std::string problem =
            CSpecifyDeviceModel::FileProblemText(Kind(), GetDlgItemText(3737));
        !problem.empty()) {
        AfxMessageBoxText(IDS_FILE_UNREADABLE, problem, MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(3737));
        return;
    }
    // m_strEntry is set only after both checks pass.
    m_strEntry = entry;
    EndDialog(IDOK);
}

// --- Specify Devices/Networks ---------------------------------------------------

CSpecifyDevicesDlg::CSpecifyDevicesDlg(CWnd* pParent) : CDialog(IDD_SPECIFY_DEVICES, pParent) {}

void CSpecifyDevicesDlg::BuildTemplate() {
    SetWindowText("Specify Devices/Networks");
    CDialogRows rows(*this);
    rows.AddText(-1, "S/N\tName");
    QListWidget* list = rows.AddList(3745, "&Available Devices:", 100);
    // MultiSelection lets each click toggle a row without a modifier key.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    rows.AddButtons({{IDOK, "&Add"}, {3746, "Show &Names"}, {IDCANCEL, "Cancel"}});
    MapCommand(3746, [this] { OnShowNames(); });
}

BOOL CSpecifyDevicesDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The model is filled once at open; Fill lists its entries in order, so row i is entry i,
    // which OnOK relies on.
    m_model.Fill();
    Fill();
    return TRUE;
}

void CSpecifyDevicesDlg::Fill() {
    CListBox* list = GetListBox(3745);
    list->ResetContent();
    for (const auto& entry : m_model.GetEntries()) list->AddString(entry.text);
}

void CSpecifyDevicesDlg::OnShowNames() {
    CPleaseWaitDlg wait(GetSafeHwnd(), FALSE);
    // The wait window is owned by this dialog, and Begin comes before any query and End after all
    // of them.
    wait.Begin(GetSafeHwnd(), GetSafeHwnd());
    // For each serial the model asks about, a print server is queried, and the name is written
    // only when the query returns 0; the return code goes back to the model.
    m_model.ShowNames([&wait](const std::string& serial, std::string* name) {
        CSpxPrintServer unit(&wait);
        const int rc = unit.QueryBySerial(serial.c_str());
        if (rc == 0) *name = unit.GetNwName();
        return rc;
    });
    wait.End();
    // Refilling shows the fetched names and clears any selection made before.
    Fill();
}

void CSpecifyDevicesDlg::OnOK() {
    // Selection is read from the Qt widget to get row indexes; if the cast fails, the selection is
    // empty.
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(3745)->GetWidget());
    std::vector<int> selected;
    for (int i = 0; list && i < list->count(); ++i)
        if (list->item(i)->isSelected()) selected.push_back(i);
    // Add gets the selected row indexes, possibly none, and the dialog ends with OK either way.
    m_entries = m_model.Add(selected);
    EndDialog(IDOK);
}
