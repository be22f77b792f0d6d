/*
 * Runs the program's start-up and carries out the application's commands. InitInstance sets the
 * registry root, counts runs and imports older settings on the first run. It then reads settings,
 * parses the command line and returns FALSE when a running copy answers and /new was not given;
 * otherwise it builds the frame, the instance server, the wait window, the device commands and the
 * views, then posts a refresh. The frame reaches the app through the command handler, command test
 * and busy test set here. Most commands first call StopStep, and OnCommand afterwards forgets or
 * resumes the search a command stopped.
 */
#include "shell/frame/zedra32_app.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <filesystem>

#include "access/discovery/discovery_settings.h"
#include "access/discovery/print_server.h"
#include "access/env/network_info.h"
#include "access/env/please_wait_dlg.h"
#include "access/ui/network_info_dlg.h"
#include "platform/core/message_queue.h"
#include "platform/registry/app_profile.h"
#include "platform/ui/windows/file_dialog.h"
#include "platform/ui/windows/hooks.h"
#include "platform/ui/windows/msgbox.h"
#include "res/command_ids.h"
#include "res/message_ids.h"
#include "res/string_ids.h"
#include "res/string_ids_shell.h"
#include "res/string_table.h"
#include "shell/commands/config_command_factory.h"
#include "shell/commands/device_commands.h"
#include "shell/dialogs/legacy_import.h"
#include "shell/frame/app_settings.h"
#include "shell/frame/app_views_host.h"
#include "shell/frame/instance_probe.h"
#include "shell/frame/left_view.h"
#include "shell/frame/main_frame.h"
#include "shell/frame/zedra32_view.h"
#include "shell/views/shell_text.h"
#include "shell/views/view_node.h"
#include "shell/views/view_types.h"

CZedra32App::CZedra32App() = default;

CZedra32App::~CZedra32App() {
    // The frame's widgets go before the views manager they show.
    m_pInstanceServer.reset();
    // The device commands hold pointers to the views manager, the access list and the wait window,
    // so they are released before the wait window.
    m_pDeviceCommands.reset();
    // The list control belongs to the frame; it is detached here so the views manager keeps no
    // pointer to it once the frame is destroyed.
    if (m_pMainFrame) m_viewManager.SetListControl(nullptr);
    m_pWaitDlg.reset();
    // The main-window pointer is cleared only if it still names this frame, so it never points at
    // a destroyed window.
    if (AfxGetMainWnd() == m_pMainFrame.get()) AfxSetMainWnd(nullptr);
    m_pMainFrame.reset();
}

