/*
 * Holds the print-server dialog's values and its directory logic. Start turns unset values into
 * the not-configured text, opens a context, lists the trees and the file servers of the chosen
 * tree, and appends a stored tree or server the scan missed. A tree change rescans servers and
 * drops the chosen object. OnOK either confirms unconfiguring, which empties all three values, or
 * runs Validate, which needs the object found and admin rights for the current user.
 */
#include "netware/nds/nds_print_server_model.h"

#include <algorithm>

#include "access/env/nw_binding.h"
#include "netware/netware_config.h"
#include "netware/nw_message.h"
#include "res/string_ids_nds.h"
#include "res/string_ids_netware.h"
#include "res/string_table.h"

namespace {
// The same capability bits the NDS page uses for its rows.
constexpr DWORD kCapName = 0x4000, kCapTree = 0x8000, kCapServer = 0x10000;
constexpr uint32_t kAdminRight = 0x20;
constexpr int kPServer = 2;

// Compares in padded form, so an unpadded tree name matches the scanned, padded one.
bool HasTree(const std::vector<std::string>& trees, const std::string& tree) {
    return std::any_of(trees.begin(), trees.end(), [&](const std::string& t) {
        return SameNdsName(PadNdsTree(t), PadNdsTree(tree));
    });
}
}  // namespace

bool CNdsPrintServerModel::ShowsName() const {
    return m_pConfig && (m_pConfig->GetCapabilities() & kCapName);
}
bool CNdsPrintServerModel::ShowsTree() const {
    return m_pConfig && (m_pConfig->GetCapabilities() & kCapTree);
}
bool CNdsPrintServerModel::ShowsServer() const {
    return m_pConfig && (m_pConfig->GetCapabilities() & kCapServer);
}

bool CNdsPrintServerModel::Start() {
    const std::string none = NotConfiguredText();
    for (std::string* value : {&m_strName, &m_strServer, &m_strTree})
        if (IsNotConfigured(*value)) *value = none;
    if (m_ctx.Open() != 0) {
        NetWareMessageBox(IDS_NW_CANNOT_CREATE_OBJECT);
        return false;
    }
    if (m_ctx.SetStandardFlags(true) != 0) {
        NetWareMessageBox(IDS_NW_CONTEXT_FAILED);
        return false;
    }
    m_trees.clear();
    uint32_t handle = 0;
    char name[NW_MAX_TREE_NAME] = {};
    // Duplicate and empty names from the scan are dropped.
    while (NwScanNetworkNames(&handle, NW_TYPE_TREE, "", 0, 1, name, 0) == 0) {
        if (*name && std::find(m_trees.begin(), m_trees.end(), name) == m_trees.end())
            m_trees.emplace_back(name);
    }
    // With no stored tree the first scanned one is taken; a stored tree the scan missed is
    // appended so the combo can still show it.
    if (IsNotConfigured(m_strTree)) {
        if (!m_trees.empty()) m_strTree = m_trees.front();
    } else if (!HasTree(m_trees, m_strTree)) {
        m_trees.push_back(m_strTree);
    }
    // Start fails when the context cannot be switched to the chosen tree.
    if (SetTreeContext() != 0) return false;
    FillServers(false);
    if (IsNotConfigured(m_strServer)) {
        if (!m_servers.empty()) m_strServer = m_servers.front();
    } else if (std::find(m_servers.begin(), m_servers.end(), m_strServer) == m_servers.end()) {
        m_servers.push_back(m_strServer);
    }
    return true;
}

// Switches the context only when its current tree differs from m_strTree after padding. Each
// failure shows the tree name in the message and returns the context's code: '!' is put before the
// name when reading the current tree failed, and '.' after it when switching failed.
int CNdsPrintServerModel::SetTreeContext() {
    std::string current;
    if (int rc = m_ctx.GetTree(current)) {
        std::string shown = "!";
        shown.append(m_strTree);
        NetWareMessageBox(IDS_NDS_CONTEXT_CHANGE_FAILED, {shown});
        return rc;
    }
    if (SameNdsName(PadNdsTree(current), PadNdsTree(m_strTree))) return 0;
    if (int rc = m_ctx.SetTree(m_strTree)) {
        std::string shown = m_strTree;
        shown.push_back('.');
        NetWareMessageBox(IDS_NDS_CONTEXT_CHANGE_FAILED, {shown});
        return rc;
    }
    return 0;
}

