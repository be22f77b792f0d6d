/*
 * Checks and runs the Search command's input for TCP/IP and NetWare views, and builds the two
 * dialogs that collect it. The checks hold no window state: each dialog's OnOK calls them, and so
 * can a test. RunNetWareSearch takes the NetWare dialog's saved choice and fields after OK and
 * works only through INetWareSearchHost. CIpxSearchDlg keeps its fields, choice and m_bSearched
 * across DoModal runs, so a failed search reopens with what was typed and with focus on the entry
 * to correct.
 */
#include "shell/dialogs/search_dlgs.h"

#include <cctype>
#include <cstdint>

#include "access/env/error_report.h"
#include "access/session/mib_value_text.h"
#include "platform/ui/windows/dialog_layout.h"
#include "platform/ui/windows/msgbox.h"
#include "res/command_ids.h"
#include "res/string_ids_config_pages.h"
#include "res/string_ids_options.h"

namespace {

constexpr int kEditIp = 1031;
constexpr int kRadioAddress = 1032, kRadioSap = 1037, kRadioKeyWord = 1031;
constexpr int kEditNetwork = 1034, kEditKeyWord = 1033, kEditHardware = 1035;

// Every character must be a hex digit, so an empty string passes; the unsigned char cast keeps
// isxdigit defined for bytes above 127.
bool IsHex(const std::string& text) {
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

// Only ParseDottedQuad's verdict is used (0 means it parsed); the four bytes it fills are dropped.
UINT CheckSearchIpAddress(const std::string& text) {
    std::uint8_t address[4];
    return ParseDottedQuad(text, address) == 0 ? 0u : static_cast<UINT>(IDS_INVALID_IP_ADDRESS);
}

// The network number is checked first, so with both bad, e.g. ("12G", "zz"), the result is
// kEditNetwork, the control OnOK then focuses.
int CheckIpxSearchAddress(const std::string& network, const std::string& hardware) {
    if (!IsHex(network)) return kEditNetwork;
    if (!IsHex(hardware)) return kEditHardware;
    return 0;
}

BOOL RunNetWareSearch(INetWareSearchHost& host, int choice, const std::string& network,
                      const std::string& hardware, const std::string& keyWord) {
    switch (choice) {
        case CIpxSearchDlg::BySap:
            // SearchStarted comes before the query so the frame is ready to take the records;
            // FindOrAddDevice's result is ignored and a SAP search always ends the command.
            host.SearchStarted();
            host.FindOrAddDevice("SAP");
            return TRUE;
        case CIpxSearchDlg::ByAddress:
            // An empty address would match any empty column.
            if (hardware.empty()) return FALSE;
            // A listed unit with this hardware address is tried first; only on -1 is the query run
            // in the wait window with "network-hardware", e.g. "1A2B" and "0040AF" give
            // "1A2B-0040AF".
            if (host.FindOrAddDevice(hardware) >= 0) return TRUE;
            return host.FindOrAddInWait(network + "-" + hardware) >= 0;
        case CIpxSearchDlg::ByKeyWord: {
            // Among the listed units only: a key word never starts a search.
            if (keyWord.empty()) return FALSE;
            const std::string hw = host.ListedHardwareAddress(keyWord);
            // An empty lookup result means no listed unit matched, and FindOrAddDevice is then not
            // called.
            return !hw.empty() && host.FindOrAddDevice(hw) >= 0;
        }
        default:
            // Any choice outside the three enum values leaves the unit unfound.
            return FALSE;
    }
}

// --- TCP/IP -------------------------------------------------------------------

CIpSearchDlg::CIpSearchDlg(CWnd* pParent) : CDialog(IDD_SEARCH_IP, pParent) {
    m_nIDHelp = 34;
}

void CIpSearchDlg::BuildTemplate() {
    SetWindowText("Search");
    CDialogRows rows(*this);
    rows.AddText(-1, "Enter an IP Address to find:");
    rows.AddEdit(kEditIp, "", 15);
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
}

void CIpSearchDlg::OnOK() {
    const std::string text = GetDlgItemText(kEditIp);
    // A nonzero result is the string id to report; focus returns to the edit, the dialog stays
    // open and m_strAddress stays unchanged.
    if (const UINT message = CheckSearchIpAddress(text)) {
        ReportError(message, 1, 0, 0, TRUE);
        GotoDlgCtrl(GetDlgItem(kEditIp));
        return;
    }
    m_strAddress = text;
    EndDialog(IDOK);
}

// --- NetWare ------------------------------------------------------------------

CIpxSearchDlg::CIpxSearchDlg(CWnd* pParent) : CDialog(IDD_SEARCH_IPX, pParent) {
    m_nIDHelp = 34;
}

void CIpxSearchDlg::BuildTemplate() {
    SetWindowText("Search");
    CDialogRows rows(*this);
    rows.AddRadio(kRadioAddress, "Search Network by &Address:");
    rows.AddEdit(kEditNetwork, "Network #:", 8);
    rows.AddEdit(kEditHardware, "H/W Address:", 12);
    rows.AddRadio(kRadioSap, "Search Local by &SAP broadcast");
    rows.AddRadio(kRadioKeyWord, "Search List by &Key Word:");
    rows.AddEdit(kEditKeyWord, "");
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {ID_HELP, "&Help"}});
    MapCommand(kRadioAddress, [this] { OnChoice(ByAddress); });
    MapCommand(kRadioSap, [this] { OnChoice(BySap); });
    MapCommand(kRadioKeyWord, [this] { OnChoice(ByKeyWord); });
}

