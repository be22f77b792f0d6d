#pragma once
// The rules of the wizard's NetWare page without widgets: NDS or bindery
// chosen by radio, the object tree (directory printers, or the attached file
// servers' bindery queues) and the port tree (the print server, its ports and
// what each services), the moves between them, creating objects, Next's
// checks, the change summary and what Finish writes. The page hands the
// model its two trees (CTreeCtrlBrowseSink over its tree controls; tests use
// CNwItemTree) and the items the user acts on.

#include <string>
#include <vector>

#include "access/env/error_report.h"
#include "config/sheet/page_controls.h"
#include "netware/nds/nds_name_parts.h"
#include "netware/netware_config.h"
#include "netware/wizard/nw_wizard_tree.h"

class CSnmpSession;

class CWzNetwareModel {
public:
    using Item = CNwTreeSink::Item;
    enum Control : int {
        IDC_INSTRUCTIONS = 4724,
        IDC_NDS = 4725,
        IDC_BINDERY = 4726,
        IDC_ASSIGN = 4801,
        IDC_REMOVE = 4800,
        IDC_CREATE = 4799,
        IDC_EDIT_NAME = 4802,
        IDC_LEFT_LABEL = 4782,
        IDC_RIGHT_LABEL = 4783,
        IDC_PORT_TREE = 4781,
        IDC_OBJECT_TREE = 4780,
    };
    enum Mode { kBindery = 0, kNds = 1 };
    static constexpr int kMaxQueuesPerPort = 8;
    static constexpr int kMaxQueues = 32;

    struct Assignment {
        std::string name;
        int port;  // 1-based
    };

    CWzNetwareModel();
    ~CWzNetwareModel();
    CWzNetwareModel(const CWzNetwareModel&) = delete;
    CWzNetwareModel& operator=(const CWzNetwareModel&) = delete;

    void SetTrees(CNwBrowseTree* objects, CNwBrowseTree* ports) {
        m_pObjects = objects;
        m_pPorts = ports;
    }
    CNetWareConfig& Config() { return m_config; }

    // Before the page is added: 0, or 1 after the message (the wizard ends).
    int LoadFromDevice(CSnmpSession* pSession);
    void OnInitDialog();
    void OnNds();
    void OnBindery();
    void FillPortTree();
    // A container of the object tree was expanded: filled again.
    void OnObjectExpanded(Item item);
    bool CanDragFromObjects() const;
    bool CanDragFromPorts(Item item) const;
    // A drop (target null: outside every item); the item added, if any.
    Item OnDrop(Item dragged, bool fromObjects, Item target);
    // "&<<" (checkAccess) and Delete on the port tree.
    void OnRemove(Item item, bool checkAccess);
    // Button 4799, menu command 5007 and Insert on the object tree; the item
    // added, if any.
    Item OnCreate(Item selected);
    // Insert on the object tree: OnCreate, except on a printer.
    Item OnObjectInsert(Item selected);
    void OnEditPrintServerName(Item item);
    // The Edit button follows the port tree's selection: enabled on its root.
    void OnPortSelection(Item item);
    void SetChanged() { m_bChanged = true; }
    bool IsChanged() const { return m_bChanged; }

    // false: stay on the page (the message was shown).
    bool OnWizardNext();
    void OnWizardBack();
    std::string GetChangeSummary();
    int Apply(CSnmpSession* pSession);
    // The category of Apply's last code: a bindery or file-server failure
    // is NetWare's, the rest the unit's.
    int ApplyErrorCategory() const { return m_nApplyCategory; }

    int GetMode() const { return m_nMode; }
    int GetRadio() const { return m_nRadio; }
    const std::string& GetPrintServerName() const { return m_strPrintServer; }
    const std::vector<Assignment>& GetAssignments() const { return m_assignments; }
    std::string DefaultPrintServerName() const;
    std::string SerialRoot() const;  // "MORV" and the serial number
    Item PortItem(int port) const;   // 0-based

    CPageControls m_ctl;

private:
    uint32_t Context() { return *m_config.GetDirContext(); }
    // The padded tree shown as display, else the unit's NDS tree.
    std::string PaddedTree(const std::string& display);
    void EnableControls(bool enable);
    // The container's children deleted and listed again from the directory.
    void Relist(Item container);
    Item TargetPort(Item target) const;
    bool CheckPrinterQueue(const std::string& printer);
    Item DropPrinter(Item dragged, bool fromObjects, Item target);
    Item DropQueue(Item dragged, bool fromObjects, Item target);
    void RemoveQueue(Item item);
    bool EnsurePrintServer();
    int ClearOldAssignments();
    int ClearPrintServer(const std::string& shownName, bool fromDirectory);
    std::string PrinterShownName(Item item) const;
    bool NextNds();
    bool NextBindery();

    CNetWareConfig m_config;
    CNwBrowseTree* m_pObjects = nullptr;
    CNwBrowseTree* m_pPorts = nullptr;
    std::string m_strPrintServerTree;
    std::string m_strRootFirst;  // the port tree's root when NDS was chosen
    std::string m_strSerial;
    std::string m_strPrintServer;
    std::string m_strNdsFileServer;
    std::vector<Assignment> m_assignments;
    std::vector<Assignment> m_directory;  // the print server's printers when NDS was chosen
    Item m_pListed = nullptr;             // a container being opened that was just listed
    int m_nMode = kBindery;
    int m_nRadio = -1;
    bool m_bChanged = false;
    int m_nApplyCategory = ERRCAT_SNMP;
};