void CNdsPrintServerModel::FillServers(bool takeLast) {
    m_servers.clear();
    uint32_t handle = 0;
    char name[NW_MAX_BINDERY_NAME] = {};
    while (NwScanNetworkNames(&handle, NW_TYPE_FILE_SERVER, m_strTree.c_str(), 0, 4, name, 0) == 0)
        m_servers.emplace_back(name);
    // With takeLast the last scanned server becomes the selection.
    if (takeLast && !m_servers.empty()) m_strServer = m_servers.back();
}

void CNdsPrintServerModel::OnTreeChanged(const std::string& tree) {
    if (tree == m_strTree) return;
    m_strTree = tree;
    FillServers(true);
    if (std::find(m_servers.begin(), m_servers.end(), m_strServer) == m_servers.end() &&
        !m_servers.empty())
        m_strServer = m_servers.front();
    // A new tree invalidates the chosen object, so the name resets to the not-configured text.
    m_strName = NotConfiguredText();
    // The switch's result is not used here; a failure has already shown its message.
    SetTreeContext();
}

// Returns the container of a dotted name, so "PS1.Sales.Corp" browses from "Sales.Corp". An
// undotted name is returned whole, and an unconfigured one uses the user's context.
std::string CNdsPrintServerModel::GetBrowseContext() const {
    if (IsNotConfigured(m_strName)) return m_ctx.UserContext();
    const size_t dot = m_strName.find('.');
    return dot == std::string::npos ? m_strName : m_strName.substr(dot + 1);
}

bool CNdsPrintServerModel::OnPasswordEntered(const std::string& newPassword,
                                             const std::string& oldPassword) {
    // In PServer mode with a default file server set, the user confirms first, and answering no
    // keeps the earlier password state.
    if (m_pConfig && m_pConfig->GetMode() == kPServer) {
        std::string server;
        m_pConfig->GetDefaultFileServer(server);
        if (!server.empty() &&
            NetWareMessageBox(IDS_NW_PASSWORD_BOTH, {}, MB_YESNO | MB_ICONQUESTION) == IDNO)
            return false;
    }
    m_strNewPassword = newPassword;
    m_strOldPassword = oldPassword;
    m_bPasswordChanged = 1;
    return true;
}

void CNdsPrintServerModel::OnClear() {
    m_strName = m_strServer = m_strTree = NotConfiguredText();
}

// Shows a message and returns -1 for the first problem found, checked in this order: no server, no
// tree, object or user not found, rights unreadable, admin bit missing. Returns 0 when all checks
// pass.
int CNdsPrintServerModel::Validate() {
    if (IsNotConfigured(m_strServer)) {
        NetWareMessageBox(IDS_NDS_NONE_SELECTED, {LoadString(IDS_NDS_SERVER).value_or("")});
        return -1;
    }
    if (IsNotConfigured(m_strTree)) {
        NetWareMessageBox(IDS_NDS_NONE_SELECTED, {LoadString(IDS_NDS_TREE).value_or("")});
        return -1;
    }
    char user[NW_MAX_DN] = {};
    if (NwFindPrintServerObject(NW_PS_DIRECTORY, m_ctx.Handle(), m_strName.c_str()) != 0 ||
        NwQueryDirUserName(m_ctx.Handle(), user) != 0) {
        NetWareMessageBox(IDS_NDS_NOT_VALIDATED, {m_strName});
        return -1;
    }
    uint32_t rights = 0;
    if (NwQueryDirRights(m_ctx.Handle(), user, m_strName.c_str(), "[All Attributes Rights]",
                         &rights) != 0) {
        NetWareMessageBox(IDS_NDS_NOT_VALIDATED, {m_strName});
        return -1;
    }
    if (!(rights & kAdminRight)) {
        NetWareMessageBox(IDS_NDS_NO_ADMIN_RIGHTS, {m_strName, user});
        return -1;
    }
    return 0;
}

bool CNdsPrintServerModel::OnOK() {
    // An unconfigured name asks whether to unconfigure; declining keeps the dialog open, and
    // accepting empties all three values.
    if (IsNotConfigured(m_strName)) {
        if (NetWareMessageBox(IDS_NDS_UNCONFIGURE, {}, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        m_strName.clear();
        m_strTree.clear();
        m_strServer.clear();
    } else if (Validate() != 0) {
        return false;
    }
    // The new password is written into the config only on an accepted OK.
    if (m_bPasswordChanged && m_pConfig) m_pConfig->SetPassword(m_strNewPassword);
    return true;
}
