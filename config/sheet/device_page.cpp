/*
 * Moves a page's CPageControls record to and from the dialog's widgets, and shows a model check's
 * refusal. CDevicePage joins these into the page's life: OnInitDialog pushes the record once, each
 * handler runs pull, model step, push through RunModel, and Apply pulls before writing the groups.
 * A filling counter is raised while the program pushes, so the change notifications caused by
 * those writes are not counted as user input. A handling depth saves the input flag from before
 * the outermost command, so DiscardInput can take back a command that changed nothing.
 */
#include "config/sheet/device_page.h"

#include <cstdio>
#include <type_traits>

#include "access/session/snmp_session.h"
#include "platform/ui/controls/check_list_box.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/ip_address_ctrl.h"
#include "platform/ui/controls/tree_ctrl.h"
#include "platform/ui/windows/msgbox.h"

namespace {

bool ParseDotted(const std::string& text, BYTE f[4]) {
    unsigned a = 0, b = 0, c = 0, d = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) != 4) return false;
    if (a > 255 || b > 255 || c > 255 || d > 255) return false;
    f[0] = static_cast<BYTE>(a);
    f[1] = static_cast<BYTE>(b);
    f[2] = static_cast<BYTE>(c);
    f[3] = static_cast<BYTE>(d);
    return true;
}

// Returns "" for a blank control, else the four fields in dotted form. *fields gets GetAddress's
// result, which PullOne stores in the record's check field to match the 0 or 4 that SetIp writes.
std::string IpText(const CIPAddressCtrl& ip, int* fields) {
    BYTE f[4] = {};
    *fields = ip.GetAddress(f[0], f[1], f[2], f[3]);
    if (ip.IsBlank()) return {};
    char buf[20];
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", f[0], f[1], f[2], f[3]);
    return buf;
}

// Equal means the same count and, at each index, the same item data and text. Order matters, so a
// re-sorted list is not equal.
template <class List>
bool SameItems(const List& l, const std::vector<CListEntry>& items) {
    if (l.GetCount() != static_cast<int>(items.size())) return false;
    for (int i = 0; i < l.GetCount(); ++i) {
        if (l.GetItemData(i) != items[i].data) return false;
        std::string t;
        if constexpr (std::is_same_v<List, CComboBox>)
            t = l.GetLBText(i);
        else
            t = l.GetText(i);
        if (t != items[i].text) return false;
    }
    return true;
}

template <class List>
void FillItems(List& l, const std::vector<CListEntry>& items) {
    // Leaves an identical list alone rather than emptying and refilling it on every push.
    if (SameItems(l, items)) return;
    l.SetSorted(false);  // the model keeps the order
    l.ResetContent();
    for (const CListEntry& e : items) {
        const int i = l.InsertString(-1, e.text);
        l.SetItemData(i, e.data);
    }
}

// Each property is written only when the widget differs from the record, so a push that changes
// nothing sends the widget nothing.
void PushOne(CWnd& w, const CControlState& c) {
    if ((w.IsWindowVisible() != FALSE) != c.visible) w.ShowWindow(c.visible ? SW_SHOW : SW_HIDE);
    if ((w.IsWindowEnabled() != FALSE) != c.enabled) w.EnableWindow(c.enabled);
    switch (c.kind) {
        case CtlKind::Static:
        case CtlKind::Button:  // a button whose text the model changes
            // An empty record text leaves the widget's own text in place, so a label needs no text
            // in the model.
            if (!c.text.empty() && w.GetWindowText() != c.text) w.SetWindowText(c.text);
            break;
        case CtlKind::Edit:
            if (auto* e = dynamic_cast<CEdit*>(&w)) e->LimitText(c.limit);
            // Writing the text raises EN_CHANGE; OnCommand drops it while a push is filling.
            if (w.GetWindowText() != c.text) w.SetWindowText(c.text);
            break;
        case CtlKind::Check:
        case CtlKind::Radio:
            if (auto* b = dynamic_cast<CButton*>(&w); b && b->GetCheck() != c.check)
                b->SetCheck(c.check);
            break;
        case CtlKind::Combo:
            if (auto* cb = dynamic_cast<CComboBox*>(&w)) {
                FillItems(*cb, c.items);
                // The selection is set after the refill, because ResetContent clears it.
                if (cb->GetCurSel() != c.sel) cb->SetCurSel(c.sel);
            }
            break;
        case CtlKind::List:
        case CtlKind::CheckList:
            if (auto* lb = dynamic_cast<CListBox*>(&w)) {
                FillItems(*lb, c.items);
                // Per-item checks and enabling apply only when the list is a check-list box; a
                // plain list takes only items and selection.
                if (auto* cl = dynamic_cast<CCheckListBox*>(lb)) {
                    for (size_t i = 0; i < c.items.size(); ++i) {
                        const int n = static_cast<int>(i);
                        if (cl->GetCheck(n) != c.items[i].check) cl->SetCheck(n, c.items[i].check);
                        if ((cl->IsEnabled(n) != FALSE) != c.items[i].enabled)
                            cl->Enable(n, c.items[i].enabled);
                    }
                }
                if (lb->GetCurSel() != c.sel) lb->SetCurSel(c.sel);
            }
            break;
        case CtlKind::IpAddress:
            if (auto* ip = dynamic_cast<CIPAddressCtrl*>(&w)) {
                int fields = 0;
                // The widget's text is compared first, so an address already shown is not
                // rewritten.
                if (IpText(*ip, &fields) == c.text) break;
                BYTE f[4];
                // An empty record text, or one that does not parse as four fields of 0-255, clears
                // the control.
                if (c.text.empty() || !ParseDotted(c.text, f))
                    ip->ClearAddress();
                else
                    ip->SetAddress(f[0], f[1], f[2], f[3]);
            }
            break;
    }
}

