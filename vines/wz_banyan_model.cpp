/*
 * Holds the wizard Banyan page's state apart from its widgets. LoadFromDevice reads the port and
 * service counts and the user name, then loads the VINES client. InitDialog turns the service rows
 * into m_names and m_ports, one entry per row, and m_items, the rows shown as list items. Adding,
 * editing and removing change those vectors and set m_bChanged, as browsing and typing a password
 * do. OnSetActive and OnWizardNext check the session and the name through the client, and Apply
 * writes the user name, password and every row only when m_bChanged is set.
 */
#include "vines/wz_banyan_model.h"

#include <cstdio>

#include "platform/core/text_codec.h"
#include "platform/ui/windows/msgbox.h"
#include "res/string_ids_vines.h"
#include "res/string_table.h"

namespace {

// A missing string gives an empty text.
std::string Text(UINT id) {
    return LoadString(id).value_or(std::string());
}

}  // namespace

CWzBanyanModel::CWzBanyanModel() {
    for (int id : {IDC_INTRO, IDC_STATUS, IDC_USER_LABEL, IDC_PASSWORD_LABEL, IDC_CONFIRM_LABEL})
        m_ctl.Add(id, CtlKind::Static);
    for (int id : {IDC_USER_NAME, IDC_PASSWORD, IDC_CONFIRM}) m_ctl.Add(id, CtlKind::Edit);
    m_ctl.MarkName(IDC_USER_NAME);
    for (int id : {IDC_BROWSE, IDC_ADD, IDC_EDIT, IDC_REMOVE}) m_ctl.Add(id, CtlKind::Button);
    m_ctl.Add(IDC_SERVICES, CtlKind::List);
    // Only the password and confirm edits get a length limit.
    m_ctl.SetLimit(IDC_PASSWORD, kMaxPassword);
    m_ctl.SetLimit(IDC_CONFIRM, kMaxPassword);
}

// m_bChanged is cleared first; the reads stop at the first nonzero code, which is returned before
// the password flag is reset or the library loaded.
int CWzBanyanModel::LoadFromDevice(CSnmpSession& session) {
    m_bChanged = 0;
    int rc = m_group.Refresh(session);
    if (rc == 0) rc = m_group.GetPortCount(m_nPortCount);
    if (rc == 0) rc = m_group.GetServiceCount(m_nServiceCount);
    if (rc == 0) rc = m_group.GetUserName(m_strUserName);
    if (rc != 0) return rc;
    m_bPasswordChanged = 0;
    // This result decides whether OnSetActive and OnWizardNext use the client.
    m_bVinesAvailable = m_client.LoadApi();
    return 0;
}

std::string CWzBanyanModel::GetItemPortText(int item) const {
    char text[64];
    std::snprintf(text, sizeof text, Text(IDS_VINES_PORT_FORMAT).c_str(), GetRowPort(item));
    return text;
}

// Every row starts with an empty name and port 1; a row becomes a list item only if its name and
// port both read without error and the name is not empty. With 4 rows where only rows 1 and 3 hold
// names, m_items is {1, 3} and rows 0 and 2 are free for AddService.
void CWzBanyanModel::InitDialog() {
    m_names.assign(static_cast<size_t>(m_nServiceCount), std::string());
    m_ports.assign(static_cast<size_t>(m_nServiceCount), 1);
    m_items.clear();
    for (int r = 0; r < m_nServiceCount; ++r) {
        std::string name;
        int port = 0;
        if (m_group.GetServiceName(r, name) == 0 && !name.empty() &&
            m_group.GetServicePort(r, port) == 0) {
            m_names[r] = name;
            m_ports[r] = static_cast<DWORD>(port);
            m_items.push_back(r);
        }
    }
    m_ctl.SetOutside(IDC_USER_NAME, m_strUserName);
    UpdateButtons();
    // The confirm pair stays disabled until the password is edited.
    if (!m_bPasswordChanged) {
        m_ctl.Enable(IDC_CONFIRM_LABEL, false);
        m_ctl.Enable(IDC_CONFIRM, false);
    }
    // While nothing has changed the browse button gets focus.
    m_nFocus = m_bChanged ? 0 : IDC_BROWSE;
}

