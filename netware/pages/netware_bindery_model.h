#pragma once
// The rules of the "NetWare Bindery" page without widgets: the default file
// server, the print server's bindery name and password, and the two trees:
// the attached servers with their print queues (Available) and the queue
// assignments by port (Selected), with ">>", "<<", Reassign Port, Create and
// Delete acting on the configuration's assignment list.
//
// Item data: port node 0x01000000 | port << 16; server node 0x02000000 |
// index << 8 (attached-server index in Available, assignment entry index in
// Selected); queue node 0x03000000 (Available) or 0x03000000 | entry << 8 |
// queue index (Selected).

#include <string>

#include "config/sheet/page_controls.h"
#include "netware/netware_config.h"
#include "netware/nw_tree_state.h"

class CNetWareConfig;

class CNetWareBinderyModel {
public:
    enum Control : int {
        IDD = 3026,
        IDC_PASSWORD = 3113,
        IDC_DELETE = 3130,
        IDC_REASSIGN = 3131,
        IDC_ADD = 3132,
        IDC_REMOVE = 3133,
        IDC_NAME = 3036,
        IDC_PORT = 3044,
        IDC_SERVER = 3050,
        IDC_CREATE = 3143,
        IDC_SELECTED = 3266,
        IDC_AVAILABLE = 3267,
        IDC_QUEUES_GROUP = 3296,
        // The labels, addressed only by this page.
        IDC_SERVER_LABEL = 3401,
        IDC_NAME_LABEL = 3402,
        IDC_PORT_LABEL = 3403,
        IDC_AVAILABLE_LABEL = 3404,
        IDC_SELECTED_LABEL = 3405,
    };
    enum Kind : DWORD { kPortNode = 0x01, kServerNode = 0x02, kQueueNode = 0x03 };
    static constexpr int kHelpContext = 16;
    static constexpr int kMaxName = CNetWareConfig::kMaxBinderyName;

    CNetWareBinderyModel();

    int LoadFromConfig(CNetWareConfig* pConfig, int nPortIndex);
    void InitControls();
    void UpdateControls();
    void OnSetActive();
    CPageCheck OnKillActive() const;
    // The name the save would write, shown or not (a restored one too).
    CPageCheck CheckBeforeSave() const;
    // 0, or the bindery save's code.
    int Apply();
    bool HasChanges();  // as the NetWare page's

    void OnServerChanged();
    void OnPortChanged();
    void OnAvailableSelChanged();
    void OnSelectedSelChanged();
    void OnAvailableExpanded(CNwTreeState::Node* node);
    void OnSelectedExpanded(CNwTreeState::Node* node);
    void OnAdd();
    void OnRemove();
    // Reassign Port: false (after 5326 for an inaccessible entry) when there
    // is nothing to ask; else the entry's port for the dialog.
    bool BeginReassign(int& port);
    void FinishReassign(int port);
    // A queue made by Create Queue on that server.
    void OnQueueCreated(const std::string& server, const std::string& queue);
    // Delete after its question; the bindery removal, then the queue's
    // assignments and their nodes.
    // false when nothing was deleted (the question cancelled, or a failure).
    bool OnDelete();
    // The Change Password dialog's new password (5366 asked first when the
    // NDS print server shares it).
    void OnPassword(const std::string& password);

    static Kind KindOf(DWORD data) { return static_cast<Kind>(data >> 24); }
    static bool HasInvalidNameChar(const std::string& name);
    bool IsUnitName(const std::string& octets) const;

    CPageControls m_ctl;
    CNwTreeState m_available;
    CNwTreeState m_selected;
    CNetWareConfig* m_pConfig = nullptr;
    int m_bInitialized = 0;
    int m_nPort = 0;
    int m_nServerSel = -1;
    int m_bDisabledForNPrinter = 0;
    int m_bKeptDisabled = 0;
    // The image list's background: the button face while disabled for NPrinter.
    bool m_bButtonFaceImages = false;

private:
    std::string DefaultServer() const;
    // The attached server behind an item of the server combo.
    std::string ServerAt(int index) const;
    int PortCount() const;
    bool NoBinderyChosen() const;
    void EnableAll(bool enabled);
    void EnableQueues(bool enabled);
    void FillTrees();
    void EmptyTrees();
    void ApplySelectionRules();
    void MatchSelected(const CNwTreeState::Node* available);
    CNwTreeState::Node* PortNode(int port) const;
    void DeleteQueueNode(CNwTreeState::Node* queue);
};
