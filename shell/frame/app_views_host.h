#pragma once
// The customize-view sheet and the view dialogs on the application's views
// manager: the host they work through, the sheet runner the manager calls
// (first run, New View, Customize View) and the two dialogs the commands
// open (Select a View, New Folder).

#include <functional>

#include "shell/frame/app_view_manager.h"
#include "shell/views/views_host.h"

class CAppViewsHost : public IViewsHost {
public:
    CAppViewsHost(CAppViewManager& manager, HWND mainFrame)
        : m_manager(manager), m_hFrame(mainFrame) {}
    CViewManager& GetManager() override { return m_manager; }
    std::vector<CViewNode*> GetLiveNodes() const override { return m_manager.GetLiveNodes(); }
    CViewNode* AddNode(std::unique_ptr<CViewNode> node) override {
        return m_manager.AddNode(std::move(node));
    }
    BOOL DeleteNode(CViewNode* node) override { return m_manager.DeleteNode(node); }
    DWORD GetNetworkFlags() const override;
    HWND GetMainFrame() const override { return m_hFrame; }
    CViewNode* CreateView() override { return m_manager.CreateView(nullptr); }
    void SelectView(CViewNode* view, BOOL show, BOOL forceSearch) override {
        m_manager.SelectView(view, show, forceSearch);
    }
    void OnNodeRenamed(CViewNode* node) override { m_manager.OnNodeRenamed(node); }

private:
    CAppViewManager& m_manager;
    HWND m_hFrame;
};

// The sheet for CAppViewManager::SetCustomizeSheet; mainFrame gives the
// window the sheet's pages post to.
CustomizeSheetRunner MakeCustomizeSheetRunner(std::function<HWND()> mainFrame);
void RunSelectViewDialog(CAppViewManager& manager, HWND mainFrame);
// The folder made, or null.
CViewNode* RunNewFolderDialog(CAppViewManager& manager, HWND mainFrame, CViewNode* parent);
