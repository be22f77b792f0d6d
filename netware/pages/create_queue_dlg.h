#pragma once
// CCreateQueueDlg: "Create Queue" in a file server's bindery. Its rules live
// in CCreateQueueModel.

#include <string>

#include "netware/pages/create_queue_model.h"
#include "platform/ui/windows/dialog.h"

class CNetWareConfig;

class CCreateQueueDlg : public CDialog {
public:
    CCreateQueueDlg(CNetWareConfig* pConfig, bool bDefaultServerOnly, CWnd* pParent = nullptr);
    CCreateQueueModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CCreateQueueModel m_model;
};
