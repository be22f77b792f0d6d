/*
 * Keeps the page's values between the NetWare configuration and the page's controls.
 * LoadFromConfig binds the configuration and port, and InitControls must run before
 * UpdateControls, which loads the current port into the members and controls and ends in OnMode.
 * Every check or copy first pulls the controls back through TakeValues. OnKillActive validates
 * what is visible, CopyControls writes the configuration, and Apply checks the font queues in the
 * bindery before that copy.
 */
#include "netware/pages/netware_page_model.h"

#include <charconv>
#include <tuple>

#include "access/env/nw_binding.h"
#include "netware/bindery_admin.h"
#include "netware/netware_config.h"
#include "netware/nw_message.h"
#include "netware/pages/adv_netware_model.h"
#include "res/string_ids_netware.h"
#include "res/string_table.h"

using M = CNetWarePageModel;

namespace {

// Values of the configuration's stored mode. One stored value, kModeNPrinterRPrinter, covers both
// the NPrinter and RPrinter selections, and UpdateControls tells them apart by IsNdsConfigured.
constexpr int kModePServer = 2, kModeNPrinterRPrinter = 3, kModeNotConfigured = 1;
constexpr int kOff = 1, kOn = 2;

// True only when the whole text is one int: "12a" fails because parsing stops before the end, and
// empty text or a value too big for int fails too. A leading minus is accepted, so "-5" parses.
bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && p == end && !text.empty();
}

// A number field as the user left it; -1 when it holds none.
int Number(const CPageControls& ctl, int id) {
    // Trailing characters and overflow also give -1, which InByte rejects.
    int n = -1;
    return ParseInt(ctl.Text(id), n) ? n : -1;
}

// Inclusive range 0 to kMaxPortNumber, so the -1 that Number returns for an unreadable field
// always fails it.
bool InByte(int n) {
    return n >= 0 && n <= CNetWareConfig::kMaxPortNumber;
}
bool ScanTimeValid(int n) {
    return n >= CNetWareConfig::kMinQueueScanTime && n <= CNetWareConfig::kMaxQueueScanTime;
}

}  // namespace

// Registers every control with its kind; OnSetActive walks these ids through Ids() to disable the
// whole page.
CNetWarePageModel::CNetWarePageModel() {
    for (int id : {IDC_MODE_GROUP, IDC_PSERVER_GROUP, IDC_SCAN_LABEL, IDC_SCAN_UNIT, IDC_PORT_GROUP,
                   IDC_PORT_LABEL, IDC_FORM_LABEL, IDC_PRINTER_LABEL})
        m_ctl.Add(id, CtlKind::Static);
    for (int id : {IDC_PSERVER, IDC_NPRINTER, IDC_RPRINTER}) m_ctl.Add(id, CtlKind::Radio);
    for (int id : {IDC_SCAN_TIME, IDC_FORM_NUMBER, IDC_PRINTER_NUMBER})
        m_ctl.Add(id, CtlKind::Edit);
    m_ctl.Add(IDC_PORT, CtlKind::Combo);
    for (int id : {IDC_FONT_DOWNLOAD, IDC_JOB_NOTIFICATION, IDC_FORMS_CHECKING})
        m_ctl.Add(id, CtlKind::Check);
    for (int id : {IDC_SELECT_FONT_QUEUES, IDC_ADVANCED}) m_ctl.Add(id, CtlKind::Button);
}

// Needs m_pConfig set; each caller has checked it before.
bool CNetWarePageModel::Has(unsigned long bit) const {
    return (m_pConfig->GetCapabilities() & bit) != 0;
}

int CNetWarePageModel::PortCount() const {
    return m_pConfig ? m_pConfig->GetPortCount() : 0;
}

std::string CNetWarePageModel::DefaultServer() const {
    std::string name;
    if (m_pConfig) m_pConfig->GetDefaultFileServer(name);
    return name;
}

