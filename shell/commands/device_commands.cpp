/*
 * Carries out the device and tools menu commands on the unit chosen in the current view. Most
 * commands stop the running step, take the chosen device (refreshing it once if it has not
 * replied), build an SNMP target from the view's columns, select the enterprise OID for the unit's
 * vendor tag, ask for communities, then run a sheet or dialog from the factory between Begin and
 * End of the wait window, and finally refresh the selected device. An unconfigured TCP/IP unit is
 * first given an address through the address dialog, and a unit that does not speak SNMP is sent
 * on to the Telnet command by a posted message. All the commands share the host's views, wait
 * window and main frame, and open one factory object per run.
 */
#include "shell/commands/device_commands.h"

#include <filesystem>

#include "access/discovery/ip_print_server.h"
#include "access/discovery/print_server.h"
#include "access/discovery/spx_print_server.h"
#include "access/env/access_list.h"
#include "access/env/error_report.h"
#include "access/env/network_info.h"
#include "access/env/please_wait_dlg.h"
#include "access/groups/device_command_group.h"
#include "access/session/mib_settings.h"
#include "access/session/snmp_session.h"
#include "access/session/snmp_target.h"
#include "config/diagnostics/status_report.h"
#include "config/sheet/config_pause.h"
#include "platform/core/message_queue.h"
#include "platform/registry/private_profile.h"
#include "platform/registry/user_file.h"
#include "platform/registry/user_file_writer.h"
#include "platform/ui/windows/file_dialog.h"
#include "platform/ui/windows/msgbox.h"
#include "res/command_ids.h"
#include "res/string_ids_devcmd.h"
#include "res/string_ids_discovery.h"
#include "res/string_ids_shell.h"
#include "shell/commands/device_command_factory.h"
#include "shell/frame/app_settings.h"
#include "shell/views/shell_text.h"
#include "shell/views/view_manager.h"
#include "shell/views/view_types.h"

namespace {

constexpr UINT kTcpIpSectionId = 3150;  // "TCP/IP", the TCP/IP page's file section
constexpr UINT kIpAddressOidId = 4070;  // the unit's IP address variable
// OnReset shows this text instead of the resource message when the view has no usable protocol.
constexpr const char* kProtocolNotYetSupported = "Protocol not yet supported";
// Description and pattern pairs are separated by '|', and the list ends with a double bar, as the
// file dialog's filter format requires.
constexpr const char* kConfigFilter = "Configuration Files|*.cfg|All Files|*.*||";

// A restore file whose TCP/IP address is either of these still counts as giving the unit no
// address, so the address dialog is shown.
bool IsUnsetAddress(const std::string& address) {
    return address == "192.0.2.254" || address == "0.0.0.0";
}

// A null device and a column with no text both come out as an empty string, so callers can
// concatenate and compare without checks; an empty hardware address is what AssignIpAddress
// rejects.
std::string Column(const CPrintServer* device, int column) {
    const char* text = device ? device->GetColumnText(column) : nullptr;
    return text ? text : "";
}

// The configuration commands report under the category of the view's
// transport: serial 6, NetWare 8 (as the sheet does for IPX), else 1.
int DriverCategory(DWORD type) {
    if (type == VIEW_TYPE_NETWARE) return ERRCAT_VINES;
    if (type == VIEW_TYPE_SERIAL) return ERRCAT_SERIAL;
    return ERRCAT_APP;
}

// Becomes the netWare argument passed to the configuration sheet, the status sheet and the wizard.
int NetWareFlag() {
    return (g_NetworkInfo.GetFlags() & NETINFO_NETWARE) ? 1 : 0;
}

// Reports with no underlying error code (the zero code and zero code category), unlike the print
// flow, which passes its SNMP result.
void ReportApp(UINT message, int category = ERRCAT_APP) {
    ReportError(message, category, 0, 0, TRUE);
}

}  // namespace

std::string FileValueAddress(const std::string& value) {
    if (value.size() >= 3 && value[0] == '<') {
        const size_t close = value.find('>');
        if (close != std::string::npos) return value.substr(close + 1);
    }
    return value;
}

