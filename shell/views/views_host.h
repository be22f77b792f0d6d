#pragma once
// What the customize-view sheet and the view dialogs need of the program
// around them: the views manager's tree and current view, adding and deleting
// nodes, the network flags that decide which protocols may be chosen, and the
// main frame the dialogs post to. The application's views manager implements
// it; tests use CCoreViewsHost over the core manager and a scratch registry.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "shell/views/view_manager.h"

// A refusal: the message to show and the control that gets the focus. A
// report goes through ReportError in its category; a box is a plain
// message box.
struct ViewCheck {
    // Told: refused, and the user was told already (the store's own box).
    enum How { None, Box, Report, Told };
    UINT message = 0;
    How how = None;
    int category = 0;
    UINT detail = 0;
    int detailCategory = 0;
    int focus = 0;

    bool ok() const { return message == 0; }
    static ViewCheck Pass() { return {}; }
    static ViewCheck MakeBox(UINT id, int focus = 0) { return {id, Box, 0, 0, 0, focus}; }
    static ViewCheck MakeTold(UINT id, int focus = 0) { return {id, Told, 0, 0, 0, focus}; }
    static ViewCheck MakeReport(UINT id, int category, int focus = 0, UINT detail = 0,
                                int detailCategory = 0) {
        return {id, Report, category, detail, detailCategory, focus};
    }
};

class IViewsHost {
public:
    virtual ~IViewsHost() = default;
    virtual CViewManager& GetManager() = 0;
    // Every live node, the root first.
    virtual std::vector<CViewNode*> GetLiveNodes() const = 0;
    virtual CViewNode* AddNode(std::unique_ptr<CViewNode> node) = 0;
    // Removes the node's key from the registry and the node from the tree;
    // FALSE, and the node stays, when the store refused.
    virtual BOOL DeleteNode(CViewNode* node) = 0;
    virtual DWORD GetNetworkFlags() const = 0;
    virtual HWND GetMainFrame() const = 0;
    // Select a View's New: the New View wizard from the root; the view made,
    // or null.
    virtual CViewNode* CreateView() = 0;
    virtual void SelectView(CViewNode* view, BOOL show, BOOL forceSearch) = 0;
    // After a node was renamed (the current view's stored name follows).
    virtual void OnNodeRenamed(CViewNode*) {}
};

// The host over the core manager, for tests and for a program without the
// application's manager: deleted nodes leave the tree and are kept aside.
class CCoreViewsHost : public IViewsHost {
public:
    CCoreViewsHost(CViewManager& manager, DWORD networkFlags)
        : m_manager(manager), m_dwFlags(networkFlags) {}
    CViewManager& GetManager() override { return m_manager; }
    std::vector<CViewNode*> GetLiveNodes() const override { return m_manager.GetLiveNodes(); }
    CViewNode* AddNode(std::unique_ptr<CViewNode> node) override;
    BOOL DeleteNode(CViewNode* node) override { return m_manager.RemoveNode(node); }
    DWORD GetNetworkFlags() const override { return m_dwFlags; }
    HWND GetMainFrame() const override { return m_hFrame; }
    CViewNode* CreateView() override { return nullptr; }
    void SelectView(CViewNode* view, BOOL, BOOL) override { m_manager.SetCurrentView(view); }

    void SetNetworkFlags(DWORD flags) { m_dwFlags = flags; }
    void SetMainFrame(HWND frame) { m_hFrame = frame; }

private:
    CViewManager& m_manager;
    DWORD m_dwFlags;
    HWND m_hFrame = 0;
};

// The name check of every creation and rename path (5505): any live node
// anywhere in the tree has the name, ignoring case. Names are unique over
// the whole tree, and a key compares ignoring case, so "LAB" beside "Lab"
// would share its key and elsewhere be a second "Lab" to the user.
BOOL NameTaken(IViewsHost& host, const std::string& name);
// The same for a rename of node: a new case of its own name is no clash (its
// key takes the new case in place); any other node's name is.
BOOL NameTakenByOther(IViewsHost& host, const std::string& name, const CViewNode* node);
// A node's name is its registry key's name, which holds at most this many
// bytes: a longer one is refused where it is typed (5521), or the view would
// be written nowhere and be gone at the next start.
constexpr size_t kMaxNodeNameBytes = 255;
inline bool NameTooLong(const std::string& name) {
    return name.size() > kMaxNodeNameBytes;
}