// Static and button states are never read back. Only an edit's text marks userChanged, and only
// when the text differs from the record.
void PullOne(const CWnd& w, CControlState& c) {
    switch (c.kind) {
        case CtlKind::Static:
        case CtlKind::Button:
            break;
        case CtlKind::Edit: {
            std::string t = w.GetWindowText();
            if (t != c.text) {
                c.text = std::move(t);
                c.userChanged = true;
            }
            break;
        }
        case CtlKind::Check:
        case CtlKind::Radio:
            if (auto* b = dynamic_cast<const CButton*>(&w)) c.check = b->GetCheck();
            break;
        case CtlKind::Combo:
            if (auto* cb = dynamic_cast<const CComboBox*>(&w)) {
                c.sel = cb->GetCurSel();
                // The text is the chosen item's text; with no valid selection it is whatever the
                // combo's edit field shows.
                c.text = c.sel >= 0 && c.sel < static_cast<int>(c.items.size())
                             ? c.items[c.sel].text
                             : w.GetWindowText();
            }
            break;
        case CtlKind::List:
        case CtlKind::CheckList:
            if (auto* lb = dynamic_cast<const CListBox*>(&w)) {
                c.sel = lb->GetCurSel();
                // The widget's checks are read for as many entries as the record holds. Any state
                // other than BST_CHECKED becomes 0.
                if (auto* cl = dynamic_cast<const CCheckListBox*>(lb))
                    for (size_t i = 0; i < c.items.size(); ++i)
                        c.items[i].check = cl->GetCheck(static_cast<int>(i)) == BST_CHECKED ? 1 : 0;
            }
            break;
        case CtlKind::IpAddress:
            if (auto* ip = dynamic_cast<const CIPAddressCtrl*>(&w)) c.text = IpText(*ip, &c.check);
            break;
    }
}

}  // namespace

// Does nothing before the dialog has a window. Controls go in the record's order, and ids with no
// matching dialog item are skipped.
void PushControlState(CDialog& dlg, const CPageControls& controls) {
    if (!dlg.GetWidget()) return;
    for (int id : controls.Ids())
        if (CWnd* w = dlg.GetDlgItem(id)) PushOne(*w, *controls.Find(id));
}

// Uses Get, not Find, because the record is written. Every id comes from the record, so nothing is
// added.
void PullControlState(const CDialog& dlg, CPageControls& controls) {
    if (!dlg.GetWidget()) return;
    for (int id : controls.Ids())
        if (CWnd* w = dlg.GetDlgItem(id)) PullOne(*w, controls.Get(id));
}

// A passing check shows nothing. A failing one shows its message, with the extra text when there
// is one, then moves focus to the failing control and selects all of an edit's text so the user
// can retype it.
void ShowPageCheck(CDialog& dlg, const CPageCheck& check) {
    if (check.ok()) return;
    if (check.text.empty())
        AfxMessageBox(check.message, MB_OK | MB_ICONEXCLAMATION);
    else
        AfxMessageBoxText(check.message, check.text, MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* w = dlg.GetDlgItem(check.focus)) {
        dlg.GotoDlgCtrl(w);
        if (auto* e = dynamic_cast<CEdit*>(w)) e->SetSel(0, -1);
    }
}

// Only a passing check closes the dialog; a failing one keeps it open with the refusal shown.
void EndDialogIfAccepted(CDialog& dlg, const CPageCheck& check) {
    if (check.ok())
        dlg.EndDialog(IDOK);
    else
        ShowPageCheck(dlg, check);
}

// --- CDevicePage ------------------------------------------------------------

CDevicePage::CDevicePage(UINT nIDTemplate, UINT nIDCaption)
    : CPropertyPage(nIDTemplate, nIDCaption) {}

// Defined here rather than in the header, so the header needs only forward declarations.
CDevicePage::~CDevicePage() = default;