BOOL CZedra32App::InitInstance(const std::vector<std::string>& args, const std::string& exePath) {
    m_strExePath = exePath;
    m_strCommandLine = JoinCommandLine(args);
    // 1. The common-controls version test has no counterpart here: the
    // toolkit is linked in and always has what the windows need.

    // 2. The registry root.
    CAppProfile& p = AfxGetAppProfile();
    // Every later profile read and write lands under this key and application name, so this has to
    // precede the run counter.
    p.SetRegistryKey(ShellText(IDS_COMPANY_NAME).c_str());
    p.SetAppName(ShellText(IDS_APP_NAME).c_str());

    // 3. The run counter.
    const UINT runIndex = p.GetProfileInt(kSectionGeneral, "RunIndex", 0);
    // RunIndex 0 means a first run: the older settings are imported and the program's folder is
    // stored with a trailing slash, e.g. /opt/z/zedra32 stores /opt/z/.
    if (runIndex == 0) {
        ImportLegacySettings();
        std::string folder = std::filesystem::path(exePath).parent_path().string();
        if (folder.empty() || folder.back() != '/') folder += '/';
        p.WriteProfileString(kSectionGeneral, "Location", folder.c_str());
    }
    // The counter stops at 11: a stored 10 becomes 11, and a stored 11 or more is left as it is.
    if (runIndex <= 10)
        p.WriteProfileInt(kSectionGeneral, "RunIndex", static_cast<int>(runIndex + 1));

    // 4 and 5. Settings and the device-line table.
    const BOOL setAppIcon = ReadAppSettings();
    LoadOemTable();

    // 6. The command line.
    CAppCommandLineInfo cmdInfo;
    cmdInfo.ParseCommandLine(args);
    std::string value;
    // /new asks for a window of its own even when another copy is running.
    const BOOL newWindow = cmdInfo.GetOption("new", value);

    // 7. Is a copy running already?
    const std::string serverName = InstanceServerName(ShellText(IDS_MAINFRAME_TITLE));
    m_bFoundInstance = ProbeRunningInstance(serverName, !newWindow);

    // 8.
    if (newWindow) {
        // Cascaded over the window that asked for it (it stored its place),
        // so the new one is seen to open; the layout keeps the place.
        QScreen* screen = QGuiApplication::primaryScreen();
        // The cascade step is the title-bar height; with no primary screen an empty rectangle is
        // passed.
        const int step = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        WriteStoredFrameRect(CascadeFrameRect(
            ReadStoredFrameRect(), screen ? screen->availableGeometry() : QRect(), step));
    } else if (m_bFoundInstance) {
        // Without /new, a running copy that answered ends this start, and no window is built.
        return FALSE;
    }

    // 9. The main window with the tree and the list.
    if (!m_doc.OnNewDocument()) return FALSE;
    m_pMainFrame = std::make_unique<CMainFrame>();
    if (!m_pMainFrame->Create()) return FALSE;
    AfxSetMainWnd(m_pMainFrame.get());
    // The frame sends commands, asks which ids the app handles, and asks whether the wait window
    // is nested through these callbacks.
    m_pMainFrame->SetCommandHandler([this](UINT id) { return OnCommand(id); });
    m_pMainFrame->SetCommandTest([](UINT id) { return HandlesCommand(id); });
    m_pMainFrame->SetBusyTest([this] { return m_pWaitDlg && m_pWaitDlg->GetNesting() > 0; });
    AfxSetWinHelpHandler([this](DWORD_PTR data, UINT command) { WinHelp(data, command); });
    // Only a start that found no running copy serves others: identify requests are answered by
    // sending UM_IDENTIFY to the frame, and activation raises it.
    if (!m_bFoundInstance) {
        CMainFrame* frame = m_pMainFrame.get();
        m_pInstanceServer = std::make_unique<CInstanceServer>(
            [frame] { return static_cast<DWORD>(SendMessage(frame->GetSafeHwnd(), UM_IDENTIFY)); },
            [frame] { frame->Activate(); });
        m_pInstanceServer->Listen(serverName);
    }

    // 10.
    if (cmdInfo.GetOption("v", value) && !value.empty())
        p.WriteProfileString(kSectionGeneral, "CurrentView", value.c_str());

    // 11. The wait window and the network environment.
    m_pWaitDlg = std::make_unique<CPleaseWaitDlg>(m_pMainFrame->GetSafeHwnd(), FALSE);
    g_NetworkInfo.Startup();
    m_pCommandFactory = std::make_unique<CConfigCommandFactory>(m_pMainFrame.get());
    CDeviceCommands::Host host;
    host.views = &m_viewManager;
    host.access = &m_accessList;
    host.wait = m_pWaitDlg.get();
    host.mainFrame = m_pMainFrame->GetSafeHwnd();
    host.stopStep = [this] { StopStep(); };
    // Multi-select reads as false once the frame is gone.
    host.multiSelect = [this] { return m_pMainFrame && m_pMainFrame->IsMultiSelect(); };
    m_pDeviceCommands = std::make_unique<CDeviceCommands>(std::move(host), *m_pCommandFactory);

    // 12. The views.
    m_viewManager.SetListControl(m_pMainFrame->GetListView()->GetListControl());
    // Each change of the current view reloads the access list for that view's protocol.
    m_viewManager.SetCurrentViewListener([this](CViewNode* view) { LoadAccessFor(view); });
    m_viewManager.SetCustomizeSheet(MakeCustomizeSheetRunner(
        [this] { return m_pMainFrame ? m_pMainFrame->GetSafeHwnd() : HWND(0); }));
    // Any nonzero result from LoadViews ends the start.
    if (m_viewManager.LoadViews(m_pMainFrame->GetSafeHwnd()) != 0) return FALSE;
    m_pMainFrame->InitViews(&m_viewManager);
    m_pMainFrame->SetAppIcon(setAppIcon);
    // The stored discovery port, or the default, applies until an IP view's access list sets its
    // own.
    g_nDiscoveryPort =
        static_cast<int>(p.GetProfileInt(kAccessSectionIp, "DiscoveryPort", kDefaultDiscoveryPort));
    m_pMainFrame->GetWindow()->show();
    // Posted, so the first refresh runs from the event loop after the window is shown.
    PostMessage(m_pMainFrame->GetSafeHwnd(), WM_COMMAND, ID_VIEW_REFRESH_LIST);
    return TRUE;
}

