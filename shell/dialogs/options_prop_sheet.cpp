/*
 * Windows for the Options sheet: a dialog that asks for one access-entry name, four property
 * pages, and the sheet that holds them. Each page builds its controls in BuildTemplate and fills
 * them from its model in OnInitDialog. In OnApply it hands control values to the models, which
 * check them and write the profile. The sheet has no Apply button. Its OK runs the pages' applies
 * inside one registry write batch. When the store refuses that batch, it puts back the settings
 * and frame callbacks the pages had already changed for the session.
 */
#include "shell/dialogs/options_prop_sheet.h"

#include <QLineEdit>

#include "access/discovery/discovery_settings.h"
#include "access/env/error_report.h"
#include "platform/core/message_queue.h"
#include "platform/registry/registry.h"
#include "platform/ui/controls/list_ctrl.h"
#include "platform/ui/windows/dialog_layout.h"
#include "platform/ui/windows/msgbox.h"
#include "res/command_ids.h"
#include "res/resource_ids.h"
#include "res/string_ids_options.h"
#include "shell/frame/shell_images.h"
#include "shell/views/shell_text.h"

namespace {

// Control ids used by BuildTemplate and the handlers; the timeout edits take theirs from
// TimeoutFields.
constexpr int kListAccess = 1007, kEditGet = 1008, kEditSet = 1009, kAdd = 1010, kDelete = 1011;
constexpr int kComboProtocol = 1089, kEditEntry = 1015, kPrompt = 1056;
constexpr int kListIcons = 1093, kCheckAppIcon = 1094;
constexpr int kNormal = 1103, kWarning = 1104, kError = 1105;
constexpr int kComboPort = 1017, kComboDoubleClick = 1069, kComboRefresh = 1070;
constexpr int kDefaults = 1054;

}  // namespace

// --- Add an Access Entry -----------------------------------------------------

CAccessEntryDlg::CAccessEntryDlg(int protocol, CWnd* pParent)
    : CDialog(IDD_ACCESS_ENTRY, pParent), m_nProtocol(protocol) {
    // Protocol 6 gets the address prompt; every other protocol gets the NetWare one.
    m_strPrompt = ShellText(protocol == 6 ? IDS_ACCESS_PROMPT_IP : IDS_ACCESS_PROMPT_NETWARE);
}

void CAccessEntryDlg::BuildTemplate() {
    SetWindowText("Add an Access Entry");
    CDialogRows rows(*this);
    rows.AddText(kPrompt, m_strPrompt);
    // The edit holds at most kAccessNameMax characters.
    rows.AddEdit(kEditEntry, "", static_cast<int>(kAccessNameMax));
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
}

BOOL CAccessEntryDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(kEditEntry, m_strEntry);
    GotoDlgCtrl(GetDlgItem(kEditEntry));
    // Returns FALSE because focus was already moved to the edit; TRUE would put it on the dialog's
    // first control instead.
    return FALSE;
}

// A refused text keeps the dialog open with the edit focused. m_strEntry is set only once the text
// passes, so GetEntry after IDOK gives checked text.
void CAccessEntryDlg::OnOK() {
    const std::string text = GetDlgItemText(kEditEntry);
    const AccessEntryCheck check = CheckAccessEntry(m_nProtocol, text);
    if (!check.ok()) {
        ReportError(check.message, check.category, 0, 0, TRUE);
        GotoDlgCtrl(GetDlgItem(kEditEntry));
        return;
    }
    m_strEntry = text;
    EndDialog(IDOK);
}

// --- Device Access -------------------------------------------------------------

CDeviceAccessPage::CDeviceAccessPage(const COptionsTargets& targets)
    : CPropertyPage(IDD_DEVICE_ACCESS_PAGE), m_targets(targets) {
    SetCaption("Device Access");
    m_nIDHelp = 39;
}

