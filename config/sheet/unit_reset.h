#pragma once
// The end of every save to a unit (configuration sheet, setup wizard): read
// the unit's system information and, when its settings say a reset is
// needed (or the NetWare queue or NDS assignments changed), write the reset
// command, wait two seconds in the target's wait window (the user may
// cancel), and find the unit again at the address it comes back on.

#include <string>

class CNetWareConfigBase;
class CSnmpSession;
struct CSnmpTarget;

// 0, or the code of the failed step after its report under category: 5401
// (system information), 5313 (command group read), 5314 (reset write). A
// reset write that got no answer (3089) is not reported: the unit may have
// gone down first; the call pauses 3 seconds and returns it.
// pConfig may be null (no NetWare assignments to consider). newAddress:
// where a TCP/IP unit answers after the reset (empty: the target's own).
int ResetUnitIfNeeded(CSnmpSession& session, CSnmpTarget* pTarget, CNetWareConfigBase* pConfig,
                      const std::string& newAddress, int category);
