/*
 * Turns the unit's NDS settings and live directory queries into the NDS page's state and control
 * contents, and on Apply writes the user's object choices back to the directory. Load binds the
 * CNetWareConfig and opens the directory context. InitControls builds the port list and the
 * per-port records. UpdateControls and Refresh call ReadNdsState, which classifies the
 * print-server object, and Refresh then chooses which buttons stay enabled and reads the current
 * port's printer. OnPrintServerChosen and OnPrinterChosen only record the dialogs' results in
 * m_ports and the change flags, while Apply changes the password and unassigns and assigns
 * printers in the directory.
 */
#include "netware/nds/nds_page_model.h"

#include <cstring>

#include "access/discovery/discovery_settings.h"
#include "access/env/nw_binding.h"
#include "access/session/mib_settings.h"
#include "netware/netware_config.h"
#include "netware/nw_message.h"
#include "platform/core/text_codec.h"
#include "res/string_ids_nds.h"
#include "res/string_table.h"

namespace {
// Capability bits from GetCapabilities that decide whether the name, tree and server rows are
// shown; a unit with none of them marks the page hidden.
constexpr DWORD kCapName = 0x4000, kCapTree = 0x8000, kCapServer = 0x10000;
// Values of GetModeSelection, which also index the modes text array in OnSetActive: 0 picks the
// PServer text and 2 the RPrinter text.
constexpr int kSelectPServer = 0, kSelectRPrinter = 2;
// Values of GetMode, numbered differently from the selection above; UpdateControls rewrites mode 1
// to 2.
constexpr int kModeNPrinterCompat = 1, kPServer = 2, kRPrinter = 3;
// Bit tested in the rights returned for "[All Attributes Rights]"; when it is set the user counts
// as an administrator of the object.
constexpr uint32_t kAdminRight = 0x20;
// Return code of SetNdsPrintServer that OnPrintServerChosen treats as the unit refusing the name.
constexpr int kNdsNameRefused = 3153;
// Longest bindery name BinderyNameFrom keeps, one less than NW_MAX_BINDERY_NAME.
constexpr size_t kMaxBinderyName = NW_MAX_BINDERY_NAME - 1;

// A missing string resource becomes empty text instead of failing.
std::string Text(UINT id) {
    return LoadString(id).value_or(std::string());
}

// The name may fill its array with no terminator, so strnlen bounds the copy to the array's size.
std::string NameOf(const NwPsValue& v) {
    return std::string(v.name, strnlen(v.name, sizeof v.name));
}

// The tag of the device line being worked on: the one whose prefix is set.
std::string CurrentDeviceTag() {
    // The loop stops at both the filled count and the array bound; it returns empty when no entry
    // matches the enterprise OID.
    for (int i = 0; i < g_nOemCount && i < kMaxOemEntries; ++i)
        if (g_strOemOids[i] == g_strEnterpriseOid) return g_strOemTags[i];
    return {};
}
}  // namespace

// Registers every control the model drives. The printer button starts labeled for port 1, and
// OnPortChanged relabels it for the chosen port.
NdsPageModel::NdsPageModel() {
    // The shown values are read-only texts that may become empty.
    for (int id : {IDC_NAME, IDC_SERVER, IDC_TREE, IDC_PRINTER, IDC_MODE})
        m_ctl.Add(id, CtlKind::Edit);
    for (int id : {IDC_NAME_LABEL, IDC_TREE_LABEL, IDC_SERVER_LABEL, IDC_PORT_LABEL})
        m_ctl.Add(id, CtlKind::Static);
    m_ctl.Add(IDC_PORT, CtlKind::Combo);
    m_ctl.Add(IDC_QUEUES, CtlKind::List);
    m_ctl.Add(IDC_MODIFY_PRINTER, CtlKind::Button).text =
        FormatNetWareText(IDS_NDS_MODIFY_PORT_PRINTER, {"1"});
    m_ctl.Add(IDC_MODIFY_PRINT_SERVER, CtlKind::Button);
}

// Returns 0 without opening a context when pConfig is null, and every other method's null check
// then leaves the model inert. Otherwise it returns the context's open code, which is also kept as
// the last error.
int NdsPageModel::Load(CNetWareConfig* pConfig, int nPortIndex) {
    m_pConfig = pConfig;
    if (!m_pConfig) return 0;
    m_nPortCount = m_pConfig->GetPortCount();
    // The sheet's port may lie beyond this unit's ports.
    m_nCurrentPort = nPortIndex >= 0 && nPortIndex < m_nPortCount ? nPortIndex : 0;
    // At least one Port record exists even when the unit reports no ports, so
    // m_ports[m_nCurrentPort] with index 0 stays in range.
    m_ports.assign(static_cast<size_t>(std::max(m_nPortCount, 1)), Port{});
    const int rc = m_ctx.Open();
    if (rc != 0) m_nLastError = rc;
    return rc;
}

