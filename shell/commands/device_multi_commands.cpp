// The commands on the checked rows of multi-select mode: Multiple
// Configuration and the reset of every checked unit.

#include <set>

#include "access/discovery/print_server.h"
#include "access/discovery/search_list.h"
#include "access/env/please_wait_dlg.h"
#include "access/groups/device_command_group.h"
#include "access/groups/system_info_group.h"
#include "access/session/mib_settings.h"
#include "access/session/snmp_session.h"
#include "access/session/snmp_target.h"
#include "config/dialogs/community_prompt.h"
#include "platform/core/message_queue.h"
#include "platform/ui/windows/msgbox.h"
#include "res/command_ids.h"
#include "res/message_ids.h"
#include "res/string_ids_config_pages.h"
#include "res/string_ids_devcmd.h"
#include "shell/commands/device_command_factory.h"
#include "shell/commands/device_commands.h"
#include "shell/frame/app_settings.h"
#include "shell/views/shell_text.h"
#include "shell/views/view_manager.h"
#include "shell/views/view_types.h"

namespace {

// The protocol boxes of the multiple-configuration dialog.
constexpr int kTcpIpBox = 1012;
constexpr int kNetWareBox = 1017;
constexpr DWORD kViewTypeIpxBroadcast = 9;

// Sets the unit's reset variable. FALSE when the group could not be read;
// written (when given) receives the write's result, which alone proves
// nothing: the unit may go down before it answers.
BOOL SendReset(CSnmpSession& session, int* written = nullptr) {
    CDeviceCommandGroup command;
    if (command.Refresh(session) != 0) return FALSE;
    command.SetReset(CDeviceCommandGroup::kTrigger);
    const int rc = command.SetModified(session);
    if (written) *written = rc;
    return TRUE;
}

// The checked rows stay the user's: once the command's dialogs and boxes are
// gone the list has the focus again, so the multi-select commands stay enabled.
struct CListFocusBack {
    HWND frame;
    ~CListFocusBack() {
        if (frame) SendMessage(frame, UM_FOCUSLIST);
    }
};

}  // namespace

BOOL CDeviceCommands::StartUnit(CPrintServer* device, CSnmpTarget& target) {
    const char* name = device->GetColumnText(COL_SYSTEM_NAME);
    std::string text = ShellText(IDS_SETTING_UNIT);
    text.append(name ? name : "");
    m_host.wait->SetText(text);
    if (BuildTarget(target, device) != 0) return FALSE;
    SelectEnterpriseOidForTag(device->GetVendorTag());
    return TRUE;
}

CPrintServer* CDeviceCommands::RowDevice(int row, int& port) const {
    IListControl* list = m_host.views->GetListControl();
    CSearchList* devices = m_host.views->GetSettings().GetSearchList();
    if (!list || !devices || row < 0 || row >= list->GetItemCount()) return nullptr;
    const DWORD data = list->GetItemData(row);
    port = RowPort(data);
    return devices->GetDevice(RowDeviceIndex(data));
}

BOOL CDeviceCommands::TakeCheckedRows(std::vector<int>& rows, UINT singleCommand) {
    rows.clear();
    IListControl* list = m_host.views->GetListControl();
    for (int row = 0, count = list ? list->GetItemCount() : 0; row < count; ++row)
        if (list->GetCheck(row)) rows.push_back(row);
    if (rows.empty()) {
        AfxMessageBox(IDS_NO_ITEMS_CHECKED, MB_OK);
        return FALSE;
    }
    if (rows.size() == 1) {
        AfxMessageBox(IDS_ONE_ITEM_CHECKED, MB_OK);
        list->SelectItem(rows[0]);
        if (m_host.mainFrame) {
            SendMessage(m_host.mainFrame, WM_COMMAND, ID_VIEW_MULTI_SELECT);
            PostMessage(m_host.mainFrame, WM_COMMAND, singleCommand);
        }
        return FALSE;
    }
    return TRUE;
}

