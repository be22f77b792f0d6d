/*
 * Builds a diagnostics property sheet with seven pages and fills six of them from one SNMP
 * session. ReadStatus records the target, port and device name, then ReadPages reads the pages in
 * a fixed order with progress steps and stops at the first failing read. After every read
 * succeeds, the PJL page is set up for UDP targets and removed for all other targets. Refresh
 * reads again from the recorded target. Save writes the pages' text to a file the user picks.
 */
#include "config/diagnostics/diagnostics_prop_sheet.h"

#include <sys/stat.h>

#include <cstdio>

#include "access/env/error_report.h"
#include "access/env/please_wait_dlg.h"
#include "access/session/mib_settings.h"
#include "access/session/snmp_session.h"
#include "config/diagnostics/status_report.h"
#include "platform/registry/folders.h"
#include "platform/ui/windows/file_dialog.h"
#include "platform/ui/windows/msgbox.h"
#include "res/string_table.h"

namespace {

// A string id with no text gives an empty string.
std::string Text(UINT id) {
    return LoadString(id).value_or(std::string());
}

}  // namespace

CDiagnosticsPropSheet::CDiagnosticsPropSheet(const std::string& caption, CWnd* pParentWnd,
                                             UINT iSelectPage)
    : CPropertySheet(caption, pParentWnd, iSelectPage), m_clock([] { return std::time(nullptr); }) {
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{
             &m_printerPage, &m_printServerPage, &m_networkPage, &m_statisticsPage,
             &m_techSupportPage, &m_systemPage, &m_pjlPage})
        AddPage(page);
    // Saved file dialogs are owned by the sheet itself.
    m_pFileDialogOwner = this;
}

BOOL CDiagnosticsPropSheet::OnInitDialog() {
    CPropertySheet::OnInitDialog();
    // With Apply and Cancel hidden, Close is the only way out.
    ShowDlgItem(ID_APPLY_NOW, SW_HIDE);
    ShowDlgItem(IDCANCEL, SW_HIDE);
    // Refresh and Save at the left of the button row, then Close and Help.
    InsertButton(IDC_DIAG_REFRESH, "&Refresh", 0);
    InsertButton(IDC_DIAG_SAVE, "&Save", 1);
    SetDlgItemText(IDOK, "Close");
    MapCommand(IDC_DIAG_REFRESH, [this] { OnRefresh(); });
    MapCommand(IDC_DIAG_SAVE, [this] { OnSave(); });
    return TRUE;
}

// A null target or name keeps the ones recorded before, so OnRefresh can pass nulls to read the
// same device again. The NetWare flag is always overwritten. Until a target has been given once,
// nothing is read and kSnmpSessionNotOpened is returned.
int CDiagnosticsPropSheet::ReadStatus(CSnmpTarget* pTarget, int nPortIndex,
                                      const char* pszDeviceName, int nNetWareFlag) {
    m_nNetWareFlag = nNetWareFlag;
    if (pTarget != nullptr) {
        m_pTarget = pTarget;
        m_nPortIndex = nPortIndex;
    }
    if (pszDeviceName != nullptr) m_pszDeviceName = pszDeviceName;
    if (m_pTarget == nullptr) return kSnmpSessionNotOpened;
    m_pWaitDlg = m_pTarget->pWaitDlg;
    if (m_pWaitDlg != nullptr) {
        m_pWaitDlg->Show();
        m_pWaitDlg->SetTextId(5407);
    }
    const int rc = ReadPages();
    if (m_pWaitDlg != nullptr) m_pWaitDlg->End();
    return rc;
}

