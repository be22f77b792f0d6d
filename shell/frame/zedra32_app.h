#pragma once
// The application object: runs the start-up sequence, owns the views
// manager, the device-access list of the current protocol and the wait
// window, and carries out the view, tool and help commands.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "access/env/access_list.h"
#include "platform/core/types.h"
#include "platform/ui/windows/ui_types.h"
#include "shell/frame/app_command_line_info.h"
#include "shell/frame/app_view_manager.h"
#include "shell/frame/store_report_box.h"
#include "shell/frame/zedra32_doc.h"

class CConfigCommandFactory;
class CDeviceCommands;
class CInstanceServer;
class CMainFrame;
class CPleaseWaitDlg;
class CPrintServer;
class CViewNode;
struct CSnmpTarget;

class CZedra32App {
public:
    CZedra32App();
    ~CZedra32App();
    CZedra32App(const CZedra32App&) = delete;
    CZedra32App& operator=(const CZedra32App&) = delete;

    // args: the arguments after the program's name; exePath: the program.
    // TRUE when the main window is up (shown) and the event loop is to run.
    BOOL InitInstance(const std::vector<std::string>& args, const std::string& exePath);
    int ExitInstance();

    void WinHelp(DWORD_PTR data, UINT command);
    // The help file: beside the program, with its base name.
    std::string GetHelpFilePath() const;
    void SelectEnterpriseOid(const CPrintServer* device);
    BOOL CheckProtocol(const CViewNode* view);

    // The application's commands; FALSE when the id is not one of them.
    BOOL OnCommand(UINT id);
    // Whether OnCommand carries the command out.
    static BOOL HandlesCommand(UINT id);
    // The SNMP target of a listed device in the current view: 0, 3326 for a
    // telnet-only TCP/IP unit (not filled), 6196 for a view without transport.
    int BuildTarget(CSnmpTarget& target, const CPrintServer* device) const;
    CDeviceCommands* GetDeviceCommands() const { return m_pDeviceCommands.get(); }
    // Stops the current view's search before a command touches devices or views.
    void StopStep();

    // The first-run import of the predecessors' settings (legacy_import.h).
    void ImportLegacySettings();

    CAppViewManager& GetViewManager() { return m_viewManager; }
    CAccessList& GetAccessList() { return m_accessList; }
    CPleaseWaitDlg* GetWaitDlg() const { return m_pWaitDlg.get(); }
    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    const std::string& GetCommandLine() const { return m_strCommandLine; }
    // Whether the probe found a running copy that answered.
    BOOL FoundRunningInstance() const { return m_bFoundInstance; }

private:
    BOOL RunCommand(UINT id);
    void OnRefreshList();
    void OnOpen(BOOL refresh);
    void OnOpenInNewWindow();
    void OnSaveList(BOOL ipAddresses);
    void OnCreateNewView();
    void OnTreeNewView();
    void LoadAccessFor(const CViewNode* view);
    void OnOptions();
    void OnSearch();
    void OnAbout();
    // A held unit of the current view with the text in a column (any case).
    const CPrintServer* FindListedDevice(const std::string& text) const;

    // First, so the settings store's troubles are shown from the first call.
    CStoreReportBox m_storeReport;
    CAppViewManager m_viewManager;
    CAccessList m_accessList;
    std::unique_ptr<CPleaseWaitDlg> m_pWaitDlg;
    CZedra32Doc m_doc;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::unique_ptr<CInstanceServer> m_pInstanceServer;
    std::unique_ptr<CConfigCommandFactory> m_pCommandFactory;
    std::unique_ptr<CDeviceCommands> m_pDeviceCommands;
    std::string m_strCommandLine;
    std::string m_strExePath;
    BOOL m_bFoundInstance = FALSE;
};
