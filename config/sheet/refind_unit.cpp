#include "config/refind_unit.h"

#include <memory>

#include "access/ip_print_server.h"
#include "access/mib_settings.h"
#include "access/serial_print_server.h"
#include "access/snmp_target.h"
#include "access/spx_print_server.h"

void RefindUnit(CSnmpTarget* pTarget, CPleaseWaitDlg* pWaitDlg) {
    if (!pTarget) return;
    std::unique_ptr<CPrintServer> record;
    switch (pTarget->nKind) {
        case kTargetSerial: record = std::make_unique<CSerialPrintServer>(pWaitDlg); break;
        case kTargetUdp: record = std::make_unique<CIpPrintServer>(pWaitDlg); break;
        case kTargetIpx: record = std::make_unique<CSpxPrintServer>(pWaitDlg); break;
        default: break;
    }
    if (record) record->QueryTarget(g_nResetTimeout, pTarget);
}
