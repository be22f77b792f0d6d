#pragma once
// CNetWareBinderyPage: the "NetWare Bindery" page of the configuration
// sheet. Its rules and both trees' contents live in CNetWareBinderyModel;
// the page mirrors the model's trees into its two tree controls and back,
// and runs the Create Queue, Queue Output Port and Change Password dialogs.

#include <map>
#include <memory>

#include "config/sheet/config_pages.h"
#include "netware/pages/netware_bindery_model.h"
#include "platform/ui/controls/image_list.h"
#include "platform/ui/controls/tree_ctrl.h"

class CNetWareBinderyPage : public CNetWareConfigPage {
public:
    CNetWareBinderyPage();
    ~CNetWareBinderyPage() override;

    int LoadFromConfig(CNetWareConfigBase* pConfig, CSnmpSession* pSession,
                       int nPortIndex) override;
    void InitControls() override;
    void UpdateControls() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    int Apply(CSnmpSession* pSession) override;
    bool HasChanges() override;
    BOOL CheckBeforeSave() override;

    CNetWareBinderyModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;

private:
    // One tree control shown from a model tree: rebuilt when the model's
    // tree changed shape, else only its selection and expansion follow.
    struct Mirror {
        CTreeCtrl* tree = nullptr;
        CNwTreeState* state = nullptr;
        unsigned version = ~0u;
        std::map<HTREEITEM, CNwTreeState::Node*> nodes;
        std::map<const CNwTreeState::Node*, HTREEITEM> items;
    };
    void Push(Mirror& m);
    void Pull(Mirror& m);
    void Run(const std::function<void()>& step);
    void OnTreeNotify(Mirror& m, NMHDR* pNMHDR, bool expanded);
    void SetImageBackground();

    void OnCreate();
    void OnReassign();
    void OnPassword();

    CNetWareBinderyModel m_model;
    CImageList m_images;
    Mirror m_available;
    Mirror m_selected;
    int m_nMirroring = 0;
};
