#pragma once
// The views manager: owns every node of the view tree, keeps the current view
// and its settings, and turns the current view's search list into the rows
// and columns of the device list.
//
// The list is reached only through IListControl, so rows, filter, sort and the
// exports run without a window. Each row's item data is the device's index in
// the search list in the low 24 bits and the printer port (0 to 5) in the high
// 8 bits: item data lives only in memory, and a list may hold more than 65,536
// records. The list's columns are remembered as the column ids they were built
// with, so cells always land under their own titles even after the user has
// dragged the header into a new order.

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/registry/registry.h"
#include "shell/views/list_control.h"
#include "shell/views/view_node.h"
#include "shell/views/view_settings.h"

class CPleaseWaitDlg;
class CPrintServer;
class CSearchList;

constexpr int kRowPortShift = 24;
constexpr DWORD kRowIndexMask = (DWORD{1} << kRowPortShift) - 1;
inline DWORD MakeRowData(int index, int port) {
    return (static_cast<DWORD>(port) << kRowPortShift) |
           (static_cast<DWORD>(index) & kRowIndexMask);
}
inline int RowDeviceIndex(DWORD data) {
    return static_cast<int>(data & kRowIndexMask);
}
inline int RowPort(DWORD data) {
    return static_cast<int>(data >> kRowPortShift);
}

class CViewManager {
public:
    CViewManager();
    ~CViewManager();
    CViewManager(const CViewManager&) = delete;
    CViewManager& operator=(const CViewManager&) = delete;

    // The tree.
    // Creates the root node "Views" (Type 1) as the first node of the array.
    CViewNode* CreateRootNode();
    // Reads the nodes below an open key, depth first, into the node array.
    void LoadNodeTree(HKEY key, CViewNode* parent);
    // Takes a node into the node array (it is deleted with the manager).
    CViewNode* AddNode(std::unique_ptr<CViewNode> node);
    const std::vector<std::unique_ptr<CViewNode>>& GetNodes() const { return m_nodes; }
    CViewNode* GetRootNode() const { return m_pRootNode; }
    // The nodes of the tree in node order, without the deleted ones (the
    // manager keeps every node it was given until it ends).
    std::vector<CViewNode*> GetLiveNodes() const;
    BOOL IsDeleted(const CViewNode* node) const { return m_deleted.count(node) != 0; }
    // The live views (no folders) in node order.
    std::vector<CViewNode*> GetViews() const;
    // TRUE when a live node has the name, ignoring case: names are unique
    // over the whole tree, and registry keys compare ignoring case.
    BOOL NodeNameExists(const std::string& name) const;
    // Deletes the node's key with everything below it, then takes the node out
    // of its parent and the tree and drops its records. FALSE, and the node
    // stays, when the store refused the delete.
    BOOL RemoveNode(CViewNode* node);

    // Where the rows go and whom the status level is told.
    void SetListControl(IListControl* list) { m_pList = list; }
    IListControl* GetListControl() const { return m_pList; }
    // Also the main frame that new search lists post their records to.
    void SetMainFrame(HWND mainFrame);

    // Makes a view current and loads its settings; FALSE (nothing changes)
    // when its Type has no search list.
    BOOL SetCurrentView(CViewNode* view);
    CViewNode* GetCurrentView() const { return m_pCurrentView; }
    CViewSettings& GetSettings() { return m_settings; }
    int GetFilterColumn() const { return m_settings.GetFilterColumn(); }
    BOOL IsViewByPrinter() const { return m_bByPrinter; }

    // Rows and columns.
    int BuildColumns();
    int FillList();
    // -1 when the port is not below the device's port count.
    int ShowDeviceRow(int index, BOOL select, BOOL noFilter, int port, int row);
    int AddFoundDeviceRow(CPrintServer* device, int index, int port);
    void SortList();
    static int CompareListItems(LPARAM a, LPARAM b, LPARAM unused);
    void SortByColumn(const std::string& title, BOOL descending);
    void SetViewByPrinter(BOOL on);
    BOOL HasPrinterColumns() const { return m_settings.HasPrinterColumns(); }
    void SaveColumnLayout(int headerItem);
    // The highest whole-device status level of the listed devices when the
    // Status column is shown, at least 1.
    int GetListStatusLevel() const;
    // The column id shown in each list column, in insertion order.
    const std::vector<int>& GetListColumns() const { return m_listColumns; }

