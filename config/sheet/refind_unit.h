#pragma once
// Finding a unit again after a reset or a restore: a temporary device record
// of the target's transport asks it through the target until it answers or
// the reset timeout has passed. The result is not used: finding it again
// never fails the operation.

struct CSnmpTarget;
class CPleaseWaitDlg;

void RefindUnit(CSnmpTarget* pTarget, CPleaseWaitDlg* pWaitDlg);