int CZedra32App::ExitInstance() {
    // The search is stopped only when the frame was built.
    if (m_pMainFrame) m_viewManager.StopSearch(TRUE);
    g_NetworkInfo.Shutdown();
    return 0;
}

std::string CZedra32App::GetHelpFilePath() const {
    return HelpFileOfProgram(m_strExePath);
}

void CZedra32App::WinHelp(DWORD_PTR data, UINT command) {
    // Example: HELP_CONTEXT with 250 opens context 5; values of 100 and below pass unchanged.
    if (command == HELP_CONTEXT && data > 100) data = 5;
    const std::string file = GetHelpFilePath();
    std::error_code ec;
    // HELP_QUIT is passed on even without the file, so closing help never shows the missing-file
    // box.
    if (command != HELP_QUIT && !std::filesystem::is_regular_file(file, ec)) {
        AfxMessageBox(FormatText(ShellText(IDS_HELP_FILE_MISSING), {file}), MB_OK | MB_ICONWARNING);
        return;
    }
    HelpHook().WinHelp(file, command, data);
}

void CZedra32App::SelectEnterpriseOid(const CPrintServer* device) {
    if (device) SelectEnterpriseOidForTag(device->GetVendorTag());
}

BOOL CZedra32App::CheckProtocol(const CViewNode* view) {
    // A null view fails without a box; a view type with no net flag always fails, and its box
    // names no protocol.
    if (!view) return FALSE;
    const ViewTypeInfo* info = FindViewType(view->GetType());
    const DWORD flag = info ? info->netFlag : 0;
    const UINT name = flag ? info->nameId : 0;
    if (flag && (g_NetworkInfo.GetFlags() & flag)) return TRUE;
    AfxMessageBox(FormatText(ShellText(IDS_PROTOCOL_NOT_INITIALIZED),
                             {name ? ShellText(name) : std::string()}),
                  MB_OK | MB_ICONWARNING);
    return FALSE;
}

void CZedra32App::LoadAccessFor(const CViewNode* view) {
    const char* section = view ? AccessSectionOf(view->GetType()) : nullptr;
    // Views whose type has no access section leave the access list as it was.
    if (!section) return;
    m_accessList.Load(section, FALSE);
    if (view->GetType() == VIEW_TYPE_IP) g_nDiscoveryPort = m_accessList.GetDiscoveryPort();
}

void CZedra32App::StopStep() {
    m_viewManager.StopStep();
}

void CZedra32App::OnRefreshList() {
    StopStep();
    // A no-search command line has its first character erased and only focuses the list, without
    // refreshing.
    if (IsNoSearchCommandLine(m_strCommandLine)) {
        m_strCommandLine.erase(0, 1);
        if (m_pMainFrame) m_pMainFrame->GetListView()->SetFocus();
        return;
    }
    CViewNode* view = m_viewManager.GetCurrentView();
    if (!CheckProtocol(view)) return;
    // An unsupported protocol shows its box, but the refresh below still runs.
    if (const char* section = AccessSectionOf(view->GetType())) {
        m_accessList.Load(section, FALSE);
        if (view->GetType() == VIEW_TYPE_IP) g_nDiscoveryPort = m_accessList.GetDiscoveryPort();
    } else {
        AfxMessageBox(ShellText(IDS_PROTOCOL_NOT_SUPPORTED), MB_OK);
    }
    m_viewManager.Refresh();
}