void CDeviceAccessPage::BuildTemplate() {
    CDialogRows rows(*this);
    rows.AddCombo(kComboProtocol, "&Protocol:");
    rows.AddList(kListAccess, "Access &Entries:", 70);
    rows.AddEdit(kEditGet, "&GET Community:", static_cast<int>(kCommunityMax));
    rows.AddEdit(kEditSet, "&SET Community:", static_cast<int>(kCommunityMax));
    rows.AddButtons({{kAdd, "&Add..."}, {kDelete, "&Delete"}});
    MapControl(CBN_SELCHANGE, kComboProtocol, [this] { OnProtocolChange(); });
    MapControl(LBN_SELCHANGE, kListAccess, [this] { OnSelChange(); });
    MapControl(EN_CHANGE, kEditGet, [this] { OnCommunityEdited(); });
    MapControl(EN_CHANGE, kEditSet, [this] { OnCommunityEdited(); });
    MapCommand(kAdd, [this] { OnAdd(); });
    MapCommand(kDelete, [this] { OnDelete(); });
}

BOOL CDeviceAccessPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    CComboBox* combo = GetComboBox(kComboProtocol);
    for (const auto& p : CDeviceAccessModel::Protocols(m_targets.networkFlags)) {
        const int i = combo->AddString(ShellText(p.nameId));
        combo->SetItemData(i, p.type);
    }
    // With no protocol offered, nothing is selected and no section is loaded. Add and Delete are
    // disabled, and OnApply's Save writes nothing.
    if (combo->GetCount() > 0) {
        combo->SetCurSel(0);
        OnProtocolChange();
    } else {
        EnableDlgItem(kAdd, FALSE);
        EnableDlgItem(kDelete, FALSE);
    }
    return TRUE;
}

void CDeviceAccessPage::OnProtocolChange() {
    CComboBox* combo = GetComboBox(kComboProtocol);
    const int sel = combo->GetCurSel();
    if (sel < 0) return;
    // The shown entry's edits are taken as they were typed (OnCommunityEdited).
    m_model.SelectProtocol(static_cast<DWORD>(combo->GetItemData(sel)));
    // Add and Delete are off for Serial (type 8).
    EnableDlgItem(kAdd, m_model.CanAddDelete());
    EnableDlgItem(kDelete, m_model.CanAddDelete());
    CListBox* list = GetListBox(kListAccess);
    // m_bFilling makes OnSelChange and OnCommunityEdited ignore the notifications that the refill
    // raises.
    m_bFilling = true;
    list->ResetContent();
    for (const std::string& name : m_model.EntryNames()) list->AddString(name);
    m_bFilling = false;
    // Shows the first entry; with an empty list, GetCommunities leaves both edits empty.
    ShowEntry(0);
}

void CDeviceAccessPage::ShowEntry(int index) {
    CListBox* list = GetListBox(kListAccess);
    // Without the flag, setting the GET edit would raise EN_CHANGE while the SET edit still held
    // the previous entry's text. OnCommunityEdited would then store that mix into the new entry.
    m_bFilling = true;
    list->SetCurSel(index);
    std::string get, set;
    m_model.GetCommunities(index, get, set);
    SetDlgItemText(kEditGet, get);
    SetDlgItemText(kEditSet, set);
    m_bFilling = false;
}

void CDeviceAccessPage::OnSelChange() {
    if (m_bFilling) return;
    const int sel = GetListBox(kListAccess)->GetCurSel();
    if (sel >= 0) ShowEntry(sel);
}

// Each keystroke in either edit writes both edits to the selected entry in the model. So a
// protocol switch or OK needs no read of the edits.
void CDeviceAccessPage::OnCommunityEdited() {
    if (m_bFilling) return;
    const int sel = GetListBox(kListAccess)->GetCurSel();
    if (sel < 0) return;
    m_model.SetCommunities(sel, GetDlgItemText(kEditGet), GetDlgItemText(kEditSet));
}

void CDeviceAccessPage::OnAdd() {
    if (!m_model.CanAddDelete()) return;
    CAccessEntryDlg dlg(static_cast<int>(m_model.GetType()), this);
    if (dlg.DoModal() != IDOK) return;
    // An index at or past the old count means a new name, which is appended to the list box at
    // that position. With 3 entries, a new name comes back as 3 and is added. An existing name
    // comes back as its old index and is only shown again, with its communities reset to the
    // default.
    const int before = static_cast<int>(m_model.EntryNames().size());
    const int index = m_model.Add(dlg.GetEntry());
    if (index < 0) return;
    CListBox* list = GetListBox(kListAccess);
    if (index >= before) {
        m_bFilling = true;
        list->AddString(m_model.EntryNames()[static_cast<std::size_t>(index)]);
        m_bFilling = false;
    }
    ShowEntry(index);
}

