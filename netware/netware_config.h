#pragma once
// CNetWareConfig: everything known about the NetWare side of one print server
// while a configuration sheet, the setup wizard or the diagnostics Network
// page is open: the device's NetWare, NetWare-port and NDS groups, the file
// servers this workstation is attached to, the bindery queues the print
// server services on each (with their ports), the font-download queues, and
// the change flags from which the sheet and the wizard decide on a reset.
// Every NetWare page, dialog and the wizard's NetWare page work through one
// such object. User-interface thread only.

#include <functional>
#include <string>
#include <vector>

#include "access/nw_groups/nds_group.h"
#include "access/nw_groups/netware_group.h"
#include "access/nw_groups/netware_port_list_group.h"
#include "access/session/loaded_values.h"
#include "config/sheet/netware_config_base.h"
#include "netware/queue_assignment_list.h"

class CNwTreeSink;
class CNwComboSink;
class CNwBrowseTree;

class CNetWareConfig : public CNetWareConfigBase {
public:
    static constexpr int kMaxPorts = CNetWarePortListGroup::kMaxPorts;
    static constexpr int kNoPrinterNumber = 255;
    // What the NetWare pages accept; a restored file is held to the same.
    static constexpr int kMaxBinderyName = 47;   // the print-server name
    static constexpr int kMinQueueScanTime = 1;  // tenths of seconds
    static constexpr int kMaxQueueScanTime = 255;
    static constexpr int kMaxPortNumber = 255;  // printer and form numbers

    CNetWareConfig();
    ~CNetWareConfig() override;

    // The device and files.
    int ReadAttachedServers() override;
    int LoadFromDevice(CSnmpSession* pSession) override;
    int SaveToDevice(CSnmpSession* pSession) override;
    int LoadFromFile(const char* file) override;
    int SaveToFile(const char* file, const std::string& password) override;

    // Mode and names.
    int GetMode() const override { return m_nMode; }
    int SetMode(int mode);
    int GetModeValue(int& value) const override { return m_netWare.GetMode(value); }
    int GetModeSelection() const { return m_nModeSelection; }
    void SetModeSelection(int selection) { m_nModeSelection = selection; }
    int IsModeReaffirmed() const { return m_nModeReaffirmed; }
    int GetPrintServerName(std::string& name) const override {
        return m_netWare.GetPrintServerName(name);
    }
    int SetPrintServerName(const std::string& name);
    int SetPassword(const std::string& password);
    int GetPassword(std::string& password) const;
    int PasswordChanged() const { return m_nPasswordChanged; }
    int GetDefaultFileServer(std::string& name) const;
    int SetDefaultFileServer(const std::string& name);
    int GetPrintServerChanged() const { return m_nPrintServerChanged; }

    // Ports.
    int GetPortCount() override;
    int GetPortFontQueues(int port, std::string& pcl, std::string& postScript) const override;
    CNetWarePortGroup* GetPortGroup(int port) const { return m_ports.GetPortGroup(port); }
    int GetPrinterNumber(int port) const;
    int SetPrinterNumber(int port, int number);

    // The NetWare group's values.
    int GetNetWareLevel() override { return m_nLevel; }
    DWORD GetCapabilities() override { return m_dwCapabilities; }
    int GetQueueScanTime(int& n) const override { return m_netWare.GetQueueScanTime(n); }
    int SetQueueScanTime(int n) { return m_netWare.SetQueueScanTime(n); }
    int GetFrameFormat(int& n) const { return m_netWare.GetFrameFormat(n); }
    int SetFrameFormat(int n) { return m_netWare.SetFrameFormat(n); }
    int GetPacketSignature(int& n) const { return m_netWare.GetPacketSignature(n); }
    int SetPacketSignature(int n) { return m_netWare.SetPacketSignature(n); }
    int IsChecksumOn() const;
    int SetChecksum(BOOL on) { return m_netWare.SetChecksumValue(on ? 2 : 1); }
    int IsSapDisabled() const;
    int SetSapDisabled(BOOL on) { return m_netWare.SetSapDisabled(on ? 2 : 1); }
    int GetNetWareFlags(int& n) const { return m_netWare.GetFlags(n); }
    int IsDirectPrintingOn() override;
    int SetDirectPrinting(int on) override { return m_netWare.SetDirectPrinting(on ? 2 : 1); }
    int SetServerName(const std::string& name, int row) {
        return m_netWare.SetServerName(name, row);
    }
    int GetEnabled(int& value) override { return m_netWare.GetEnabled(value); }
    int GetFrameTypeText(std::string& text) override { return m_netWare.GetFrameTypeText(text); }
    int GetModeText(std::string& text) override { return m_netWare.GetModeText(text); }
    int GetServerCount(int& count) override { return m_netWare.GetServerCount(count); }
    int GetErrorString(std::string& text) override { return m_netWare.GetErrorString(text); }
    int GetServerName(std::string& text, int row) override {
        return m_netWare.GetServerName(text, row);
    }
    int GetServerStatusText(std::string& text, int row) override {
        return m_netWare.GetServerStatusText(text, row);
    }