CDeviceCommands::CDeviceCommands(Host host, IDeviceCommandFactory& factory)
    : m_host(std::move(host)), m_factory(factory) {}

// Must list exactly the ids that OnCommand dispatches; OnCommand returns FALSE for any other id.
BOOL CDeviceCommands::HandlesCommand(UINT id) {
    switch (id) {
        case ID_DEVICE_CONFIGURATION:
        case ID_DEVICE_SAVE_CONFIG:
        case ID_DEVICE_RESTORE_CONFIG:
        case ID_DEVICE_CONFIG_WIZARD:
        case ID_DEVICE_STATUS:
        case ID_DEVICE_PRINT_CONFIG_SHEET:
        case ID_DEVICE_RESET:
        case ID_DEVICE_WHATS_WRONG:
        case ID_DEVICE_ENTER_IP:
        case ID_DEVICE_SETUP_UNLISTED_IP:
        case ID_DEVICE_MULTI_CONFIG:
        case ID_TOOLS_TELNET:
        case ID_TOOLS_HTTP:
        case ID_TOOLS_EMAIL_SUPPORT:
        case ID_TOOLS_ALERT_UTILITY:
            return TRUE;
        default:
            return FALSE;
    }
}

BOOL CDeviceCommands::OnCommand(UINT id) {
    switch (id) {
        case ID_DEVICE_CONFIGURATION:
            OnConfiguration();
            break;
        case ID_DEVICE_SAVE_CONFIG:
            OnSaveConfiguration();
            break;
        case ID_DEVICE_RESTORE_CONFIG:
            OnRestoreConfiguration();
            break;
        case ID_DEVICE_CONFIG_WIZARD:
            OnConfigurationWizard();
            break;
        case ID_DEVICE_STATUS:
            OnStatus();
            break;
        case ID_DEVICE_PRINT_CONFIG_SHEET:
            OnPrintConfigurationSheet();
            break;
        case ID_DEVICE_RESET:
            OnReset();
            break;
        case ID_DEVICE_WHATS_WRONG:
            OnWhatsWrong();
            break;
        case ID_DEVICE_ENTER_IP:
            OnEnterIpAddress();
            break;
        case ID_DEVICE_SETUP_UNLISTED_IP:
            OnSetupUnlistedIp();
            break;
        case ID_DEVICE_MULTI_CONFIG:
            OnMultipleConfiguration();
            break;
        case ID_TOOLS_TELNET:
            OnTelnet();
            break;
        case ID_TOOLS_HTTP:
            OnHttp();
            break;
        case ID_TOOLS_EMAIL_SUPPORT:
            OnEmailSupport();
            break;
        case ID_TOOLS_ALERT_UTILITY:
            OnAlertUtility();
            break;
        default:
            return FALSE;
    }
    return TRUE;
}

// Gives 0 when there is no view manager or no current view, which BuildTarget treats as having no
// protocol.
DWORD CDeviceCommands::ViewType() const {
    const CViewNode* view = m_host.views ? m_host.views->GetCurrentView() : nullptr;
    return view ? view->GetType() : 0;
}

// The command is queued to the main frame rather than dispatched here, so the rerouted command
// starts as a separate command.
void CDeviceCommands::PostCommand(UINT id) const {
    if (m_host.mainFrame) PostMessage(m_host.mainFrame, WM_COMMAND, id);
}

