/*
 * Implements the models behind the customize-view sheet: the New View page that creates a view
 * node, and the Filters, Columns and General pages that edit a view. The sheet owns one
 * CViewSettings working copy, and every page model keeps a pointer to it. A page's LoadSettings
 * copies that copy into the page's own state. User actions then change that state and set change
 * flags. SaveSettings writes back the parts the flags mark. On OK, the sheet checks the General
 * page, stores the pages marked as loaded, and then saves the settings.
 */
#include "shell/views/customize_view_model.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "access/discovery/print_server.h"
#include "access/discovery/search_list.h"
#include "access/env/error_report.h"
#include "access/env/network_info.h"
#include "platform/registry/registry.h"
#include "res/string_ids_shell.h"
#include "res/string_table.h"
#include "shell/views/shell_text.h"
#include "shell/views/view_types.h"

namespace {

// The framework's wizard-button bits (PSWIZB_BACK, _NEXT, _FINISH).
constexpr DWORD PSWIZB_BACK = 0x1;
constexpr DWORD PSWIZB_NEXT = 0x2;
constexpr DWORD PSWIZB_FINISH = 0x4;

// MakeNode and AutoFinish refuse any view name for which this returns true.
bool HasBackslash(const std::string& name) {
    return name.find('\\') != std::string::npos;
}

}  // namespace