    // The NDS group's values.
    int GetNdsPrintServer(std::string& name) const override {
        return m_nds.GetPrintServerName(name);
    }
    int SetNdsPrintServer(const std::string& name) { return m_nds.SetPrintServerName(name); }
    int GetNdsTree(std::string& name) const override { return m_nds.GetTree(name); }
    int SetNdsTree(const std::string& name) { return m_nds.SetTree(name); }
    int GetNdsFileServer(std::string& name) const override { return m_nds.GetFileServer(name); }
    int SetNdsFileServer(const std::string& name) { return m_nds.SetFileServer(name); }
    int GetSerialNumber(std::string& text) const { return m_nds.GetSerialNumber(text); }

    // Flags.
    int QueuesModified(int set) override;
    void SetTakenAsEdited(bool edited) override { m_bTakenAsEdited = edited; }
    // The user changed what NetWare printing on the unit is made of (queue
    // assignments, NDS objects, printer numbers, the mode), or the
    // configuration is taken as edited: the derived mode and default file
    // server are written only then.
    bool IsPrintingEdited() const;
    // The same, from what differs from where the pages started alone.
    bool PrintingDiffers() const;
    // The part of that the bindery is saved from: all but the NDS objects.
    bool BinderySideDiffers() const;
    // An NDS object changed without NdsModified (it asks for no reset).
    void NdsObjectsEdited() { m_bNdsObjectsEdited = true; }
    int FontQueuesModified(int set);
    int NdsModified(int set) override;
    void SetNdsConfigured(int configured);
    // The NDS page's rule, for the time before it is shown: an NDS
    // print-server name on a unit of level 2 and up is a configured NDS.
    void TakeNdsConfigured();
    int IsNdsConfigured() const { return m_nNdsConfigured; }
    void SetNdsAdmin(int admin) { m_nNdsAdmin = admin; }
    int HasNdsAdmin() const { return m_nNdsAdmin; }
    int IsJetAdminConfigured() const { return m_nJetAdmin; }
    int IsDirectPrintingSupported() const override { return m_nDirectPrintingSupported; }
    int IsClientUsed() const override { return m_nClientUsed; }
    void SetMediumKind(int kind) override { m_nMediumKind = kind; }
    int GetMediumKind() const override { return m_nMediumKind; }
    int IsDefaultServerChanged() const { return m_nDefaultServerChanged; }
    uint32_t* GetDirContext() { return &m_dwDirContext; }

    // Lists.
    int GetAttachedServerCount() const { return static_cast<int>(m_attached.size()); }
    int GetAttachedServer(int index, std::string& name) const;
    int IsAttached(const std::string& name) const;
    void AddAttachedServer(const std::string& name) { m_attached.push_back(name); }
    int IsDefaultServerAttached() const;
    int AddFontQueue(const std::string& name) override;
    int SetFontQueue(int index, const std::string& name);
    const std::vector<std::string>& GetFontQueues() const { return m_fontQueues; }
    void AddTreeName(const std::string& name) { m_treeNames.push_back(name); }
    std::vector<std::string>& GetTreeNames() { return m_treeNames; }

    // Bindery queue assignments.
    CQueueAssignmentList& GetAssignments() { return m_assignments; }
    int AssignQueue(const std::string& server, const std::string& queue, int& serverIndex,
                    int& queueIndex);
    CQueueEntry* GetQueueEntry(int serverIndex, int queueIndex) const;
    int GetQueueServerName(int index, std::string& name) const;
    int IsServerAccessible(int index) const;
    int GetTotalQueues() const { return m_nTotalQueues; }
    void SetTotalQueues(int total) { m_nTotalQueues = total; }
    // Counts what is serviced now, not what the last tree fill saw.
    int HasQueues() const { return m_assignments.GetTotalServiced() > 0; }
    int SaveQueueAssignments();
    // The print-server name differs from the unit's; the font-download
    // queues differ from the ones the NetWare page started from.
    bool IsPrintServerRenamed() const { return m_strPrintServerName != m_strUnitPrintServerName; }
    const std::string& GetUnitPrintServerName() const { return m_strUnitPrintServerName; }
    bool FontQueuesChanged() const { return m_fontQueues != m_loadedFontQueues; }
    // What the bindery and the print-server files are saved from differs
    // from what was loaded. A configuration taken as edited (a restored
    // file) does not count by itself: no file holds the NetWare world, so a
    // file that brings back what the unit holds changes nothing there.
    bool IsBinderyEdited() const;
    // What the pages put in so far would make a save write something: a
    // unit variable that differs from the unit's, a password, the bindery.
    bool HasUnsavedChanges();
    int FormatQueueReport(std::string& text) override;