    // Exports: 0, or -1 with the error reported.
    int SaveListToFile(const std::string& path);
    int SaveIpAddresses(const std::string& path);
    void WriteList(std::ostream& out) const;
    void WriteIpAddresses(std::ostream& out) const;

    // Selection. The selection is the record the user chose: the row he
    // selected last, by mouse or keys (OnUserSelection), also while the list
    // fills. It is kept as its place in the search list while that holds the
    // same records, and across a new search as where its unit is reached
    // (with its H/W Address to tell apart units at one address), so a unit
    // gone silent, renamed or back with another MAC keeps its row selected.
    // A row the program selects for want of the chosen record's is never
    // taken for the user's choice.
    CPrintServer* GetSelectedDevice();
    CPrintServer* SaveSelection() { return GetSelectedDevice(); }
    // Selects the chosen record's row again (the row of its port, else
    // another of its rows); row 0 when the list holds no row of it.
    BOOL RestoreSelection();
    // The list tells that its selection changed: unless the manager made the
    // change itself, the selected row is the user's new choice.
    void OnUserSelection();
    // What a command acts on: the chosen record when its row is the selected
    // one; null otherwise, with *moved TRUE when a row is selected that is
    // not the chosen record's (the program's, after that row went).
    CPrintServer* GetChosenDevice(BOOL* moved);
    // Empties the list; the records of its ticked rows are kept and ticked
    // again as their rows come back (RestoreSelection), also after a new
    // search.
    void DeleteRows();
    // After a device command: asks the selected device again (under the wait
    // window when given) and rewrites its rows in place; a row the filter now
    // rejects goes.
    void UpdateSelectedDevice(CPleaseWaitDlg* wait);
    // Selects the row of the device that shows the address (and port), asking
    // the address when no record shows it; with add, a device without a row
    // gets one, filter or not. -1 when no device answers to the address.
    int FindOrAddDevice(const std::string& address, BOOL add, int port);

private:
    int ShowRow(CPrintServer* device, int index, BOOL select, BOOL noFilter, int port, int row);
    void SortRows();
    // The auto widths to the header and the list style, and a repaint.
    void ShowColumnWidths();
    // Asks for the records a few after index, up to end.
    void PrefetchRecords(const CSearchList& list, int index, int end) const;
    bool PassesFilter(CPrintServer* device, BOOL noFilter) const;
    struct CChoice;
    // The index of the chosen record in the list, -1 when none is it.
    int FindSelectedRecord(const CSearchList& list) const;
    int FindRecord(const CChoice& choice, const CSearchList& list) const;
    // The record of the row, as a choice to find again.
    CChoice ChoiceOf(const CPrintServer* device, DWORD data) const;
    void ShowTicks();
    // Selects a row (none for -1) as the manager's own doing.
    void SelectRow(int row);
    // The record of the selected row becomes the chosen one.
    void ChooseSelected(const CPrintServer* device, DWORD data);

    HWND m_hMainFrame = 0;
    CViewNode* m_pCurrentView = nullptr;
    BOOL m_bByPrinter = FALSE;
    std::vector<int> m_listColumns;
    IListControl* m_pList = nullptr;
    // A fill's rows and their sorted order; kept, so a refill writes into
    // memory it already has (the list hands its old buffers back).
    CListItems m_fillRows;
    std::vector<CListItems::Item> m_fillOrder;
    CViewSettings m_settings;
    std::vector<std::unique_ptr<CViewNode>> m_nodes;
    std::set<const CViewNode*> m_deleted;
    CViewNode* m_pRootNode = nullptr;
    // A record to find again: the chosen one, the ticked ones.
    struct CChoice {
        bool kept = false;
        unsigned generation = 0;  // of the search list it was chosen in
        int index = -1;
        int port = 0;
        std::string hwAddress;
        std::string address;     // where the unit is reached
        bool otherView = false;  // chosen before another view became current
    };
    CChoice m_choice;
    std::vector<CChoice> m_ticks;  // of the rows deleted last
    bool m_bTicksShown = true;     // the rows show m_ticks (none deleted since)
    // The selected row is not the chosen record's: the program put it there.
    bool m_bStandIn = false;
    int m_nSelecting = 0;  // the manager is selecting a row
};

// 1 when a is the higher dotted address, -1 when lower, 0 when equal; a text
// that is not an address counts as 255.255.255.255.
int CompareIpText(const char* a, const char* b);