// The address comes from the view: the IP column, "<network number>-<hardware address>" for
// NetWare, or the serial port. An IP unit whose reply format is 2 gives kTargetNoSnmp, and any
// other view gives kTargetNoProtocol; both return before target is touched. On success the
// communities are looked up by that address (empty without an access list), the wait window is
// attached, and 0 is returned.
int CDeviceCommands::BuildTarget(CSnmpTarget& target, const CPrintServer* device) const {
    std::string address;
    WORD kind = kTargetUdp;
    switch (ViewType()) {
        case VIEW_TYPE_IP:
            if (device->GetReplyFormat() == 2) return kTargetNoSnmp;
            address = Column(device, COL_IP_ADDRESS);
            break;
        case VIEW_TYPE_NETWARE:
            kind = kTargetIpx;
            address = Column(device, COL_NETWORK_NUMBER) + "-" + Column(device, COL_HW_ADDRESS);
            break;
        case VIEW_TYPE_SERIAL:
            kind = kTargetSerial;
            address = Column(device, COL_SERIAL_PORT);
            break;
        default:
            return kTargetNoProtocol;
    }
    // Clearing the whole target means a rebuild after an address change keeps nothing from the
    // previous address.
    target = CSnmpTarget{};
    target.nKind = kind;
    CopyTargetText(target.szAddress, sizeof target.szAddress, address.c_str());
    std::string get, set;
    if (m_host.access) m_host.access->GetCommunities(address, get, set);
    CopyTargetText(target.szGetCommunity, sizeof target.szGetCommunity, get.c_str());
    CopyTargetText(target.szSetCommunity, sizeof target.szSetCommunity, set.c_str());
    target.pWaitDlg = m_host.wait;
    return 0;
}

std::string CDeviceCommands::Caption(UINT captionId, const CSnmpTarget& target) const {
    std::string caption = ShellText(captionId);
    caption.append(" - ").append(target.szAddress);
    return caption;
}

CPrintServer* CDeviceCommands::ChosenDevice(int category) {
    BOOL moved = FALSE;
    CPrintServer* device = m_host.views->GetChosenDevice(&moved);
    // The unit chosen is not the selected one any more: the command goes
    // nowhere, and says the unit cannot be reached.
    if (moved) ReportApp(IDS_ERR_CANNOT_COMMUNICATE, category);
    return device;
}

// A unit that has not replied gets one refresh of the selected device; HasReplied is then asked
// again on the same record, and if it still has not replied, the error is reported and null is
// returned.
CPrintServer* CDeviceCommands::FocusedRepliedDevice(int category) {
    CPrintServer* device = ChosenDevice(category);
    if (!device) return nullptr;
    if (!device->HasReplied()) {
        m_host.views->UpdateSelectedDevice(m_host.wait);
        if (!device->HasReplied()) {
            ReportApp(IDS_ERR_CANNOT_COMMUNICATE, category);
            return nullptr;
        }
    }
    return device;
}

// Queries the unit at the new address with the reset timeout while the wait window is shown, and
// succeeds only if the query returns 0 and the record's hardware address is the same as before.
BOOL CDeviceCommands::AskAtAddress(CIpPrintServer& device, const std::string& address) {
    const std::string hw = Column(&device, COL_HW_ADDRESS);
    m_host.wait->Begin(m_host.mainFrame);
    m_host.wait->SetTextId(IDS_SETTING_IP_ADDRESS);
    const int rc = device.QueryWithRetry(g_nResetTimeout, address.c_str());
    m_host.wait->End();
    // Another unit already at that address must not take over the record.
    return rc == 0 && Column(&device, COL_HW_ADDRESS) == hw;
}

// Cancelling the dialog returns FALSE with no message and no refresh. A record that is not an IP
// record still shows the dialog, but after OK it always takes the failure path.
BOOL CDeviceCommands::AssignIpAddress(CPrintServer* device) {
    const std::string hw = Column(device, COL_HW_ADDRESS);
    if (hw.empty()) {
        ReportApp(IDS_BAD_HW_ADDRESS);
        return FALSE;
    }
    auto* ip = dynamic_cast<CIpPrintServer*>(device);
    const std::string kept = Column(device, COL_IP_ADDRESS);
    auto dlg = m_factory.CreateEnterIpAddressDlg(m_host.wait, hw);
    if (!dlg || dlg->DoModal() != IDOK) return FALSE;
    if (ip && AskAtAddress(*ip, dlg->GetAddress())) return TRUE;
    // The record gets back the address it had before the dialog, then the failure is reported and
    // the device refreshed.
    if (ip) ip->SetIpAddress(kept.c_str());
    ReportApp(IDS_ERR_CANNOT_COMMUNICATE);
    m_host.views->UpdateSelectedDevice(m_host.wait);
    return FALSE;
}

