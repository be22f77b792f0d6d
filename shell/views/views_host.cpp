#include "shell/views/views_host.h"


CViewNode* CCoreViewsHost::AddNode(std::unique_ptr<CViewNode> node) {
    return m_manager.AddNode(std::move(node));
}

BOOL HostNodeNameExists(IViewsHost& host, const std::string& name) {
    return host.GetManager().NodeNameExists(name);
}

BOOL NameTaken(IViewsHost& host, const CViewNode* parent, const std::string& name) {
    return HostNodeNameExists(host, name) || (parent && parent->HasChildNamed(name));
}
