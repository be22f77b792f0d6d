/*
 * Backs the view dialogs with widget-free checks. Select a View decides the status text, delete
 * and rename from a node's place in the manager's tree. Create a New Folder checks a name before
 * it adds and saves a folder node. Specify a Device checks and wraps the TCP/IP entry texts, and
 * Specify Devices/Networks lists NetWare print servers from the bindery in case-insensitive order.
 * Each model reaches the tree only through the IViewsHost it is given, and failures come back as
 * ViewCheck values for the dialog to show.
 */
#include "shell/views/view_dialog_models.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "access/discovery/discovery_settings.h"
#include "access/discovery/spx_print_server.h"
#include "access/env/error_report.h"
#include "access/env/nw_binding.h"
#include "platform/registry/folders.h"
#include "platform/registry/user_file.h"
#include "res/string_ids_shell.h"
#include "res/string_table.h"
#include "shell/views/shell_text.h"

namespace {

int CountViews(IViewsHost& host) {
    return static_cast<int>(host.GetManager().GetViews().size());
}

}  // namespace

// --- Select a View ------------------------------------------------------------

CSelectViewModel::Selection CSelectViewModel::Select(const CViewNode* node) const {
    // A null node keeps the defaults: status 5500 and neither button enabled.
    Selection s;
    if (!node) return s;
    s.status = 0;
    // The last rule that applies names the status.
    if (node == m_host.GetManager().GetCurrentView()) s.status = 5036;
    if (CountViews(m_host) < 2) s.status = 5037;
    // The tests override one another in order. A non-root folder with children while fewer than
    // two views exist ends at 5514, because the children test comes after the view-count test; the
    // root always ends at 5501.
    if (node->GetChildCount() > 0) s.status = 5514;
    const bool root = node->GetParent() == nullptr;
    if (root) s.status = 5501;
    s.canRename = !root;
    // Delete is allowed only when no rule fired, so nothing can be deleted while fewer than two
    // views exist.
    s.canDelete = s.status == 0;
    return s;
}

std::string CSelectViewModel::DeletePrompt(const CViewNode* node) const {
    return FormatText(ShellText(6006),
                      {ShellText(node->IsFolder() ? 6005 : 6004), node->GetName()});
}

BOOL CSelectViewModel::Delete(CViewNode* node) {
    // Select is asked again, so a caller cannot delete a node the buttons would have refused.
    if (!node || !Select(node).canDelete) return FALSE;
    return m_host.DeleteNode(node);
}

std::string CSelectViewModel::RenamePrompt(const CViewNode* node) const {
    return FormatText(
        ShellText(5515),
        {ShellText(node->GetType() == VIEW_TYPE_FOLDER ? 6005 : 6004), node->GetName()});
}

ViewCheck CSelectViewModel::Rename(CViewNode* node, const std::string& name, bool* changed) {
    if (changed) *changed = false;
    // A null node, the root and an empty name do nothing and pass, with *changed left false.
    if (!node || !node->GetParent() || name.empty()) return ViewCheck::Pass();
    if (name.find('\\') != std::string::npos) return ViewCheck::MakeReport(5509, ERRCAT_VIEW, 3805);
    if (NameTooLong(name)) return ViewCheck::MakeReport(5521, ERRCAT_VIEW, 3805);
    const std::string old = node->GetName();
    // An unchanged name passes without touching the node.
    if (name == old) return ViewCheck::Pass();
    if (NameTakenByOther(m_host, name, node)) return ViewCheck::MakeReport(5505, ERRCAT_VIEW, 3805);
    // Any nonzero result is a failure; *changed is set as soon as the rename was tried, whether or
    // not it worked.
    const int result = node->Rename(name);
    if (changed) *changed = true;
    if (result != 0) {
        node->Rename(old);
        // MOVE_KEY_STORE_HELD gets a plain message; any other code is reported with its value
        // under the Windows category.
        if (result == MOVE_KEY_STORE_HELD) return ViewCheck::MakeTold(5510, 3805);
        return ViewCheck::MakeReport(5510, ERRCAT_VIEW, 0, static_cast<UINT>(result),
                                     ERRCAT_WINDOWS);
    }
    // Only a successful rename reaches the host's notification.
    m_host.OnNodeRenamed(node);
    return ViewCheck::Pass();
}

// --- Create a New Folder --------------------------------------------------------

