#pragma once
// The Network Information dialog: read-only lines of the network environment
// with OK. Its texts come from CNetworkInfoDlgModel.

#include "access/env/network_info.h"
#include "platform/ui/windows/dialog.h"

class CNetworkInfoDlg : public CDialog {
public:
    explicit CNetworkInfoDlg(CWnd* pParent = nullptr, const CNetworkInfo& info = g_NetworkInfo);

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;

private:
    const CNetworkInfo& m_info;
};