// Only port 0, shown as port 1, hides a PCL queue that names a file server. Apply puts the default
// server's name there in RPrinter mode, and this turns it back into empty text so it does not show
// as a queue. Other ports return the text unchanged.
std::string CNetWarePageModel::FontQueueShown(int port, const std::string& pcl) const {
    return port == 0 && m_pConfig->NamesFileServer(pcl) ? std::string() : pcl;
}

int CNetWarePageModel::LoadFromConfig(CNetWareConfig* pConfig, int nPortIndex) {
    m_pConfig = pConfig;
    if (!m_pConfig) return 0;
    // The device list's port may be one the NetWare port list lacks.
    m_nPort = nPortIndex >= 0 && nPortIndex < PortCount() ? nPortIndex : 0;
    // The NDS page decides this only once it is shown; until then a unit
    // with an NDS print server would pass for unconfigured NDS here and on
    // the Bindery page (RPrinter shown for NPrinter, mode 1 saved, NDS names
    // cleared).
    m_pConfig->TakeNdsConfigured();
    m_pConfig->GetQueueScanTime(m_nScanTime);
    // Two AddFontQueue calls per port, PCL first and PostScript second, in port order; a port
    // without a group adds two empty texts.
    for (int p = 0; p < PortCount(); ++p) {
        CNetWarePortGroup* g = m_pConfig->GetPortGroup(p);
        std::string pcl, postScript;
        if (g) g->GetPclFontQueue(pcl);
        m_pConfig->AddFontQueue(FontQueueShown(p, pcl));
        if (g) g->GetPostScriptFontQueue(postScript);
        m_pConfig->AddFontQueue(postScript);
    }
    return 0;
}

// Edits take at most three characters; the combo lists ports as 1-based numbers while its
// selection stays 0-based like m_nPort.
void CNetWarePageModel::InitControls() {
    if (!m_pConfig) return;
    m_ctl.SetLimit(IDC_FORM_NUMBER, 3);
    m_ctl.SetLimit(IDC_PRINTER_NUMBER, 3);
    m_ctl.SetLimit(IDC_SCAN_TIME, 3);
    m_ctl.ResetItems(IDC_PORT);
    const int ports = PortCount();
    for (int p = 1; p <= ports; ++p) m_ctl.AddItem(IDC_PORT, std::to_string(p));
    m_ctl.SetSel(IDC_PORT, m_nPort);
    if (ports < 2) {
        m_ctl.Show(IDC_PORT, false);
        m_ctl.Show(IDC_PORT_LABEL, false);
    }
    // Without capability 0x8 the mode choice is hidden, and without 0x40 the scan time group is
    // hidden.
    if (!Has(0x8))
        for (int id : {IDC_MODE_GROUP, IDC_PSERVER, IDC_NPRINTER, IDC_RPRINTER})
            m_ctl.Show(id, false);
    if (!Has(0x40))
        for (int id : {IDC_SCAN_LABEL, IDC_SCAN_TIME, IDC_SCAN_UNIT, IDC_PSERVER_GROUP})
            m_ctl.Show(id, false);
    if (!Has(0x1) && !Has(0x20000) && !Has(0x40000)) m_ctl.Show(IDC_ADVANCED, false);
    // Until this is set, UpdateControls and Apply do nothing and HasChanges copies nothing.
    m_bInitialized = 1;
}