void CDeviceAccessPage::OnDelete() {
    if (!m_model.CanAddDelete()) return;
    CListBox* list = GetListBox(kListAccess);
    const int sel = list->GetCurSel();
    // Both no selection and entry 0 are refused here, just as the model refuses index 0.
    if (sel <= 0) return;
    if (::MessageBox(GetSafeHwnd(), "Do you want to delete this access entry?", "Verify Delete",
                     MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    if (!m_model.Delete(sel)) return;
    m_bFilling = true;
    list->DeleteString(sel);
    m_bFilling = false;
    // After a delete, the first entry is shown.
    ShowEntry(0);
}

BOOL CDeviceAccessPage::OnApply() {
    // Only the section shown now is saved here. Any section left earlier was saved by
    // SelectProtocol when the protocol changed.
    m_model.Save();
    return TRUE;
}

// --- Timeouts -------------------------------------------------------------------

CTimeoutPage::CTimeoutPage() : CPropertyPage(IDD_TIMEOUT_PAGE) {
    SetCaption("Timeouts");
    m_nIDHelp = 40;
}

BOOL CTimeoutPage::OnInitDialog() {
    // From the store when the page opens, not from what this window read at
    // its start.
    m_values = m_shown = StoredTimeouts();
    return CPropertyPage::OnInitDialog();
}

void CTimeoutPage::BuildTemplate() {
    CDialogRows rows(*this);
    // Six labels and six units, indexed in TimeoutFields order. An empty unit adds no parenthesis,
    // so the retries rows show just their label.
    static const char* const labels[] = {
        "SNMP &Get Timeout:",     "SNMP &Set Timeout:",      "Max SNMP Get/Set &Retries:",
        "Device &Reset Timeout:", "&Network SearchTimeout:", "&Max Search &Retries:"};
    static const char* const units[] = {"seconds/100", "seconds/100", "",
                                        "seconds",     "seconds/100", ""};
    const auto& fields = TimeoutFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto* edit = new QLineEdit;
        AddControl(fields[i].controlId, edit);
        std::string label = labels[i];
        if (*units[i]) label += std::string(" (") + units[i] + ")";
        rows.AddRow(-1, label, edit);
    }
    rows.AddButtons({{kDefaults, "Set To &Defaults"}});
    MapCommand(kDefaults, [this] { OnDefaults(); });
}

void CTimeoutPage::DoDataExchange(CDataExchange* pDX) {
    const auto& fields = TimeoutFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The range is checked only when controls are read back. A value outside [min, max] fails
        // the exchange, and the page stays open.
        DDX_Text(pDX, fields[i].controlId, m_values[i]);
        if (pDX->m_bSaveAndValidate) DDV_MinMaxInt(pDX, m_values[i], fields[i].min, fields[i].max);
    }
}

// Only the edits change. m_values takes the defaults when the page's data is next read back, so
// Cancel leaves the settings untouched.
void CTimeoutPage::OnDefaults() {
    for (const TimeoutField& f : TimeoutFields())
        SetDlgItemInt(f.controlId, static_cast<UINT>(f.defaultValue));
}

BOOL CTimeoutPage::OnApply() {
    // Passing m_shown keeps unchanged values from overwriting what another window stored after
    // this page opened.
    ApplyTimeouts(m_values, &m_shown);
    return TRUE;
}

// --- Status Icons ------------------------------------------------------------------

CIconsPage::CIconsPage(const COptionsTargets& targets)
    : CPropertyPage(IDD_ICONS_PAGE), m_targets(targets), m_model(g_dwWarningMask, g_dwErrorMask) {
    // The model's levels come from the process's masks as they stand when the sheet is built.
    SetCaption("Status Icons");
}

CIconsPage::~CIconsPage() = default;