// True when the sheet selection is RPrinter; in that case CanModify refuses both buttons and Apply
// clears the NDS names.
bool NdsPageModel::IsRPrinterDisplay() const {
    return m_pConfig && m_pConfig->GetModeSelection() == kSelectRPrinter;
}

// Also resets each port's recorded choices, so calling it again drops any printer choice not yet
// applied; deviceNumber comes from the unit's per-port printer number.
void NdsPageModel::InitControls() {
    if (!m_pConfig) return;
    const DWORD caps = m_pConfig->GetCapabilities();
    for (int id : {IDC_NAME, IDC_NAME_LABEL}) m_ctl.Show(id, (caps & kCapName) != 0);
    for (int id : {IDC_TREE, IDC_TREE_LABEL}) m_ctl.Show(id, (caps & kCapTree) != 0);
    for (int id : {IDC_SERVER, IDC_SERVER_LABEL}) m_ctl.Show(id, (caps & kCapServer) != 0);
    m_bPageHidden = (caps & (kCapName | kCapTree | kCapServer)) == 0;
    m_ctl.ResetItems(IDC_PORT);
    for (int p = 0; p < m_nPortCount; ++p) {
        m_ctl.AddItem(IDC_PORT, std::to_string(p + 1));
        Port& port = m_ports[static_cast<size_t>(p)];
        port.previous.clear();
        port.chosen.clear();
        port.chosenNumber = 0;
        port.deviceNumber = static_cast<unsigned>(m_pConfig->GetPrinterNumber(p));
        port.changed = false;
    }
    // -1 leaves the combo with no selection when there are no ports.
    m_ctl.SetSel(IDC_PORT, m_nPortCount > 0 ? m_nCurrentPort : -1);
    // The port selector appears only for two or more ports; with a single port, port 0 is implied.
    for (int id : {IDC_PORT, IDC_PORT_LABEL}) m_ctl.Show(id, m_nPortCount >= 2);
}

void NdsPageModel::UpdateControls() {
    if (!m_pConfig) return;
    if (m_pConfig->GetMode() == kModeNPrinterCompat) m_pConfig->SetMode(kPServer);
    ReadNdsState();
}

void NdsPageModel::OnSetActive() {
    if (!m_pConfig) return;
    static const UINT modes[] = {IDS_NDS_MODE_PSERVER, IDS_NDS_MODE_NPRINTER,
                                 IDS_NDS_MODE_RPRINTER};
    const int sel = m_pConfig->GetModeSelection();
    // A selection outside 0..2 leaves the mode text empty instead of indexing past the array.
    m_ctl.SetText(IDC_MODE, sel >= 0 && sel < 3 ? Text(modes[sel]) : std::string());
    Refresh();
}

