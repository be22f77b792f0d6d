/*
 * Runs the Customize View sheet in one of two forms. As a wizard it creates a view through the
 * Welcome, New, Filters, Columns and General pages; otherwise it is a property sheet that edits
 * the view chosen in a header combo. Every page reads and writes one CCustomizeViewModel held by
 * the sheet: OnInitDialog loads the page's part and marks it loaded, Refill paints the controls
 * from the model, Collect writes edits back, and OnKillActive validates through the model's
 * ViewCheck. Commit collects each created page before the model's OnOK; switching views collects,
 * stores, asks whether to save and refills.
 */
#include "shell/dialogs/customize_view_prop_sheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "access/discovery/print_server.h"
#include "access/discovery/search_list.h"
#include "platform/core/message_queue.h"
#include "platform/ui/controls/combo_box_ex.h"
#include "platform/ui/controls/tree_ctrl.h"
#include "platform/ui/windows/dialog_layout.h"
#include "platform/ui/windows/hooks.h"
#include "platform/ui/windows/msgbox.h"
#include "res/images.h"
#include "res/message_ids.h"
#include "res/string_ids_shell.h"
#include "res/string_table.h"
#include "shell/dialogs/dialog_tree.h"
#include "shell/dialogs/view_dialogs.h"
#include "shell/views/shell_text.h"

namespace {

// The Qt list behind a dialog item, for what the list box wrapper does not offer (fonts,
// multi-selection); null when the item is missing or is not a QListWidget.
QListWidget* ListWidget(CDialog& dlg, int id) {
    CWnd* w = dlg.GetDlgItem(id);
    return w ? qobject_cast<QListWidget*>(w->GetWidget()) : nullptr;
}

// Gives -1 both for no selection and for a missing list; the model calls receive it as it is.
int Selected(const CDialog& dlg, int id) {
    CListBox* list = dlg.GetListBox(id);
    return list ? list->GetCurSel() : -1;
}

}  // namespace

// --- Page base ----------------------------------------------------------------

CViewPageBase::CViewPageBase(UINT id, UINT caption, CCustomizeViewPropSheet& sheet)
    : CPropertyPage(id), m_sheet(sheet) {
    SetCaption(ShellText(caption));
}

CCustomizeViewModel& CViewPageBase::Model() {
    return m_sheet.GetModel();
}

// In wizard mode the Back, Next and Finish buttons come from the model by template id; pages other
// than New pass FALSE because only New has the default-settings box.
BOOL CViewPageBase::OnSetActive() {
    if (m_sheet.IsWizard())
        m_sheet.SetWizardButtons(CCustomizeViewModel::WizardButtons(GetTemplateId(), FALSE));
    return TRUE;
}

void CViewPageBase::OnHelp() {
    // A page without a topic of its own (Welcome) opens the contents.
    if (UINT context = Model().HelpContext(GetTemplateId()))
        AfxWinHelp(context);
    else
        AfxWinHelp(0, HELP_CONTENTS);
}

// --- Welcome --------------------------------------------------------------------

CViewWelcome::CViewWelcome(CCustomizeViewPropSheet& sheet)
    : CViewPageBase(IDD_VIEW_WELCOME, 3704, sheet) {}

// Picture on the left and fixed text on the right; the page keeps no state and has nothing to
// collect.
void CViewWelcome::BuildTemplate() {
    CDialogRows outer(*this);
    CDialogRows::Pair sides = outer.AddPair({});
    auto* bitmap = new QLabel;
    bitmap->setPixmap(WelcomeBitmap());
    sides.left.AddRow(3756, "", bitmap);
    CDialogRows& rows = sides.right;
    QLabel* title =
        rows.AddText(-1, "Morv Group, Inc.\nCorvane\nPrint Server Configuration Utility");
    title->setAlignment(Qt::AlignCenter);
    rows.AddText(
            -1,
            "Before using Corvane, a new network \"view\" must be created. The view's settings "
            "will "
            "determine which print servers and what data will be displayed in the main window.")
        ->setWordWrap(true);
    rows.AddText(-1,
                 "You will have the choice of selecting a default view that will be created "
                 "automatically, or creating your own customized view.")
        ->setWordWrap(true);
}

// --- New View -------------------------------------------------------------------

