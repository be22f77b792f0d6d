/*
 * Each dialog owns its model and forwards setup to it: callers fill the model through Init,
 * SetServer or Model() before DoModal and read the results from it afterwards. Controls are made
 * in BuildTemplate, loaded in OnInitDialog and read in OnOK, which each class overrides.
 */
#pragma once
// The wizard's NetWare dialogs: Add New Queue (4637), Add New Print Server
// (4619), Edit Print Server Name (4640) and Select Volume (4621). Each shows
// and collects for its model (nw_wizard_dialogs_model.h).

#include <memory>

#include "netware/wizard/nw_wizard_dialogs_model.h"
#include "netware/wizard/nw_wizard_tree.h"
#include "platform/ui/controls/image_list.h"
#include "platform/ui/windows/dialog.h"

class CTreeCtrl;

class CAddQueueDlg : public CDialog {
public:
    static constexpr UINT IDD = 4637;
    explicit CAddQueueDlg(CWnd* pParent = nullptr) : CDialog(IDD, pParent) {}
    void SetServer(DWORD value, const std::string& server) { m_model.SetServer(value, server); }
    const std::string& GetQueueName() const { return m_model.m_strQueue; }
    CAddQueueModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CAddQueueModel m_model;
};

class CSelectVolumeDlg : public CDialog {
public:
    static constexpr UINT IDD = 4621;
    static constexpr int IDC_LABEL = 4791, IDC_TREE = 4790;
    explicit CSelectVolumeDlg(CWnd* pParent = nullptr);
    ~CSelectVolumeDlg() override;
    // Must be called before DoModal, since OnInitDialog takes the title and the tree's contents
    // from the model this sets up.
    void Init(CNetWareConfig* pConfig, CNdsNameParts* pParts, bool nds,
              const CSelectVolumeRequest& request) {
        m_model.Init(pConfig, pParts, nds, request);
    }
    // Returns nullptr until BuildTemplate has made the tree.
    CTreeCtrl* GetTree() const { return m_pTree; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CSelectVolumeModel m_model;
    CImageList m_images;
    CTreeCtrl* m_pTree = nullptr;
    // The browse sink over the tree, empty until OnInitDialog.
    std::unique_ptr<CTreeCtrlBrowseSink> m_pSink;
};

class CAddPrintServerDlg : public CDialog {
public:
    static constexpr UINT IDD = 4619;
    explicit CAddPrintServerDlg(CWnd* pParent = nullptr);
    CAddPrintServerModel& Model() { return m_model; }
    bool IsCreated() const { return m_model.m_bCreated; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void OnBrowseVolume();
    CAddPrintServerModel m_model;
};

class CEditPrintServerNameDlg : public CDialog {
public:
    static constexpr UINT IDD = 4640;
    explicit CEditPrintServerNameDlg(CWnd* pParent = nullptr);
    // The model keeps these pointers, and Browse writes the chosen names into the parts, so they
    // must stay valid while the dialog runs.
    void Init(CNdsNameParts* pParts, bool nds, CNetWareConfig* pConfig) {
        m_model.Init(pParts, nds, pConfig);
    }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void Browse(bool name);
    void ShowNames();
    void TakeNames();
    CEditPrintServerNameModel m_model;
};
