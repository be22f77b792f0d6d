/*
 * Passes node additions to the core manager and checks names against the tree. NameTakenByOther
 * skips the node itself, so renaming it to another case of its own name passes.
 */
#include "shell/views/views_host.h"

CViewNode* CCoreViewsHost::AddNode(std::unique_ptr<CViewNode> node) {
    return m_manager.AddNode(std::move(node));
}

BOOL NameTaken(IViewsHost& host, const std::string& name) {
    return host.GetManager().NodeNameExists(name);
}

BOOL NameTakenByOther(IViewsHost& host, const std::string& name, const CViewNode* node) {
    for (const CViewNode* other : host.GetManager().GetLiveNodes())
        if (other != node && SameNodeName(other->GetName(), name)) return TRUE;
    return FALSE;
}