CViewNew::CViewNew(CCustomizeViewPropSheet& sheet) : CViewPageBase(IDD_VIEW_NEW, 3705, sheet) {}

CViewNode* CViewNew::GetNewView() const {
    return m_sheet.GetModel().GetNewView();
}

void CViewNew::BuildTemplate() {
    CDialogRows rows(*this);
    rows.AddText(
            -1,
            "Enter a descriptive name for the new view and select the protocol that will be used "
            "to locate and communicate with the print servers.")
        ->setWordWrap(true);
    rows.AddEdit(3791, "&View Name:");
    rows.AddCombo(3709, "Discovery &Protocol:");
    rows.AddText(
            -1,
            "Press Next to set customized view options or check the box to create a view with  "
            "default settings (the view settings can be modified later).")
        ->setWordWrap(true);
    rows.AddCheck(3789, "Automatically create a view with default settings.");
    // The model's buttons for this page depend on the box, so every click recomputes them.
    MapCommand(3789, [this] { Buttons(); });
}

// Protocol names are added in the model's order, so the combo index is what Protocol() hands back.
// The result is FALSE because the focus was moved to the name edit by hand.
BOOL CViewNew::OnInitDialog() {
    CViewPageBase::OnInitDialog();
    CComboBox* list = GetComboBox(3709);
    for (const ProtocolChoice& p : Model().New().GetProtocols())
        list->AddString(ShellText(p.textId));
    list->SetCurSel(0);
    GotoDlgCtrl(GetDlgItem(3791));
    return FALSE;
}

BOOL CViewNew::OnSetActive() {
    Buttons();
    return TRUE;
}

void CViewNew::Buttons() {
    m_sheet.SetWizardButtons(
        CCustomizeViewModel::WizardButtons(IDD_VIEW_NEW, IsDlgButtonChecked(3789) != 0));
}

int CViewNew::Protocol() const {
    CComboBox* list = GetComboBox(3709);
    return list ? list->GetCurSel() : -1;
}

// Next creates the view node from the name and protocol; on a failed check the page stays (-1)
// with the focus back on the name.
LRESULT CViewNew::OnWizardNext() {
    const ViewCheck check = Model().New().CreateNode(GetDlgItemText(3791), Protocol());
    if (check.ok()) return 0;
    ShowViewCheck(check);
    GotoDlgCtrl(GetDlgItem(3791));
    return -1;
}

// Finish with default settings builds the whole view in the model, then commits through the sheet
// as the last page's Finish does.
BOOL CViewNew::OnWizardFinish() {
    const ViewCheck check = Model().New().AutoFinish(GetDlgItemText(3791), Protocol());
    if (!check.ok()) {
        ShowViewCheck(check);
        GotoDlgCtrl(GetDlgItem(3791));
        return FALSE;
    }
    return m_sheet.Commit();
}

// --- Filters --------------------------------------------------------------------

CViewFilters::CViewFilters(CCustomizeViewPropSheet& sheet)
    : CViewPageBase(IDD_VIEW_FILTERS, 3702, sheet) {}

void CViewFilters::BuildTemplate() {
    CDialogRows rows(*this);
    CDialogRows search = rows.AddGroup(-1, "Search Filters");
    search.AddCheck(3735, "Search &Local Network");
    search.AddCheck(3736, "&Specify Devices/Networks");
    // COM1 to COM9 are filled in once here; Refill shows them only for a serial view, and hides
    // the two network check boxes then.
    QComboBox* ports = search.AddCombo(3797, "Select &Port to Add:", false, 3798);
    for (int i = 1; i <= 9; ++i) ports->addItem(QString("COM%1").arg(i));
    ports->setCurrentIndex(0);
    search.AddListWithButtons(3731, "", 40, {{3724, "&Add..."}, {3738, "&Delete"}});
    CDialogRows display = rows.AddGroup(-1, "Display Filters");
    display.AddCombo(3712, "Filter:");
    auto* pattern = new QLineEdit;
    m_pValues = new QListWidget;
    m_pValues->setMinimumHeight(DluToPixelsY(40));
    m_pValues->setSelectionMode(QAbstractItemView::MultiSelection);
    display.AddRow("&Value:", {{3727, pattern}, {3794, m_pValues}});
    display.AddText(3799, "")->setWordWrap(true);

    // Each check box click goes to the model at once, and the entries and the Add and Delete
    // states are then read back from it.
    MapCommand(3735, [this] {
        Model().Filters().ClickLocalNetwork(IsDlgButtonChecked(3735) != 0);
        ShowEntries();
    });
    MapCommand(3736, [this] {
        Model().Filters().ClickSpecify(IsDlgButtonChecked(3736) != 0);
        ShowEntries();
    });
    MapCommand(3724, [this] { OnAdd(); });
    MapCommand(3738, [this] { OnDelete(); });
    MapControl(CBN_SELCHANGE, 3712, [this] { OnColumnChosen(); });
}

