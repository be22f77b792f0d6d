/*
 * Keeps deleted nodes in the manager but hidden. DeleteNode unlinks a node from its parent,
 * removes its registry key and records it in m_deleted, which GetLiveNodes filters out. NameTaken
 * combines an exact, case-sensitive match against every live node with a check of the parent's
 * children.
 */
#include "shell/views_host.h"

#include "platform/registry/app_profile.h"

std::vector<CViewNode*> CCoreViewsHost::GetLiveNodes() const {
    std::vector<CViewNode*> nodes;
    for (const auto& node : m_manager.GetNodes())
        if (!m_deleted.count(node.get())) nodes.push_back(node.get());
    return nodes;
}

CViewNode* CCoreViewsHost::AddNode(std::unique_ptr<CViewNode> node) {
    return m_manager.AddNode(std::move(node));
}

void CCoreViewsHost::DeleteNode(CViewNode* node) {
    // A null or already deleted node is ignored, so a second delete never touches the key again.
    if (!node || m_deleted.count(node)) return;
    if (CViewNode* parent = node->GetParent()) parent->RemoveChild(node);
    DeleteNodeKey(node);
    m_deleted.insert(node);
}

BOOL HostNodeNameExists(const IViewsHost& host, const std::string& name) {
    for (const CViewNode* node : host.GetLiveNodes())
        if (node->GetName() == name) return TRUE;
    return FALSE;
}

BOOL NameTaken(const IViewsHost& host, const CViewNode* parent, const std::string& name) {
    return HostNodeNameExists(host, name) || (parent && parent->HasChildNamed(name));
}

void DeleteNodeKey(const CViewNode* node) {
    if (!node) return;
    HKEY root = AfxGetAppProfile().GetAppRegistryKey();
    if (!root) return;
    // RegDeleteTree removes the key together with all its subkeys and values.
    RegDeleteTree(root, node->GetPath().c_str());
    RegCloseKey(root);
}
