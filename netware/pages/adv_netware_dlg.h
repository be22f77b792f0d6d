#pragma once
// CAdvNetWareDlg: "Advanced NetWare Configuration" (frame format, packet
// signature, checksum, SAP). Its rules live in CAdvNetWareModel.

#include <string>

#include "netware/pages/adv_netware_model.h"
#include "platform/ui/windows/dialog.h"

class CAdvNetWareDlg : public CDialog {
public:
    explicit CAdvNetWareDlg(CWnd* pParent = nullptr);
    CAdvNetWareModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CAdvNetWareModel m_model;
};
