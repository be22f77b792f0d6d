/*
 * Reads the device command group through one session, then the protocol list, and builds a
 * restore-defaults group from that list. It then fills the item list and performs reset or
 * restore. ReadDeviceInfo stores the session, target and wait window that Reset and Restore use
 * later. InitDialog relies on the restore group and item count it produced. Errors are reported
 * here, except for the two cancel codes.
 */
#include "config/dialogs/reset_dlg_model.h"

#include "access/env/error_report.h"
#include "access/env/please_wait_dlg.h"
#include "access/session/snmp_target.h"
#include "config/sheet/config_pause.h"
#include "config/sheet/refind_unit.h"
#include "res/string_ids_config_pages.h"

namespace {

constexpr UINT kCommandInfoError = 5313;   // "Cannot get the command information."
constexpr UINT kProtocolInfoError = 5302;  // "Cannot get the enabled protocols information."

// Passes rc through unchanged and reports it only when it is non-zero and not a cancel code; for
// example, rc 0 returns 0 with no message.
int Reported(int rc, UINT message) {
    if (rc != 0 && rc != static_cast<int>(kErrCancelled) &&
        rc != static_cast<int>(kErrSnmpCancelled))
        ReportError(message, ERRCAT_APP, static_cast<UINT>(rc), ERRCAT_SNMP, TRUE);
    return rc;
}

}  // namespace

CResetDlgModel::CResetDlgModel() {
    m_ctl.Add(IDC_ITEMS, CtlKind::CheckList);
}

// A failure is reported here: the command that called it shows nothing.
int CResetDlgModel::ReadDeviceInfo(CSnmpTarget* pTarget, CSnmpSession* pSession) {
    // The session is replaced on every call, but a null pTarget keeps the target and wait window
    // from an earlier call.
    m_pSession = pSession;
    if (pTarget) {
        m_pTarget = pTarget;
        m_pWaitDlg = pTarget->pWaitDlg;
    }
    if (m_pWaitDlg) m_pWaitDlg->SetTextId(IDS_READING_INFORMATION);
    // With no session, kMibRowOutOfRange serves as the error and is reported as 5313.
    if (!m_pSession) return Reported(kMibRowOutOfRange, kCommandInfoError);
    if (int rc = m_commands.Refresh(*m_pSession)) return Reported(rc, kCommandInfoError);
    CProtocolListGroup list;
    if (int rc = list.Refresh(*m_pSession)) return Reported(rc, kProtocolInfoError);
    // The protocol list is local, and the restore group is built from the copy just read.
    m_pRestore = std::make_unique<CRestoreDefaultsGroup>(list);
    // The item count is taken before the group's Refresh, and a failure of that Refresh is also
    // reported as 5313.
    m_pRestore->GetItemCount(m_nItemCount);
    return Reported(m_pRestore->Refresh(*m_pSession), kCommandInfoError);
}

void CResetDlgModel::InitDialog() {
    m_ctl.ResetItems(IDC_ITEMS);
    // With no restore group, because the read failed or never ran, the list stays empty.
    for (int item = 0; m_pRestore && item < m_nItemCount; ++item) {
        std::string name;
        m_pRestore->GetItemName(name, item);
        // The item data is the item's index, which Restore passes back to SetItem.
        m_ctl.AddItem(IDC_ITEMS, name, static_cast<DWORD_PTR>(item), 0, true);
    }
}

CPageCheck CResetDlgModel::CheckRestore() const {
    const CControlState* list = m_ctl.Find(IDC_ITEMS);
    // The constructor registered IDC_ITEMS, so Find is expected to find it. One checked item is
    // enough to accept.
    for (const CListEntry& item : list->items)
        if (item.check) return CPageCheck::Accept();
    return CPageCheck::Refuse(IDS_RESTORE_NOTHING_SELECTED, IDC_ITEMS);
}

void CResetDlgModel::RefindUnit() {
    ::RefindUnit(m_pTarget, m_pWaitDlg);
}

int CResetDlgModel::Reset(HWND owner) {
    if (m_pWaitDlg) {
        m_pWaitDlg->SetTextId(IDS_RESETTING_PRINT_SERVER);
        m_pWaitDlg->Begin(owner, owner);
    }
    int rc = m_commands.SetReset(CDeviceCommandGroup::kTrigger);
    // SetModified runs on the session only when SetReset returned 0; with no session the error is
    // kMibRowOutOfRange.
    if (rc == 0) rc = m_pSession ? m_commands.SetModified(*m_pSession) : kMibRowOutOfRange;
    // The unit may reset before it answers: the pause comes whatever the result.
    ConfigPause(kResetPauseMs, m_pWaitDlg);
    if (rc == 0) RefindUnit();
    // The wait window ends before ReportError, so it is already gone when the error message
    // appears.
    if (m_pWaitDlg) m_pWaitDlg->End();
    if (rc != 0)
        ReportError(IDS_RESET_FAILED, ERRCAT_APP, static_cast<UINT>(rc), ERRCAT_SNMP, TRUE);
    return rc;
}

int CResetDlgModel::Restore(HWND owner) {
    if (m_pWaitDlg) {
        m_pWaitDlg->SetTextId(IDS_RESTORING_PRINT_SERVER);
        m_pWaitDlg->Begin(owner, owner);
    }
    const CControlState* list = m_ctl.Find(IDC_ITEMS);
    // all is true only when the list is non-empty and every item is checked. For example, with 3
    // items and 2 checked, all is false and SetItem runs twice.
    bool all = !list->items.empty();
    for (const CListEntry& item : list->items) all = all && item.check;
    int rc = 0;
    if (all) {
        rc = m_commands.SetRestoreDefaults(CDeviceCommandGroup::kTrigger);
        if (rc == 0) rc = m_pSession ? m_commands.SetModified(*m_pSession) : kMibRowOutOfRange;
    } else if (m_pRestore) {
        // The loop stops at the first failing SetItem; later checked items are skipped because rc
        // is no longer 0.
        for (const CListEntry& item : list->items)
            if (item.check && rc == 0)
                rc =
                    m_pRestore->SetItem(CDeviceCommandGroup::kTrigger, static_cast<int>(item.data));
        // If there is no restore group and not every item is checked, rc stays 0 and RefindUnit
        // still runs.
        if (rc == 0) rc = m_pSession ? m_pRestore->SetModified(*m_pSession) : kMibRowOutOfRange;
    }
    if (rc == 0) RefindUnit();
    if (m_pWaitDlg) m_pWaitDlg->End();
    if (rc != 0)
        ReportError(IDS_RESTORE_FAILED, ERRCAT_APP, static_cast<UINT>(rc), ERRCAT_SNMP, TRUE);
    return rc;
}