void CNetWarePageModel::UpdateControls() {
    if (!m_pConfig || !m_bInitialized) return;
    CNetWareConfig& c = *m_pConfig;
    // Any stored mode other than kModeNPrinterRPrinter, kModeNotConfigured included, shows as
    // PServer. Mode 3 shows NPrinter when NDS is configured and RPrinter otherwise, and the choice
    // is written back into the configuration.
    m_nModeSelection = c.GetMode() != kModeNPrinterRPrinter ? kPServer
                       : c.IsNdsConfigured()                ? kNPrinter
                                                            : kRPrinter;
    c.SetModeSelection(m_nModeSelection);
    m_ctl.SetRadio({IDC_PSERVER, IDC_NPRINTER, IDC_RPRINTER}, m_nModeSelection);
    int flags = 0;
    c.GetNetWareFlags(flags);
    // Without flag 0x2 the NPrinter and RPrinter radios are hidden, though the selection read
    // above may still be one of them.
    if (!(flags & 0x2)) {
        m_ctl.Show(IDC_NPRINTER, false);
        m_ctl.Show(IDC_RPRINTER, false);
    }
    c.GetFrameFormat(m_nFrameFormat);
    c.GetQueueScanTime(m_nScanTime);
    // A stored 0 is read as the default of 40 tenths.
    if (m_nScanTime == 0) m_nScanTime = 40;
    // Level above 1 carries checksum and packet signature, and level above 4 carries SAP.
    // CopyGeneral, FillAdvanced and TakeAdvanced use the same thresholds, so values beyond the
    // level are neither read nor written.
    if (c.GetNetWareLevel() > 1) {
        m_bChecksum = c.IsChecksumOn();
        c.GetPacketSignature(m_nPacketSignature);
    }
    if (c.GetNetWareLevel() > 4) m_bSapDisabled = c.IsSapDisabled();

    // A port without a group leaves these members as they were. Each value is preset to kOff, so a
    // getter that sets nothing reads as off.
    if (CNetWarePortGroup* g = c.GetPortGroup(m_nPort)) {
        int n = kOff;
        g->GetFontDownload(n);
        m_bFontDownload = n != kOff;
        n = kOff;
        g->GetFormsChecking(n);
        m_bFormsChecking = n != kOff;
        n = kOff;
        g->GetJobNotification(n);
        m_bJobNotification = n != kOff;
        std::string pcl;
        g->GetPclFontQueue(pcl);
        m_strPclQueue = FontQueueShown(m_nPort, pcl);
        m_strPostScriptQueue.clear();
        g->GetPostScriptFontQueue(m_strPostScriptQueue);
        g->GetFormNumber(m_nFormNumber);
    }
    m_nPrinterNumber = c.GetPrinterNumber(m_nPort);

    m_ctl.SetText(IDC_SCAN_TIME, std::to_string(m_nScanTime));
    m_ctl.SetCheck(IDC_FONT_DOWNLOAD, m_bFontDownload);
    m_ctl.SetCheck(IDC_FORMS_CHECKING, m_bFormsChecking);
    m_ctl.SetCheck(IDC_JOB_NOTIFICATION, m_bJobNotification);
    m_ctl.SetText(IDC_FORM_NUMBER, std::to_string(m_nFormNumber));
    m_ctl.SetText(IDC_PRINTER_NUMBER, std::to_string(m_nPrinterNumber));
    m_ctl.SetSel(IDC_PORT, m_nPort);
    m_ctl.Enable(IDC_SELECT_FONT_QUEUES, m_bFontDownload);
    m_ctl.Enable(IDC_FORM_LABEL, m_bFormsChecking);
    m_ctl.Enable(IDC_FORM_NUMBER, m_bFormsChecking);
    // OnMode reads back the controls just set and fixes visibility. It also enables the font queue
    // button only when the default server is attached as well.
    OnMode();
}

// An unreadable number field becomes -1; checks and copies after this work from these members, not
// from the controls.
void CNetWarePageModel::TakeValues() {
    m_nModeSelection = m_ctl.Radio({IDC_PSERVER, IDC_NPRINTER, IDC_RPRINTER});
    m_nScanTime = Number(m_ctl, IDC_SCAN_TIME);
    m_nFormNumber = Number(m_ctl, IDC_FORM_NUMBER);
    m_nPrinterNumber = Number(m_ctl, IDC_PRINTER_NUMBER);
    m_bFontDownload = m_ctl.Check(IDC_FONT_DOWNLOAD);
    m_bFormsChecking = m_ctl.Check(IDC_FORMS_CHECKING);
    m_bJobNotification = m_ctl.Check(IDC_JOB_NOTIFICATION);
}

