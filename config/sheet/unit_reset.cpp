/*
 * Runs the reset step at the end of a save. A system-information read decides whether a reset is
 * due, and a command-group read and write triggers it. Then a UDP target may take a new address,
 * the code waits, and the unit is looked for again. Each failed step is reported under the
 * caller's category and its code returned, except a reset write that got no answer.
 */
#include "config/sheet/unit_reset.h"

#include "access/env/error_report.h"
#include "access/env/please_wait_dlg.h"
#include "access/groups/device_command_group.h"
#include "access/groups/system_info_group.h"
#include "access/session/mib_settings.h"
#include "access/session/snmp_session.h"
#include "access/session/snmp_target.h"
#include "config/sheet/config_pause.h"
#include "config/sheet/netware_config_base.h"
#include "config/sheet/refind_unit.h"

namespace {

constexpr int kReceiveFailed = 3089;
constexpr UINT kResetWaitMessage = 1024;

// Reports the code as an SNMP-category error with the given message and category, then returns the
// same code so callers can return this call directly.
int Report(UINT message, int category, int code) {
    ReportError(message, category, static_cast<UINT>(code), ERRCAT_SNMP, TRUE);
    return code;
}

}  // namespace

int ResetUnitIfNeeded(CSnmpSession& session, CSnmpTarget* pTarget, CNetWareConfigBase* pConfig,
                      const std::string& newAddress, int category) {
    CSystemInfoGroup info;
    session.SetTimeout(g_nGetTimeout);
    if (int rc = info.Refresh(session); rc != 0) return Report(5401, category, rc);
    // Starts at 1, so a reset-required value the read leaves unset means no reset; only 2 goes on
    // to the reset.
    int reset = 1;
    info.GetResetRequired(reset);
    if (pConfig && (pConfig->QueuesModified(0) == 1 || pConfig->NdsModified(0) == 1)) reset = 2;
    if (reset != 2) return 0;

    CDeviceCommandGroup command;
    if (int rc = command.Refresh(session); rc != 0) return Report(5313, category, rc);
    command.SetReset(CDeviceCommandGroup::kTrigger);
    int rc = command.SetModified(session);
    if (rc == kReceiveFailed) {
        ConfigPause(3000, pTarget ? pTarget->pWaitDlg : nullptr);
        return rc;
    }
    if (rc != 0) return Report(5314, category, rc);
    if (!pTarget) return 0;
    // Only a UDP target takes the new address, so the refind below asks the unit where it comes
    // back.
    if (pTarget->nKind == kTargetUdp && !newAddress.empty())
        CopyTargetText(pTarget->szAddress, sizeof pTarget->szAddress, newAddress.c_str());
    if (CPleaseWaitDlg* wait = pTarget->pWaitDlg) {
        wait->SetTextId(6112);
        if (wait->WaitForMessage(kResetWaitMessage, 2000) == CPleaseWaitDlg::kCancelled) return 0;
    } else {
        ConfigPause(2000, nullptr);
    }
    // Finding it again never fails the save.
    RefindUnit(pTarget, pTarget->pWaitDlg);
    return 0;
}