void CZedra32App::OnOpen(BOOL refresh) {
    StopStep();
    CViewNode* node = m_pMainFrame ? m_pMainFrame->GetLeftView()->GetSelectedNode() : nullptr;
    // No selection or a folder does nothing.
    if (!node || node->IsFolder()) return;
    if (CheckProtocol(node)) {
        m_viewManager.SelectView(node, TRUE, refresh);
        return;
    }
    // When the protocol check fails, the view is not switched; the list gets a selected row if it
    // had none, and the frame is told as if a view were selected.
    m_pMainFrame->GetListView()->SelectFirstIfNone();
    SendMessage(m_pMainFrame->GetSafeHwnd(), UM_VIEWSELECTED);
}

void CZedra32App::OnOpenInNewWindow() {
    StopStep();
    CViewNode* node = m_pMainFrame ? m_pMainFrame->GetLeftView()->GetSelectedNode() : nullptr;
    if (!node || node->IsFolder()) return;
    // The new copy opens cascaded over this window's place.
    m_pMainFrame->SaveFrameRect();
    // The name travels as one argument, whatever it holds.
    StartSelf({"/new", "/v", node->GetName()});
    // The tree's selection returns to the view shown in this window, since the opened one is shown
    // in the new copy.
    m_pMainFrame->GetLeftView()->SelectTreeItem(m_viewManager.GetCurrentView());
}

void CZedra32App::OnSaveList(BOOL ipAddresses) {
    StopStep();
    // IP addresses go to a fixed file name; a list gets the current view's name with the text
    // extension. Cancelling the dialog writes nothing.
    const std::string name =
        ipAddresses ? ShellText(IDS_IP_ADDRESS_FILE)
                    : m_viewManager.GetCurrentViewName() + ShellText(IDS_TXT_EXTENSION);
    CFileDialog dlg(FALSE, {}, name, OFN_LONGNAMES | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                    "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||", m_pMainFrame.get());
    dlg.SetTitle(ShellText(IDS_SAVE_LIST_TITLE));
    if (dlg.DoModal() != IDOK) return;
    if (ipAddresses)
        m_viewManager.SaveIpAddresses(dlg.GetPathName());
    else
        m_viewManager.SaveListToFile(dlg.GetPathName());
}

void CZedra32App::OnCreateNewView() {
    StopStep();
    if (CViewNode* view = m_viewManager.CreateView(nullptr))
        m_viewManager.SelectView(view, FALSE, FALSE);
}

void CZedra32App::OnTreeNewView() {
    StopStep();
    CViewNode* folder = m_pMainFrame ? m_pMainFrame->GetLeftView()->GetSelectedFolder() : nullptr;
    if (CViewNode* view = m_viewManager.CreateView(folder)) {
        // UM_VIEWSCHANGED carries the new view's pointer in wParam and is sent, not posted, so the
        // frame handles it before the view is selected.
        SendMessage(m_pMainFrame->GetSafeHwnd(), UM_VIEWSCHANGED, reinterpret_cast<WPARAM>(view));
        m_viewManager.SelectView(view, FALSE, FALSE);
    }
}

BOOL CZedra32App::OnCommand(UINT id) {
    // The search follow-up below runs whether or not the id was handled.
    const BOOL handled = RunCommand(id);
    // A search the command stopped runs again, unless stopping was the command.
    if (id == ID_STOP)
        m_viewManager.ForgetStoppedSearch();
    else
        m_viewManager.ResumeStoppedSearch();
    return handled;
}

