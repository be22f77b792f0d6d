#pragma once
// CFontDownloadQueuesDlg: "Port n NetWare Font Download Queues", one port's
// PCL and PostScript font queues. Its rules live in CFontDownloadQueuesModel.

#include <string>

#include "netware/pages/font_queue_models.h"
#include "platform/ui/windows/dialog.h"

class CNetWareConfig;

class CFontDownloadQueuesDlg : public CDialog {
public:
    CFontDownloadQueuesDlg(CNetWareConfig* pConfig, int nPort, const std::string& pcl,
                           const std::string& postScript, CWnd* pParent = nullptr);
    CFontDownloadQueuesModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;

private:
    void Pick(bool pcl);
    CFontDownloadQueuesModel m_model;
};