BOOL CViewFilters::OnInitDialog() {
    CViewPageBase::OnInitDialog();
    // The page's part of the model is read when the page is created, and SetLoaded records this
    // under the page's template id.
    Model().Filters().LoadSettings();
    Model().SetLoaded(IDD_VIEW_FILTERS);
    Refill();
    return TRUE;
}

// Rebuilds every control from the model, both at creation and after the sheet switches views. Each
// filter combo item's data is its column id. A chosen column that is not in the list leaves the
// combo unselected (-1).
void CViewFilters::Refill() {
    CViewFiltersModel& f = Model().Filters();
    const BOOL serial = f.IsSerial();
    ShowDlgItem(3735, serial ? SW_HIDE : SW_SHOW);
    ShowDlgItem(3736, serial ? SW_HIDE : SW_SHOW);
    ShowDlgItem(3798, serial ? SW_SHOW : SW_HIDE);
    ShowDlgItem(3797, serial ? SW_SHOW : SW_HIDE);
    CheckDlgButton(3735, f.GetLocalNetwork() ? 1 : 0);
    CheckDlgButton(3736, f.GetSpecify() ? 1 : 0);
    EnableDlgItem(3735, f.IsLocalNetworkEnabled());
    CComboBox* columns = GetComboBox(3712);
    columns->ResetContent();
    int chosen = -1;
    for (const auto& [title, id] : f.GetFilterColumns()) {
        const int at = columns->AddString(title);
        columns->SetItemData(at, static_cast<DWORD_PTR>(id));
        if (id == f.GetChosenColumn()) chosen = at;
    }
    columns->SetCurSel(chosen);
    EnableDlgItem(3712, f.IsFilterColumnEnabled());
    ShowEntries();
    ShowValueControls();
    SetDlgItemText(3799, ShellText(f.GetNotesId()));
}

void CViewFilters::ShowEntries() {
    CViewFiltersModel& f = Model().Filters();
    CListBox* list = GetListBox(3731);
    list->ResetContent();
    for (const std::string& e : f.GetEntries()) list->AddString(e);
    EnableDlgItem(3724, f.AreEntryButtonsEnabled());
    EnableDlgItem(3738, f.AreEntryButtonsEnabled());
}

void CViewFilters::ShowValueControls() {
    CViewFiltersModel& f = Model().Filters();
    ShowDlgItem(3727, f.GetValueControl() == CViewFiltersModel::PatternEdit ? SW_SHOW : SW_HIDE);
    ShowDlgItem(3794, f.GetValueControl() == CViewFiltersModel::ValueList ? SW_SHOW : SW_HIDE);
    // The pattern is written only into the pattern edit, but the value list is cleared every time.
    // A column without values therefore leaves the list empty. GetValueSelection is indexed
    // alongside GetValues, so it needs at least as many entries.
    if (f.GetValueControl() == CViewFiltersModel::PatternEdit) SetDlgItemText(3727, f.GetPattern());
    m_pValues->clear();
    for (size_t i = 0; i < f.GetValues().size(); ++i) {
        m_pValues->addItem(QString::fromUtf8(f.GetValues()[i].c_str()));
        m_pValues->item(static_cast<int>(i))->setSelected(f.GetValueSelection()[i]);
    }
}

void CViewFilters::OnColumnChosen() {
    CComboBox* columns = GetComboBox(3712);
    const int sel = columns->GetCurSel();
    // No selection (-1) changes nothing.
    if (sel < 0) return;
    Model().Filters().ChooseColumn(static_cast<int>(columns->GetItemData(sel)));
    ShowValueControls();
    SetDlgItemText(3799, ShellText(Model().Filters().GetNotesId()));
}

