#pragma once
// The rules of the wizard's NetWare dialogs without widgets: Add New Queue
// (a bindery queue on a file server), Add New Print Server (an NDS queue on a
// chosen volume, the printer that services it and, when missing, the print
// server), Edit Print Server Name, and Select Volume (a directory or bindery
// tree from which one object of an accepted kind is chosen). All directory
// calls use the configuration's context.

#include <string>

#include "netware/nds/nds_name_parts.h"
#include "platform/ui/windows/ui_types.h"

class CNetWareConfig;
class CNwBrowseTree;

class CAddQueueModel {
public:
    enum Control : int { IDC_PROMPT = 4796, IDC_QUEUE = 4798 };
    static constexpr int kMaxQueue = 48;

    void SetServer(DWORD value, const std::string& server) {
        m_dwValue = value;
        m_strServer = server;
    }
    std::string Prompt() const;
    // IDOK once the queue is made; IDCANCEL after the failure's message.
    int OnOK();

    std::string m_strServer;
    DWORD m_dwValue = 0;
    std::string m_strQueue;
};

// What Select Volume is opened with.
struct CSelectVolumeRequest {
    int leafMask = 0;
    std::string titleWord;
    bool singleTree = false;
    DWORD acceptKind = 0;
};

class CSelectVolumeModel {
public:
    static constexpr DWORD kAnyContext = 0x6000000;

    void Init(CNetWareConfig* pConfig, CNdsNameParts* pParts, bool nds,
              const CSelectVolumeRequest& request);
    std::string Title() const;
    // The roots, each filled below "[Root]" and expanded: 1, or 0 after a
    // message.
    int Fill(CNwBrowseTree& tree);
    // An item below a root is filled again from the directory.
    void OnExpanding(CNwBrowseTree& tree, void* item);
    // OK or a double click: the parts take the item when it is of the
    // accepted kind; otherwise 4815 is shown and false returned.
    bool Accept(const CNwBrowseTree& tree, void* item);
    // The accepted kind's type byte (any item for a context).
    static bool Accepts(DWORD acceptKind, DWORD data);

private:
    CNetWareConfig* m_pConfig = nullptr;
    CNdsNameParts* m_pParts = nullptr;
    bool m_bNds = true;
    CSelectVolumeRequest m_request;
};

class CAddPrintServerModel {
public:
    enum Control : int {
        IDC_INTRO = 4786,
        IDC_PRINTER = 4785,
        IDC_SUFFIX = 4811,
        IDC_QUEUE = 4812,
        IDC_VOLUME = 4792,
        IDC_BROWSE_VOLUME = 4793,
    };
    static constexpr int kMaxPrinter = 255;

    // A new printer in the container of a tree item: 1, or 0 after the
    // message when the item's tree is not one the configuration lists.
    int InitFromTree(const CNwBrowseTree& tree, void* item, CNetWareConfig* pConfig,
                     std::string* pPrintServerName);
    // An existing printer that services no queue.
    void InitForPrinter(CNetWareConfig* pConfig, std::string* pPrintServerName,
                        const std::string& printer, const std::string& context,
                        const std::string& tree);
    void OnInitDialog();
    void OnPrinterNameChanged();
    // The parts and request Select Volume is opened with, and its answer.
    CSelectVolumeRequest VolumeRequest(CNdsNameParts& parts) const;
    void OnVolumeChosen(const CNdsNameParts& parts);
    // 0 refused with a box (the user stays), IDOK after everything was made,
    // -1 when a creation failed (reported; the dialog stays open).
    int OnOK();
    // The default print server in the dialog's context when the unit has
    // none: 0, or the creation's code after its report.
    int CreatePrintServerIfMissing(const std::string& serial);

    std::string SuffixWithoutTree() const;

    std::string* m_pPrintServerName = nullptr;
    std::string m_strTree;  // padded
    CNetWareConfig* m_pConfig = nullptr;
    std::string m_strPrinter;
    std::string m_strVolume;
    std::string m_strSuffix;
    std::string m_strQueue;
    bool m_bCreated = false;
    bool m_bNewPrinter = false;
    bool m_bPrinterEditable = true;
    std::string m_strPresetPrinter;
    std::string m_strPresetQueue;
    std::string m_strContext;
    int m_nFocus = 0;  // the control a refusal points at
};

class CEditPrintServerNameModel {
public:
    enum Control : int {
        IDC_NAME = 4801,
        IDC_BROWSE_NAME = 4811,
        IDC_CONTEXT = 4809,
        IDC_BROWSE_CONTEXT = 4810
    };
    static constexpr int kMaxName = 255;

    void Init(CNdsNameParts* pParts, bool nds, CNetWareConfig* pConfig);
    void OnInitDialog();
    CSelectVolumeRequest ContextRequest() const;
    CSelectVolumeRequest NameRequest() const;
    // After Select Volume filled the parts.
    void OnContextChosen();
    void OnNameChosen();
    void OnOK();

    std::string m_strName;
    std::string m_strContext;
    bool m_bNds = true;
    CNetWareConfig* m_pConfig = nullptr;
    CNdsNameParts* m_pParts = nullptr;

private:
    std::string ContextText() const;
};
