#pragma once
// CDiagnosticsPropSheet: the current status of one print server on seven
// tabs (Printer, Print Server, Network, Statistics, Tech Support, System and,
// for a unit reached over TCP/IP, PJL), with Refresh and Save. Nothing here
// is written to the device; Save writes the status report to a text file.

#include <ctime>
#include <functional>
#include <string>

#include "config/diagnostics/pjl_page.h"
#include "config/diagnostics/status_pages.h"
#include "platform/ui/windows/property_sheet.h"

struct CSnmpTarget;
class CPleaseWaitDlg;
class CReportFile;

constexpr int IDC_DIAG_REFRESH = 3437;
constexpr int IDC_DIAG_SAVE = 3438;

class CDiagnosticsPropSheet : public CPropertySheet {
public:
    CDiagnosticsPropSheet(const std::string& caption, CWnd* pParentWnd = nullptr,
                          UINT iSelectPage = 0);

    // Reads every page; null arguments keep those of the previous call. 0,
    // or the first error (already reported).
    int ReadStatus(CSnmpTarget* pTarget, int nPortIndex, const char* pszDeviceName,
                   int nNetWareFlag);
    void OnRefresh();
    void OnSave();
    // The whole report, as Save writes it.
    void WriteReport(CReportFile& file);
    // The clock of the report's "File Created" line (tests fix it).
    void SetClock(std::function<std::time_t()> clock) { m_clock = std::move(clock); }

    CTechSupportPage m_techSupportPage;
    CStatisticsPage m_statisticsPage;
    CPrinterPage m_printerPage;
    CPrintServerPage m_printServerPage;
    CNetworkPage m_networkPage;
    CSystemPage m_systemPage;
    CPjlPage m_pjlPage;

protected:
    BOOL OnInitDialog() override;

private:
    int ReadPages();

    CSnmpTarget* m_pTarget = nullptr;
    CPleaseWaitDlg* m_pWaitDlg = nullptr;
    const char* m_pszDeviceName = nullptr;
    CWnd* m_pFileDialogOwner = nullptr;
    int m_nPortIndex = 0;
    int m_nNetWareFlag = 0;
    std::function<std::time_t()> m_clock;
};