// How an entry is added depends on the view's type: serial takes the chosen port name, IP one
// entry from a dialog, and NetWare several. Any other type adds nothing, though the list is still
// repainted.
void CViewFilters::OnAdd() {
    CViewFiltersModel& f = Model().Filters();
    const CViewNode* node = Model().GetSettings().GetNode();
    const DWORD type = node ? node->GetType() : 0;
    if (type == VIEW_TYPE_SERIAL) {
        f.AddEntry(GetComboBox(3797)->GetLBText(GetComboBox(3797)->GetCurSel()));
    } else if (type == VIEW_TYPE_IP) {
        CSpecifyDeviceDlg dlg(this);
        if (dlg.DoModal() == IDOK) f.AddEntry(dlg.GetEntry());
    } else if (type == VIEW_TYPE_NETWARE) {
        CSpecifyDevicesDlg dlg(this);
        if (dlg.DoModal() == IDOK) f.AddNetWareEntries(dlg.GetEntries());
    }
    ShowEntries();
}

void CViewFilters::OnDelete() {
    // The model decides whether the selected row (-1 for none) may go; its check is passed on to
    // ShowViewCheck whatever the outcome.
    const ViewCheck check = Model().Filters().DeleteEntry(Selected(*this, 3731));
    ShowViewCheck(check);
    ShowEntries();
}

// Edits reach the model only when they differ from it, so an untouched page calls neither
// EditPattern nor SelectValues.
void CViewFilters::Collect() {
    CViewFiltersModel& f = Model().Filters();
    if (f.GetValueControl() == CViewFiltersModel::PatternEdit) {
        const std::string text = GetDlgItemText(3727);
        if (text != f.GetPattern()) f.EditPattern(text);
    } else if (f.GetValueControl() == CViewFiltersModel::ValueList) {
        std::vector<bool> selected;
        for (int i = 0; i < m_pValues->count(); ++i)
            selected.push_back(m_pValues->item(i)->isSelected());
        if (selected != f.GetValueSelection()) f.SelectValues(selected);
    }
}

BOOL CViewFilters::OnKillActive() {
    Collect();
    // Leaving is refused while the model's check fails, after the check has been shown.
    const ViewCheck check = Model().Filters().CheckLeave();
    if (check.ok()) return TRUE;
    ShowViewCheck(check);
    return FALSE;
}

// The wizard's Next uses the same check: 0 moves on and -1 stays.
LRESULT CViewFilters::OnWizardNext() {
    return OnKillActive() ? 0 : -1;
}

// --- Columns --------------------------------------------------------------------

CViewColumns::CViewColumns(CCustomizeViewPropSheet& sheet)
    : CViewPageBase(IDD_VIEW_COLUMNS, 3703, sheet) {}

void CViewColumns::BuildTemplate() {
    CDialogRows rows(*this);
    CDialogRows::Pair lists = rows.AddPair({{3722, "&>>"}, {3723, "&<<"}});
    lists.left.AddListAbove(3720, "Print &Server", 50);
    lists.left.AddListAbove(3724, "&Printer*", 40);
    lists.right.AddListWithButtons(3721, "&Displayed", 94, {{3774, "Up"}, {3775, "Down"}});
    // Each list shows any column's name whole (the sort column's in bold),
    // with or without the scroll bar: every page keeps this width.
    for (int id : {3720, 3724, 3721}) {
        auto* list = qobject_cast<QListWidget*>(GetDlgItem(id)->GetWidget());
        QFont bold = list->font();
        bold.setBold(true);
        int widest = 0;
        for (int col = 0; col < kColumnCount; ++col)
            widest = std::max(widest, QFontMetrics(bold).horizontalAdvance(
                                          QString::fromStdString(CSearchList::GetColumnName(col))));
        const int scroll = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        list->setMinimumWidth(widest + 8 + 2 * list->frameWidth() + scroll);
    }
    // Icons are set by bitmap id on the four move buttons created by AddPair and
    // AddListWithButtons above, so this loop has to follow them.
    for (auto [id, bitmap] : {std::pair{3722, 3747u}, {3723, 3748u}, {3774, 3749u}, {3775, 3750u}})
        qobject_cast<QPushButton*>(GetDlgItem(id)->GetWidget())->setIcon(ButtonImage(bitmap));
    rows.AddCombo(3729, "&Sort By:");
    rows.AddCheck(3802, "Auto adjust &column width to fit data ");
    rows.AddText(-1, "*printer columns appear only when View by Printer is used.");
    MapCommand(3722, [this] { OnMoveIn(); });
    MapCommand(3723, [this] { OnMoveOut(); });
    MapCommand(3774, [this] { OnMove(-1); });
    MapCommand(3775, [this] { OnMove(1); });
    MapCommand(3802, [this] { Model().Columns().SetAutoWidths(IsDlgButtonChecked(3802) != 0); });
    // A new sort column is repainted at once so the bold mark moves to it, and the displayed list
    // keeps its selection.
    MapControl(CBN_SELCHANGE, 3729, [this] {
        CComboBox* sort = GetComboBox(3729);
        if (sort->GetCurSel() >= 0)
            Model().Columns().ChooseSort(static_cast<int>(sort->GetItemData(sort->GetCurSel())));
        Show(Selected(*this, 3721));
    });
    // Focusing one available list clears the other's selection.
    MapControl(LBN_SELCHANGE, 3720, [this] { GetListBox(3724)->SetCurSel(-1); });
    MapControl(LBN_SELCHANGE, 3724, [this] { GetListBox(3720)->SetCurSel(-1); });
}