BOOL CIpxSearchDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    // The last run's fields are restored before OnChoice, so its enabling applies to them.
    SetDlgItemText(kEditNetwork, m_strNetwork);
    SetDlgItemText(kEditHardware, m_strHardware);
    SetDlgItemText(kEditKeyWord, m_strKeyWord);
    OnChoice(m_nChoice);
    // The search found nothing: its entry takes the focus, whole, so what is
    // typed replaces it.
    int entry = 0;
    if (m_nChoice == ByKeyWord) entry = kEditKeyWord;
    if (m_nChoice == ByAddress) entry = kEditHardware;
    // FALSE tells the framework focus was placed here; a SAP search has no entry, so it keeps the
    // default focus.
    if (m_bSearched && entry) {
        GotoDlgCtrl(GetDlgItem(entry));
        return FALSE;
    }
    return TRUE;
}

void CIpxSearchDlg::OnChoice(int choice) {
    m_nChoice = choice;
    const int ids[] = {kRadioAddress, kRadioSap, kRadioKeyWord};
    // Index i matches the Choice values because the ids are listed in enum order; a choice outside
    // 0 to 2 leaves every radio unchecked.
    for (int i = 0; i < 3; ++i) CheckDlgButton(ids[i], i == choice ? BST_CHECKED : BST_UNCHECKED);
    EnableDlgItem(kEditNetwork, choice == ByAddress);
    EnableDlgItem(kEditHardware, choice == ByAddress);
    EnableDlgItem(kEditKeyWord, choice == ByKeyWord);
}

void CIpxSearchDlg::OnOK() {
    const std::string network = GetDlgItemText(kEditNetwork);
    const std::string hardware = GetDlgItemText(kEditHardware);
    // Only the by-address search is checked here; SAP and key word end with whatever the fields
    // hold.
    if (m_nChoice == ByAddress) {
        if (const int bad = CheckIpxSearchAddress(network, hardware)) {
            AfxMessageBox(IDS_INVALID_NETWORK_ADDRESS, MB_OK | MB_ICONEXCLAMATION);
            GotoDlgCtrl(GetDlgItem(bad));
            // Selecting all of the bad entry lets the next keystrokes replace it.
            if (CEdit* edit = GetEdit(bad)) edit->SetSel(0, -1);
            return;
        }
    }
    // All three fields are saved, disabled ones too, so the next run reopens with them;
    // m_bSearched makes that run focus the chosen entry.
    m_strNetwork = network;
    m_strHardware = hardware;
    m_strKeyWord = GetDlgItemText(kEditKeyWord);
    m_bSearched = true;
    EndDialog(IDOK);
}
