/*
 * Declares the shared create dialog, which only the three subclasses below construct. Each
 * subclass fixes the model's Kind, and the Kind sets the template id, the title and whether a
 * volume row appears.
 */
#pragma once
// The three create dialogs ("Create Print Server" 147, "Create Printer" 148,
// "Create Print Queue" 149) over one layout; their rules are
// CCreateNdsObjectModel's. After IDOK the caller reads the full name.

#include <string>

#include "netware/nds/create_nds_object_model.h"
#include "platform/ui/windows/dialog.h"

class CCreateNdsObjectDlg : public CDialog {
public:
    // GetFullName builds the name from the current context and name, so it is only meaningful
    // after IDOK.
    CCreateNdsObjectModel& Model() { return m_model; }
    std::string GetFullName() const { return m_model.FullName(); }

protected:
    // Protected, so only the subclasses choose a Kind.
    CCreateNdsObjectDlg(CCreateNdsObjectModel::Kind kind, const std::string& context,
                        const std::string& tree, CWnd* pParent);
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void OnEditChange();
    void OnBrowseContext();
    void OnBrowseVolume();

    // Holds every value the edits show; the dialog keeps no copies of its own.
    CCreateNdsObjectModel m_model;
};

class CCreatePrintServerDlg : public CCreateNdsObjectDlg {
public:
    CCreatePrintServerDlg(const std::string& context, const std::string& tree,
                          CWnd* pParent = nullptr)
        : CCreateNdsObjectDlg(CCreateNdsObjectModel::kPrintServer, context, tree, pParent) {}
};

class CCreatePrinterDlg : public CCreateNdsObjectDlg {
public:
    CCreatePrinterDlg(const std::string& context, const std::string& tree, CWnd* pParent = nullptr)
        : CCreateNdsObjectDlg(CCreateNdsObjectModel::kPrinter, context, tree, pParent) {}
};

class CCreatePrintQueueDlg : public CCreateNdsObjectDlg {
public:
    CCreatePrintQueueDlg(const std::string& context, const std::string& tree,
                         CWnd* pParent = nullptr)
        : CCreateNdsObjectDlg(CCreateNdsObjectModel::kPrintQueue, context, tree, pParent) {}
};
