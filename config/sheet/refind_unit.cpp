/*
 * Builds a temporary device record for the target's transport (serial, UDP or IPX) and lets it
 * query the target within the reset timeout. The record is dropped when the call ends, and its
 * answer is ignored.
 */
#include "config/sheet/refind_unit.h"

#include <memory>

#include "access/discovery/ip_print_server.h"
#include "access/discovery/serial_print_server.h"
#include "access/discovery/spx_print_server.h"
#include "access/session/mib_settings.h"
#include "access/session/snmp_target.h"

void RefindUnit(CSnmpTarget* pTarget, CPleaseWaitDlg* pWaitDlg) {
    if (!pTarget) return;
    std::unique_ptr<CPrintServer> record;
    switch (pTarget->nKind) {
        case kTargetSerial:
            record = std::make_unique<CSerialPrintServer>(pWaitDlg);
            break;
        case kTargetUdp:
            record = std::make_unique<CIpPrintServer>(pWaitDlg);
            break;
        case kTargetIpx:
            record = std::make_unique<CSpxPrintServer>(pWaitDlg);
            break;
        // Any other kind creates no record, so nothing is queried.
        default:
            break;
    }
    if (record) record->QueryTarget(g_nResetTimeout, pTarget);
}