void CNetWarePageModel::OnMode() {
    if (!m_pConfig) return;
    CNetWareConfig& c = *m_pConfig;
    TakeValues();
    // These are warnings only: 5380 when NPrinter is chosen while queues exist, and 5379 when
    // RPrinter is chosen while NDS is configured. The choice itself is kept.
    if (m_nModeSelection == kNPrinter && c.HasQueues()) NetWareMessageBox(5380);
    if (m_nModeSelection == kRPrinter && c.IsNdsConfigured()) NetWareMessageBox(5379);
    const bool pserver = m_nModeSelection == kPServer;
    m_ctl.SetText(IDC_PORT_GROUP, LoadString(pserver ? 3139 : 3140).value_or(std::string()));

    for (int id : {IDC_SCAN_LABEL, IDC_SCAN_TIME, IDC_SCAN_UNIT, IDC_PSERVER_GROUP})
        m_ctl.Show(id, Has(0x40) && pserver);
    const bool fonts = Has(0x400) && pserver;
    m_ctl.Show(IDC_FONT_DOWNLOAD, fonts);
    m_ctl.Show(IDC_SELECT_FONT_QUEUES, fonts);
    m_ctl.Enable(IDC_SELECT_FONT_QUEUES, m_bFontDownload && c.IsDefaultServerAttached());
    const bool forms = Has(0x800) && pserver;
    for (int id : {IDC_FORMS_CHECKING, IDC_FORM_LABEL, IDC_FORM_NUMBER}) m_ctl.Show(id, forms);
    m_ctl.Enable(IDC_FORM_LABEL, m_bFormsChecking);
    m_ctl.Enable(IDC_FORM_NUMBER, m_bFormsChecking);
    m_ctl.Show(IDC_JOB_NOTIFICATION, Has(0x1000) && pserver);
    m_ctl.Show(IDC_PRINTER_LABEL, Has(0x200) && !pserver);
    m_ctl.Show(IDC_PRINTER_NUMBER, Has(0x200) && !pserver);
    // The port group shows in PServer or when capability 0x200 is set, and its combo still needs
    // two or more ports.
    const bool group = pserver || Has(0x200);
    m_ctl.Show(IDC_PORT_GROUP, group);
    m_ctl.Show(IDC_PORT_LABEL, group && PortCount() >= 2);
    m_ctl.Show(IDC_PORT, group && PortCount() >= 2);

    // Each call writes the mode and selection into the configuration, so a radio click changes the
    // configuration before any Apply.
    c.SetMode(pserver ? kModePServer : kModeNPrinterRPrinter);
    c.SetModeSelection(m_nModeSelection);
}

// The workstation is attached somewhere, but not to the default file server,
// and has no NDS admin rights: the page is shown but not changeable.
bool CNetWarePageModel::UserMayChange() const {
    // True when the default server is attached, when no server is attached at all, or when NDS
    // admin rights exist.
    return m_pConfig->IsDefaultServerAttached() || m_pConfig->GetAttachedServerCount() == 0 ||
           m_pConfig->HasNdsAdmin();
}

std::string CNetWarePageModel::NotSupervisorText() const {
    const std::string server = DefaultServer();
    return FormatNetWareText(5326,
                             {server.empty() ? LoadString(3145).value_or(std::string()) : server});
}

void CNetWarePageModel::ShowPrepared(UINT id, const std::string& text) const {
    NetWareMessageBoxText(id, text, MB_OK | MB_ICONERROR);
}

void CNetWarePageModel::OnSetActive() {
    if (!m_pConfig) return;
    // The configuration's selection may have changed while another page was shown; only then are
    // the controls read again.
    if (m_pConfig->GetModeSelection() != m_nModeSelection) {
        m_nModeSelection = m_pConfig->GetModeSelection();
        UpdateControls();
    }
    // At most one box shows: when both apply, the JetAdmin message replaces the 5326 text.
    UINT message = 0;
    std::string text;
    if (!UserMayChange()) {
        for (int id : m_ctl.Ids()) m_ctl.Enable(id, false);
        message = 5326;
        text = NotSupervisorText() + " or have NDS Admin rights to the object";
    }
    OnMode();
    if (m_pConfig->IsJetAdminConfigured()) {
        message = 5351;
        text = FormatNetWareText(5351, {});
    }
    if (message) ShowPrepared(message, text);
}

