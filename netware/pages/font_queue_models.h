#pragma once
// The rules of the two font-queue dialogs of the NetWare page without
// widgets. "NetWare Font Download Queues" shows one port's PCL and
// PostScript queues and replaces the configuration's font-queue entries
// 2 x port and 2 x port + 1 as they are picked; "Select Font Queue" lists the
// print queues of the default file server, leaving out the queue chosen for
// the other language, with "<NONE>" for no queue. Queue names are the
// bindery's octets; the list shows their text.

#include <string>
#include <vector>

#include "config/sheet/page_controls.h"

class CNetWareConfig;

class CFontDownloadQueuesModel {
public:
    enum Control : int {
        IDD = 3177,
        IDC_PCL = 3054,
        IDC_POSTSCRIPT = 3055,
        IDC_PCL_BROWSE = 3082,
        IDC_POSTSCRIPT_BROWSE = 3136,
    };
    static constexpr int kMaxName = 47;

    CFontDownloadQueuesModel(CNetWareConfig* pConfig, int nPort, std::string pcl,
                             std::string postScript);
    void InitControls();
    // A queue picked for PCL (or PostScript) in the Select Font Queue dialog.
    void TakePcl(const std::string& name);
    void TakePostScript(const std::string& name);

    CPageControls m_ctl;
    CNetWareConfig* m_pConfig;
    int m_nPort;
    std::string m_strPcl;
    std::string m_strPostScript;

private:
    void Take(std::string& held, int entry, const std::string& name);
};

class CSelectFontQueueModel {
public:
    enum Control : int {
        IDD = 3033,
        IDC_CREATE = 3138,
        IDC_QUEUES = 3139,
        IDC_QUEUES_LABEL = 3295,
    };

    CSelectFontQueueModel(CNetWareConfig* pConfig, std::string server, std::string current,
                          std::string other);
    // The server's print queues (a bindery scan on its connection).
    void InitControls();
    // The selection; "<NONE>" is the empty name.
    void OnOK();
    // A queue made with Create Queue: listed and selected.
    void AddCreated(const std::string& name);

    CPageControls m_ctl;
    CNetWareConfig* m_pConfig;
    std::string m_strServer;
    std::string m_strSelected;
    std::string m_strOther;

private:
    // Lists a queue; its item data is its place in m_names, plus one.
    int Add(const std::string& name);
    // The octets of the queue on a row; empty for "<NONE>".
    std::string NameAt(int index) const;
    std::vector<std::string> m_names;
};