    // List fillers for the pages (item data as the Bindery page describes it).
    void FillServerCombo(CNwComboSink& combo) const;
    void FillServerQueueTree(CNwTreeSink& tree) const;
    void FillAssignmentTree(CNwTreeSink& tree, BOOL keepRoots);

    // Directory and bindery trees of the wizard (netware_config_trees.cpp).
    // Item is a CNwTreeSink::Item; the fillers return 1, or 0 after a message.
    int FillNdsTrees(CNwBrowseTree& tree, int leafMask);
    int PopulateNdsItem(CNwBrowseTree& tree, void* item, int leafMask, const std::string& context);
    void GetItemContext(std::string& name, const CNwBrowseTree& tree, void* item) const;
    int GetTreeIndex(const CNwBrowseTree& tree, void* item) const;  // kNoTree when unknown
    void GetTreeName(std::string& name, int index) const;
    void GetTreeDisplayName(std::string& name, int index) const;
    void GetRootItemText(std::string& text, const CNwBrowseTree& tree, void* item) const;
    int GetTreeCount() const { return static_cast<int>(m_treeNames.size()); }
    void RemoveDuplicateTrees();
    void FillBinderyServerTree(CNwBrowseTree& tree) const;
    static constexpr int kNoTree = 255;

    // The groups, for the pages that show more of them.
    CNetWareGroup& NetWareGroup() { return m_netWare; }
    CNetWarePortListGroup& PortListGroup() { return m_ports; }
    CNdsGroup& NdsGroup() { return m_nds; }

    // The name is a file-server object in the primary connection's bindery
    // (what port 1's PCL column holds in RPrinter mode).
    bool NamesFileServer(const std::string& name) const;

private:
    void SetFileRules();
    // What the pages start from, to tell the user's changes from it.
    void KeepLoaded();

    int m_nNdsModified = 0;
    uint32_t m_dwDirContext = 0;
    std::vector<std::string> m_treeNames;
    int m_nScratch = 0;
    int m_nMode = 0;
    int m_nModeSelection = 0;
    int m_nPortCount = 0;
    int m_nTotalQueues = 0;
    int m_nMediumKind = 0;
    int m_nLevel = kMibLevelUnknown;
    int m_printerNumbers[kMaxPorts] = {};
    DWORD m_dwCapabilities = 0;
    int m_nJetAdmin = 0;
    int m_nDefaultServerChanged = 0;
    int m_nReadCount = 0;
    int m_nFontQueuesChanged = 0;
    int m_nNdsConfigured = 0;
    int m_nPasswordChanged = 0;
    int m_nPrintServerChanged = 0;
    int m_nQueuesModified = 0;
    bool m_bTakenAsEdited = true;
    bool m_bNdsObjectsEdited = false;
    int m_nUnitMode = 0;    // the mode variable as read
    int m_nLoadedMode = 0;  // the mode the pages started from
    int m_loadedPrinterNumbers[kMaxPorts] = {};
    // What the unit gave, kept through a restore from a file.
    int m_nDeviceMode = 0;
    int m_devicePrinterNumbers[kMaxPorts] = {};
    bool m_bFromFile = false;
    // Each group the unit's values are kept for, with what was kept of it.
    void ForEachUnitGroup(const std::function<void(CLoadedValues&, CMibGroup&)>& f);
    // The groups as the unit holds them: a save sends only what differs.
    void KeepUnitValues();
    // The derived values put in, and what equals the unit's taken out.
    void PrepareSave();
    void DropUnchangedValues();
    CLoadedValues m_unitNetWare, m_unitServers, m_unitNds;
    CLoadedValues m_unitPorts[kMaxPorts];
    std::string m_strUnitPrintServerName;
    std::string m_strLoadedDefaultServer;
    std::vector<std::string> m_loadedFontQueues;
    int m_nNdsAdmin = 0;
    int m_nModeReaffirmed = 0;
    int m_nDirectPrintingSupported = 0;
    int m_nClientUsed = 0;
    std::string m_strDefaultServer;
    std::string m_strPrintServerName;
    std::string m_strPassword;
    std::vector<std::string> m_fontQueues;
    std::vector<std::string> m_attached;
    CQueueAssignmentList m_assignments;
    CNetWareGroup m_netWare;
    CNetWarePortListGroup m_ports;
    CNdsGroup m_nds;
};