// Re-reads tree, file server and print-server name from the config on every call and points the
// context at the unit's tree and the root. It then classifies: a NetWare level of 1 or lower means
// no NDS, and an empty print-server name means not configured. Otherwise the directory lookup
// decides between standard, custom (NW_PS_ERR_NOT_STANDARD) and invalid (any other code). Context
// failures are kept in m_nLastError but do not stop the classification.
void NdsPageModel::ReadNdsState() {
    if (!m_pConfig) return;
    m_pConfig->GetNdsTree(m_strDeviceTree);
    m_pConfig->GetNdsFileServer(m_strServer);
    m_pConfig->GetNdsPrintServer(m_strPrintServer);
    // An empty tree leaves the context on whatever tree it already had.
    if (!m_strDeviceTree.empty())
        if (int rc = m_ctx.SetTree(m_strDeviceTree)) m_nLastError = rc;
    if (int rc = m_ctx.SetNameContext(kNdsRoot)) m_nLastError = rc;
    if (int rc = m_ctx.SetStandardFlags(true)) m_nLastError = rc;

    if (m_pConfig->GetNetWareLevel() <= 1) {
        m_nState = kNoNds;
    } else if (m_strPrintServer.empty()) {
        m_nState = kNotConfigured;
    } else {
        const int rc =
            NwFindPrintServerObject(NW_PS_DIRECTORY, m_ctx.Handle(), m_strPrintServer.c_str());
        m_nState = rc == 0 ? kStandard : rc == NW_PS_ERR_NOT_STANDARD ? kCustom : kInvalid;
    }
    // The user and rights are looked up only when an object was found; a failed user lookup
    // substitutes the unknown-user text.
    if (m_nState == kStandard || m_nState == kCustom) {
        char user[NW_MAX_DN] = {};
        m_strUser = NwQueryDirUserName(m_ctx.Handle(), user) == 0 ? std::string(user)
                                                                  : Text(IDS_NDS_UNKNOWN_USER);
        uint32_t rights = 0;
        // Admin is only set here, never cleared, so a failed query or a missing bit leaves the
        // unit's earlier flag as it was.
        if (NwQueryDirRights(m_ctx.Handle(), m_strUser.c_str(), m_strPrintServer.c_str(),
                             "[All Attributes Rights]", &rights) == 0 &&
            (rights & kAdminRight))
            m_pConfig->SetNdsAdmin(1);
    }
    // Every state except not-configured, including invalid and no-NDS, marks the unit as
    // configured.
    m_pConfig->SetNdsConfigured(m_nState != kNotConfigured ? 1 : 0);
}

// Starts with both buttons enabled and the raw values shown, and each state then narrows that.
// Invalid warns and disables both buttons only when an error was recorded earlier. No-NDS disables
// both. Not-configured blanks the texts and keeps only the print-server button. Custom disables
// the printer button and falls into the admin check it shares with standard.
void NdsPageModel::Refresh() {
    if (!m_pConfig) return;
    ReadNdsState();
    m_ctl.Enable(IDC_MODIFY_PRINTER);
    m_ctl.Enable(IDC_MODIFY_PRINT_SERVER);
    m_ctl.SetText(IDC_NAME, m_strPrintServer);
    // The unit's tree and file server are its octets; the labels show them as text.
    m_ctl.SetText(IDC_SERVER, textcodec::OutsideToUtf8(m_strServer));
    m_ctl.SetText(IDC_TREE, textcodec::OutsideToUtf8(m_strDeviceTree));
    auto disableBoth = [this] {
        m_ctl.Enable(IDC_MODIFY_PRINTER, false);
        m_ctl.Enable(IDC_MODIFY_PRINT_SERVER, false);
    };
    switch (m_nState) {
        case kInvalid:
            NetWareMessageBox(IDS_NDS_NOT_VALIDATED, {m_strPrintServer});
            if (m_nLastError != 0) disableBoth();
            break;
        case kNoNds:
            disableBoth();
            break;
        case kNotConfigured:
            m_ctl.SetText(IDC_NAME, NotConfiguredText());
            m_ctl.SetText(IDC_SERVER, "");
            m_ctl.SetText(IDC_TREE, "");
            m_ctl.Enable(IDC_MODIFY_PRINTER, false);
            break;
        case kCustom:
            m_ctl.Enable(IDC_MODIFY_PRINTER, false);
            m_ctl.SetText(IDC_PRINTER, Text(IDS_NDS_CUSTOM_PRINTER));
            [[fallthrough]];
        case kStandard:
            if (!m_pConfig->HasNdsAdmin()) {
                NetWareMessageBox(IDS_NDS_NO_ADMIN_RIGHTS, {m_strPrintServer, m_strUser});
                disableBoth();
            } else if (m_nState == kCustom) {
                NetWareMessageBox(IDS_NDS_SNAPIN_OBJECT, {m_strPrintServer});
            }
            break;
    }
    if (m_nState == kStandard || m_nState == kCustom) {
        // For a found object the tree is shown again without its directory padding, replacing the
        // text set above.
        m_ctl.SetText(IDC_TREE, textcodec::OutsideToUtf8(UnpadNdsTree(m_strDeviceTree)));
        if (m_nState == kStandard) {
            // Runs before SyncBinderyName, so the printer text is current when the bindery name is
            // updated.
            ReadPortPrinter();
            // The bindery name follows the NDS objects only once the user changes them.
            if (m_pConfig->GetMode() == kRPrinter && (m_bPrintServerChanged || m_bPrinterChanged))
                SyncBinderyName();
        }
    }
    // The port's printer and queues are read only when the printer button survived the state
    // checks; OnPortChanged also relabels the button.
    if (m_ctl.IsEnabled(IDC_MODIFY_PRINTER)) OnPortChanged();
}

