/*
 * Declares the modal dialogs that pick, name and create views and that take device entries. The
 * view dialogs work through an IViewsHost and keep a model from view_dialog_models.h beside their
 * tree and image list. Callers read the result through the accessors or the public strings once
 * DoModal returns.
 */
#pragma once
// The view dialogs' widgets over shell/views/view_dialog_models.h: Select a View,
// New Name, Create a New Folder, Specify a Device, Specify Devices/Networks.

#include <string>
#include <vector>

#include "platform/ui/controls/image_list.h"
#include "platform/ui/windows/dialog.h"
#include "shell/views/view_dialog_models.h"

// Only declared here: the dialogs hold just a pointer to the tree control, so its full type is
// needed only where they are defined.
class CTreeCtrl;

// Shows a refusal a model returned.
void ShowViewCheck(const ViewCheck& check);

class CSelectViewDlg : public CDialog {
public:
    CSelectViewDlg(IViewsHost& host, CWnd* pParent = nullptr);

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;

private:
    CViewNode* Selection() const;
    void Refill(const char* select);
    void OnSelChanged();
    void OnNew();
    void OnDelete();
    void OnRename();
    IViewsHost& m_host;
    CSelectViewModel m_model;
    CTreeCtrl* m_pTree = nullptr;
    CImageList m_images;
};

class CNewNameDlg : public CDialog {
public:
    explicit CNewNameDlg(CWnd* pParent = nullptr);
    // The caller fills these before DoModal and reads m_strName after it.
    std::string m_strPrompt;
    std::string m_strName;

protected:
    void BuildTemplate() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class CNewFolderDlg : public CDialog {
public:
    CNewFolderDlg(IViewsHost& host, CViewNode* parent, CWnd* pParent = nullptr);
    // Forwards to the model, so it answers whatever the model recorded as created.
    CViewNode* GetCreated() const { return m_model.GetCreated(); }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    IViewsHost& m_host;
    CViewNode* m_pParentFolder;
    CNewFolderModel m_model;
    CTreeCtrl* m_pTree = nullptr;
    CImageList m_images;
};

class CSpecifyDeviceDlg : public CDialog {
public:
    explicit CSpecifyDeviceDlg(CWnd* pParent = nullptr);
    // A reference into the dialog: copy it before the dialog object goes away.
    const std::string& GetEntry() const { return m_strEntry; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    int Kind() const;
    void ShowKind();
    void OnBrowse();
    std::string m_strEntry;
};

class CSpecifyDevicesDlg : public CDialog {
public:
    explicit CSpecifyDevicesDlg(CWnd* pParent = nullptr);
    // Also a reference into the dialog, valid only while the dialog object lives.
    const std::vector<std::string>& GetEntries() const { return m_entries; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void Fill();
    void OnShowNames();
    CSpecifyDevicesModel m_model;
    std::vector<std::string> m_entries;
};
