#include "shell/views/view_manager.h"

#include "access/discovery/print_server.h"
#include "access/discovery/search_list.h"
#include "shell/views/search_list_factory.h"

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
    m_pCurrentView = view;
    return m_settings.Load(view);
}

namespace {

std::string ColumnText(const CPrintServer* device, int column) {
    const char* text = device ? device->GetColumnText(column) : nullptr;
    return text ? text : "";
}

// Where a record's unit is reached, whatever the transport: a unit that
// never answered is known by this alone.
std::string RecordAddress(const CPrintServer* device) {
    return ColumnText(device, COL_IP_ADDRESS) + '\n' + ColumnText(device, COL_SERIAL_PORT) + '\n' +
           ColumnText(device, COL_NETWORK_NUMBER);
}

}  // namespace

CPrintServer* CViewManager::GetSelectedDevice() {
    if (!m_pList) return nullptr;
    const int row = m_pList->GetSelectedItem();
    CSearchList* list = m_settings.GetSearchList();
    if (row < 0 || !list) return nullptr;
    const DWORD data = m_pList->GetItemData(row);
    CPrintServer* device = list->GetDevice(RowDeviceIndex(data));
    if (!device) return nullptr;
    device->SelectPort(RowPort(data));
    m_strSelectedHwAddress = ColumnText(device, COL_HW_ADDRESS);
    m_strSelectedAddress = RecordAddress(device);
    m_nSelectedPort = RowPort(data);
    m_nSelectedIndex = RowDeviceIndex(data);
    m_pSelectedList = list;
    m_bSelectionKept = true;
    return device;
}

bool CViewManager::IsSelectedRecord(const CPrintServer* device) const {
    if (!device) return false;
    if (!m_strSelectedHwAddress.empty())
        return ColumnText(device, COL_HW_ADDRESS) == m_strSelectedHwAddress;
    return RecordAddress(device) == m_strSelectedAddress;
}

int CViewManager::FindSelectedRecord(const CSearchList& list) const {
    if (!m_bSelectionKept) return -1;
    // The record where it was, unless the list was searched anew since.
    if (&list == m_pSelectedList && IsSelectedRecord(list.GetDevice(m_nSelectedIndex)))
        return m_nSelectedIndex;
    for (int index = 0; index < list.GetSize(); ++index)
        if (IsSelectedRecord(list.GetDevice(index))) return index;
    return -1;
}

BOOL CViewManager::RestoreSelection() {
    if (!m_pList) return FALSE;
    const CSearchList* list = m_settings.GetSearchList();
    const int index = list ? FindSelectedRecord(*list) : -1;
    if (index >= 0) {
        const DWORD data = MakeRowData(index, m_bByPrinter ? m_nSelectedPort : 0);
        int other = -1;
        for (int row = 0, count = m_pList->GetItemCount(); row < count; ++row) {
            const DWORD rowData = m_pList->GetItemData(row);
            if (rowData == data) {
                m_pList->SelectItem(row);
                return TRUE;
            }
            if (other < 0 && RowDeviceIndex(rowData) == index) other = row;
        }
        if (other >= 0) {
            m_pList->SelectItem(other);
            return TRUE;
        }
    }
    m_pList->SelectItem(0);
    return FALSE;
}
