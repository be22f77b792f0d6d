#include "shell/views/view_manager.h"

#include "access/discovery/print_server.h"
#include "access/discovery/search_list.h"
#include "shell/views/search_list_factory.h"
#include "shell/views/view_node.h"

CViewManager::CViewManager() {
    g_pCurrentViewSettings = &m_settings;
}

CViewManager::~CViewManager() {
    if (g_pCurrentViewSettings == &m_settings) g_pCurrentViewSettings = nullptr;
}

CViewNode* CViewManager::CreateRootNode() {
    m_pRootNode = AddNode(std::make_unique<CViewNode>(ViewsKeyName(), VIEW_TYPE_ROOT, 0, nullptr));
    return m_pRootNode;
}

CViewNode* CViewManager::AddNode(std::unique_ptr<CViewNode> node) {
    m_nodes.push_back(std::move(node));
    return m_nodes.back().get();
}

void CViewManager::LoadNodeTree(HKEY key, CViewNode* parent) {
    const std::string typeName = ViewTypeValueName(), iconsName = ViewIconsValueName();
    // All names at once, in enumeration order: by index, a folder of 20,000
    // views took seconds.
    std::vector<std::string> names;
    if (RegEnumKeyNames(key, &names) != ERROR_SUCCESS) return;
    for (const std::string& name : names) {
        HKEY child = nullptr;
        if (RegOpenKeyEx(key, name.c_str(), 0, KEY_READ, &child) != ERROR_SUCCESS) continue;
        DWORD type = 0, icon = 0;
        if (RegQueryDword(child, typeName.c_str(), &type) == ERROR_SUCCESS &&
            RegQueryDword(child, iconsName.c_str(), &icon) == ERROR_SUCCESS) {
            // Folders written by the tree pane keep the closed-folder image in
            // the high half; only 0 and 2 are folder images there.
            if (type == VIEW_TYPE_FOLDER && icon > 15) {
                icon >>= 16;
                if ((icon & 1) || icon > 2) icon = 0;
            }
            CViewNode* node = AddNode(std::make_unique<CViewNode>(name, type, icon, parent));
            LoadNodeTree(child, node);
        }
        RegCloseKey(child);
    }
}

std::vector<CViewNode*> CViewManager::GetLiveNodes() const {
    std::vector<CViewNode*> nodes;
    for (const auto& node : m_nodes)
        if (!m_deleted.count(node.get())) nodes.push_back(node.get());
    return nodes;
}

std::vector<CViewNode*> CViewManager::GetViews() const {
    std::vector<CViewNode*> views;
    for (CViewNode* node : GetLiveNodes())
        if (!node->IsFolder()) views.push_back(node);
    return views;
}

BOOL CViewManager::NodeNameExists(const std::string& name) const {
    for (CViewNode* node : GetLiveNodes())
        if (SameNodeName(node->GetName(), name)) return TRUE;
    return FALSE;
}

BOOL CViewManager::RemoveNode(CViewNode* node) {
    if (!node || node == m_pRootNode || m_deleted.count(node)) return FALSE;
    if (!node->DeleteKey()) return FALSE;
    if (CViewNode* parent = node->GetParent()) parent->RemoveChild(node);
    node->SetSearchList(nullptr);
    m_deleted.insert(node);
    return TRUE;
}

void CViewManager::SetMainFrame(HWND mainFrame) {
    m_hMainFrame = mainFrame;
    SetSearchListOwner(mainFrame);
}

BOOL CViewManager::SetCurrentView(CViewNode* view) {
    // A Type without a search list (9, or a protocol not wired in) is listed
    // in the tree but never becomes current.
    if (!view || (!view->GetSearchList() && !HasSearchListFactory(view->GetType()))) return FALSE;
    // The unit chosen in another view is looked for here too; the first row,
    // when it is not here, is the new view's own start, no stand-in.
    if (view != m_pCurrentView) m_choice.otherView = true;
    m_pCurrentView = view;
    return m_settings.Load(view);
}

namespace {

std::string ColumnText(const CPrintServer* device, int column) {
    const char* text = device ? device->GetColumnText(column) : nullptr;
    return text ? text : "";
}

// Where the view's protocol reaches a record's unit, as its commands address
// it; a unit that never answered is known by this alone.
std::string RecordAddress(const CPrintServer* device, DWORD viewType) {
    switch (viewType) {
        case VIEW_TYPE_IP:
            return ColumnText(device, COL_IP_ADDRESS);
        case VIEW_TYPE_NETWARE:
            return ColumnText(device, COL_NETWORK_NUMBER) + '-' +
                   ColumnText(device, COL_HW_ADDRESS);
        case VIEW_TYPE_SERIAL:
            return ColumnText(device, COL_SERIAL_PORT);
        default:
            return ColumnText(device, COL_IP_ADDRESS) + '\n' + ColumnText(device, COL_SERIAL_PORT) +
                   '\n' + ColumnText(device, COL_NETWORK_NUMBER) + '\n' +
                   ColumnText(device, COL_HW_ADDRESS);
    }
}

// Every unit that was never given an address answers at these: they name no
// unit of their own.
bool NamesOneUnit(const std::string& address) {
    return !address.empty() && address != "192.0.2.254" && address != "0.0.0.0";
}

}  // namespace

void CViewManager::SelectRow(int row) {
    ++m_nSelecting;
    m_pList->SelectItem(row);
    --m_nSelecting;
}

