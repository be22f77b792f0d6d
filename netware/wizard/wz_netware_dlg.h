/*
 * Declares the page that sits between the wizard's slot-page base and CWzNetwareModel. The base's
 * load, summary, apply and error-category calls go straight to the model, and the friend CWzNwTree
 * reaches the private drag, key and menu handlers.
 */
#pragma once
// CWzNetwareDlg: the wizard's "Configure NetWare Settings" page (template
// 4609). Its rules live in CWzNetwareModel; the page shows the two trees,
// turns mouse drags between them into the model's drops, and forwards the
// buttons, keys and expansions.

#include <memory>

#include "config/wizard/wz_slot_pages.h"
#include "netware/wizard/wz_netware_model.h"
#include "platform/ui/controls/image_list.h"

class CWzNwTree;

class CWzNetwareDlg : public CWzNetwarePageBase {
public:
    CWzNetwareDlg();
    ~CWzNetwareDlg() override;

    int LoadFromDevice(CSnmpSession* pSession) override { return m_model.LoadFromDevice(pSession); }
    CNetWareConfigBase* GetNetWareConfig() override { return &m_model.Config(); }
    std::string GetChangeSummary() override { return m_model.GetChangeSummary(); }
    int Apply(CSnmpSession* pSession) override { return m_model.Apply(pSession); }
    int ApplyErrorCategory() const override { return m_model.ApplyErrorCategory(); }
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;

    CWzNetwareModel& Model() { return m_model; }
    CTreeCtrl* GetObjectTree() const;
    CTreeCtrl* GetPortTree() const;

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;

private:
    // The tree calls the drag, key and menu handlers and reads m_bDragging.
    friend class CWzNwTree;
    void BeginDrag(CWzNwTree* source, void* item);
    void DragMove(CWzNwTree* source, QPoint point);
    void DragEnd(CWzNwTree* source, QPoint point);
    void OnKey(CWzNwTree* tree, UINT key);
    void OnTreeMenu(CWzNwTree* tree, QPoint point);
    void Run(const std::function<void()>& step);

    CWzNetwareModel m_model;
    CImageList m_images;
    // Set by BuildTemplate and null before it runs; the trees themselves belong to the layout
    // rows.
    CWzNwTree* m_pObjects = nullptr;
    CWzNwTree* m_pPorts = nullptr;
    std::unique_ptr<CTreeCtrlBrowseSink> m_pObjectSink;
    std::unique_ptr<CTreeCtrlBrowseSink> m_pPortSink;
    // The drag fields below hold meaning only between BeginDrag and DragEnd. m_pDropTarget is
    // always an item of the port tree or null.
    std::unique_ptr<CImageList> m_pDragImage;
    void* m_pDragged = nullptr;
    void* m_pDropTarget = nullptr;
    bool m_bDragging = false;
    bool m_bFromObjects = false;
};