CPageCheck CNetWarePageModel::OnKillActive() {
    TakeValues();
    // The NDS names are cleared before the checks below, so they stay cleared even when the page
    // then refuses to be left.
    if (m_pConfig && m_nModeSelection == kRPrinter && m_pConfig->IsNdsConfigured()) {
        m_pConfig->NdsObjectsEdited();
        m_pConfig->SetNdsFileServer("");
        m_pConfig->SetNdsTree("");
        m_pConfig->SetNdsPrintServer("");
        m_pConfig->SetNdsConfigured(0);
    }
    // A field the page does not show cannot hold the user on it.
    if (m_ctl.IsVisible(IDC_SCAN_TIME) && !ScanTimeValid(m_nScanTime))
        return CPageCheck::Refuse(3189, IDC_SCAN_TIME);
    // The form number counts only with forms checking on, and the printer number only outside
    // PServer. An empty form field reads -1 and is refused with 3190, with focus on that field.
    if (m_ctl.IsVisible(IDC_FORM_NUMBER) && m_bFormsChecking && !InByte(m_nFormNumber))
        return CPageCheck::Refuse(3190, IDC_FORM_NUMBER);
    if (m_ctl.IsVisible(IDC_PRINTER_NUMBER) && m_nModeSelection != kPServer &&
        !InByte(m_nPrinterNumber))
        return CPageCheck::Refuse(3191, IDC_PRINTER_NUMBER);
    return CPageCheck::Accept();
}

// What the page holds for the whole unit rather than per port or per mode.
void CNetWarePageModel::CopyGeneral() {
    CNetWareConfig& c = *m_pConfig;
    if (ScanTimeValid(m_nScanTime)) c.SetQueueScanTime(m_nScanTime);
    c.SetFrameFormat(m_nFrameFormat);
    if (c.GetNetWareLevel() > 1) {
        c.SetChecksum(m_bChecksum);
        c.SetPacketSignature(m_nPacketSignature);
    }
    if (c.GetNetWareLevel() > 4) c.SetSapDisabled(m_bSapDisabled);
}

void CNetWarePageModel::CopyControls() {
    if (!m_pConfig) return;
    CNetWareConfig& c = *m_pConfig;
    TakeValues();
    // What follows from the whole configuration changes only with what it
    // follows from: a unit in PServer mode without queues keeps its mode and
    // file server when the user only looked, or changed other settings.
    const bool derive = c.IsPrintingEdited();
    if (derive && c.IsDefaultServerAttached())
        c.SetServerName(c.HasQueues() ? DefaultServer() : std::string(), 0);
    CopyGeneral();
    if (CNetWarePortGroup* g = c.GetPortGroup(m_nPort)) {
        // Download is saved as on only with a queue named: a checked box with both queues empty
        // saves kOff.
        const bool named = !m_strPclQueue.empty() || !m_strPostScriptQueue.empty();
        g->SetFontDownload(m_bFontDownload && named ? kOn : kOff);
        g->SetFormsChecking(m_bFormsChecking ? kOn : kOff);
        g->SetJobNotification(m_bJobNotification ? kOn : kOff);
        // Numbers outside the byte range, including -1 for an empty field, leave the stored ones
        // unchanged.
        if (InByte(m_nFormNumber)) g->SetFormNumber(m_nFormNumber);
        if (InByte(m_nPrinterNumber)) c.SetPrinterNumber(m_nPort, m_nPrinterNumber);
    }
    if (derive) c.SetMode(m_nModeSelection == kPServer ? kModePServer : kModeNPrinterRPrinter);
    bool numbered = false;
    for (int p = 0; p < PortCount(); ++p)
        if (c.GetPrinterNumber(p) != CNetWareConfig::kNoPrinterNumber) numbered = true;
    // Example: no NDS, no queues and kNoPrinterNumber on every port give kModeNotConfigured, even
    // with PServer selected.
    if (derive && !c.IsNdsConfigured() && !c.HasQueues() && !numbered)
        c.SetMode(kModeNotConfigured);
}

