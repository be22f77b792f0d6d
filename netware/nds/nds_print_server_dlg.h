#pragma once
// CNdsPrintServerDlg: "Modify NDS Print Server Object". Its rules are
// CNdsPrintServerModel's; it changes nothing in the directory and hands its
// choices (and a new password) back to the NDS page.

#include <string>
#include <vector>

#include "netware/nds/nds_print_server_model.h"
#include "platform/ui/windows/dialog.h"

class CNdsPrintServerDlg : public CDialog {
public:
    explicit CNdsPrintServerDlg(CNetWareConfig* pConfig, CWnd* pParent = nullptr);
    CNdsPrintServerModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void ShowModel();
    // The model's name behind a combo's selection; empty for none.
    std::string Chosen(int id, const std::vector<std::string>& items) const;
    void TakeServer();
    void OnTreeChanged();
    void OnBrowse(bool create);
    void OnPassword();

    CNdsPrintServerModel m_model;
};
