#pragma once
// CSelectFontQueueDlg: "Select Font Queue", the default file server's print
// queues. Its rules live in CSelectFontQueueModel.

#include <string>

#include "netware/pages/font_queue_models.h"
#include "platform/ui/windows/dialog.h"

class CNetWareConfig;

class CSelectFontQueueDlg : public CDialog {
public:
    CSelectFontQueueDlg(CNetWareConfig* pConfig, const std::string& server,
                        const std::string& current, const std::string& other,
                        CWnd* pParent = nullptr);
    CSelectFontQueueModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void OnCreate();
    CSelectFontQueueModel m_model;
};