void CWzBanyanModel::UpdateButtons() {
    // Edit and Remove need at least one item; Add needs a free row.
    m_ctl.Enable(IDC_EDIT, !m_items.empty());
    m_ctl.Enable(IDC_REMOVE, !m_items.empty());
    m_ctl.Enable(IDC_ADD, CanAdd());
}

// The string's format gets only the client's last error code.
std::string CWzBanyanModel::WithError(UINT id) const {
    char text[512];
    std::snprintf(text, sizeof text, Text(id).c_str(),
                  static_cast<unsigned>(m_client.GetLastError()));
    return text;
}

int CWzBanyanModel::AskWithName(UINT id, const std::string& name, UINT type) {
    char text[512];
    std::snprintf(text, sizeof text, Text(id).c_str(), name.c_str(),
                  static_cast<unsigned>(m_client.GetLastError()));
    return AfxMessageBoxText(id, text, type);
}

// Covers every input control, leaving the intro and status texts untouched.
void CWzBanyanModel::EnableEntries(bool enabled) {
    for (int id : {IDC_USER_LABEL, IDC_USER_NAME, IDC_BROWSE, IDC_PASSWORD_LABEL, IDC_PASSWORD,
                   IDC_CONFIRM_LABEL, IDC_CONFIRM, IDC_SERVICES, IDC_ADD, IDC_EDIT, IDC_REMOVE})
        m_ctl.Enable(id, enabled);
}

// Any failed check leaves the page read-only; a missing library or login writes the reason and
// error code into the status text, while missing rights are shown in a box.
void CWzBanyanModel::OnSetActive() {
    m_nFocus = 0;
    bool readOnly = true;
    if (!m_bVinesAvailable) {
        m_ctl.SetText(IDC_STATUS,
                      Text(IDS_VINES_ERROR_PREFIX) + WithError(IDS_VINES_CANNOT_INITIALIZE));
    } else if (!m_client.StartSession()) {
        m_ctl.SetText(IDC_STATUS,
                      Text(IDS_VINES_ERROR_PREFIX) + WithError(IDS_VINES_NOT_LOGGED_IN));
    } else if (!m_client.HasAdminRights(m_ctl.Outside(IDC_USER_NAME))) {
        AskWithName(IDS_VINES_NOT_AUTHORIZED, m_ctl.Text(IDC_USER_NAME),
                    MB_OK | MB_ICONEXCLAMATION);
    } else {
        readOnly = false;
    }
    if (readOnly) {
        EnableEntries(false);
        // Nothing can be checked or written from here: Next must not ask again.
        m_bChanged = 0;
    } else {
        EnableEntries(true);
        // Runs after enabling everything so Edit, Remove and Add follow the list again.
        UpdateButtons();
        if (!m_bPasswordChanged) {
            m_ctl.Enable(IDC_CONFIRM_LABEL, false);
            m_ctl.Enable(IDC_CONFIRM, false);
        }
    }
}

void CWzBanyanModel::OnBrowse() {
    // The page counts as changed even when the browse is canceled.
    m_bChanged = 1;
    std::string name;
    if (m_client.BrowseUserName(name)) m_ctl.SetOutside(IDC_USER_NAME, name);
}

void CWzBanyanModel::OnPasswordChange() {
    m_bChanged = 1;
    m_bPasswordChanged = 1;
    m_ctl.Enable(IDC_CONFIRM_LABEL, true);
    m_ctl.Enable(IDC_CONFIRM, true);
}

// The first row with an empty name is taken, so a removed row is reused, and the new item goes to
// the end of the list. With items {1, 3} and row 0 free, the service goes into row 0, the items
// become {1, 3, 0} and 2 is returned.
int CWzBanyanModel::AddService(const std::string& name, int port) {
    if (!CanAdd()) return -1;
    for (int r = 0; r < m_nServiceCount; ++r) {
        if (!m_names[r].empty()) continue;
        m_names[r] = name;
        m_ports[r] = static_cast<DWORD>(port);
        m_items.push_back(r);
        m_bChanged = 1;
        UpdateButtons();
        return GetItemCount() - 1;
    }
    return -1;
}

// The item keeps its place in the list and its row.
void CWzBanyanModel::EditService(int item, const std::string& name, int port) {
    if (item < 0 || item >= GetItemCount()) return;
    m_names[m_items[item]] = name;
    m_ports[m_items[item]] = static_cast<DWORD>(port);
    m_bChanged = 1;
    UpdateButtons();
}