// The IP list is named, while the serial and NetWare lists use raw column ids. An unknown type
// gives an empty list, so the filter list then holds only "<No Filter>" and the columns page
// offers nothing to add.
std::vector<int> ViewTypeColumns(DWORD type) {
    switch (type) {
        case VIEW_TYPE_IP:
            return {COL_SYSTEM_NAME, COL_IP_ADDRESS,      COL_HW_ADDRESS,   COL_SERIAL_NUMBER,
                    COL_SUBNET_MASK, COL_DEFAULT_GATEWAY, COL_PRODUCT_TYPE, COL_PRODUCT_NUMBER,
                    COL_DATECODE,    COL_STATUS,          COL_PORT_NAME,    COL_PORT_STATUS,
                    COL_PRINTER_ID,  COL_PRINTER_DISPLAY, COL_PORT_NUMBER};
        case VIEW_TYPE_SERIAL:
            // Serial Port too: the automatic serial view shows it, and once taken
            // off a serial view it could not be put back otherwise.
            return {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 15, 16, 17, 18, 19};
        case VIEW_TYPE_NETWARE:
            return {0, 1, 3, 4, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
        default:
            return {};
    }
}

// Types missing from the FindViewType table fall back to 6164.
UINT ViewProtocolTextId(DWORD type) {
    const ViewTypeInfo* info = FindViewType(type);
    return info ? info->nameId : 6164;
}

// An exact, case-sensitive match. For these views the Filters page forces local-network search on
// and disables the filter column.
BOOL IsSpecialView(const std::string& name) {
    return name == kAllPrintServersView || name == kUnconfiguredView;
}

// --- New View ---------------------------------------------------------------

void CViewNewModel::Init(CViewSettings* settings, IViewsHost* host, CViewNode* startFolder) {
    m_pSettings = settings;
    m_pHost = host;
    // With no start folder the host must be set, since its manager supplies the root.
    m_pFolder = startFolder ? startFolder : host->GetManager().GetRootNode();
}

std::vector<ProtocolChoice> CViewNewModel::GetProtocols() const {
    std::vector<ProtocolChoice> list;
    // Without a host the flags are 0, so only the serial choice is offered.
    const DWORD flags = m_pHost ? m_pHost->GetNetworkFlags() : 0;
    // A serial view may be made whatever the flags say: its ports are always there.
    for (DWORD type : {VIEW_TYPE_IP, VIEW_TYPE_NETWARE, VIEW_TYPE_SERIAL}) {
        const ViewTypeInfo* info = FindViewType(type);
        if (type == VIEW_TYPE_SERIAL || (flags & info->netFlag))
            list.push_back({info->nameId, type});
    }
    return list;
}

ViewCheck CViewNewModel::MakeNode(const std::string& name, int protocol, CViewNode* folder) {
    // The index is resolved against the current list. An out-of-range index, such as -1, gives
    // type 0 and is refused after the name checks.
    const auto protocols = GetProtocols();
    const bool haveProtocol = protocol >= 0 && protocol < static_cast<int>(protocols.size());
    const DWORD type = haveProtocol ? protocols[static_cast<size_t>(protocol)].type : 0;
    if (m_pNewView) {
        // Back to this page and Next again: the same view goes on.
        if (m_pNewView->GetName() == name && m_pNewView->GetType() == type &&
            m_pNewView->GetParent() == folder)
            return ViewCheck::Pass();
        // A node from an earlier Next that no longer matches is deleted before the checks run. A
        // refused retry therefore leaves no node behind.
        m_pHost->DeleteNode(m_pNewView);
        m_pNewView = nullptr;
    }
    // The checks run in order: empty or backslash, too long, name taken, no protocol. A bad name
    // is reported even when no protocol is chosen.
    if (name.empty() || HasBackslash(name)) return ViewCheck::MakeReport(5507, ERRCAT_VIEW, 3791);
    if (NameTooLong(name)) return ViewCheck::MakeReport(5521, ERRCAT_VIEW, 3791);
    if (NameTaken(*m_pHost, name)) return ViewCheck::MakeBox(5505, 3791);
    if (!haveProtocol) return ViewCheck::MakeBox(5508, 3791);
    // 16 is also the icon the General page assumes when it has no node.
    CViewNode* node = m_pHost->AddNode(std::make_unique<CViewNode>(name, type, 16, folder));
    if (!node->SaveTypeAndIcons()) {
        // Refused by the store (and told by it): no view that a restart loses.
        m_pHost->DeleteNode(node);
        return ViewCheck::MakeTold(IDS_REGISTRY_WRITE_ERROR, 3791);
    }
    // From here on, the other pages edit the new node's settings.
    m_pSettings->Load(node);
    m_pNewView = node;
    return ViewCheck::Pass();
}

ViewCheck CViewNewModel::CreateNode(const std::string& name, int protocol) {
    return MakeNode(name, protocol, m_pFolder);
}

CViewNode* CViewNewModel::ProtocolFolder(DWORD type) {
    // The defaults (6066, 0x60007) serve TCP/IP and any type other than NetWare or serial.
    UINT textId = 6066;
    DWORD icon = 0x60007;
    if (type == VIEW_TYPE_NETWARE) {
        textId = 6067;
        icon = 0x80009;
    } else if (type == VIEW_TYPE_SERIAL) {
        textId = 6068;
        icon = 0x40005;
    }
    const std::string name = ShellText(textId);
    CViewNode* root = m_pHost->GetManager().GetRootNode();
    // An empty folder text means no folder is made, and the view goes to the root.
    if (name.empty()) return root;
    // The folder of that name, as the name rule compares them; a view of that
    // name leaves the root.
    for (CViewNode* node : m_pHost->GetLiveNodes())
        if (SameNodeName(node->GetName(), name))
            return node->GetType() == VIEW_TYPE_FOLDER ? node : root;
    // No folder of that name exists yet, so a new one is made directly under the root.
    CViewNode* folder =
        m_pHost->AddNode(std::make_unique<CViewNode>(name, VIEW_TYPE_FOLDER, icon, root));
    // A folder the store refused is taken out of the tree. The nullptr return makes AutoFinish
    // undo and report a write error.
    if (!folder->SaveTypeAndIcons()) {
        m_pHost->DeleteNode(folder);
        return nullptr;
    }
    return folder;
}

ViewCheck CViewNewModel::AutoFinish(const std::string& name, int protocol) {
    const auto protocols = GetProtocols();
    // An invalid index skips the folder and lets MakeNode report the refusal against the start
    // folder.
    if (protocol < 0 || protocol >= static_cast<int>(protocols.size()))
        return MakeNode(name, protocol, m_pFolder);
    const DWORD type = protocols[static_cast<size_t>(protocol)].type;
    // The folder is made only for a name that passes its own checks.
    if (name.empty() || HasBackslash(name) || NameTaken(*m_pHost, name))
        return MakeNode(name, protocol, m_pFolder);
    // Folder, node and settings are one transaction: a crash or a full disk
    // leaves the view whole or not at all.
    CRegWriteBatch batch;
    // The snapshot lets undo tell which nodes this call added.
    const std::vector<CViewNode*> before = m_pHost->GetLiveNodes();
    // After the batch, when the store refused it: what it made leaves the
    // tree, as the store holds none of it.
    auto undo = [&](ViewCheck result) {
        batch.Commit();
        // Pass 0 deletes only new non-folder nodes, and pass 1 deletes the new nodes left, which
        // are folders. The view therefore goes before the folder holding it. The live list is
        // re-read in each pass because deletions change it.
        for (int pass = 0; pass < 2; ++pass) {  // the view before its folder
            const std::vector<CViewNode*> live = m_pHost->GetLiveNodes();
            for (auto it = live.rbegin(); it != live.rend(); ++it)
                if (std::find(before.begin(), before.end(), *it) == before.end() &&
                    (pass == 1 || !(*it)->IsFolder()))
                    m_pHost->DeleteNode(*it);
        }
        // The new view may just have been deleted, so the pointer is cleared.
        m_pNewView = nullptr;
        return result;
    };
    CViewNode* folder = ProtocolFolder(type);
    if (!folder) return undo(ViewCheck::MakeTold(IDS_REGISTRY_WRITE_ERROR, 3791));
    ViewCheck check = MakeNode(name, protocol, folder);
    if (!check.ok()) return undo(check);

    // Each default layout has four columns, written to slots 0 to 3. The sort column is the system
    // name, except NetWare, which sorts by its own name column.
    std::vector<int> columns;
    int sort = COL_SYSTEM_NAME;
    if (type == VIEW_TYPE_IP) {
        columns = {COL_SYSTEM_NAME, COL_IP_ADDRESS, COL_HW_ADDRESS, COL_PORT_STATUS};
    } else if (type == VIEW_TYPE_NETWARE) {
        columns = {COL_NW_NAME, COL_SERIAL_NUMBER, COL_NETWORK_NUMBER, COL_PORT_STATUS};
        sort = COL_NW_NAME;
    } else {
        columns = {COL_SYSTEM_NAME, COL_HW_ADDRESS, COL_SERIAL_PORT, COL_PORT_STATUS};
    }
    for (size_t i = 0; i < columns.size(); ++i)
        m_pSettings->SetColumn(static_cast<int>(i), CSearchList::GetColumnName(columns[i]));
    if (type == VIEW_TYPE_SERIAL) {
        // Serial views search no network. They are built from a list that starts with COM1.
        m_pSettings->SetNetSearchBuild(FALSE);
        m_pSettings->SetListBuild(TRUE);
        m_pSettings->AddSearchEntry("COM1", TRUE);
        // Icon 17, and the parent the node was made under, is kept.
        m_pSettings->SetIconAndParent(17, m_pNewView->GetParent());
    } else {
        m_pSettings->SetNetSearchBuild(TRUE);
    }
    m_pSettings->SetSort(sort, FALSE, FALSE);
    // Save goes into the open batch. Only Commit decides whether anything reaches the store.
    m_pSettings->Save();
    if (!batch.Commit()) return undo(ViewCheck::MakeTold(IDS_REGISTRY_WRITE_ERROR, 3791));
    return ViewCheck::Pass();
}

// --- Filters ----------------------------------------------------------------

void CViewFiltersModel::LoadSettings() {
    // The forced values come after reading the stored flags, and serial wins over special. For
    // example, a serial view ends with net search off and list build on.
    CViewSettings& s = *m_pSettings;
    m_bSpecial = IsSpecialView(s.GetName());
    m_bSerial = s.GetNode() && s.GetNode()->GetType() == VIEW_TYPE_SERIAL;
    m_bNetSearch = s.GetNetSearchBuild();
    m_bListBuild = s.GetListBuild();
    if (m_bSpecial) m_bNetSearch = TRUE;
    if (m_bSerial) {
        m_bNetSearch = FALSE;
        m_bListBuild = TRUE;
    }
    // The flags are reset, so forced values are not written back unless the user clicks a box.
    m_bFlagsClicked = false;
    m_entries = s.GetSearchEntries();
    m_bEntriesChanged = false;
    // The flags are cleared before ChooseColumn, which may set m_bPatternChanged again for a new
    // "*" pattern.
    m_bPatternChanged = false;
    m_bSelectionChanged = false;
    ChooseColumn(s.GetFilterColumn());
    // This is set after ChooseColumn, so it replaces the 0 or 5516 that ChooseColumn left.
    m_nNotesId = 5517;
}

void CViewFiltersModel::ClickLocalNetwork(BOOL checked) {
    // Both flags are forced for these views, so clicks are ignored.
    if (m_bSpecial || m_bSerial) return;
    m_bNetSearch = checked;
    m_bFlagsClicked = true;
}

void CViewFiltersModel::ClickSpecify(BOOL checked) {
    // A special view may still toggle the list build. Only serial views ignore it.
    if (m_bSerial) return;
    m_bListBuild = checked;
    m_bFlagsClicked = true;
}

void CViewFiltersModel::AddEntry(const std::string& entry) {
    if (entry.empty()) return;
    m_entries.push_back(entry);
    m_bEntriesChanged = true;
}

// Skips an entry when any listed entry begins with it, ignoring case. "sales" is skipped when
// "SALES_HQ" is listed, but "SALES_HQ" is not skipped by "SALES". Each added entry joins m_entries
// at once, so repeats within the same call are skipped too.
void CViewFiltersModel::AddNetWareEntries(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        const bool listed =
            std::any_of(m_entries.begin(), m_entries.end(), [&](const std::string& e) {
                return e.size() >= entry.size() &&
                       strncasecmp(e.c_str(), entry.c_str(), entry.size()) == 0;
            });
        if (!listed) AddEntry(entry);
    }
}