BOOL CViewColumns::OnInitDialog() {
    CViewPageBase::OnInitDialog();
    Model().Columns().LoadSettings();
    Model().SetLoaded(IDD_VIEW_COLUMNS);
    Refill();
    return TRUE;
}

void CViewColumns::Refill() {
    Show(-1);
    // The first available server column is preselected when there is one.
    if (GetListBox(3720)->GetCount() > 0) GetListBox(3720)->SetCurSel(0);
    CheckDlgButton(3802, Model().Columns().GetAutoWidths() ? 1 : 0);
}

// Repaints the three lists and the sort combo from the model, with each item's data holding its
// column id. Only displayed columns are offered for sorting, so a sort column that is not
// displayed leaves the combo unselected. displayedSel (-1 for none) is the displayed row selected
// afterwards.
void CViewColumns::Show(int displayedSel) {
    const CViewColumnsModel& c = Model().Columns();
    auto fill = [this](int id, const std::vector<int>& columns) {
        CListBox* list = GetListBox(id);
        list->ResetContent();
        for (int col : columns)
            list->SetItemData(list->AddString(CSearchList::GetColumnName(col)),
                              static_cast<DWORD_PTR>(col));
    };
    fill(3720, c.GetServerColumns());
    fill(3724, c.GetPrinterColumns());
    fill(3721, c.GetDisplayed());
    CComboBox* sort = GetComboBox(3729);
    sort->ResetContent();
    for (int col : c.GetDisplayed()) {
        const int at = sort->AddString(CSearchList::GetColumnName(col));
        sort->SetItemData(at, static_cast<DWORD_PTR>(col));
        if (col == c.GetSortColumn()) sort->SetCurSel(at);
    }
    if (QListWidget* shown = ListWidget(*this, 3721)) {
        for (int i = 0; i < shown->count(); ++i) {
            QFont font = shown->font();
            // The bold is applied by index, so the displayed list's rows must match GetDisplayed
            // one for one, as fill makes them just above.
            font.setBold(c.GetDisplayed()[static_cast<size_t>(i)] == c.GetSortColumn());
            shown->item(i)->setFont(font);
        }
    }
    GetListBox(3721)->SetCurSel(displayedSel);
}

// MoveIn takes the selections of all three lists and sets printer when a printer column went in.
// Outside the wizard the main frame is then asked, by a posted message, to show the view by
// printer.
void CViewColumns::OnMoveIn() {
    bool printer = false;
    const ViewCheck check = Model().Columns().MoveIn(Selected(*this, 3720), Selected(*this, 3724),
                                                     Selected(*this, 3721), &printer);
    ShowViewCheck(check);
    if (check.ok() && printer && !m_sheet.IsWizard()) {
        if (HWND frame = Model().GetHost().GetMainFrame())
            PostMessage(frame, UM_SHOWBYPRINTER, 0, 0);
    }
    Show(-1);
}

void CViewColumns::OnMoveOut() {
    ShowViewCheck(Model().Columns().MoveOut(Selected(*this, 3721)));
    Show(-1);
}

