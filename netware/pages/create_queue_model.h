#pragma once
// The rules of "Create Queue" without widgets: the file servers offered (the
// default file server alone for the font-queue picker, else every attached
// server), and OK, which creates the queue in the chosen server's bindery.
// A failure is reported with the client's code and keeps the dialog open.

#include <string>
#include <vector>

#include "config/sheet/page_controls.h"

class CNetWareConfig;

class CCreateQueueModel {
public:
    enum Control : int { IDD = 3043, IDC_SERVER = 3140, IDC_QUEUE_NAME = 3141 };
    static constexpr int kMaxName = 47;

    CCreateQueueModel(CNetWareConfig* pConfig, bool bDefaultServerOnly);
    void InitControls();
    // True when the queue was made (the dialog ends with OK).
    bool OnOK();

    CPageControls m_ctl;
    CNetWareConfig* m_pConfig;
    bool m_bDefaultServerOnly;
    std::string m_strQueueName;
    std::string m_strServerName;

private:
    // The servers' octets, in the combo's order; the combo shows their text.
    std::vector<std::string> m_servers;
};