std::vector<int> CNewFolderModel::Icons() {
    std::vector<int> icons;
    // Even numbers only: eight icons.
    for (int i = 0; i <= 14; i += 2) icons.push_back(i);
    return icons;
}

ViewCheck CNewFolderModel::Create(const std::string& name, int icon, CViewNode* parent) {
    if (!parent) parent = m_host.GetManager().GetRootNode();
    // The checks run in this order, so an empty name is reported before any other problem and the
    // name-taken test comes last.
    if (name.empty()) return ViewCheck::MakeBox(5507, 3770);
    if (name.find('\\') != std::string::npos) return ViewCheck::MakeBox(5509, 3770);
    if (NameTooLong(name)) return ViewCheck::MakeBox(5521, 3770);
    if (NameTaken(m_host, name)) return ViewCheck::MakeBox(5505, 3770);
    // Multiplying by 65537 puts the same icon in both 16-bit halves: icon 4 gives 0x00040004,
    // which LoadNodeTree, seeing a folder value above 15, reads back as 4 from the high half.
    const DWORD icons = static_cast<DWORD>(icon) * 65537u;
    CViewNode* folder =
        m_host.AddNode(std::make_unique<CViewNode>(name, VIEW_TYPE_FOLDER, icons, parent));
    if (!folder->SaveTypeAndIcons()) {
        // Not in the store, so not in the tree: it would be gone at the next start.
        m_host.DeleteNode(folder);
        return ViewCheck::MakeTold(IDS_REGISTRY_WRITE_ERROR, 3770);
    }
    // Only a saved folder is remembered for GetCreated; on any failure the earlier value stays.
    m_pCreated = folder;
    return ViewCheck::Pass();
}

// --- Specify a Device ---------------------------------------------------------

CSpecifyDeviceModel::KindView CSpecifyDeviceModel::ChooseKind(int kind) {
    // Multicast starts with a time to live of "5" and File starts with the default path and the
    // browse button; every other kind starts empty.
    if (kind == Multicast) return {3757, "5", false};
    if (kind == File) return {3758, DefaultFile(), true};
    return {3756, "", false};
}

std::string CSpecifyDeviceModel::DefaultFile() {
    std::string folder = GetProgramFolder();
    // An empty folder leaves the bare file name; a slash is added only when one is missing.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + ShellText(8015);
}