// Linear search, first match wins. On a null combo or no match it returns -1 and leaves the
// selection as it was.
int CDevicePage::SelectComboItem(CComboBox* pCombo, DWORD dwData) {
    if (!pCombo) return -1;
    for (int i = 0; i < pCombo->GetCount(); ++i) {
        if (pCombo->GetItemData(i) == dwData) {
            pCombo->SetCurSel(i);
            return i;
        }
    }
    return -1;
}

// The flag is set before InitControls and UpdateControls, so Apply takes the controls from here
// on. The record is pushed last, after both have filled it. TRUE lets the base class place the
// default focus.
BOOL CDevicePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_bInitialized = 1;
    InitControls();
    UpdateControls();
    PushControls();
    return TRUE;
}

// EN_CHANGE during a fill is swallowed without the base handler, so the page's change handlers do
// not run for the program's own writes.
BOOL CDevicePage::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The program's own fills are not the user's edits.
    if (IsFilling() && HIWORD(wParam) == EN_CHANGE) return TRUE;
    // Other commands still run. Focus changes and anything arriving during a fill are handled but
    // do not count as input.
    const WORD code = HIWORD(wParam);
    return Handle(!IsFilling() && code != EN_SETFOCUS && code != EN_KILLFOCUS,
                  [&] { return CPropertyPage::OnCommand(wParam, lParam); });
}

// A null header counts as no input, and the base handler still runs.
BOOL CDevicePage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // A tree's selection or expansion (the program's or the user's) changes no value.
    const auto* h = reinterpret_cast<const NMHDR*>(lParam);
    return Handle(h && !IsFilling() && h->code != NM_SETFOCUS && h->code != NM_KILLFOCUS &&
                      h->code != TVN_SELCHANGED && h->code != TVN_ITEMEXPANDED,
                  [&] { return CPropertyPage::OnNotify(wParam, lParam, pResult); });
}

// Only the outermost call saves m_bUserInput. Example: on an untouched page the user clicks a
// button whose handler pushes and so raises nested commands. Those nested calls do not overwrite
// m_bInputBefore, which stays false, so DiscardInput returns the page to untouched.
BOOL CDevicePage::Handle(bool input, const std::function<BOOL()>& handler) {
    // What a handler may take back is the state before the outermost one:
    // its own fills and expansions notify too.
    if (m_nHandling++ == 0) m_bInputBefore = m_bUserInput;
    // The flag is only ever raised here; it is lowered only by DiscardInput.
    if (input) m_bUserInput = true;
    const BOOL result = handler();
    --m_nHandling;
    return result;
}

void CDevicePage::PushControls() {
    if (!m_pControls || !GetWidget()) return;
    // A counter, not a flag, so nested pushes keep IsFilling true until the outermost one ends.
    ++m_nFilling;
    PushControlState(*this, *m_pControls);
    --m_nFilling;
}

void CDevicePage::PullControls() {
    if (m_pControls) PullControlState(*this, *m_pControls);
}

// The order matters: the model must see the user's latest widget values before it runs, and the
// widgets must show its results afterwards.
void CDevicePage::RunModel(const std::function<void()>& step) {
    PullControls();
    step();
    PushControls();
}

// A passing check shows nothing and returns TRUE; a failing one is shown and returns FALSE.
BOOL CDevicePage::Refuse(const CPageCheck& check) {
    ShowPageCheck(*this, check);
    return check.ok();
}

// The count lets Apply write a page the user never opened, but only once a file has been loaded
// into it.
int CDevicePage::LoadFromFile(const char* file) {
    ++m_nFileLoads;
    return LoadGroupsFromFile(file);
}

// A shown page first pulls the widgets into the record, then copies the record into its groups. A
// page never shown and never loaded from a file returns 0 without using the session. A null
// session also writes nothing and returns 0.
int CDevicePage::Apply(CSnmpSession* pSession) {
    if (m_bInitialized) {
        PullControls();
        CopyControls();
    } else if (m_nFileLoads == 0) {
        return 0;
    }
    if (!pSession) return 0;
    return ApplyGroups(*pSession);
}

// The one-argument form passes an empty write-only value, which stays out of the file.
int CDevicePage::SaveToFile(const char* file) {
    return SaveGroupsToFile(file, std::string());
}

int CDevicePage::SaveToFile(const char* file, const std::string& writeOnly) {
    return SaveGroupsToFile(file, writeOnly);
}

// The base versions do nothing and return 0, so a page without file or device groups succeeds
// trivially.
int CDevicePage::LoadGroupsFromFile(const char*) {
    return 0;
}

int CDevicePage::ApplyGroups(CSnmpSession&) {
    return 0;
}

int CDevicePage::SaveGroupsToFile(const char*, const std::string&) {
    return 0;
}