int CNetWarePageModel::Apply() {
    // Nothing is saved and 0 returns when there is no configuration, before InitControls, or with
    // neither the default server attached nor NDS admin rights.
    if (!m_pConfig || !m_bInitialized ||
        (!m_pConfig->IsDefaultServerAttached() && !m_pConfig->HasNdsAdmin()))
        return 0;
    CNetWareConfig& c = *m_pConfig;
    TakeValues();
    // The mode cannot be saved, but what the whole unit holds still can.
    if ((m_nModeSelection == kNPrinter && !c.HasNdsAdmin()) ||
        (m_nModeSelection == kRPrinter && !c.IsDefaultServerAttached())) {
        CopyGeneral();
        return 0;
    }
    const std::string server = DefaultServer();
    uint32_t conn = 0;
    // conn is found only when the default server is attached; otherwise the loop runs no times and
    // CopyControls follows directly.
    const bool attached =
        c.IsDefaultServerAttached() && NwFindServerConnection(server.c_str(), 0, &conn, 0) == 0;
    std::string printServer;
    c.GetPrintServerName(printServer);
    for (int p = 0; attached && p < PortCount(); ++p) {
        CNetWarePortGroup* g = c.GetPortGroup(p);
        if (!g) continue;
        std::string pcl, postScript;
        g->GetPclFontQueue(pcl);
        g->GetPostScriptFontQueue(postScript);
        // Port 0's PCL column carries the server name in RPrinter mode. In other modes a server
        // name left there is cleared, and pcl with it, so it is not looked up as a queue below.
        if (p == 0) {
            if (m_nModeSelection == kRPrinter) {
                g->SetPclFontQueue(server);
            } else if (c.NamesFileServer(pcl)) {
                g->SetPclFontQueue("");
                pcl.clear();
            }
        }
        if (m_nModeSelection == kRPrinter) continue;
        // The current port's box is what the user sees, not what was read.
        int download = kOff;
        g->GetFontDownload(download);
        if (p == m_nPort) download = m_bFontDownload ? kOn : kOff;
        // Every port with download on is checked, not only the current one.
        if (download == kOff) continue;
        for (const std::string& queue : {pcl, postScript}) {
            if (queue.empty()) continue;
            uint32_t id = 0;
            // Each named queue must exist as a queue object on the default server and accept the
            // print server. The first failure shows its box and returns its id before
            // CopyControls, so nothing is copied.
            if (NwLookUpObjectId(conn, queue.c_str(), NW_TYPE_QUEUE, &id) != 0) {
                NetWareMessageBox(5329, {queue}, MB_OK | MB_ICONERROR);
                return 5329;
            }
            if (AddQueueServer(queue, printServer, conn) != 0) {
                NetWareMessageBox(5337, {queue, server}, MB_OK | MB_ICONERROR);
                return 5337;
            }
        }
    }
    CopyControls();
    return 0;
}

bool CNetWarePageModel::HasChanges() {
    if (!m_pConfig) return true;
    if (m_bInitialized && (m_pConfig->IsDefaultServerAttached() || m_pConfig->HasNdsAdmin())) {
        // What Apply will copy, copied now: the save compares it with the unit's.
        TakeValues();
        if ((m_nModeSelection == kNPrinter && !m_pConfig->HasNdsAdmin()) ||
            (m_nModeSelection == kRPrinter && !m_pConfig->IsDefaultServerAttached()))
            CopyGeneral();
        else
            CopyControls();
    }
    return m_pConfig->HasUnsavedChanges();
}

CPageCheck CNetWarePageModel::OnPortChanged() {
    // The old port's values are checked and copied while m_nPort still names it. Only then does
    // the port change and the new port's values load; a selection of -1 means port 0.
    const CPageCheck check = OnKillActive();
    if (!check.ok()) {
        m_ctl.SetSel(IDC_PORT, m_nPort);
        return check;
    }
    CopyControls();
    const int sel = m_ctl.Sel(IDC_PORT);
    m_nPort = sel < 0 ? 0 : sel;
    UpdateControls();
    return check;
}