void CViewColumns::OnMove(int by) {
    // by is -1 for Up and 1 for Down; the row Move returns is the one left selected.
    Show(Model().Columns().Move(Selected(*this, 3721), by));
}

// Column changes go to the model as they are made, so nothing is left to collect.
void CViewColumns::Collect() {}

// --- General --------------------------------------------------------------------

CViewGeneral::CViewGeneral(CCustomizeViewPropSheet& sheet)
    : CViewPageBase(IDD_VIEW_GENERAL, 3701, sheet) {}

void CViewGeneral::BuildTemplate() {
    CDialogRows rows(*this);
    rows.AddRow(3782, "View Protocol:", new QLabel);
    rows.AddRow(std::make_unique<CComboBoxEx>(), 3784, "View Tree &Icon:", new QComboBox);
    auto tree = std::make_unique<CTreeCtrl>();
    QWidget* w = tree->Create(TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS, GetWidget());
    w->setMinimumHeight(DluToPixelsY(60));
    rows.AddRow(std::move(tree), 3783, "View &Location:", w);
    auto* folder = new QPushButton("New &Folder...");
    AddControl(3767, folder);
    rows.AddRow(-1, "", folder);
    auto* minutes = new QLineEdit;
    minutes->setMaximumWidth(DluToPixelsX(30));
    rows.AddInline({{3790, new QCheckBox("Automatic Refresh:")},
                    {3787, minutes},
                    {-1, new QLabel("minutes")}});
    MapCommand(3767, [this] { OnNewFolder(); });
    // After each click the minutes edit is enabled from the model's answer, not from the check box
    // itself.
    MapCommand(3790, [this] {
        Model().General().SetAutoRefresh(IsDlgButtonChecked(3790) != 0);
        EnableDlgItem(3787, Model().General().IsMinutesEnabled());
    });
}

BOOL CViewGeneral::OnInitDialog() {
    CViewPageBase::OnInitDialog();
    Model().General().LoadSettings();
    Model().SetLoaded(IDD_VIEW_GENERAL);
    Refill();
    return TRUE;
}

// Reloads the image list before each fill. Collect reads a selected item's data as a CViewNode
// pointer, so the items FillPickerTree adds must carry those. select names the folder to select.
void CViewGeneral::FillFolders(const char* select) {
    auto* tree = dynamic_cast<CTreeCtrl*>(GetDlgItem(3783));
    if (!tree) return;
    LoadViewImages(m_images);
    tree->SetImageList(&m_images, TVSIL_NORMAL);
    CDialogTree adapter(*tree);
    FillPickerTree(Model().GetHost(), adapter, select, TRUE);
}

void CViewGeneral::Refill() {
    CViewGeneralModel& g = Model().General();
    SetDlgItemText(3782, ShellText(g.GetProtocolTextId()));
    auto* icons = static_cast<CComboBoxEx*>(GetComboBox(3784));
    LoadViewImages(m_images);
    icons->SetImageList(&m_images);
    icons->ResetContent();
    // Offers icons 16 to 23. Each item's data is i * 65537, which puts i in both 16-bit halves (17
    // gives 0x00110011); Collect keeps the low half.
    for (int i = 16; i <= 23; ++i) {
        const int at = icons->InsertItem(-1, "", i, i, static_cast<LPARAM>(i) * 65537);
        if (i == g.GetIcon()) icons->SetCurSel(at);
    }
    FillFolders(g.GetFolder() ? g.GetFolder()->GetName().c_str() : nullptr);
    SetDlgItemText(3787, g.GetMinutes());
    CheckDlgButton(3790, g.GetAutoRefresh() ? 1 : 0);
    EnableDlgItem(3787, g.IsMinutesEnabled());
}

void CViewGeneral::OnNewFolder() {
    // Edits are collected first because the new-folder dialog starts from the model's folder. A
    // created folder becomes the view's folder and is selected in the refilled tree.
    Collect();
    CNewFolderDlg dlg(Model().GetHost(), Model().General().GetFolder(), this);
    if (dlg.DoModal() == IDOK && dlg.GetCreated()) {
        Model().General().SetFolder(dlg.GetCreated());
        FillFolders(dlg.GetCreated()->GetName().c_str());
    }
}

