#pragma once
// The rules of the "Reset Print Server" dialog without widgets: what it reads
// before it is shown (the command group, the protocol list and from it the
// restore items), the item list, and the two operations: reset (the reset
// command, a pause of 3 seconds whatever the answer, the unit found again)
// and restore (the restore-all command when every item is checked, else the
// checked items' switches, the unit found again). The confirmation boxes are
// the dialog's; the errors are reported here.

#include <memory>

#include "access/groups/device_command_group.h"
#include "access/groups/restore_defaults_group.h"
#include "config/sheet/page_controls.h"

class CPleaseWaitDlg;
struct CSnmpTarget;

class CResetDlgModel {
public:
    enum Control : int {
        IDD = 3031,
        IDC_ITEMS = 3101,
        IDC_RESET = 3099,
        IDC_RESTORE = 3100,
    };
    // What DoModal ends with after a reset and after a restore.
    static constexpr int kResetDone = 3099;
    static constexpr int kRestoreDone = 3100;
    static constexpr int kHelpContext = 44;
    static constexpr DWORD kResetPauseMs = 3000;

    CResetDlgModel();
    // 0, or the error (reported: 5313 for the command and restore groups,
    // 5302 for the protocol list; a cancel stays silent).
    int ReadDeviceInfo(CSnmpTarget* pTarget, CSnmpSession* pSession);
    void InitDialog();
    // 3012 when no item is checked.
    CPageCheck CheckRestore() const;
    // After the user confirmed: 0 when done, else the error, reported (5321, 5322).
    // owner: the dialog, over which the wait window shows.
    int Reset(HWND owner = 0);
    int Restore(HWND owner = 0);

    CRestoreDefaultsGroup* GetRestoreGroup() const { return m_pRestore.get(); }
    CPageControls m_ctl;

private:
    void RefindUnit();

    CDeviceCommandGroup m_commands;
    std::unique_ptr<CRestoreDefaultsGroup> m_pRestore;
    CSnmpSession* m_pSession = nullptr;
    int m_nItemCount = 0;
    CSnmpTarget* m_pTarget = nullptr;
    CPleaseWaitDlg* m_pWaitDlg = nullptr;
};
