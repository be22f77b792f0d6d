#pragma once
// The dialogs of the NetWare and NetWare Bindery pages. Each keeps its rules
// in its model (adv_netware_model.h, font_queue_models.h,
// create_queue_model.h, queue_output_port_model.h); these only lay the
// controls out and move values between them and the model.

#include <string>

#include "netware/adv_netware_model.h"
#include "netware/create_queue_model.h"
#include "netware/font_queue_models.h"
#include "netware/queue_output_port_model.h"
#include "platform/ui/dialog.h"

class CNetWareConfig;

// "Advanced NetWare Configuration".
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

// "Port n NetWare Font Download Queues".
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

// "Select Font Queue".
class CSelectFontQueueDlg : public CDialog {
public:
    CSelectFontQueueDlg(CNetWareConfig* pConfig, const std::string& server, const std::string& current,
                        const std::string& other, CWnd* pParent = nullptr);
    CSelectFontQueueModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void OnCreate();
    CSelectFontQueueModel m_model;
};

// "Create Queue".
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

// "Queue Output Port".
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