// A selection outside the port range keeps the current port. The button label uses the single
// character '1' plus the index, so port index 1 is labeled "2".
void NdsPageModel::OnPortChanged() {
    const int sel = m_ctl.Sel(IDC_PORT);
    if (sel >= 0 && sel < m_nPortCount) m_nCurrentPort = sel;
    m_ctl.Get(IDC_MODIFY_PRINTER).text = FormatNetWareText(
        IDS_NDS_MODIFY_PORT_PRINTER, {std::string(1, static_cast<char>('1' + m_nCurrentPort))});
    ReadPortPrinter();
}

// Works out which printer number the current port serves and that printer's object name. In
// PServer selection the number is the port index plus one; otherwise it is the unit's per-port
// number, where kNoNumber (255) means none. A choice made in the printer dialog wins over the
// directory; otherwise the print server's Printers values are scanned for that number. Once it has
// a name, it lists that printer's Queues.
void NdsPageModel::ReadPortPrinter() {
    if (!m_pConfig) return;
    m_bPrinterFound = false;
    m_ctl.ResetItems(IDC_QUEUES);
    m_strPrinterText.clear();
    m_strFoundPrinter.clear();
    m_nPrinterNumber = kNoNumber;
    const Port& port = m_ports[static_cast<size_t>(m_nCurrentPort)];
    auto show = [this] { m_ctl.SetText(IDC_PRINTER, m_strPrinterText); };

    if (m_pConfig->GetModeSelection() == kSelectPServer) {
        m_nPrinterNumber = static_cast<unsigned>(m_nCurrentPort + 1);
    } else {
        m_nPrinterNumber = port.deviceNumber;
        if (m_nPrinterNumber == kNoNumber) m_strPrinterText = NotConfiguredText();
    }
    if (port.changed) {
        m_strPrinterText = port.chosen;
    } else {
        uint32_t scan = 0;
        NwPsValue v{};
        int rc = NwFirstPrintServerValue(NW_PS_DIRECTORY, m_ctx.Handle(), m_strPrintServer.c_str(),
                                         NW_PS_ATTR_PRINTERS, &scan, &v);
        // Only a successful first call opened a scan, so only then is the scan ended.
        const bool scanning = rc == 0;
        for (; rc == 0; rc = NwNextPrintServerValue(scan, m_strPrintServer.c_str(), &v))
            if (v.number == m_nPrinterNumber) {
                m_strPrinterText = m_strFoundPrinter = NameOf(v);
                m_bPrinterFound = true;
                break;
            }
        if (scanning) NwEndPrintServerScan(scan);
        // When nothing is found it returns before the queue scan, so m_bPrinterFound stays false
        // and PrinterDialogInput passes no printer.
        if (!m_bPrinterFound) {
            // Placeholders name no printer: nothing to list, nothing to pass on.
            if (!m_strPrintServer.empty())
                m_strPrinterText = m_nPrinterNumber == kNoNumber
                                       ? NotConfiguredText()
                                       : FormatNetWareText(IDS_NDS_PRINTER_NOT_FOUND,
                                                           {std::to_string(m_nPrinterNumber)});
            show();
            return;
        }
    }
    show();
    // An empty chosen name lists no queues; any other name counts as found, even one that only the
    // dialog supplied.
    if (m_strPrinterText.empty()) return;
    m_bPrinterFound = true;
    uint32_t scan = 0;
    NwPsValue v{};
    int rc = NwFirstPrinterValue(NW_PS_DIRECTORY, m_ctx.Handle(), "", m_strPrinterText.c_str(),
                                 NW_PS_ATTR_QUEUES, &scan, &v);
    // A failed first call leaves the queue list empty and ends no scan.
    if (rc != 0) return;
    for (; rc == 0; rc = NwNextPrinterValue(scan, m_strPrinterText.c_str(), &v))
        m_ctl.AddItem(IDC_QUEUES, NameOf(v));
    NwEndPrinterScan(scan);
}

// For example, "Main Office/2" becomes "Main_Office_2". Control bytes and DEL are replaced too,
// while bytes above 0x7F are kept.
std::string NdsPageModel::BinderyNameFrom(const std::string& text) {
    std::string name = text.substr(0, kMaxBinderyName);
    for (char& c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || std::strchr("/\\<>[]?,*+=|:;\"", c)) c = '_';
    }
    return name;
}

