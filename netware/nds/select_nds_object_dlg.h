#pragma once
// CSelectNdsObjectDlg: "Select Object", the NDS browse dialog. Its rules are
// CSelectNdsObjectModel's; the two list views show the model's entries with
// the images of bitmap 3137. After IDOK the caller reads the full name.

#include <string>

#include "netware/nds/select_nds_object_model.h"
#include "platform/ui/controls/image_list.h"
#include "platform/ui/windows/dialog.h"

class CListCtrl;

class CSelectNdsObjectDlg : public CDialog {
public:
    enum Control : int {
        IDC_SELECTED = 3254,
        IDC_CONTEXTS = 3264,
        IDC_CONTEXT = 3302,
        IDC_CHANGE_CONTEXT = 3303,
        IDC_LABEL = 3304,
        IDC_OBJECTS = 3305,
        IDC_OBJECT_FILTER = 3313,
        IDC_CONTEXT_FILTER = 3315,
    };

    CSelectNdsObjectDlg(int kind, const std::string& startContext, const std::string& tree,
                        CWnd* pParent = nullptr);

    CSelectNdsObjectModel& Model() { return m_model; }
    std::string GetFullName() const { return m_model.FullName(); }
    CListCtrl* ObjectList() const { return m_pObjects; }
    CListCtrl* ContextList() const { return m_pContexts; }

    // What a click or double click on row index does.
    void ClickObject(int index);
    void DoubleClickContext(int index);

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void ShowModel();
    void OnChangeContext();
    void OnFilter(int id);
    static int Selected(CListCtrl* list);

    CSelectNdsObjectModel m_model;
    CImageList m_images;
    CListCtrl* m_pContexts = nullptr;
    CListCtrl* m_pObjects = nullptr;
};