ViewCheck CViewFiltersModel::DeleteEntry(int index) {
    // A missing selection (-1) reports 5504.
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return ViewCheck::MakeReport(5504, ERRCAT_VIEW, 3731);
    m_entries.erase(m_entries.begin() + index);
    m_bEntriesChanged = true;
    return ViewCheck::Pass();
}

std::vector<std::pair<std::string, int>> CViewFiltersModel::GetFilterColumns() const {
    std::vector<std::pair<std::string, int>> list;
    const DWORD type = m_pSettings->GetNode() ? m_pSettings->GetNode()->GetType() : 0;
    for (int id : ViewTypeColumns(type)) list.emplace_back(CSearchList::GetColumnName(id), id);
    // The header gives COLUMN_NONE as 255. The case-insensitive sort places this entry among the
    // column titles, not at a fixed end.
    list.emplace_back("<No Filter>", COLUMN_NONE);
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return strcasecmp(a.first.c_str(), b.first.c_str()) < 0;
    });
    return list;
}

void CViewFiltersModel::ChooseColumn(int column) {
    const CViewSettings& s = *m_pSettings;
    // All value state is reset first. An unknown column, or COLUMN_NONE, ends with no value
    // control and COLUMN_NONE chosen.
    m_nColumn = column;
    m_valueControl = NoValue;
    m_nNotesId = 0;
    m_values.clear();
    m_selected.clear();
    const CColumnInfo* info = column == COLUMN_NONE ? nullptr : CSearchList::GetColumnInfo(column);
    if (!info) {
        m_nColumn = COLUMN_NONE;
        return;
    }
    // Stored values are restored only when the chosen column is the stored filter column. Another
    // column starts empty.
    const bool own = column == s.GetFilterColumn();
    const auto& filterValues = s.GetFilterValues();
    if (info->m_nFilterKind == 0) {
        m_valueControl = PatternEdit;
        // Kind 0 edits one pattern. Without a stored pattern it becomes "*" and is marked changed,
        // so the default gets saved.
        if (own && !filterValues.empty()) {
            m_strPattern = filterValues.front();
        } else {
            m_strPattern.assign(1, '*');  // not = "*": a false -Wrestrict of g++ 12 at -O3
            m_bPatternChanged = true;
        }
        return;
    }
    m_valueControl = ValueList;
    // Kind 1 gathers the distinct, non-empty texts the view's devices show in this column. The
    // duplicate test is case-sensitive. With no texts, note 5516 is shown.
    if (info->m_nFilterKind == 1) {
        if (CSearchList* list = s.GetSearchList()) {
            for (int i = 0; i < list->GetSize(); ++i) {
                const CPrintServer* device = list->GetDevice(i);
                const char* text = device ? device->GetColumnText(column) : nullptr;
                if (text && *text &&
                    std::find(m_values.begin(), m_values.end(), text) == m_values.end())
                    m_values.emplace_back(text);
            }
        }
        if (m_values.empty()) m_nNotesId = 5516;
    } else {
        // Other kinds offer the column's fixed values.
        m_values = info->m_fixedValues;
    }
    std::sort(m_values.begin(), m_values.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    // A value starts selected when it exactly matches a stored filter value.
    for (const std::string& v : m_values)
        m_selected.push_back(own && std::find(filterValues.begin(), filterValues.end(), v) !=
                                        filterValues.end());
}

void CViewFiltersModel::EditPattern(const std::string& text) {
    m_strPattern = text;
    m_bPatternChanged = true;
}

void CViewFiltersModel::SelectValues(const std::vector<bool>& selected) {
    m_selected = selected;
    // Extra flags are dropped and missing ones become false. This keeps the m_selected[i] lookup
    // in SaveSettings in range.
    m_selected.resize(m_values.size(), false);
    m_bSelectionChanged = true;
}

ViewCheck CViewFiltersModel::CheckLeave() const {
    // With neither source chosen the answer is 5513. With list-only and an empty list it is 5512.
    if (!m_bNetSearch && !m_bListBuild) return ViewCheck::MakeBox(5513);
    if (!m_bNetSearch && m_bListBuild && m_entries.empty()) return ViewCheck::MakeBox(5512, 3731);
    return ViewCheck::Pass();
}

void CViewFiltersModel::SaveSettings() {
    CViewSettings& s = *m_pSettings;
    // Unclicked boxes leave the stored flags as they were, including any forced values.
    if (m_bFlagsClicked) {
        s.SetNetSearchBuild(m_bNetSearch);
        s.SetListBuild(m_bListBuild);
    }
    if (m_bEntriesChanged) {
        // The list is rewritten whole: the nullptr call with TRUE comes first, as when filter
        // values are emptied below.
        s.AddSearchEntry(nullptr, TRUE);
        for (const std::string& e : m_entries) s.AddSearchEntry(e.c_str(), FALSE);
        m_bEntriesChanged = false;
    }
    // The column is written even when unchanged.
    s.SetFilterColumn(m_nColumn);
    if (m_nColumn == COLUMN_NONE) {
        if (!s.GetFilterValues().empty()) s.AddFilterValue(nullptr, TRUE);
    } else if (m_valueControl == PatternEdit && m_bPatternChanged) {
        s.AddFilterValue(m_strPattern.c_str(), TRUE);
        m_bPatternChanged = false;
    } else if (m_valueControl == ValueList && m_bSelectionChanged) {
        s.AddFilterValue(nullptr, TRUE);
        int taken = 0;
        // At most 30 values are stored, the first selected ones in sorted order. If 35 are
        // selected, the last 5 are dropped.
        for (size_t i = 0; i < m_values.size() && taken < 30; ++i)
            if (m_selected[i]) {
                s.AddFilterValue(m_values[i].c_str(), FALSE);
                ++taken;
            }
        m_bSelectionChanged = false;
    }
}

// --- Columns ----------------------------------------------------------------

void CViewColumnsModel::LoadSettings() {
    const CViewSettings& s = *m_pSettings;
    // The available lists are the type's columns not already displayed, split by IsPrinterColumn.
    // Displayed columns outside the type's list never reach them.
    m_displayed = s.GetDisplayedColumns();
    m_server.clear();
    m_printer.clear();
    const DWORD type = s.GetNode() ? s.GetNode()->GetType() : 0;
    for (int id : ViewTypeColumns(type)) {
        if (std::find(m_displayed.begin(), m_displayed.end(), id) != m_displayed.end()) continue;
        (CSearchList::IsPrinterColumn(id) ? m_printer : m_server).push_back(id);
    }
    int sort = COLUMN_NONE;
    s.GetSort(&sort, nullptr);
    // A stored sort column that is not displayed becomes COLUMN_NONE.
    m_nSort = std::find(m_displayed.begin(), m_displayed.end(), sort) != m_displayed.end()
                  ? sort
                  : COLUMN_NONE;
    // The FALSE first argument reads the setting, and SaveSettings passes TRUE to write it. The
    // const_cast is there because AutoWidths is not const.
    m_bAutoWidths = const_cast<CViewSettings&>(s).AutoWidths(FALSE, FALSE);
    m_bChanged = false;
}

ViewCheck CViewColumnsModel::MoveIn(int serverSel, int printerSel, int displayedSel,
                                    bool* printerAdded) {
    std::vector<int>* from = nullptr;
    int index = -1;
    // A valid server selection wins over the printer one. With neither valid, 5502 is reported.
    if (serverSel >= 0 && serverSel < static_cast<int>(m_server.size())) {
        from = &m_server;
        index = serverSel;
    } else if (printerSel >= 0 && printerSel < static_cast<int>(m_printer.size())) {
        from = &m_printer;
        index = printerSel;
    }
    if (!from) return ViewCheck::MakeReport(5502, ERRCAT_VIEW);
    // A full list accepts the click silently and moves nothing.
    if (m_displayed.size() >= static_cast<size_t>(MAX_DISPLAY_COLUMNS)) return ViewCheck::Pass();
    const int id = (*from)[static_cast<size_t>(index)];
    from->erase(from->begin() + index);
    // The column goes before the displayed selection, or at the end when there is none. For
    // example, {A,B} with selection 1 and column C gives {A,C,B}.
    const size_t at = displayedSel >= 0 && displayedSel < static_cast<int>(m_displayed.size())
                          ? static_cast<size_t>(displayedSel)
                          : m_displayed.size();
    m_displayed.insert(m_displayed.begin() + static_cast<long>(at), id);
    m_bChanged = true;
    if (printerAdded) *printerAdded = CSearchList::IsPrinterColumn(id);
    // The first column ever displayed becomes the sort column when there was none.
    if (m_nSort == COLUMN_NONE) m_nSort = m_displayed.front();
    return ViewCheck::Pass();
}

ViewCheck CViewColumnsModel::MoveOut(int displayedSel) {
    // The last column cannot leave, and this is checked before the selection.
    if (m_displayed.size() == 1) return ViewCheck::MakeReport(5503, ERRCAT_VIEW);
    if (displayedSel < 0 || displayedSel >= static_cast<int>(m_displayed.size()))
        return ViewCheck::MakeReport(5502, ERRCAT_VIEW);
    const int id = m_displayed[static_cast<size_t>(displayedSel)];
    m_displayed.erase(m_displayed.begin() + displayedSel);
    (CSearchList::IsPrinterColumn(id) ? m_printer : m_server).push_back(id);
    // Removing the sort column moves the sort to the first remaining column.
    if (m_nSort == id) m_nSort = m_displayed.front();
    m_bChanged = true;
    return ViewCheck::Pass();
}

int CViewColumnsModel::Move(int displayedSel, int by) {
    const int to = displayedSel + by;
    // A move past either end returns the selection unchanged. With 3 columns, index 2 moved by +1
    // stays at 2.
    if (displayedSel < 0 || to < 0 || to >= static_cast<int>(m_displayed.size()))
        return displayedSel;
    std::swap(m_displayed[static_cast<size_t>(displayedSel)], m_displayed[static_cast<size_t>(to)]);
    m_bChanged = true;
    return to;
}

void CViewColumnsModel::SaveSettings() {
    // With no sort column nothing is stored, not even the widths flag.
    if (m_nSort == COLUMN_NONE) return;
    CViewSettings& s = *m_pSettings;
    if (m_bChanged) {
        // Columns are written by slot, in displayed order.
        for (size_t i = 0; i < m_displayed.size(); ++i)
            s.SetColumn(static_cast<int>(i), CSearchList::GetColumnName(m_displayed[i]));
        m_bChanged = false;
    }
    s.SetSort(m_nSort, FALSE, FALSE);
    s.AutoWidths(TRUE, m_bAutoWidths);
}

// --- General ----------------------------------------------------------------

void CViewGeneralModel::LoadSettings() {
    const CViewSettings& s = *m_pSettings;
    CViewNode* node = s.GetNode();
    m_nProtocolText = ViewProtocolTextId(node ? node->GetType() : 0);
    m_nIcon = node ? static_cast<int>(node->GetIcons()) : 16;
    m_pFolder = node ? node->GetParent() : nullptr;
    // Whole minutes, truncated: 90 seconds shows as "1".
    const int minutes = s.GetRefresh() / 60;
    m_strMinutes = std::to_string(minutes);
    m_bRefresh = s.GetRefresh() != 0;
    m_bMinutesChanged = false;
}

ViewCheck CViewGeneralModel::CheckFolder() const {
    const CViewNode* node = m_pSettings ? m_pSettings->GetNode() : nullptr;
    // There is nothing to check without a node or a chosen folder, or when the folder is
    // unchanged.
    if (!node || !m_pFolder || m_pFolder == node->GetParent()) return ViewCheck::Pass();
    // The node itself is passed so it does not count as its own duplicate.
    if (m_pFolder->HasChildNamed(node->GetName(), node)) return ViewCheck::MakeBox(5505, 3783);
    return ViewCheck::Pass();
}

void CViewGeneralModel::EditMinutes(const std::string& text) {
    m_strMinutes = text;
    m_bMinutesChanged = true;
}

BOOL CViewGeneralModel::ParseMinutes(const std::string& text, int* seconds) {
    const char* begin = text.c_str();
    while (*begin == ' ') ++begin;
    if (!*begin) return FALSE;
    char* end = nullptr;
    const double minutes = std::strtod(begin, &end);
    while (end && *end == ' ') ++end;
    // The whole rest must be consumed, and infinities or NaN from strtod fail. The seconds are
    // truncated: "1.5" gives 90, "0.01" gives 0, and 1500 gives 90000.
    if (!end || *end || !std::isfinite(minutes) || minutes < 0 || minutes > 1500) return FALSE;
    *seconds = static_cast<int>(minutes * 60);
    return TRUE;
}

BOOL CViewGeneralModel::SaveSettings() {
    int seconds = 0;
    // Unedited minutes are not parsed and leave the stored refresh as it was.
    if (m_bRefresh && m_bMinutesChanged && !ParseMinutes(m_strMinutes, &seconds)) return FALSE;
    CViewSettings& s = *m_pSettings;
    // Multiplying by 65537 puts the icon in both 16-bit halves. For example, 16 becomes 0x100010.
    if (m_pFolder) s.SetIconAndParent(static_cast<DWORD>(m_nIcon) * 65537u, m_pFolder);
    if (!m_bRefresh)
        s.SetRefresh(0);
    else if (m_bMinutesChanged)
        s.SetRefresh(seconds);
    m_bMinutesChanged = false;
    return TRUE;
}

// --- The sheet --------------------------------------------------------------

CCustomizeViewModel::CCustomizeViewModel(IViewsHost& host, int mode, CViewNode* startFolder)
    : m_host(host), m_nMode(mode) {
    // All page models share m_settings. Wizard modes load nothing here because New View loads the
    // node it makes.
    m_new.Init(&m_settings, &host, startFolder);
    m_filters.SetSettings(&m_settings);
    m_columns.SetSettings(&m_settings);
    m_general.SetSettings(&m_settings, &host);
    if (!IsWizard()) Load(host.GetManager().GetCurrentView());
}

CCustomizeViewModel::~CCustomizeViewModel() = default;

std::vector<UINT> CCustomizeViewModel::PagesOf(int mode) {
    std::vector<UINT> pages;
    // Welcome appears only at first run, and New View in both wizard modes. The last three pages
    // are in every mode. Mode 2 gives {FILTERS, COLUMNS, GENERAL}.
    if (mode == kModeFirstRunWizard) pages.push_back(IDD_VIEW_WELCOME);
    if (mode == kModeFirstRunWizard || mode == kModeNewViewWizard) pages.push_back(IDD_VIEW_NEW);
    // One by one: g++ 12 at -O3 warns falsely on inserting an initializer list here.
    for (UINT page : {IDD_VIEW_FILTERS, IDD_VIEW_COLUMNS, IDD_VIEW_GENERAL}) pages.push_back(page);
    return pages;
}

int CCustomizeViewModel::StartPageOf(int mode) {
    // Mode 4 and unknown modes start on Columns. Each chosen first page is in its mode's list, so
    // the index is valid. For example, mode 2 gives index 2.
    UINT first = IDD_VIEW_COLUMNS;
    if (mode == kModeFirstRunWizard)
        first = IDD_VIEW_WELCOME;
    else if (mode == kModeNewViewWizard)
        first = IDD_VIEW_NEW;
    else if (mode == kModeGeneral)
        first = IDD_VIEW_GENERAL;
    else if (mode == kModeFilters)
        first = IDD_VIEW_FILTERS;
    const auto pages = PagesOf(mode);
    return static_cast<int>(std::find(pages.begin(), pages.end(), first) - pages.begin());
}

DWORD CCustomizeViewModel::WizardButtons(UINT page, BOOL newViewAuto) {
    switch (page) {
        case IDD_VIEW_WELCOME:
            return PSWIZB_NEXT;
        case IDD_VIEW_NEW:
            return newViewAuto ? PSWIZB_FINISH : PSWIZB_NEXT;
        // Filters offers no Back, even after New View.
        case IDD_VIEW_FILTERS:
            return PSWIZB_NEXT;
        case IDD_VIEW_COLUMNS:
            return PSWIZB_BACK | PSWIZB_NEXT;
        case IDD_VIEW_GENERAL:
            return PSWIZB_BACK | PSWIZB_FINISH;
        default:
            return 0;
    }
}

UINT CCustomizeViewModel::HelpContext(UINT page) const {
    const bool wizard = IsWizard();
    switch (page) {
        case IDD_VIEW_NEW:
            // The pages after New View use one set of help contexts in the wizard and another in
            // the sheet. Welcome gets 0.
            return 1;
        case IDD_VIEW_FILTERS:
            return wizard ? 2 : 7;
        case IDD_VIEW_COLUMNS:
            return wizard ? 3 : 8;
        case IDD_VIEW_GENERAL:
            return wizard ? 4 : 9;
        default:
            return 0;
    }
}

void CCustomizeViewModel::SetLoaded(UINT page) {
    m_loaded.insert(page);
}

void CCustomizeViewModel::StoreLoadedPages() {
    // Unshown pages are skipped so their default member values never overwrite the settings.
    // General's return value is ignored here.
    if (IsLoaded(IDD_VIEW_FILTERS)) m_filters.SaveSettings();
    if (IsLoaded(IDD_VIEW_COLUMNS)) m_columns.SaveSettings();
    if (IsLoaded(IDD_VIEW_GENERAL)) m_general.SaveSettings();
}

BOOL CCustomizeViewModel::OnOK() {
    // This is checked before anything is stored. With auto refresh on, the minutes must parse even
    // if unedited.
    if (IsLoaded(IDD_VIEW_GENERAL)) {
        int seconds = 0;
        if (m_general.GetAutoRefresh() &&
            !CViewGeneralModel::ParseMinutes(m_general.GetMinutes(), &seconds))
            return FALSE;
        if (!m_general.CheckFolder().ok()) return FALSE;
    }
    StoreLoadedPages();
    // A search change is reported outside the wizards only.
    if (!IsWizard() && m_settings.IsSearchModified()) m_bSearchModified = TRUE;
    m_bViewGone = FALSE;
    // A failed Save counts as a vanished view only when the key is gone. Any other Save failure
    // still returns TRUE.
    if (m_settings.GetNode() && !m_settings.Save() && m_settings.KeyGone()) {
        m_bViewGone = TRUE;
        m_bSearchModified = FALSE;
        return FALSE;
    }
    return TRUE;
}

void CCustomizeViewModel::Load(CViewNode* view) {
    if (!view) return;
    // A view whose search list first appears through this load is remembered, so
    // DropOwnSearchLists can remove that list.
    const bool hadList = view->GetSearchList() != nullptr;
    m_settings.Load(view);
    if (!hadList && view->GetSearchList()) m_listsMade.insert(view);
}

void CCustomizeViewModel::RefillLoadedPages() {
    if (IsLoaded(IDD_VIEW_FILTERS)) m_filters.LoadSettings();
    if (IsLoaded(IDD_VIEW_COLUMNS)) m_columns.LoadSettings();
    if (IsLoaded(IDD_VIEW_GENERAL)) m_general.LoadSettings();
}

BOOL CCustomizeViewModel::SwitchTo(CViewNode* view, BOOL save) {
    // A null node or a folder is refused.
    if (!view || view->IsFolder()) return FALSE;
    if (save) m_settings.Save();
    Load(view);
    // Only pages already shown are refilled. The rest load when they are first shown.
    RefillLoadedPages();
    return TRUE;
}

std::vector<CViewNode*> CCustomizeViewModel::GetViews() const {
    return m_host.GetManager().GetViews();
}

void CCustomizeViewModel::DropOwnSearchLists() {
    const auto live = m_host.GetLiveNodes();
    for (CViewNode* node : m_listsMade) {
        // Nodes deleted since the load are skipped.
        if (std::find(live.begin(), live.end(), node) == live.end()) continue;
        // The current and new views keep their lists, and only empty lists are dropped.
        if (node == m_host.GetManager().GetCurrentView() || node == GetNewView()) continue;
        if (CSearchList* list = node->GetSearchList(); list && list->GetSize() == 0)
            node->SetSearchList(nullptr);
    }
    // Clearing the set makes a second call do nothing.
    m_listsMade.clear();
}