// Uses the print-server object's text value as the unit's print-server name, writing it only when
// it differs. Without such a value it builds tag, serial, '-' and the print server's name up to
// its first dot, and passes the result through BinderyNameFrom. For example, tag "AB", serial
// "123" and "PS1.Sales.Corp" give "AB123-PS1".
void NdsPageModel::SyncBinderyName() {
    NwPsValue v{};
    const int rc = NwFirstPrintServerValue(NW_PS_DIRECTORY, m_ctx.Handle(),
                                           m_strPrintServer.c_str(), NW_PS_ATTR_TEXT, nullptr, &v);
    const std::string text = rc == 0 ? NameOf(v) : std::string();
    std::string current;
    m_pConfig->GetPrintServerName(current);
    if (text.empty()) {
        std::string name = CurrentDeviceTag(), serial;
        m_pConfig->GetSerialNumber(serial);
        name.append(serial);
        name.push_back('-');
        name.append(m_strPrintServer.substr(0, m_strPrintServer.find('.')));
        m_pConfig->SetPrintServerName(BinderyNameFrom(name));
    } else if (text != current) {
        m_pConfig->SetPrintServerName(text);
    }
}

bool NdsPageModel::CanModify() const {
    if (!IsRPrinterDisplay()) return true;
    NetWareMessageBox(IDS_NDS_RPRINTER_DISABLED);
    return false;
}

// The outputs are cleared first, so callers get empty strings when no config is bound.
void NdsPageModel::PrintServerDialogInput(std::string& name, std::string& server,
                                          std::string& tree) const {
    name = server = tree = std::string();
    if (!m_pConfig) return;
    m_pConfig->GetNdsPrintServer(name);
    m_pConfig->GetNdsFileServer(server);
    m_pConfig->GetNdsTree(tree);
}

// Stores the dialog's choices in the config, turning the not-configured placeholder into an empty
// value. When the name actually changed, every port's pending printer choice is dropped, so Apply
// assigns no printer that was picked under the earlier object. The password is kept for Apply and
// also written to the config at once. Refresh then recomputes the state for the new object.
void NdsPageModel::OnPrintServerChosen(const std::string& name, const std::string& server,
                                       const std::string& tree, bool passwordChanged,
                                       const std::string& newPassword,
                                       const std::string& oldPassword) {
    if (!m_pConfig) return;
    auto stored = [](const std::string& v) { return IsNotConfigured(v) ? std::string() : v; };
    // "(not configured)" answered on a unit with no NDS names is no change.
    std::string before;
    m_pConfig->GetNdsPrintServer(before);
    // A refused name returns before server, tree and password are stored, so the whole dialog
    // result is dropped.
    if (m_pConfig->SetNdsPrintServer(stored(name)) == kNdsNameRefused) {
        NetWareMessageBox(IDS_NDS_NAME_TOO_LONG);
        return;
    }
    if (stored(name) != before) {
        m_bPrintServerChanged = true;
        m_pConfig->NdsObjectsEdited();
        for (Port& p : m_ports) {
            p.chosen.clear();
            p.changed = false;
        }
    }
    m_pConfig->SetNdsFileServer(stored(server));
    m_pConfig->SetNdsTree(stored(tree));
    if (passwordChanged) {
        m_bPasswordChanged = true;
        m_strNewPassword = newPassword;
        m_strOldPassword = oldPassword;
        m_pConfig->SetPassword(newPassword);
    }
    Refresh();
}

// Passes the printer only when ReadPortPrinter marked it found. Any mode other than RPrinter is
// sent as PServer, and the number is the port index plus one.
NdsPageModel::PrinterInput NdsPageModel::PrinterDialogInput() const {
    PrinterInput in;
    if (m_bPrinterFound) in.printer = m_strPrinterText;
    if (m_pConfig) {
        m_pConfig->GetNdsTree(in.tree);
        m_pConfig->GetNdsPrintServer(in.printServer);
        in.mode = m_pConfig->GetMode() == kRPrinter ? kRPrinter : kPServer;
    }
    in.port = m_nCurrentPort;
    in.number = static_cast<unsigned>(m_nCurrentPort + 1);
    return in;
}

