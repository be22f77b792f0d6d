/*
 * Implements the VINES page's rules over a CPageControls table. The constructor registers the
 * user-name edit, the browse and password buttons, the port label, and each of kRows rows with a
 * name edit, a browse button and a port list. LoadFromDevice reads the group and keeps a snapshot
 * of its values. InitControls sizes the edits, fills the port lists and hides rows beyond the
 * unit's service count. UpdateControls decides through the VINES client whether the page is
 * editable, then loads names and ports. Validate runs when the page is left, CopyControls writes
 * back only when editable, and PrepareSave drops what the unit already holds.
 */
#include "vines/vines_page_model.h"

#include <cstdio>

#include "platform/ui/windows/msgbox.h"
#include "res/string_ids_vines.h"
#include "res/string_table.h"
#include "vines/street_talk_name.h"

CVinesPageModel::CVinesPageModel() {
    m_ctl.Add(IDC_USER_NAME, CtlKind::Edit);
    m_ctl.MarkName(IDC_USER_NAME);
    m_ctl.Add(IDC_BROWSE_USER, CtlKind::Button);
    m_ctl.Add(IDC_PASSWORD, CtlKind::Button);
    m_ctl.Add(IDC_PORT_LABEL, CtlKind::Static);
    for (int r = 0; r < kRows; ++r) {
        m_ctl.Add(kNameEdits[r], CtlKind::Edit);
        m_ctl.MarkName(kNameEdits[r]);
        m_ctl.Add(kBrowseButtons[r], CtlKind::Button);
        m_ctl.Add(kPortLists[r], CtlKind::Combo);
    }
}

void CVinesPageModel::InitControls() {
    m_ctl.SetLimit(IDC_USER_NAME, kMaxName);
    for (int id : kNameEdits) m_ctl.SetLimit(id, kMaxName);
    // If GetPortCount leaves ports at 0, every list is emptied and gets no items.
    int ports = 0;
    m_group.GetPortCount(ports);
    for (int id : kPortLists) {
        m_ctl.ResetItems(id);
        // Each item's text and data are both the port number, from 1 up to the unit's count; 3
        // ports give items 1, 2, 3 with data 1, 2, 3, so SelectData and ItemData work with plain
        // port numbers.
        for (int p = 1; p <= ports; ++p)
            m_ctl.AddItem(id, std::to_string(p), static_cast<DWORD_PTR>(p));
    }
    // Rows from the unit's service count up to kRows are hidden; with a count of 2, every row from
    // 2 on loses its edit, list and browse button. m_nRows bounds every later row loop.
    m_nRows = 0;
    m_group.GetServiceCount(m_nRows);
    for (int r = m_nRows; r < kRows; ++r)
        for (int id : {kNameEdits[r], kPortLists[r], kBrowseButtons[r]}) m_ctl.Show(id, false);
    // With a single port there is nothing to choose, so the label and every list are hidden;
    // CopyControls still reads their selection.
    if (ports == 1) {
        m_ctl.Show(IDC_PORT_LABEL, false);
        for (int id : kPortLists) m_ctl.Show(id, false);
    }
    // m_bLibrary decides whether UpdateControls and Validate use the client at all.
    m_bLibrary = m_client.LoadApi() != 0;
}

void CVinesPageModel::EnableAll(bool enabled) {
    for (int id : m_ctl.Ids()) m_ctl.Enable(id, enabled);
}

// The string-table text is formatted with the name and the client's last error code, falling back
// to a plain "%s %u" format when the string is missing; the box's answer is returned.
int CVinesPageModel::AskWithName(UINT id, const std::string& name, UINT type) {
    char text[512];
    std::snprintf(text, sizeof text, LoadString(id).value_or("%s %u").c_str(), name.c_str(),
                  static_cast<unsigned>(m_client.GetLastError()));
    return AfxMessageBoxText(id, text, type);
}

void CVinesPageModel::UpdateControls() {
    // Only the rights-failure branch below sets a focus.
    m_nFocus = 0;
    std::string user;
    m_group.GetUserName(user);
    m_ctl.SetOutside(IDC_USER_NAME, user);
    // Without the library the page takes free text, so all controls are enabled and every browse
    // button is hidden, since browsing needs the client.
    if (!m_bLibrary) {
        m_bEditable = 1;
        EnableAll(true);
        m_ctl.Show(IDC_BROWSE_USER, false);
        for (int id : kBrowseButtons) m_ctl.Show(id, false);
    } else if (!m_client.StartSession()) {
        char text[256];
        std::snprintf(text, sizeof text, LoadString(IDS_VINES_NOT_LOGGED_IN).value_or("%u").c_str(),
                      static_cast<unsigned>(m_client.GetLastError()));
        AfxMessageBoxText(IDS_VINES_NOT_LOGGED_IN, text, MB_OK | MB_ICONEXCLAMATION);
        m_bEditable = 0;
        EnableAll(false);
    } else if (!m_client.HasAdminRights(m_ctl.Outside(IDC_USER_NAME))) {
        AskWithName(IDS_VINES_NOT_AUTHORIZED, m_ctl.Text(IDC_USER_NAME),
                    MB_OK | MB_ICONEXCLAMATION);
        m_nFocus = IDC_USER_NAME;
        m_bEditable = 0;
        EnableAll(false);
    } else {
        m_bEditable = 1;
        EnableAll(true);
    }
    // Names and ports load in every branch, so a disabled page still shows the unit's values.
    for (int r = 0; r < m_nRows; ++r) {
        std::string name;
        int port = 0;
        m_group.GetServiceName(r, name);
        m_ctl.SetOutside(kNameEdits[r], name);
        // A free row's port 0 (or one beyond the list) selects nothing.
        m_ctl.SetSel(kPortLists[r], -1);
        // Only a port read without error is selected; port 2 selects the item whose data is 2.
        if (m_group.GetServicePort(r, port) == 0)
            m_ctl.SelectData(kPortLists[r], static_cast<DWORD_PTR>(port));
    }
}

