#pragma once
// CDeviceCommandGroup: the reset, print-configuration-page and restore-all-
// defaults commands. A caller sets a command to 2 and writes the group; the
// device reads its commands back as 1, so the setter always marks.

#include "access/session/mib_group.h"

class CDeviceCommandGroup : public CMibGroup {
public:
    enum Index { kLevel, kReset, kPrintConfigSheet, kRestoreDefaults };
    static constexpr int kTrigger = 2;
    CDeviceCommandGroup();
    int Probe(CSnmpSession& session, int index) override;

    int SetReset(int n) { return SetInt(kReset, n); }
    int SetPrintConfigSheet(int n) { return SetInt(kPrintConfigSheet, n); }
    int SetRestoreDefaults(int n) { return SetInt(kRestoreDefaults, n); }
};