void CViewGeneral::Collect() {
    CViewGeneralModel& g = Model().General();
    CComboBox* icons = GetComboBox(3784);
    // With no icon or tree item selected the model keeps its values; the minutes text reaches the
    // model only when it changed.
    if (icons && icons->GetCurSel() >= 0)
        g.SetIcon(static_cast<int>(icons->GetItemData(icons->GetCurSel()) & 0xFFFF));
    if (auto* tree = dynamic_cast<CTreeCtrl*>(GetDlgItem(3783))) {
        if (HTREEITEM item = tree->GetSelectedItem())
            g.SetFolder(reinterpret_cast<CViewNode*>(tree->GetItemData(item)));
    }
    g.SetAutoRefresh(IsDlgButtonChecked(3790) != 0);
    const std::string minutes = GetDlgItemText(3787);
    if (minutes != g.GetMinutes()) g.EditMinutes(minutes);
}

BOOL CViewGeneral::OnKillActive() {
    Collect();
    int seconds = 0;
    // The minutes are checked only while auto refresh is on, and text that ParseMinutes rejects
    // keeps the page with the focus on the edit. After that, the folder check's focus field names
    // the control to focus.
    if (Model().General().GetAutoRefresh() &&
        !CViewGeneralModel::ParseMinutes(Model().General().GetMinutes(), &seconds)) {
        AfxMessageBox("Please enter a number between 0 and 1500.", MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(3787));
        return FALSE;
    }
    const ViewCheck folder = Model().General().CheckFolder();
    if (!folder.ok()) {
        ShowViewCheck(folder);
        GotoDlgCtrl(GetDlgItem(folder.focus));
        return FALSE;
    }
    return TRUE;
}

BOOL CViewGeneral::OnWizardFinish() {
    // The && keeps Commit from running when this page's checks fail.
    return OnKillActive() && m_sheet.Commit();
}

// --- The sheet ------------------------------------------------------------------

CCustomizeViewPropSheet::CCustomizeViewPropSheet(IViewsHost& host, UINT nIDCaption, CWnd* pParent,
                                                 int mode, CViewNode* startFolder)
    : CPropertySheet(nIDCaption, pParent,
                     static_cast<UINT>(CCustomizeViewModel::StartPageOf(mode))),
      m_model(host, mode, startFolder) {
    // Only the pages the model lists for the mode are created; each is owned by its unique_ptr,
    // and the others stay null.
    if (m_model.IsWizard()) SetWizardMode();
    for (UINT page : m_model.GetPages()) {
        switch (page) {
            case IDD_VIEW_WELCOME:
                m_pWelcome = std::make_unique<CViewWelcome>(*this);
                AddPage(m_pWelcome.get());
                break;
            case IDD_VIEW_NEW:
                m_pNew = std::make_unique<CViewNew>(*this);
                AddPage(m_pNew.get());
                break;
            case IDD_VIEW_FILTERS:
                m_pFilters = std::make_unique<CViewFilters>(*this);
                AddPage(m_pFilters.get());
                break;
            case IDD_VIEW_COLUMNS:
                m_pColumns = std::make_unique<CViewColumns>(*this);
                AddPage(m_pColumns.get());
                break;
            case IDD_VIEW_GENERAL:
                m_pGeneral = std::make_unique<CViewGeneral>(*this);
                AddPage(m_pGeneral.get());
                break;
            default:
                break;
        }
    }
}

CCustomizeViewPropSheet::~CCustomizeViewPropSheet() {
    // Search lists the model made for itself are dropped together with the sheet.
    m_model.DropOwnSearchLists();
}

void CCustomizeViewPropSheet::BuildTemplate() {
    CPropertySheet::BuildTemplate();
    // Only the editing sheet gets the view-name header and loses Apply; the wizard keeps the base
    // template.
    if (m_model.IsWizard()) return;
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    QWidget* header = GetHeaderArea();
    auto* layout = new QGridLayout(header);
    auto* label = new QLabel("View Name:", header);
    auto* combo = new QComboBox(header);
    layout->addWidget(label, 0, 0);
    layout->addWidget(combo, 0, 1);
    AddControl(IDC_VIEW_NAME_COMBO, combo);
    MapControl(CBN_SELCHANGE, IDC_VIEW_NAME_COMBO, [this] { OnViewChosen(); });
}