void CVinesPageModel::OnBrowseUser() {
    std::string name;
    if (m_client.BrowseUserName(name)) m_ctl.SetOutside(IDC_USER_NAME, name);
}

// Rows outside 0 to kRows-1 are ignored; a canceled browse leaves the edit as it was.
void CVinesPageModel::OnBrowseService(int row) {
    if (row < 0 || row >= kRows) return;
    std::string name;
    if (m_client.BrowsePrintService(name)) m_ctl.SetOutside(kNameEdits[row], name);
}

// The password is only stored here; Validate checks it with the client and CopyControls hands it
// to the group.
void CVinesPageModel::SetNewPassword(const std::string& password) {
    m_strNewPassword = password;
    m_bPasswordChanged = 1;
}

// Checks run in order: user name syntax, password, whether the name exists, rights, then each
// shown service row; the first failure returns its control id. Answering No to a question lets the
// page be left anyway.
int CVinesPageModel::Validate() {
    if (!m_bLibrary || !m_bEditable) return 0;
    // The client gets the name's bytes, the messages its text; a name the
    // unit holds and the user left alone is not held to the name rule.
    const std::string user = m_ctl.Text(IDC_USER_NAME);
    const std::string userBytes = m_ctl.Outside(IDC_USER_NAME);
    const bool userKept = m_ctl.HoldsOutside(IDC_USER_NAME);
    if (!userKept && !IsValidStreetTalkName(user)) {
        AfxMessageBox(IDS_VINES_INVALID_NAME, MB_OK | MB_ICONEXCLAMATION);
        return IDC_USER_NAME;
    }
    if (m_bPasswordChanged) {
        std::string name = userBytes;
        if (!m_client.VerifyPassword(name, m_strNewPassword) &&
            AskWithName(IDS_VINES_WRONG_PASSWORD, user, MB_YESNO | MB_ICONQUESTION) == IDYES)
            return IDC_USER_NAME;
    }
    std::string canonical = userBytes;
    // An unknown name is a question, but a known name without admin rights always blocks leaving.
    if (!m_client.FormatName(canonical)) {
        if (AskWithName(IDS_VINES_NO_SUCH_NAME, user, MB_YESNO | MB_ICONQUESTION) == IDYES)
            return IDC_USER_NAME;
    } else if (!m_client.HasAdminRights(userBytes)) {
        AskWithName(IDS_VINES_NOT_AUTHORIZED, user, MB_OK | MB_ICONEXCLAMATION);
        return IDC_USER_NAME;
    }
    // Service rows get the same syntax rule and existence question, with no rights check.
    for (int r = 0; r < m_nRows; ++r) {
        const std::string service = m_ctl.Text(kNameEdits[r]);
        if (!m_ctl.HoldsOutside(kNameEdits[r]) && !IsValidStreetTalkName(service)) {
            AfxMessageBox(IDS_VINES_INVALID_NAME, MB_OK | MB_ICONEXCLAMATION);
            return kNameEdits[r];
        }
        std::string formatted = m_ctl.Outside(kNameEdits[r]);
        if (!m_client.FormatName(formatted) &&
            AskWithName(IDS_VINES_NO_SUCH_NAME, service, MB_YESNO | MB_ICONQUESTION) == IDYES)
            return kNameEdits[r];
    }
    return 0;
}

// The refresh result is returned even on failure, after the values are kept; PrepareSave uses
// these snapshots to drop unchanged values.
int CVinesPageModel::LoadFromDevice(CSnmpSession& session) {
    const int rc = m_group.Refresh(session);
    m_unitLogin.Keep(m_group);
    // Without a service table no row snapshot is kept.
    if (CMibGroup* rows = m_group.GetServiceTable()) m_unitRows.Keep(*rows);
    return rc;
}

void CVinesPageModel::CopyControls() {
    // A disabled page writes nothing, so the group keeps the values as loaded.
    if (!m_bEditable) return;
    m_group.SetUserName(m_ctl.Outside(IDC_USER_NAME));
    for (int r = 0; r < m_nRows; ++r) {
        std::string before;
        // The row's name before this write tells whether the user put a different service into it.
        m_group.GetServiceName(r, before);
        const std::string name = m_ctl.Outside(kNameEdits[r]);
        m_group.SetServiceName(r, name);
        const int list = kPortLists[r];
        int sel = m_ctl.Sel(list);
        // A service put in a row with no port chosen (a free row's port 0,
        // or one beyond the unit's) prints on port 1, the list's first entry.
        if (sel < 0 && name != before && !name.empty() && m_ctl.Count(list) > 0) sel = 0;
        // A row the user left alone keeps its port, whatever it is.
        if (sel >= 0) m_group.SetServicePort(r, static_cast<int>(m_ctl.ItemData(list, sel)));
    }
    // The password is set only after SetNewPassword; otherwise the group's password is left alone.
    if (m_bPasswordChanged) m_group.SetPassword(m_strNewPassword);
}

// Called before a save; true when, after unchanged values are dropped, a pending password or a
// modified variable in the group or its service table is left.
bool CVinesPageModel::PrepareSave() {
    m_unitLogin.DropUnchanged(m_group);
    CMibGroup* rows = m_group.GetServiceTable();
    if (rows) m_unitRows.DropUnchanged(*rows);
    const auto modified = [](const CMibGroup& g) {
        for (int i = 0; i < g.GetVariableCount(); ++i)
            if (g.IsModified(i)) return true;
        return false;
    };
    return m_group.IsPasswordPending() || modified(m_group) || (rows && modified(*rows));
}
