#include "shell/views/views_host.h"

CViewNode* CCoreViewsHost::AddNode(std::unique_ptr<CViewNode> node) {
    return m_manager.AddNode(std::move(node));
}

BOOL NameTaken(IViewsHost& host, const std::string& name) {
    return host.GetManager().NodeNameExists(name);
}