// The order matters: the protocol message comes before anything else, and the enterprise OID is
// selected before a non-SNMP unit is sent to Telnet. getOnly empties the set community before the
// prompt, and a cancelled prompt (2) gives FALSE.
BOOL CDeviceCommands::PrepareTarget(CSnmpTarget& target, CPrintServer* device, BOOL getOnly,
                                    const char* noProtocolText) {
    const int rc = BuildTarget(target, device);
    if (rc == kTargetNoProtocol) {
        if (noProtocolText)
            AfxMessageBox(noProtocolText, MB_OK);
        else
            AfxMessageBox(IDS_PROTOCOL_NOT_SUPPORTED, MB_OK);
        return FALSE;
    }
    SelectEnterpriseOidForTag(device->GetVendorTag());
    if (rc == kTargetNoSnmp) {
        PostCommand(ID_TOOLS_TELNET);
        return FALSE;
    }
    if (getOnly) target.szSetCommunity[0] = '\0';
    return m_factory.AskCommunities(device, &target) != 2;
}

// Mode 0 opens the sheet on the unit, 1 saves the unit's settings to file, and 2 restores them
// from file and then shows the sheet. Errors are reported under the category of the view's
// transport.
void CDeviceCommands::RunConfigDriver(int mode, const std::string& file) {
    const DWORD type = ViewType();
    if (type != VIEW_TYPE_IP && type != VIEW_TYPE_NETWARE && type != VIEW_TYPE_SERIAL) {
        AfxMessageBox(IDS_PROTOCOL_NOT_SUPPORTED, MB_OK);
        return;
    }
    const int category = DriverCategory(type);
    CPrintServer* device = FocusedRepliedDevice(category);
    if (!device) return;
    CSnmpTarget target;
    // Only an IP view checks this result: for NetWare and serial views BuildTarget always returns
    // 0.
    int rc = BuildTarget(target, device);
    SelectEnterpriseOidForTag(device->GetVendorTag());
    if (type == VIEW_TYPE_IP) {
        if (!device->IsConfigured()) {
            BOOL needAddress = TRUE;
            if (mode == 2) {
                // A file that gives the unit an address does without the dialog.
                std::string key = g_strEnterpriseOid;
                key.append(ShellText(kIpAddressOidId));
                char value[64] = {};
                GetPrivateProfileString(ShellText(kTcpIpSectionId).c_str(), key.c_str(), "0.0.0.0",
                                        value, sizeof value, file.c_str());
                const std::string address = FileValueAddress(value).substr(0, 15);
                needAddress = address.empty() || IsUnsetAddress(address);
            }
            if (needAddress && !AssignIpAddress(device)) return;
            // The unit answers at its new address now.
            rc = BuildTarget(target, device);
        }
        if (rc == kTargetNoSnmp) {
            PostCommand(ID_TOOLS_TELNET);
            return;
        }
    }
    // NetWare units with reply format 0 are refused after the target is built and before the
    // community prompt.
    if (type == VIEW_TYPE_NETWARE && device->GetReplyFormat() == 0) {
        ReportApp(IDS_PRODUCT_NOT_SUPPORTED, category);
        return;
    }
    if (m_factory.AskCommunities(device, &target) == 2) return;

    auto sheet = m_factory.CreateConfigSheet(Caption(IDS_CONFIG_SHEET_CAPTION, target));
    CPleaseWaitDlg* wait = m_host.wait;
    wait->Begin(m_host.mainFrame);
    // Mode 0 passes no file to the sheet; modes 1 and 2 pass the chosen path.
    const int init = sheet->Init(&target, NetWareFlag(), device->GetSelectedPort(),
                                 mode == 0 ? nullptr : file.c_str());
    // The record takes the sheet's new address only after OK in an IP view, and only when that
    // address is not empty.
    auto runSheet = [&] {
        if (sheet->DoModal() != IDOK || type != VIEW_TYPE_IP) return;
        const std::string address = sheet->GetNewAddress();
        if (auto* ip = dynamic_cast<CIpPrintServer*>(device); ip && !address.empty())
            ip->SetIpAddress(address.c_str());
    };
    // A failed Init closes the wait window and shows nothing, but the device is still refreshed at
    // the end.
    if (init != 0) {
        wait->End();
    } else if (mode == 0) {
        wait->End();
        runSheet();
    } else if (mode == 1) {
        wait->SetTextId(IDS_WRITING_CONFIG_FILE);
        // The save pauses with the writing text shown before it writes; the restore pauses (800)
        // after it reads, so the user can cancel.
        ConfigPause(1500, wait);
        sheet->SaveToFile();
        wait->End();
    } else {
        wait->SetTextId(IDS_READING_CONFIG_FILE);
        // Cancel in the wait window, during the restore or the pause after
        // it, abandons the restore: the sheet with the file's values is not
        // shown; nor is it after a file that restored nothing (already told).
        const int restored = sheet->RestoreFromFile();
        bool cancelled = restored == IConfigSheetRun::kRestoreCancelled ||
                         restored == IConfigSheetRun::kNothingRestored;
        if (!cancelled) {
            ConfigPause(800, wait);
            cancelled = wait->IsCancelled();
        }
        wait->End();
        if (!cancelled) runSheet();
    }
    // Every path that reaches the community prompt and is not cancelled there ends with this
    // refresh, whatever the mode's result.
    m_host.views->UpdateSelectedDevice(wait);
}