void CNetWarePageModel::OnFontDownload() {
    TakeValues();
    m_ctl.Enable(IDC_SELECT_FONT_QUEUES, m_bFontDownload);
    if (m_pConfig) m_pConfig->FontQueuesModified(1);
}

void CNetWarePageModel::OnFormsChecking() {
    TakeValues();
    m_ctl.Enable(IDC_FORM_LABEL, m_bFormsChecking);
    m_ctl.Enable(IDC_FORM_NUMBER, m_bFormsChecking);
}

void CNetWarePageModel::OnPrinterNumberKillFocus() {
    TakeValues();
    // An empty field or a number beyond a byte is not taken: the field may
    // hide (PServer) before the page's check could refuse it.
    if (m_pConfig && InByte(m_nPrinterNumber))
        m_pConfig->SetPrinterNumber(m_nPort, m_nPrinterNumber);
}

// Sets the stored mode from the radios: PServer stores kModePServer, and any other selection
// stores kModeNPrinterRPrinter.
void CNetWarePageModel::OnPrinterNumberChanged() {
    const int sel = m_ctl.Radio({IDC_PSERVER, IDC_NPRINTER, IDC_RPRINTER});
    if (m_pConfig) m_pConfig->SetMode(sel == kPServer ? kModePServer : kModeNPrinterRPrinter);
}

bool CNetWarePageModel::CanSelectFontQueues() {
    if (!m_pConfig) return false;
    if (m_pConfig->IsDefaultServerAttached()) return true;
    NetWareMessageBox(5326, {DefaultServer().empty() ? LoadString(3145).value_or(std::string())
                                                     : DefaultServer()});
    return false;
}

// The queues go into the members and the current port's group. Choosing no queue at all also turns
// download off, unchecks and disables its controls, and marks the queues modified.
void CNetWarePageModel::TakeFontQueues(const std::string& pcl, const std::string& postScript) {
    m_strPclQueue = pcl;
    m_strPostScriptQueue = postScript;
    if (CNetWarePortGroup* g = m_pConfig->GetPortGroup(m_nPort)) {
        g->SetPclFontQueue(pcl);
        g->SetPostScriptFontQueue(postScript);
    }
    if (pcl.empty() && postScript.empty()) {
        m_bFontDownload = 0;
        m_ctl.SetCheck(IDC_FONT_DOWNLOAD, 0);
        m_ctl.Enable(IDC_SELECT_FONT_QUEUES, false);
        m_pConfig->FontQueuesModified(1);
    }
}

void CNetWarePageModel::FillAdvanced(CAdvNetWareModel& dlg) const {
    const int level = m_pConfig->GetNetWareLevel();
    dlg.m_nFrameFormat = m_nFrameFormat;
    dlg.m_nMediumKind = m_pConfig->GetMediumKind();
    dlg.m_nLevel = level;
    dlg.m_dwCapabilities = m_pConfig->GetCapabilities();
    if (level >= 2) {
        dlg.m_bChecksum = m_bChecksum;
        dlg.m_nPacketSignature = m_nPacketSignature;
    }
    if (level >= 5) dlg.m_bSapDisabled = m_bSapDisabled;
}

bool CNetWarePageModel::TakeAdvanced(const CAdvNetWareModel& dlg) {
    // The four values the dialog can change, snapshotted before and compared after. Example: a
    // dialog returning the same frame format and flags gives false.
    const auto values = [this] {
        return std::tuple(m_nFrameFormat, m_bChecksum, m_nPacketSignature, m_bSapDisabled);
    };
    const auto before = values();
    const int level = m_pConfig->GetNetWareLevel();
    m_nFrameFormat = dlg.m_nFrameFormat;
    if (level >= 2) {
        m_bChecksum = dlg.m_bChecksum;
        m_nPacketSignature = dlg.m_nPacketSignature;
    }
    if (level >= 5) m_bSapDisabled = dlg.m_bSapDisabled;
    return values() != before;
}