// Answering with the name already shown records nothing. On the first change for a port, previous
// keeps the directory's name so Apply can unassign it; later changes keep that first value.
void NdsPageModel::OnPrinterChosen(const std::string& printer, unsigned number) {
    if (!m_pConfig) return;
    if (printer != m_strPrinterText) {
        m_bPrinterChanged = true;
        Port& port = m_ports[static_cast<size_t>(m_nCurrentPort)];
        if (!port.changed) port.previous = m_strFoundPrinter;
        port.changed = true;
        port.chosen = printer;
        port.chosenNumber = number;
        m_pConfig->NdsModified(1);
    }
    ReadPortPrinter();
}

// Reads the printer's first Print Server value and removes it, taking the server's name from the
// value itself; when there is no value, nothing is removed.
void NdsPageModel::UnassignPrinter(const std::string& printer) {
    NwPsValue v{};
    if (NwFirstPrinterValue(NW_PS_DIRECTORY, m_ctx.Handle(), "", printer.c_str(),
                            NW_PS_ATTR_PRINT_SERVER, nullptr, &v) == 0)
        NwRemovePrinterValue(NW_PS_DIRECTORY, m_ctx.Handle(), v.name, printer.c_str(),
                             NW_PS_ATTR_PRINT_SERVER, &v);
}

// Builds the value from the current print-server name, cut to one byte less than the field, and
// the given number, then adds it to the printer's Print Server attribute; returns the directory's
// code.
int NdsPageModel::AssignPrinter(const std::string& printer, unsigned number) {
    NwPsValue v{};
    m_strPrintServer.copy(v.name, sizeof v.name - 1);
    v.number = number;
    return NwAddPrinterValue(NW_PS_DIRECTORY, m_ctx.Handle(), m_strPrintServer.c_str(),
                             printer.c_str(), NW_PS_ATTR_PRINT_SERVER, &v);
}

// With no config bound it reports changes, unlike the other methods, which then do nothing.
bool NdsPageModel::HasChanges() const {
    if (!m_pConfig) return true;
    return m_bPrintServerChanged || m_bPrinterChanged || m_bPasswordChanged ||
           m_pConfig->HasUnsavedChanges();
}

// In RPrinter selection the NDS names are cleared in the config whether or not the page was shown;
// otherwise an unshown page applies nothing. Directory work then needs a change flag and a
// standard object. Once an assignment fails, no further directory changes are made, but RPrinter
// printer numbers are still written for the remaining ports.
int NdsPageModel::Apply(bool shown) {
    if (!m_pConfig) return 0;
    if (IsRPrinterDisplay()) {
        m_pConfig->SetNdsFileServer("");
        m_pConfig->SetNdsTree("");
        m_pConfig->SetNdsPrintServer("");
    } else if (!shown) {
        return 0;
    }
    if (!m_bPrintServerChanged && !m_bPrinterChanged && !m_bPasswordChanged) return 0;
    if (m_nState != kStandard) return 0;
    if (m_pConfig->GetMode() == kRPrinter) SyncBinderyName();
    if (m_bPasswordChanged) {
        // A failed change or check stops the save: the unit must not be sent
        // a password the directory does not hold.
        int rc = NwSetPrintServerPassword(m_ctx.Handle(), 0, m_strPrintServer.c_str(),
                                          m_strOldPassword.c_str(), m_strNewPassword.c_str());
        if (rc == 0)
            rc = NwCheckPrintServerPassword(m_ctx.Handle(), m_strPrintServer.c_str(),
                                            m_strNewPassword.c_str(), 0);
        if (rc != 0) {
            // The code is printed as unsigned, so a negative code appears as a large number.
            NetWareMessageBox(IDS_NDS_PASSWORD_FAILED, {std::to_string(static_cast<uint32_t>(rc))});
            return rc;
        }
        m_pConfig->SetPassword(m_strNewPassword);
    }
    int result = 0;
    for (int p = 0; p < m_nPortCount; ++p) {
        const Port& port = m_ports[static_cast<size_t>(p)];
        // A chosenNumber of 0 means no choice was made for that port.
        if (port.chosenNumber != 0 && m_pConfig->GetMode() == kRPrinter)
            m_pConfig->SetPrinterNumber(p, static_cast<int>(port.chosenNumber));
        if (result != 0) continue;
        // The printer found earlier is unassigned only when the print server stayed the same.
        if (port.changed && !m_bPrintServerChanged && !port.previous.empty())
            UnassignPrinter(port.previous);
        if (!port.chosen.empty()) {
            // The chosen printer's existing first Print Server value is removed before this server
            // is added.
            UnassignPrinter(port.chosen);
            result = AssignPrinter(port.chosen, port.chosenNumber);
        }
    }
    return result;
}
