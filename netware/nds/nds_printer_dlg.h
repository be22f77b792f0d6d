#pragma once
// CNdsPrinterDlg: "Modify Port n NDS Printer Object". Its rules are
// CNdsPrinterModel's; the buttons open the browse and create dialogs and
// Save writes the directory. A dialog that cannot set up its context closes
// itself at once (the caller sees IDCANCEL).

#include "netware/nds/nds_printer_model.h"
#include "platform/ui/windows/dialog.h"

class CNdsPrinterDlg : public CDialog {
public:
    explicit CNdsPrinterDlg(CWnd* pParent = nullptr) : CDialog(CNdsPrinterModel::IDD, pParent) {
        Map();
    }
    CNdsPrinterModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void Map();
    void ShowModel();
    void TakeSelection();
    void OnBrowsePrinter();
    void OnNewPrinter();
    void OnBrowseQueue();
    void OnNewQueue();

    CNdsPrinterModel m_model;
};