bool CSpecifyDeviceModel::IsDottedAddress(const std::string& text) {
    int parts = 0;
    size_t i = 0;
    while (true) {
        size_t digits = 0;
        int value = 0;
        // At most four digits are read, so an overlong part fails as digits > 3 before value can
        // grow large.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 4) {
            value = value * 10 + (text[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0 || digits > 3 || value > 255) return false;
        ++parts;
        if (i == text.size()) return parts == 4;
        if (text[i] != '.' || parts == 4) return false;
        ++i;
    }
}

ViewCheck CSpecifyDeviceModel::Build(int kind, const std::string& text, std::string* entry) {
    // Every failure returns this one check.
    const ViewCheck bad = ViewCheck::MakeReport(5003, ERRCAT_APP, 3737);
    switch (kind) {
        case Address:
            if (!IsDottedAddress(text)) return bad;
            *entry = text;
            return ViewCheck::Pass();
        case DirectedBroadcast:
            if (!IsDottedAddress(text)) return bad;
            *entry = text + "<DB>";
            return ViewCheck::Pass();
        case Subnet: {
            const size_t star = text.find('*');
            if (star == std::string::npos) return bad;
            std::string probe = text;
            probe[star] = '1';  // one character for one
            if (!IsDottedAddress(probe)) return bad;
            *entry = text;
            return ViewCheck::Pass();
        }
        case Multicast: {
            // The search sends with this time to live: 1 to 255 hops.
            if (text.empty() || text.size() > 3 ||
                text.find_first_not_of("0123456789") != std::string::npos)
                return bad;
            // stoi cannot throw here because the text is one to three digits; "0" and "256" reach
            // the range test and fail.
            const int ttl = std::stoi(text);
            if (ttl < 1 || ttl > 255) return bad;
            *entry = "Multicast<" + text + ">";
            return ViewCheck::Pass();
        }
        case File:
            // ">" ends the entry form: a path holding one would be cut short.
            if (text.empty() || text.find('>') != std::string::npos) return bad;
            *entry = "File<" + text + ">";
            return ViewCheck::Pass();
        default:
            return bad;
    }
}

std::string CSpecifyDeviceModel::FileProblemText(int kind, const std::string& text) {
    // Only a nonempty file entry is checked; every other kind gives "".
    if (kind != File || text.empty()) return {};
    std::string why;
    // The file is opened only as a test and is closed at once.
    const int fd = OpenUserFile(text, &why);
    if (fd >= 0) ::close(fd);
    // errno is read right after a failed open: a missing file counts as no problem, and any other
    // failure produces the box text.
    if (fd >= 0 || errno == ENOENT) return {};
    return FormatText(ShellText(IDS_FILE_UNREADABLE), {text, why});
}

// --- Specify Devices/Networks ---------------------------------------------------

void CSpecifyDevicesModel::Insert(Entry entry) {
    // lower_bound with a case-insensitive compare keeps m_entries sorted, and a new entry goes
    // before any entry that compares equal, so "abc" goes before an existing "ABC".
    auto at = std::lower_bound(m_entries.begin(), m_entries.end(), entry,
                               [](const Entry& a, const Entry& b) {
                                   return strcasecmp(a.text.c_str(), b.text.c_str()) < 0;
                               });
    m_entries.insert(at, std::move(entry));
}

int CSpecifyDevicesModel::Fill() {
    // Entries from an earlier fill are dropped even when the connection query then fails.
    m_entries.clear();
    uint32_t conn = 0;
    if (NWRC rc = NwQueryPrimaryConnection(&conn)) return static_cast<int>(rc);
    // Both device lines' print-server types, as the NetWare search scans them.
    for (uint16_t type : {uint16_t{0x6303}, uint16_t{0x2709}}) {
        uint32_t id = 0xFFFFFFFF;
        char name[NW_MAX_BINDERY_NAME] = {};
        int guard = 0;
        // guard caps each type's scan at 99,999 objects and counts only successful scans.
        while (NwScanBinderyObjects(conn, "*", type, &id, name) == 0 && ++guard < 100000) {
            const std::string object = name;
            // The same device-line tags the NetWare search accepts.
            if (object.size() <= 3 || CSpxPrintServer::PrefixOf(object).empty()) continue;
            // The first three characters are cut off, so the entry holds what follows them.
            Insert({object.substr(3), false});
            uint8_t data[128] = {};
            uint8_t more = 0, flags = 0;
            std::string net;
            if (NwReadPropertySegment(conn, object.c_str(), type, "NET_ADDRESS", 1, data, &more,
                                      &flags) == 0) {
                char hex[9];
                // The first four bytes of NET_ADDRESS become eight hex digits; if the read fails,
                // net stays empty and the text ends in the space.
                std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", data[0], data[1], data[2],
                              data[3]);
                net = hex;
            }
            const std::string text = "<All on Network> " + net;
            // Each network number is listed once, however many print servers share it.
            const bool listed =
                std::any_of(m_entries.begin(), m_entries.end(),
                            [&](const Entry& e) { return e.network && e.text == text; });
            if (!listed) Insert({text, true});
        }
    }
    return 0;
}

int CSpecifyDevicesModel::ShowNames(const NameQuery& query) {
    for (Entry& e : m_entries) {
        // Network entries, and entries that already carry a name after a tab, are not asked again.
        if (e.network || e.text.find('\t') != std::string::npos) continue;
        std::string name;
        const int rc = query(e.text, &name);
        // 2 stops the walk at once and leaves later entries unnamed; any code other than 0 and 2
        // just skips this entry.
        if (rc == 2) return 2;
        if (rc == 0) e.text += "\t" + name;
    }
    return 0;
}

std::vector<std::string> CSpecifyDevicesModel::Add(const std::vector<int>& selected) const {
    std::vector<std::string> out;
    // The loop runs over the entries, not over selected, so output follows list order, a repeated
    // index counts once and an out-of-range index is ignored.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (std::find(selected.begin(), selected.end(), static_cast<int>(i)) == selected.end())
            continue;
        const Entry& e = m_entries[i];
        if (e.network) {
            // The last eight characters of a network entry are its hex network number: "<All on
            // Network> 0000ABCD" gives "<Net>0000ABCD".
            out.push_back("<Net>" +
                          (e.text.size() >= 8 ? e.text.substr(e.text.size() - 8) : e.text));
        } else {
            // A device entry keeps only the text before the tab, which drops any name ShowNames
            // added.
            out.push_back(e.text.substr(0, e.text.find('\t')));
        }
    }
    return out;
}