void CIconsPage::BuildTemplate() {
    CDialogRows rows(*this);
    auto list = std::make_unique<CListCtrl>();
    // After AddControl the page's controls own the list; m_pList keeps a plain pointer to it.
    m_pList = list.get();
    QWidget* w = list->Create(LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, GetWidget());
    w->setMinimumHeight(DluToPixelsY(90));
    AddControl(kListIcons, std::move(list), w);
    rows.AddRow(-1, "", w);
    rows.AddText(-1, "*Require PJL Printer and PJL enabled on port. ");
    rows.AddButtons({{kNormal, "&Normal"}, {kWarning, "&Warning"}, {kError, "&Error"}});
    rows.AddCheck(kCheckAppIcon, "Change application icon color on Warning or Error");
    MapCommand(kNormal, [this] { SetSelectedLevel(1); });
    MapCommand(kWarning, [this] { SetSelectedLevel(2); });
    MapCommand(kError, [this] { SetSelectedLevel(3); });
    MapNotify(NM_DBLCLK, kListIcons, [this](NMHDR*, LRESULT*) { OnDoubleClick(); });
}

BOOL CIconsPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_pList->SetExtendedStyle(m_pList->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // The image list is created only once, even if the page's window is built again.
    if (!m_images.IsCreated()) m_images.Create(DeviceImageStrip(16), 16, qRgb(255, 255, 255));
    m_pList->SetImageList(&m_images, LVSIL_SMALL);
    m_pList->InsertColumn(0, ShellText(IDS_COLUMN_STATUS_VALUE), LVCFMT_LEFT, 150);
    m_pList->InsertColumn(1, ShellText(IDS_COLUMN_ERROR_LEVEL), LVCFMT_LEFT, 80);
    // Each row is inserted with its level as its image index.
    for (int i = 0; i < static_cast<int>(m_model.Rows().size()); ++i) ShowRow(i, true);
    CheckDlgButton(kCheckAppIcon, m_targets.appIcon ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CIconsPage::ShowRow(int row, bool insert) {
    const CIconsModel::Row& r = m_model.Rows()[static_cast<std::size_t>(row)];
    // Redrawing a row deletes it and inserts it again at the same position.
    if (!insert) m_pList->DeleteItem(row);
    m_pList->InsertItem(row, ShellText(r.textId), r.level);
    m_pList->SetItemText(row, 1, ShellText(r.LevelTextId()));
    m_pList->SetItemData(row, r.ItemData());
}

int CIconsPage::Selected() const {
    // Returns -1 both for no selection and before the list exists.
    return m_pList ? m_pList->GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CIconsPage::SetSelectedLevel(int level) {
    const int row = Selected();
    // Does nothing without a selection or when the row already has that level.
    if (row < 0 || !m_model.SetLevel(row, level)) return;
    ShowRow(row, false);
    m_pList->EnsureVisible(row, FALSE);
    if (level != 1)
        m_pList->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CIconsPage::OnDoubleClick() {
    const int row = Selected();
    if (row < 0) return;
    // Cycle always changes the level, so the row is redrawn and selected again every time.
    m_model.Cycle(row);
    ShowRow(row, false);
    m_pList->SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
}

BOOL CIconsPage::OnApply() {
    const BOOL appIcon = IsDlgButtonChecked(kCheckAppIcon) == BST_CHECKED;
    // The app-icon choice goes to the frame callback at once, before any store write. The sheet's
    // OK puts back the shown value if the batch is refused.
    if (m_targets.setAppIcon) m_targets.setAppIcon(appIcon);
    // ApplyIcons compares the flag against the shown one. TRUE means the masks changed, so the
    // main window is asked to refresh its list and show the new levels.
    if (ApplyIcons(m_model, appIcon, m_targets.appIcon) && m_targets.mainWnd)
        PostMessage(m_targets.mainWnd, WM_COMMAND, ID_VIEW_REFRESH_LIST, 0);
    return TRUE;
}

// --- Miscellaneous --------------------------------------------------------------------

CMiscPage::CMiscPage(const COptionsTargets& targets)
    : CPropertyPage(IDD_MISC_PAGE), m_targets(targets) {
    SetCaption("Miscellaneous");
    m_nIDHelp = 41;
}

void CMiscPage::BuildTemplate() {
    CDialogRows rows(*this);
    rows.AddCombo(kComboRefresh, "View &Refresh:");
    rows.AddCombo(kComboDoubleClick, "&Double-Click Action:");
    rows.AddCombo(kComboPort, "Discovery &Port:");
}

BOOL CMiscPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // Each combo's item data is the choice's value. The text comes from the string table unless
    // textId is 0. The selection is IndexOf's result, so an unknown value selects the first item.
    auto fill = [this](int id, const std::vector<MiscChoice>& list, int selected) {
        CComboBox* combo = GetComboBox(id);
        for (const MiscChoice& c : list) {
            const int i = combo->AddString(c.textId ? ShellText(c.textId) : c.text);
            combo->SetItemData(i, static_cast<DWORD_PTR>(c.value));
        }
        combo->SetCurSel(CMiscModel::IndexOf(list, selected));
    };
    fill(kComboPort, m_model.Ports(), m_model.SelectedPort());
    fill(kComboDoubleClick, m_model.DoubleClick(), m_model.SelectedDoubleClick());
    fill(kComboRefresh, m_model.Refresh(), m_model.SelectedRefresh());
    return TRUE;
}

BOOL CMiscPage::OnApply() {
    auto value = [this](int id) {
        CComboBox* combo = GetComboBox(id);
        const int sel = combo->GetCurSel();
        // Returns -1 when the combo has no selection.
        return sel < 0 ? -1 : static_cast<int>(combo->GetItemData(sel));
    };
    const int port = value(kComboPort), command = value(kComboDoubleClick),
              refresh = value(kComboRefresh);
    // An unselected combo falls back to the value read at start, so ApplyChanged writes nothing
    // for it. The frame callbacks below skip it too.
    m_model.ApplyChanged(port < 0 ? m_model.SelectedPort() : port,
                         command < 0 ? m_model.SelectedDoubleClick() : command,
                         refresh < 0 ? m_model.SelectedRefresh() : refresh);
    if (m_targets.setDoubleClickCommand && command >= 0)
        m_targets.setDoubleClickCommand(static_cast<UINT>(command));
    if (m_targets.setRefreshAlways && refresh >= 0) m_targets.setRefreshAlways(refresh != 0);
    return TRUE;
}

// Puts the frame back to the double-click command and refresh mode read when the page was built.
void CMiscPage::Revert() {
    if (m_targets.setDoubleClickCommand)
        m_targets.setDoubleClickCommand(static_cast<UINT>(m_model.SelectedDoubleClick()));
    if (m_targets.setRefreshAlways) m_targets.setRefreshAlways(m_model.SelectedRefresh() != 0);
}

// --- The sheet ------------------------------------------------------------------------

COptionsPropertySheet::COptionsPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage,
                                             COptionsTargets targets)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage),
      m_targets(std::move(targets)),
      m_access(m_targets),
      m_icons(m_targets),
      m_misc(m_targets) {
    // With no Apply button, the pages write only through the sheet's OK.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    AddPage(&m_access);
    AddPage(&m_timeouts);
    AddPage(&m_icons);
    AddPage(&m_misc);
}

BOOL COptionsPropertySheet::OnInitDialog() {
    return CPropertySheet::OnInitDialog();
}

void COptionsPropertySheet::OnOK() {
    CPropertyPage* active = GetActivePage();
    // The active page's data is read and range-checked first. A failure keeps the sheet open, and
    // nothing is written.
    if (active && !active->OnKillActive()) return;
    // What the pages set for the session goes back when the store refused
    // their writes: the screen shows what the next start will have.
    const std::vector<int> timeouts = CurrentTimeouts();
    const DWORD warning = g_dwWarningMask, error = g_dwErrorMask;
    BOOL applied = FALSE;
    bool saved = true;
    {
        // Not around the page checks above, whose boxes would hold the lock.
        CRegWriteBatch batch;
        // ApplyPages' result decides whether the sheet closes; the commit result decides whether
        // session values are rolled back.
        applied = ApplyPages();
        saved = batch.Commit();
    }
    if (!saved) {
        // The timeouts, masks, app icon and Miscellaneous callbacks go back to their values from
        // before OK. The list is then refreshed, so it shows the restored masks.
        RestoreTimeouts(timeouts);
        g_dwWarningMask = warning;
        g_dwErrorMask = error;
        if (m_targets.setAppIcon) m_targets.setAppIcon(m_targets.appIcon);
        // Reverts the Misc page only when its window exists.
        if (m_misc.IsCreated()) m_misc.Revert();
        if (m_targets.mainWnd) PostMessage(m_targets.mainWnd, WM_COMMAND, ID_VIEW_REFRESH_LIST, 0);
    }
    // The sheet closes whenever ApplyPages reports success, even if the commit was refused.
    if (applied) EndDialog(IDOK);
}