BOOL CZedra32App::RunCommand(UINT id) {
    switch (id) {
        case ID_VIEW_REFRESH_LIST:
            OnRefreshList();
            return TRUE;
        case ID_STOP:
            StopStep();
            return TRUE;
        case ID_VIEW_CREATE_NEW:
            OnCreateNewView();
            return TRUE;
        case ID_VIEW_MODIFY_CURRENT:
            StopStep();
            m_viewManager.CustomizeView(3);
            return TRUE;
        case ID_VIEW_SELECT_DELETE:
            StopStep();
            RunSelectViewDialog(m_viewManager, m_pMainFrame->GetSafeHwnd());
            return TRUE;
        case ID_TREE_OPEN:
        case ID_TREE_OPEN_REFRESH:
            OnOpen(id == ID_TREE_OPEN_REFRESH);
            return TRUE;
        case ID_TREE_OPEN_NEW_WINDOW:
            OnOpenInNewWindow();
            return TRUE;
        case ID_TREE_MODIFY:
            StopStep();
            // The tree's selected view is made current first, so the sheet edits that view and not
            // the one shown before.
            if (CViewNode* node = m_pMainFrame->GetLeftView()->GetSelectedNode();
                node && !node->IsFolder()) {
                m_viewManager.SelectView(node, FALSE, FALSE);
                m_viewManager.CustomizeView(3);
            }
            return TRUE;
        case ID_TREE_NEW_VIEW:
            OnTreeNewView();
            return TRUE;
        case ID_TREE_NEW_FOLDER:
            StopStep();
            RunNewFolderDialog(m_viewManager, m_pMainFrame->GetSafeHwnd(),
                               m_pMainFrame->GetLeftView()->GetSelectedFolder());
            return TRUE;
        case ID_FILE_SAVE_LIST:
        case ID_FILE_SAVE_IP_ADDRESSES:
            OnSaveList(id == ID_FILE_SAVE_IP_ADDRESSES);
            return TRUE;
        case ID_FILE_MAP_NETWORK_DRIVE:
            StopStep();
            AfxMessageBox(IDS_NO_MAP_NETWORK_DRIVE, MB_OK | MB_ICONINFORMATION);
            return TRUE;
        case ID_OPTIONS:
            OnOptions();
            return TRUE;
        case ID_SEARCH:
            OnSearch();
            return TRUE;
        case ID_APP_ABOUT:
            OnAbout();
            return TRUE;
        case ID_NETWORK_INFORMATION: {
            CNetworkInfoDlg dlg(nullptr);
            dlg.DoModal();
            return TRUE;
        }
        case ID_HELP_REGISTRATION:
            // The browser launch reports through the callback; only a failed launch shows a box.
            ShellOpen(ShellText(IDS_REGISTRATION_URL), [](bool ok) {
                if (!ok) AfxMessageBox(IDS_CANNOT_LAUNCH_BROWSER, MB_OK);
            });
            return TRUE;
        case ID_HELP_CONTENTS:
            WinHelp(0, HELP_CONTENTS);
            return TRUE;
        case ID_HELP:
            WinHelp(0, HELP_CONTEXT);
            return TRUE;
        default:
            // Other ids go to the device commands, and are unhandled before those exist.
            return m_pDeviceCommands ? m_pDeviceCommands->OnCommand(id) : FALSE;
    }
}

BOOL CZedra32App::HandlesCommand(UINT id) {
    // This must name exactly the ids RunCommand handles itself; everything else is answered by the
    // device commands, as in RunCommand's default branch.
    switch (id) {
        case ID_VIEW_REFRESH_LIST:
        case ID_STOP:
        case ID_VIEW_CREATE_NEW:
        case ID_VIEW_MODIFY_CURRENT:
        case ID_VIEW_SELECT_DELETE:
        case ID_TREE_OPEN:
        case ID_TREE_OPEN_REFRESH:
        case ID_TREE_OPEN_NEW_WINDOW:
        case ID_TREE_MODIFY:
        case ID_TREE_NEW_VIEW:
        case ID_TREE_NEW_FOLDER:
        case ID_FILE_SAVE_LIST:
        case ID_FILE_SAVE_IP_ADDRESSES:
        case ID_FILE_MAP_NETWORK_DRIVE:
        case ID_OPTIONS:
        case ID_SEARCH:
        case ID_APP_ABOUT:
        case ID_NETWORK_INFORMATION:
        case ID_HELP_REGISTRATION:
        case ID_HELP_CONTENTS:
        case ID_HELP:
            return TRUE;
        default:
            return CDeviceCommands::HandlesCommand(id);
    }
}

int CZedra32App::BuildTarget(CSnmpTarget& target, const CPrintServer* device) const {
    // Before the device commands exist, the answer is kTargetNoProtocol.
    return m_pDeviceCommands ? m_pDeviceCommands->BuildTarget(target, device) : kTargetNoProtocol;
}

void CZedra32App::ImportLegacySettings() {
    ::ImportLegacySettings();
}