// The row goes back to an empty name and port 1, as InitDialog leaves a free row, and Apply writes
// it that way.
void CWzBanyanModel::RemoveService(int item) {
    if (item < 0 || item >= GetItemCount()) return;
    const int row = m_items[item];
    m_names[row].clear();
    m_ports[row] = 1;
    m_items.erase(m_items.begin() + item);
    m_bChanged = 1;
    UpdateButtons();
}

// Without the library or with nothing changed, Next goes on unchecked.
int CWzBanyanModel::OnWizardNext() {
    m_nFocus = 0;
    if (!m_bVinesAvailable || !m_bChanged) return 0;
    // The client gets the name's bytes, the messages its text.
    const std::string user = m_ctl.Text(IDC_USER_NAME);
    const std::string userBytes = m_ctl.Outside(IDC_USER_NAME);
    if (m_bPasswordChanged && m_ctl.Text(IDC_PASSWORD) != m_ctl.Text(IDC_CONFIRM)) {
        // Yes goes back to the password; No drops the new password and continues with the other
        // checks.
        if (AfxMessageBox(IDS_VINES_PASSWORDS_DIFFER, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            m_nFocus = IDC_PASSWORD;
            return -1;
        }
        m_bPasswordChanged = 0;
        AfxMessageBox(IDS_VINES_PASSWORD_NOT_SET, MB_OK | MB_ICONINFORMATION);
    }
    if (m_bPasswordChanged) {
        std::string name = userBytes;
        // A wrong password blocks only when the user chooses to go back.
        if (!m_client.VerifyPassword(name, m_ctl.Text(IDC_PASSWORD)) &&
            AskWithName(IDS_VINES_WRONG_PASSWORD, user, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            m_nFocus = IDC_USER_NAME;
            return -1;
        }
    }
    std::string canonical = userBytes;
    // An unknown name blocks only on Yes; a known name without admin rights always blocks.
    if (!m_client.FormatName(canonical)) {
        if (AskWithName(IDS_VINES_NO_SUCH_NAME, user, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            m_nFocus = IDC_USER_NAME;
            return -1;
        }
    } else if (!m_client.HasAdminRights(userBytes)) {
        AskWithName(IDS_VINES_NOT_AUTHORIZED, user, MB_OK | MB_ICONEXCLAMATION);
        m_nFocus = IDC_USER_NAME;
        return -1;
    }
    return 0;
}

std::string CWzBanyanModel::GetChangeSummary() const {
    std::string text = "\r\n=============================\r\nBanyan VINES:";
    if (!m_bChanged) return text + "  No Changes Detected";
    text += "\r\nBanyan User Name: ";
    text += m_ctl.Text(IDC_USER_NAME);
    if (m_bPasswordChanged) text += "\r\nPassword: Has been modified";
    // Each filled row gives a port line and a tab-indented name converted to UTF-8, in row order
    // rather than list order.
    for (int r = 0; r < m_nServiceCount; ++r) {
        if (m_names[r].empty()) continue;
        char line[64];
        std::snprintf(line, sizeof line, "\r\nPrint Service assigned to port %lu:",
                      static_cast<unsigned long>(m_ports[r]));
        text += line;
        text += "\r\n\t";
        text += textcodec::OutsideToUtf8(m_names[r]);
    }
    return text;
}

// Each setter's nonzero code stops the write and is returned; every row, filled or free, is set
// before SetModified runs and its result is returned.
int CWzBanyanModel::Apply(CSnmpSession& session) {
    if (!m_bChanged) return 0;
    int rc = m_group.SetUserName(m_ctl.Outside(IDC_USER_NAME));
    if (rc != 0) return rc;
    if (m_bPasswordChanged) {
        rc = m_group.SetPassword(m_ctl.Text(IDC_PASSWORD));
        if (rc != 0) return rc;
    }
    for (int r = 0; r < m_nServiceCount; ++r) {
        rc = m_group.SetServiceName(r, m_names[r]);
        if (rc == 0) rc = m_group.SetServicePort(r, static_cast<int>(m_ports[r]));
        if (rc != 0) return rc;
    }
    return m_group.SetModified(session);
}