void CDeviceCommands::OnMultipleConfiguration() {
    // A search that ends during the loop would sort the rows under it.
    m_host.stopStep();
    std::vector<int> rows;
    if (!TakeCheckedRows(rows, ID_DEVICE_CONFIGURATION)) return;
    CListFocusBack focusBack{m_host.mainFrame};
    const DWORD type = ViewType();
    const int box = type == VIEW_TYPE_IP                                           ? kTcpIpBox
                    : (type == VIEW_TYPE_NETWARE || type == kViewTypeIpxBroadcast) ? kNetWareBox
                                                                                   : 0;
    auto settings = m_factory.CreateMultiConfig();
    if (!settings || settings->RunDialog(box) != IDOK || settings->GetCount() == 0) return;
    auto log = m_factory.CreateMultiConfigLog();
    CPleaseWaitDlg* wait = m_host.wait;
    wait->Begin(m_host.mainFrame);
    log->Open();
    const BOOL byPrinter = m_host.views->IsViewByPrinter();
    const BOOL tcpIp = type == VIEW_TYPE_IP;
    int errors = 0;

    // First pass: the settings, one result line per row.
    std::vector<int> codes(rows.size(), -1);
    for (size_t i = 0; i < rows.size(); ++i) {
        int rowPort = 0;
        CPrintServer* device = RowDevice(rows[i], rowPort);
        if (!device) continue;
        const int port = byPrinter ? rowPort + 1 : 0;
        CSnmpTarget target;
        int code = StartUnit(device, target) ? 0 : BuildTarget(target, device);
        if (code == 0) {
            if (!device->IsGetCommunity(target.szGetCommunity) ||
                !device->IsSetCommunity(target.szSetCommunity)) {
                code = kResultBadCommunity;
            } else {
                CSnmpSession session(&target, code);
                if (code == 0) code = settings->Apply(session, port);
            }
        }
        const char* ip = device->GetColumnText(COL_IP_ADDRESS);
        log->WriteResult(
            code == kTargetNoSnmp || code == kTargetNoProtocol ? (ip ? ip : "") : target.szAddress,
            port, code, tcpIp);
        codes[i] = code;
        if (code != 0) ++errors;
    }

    // Second pass: the units whose settings need it are reset, each unit once.
    int resetting = 0;
    std::set<const CPrintServer*> done;
    for (size_t i = 0; i < rows.size(); ++i) {
        int rowPort = 0;
        CPrintServer* device = RowDevice(rows[i], rowPort);
        CSnmpTarget target;
        if (!device || !done.insert(device).second || !StartUnit(device, target)) continue;
        int rc = 0;
        CSnmpSession session(&target, rc);
        session.SetTimeout(g_nGetTimeout);
        CSystemInfoGroup info;
        if (rc == 0) rc = info.Refresh(session);
        if (rc != 0) {
            // Written but not known to be reset: its own line, an error.
            if (codes[i] == 0) {
                log->WriteResult(target.szAddress, byPrinter ? rowPort + 1 : 0, kResultResetFailed,
                                 tcpIp);
                ++errors;
            }
            continue;
        }
        int reset = 1;
        info.GetResetRequired(reset);
        if (reset != 2) continue;
        ++resetting;
        SendReset(session);
    }
    wait->End();
    log->Close(static_cast<int>(rows.size()), errors);
    log->OfferToView(resetting);
}

void CDeviceCommands::OnResetChecked() {
    std::vector<int> rows;
    if (!TakeCheckedRows(rows, ID_DEVICE_RESET)) return;
    CListFocusBack focusBack{m_host.mainFrame};
    const std::string question =
        FormatText(ShellText(IDS_RESET_CHECKED_CONFIRM), {std::to_string(rows.size())});
    if (AfxMessageBoxText(IDS_RESET_CHECKED_CONFIRM, question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CPleaseWaitDlg* wait = m_host.wait;
    wait->SetTextId(IDS_RESETTING_PRINT_SERVER);
    wait->Begin(m_host.mainFrame);
    int sent = 0, errors = 0;
    // By printer a unit has a row per port: it is reset once.
    std::set<const CPrintServer*> done;
    for (int row : rows) {
        int port = 0;
        CPrintServer* device = RowDevice(row, port);
        CSnmpTarget target;
        if (!device || !done.insert(device).second || !StartUnit(device, target)) continue;
        int rc = 0;
        CSnmpSession session(&target, rc);
        ++sent;
        int written = 0;
        if (rc != 0 || !SendReset(session, &written)) {
            ++errors;
        } else if (written != 0 && CCommunityPrompt::ReportsCommunities(*device) &&
                   !device->IsSetCommunity(target.szSetCommunity)) {
            // Unanswered with a SET community the unit does not have: the
            // unit dropped the reset rather than going down with it.
            ++errors;
        }
    }
    wait->End();
    const std::string summary =
        FormatText(ShellText(IDS_RESET_SUMMARY),
                   {std::to_string(rows.size()), std::to_string(sent), std::to_string(errors)});
    AfxMessageBoxText(IDS_RESET_SUMMARY, summary, MB_OK);
}