int CDiagnosticsPropSheet::ReadPages() {
    int error = 0;
    CSnmpSession session(m_pTarget, error);
    // If the session fails to open, no page is read and the error is returned.
    if (error != 0) {
        ReportError(5035, ERRCAT_APP, error, ERRCAT_SNMP, TRUE);
        return error;
    }
    session.SetTimeout(g_nGetTimeout);
    // Each step pairs a page's read with the message reported if it fails and the progress percent
    // shown once it succeeds.
    struct Step {
        std::function<int()> read;
        UINT message;
        int progress;
    } steps[] = {
        {[&] { return m_printerPage.LoadFromDevice(&session, m_nPortIndex); }, 5400, 15},
        {[&] { return m_printServerPage.LoadFromDevice(&session); }, 5401, 30},
        {[&] { return m_networkPage.LoadFromDevice(&session, m_nNetWareFlag); }, 5402, 55},
        {[&] { return m_systemPage.LoadFromDevice(&session); }, 5403, 70},
        {[&] { return m_techSupportPage.LoadFromDevice(&session); }, 5404, 85},
        {[&] { return m_statisticsPage.LoadFromDevice(&session); }, 5405, 100},
    };
    for (const Step& step : steps) {
        // A nonzero result stops the run, so later pages keep their old contents and the PJL page
        // is neither set up nor removed.
        if (const int rc = step.read()) {
            ReportError(step.message, ERRCAT_APP, rc, ERRCAT_SNMP, TRUE);
            return rc;
        }
        if (m_pWaitDlg != nullptr) m_pWaitDlg->SetProgress(step.progress);
    }
    m_pjlPage.Model().SetPortIndex(m_nPortIndex);
    if (m_pWaitDlg != nullptr) m_pWaitDlg->SetProgress(100);
    // Only UDP targets get an address for the PJL page. The index check keeps a second read from
    // removing the page again.
    if (m_pTarget->nKind == kTargetUdp) {
        m_pjlPage.Model().SetAddressFamily(AF_INET);
        m_pjlPage.Model().SetAddressText(m_pTarget->szAddress);
        m_networkPage.SetPjlBasePort(m_pjlPage);
        m_printerPage.FillPjlPortStates(m_pjlPage);
    } else if (GetPageIndex(&m_pjlPage) >= 0) {
        RemovePage(&m_pjlPage);
    }
    return 0;
}

void CDiagnosticsPropSheet::OnRefresh() {
    if (m_pWaitDlg != nullptr) m_pWaitDlg->Show(GetSafeHwnd());
    // Any error has already been reported inside ReadStatus, so the return value is ignored here.
    ReadStatus(nullptr, 0, nullptr, 0);
    if (m_pWaitDlg != nullptr) m_pWaitDlg->End();
    // Whatever the result: the pages keep what they held and show it again.
    m_printerPage.UpdateControls();
    m_printServerPage.UpdateControls();
    m_networkPage.UpdateControls();
    m_statisticsPage.UpdateControls();
    m_techSupportPage.UpdateControls();
    m_systemPage.UpdateControls();
}

void CDiagnosticsPropSheet::OnSave() {
    const std::string txt = Text(6051), all = Text(6055);
    // Builds the filter as description|pattern pairs, ending with a double bar.
    const std::string filter = Text(6050) + "|*" + txt + "|" + Text(6054) + "|*" + all + "||";
    const std::string name = CleanStatusFileName(m_pszDeviceName != nullptr ? m_pszDeviceName : "");
    CFileDialog dialog(FALSE, "", name, OFN_HIDEREADONLY | OFN_SHOWHELP, filter,
                       m_pFileDialogOwner);
    dialog.SetTitle(Text(6060));
    dialog.SetInitialDir(GetProgramFolder());
    if (dialog.DoModal() != IDOK) return;
    const std::string path = dialog.GetPathName();
    struct stat st {};
    // An existing file is overwritten only if the user answers Yes.
    if (::stat(path.c_str(), &st) == 0) {
        char question[1400];
        std::snprintf(question, sizeof question, Text(6169).c_str(), path.c_str());
        if (AfxMessageBoxText(6169, question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    }
    CReportFile file;
    if (!file.Open(path)) {
        ReportError(5406, ERRCAT_APP, 0, ERRCAT_NONE, TRUE);
        return;
    }
    WriteReport(file);
    // A full disk or a lost file system: the user hears of it.
    if (!file.Close()) ReportError(5406, ERRCAT_APP, 0, ERRCAT_NONE, TRUE);
}

// Writes the title, the tech support page, a banner with the device name and the time, then the
// system, print server and network pages. The printer, statistics and PJL pages add nothing to the
// report.
void CDiagnosticsPropSheet::WriteReport(CReportFile& file) {
    file.Write(kReportTitle);
    m_techSupportPage.WriteReport(file);
    file.Write(ReportBanner(m_pszDeviceName != nullptr ? m_pszDeviceName : "", m_clock()));
    m_systemPage.WriteReport(file);
    m_printServerPage.WriteReport(file);
    m_networkPage.WriteReport(file);
}
