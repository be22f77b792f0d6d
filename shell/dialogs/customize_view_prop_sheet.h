#pragma once
// CCustomizeViewPropSheet and its five pages: the widgets over
// CCustomizeViewModel (shell/views/customize_view_model.h). The pages fill their
// controls from the page models and hand every user action to them; the
// refusals the models return are shown here.
//
// RunCustomizeViewSheet is the entry point the views manager calls.

#include <memory>
#include <string>

#include "platform/ui/controls/image_list.h"
#include "platform/ui/windows/property_page.h"
#include "platform/ui/windows/property_sheet.h"
#include "shell/views/customize_view_model.h"

class CCustomizeViewPropSheet;
class QListWidget;

class CViewPageBase : public CPropertyPage {
public:
    CViewPageBase(UINT id, UINT caption, CCustomizeViewPropSheet& sheet);
    // Fills the controls again from the model (another view was chosen).
    virtual void Refill() {}
    // Copies the edits into the model before it is stored.
    virtual void Collect() {}

protected:
    BOOL OnSetActive() override;
    void OnHelp() override;
    CCustomizeViewModel& Model();
    CCustomizeViewPropSheet& m_sheet;
};

class CViewWelcome : public CViewPageBase {
public:
    explicit CViewWelcome(CCustomizeViewPropSheet& sheet);

protected:
    void BuildTemplate() override;
};

class CViewNew : public CViewPageBase {
public:
    explicit CViewNew(CCustomizeViewPropSheet& sheet);
    CViewNode* GetNewView() const;

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnWizardFinish() override;

private:
    int Protocol() const;
    void Buttons();
};

class CViewFilters : public CViewPageBase {
public:
    explicit CViewFilters(CCustomizeViewPropSheet& sheet);
    void Refill() override;
    void Collect() override;

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardNext() override;

private:
    void ShowEntries();
    void ShowValueControls();
    void OnAdd();
    void OnDelete();
    void OnColumnChosen();
    QListWidget* m_pValues = nullptr;
};

class CViewColumns : public CViewPageBase {
public:
    explicit CViewColumns(CCustomizeViewPropSheet& sheet);
    void Refill() override;
    void Collect() override;

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;

private:
    void Show(int displayedSel);
    void OnMoveIn();
    void OnMoveOut();
    void OnMove(int by);
};

class CViewGeneral : public CViewPageBase {
public:
    explicit CViewGeneral(CCustomizeViewPropSheet& sheet);
    void Refill() override;
    void Collect() override;
    BOOL OnKillActive() override;

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    BOOL OnWizardFinish() override;

private:
    void FillFolders(const char* select);
    void OnNewFolder();
    CImageList m_images;
};

class CCustomizeViewPropSheet : public CPropertySheet {
public:
    CCustomizeViewPropSheet(IViewsHost& host, UINT nIDCaption, CWnd* pParent, int mode,
                            CViewNode* startFolder);
    ~CCustomizeViewPropSheet() override;

    CViewNode* GetNewView() const { return m_model.GetNewView(); }
    BOOL IsSearchModified() const { return m_model.IsSearchModified(); }
    CViewNode* GetEditedView() const { return m_model.GetEditedView(); }
    CCustomizeViewModel& GetModel() { return m_model; }
    // Stores every filled page and the working settings (OK, Finish).
    BOOL Commit();

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void OnViewChosen();

    CCustomizeViewModel m_model;
    std::unique_ptr<CViewColumns> m_pColumns;
    std::unique_ptr<CViewFilters> m_pFilters;
    std::unique_ptr<CViewGeneral> m_pGeneral;
    std::unique_ptr<CViewWelcome> m_pWelcome;
    std::unique_ptr<CViewNew> m_pNew;
};

// What the sheet ended with: ID_WIZFINISH, IDOK or IDCANCEL; the node New
// View made, the view edited last, whether its search part changed.
struct CustomizeViewOutcome {
    INT_PTR result = IDCANCEL;
    CViewNode* created = nullptr;
    CViewNode* edited = nullptr;
    BOOL searchModified = FALSE;
};

// Runs the sheet modally (caption 3700 "Modify View"; a wizard in modes 0
// and 1).
CustomizeViewOutcome RunCustomizeViewSheet(IViewsHost& host, int mode, CViewNode* startFolder,
                                           CWnd* parent = nullptr);
