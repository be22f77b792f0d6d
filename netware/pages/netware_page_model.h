#pragma once
// The rules of the "NetWare" page without widgets: what the unit's
// capabilities, mode, level, flags and port count leave visible, the mode
// handler with its warnings, the checks on leaving the page (message and
// focus), the copy of the controls into the NetWare configuration, and the
// Apply plan that checks the font queues in the bindery first.
//
// The page keeps only the current port's values; the other ports stay in the
// configuration's port groups, so a port change copies the old port first.

#include <string>

#include "config/sheet/page_controls.h"

class CNetWareConfig;
class CAdvNetWareModel;

class CNetWarePageModel {
public:
    enum Control : int {
        IDD = 3025,
        IDC_PORT = 3044,
        IDC_PSERVER = 3046,
        IDC_RPRINTER = 3047,
        IDC_FONT_DOWNLOAD = 3057,
        IDC_FORMS_CHECKING = 3058,
        IDC_FORM_NUMBER = 3059,
        IDC_JOB_NOTIFICATION = 3060,
        IDC_SCAN_LABEL = 3111,
        IDC_SCAN_TIME = 3112,
        IDC_ADVANCED = 3151,
        IDC_PSERVER_GROUP = 3163,
        IDC_PORT_LABEL = 3216,
        IDC_MODE_GROUP = 3226,
        IDC_FORM_LABEL = 3233,
        IDC_PRINTER_NUMBER = 3254,
        IDC_NPRINTER = 3259,
        IDC_PORT_GROUP = 3265,
        IDC_SELECT_FONT_QUEUES = 3270,
        IDC_SCAN_UNIT = 3293,
        IDC_PRINTER_LABEL = 3294,
    };
    enum Selection : int { kPServer = 0, kNPrinter = 1, kRPrinter = 2 };
    static constexpr int kHelpContext = 15;

    CNetWarePageModel();

    // The sheet's configuration and port (a port the unit lacks is port 1),
    // then the font queues read into the configuration.
    int LoadFromConfig(CNetWareConfig* pConfig, int nPortIndex);
    void InitControls();
    void UpdateControls();
    void OnMode();
    void OnSetActive();
    // Leaving the page; RPrinter with NDS configured drops the NDS names first.
    CPageCheck OnKillActive();
    void CopyControls();
    // 0, or 5329 / 5337 after their box; nothing copied then.
    int Apply();
    // The page's values put into the configuration as Apply would: whether
    // a save would write anything then.
    bool HasChanges();

    // Port combo: false when the check refused (the combo is put back).
    CPageCheck OnPortChanged();
    void OnFontDownload();
    void OnFormsChecking();
    void OnPrinterNumberKillFocus();
    void OnPrinterNumberChanged();

    // "Select Font Queues": false after 5326 (no dialog then).
    bool CanSelectFontQueues();
    void TakeFontQueues(const std::string& pcl, const std::string& postScript);
    void FillAdvanced(CAdvNetWareModel& dlg) const;
    // Whether any of the values changed.
    bool TakeAdvanced(const CAdvNetWareModel& dlg);

    // The default file server, and a PCL text that names a file server
    // (what port 1's PCL column holds in RPrinter mode) read as empty.
    std::string DefaultServer() const;
    std::string FontQueueShown(int port, const std::string& pcl) const;

    CPageControls m_ctl;
    CNetWareConfig* m_pConfig = nullptr;
    int m_bInitialized = 0;
    int m_nPort = 0;
    int m_nModeSelection = -1;
    int m_nFormNumber = 0;
    int m_bFontDownload = 0;
    int m_bFormsChecking = 0;
    int m_bJobNotification = 0;
    int m_nPrinterNumber = 0;
    int m_nScanTime = 40;  // tenths of seconds
    std::string m_strPclQueue;
    std::string m_strPostScriptQueue;
    int m_nFrameFormat = 0;
    int m_bChecksum = 0;
    int m_nPacketSignature = 0;
    int m_bSapDisabled = 0;

private:
    void TakeValues();
    bool Has(unsigned long bit) const;
    bool UserMayChange() const;
    void ShowPrepared(UINT id, const std::string& text) const;
    std::string NotSupervisorText() const;
    void CopyGeneral();
    int PortCount() const;
};