CViewManager::CChoice CViewManager::ChoiceOf(const CPrintServer* device, DWORD data) const {
    const CSearchList* list = m_settings.GetSearchList();
    const DWORD type = m_pCurrentView ? m_pCurrentView->GetType() : 0;
    CChoice choice;
    choice.kept = true;
    choice.generation = list ? list->GetGeneration() : 0;
    choice.index = RowDeviceIndex(data);
    choice.port = RowPort(data);
    choice.hwAddress = ColumnText(device, COL_HW_ADDRESS);
    choice.address = RecordAddress(device, type);
    return choice;
}

void CViewManager::ChooseSelected(const CPrintServer* device, DWORD data) {
    m_choice = ChoiceOf(device, data);
    m_bStandIn = false;
}

void CViewManager::DeleteRows() {
    if (!m_pList) return;
    // While rows are still coming back, the ticks kept before stand.
    const CSearchList* list = m_settings.GetSearchList();
    if (m_bTicksShown && list) {
        m_ticks.clear();
        for (int row = 0, count = m_pList->GetItemCount(); row < count; ++row) {
            if (!m_pList->GetCheck(row)) continue;
            const DWORD data = m_pList->GetItemData(row);
            if (const CPrintServer* device = list->GetDevice(RowDeviceIndex(data)))
                m_ticks.push_back(ChoiceOf(device, data));
        }
    }
    m_pList->DeleteAllItems();
    m_bTicksShown = m_ticks.empty();
}

void CViewManager::ShowTicks() {
    const CSearchList* list = m_settings.GetSearchList();
    if (!list) return;
    for (const CChoice& tick : m_ticks) {
        const int index = FindRecord(tick, *list);
        if (index < 0) continue;
        for (int row = 0, count = m_pList->GetItemCount(); row < count; ++row) {
            const DWORD data = m_pList->GetItemData(row);
            if (RowDeviceIndex(data) == index && (!m_bByPrinter || RowPort(data) == tick.port))
                m_pList->SetCheck(row, TRUE);
        }
    }
    m_bTicksShown = true;
}

CPrintServer* CViewManager::GetSelectedDevice() {
    if (!m_pList) return nullptr;
    const int row = m_pList->GetSelectedItem();
    CSearchList* list = m_settings.GetSearchList();
    if (row < 0 || !list) return nullptr;
    const DWORD data = m_pList->GetItemData(row);
    CPrintServer* device = list->GetDevice(RowDeviceIndex(data));
    if (!device) return nullptr;
    device->SelectPort(RowPort(data));
    // A row that stands in for the chosen record's is not remembered: the
    // chosen record's row may come back.
    if (!m_bStandIn) ChooseSelected(device, data);
    return device;
}

void CViewManager::OnUserSelection() {
    if (m_nSelecting || !m_pList) return;
    if (m_pList->GetSelectedItem() < 0) return;
    m_bStandIn = false;
    GetSelectedDevice();
}

CPrintServer* CViewManager::GetChosenDevice(BOOL* moved) {
    if (moved) *moved = FALSE;
    if (!m_pList) return nullptr;
    if (m_bStandIn || (m_pList->GetSelectedItem() < 0 && m_choice.kept)) {
        if (moved) *moved = TRUE;
        return nullptr;
    }
    return GetSelectedDevice();
}

int CViewManager::FindSelectedRecord(const CSearchList& list) const {
    return FindRecord(m_choice, list);
}

int CViewManager::FindRecord(const CChoice& choice, const CSearchList& list) const {
    if (!choice.kept) return -1;
    // The same records as when it was chosen: its place names it, whatever
    // its texts say since.
    if (list.GetGeneration() == choice.generation)
        return choice.index < list.GetSize() ? choice.index : -1;
    // A new search: the record at the chosen unit's address, the one with its
    // H/W Address where several are there; else its H/W Address elsewhere.
    const DWORD type = m_pCurrentView ? m_pCurrentView->GetType() : 0;
    int atAddress = -1, sameHw = -1, count = 0;
    for (int index = 0; index < list.GetSize(); ++index) {
        const CPrintServer* device = list.GetDevice(index);
        if (!device) continue;
        const std::string hw = ColumnText(device, COL_HW_ADDRESS);
        const bool sameMac = !choice.hwAddress.empty() && hw == choice.hwAddress;
        if (RecordAddress(device, type) == choice.address) {
            if (sameMac) return index;
            if (count++ == 0) atAddress = index;
        } else if (sameMac && sameHw < 0) {
            sameHw = index;
        }
    }
    if (count == 1 && NamesOneUnit(choice.address)) return atAddress;
    return sameHw;
}

BOOL CViewManager::RestoreSelection() {
    if (!m_pList) return FALSE;
    ShowTicks();
    const CSearchList* list = m_settings.GetSearchList();
    const int index = list ? FindSelectedRecord(*list) : -1;
    if (index >= 0) {
        const DWORD data = MakeRowData(index, m_bByPrinter ? m_choice.port : 0);
        int other = -1;
        for (int row = 0, count = m_pList->GetItemCount(); row < count; ++row) {
            const DWORD rowData = m_pList->GetItemData(row);
            if (rowData == data) {
                other = row;
                break;
            }
            if (other < 0 && RowDeviceIndex(rowData) == index) other = row;
        }
        if (other >= 0) {
            SelectRow(other);
            // Kept under the list's records of now, with its port.
            ChooseSelected(list->GetDevice(index), MakeRowData(index, m_choice.port));
            return TRUE;
        }
    }
    SelectRow(0);
    // Row 0 stands in for a record chosen in this view; otherwise it is just
    // the first row.
    m_bStandIn = m_choice.kept && !m_choice.otherView;
    return FALSE;
}
