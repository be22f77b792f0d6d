#pragma once
// CQueueOutputPortDlg: "Queue Output Port", the port a queue prints to. Its
// rules live in CQueueOutputPortModel.

#include <string>

#include "netware/pages/queue_output_port_model.h"
#include "platform/ui/windows/dialog.h"

class CQueueOutputPortDlg : public CDialog {
public:
    CQueueOutputPortDlg(int nPort, int nPortCount, CWnd* pParent = nullptr);
    CQueueOutputPortModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CQueueOutputPortModel m_model;
};