void CDeviceCommands::OnConfiguration() {
    m_host.stopStep();
    RunConfigDriver(0, {});
}

void CDeviceCommands::OnSaveConfiguration() {
    m_host.stopStep();
    // The unit need not have replied here: RunConfigDriver checks that later, after the file has
    // been chosen.
    const CPrintServer* device = ChosenDevice(DriverCategory(ViewType()));
    if (!device) return;
    // The system name may hold what a file name cannot.
    std::string name = CleanStatusFileName(Column(device, COL_SYSTEM_NAME));
    // For example, "name.txt" becomes "name" and then takes the configuration extension.
    name.resize(name.size() - 4);  // its ".txt"
    name.append(ShellText(IDS_CFG_EXTENSION));
    CFileDialog dlg(FALSE, {}, name, OFN_LONGNAMES | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                    kConfigFilter);
    dlg.SetTitle(ShellText(IDS_SAVE_CONFIG_TITLE));
    if (dlg.DoModal() != IDOK) return;
    const std::string path = dlg.GetPathName();
    // A FIFO, device or link to one would only be refused after the unit was
    // read and the write-only values asked for: refused before any of it.
    if (const std::string why = UserFileWriteProblem(path); !why.empty()) {
        AfxMessageBoxText(IDS_CONFIG_FILE_NOT_WRITTEN,
                          FormatText(ShellText(IDS_CONFIG_FILE_NOT_WRITTEN), {path, why}),
                          MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::error_code ec;
    // With the error_code overload, a path whose existence cannot be checked counts as absent, so
    // no overwrite question is asked.
    if (std::filesystem::exists(path, ec) &&
        AfxMessageBoxText(6169, FormatText(ShellText(6169), {path}), MB_YESNO | MB_ICONQUESTION) !=
            IDYES)
        return;
    RunConfigDriver(1, path);
}

void CDeviceCommands::OnRestoreConfiguration() {
    m_host.stopStep();
    CFileDialog dlg(TRUE, {}, {},
                    OFN_LONGNAMES | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                    kConfigFilter);
    dlg.SetTitle(ShellText(IDS_RESTORE_CONFIG_TITLE));
    if (dlg.DoModal() != IDOK) return;
    const std::string path = dlg.GetPathName();
    // A FIFO would hold the window in open(); a file that cannot be read
    // would open the sheet with nothing loaded.
    if (const std::string why = UserFileProblem(path); !why.empty()) {
        AfxMessageBoxText(IDS_FILE_UNREADABLE,
                          FormatText(ShellText(IDS_FILE_UNREADABLE), {path, why}),
                          MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    RunConfigDriver(2, path);
}

// Like the configuration sheet, except that errors always use the application category, the
// protocol check comes before the address dialog, and an unconfigured IP unit always gets that
// dialog. A null wizard returns quietly after the community prompt.
void CDeviceCommands::OnConfigurationWizard() {
    m_host.stopStep();
    const DWORD type = ViewType();
    CPrintServer* device = FocusedRepliedDevice(ERRCAT_APP);
    if (!device) return;
    CSnmpTarget target;
    int rc = BuildTarget(target, device);
    if (rc == kTargetNoProtocol) {
        AfxMessageBox(IDS_PROTOCOL_NOT_SUPPORTED, MB_OK);
        return;
    }
    SelectEnterpriseOidForTag(device->GetVendorTag());
    if (type == VIEW_TYPE_IP && !device->IsConfigured()) {
        if (!AssignIpAddress(device)) return;
        rc = BuildTarget(target, device);
    }
    if (rc == kTargetNoSnmp) {
        PostCommand(ID_TOOLS_TELNET);
        return;
    }
    if (m_factory.AskCommunities(device, &target) == 2) return;
    auto wizard = m_factory.CreateWizard(Caption(IDS_CONFIG_SHEET_CAPTION, target));
    if (!wizard) return;
    m_host.wait->Begin(m_host.mainFrame);
    const int result = wizard->Run(&target, NetWareFlag());
    m_host.wait->End();
    // Only a finished wizard that wrote an address changes the record's.
    std::string address;
    // A nonzero result, a view other than TCP/IP, or an empty address leaves the record's address
    // as it was.
    if (result == 0 && type == VIEW_TYPE_IP && wizard->GetNewIpAddress(address) && !address.empty())
        if (auto* ip = dynamic_cast<CIpPrintServer*>(device)) ip->SetIpAddress(address.c_str());
    m_host.views->UpdateSelectedDevice(m_host.wait);
}

// Shared by the status and print commands; a device comes back only when it has replied, is
// configured, and its communities were confirmed.
CPrintServer* CDeviceCommands::ConfiguredDevice(CSnmpTarget& target, BOOL getOnly) {
    m_host.stopStep();
    CPrintServer* device = FocusedRepliedDevice(ERRCAT_APP);
    if (!device) return nullptr;
    // An unconfigured unit is configured first.
    if (!device->IsConfigured()) {
        // Posted rather than run here, so the configuration command starts on its own after this
        // command has returned null.
        PostCommand(ID_DEVICE_CONFIGURATION);
        return nullptr;
    }
    return PrepareTarget(target, device, getOnly, nullptr) ? device : nullptr;
}

void CDeviceCommands::OnStatus() {
    CSnmpTarget target;
    CPrintServer* device = ConfiguredDevice(target, TRUE);
    if (!device) return;
    auto sheet = m_factory.CreateStatusSheet(Caption(3400, target));
    m_host.wait->Begin(m_host.mainFrame);
    const std::string name = Column(device, COL_SYSTEM_NAME);
    const int rc =
        sheet->ReadStatus(&target, device->GetSelectedPort(), name.c_str(), NetWareFlag());
    m_host.wait->End();
    // The status sheet is shown only when ReadStatus returned 0; the device is refreshed either
    // way.
    if (rc == 0) sheet->DoModal();
    m_host.views->UpdateSelectedDevice(m_host.wait);
}

void CDeviceCommands::OnPrintConfigurationSheet() {
    CSnmpTarget target;
    if (!ConfiguredDevice(target, FALSE)) return;
    if (AfxMessageBox(IDS_PRINT_CONFIG_CONFIRM, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // The chain stops at the first nonzero result. The block ends the session and command group
    // before that result is reported as an SNMP code or the success message is shown.
    int rc = 0;
    {
        CSnmpSession session(&target, rc);
        CDeviceCommandGroup command;
        if (rc == 0) rc = command.Refresh(session);
        if (rc == 0) rc = command.SetPrintConfigSheet(CDeviceCommandGroup::kTrigger);
        if (rc == 0) rc = command.SetModified(session);
    }
    if (rc != 0)
        ReportError(IDS_PRINT_CONFIG_FAILED, ERRCAT_APP, static_cast<UINT>(rc), ERRCAT_SNMP, TRUE);
    else
        AfxMessageBox(IDS_PRINT_CONFIG_DONE, MB_OK | MB_ICONINFORMATION);
}

void CDeviceCommands::OnReset() {
    m_host.stopStep();
    // With several units checked, the reset is handed to OnResetChecked and nothing below runs.
    if (m_host.multiSelect && m_host.multiSelect()) {
        OnResetChecked();
        return;
    }
    CPrintServer* device = FocusedRepliedDevice(ERRCAT_APP);
    if (!device) return;
    // Unlike ConfiguredDevice, which queues the configuration command, an unconfigured unit here
    // only gets an error message.
    if (!device->IsConfigured()) {
        ReportApp(IDS_CONFIGURE_FIRST);
        return;
    }
    CSnmpTarget target;
    if (!PrepareTarget(target, device, FALSE, kProtocolNotYetSupported)) return;
    int rc = 0;
    // The session is opened before the dialog is created and lasts to the end of the function,
    // through DoModal.
    CSnmpSession session(&target, rc);
    auto dlg = m_factory.CreateResetDlg();
    m_host.wait->Begin(m_host.mainFrame);
    rc = dlg->ReadDeviceInfo(&target, &session);
    m_host.wait->End();
    if (rc == 0) dlg->DoModal();
    m_host.views->UpdateSelectedDevice(m_host.wait);
}

// Needs only a chosen unit, not one that has replied; the box title pairs the name with the
// address the view lists the unit by.
void CDeviceCommands::OnWhatsWrong() {
    m_host.stopStep();
    CPrintServer* device = ChosenDevice(ERRCAT_APP);
    if (!device) return;
    std::string title;
    switch (ViewType()) {
        case VIEW_TYPE_NETWARE:
            title = Column(device, COL_NW_NAME) + " - " + Column(device, COL_HW_ADDRESS);
            break;
        case VIEW_TYPE_SERIAL:
            title = Column(device, COL_SYSTEM_NAME) + " - " + Column(device, COL_SERIAL_PORT);
            break;
        default:
            title = Column(device, COL_SYSTEM_NAME) + " - " + Column(device, COL_IP_ADDRESS);
            break;
    }
    m_host.wait->Begin(m_host.mainFrame);
    std::string text;
    const int rc = device->GetStatusText(text, 255);
    m_host.wait->End();
    // A status result of 2 shows no box, but the device is still refreshed.
    if (rc != 2) MessageBox(m_host.mainFrame, text, title, MB_OK | MB_ICONINFORMATION);
    m_host.views->UpdateSelectedDevice(m_host.wait);
}

void CDeviceCommands::OnEnterIpAddress() {
    m_host.stopStep();
    if (ViewType() != VIEW_TYPE_IP) {
        AfxMessageBox(IDS_IP_NEEDS_TCPIP_VIEW, MB_OK);
        return;
    }
    CPrintServer* device = ChosenDevice(ERRCAT_APP);
    if (!device) return;
    // The device is refreshed only after an address was set; AssignIpAddress refreshes on its own
    // failure path.
    if (AssignIpAddress(device)) m_host.views->UpdateSelectedDevice(m_host.wait);
}

void CDeviceCommands::OnSetupUnlistedIp() {
    m_host.stopStep();
    // Only a TCP/IP view can list the unit once it has an address.
    if (ViewType() != VIEW_TYPE_IP) {
        AfxMessageBox(IDS_IP_NEEDS_TCPIP_VIEW, MB_OK);
        return;
    }
    // One scratch record is reused for every try; the unit enters the list only through
    // FindOrAddDevice.
    CIpPrintServer record(m_host.wait);
    auto dlg = m_factory.CreateSetupUnlistedIpDlg(m_host.wait);
    // The dialog reopens after each failed try until the user cancels it; it returns once the unit
    // answers and FindOrAddDevice returns 0.
    while (dlg->DoModal() == IDOK) {
        const std::string address = dlg->GetAddress();
        m_host.wait->Begin(m_host.mainFrame);
        m_host.wait->SetTextId(IDS_SETTING_IP_ADDRESS);
        const int rc = record.QueryWithRetry(g_nResetTimeout, address.c_str());
        m_host.wait->End();
        if (rc == 0 && m_host.views->FindOrAddDevice(address, TRUE, 0) == 0) return;
        ReportApp(IDS_ERR_CANNOT_COMMUNICATE);
    }
}
