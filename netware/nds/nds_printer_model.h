#pragma once
// The rules of "Modify Port n NDS Printer Object" without widgets: the
// printer of one port and the queues it services, chosen or created through
// the browse and create dialogs, written to the directory by Save (see
// NdsPrinterOps). The caller fills the printer, tree, print server, mode,
// number and port first and reads the printer and number back after IDOK.

#include <string>
#include <vector>

#include "netware/nds/nds_common.h"

class CNdsPrinterModel {
public:
    static constexpr UINT IDD = 3189;
    enum Control : int {
        IDC_QUEUES = 3271,
        IDC_PRINTER = 3272,
        IDC_BROWSE_PRINTER = 3273,
        IDC_BROWSE_QUEUE = 3274,
        IDC_NEW_PRINTER = 3275,
        IDC_NEW_QUEUE = 3259,
        IDC_REMOVE = 3260,
        IDC_CLEAR = 3319,
    };

    // Opens the context (5367) and sets its flags (5378): false when the
    // dialog must close itself. Then the queue list.
    bool Start();
    void FillQueues();
    // Where browsing and creating start.
    std::string GetBrowseContext() const;

    void OnPrinterChosen(const std::string& fullName);
    void OnPrinterCreated(const std::string& fullName);
    void OnQueueChosen(const std::string& fullName);
    void OnQueueCreated(const std::string& fullName);
    void OnRemove();
    void OnClear();
    // The directory writes; a failure is shown as one 5381. The dialog ends
    // with IDOK either way.
    int OnSave();

    std::string m_strPrinter;
    std::string m_strTree;
    std::string m_strPrintServer;
    int m_nMode = 2;
    unsigned m_nNumber = 0;
    int m_nPort = 0;
    std::vector<std::string> m_queues;
    int m_nSel = -1;

    uint32_t Context() const { return m_ctx.Handle(); }

private:
    CNdsContext m_ctx;
};