BOOL CCustomizeViewPropSheet::OnInitDialog() {
    const BOOL result = CPropertySheet::OnInitDialog();
    if (!m_model.IsWizard()) {
        ShowDlgItem(ID_APPLY_NOW, SW_HIDE);
        if (QWidget* header = GetHeaderArea()) header->show();
        CComboBox* combo = GetComboBox(IDC_VIEW_NAME_COMBO);
        // Each combo item's data is the view's pointer, read back by OnViewChosen; the edited view
        // is the one selected.
        for (CViewNode* view : m_model.GetViews()) {
            const int at = combo->AddString(view->GetName());
            combo->SetItemData(at, reinterpret_cast<DWORD_PTR>(view));
            if (view == m_model.GetEditedView()) combo->SetCurSel(at);
        }
    }
    return result;
}

BOOL CCustomizeViewPropSheet::Commit() {
    // Pages never opened have nothing to collect and are skipped. A failed OnOK returns FALSE and
    // keeps the sheet open, unless the view is gone.
    for (CViewPageBase* page : {static_cast<CViewPageBase*>(m_pFilters.get()),
                                static_cast<CViewPageBase*>(m_pColumns.get()),
                                static_cast<CViewPageBase*>(m_pGeneral.get())})
        if (page && page->IsCreated()) page->Collect();
    if (m_model.OnOK()) return TRUE;
    if (m_model.IsViewGone()) {
        // Nothing of it can be saved: told, and the sheet ends.
        AfxMessageBoxText(
            IDS_STORE_VIEW_GONE,
            FormatText(ShellText(IDS_STORE_VIEW_GONE), {m_model.GetSettings().GetName()}),
            MB_OK | MB_ICONEXCLAMATION);
        EndDialog(IDCANCEL);
    }
    return FALSE;
}

void CCustomizeViewPropSheet::OnOK() {
    // Does nothing in the wizard, where Finish commits. The active page is validated first. The
    // General page is validated again when it was created but is not active, because its minutes
    // and folder checks otherwise run only when it is left.
    if (IsWizard()) return;
    CPropertyPage* active = GetActivePage();
    if (active && !active->OnKillActive()) return;
    if (m_pGeneral && m_pGeneral->IsCreated() && active != m_pGeneral.get() &&
        !m_pGeneral->OnKillActive())
        return;
    if (!Commit()) return;
    EndDialog(IDOK);
}

void CCustomizeViewPropSheet::OnViewChosen() {
    CComboBox* combo = GetComboBox(IDC_VIEW_NAME_COMBO);
    const int sel = combo->GetCurSel();
    if (sel < 0) return;
    auto* view = reinterpret_cast<CViewNode*>(combo->GetItemData(sel));
    // Choosing the view already edited does nothing. Otherwise pending edits are collected and
    // stored, the user is asked about saving only when something was modified, and once the model
    // switches every created page is refilled.
    if (view == m_model.GetEditedView()) return;
    for (CViewPageBase* page : {static_cast<CViewPageBase*>(m_pFilters.get()),
                                static_cast<CViewPageBase*>(m_pColumns.get()),
                                static_cast<CViewPageBase*>(m_pGeneral.get())})
        if (page && page->IsCreated()) page->Collect();
    m_model.StoreLoadedPages();
    BOOL save = FALSE;
    if (m_model.IsModified()) {
        save = AfxMessageBoxText(5519, ShellText(5519), MB_YESNO | MB_ICONQUESTION,
                                 ShellText(5520)) == IDYES;
    }
    m_model.SwitchTo(view, save);
    for (CViewPageBase* page : {static_cast<CViewPageBase*>(m_pFilters.get()),
                                static_cast<CViewPageBase*>(m_pColumns.get()),
                                static_cast<CViewPageBase*>(m_pGeneral.get())})
        if (page && page->IsCreated()) page->Refill();
}

// Shows the sheet modally, then reads the result, the created and edited views and the
// search-modified flag from it after it closes.
CustomizeViewOutcome RunCustomizeViewSheet(IViewsHost& host, int mode, CViewNode* startFolder,
                                           CWnd* parent) {
    CCustomizeViewPropSheet sheet(host, 3700, parent, mode, startFolder);
    CustomizeViewOutcome outcome;
    outcome.result = sheet.DoModal();
    outcome.created = sheet.GetNewView();
    outcome.edited = sheet.GetEditedView();
    outcome.searchModified = sheet.IsSearchModified();
    return outcome;
}
