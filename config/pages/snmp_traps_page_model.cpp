/*
 * Keeps the SNMP Traps page's state between up to three trap destination groups (TCP/IP, NetWare
 * and e-mail) and its controls. LoadFromDevice builds the groups from the protocol list and
 * derives the trap level, the supported trap mask and the port count. InitControls fills the
 * protocol combo and the two check lists. UpdateControls fills the address combo for the chosen
 * protocol and collects the free table entries. Each change of protocol or address first runs
 * CopyControls, which writes the shown entry's address and masks into its group before the
 * selection moves. Apply sends the e-mail, TCP/IP and NetWare groups in that order.
 */
#include "config/pages/snmp_traps_page_model.h"

#include <algorithm>
#include <cctype>

#include "access/groups/protocol_list_group.h"
#include "platform/core/text_codec.h"
#include "res/string_table.h"

namespace {

using M = CSnmpTrapsPageModel;

constexpr UINT kTrapSection = 3155;

// One printer trap item: the bit it sets in the trap mask and list data, its string id, and the
// bit of the supported mask that lets it appear.
struct TrapItem {
    DWORD data;
    UINT text;
    int supported;
    bool bidi;  // shown and written from trap level 2 on
};
// In the order the list shows them.
constexpr TrapItem kTrapItems[] = {
    {1, 4246, 0x1, false},  {2, 4247, 0x2, false},       {4, 4248, 0x4, false},
    {16, 4294, 0x10, true}, {8, 4293, 0x8, true},        {32, 4295, 0x20, true},
    {64, 4296, 0x40, true}, {0x8000, 4249, 0x80, false},
};

std::string Text(UINT id) {
    return LoadString(id).value_or(std::string());
}

// This is also true for an empty string, since all_of over no characters holds.
bool IsHex(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// Padded on the left with zeros and cut to its last n characters.
std::string PadCut(const std::string& s, size_t n) {
    // Example: PadCut("1A", 8) gives "0000001A", and PadCut("123456789", 8) keeps the last eight
    // characters, "23456789".
    std::string t = s.size() < n ? std::string(n - s.size(), '0') + s : s;
    return t.substr(t.size() - n);
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Level 1 fixes the mask at 0x87, and levels 2 and 3 fix it at 0xFF. Any other level uses the mask
// the group reported.
int SupportedByLevel(int level, int variable) {
    if (level == 1) return 0x87;
    if (level == 2 || level == 3) return 0xFF;
    return variable;
}

}  // namespace

CSnmpTrapsPageModel::CSnmpTrapsPageModel() {
    m_ctl.Add(IDC_SMTP_SERVER, CtlKind::IpAddress);
    // The address combo is sorted, so an item's index is not its table entry. The entry is kept in
    // the item's data.
    m_ctl.Add(IDC_ADDRESS, CtlKind::Combo).sorted = true;
    m_ctl.Add(IDC_PROTOCOL, CtlKind::Combo);
    m_ctl.Add(IDC_PRINTER_TRAPS, CtlKind::CheckList);
    m_ctl.Add(IDC_PORTS, CtlKind::CheckList);
    m_ctl.Add(IDC_ADDRESS_LABEL, CtlKind::Static);
    m_ctl.Add(IDC_SMTP_SERVER_LABEL, CtlKind::Static);
    for (int id : {IDC_ADD, IDC_EDIT, IDC_REMOVE}) m_ctl.Add(id, CtlKind::Button);
}

int CSnmpTrapsPageModel::LoadFromDevice(CSnmpSession& session) {
    // With no protocol list nothing is built, and groups from an earlier load are kept.
    if (!m_pList) return kMibRowOutOfRange;
    int count = 0;
    int rc = 0;
    if (m_pList->GetProtocolCount(count) == 0) {
        // Groups from an earlier load are dropped before the rows are walked, so only protocols
        // still listed get a group.
        m_pTcpIp.reset();
        m_pIpx.reset();
        m_pSmtp.reset();
        for (int row = 0; row < count && rc == 0; ++row) {
            int type = 0;
            // A row whose type cannot be read is skipped, not treated as an error.
            if (m_pList->GetType(row, type) != 0) continue;
            if (type == kProtocolTcpIp) {
                m_pTcpIp = std::make_unique<CTrapDestGroup>();
                if ((rc = m_pTcpIp->Refresh(session)) != 0) break;
                // The trap level can only fall. When TCP/IP and NetWare are both present, the
                // lower of their levels stands, and the supported mask comes from the last group
                // read.
                m_nTrapLevel = std::min(m_nTrapLevel, m_pTcpIp->GetLevel());
                int variable = 0;
                m_pTcpIp->GetSupportedTraps(variable);
                m_nSupported = SupportedByLevel(m_nTrapLevel, variable);
                if (m_pList->m_bEmailAlerts == 1) {
                    m_pSmtp = std::make_unique<CSmtpTrapDestGroup>();
                    if (m_pSmtp->Refresh(session) != 0) {
                        // No e-mail alerts on this unit: not an error.
                        m_pList->m_bEmailAlerts = 0;
                        m_pSmtp.reset();
                    } else {
                        // The e-mail group is given the trap level reached so far, and its
                        // supported printer traps are read into m_nSupported.
                        m_pSmtp->m_nTrapLevel = m_nTrapLevel;
                        m_pSmtp->GetSupportedPrinterTraps(m_nSupported);
                    }
                }
            } else if (type == kProtocolNetWare) {
                m_pIpx = std::make_unique<CIpxTrapDestGroup>();
                if ((rc = m_pIpx->Refresh(session)) != 0) break;
                m_nTrapLevel = std::min(m_nTrapLevel, m_pIpx->GetLevel());
                int variable = 0;
                m_pIpx->GetSupportedTraps(variable);
                m_nSupported = SupportedByLevel(m_nTrapLevel, variable);
            }
        }
    }
    // A failed read is the result, not the port count read after it.
    if (rc != 0) return rc;
    // The port count comes from the TCP/IP group when there is one, else from NetWare. With
    // neither, the load fails with kMibRowOutOfRange.
    if (m_pTcpIp) return m_pTcpIp->GetPortCount(m_nPortCount);
    if (m_pIpx) return m_pIpx->GetPortCount(m_nPortCount);
    return kMibRowOutOfRange;
}

void CSnmpTrapsPageModel::InitControls() {
    m_ctl.ResetItems(IDC_PROTOCOL);
    int count = 0;
    if (m_pList && m_pList->GetProtocolCount(count) == 0) {
        for (int row = 0; row < count; ++row) {
            int type = 0;
            std::string name;
            if (m_pList->GetType(row, type) != 0) continue;
            m_pList->GetName(row, name);
            if (type == kProtocolTcpIp) {
                m_ctl.AddItem(IDC_PROTOCOL, name, kTcpIp);
                // The e-mail entry is added right after TCP/IP, and only when the list has e-mail
                // alerts on.
                if (m_pList->m_bEmailAlerts == 1) m_ctl.AddItem(IDC_PROTOCOL, Text(4306), kEmail);
            } else if (type == kProtocolNetWare) {
                m_ctl.AddItem(IDC_PROTOCOL, name, kNetWare);
            }
        }
    }
    // The first protocol starts selected. With an empty combo, m_nProtocol keeps its value.
    m_ctl.SetSel(IDC_PROTOCOL, 0);
    if (m_ctl.Count(IDC_PROTOCOL) > 0)
        m_nProtocol = static_cast<int>(m_ctl.ItemData(IDC_PROTOCOL, 0));
    // The SMTP server field starts hidden. OnProtocol shows it whenever e-mail is chosen.
    m_ctl.Show(IDC_SMTP_SERVER_LABEL, false);
    m_ctl.Show(IDC_SMTP_SERVER, false);
    m_ctl.ResetItems(IDC_PORTS);
    for (int port = 1; port <= m_nPortCount; ++port)
        m_ctl.AddItem(IDC_PORTS, Text(4316) + std::to_string(port), DWORD_PTR{1} << (port - 1));
    m_ctl.ResetItems(IDC_PRINTER_TRAPS);
    // A trap item appears only when its supported bit is in m_nSupported. At level 1 (0x87), for
    // example, only the items with bits 0x1, 0x2, 0x4 and 0x80 show.
    for (const TrapItem& item : kTrapItems)
        if (m_nSupported & item.supported)
            m_ctl.AddItem(IDC_PRINTER_TRAPS, Text(item.text), item.data);
}

int CSnmpTrapsPageModel::TableSize() const {
    int n = 0;
    // NetWare always has room for one destination. E-mail and TCP/IP use the entry count the group
    // reports, or its number of entry groups when that read fails. A protocol whose group is
    // missing has room for none.
    if (m_nProtocol == kNetWare) return 1;
    if (m_nProtocol == kEmail && m_pSmtp)
        return m_pSmtp->GetEntryCount(n) == 0 ? n : m_pSmtp->GetEntryGroupCount();
    if (m_nProtocol == kTcpIp && m_pTcpIp)
        return m_pTcpIp->GetEntryCount(n) == 0 ? n : m_pTcpIp->GetEntryGroupCount();
    return 0;
}

bool CSnmpTrapsPageModel::ShowsPlaceholder() const {
    // The placeholder is the only item and has kNone as its data. It stands for an empty table and
    // is not a real entry.
    return m_ctl.Count(IDC_ADDRESS) == 1 && m_ctl.ItemData(IDC_ADDRESS, 0) == kNone;
}

int CSnmpTrapsPageModel::RealEntries() const {
    return ShowsPlaceholder() ? 0 : m_ctl.Count(IDC_ADDRESS);
}

void CSnmpTrapsPageModel::SetEditButtons(bool on) {
    m_ctl.Enable(IDC_EDIT, on);
    m_ctl.Enable(IDC_REMOVE, on);
}

void CSnmpTrapsPageModel::UpdateControls() {
    m_ctl.ResetItems(IDC_ADDRESS);
    m_free.clear();
    std::string text;
    if (m_nProtocol == kEmail && m_pSmtp) {
        if (m_pSmtp->GetSmtpServer(text) == 0 && text != "0.0.0.0")
            m_ctl.SetIp(IDC_SMTP_SERVER, text);
        for (int e = 0; e < m_pSmtp->GetEntryGroupCount(); ++e) {
            if (m_pSmtp->GetAddress(e, text) != 0) continue;
            // Only e-mail addresses are held in the unit's encoding: they are turned into UTF-8
            // for the combo, and CopyControls converts them back.
            if (text.empty())
                m_free.push_back(static_cast<WORD>(e));
            else
                m_ctl.AddItem(IDC_ADDRESS, textcodec::OutsideToUtf8(text), e);
        }
    } else if (m_nProtocol == kTcpIp && m_pTcpIp) {
        for (int e = 0; e < m_pTcpIp->GetEntryGroupCount(); ++e) {
            if (m_pTcpIp->GetAddress(e, text) != 0) continue;
            if (text.empty() || text == "0.0.0.0")
                m_free.push_back(static_cast<WORD>(e));
            else
                m_ctl.AddItem(IDC_ADDRESS, text, e);
        }
    } else if (m_nProtocol == kNetWare && m_pIpx) {
        std::string net, node;
        m_pIpx->GetNetworkAddressHex(net);
        m_pIpx->GetNodeAddressHex(node);
        // The network and node hex are upper-cased and padded or cut to their fixed widths. This
        // lets an all-zero address match the literal below and count as free.
        text = PadCut(Upper(net), kNetworkDigits) + "-" + PadCut(Upper(node), kNodeDigits);
        if (text == "00000000-000000000000")
            m_free.push_back(0);
        else
            m_ctl.AddItem(IDC_ADDRESS, text, 0);
    }
    // An empty combo gets the placeholder item, and Edit and Remove are turned off.
    if (m_ctl.Count(IDC_ADDRESS) == 0) {
        m_ctl.AddItem(IDC_ADDRESS, Text(3130), kNone);
        SetEditButtons(false);
    } else {
        SetEditButtons(true);
    }
    // Add is enabled only while the real entries are fewer than the table size.
    m_ctl.Enable(IDC_ADD, RealEntries() < TableSize());
    m_ctl.SetSel(IDC_ADDRESS, 0);
    // The first item becomes the current entry, and its masks are shown.
    TakeSelection();
    ShowEntry();
}

void CSnmpTrapsPageModel::TakeSelection() {
    // Records the selected item's index, its table entry and its text. CopyControls later writes
    // that text back to that entry. With the placeholder selected, the entry becomes kNone.
    m_nComboIndex = m_ctl.Sel(IDC_ADDRESS);
    m_nEntry = static_cast<int>(m_ctl.ItemData(IDC_ADDRESS, m_nComboIndex));
    m_strRemembered = m_ctl.ItemText(IDC_ADDRESS, m_nComboIndex);
}

void CSnmpTrapsPageModel::ShowEntry() {
    // The address label depends on the protocol. Any protocol other than e-mail and TCP/IP gets
    // the third text.
    const UINT label = m_nProtocol == kEmail ? 3192 : m_nProtocol == kTcpIp ? 3187 : 3186;
    m_ctl.SetText(IDC_ADDRESS_LABEL, Text(label));
    int ports = 0, traps = 0;
    if (m_nProtocol == kEmail && m_pSmtp) {
        m_pSmtp->GetPortsToTrap(m_nEntry, ports);
        m_pSmtp->GetPrinterTraps(m_nEntry, traps);
    } else if (m_nProtocol == kTcpIp && m_pTcpIp) {
        m_pTcpIp->GetPortsToTrap(m_nEntry, ports);
        m_pTcpIp->GetPrinterTraps(m_nEntry, traps);
    } else if (m_nProtocol == kNetWare && m_pIpx && m_nEntry != static_cast<int>(kNone)) {
        m_pIpx->GetPortsToTrap(ports);
        m_pIpx->GetPrinterTraps(traps);
    }
    for (int i = 0; i < m_ctl.Count(IDC_PORTS); ++i) {
        CListEntry* item = m_ctl.Item(IDC_PORTS, i);
        // A port is checked when its bit is in the mask. A mask of 0x5, for example, checks ports
        // 1 and 3.
        item->check = (ports & item->data) ? 1 : 0;
    }
    for (int i = 0; i < m_ctl.Count(IDC_PRINTER_TRAPS); ++i) {
        CListEntry* item = m_ctl.Item(IDC_PRINTER_TRAPS, i);
        // Items with data from 8 to 64 are the bidirectional traps. While UsesBidiTraps is false,
        // their checks are left as they are instead of being read from the mask.
        const bool bidi = item->data >= 8 && item->data <= 64;
        if (!bidi || UsesBidiTraps()) item->check = (traps & item->data) ? 1 : 0;
    }
}

// Builds both masks by OR-ing the data of the checked items. Bidirectional items count only when
// UsesBidiTraps holds. Always returns 0.
int CSnmpTrapsPageModel::Masks(int& ports, int& traps) const {
    ports = 0;
    traps = 0;
    for (int i = 0; i < m_ctl.Count(IDC_PORTS); ++i) {
        const CListEntry& item = m_ctl.Find(IDC_PORTS)->items[static_cast<size_t>(i)];
        if (item.check) ports |= static_cast<int>(item.data);
    }
    for (int i = 0; i < m_ctl.Count(IDC_PRINTER_TRAPS); ++i) {
        const CListEntry& item = m_ctl.Find(IDC_PRINTER_TRAPS)->items[static_cast<size_t>(i)];
        const bool bidi = item.data >= 8 && item.data <= 64;
        if (item.check && (!bidi || UsesBidiTraps())) traps |= static_cast<int>(item.data);
    }
    return 0;
}

// Writes both masks to the given entry of the current protocol's group. NetWare has no entry
// number, but it skips kNone.
void CSnmpTrapsPageModel::SetMasks(int entry, int ports, int traps) {
    if (m_nProtocol == kEmail && m_pSmtp) {
        m_pSmtp->SetPortsToTrap(entry, ports);
        m_pSmtp->SetPrinterTraps(entry, traps);
    } else if (m_nProtocol == kTcpIp && m_pTcpIp) {
        m_pTcpIp->SetPortsToTrap(entry, ports);
        m_pTcpIp->SetPrinterTraps(entry, traps);
    } else if (m_nProtocol == kNetWare && m_pIpx && entry != static_cast<int>(kNone)) {
        m_pIpx->SetPortsToTrap(ports);
        m_pIpx->SetPrinterTraps(traps);
    }
}

void CSnmpTrapsPageModel::CopyControls() {
    // With the placeholder selected there is no entry to write, except for e-mail, whose SMTP
    // server is still written.
    if (m_nEntry == static_cast<int>(kNone) && m_nProtocol != kEmail) return;
    int ports = 0, traps = 0;
    Masks(ports, traps);
    if (m_nProtocol == kEmail && m_pSmtp) {
        const std::string& server = m_ctl.Text(IDC_SMTP_SERVER);
        BYTE o[4] = {};
        Octets parsed;
        // Any text that does not parse to exactly four octets is written as 0.0.0.0.
        if (!server.empty() && CMibGroup::ParseIpAddress(server, parsed) == 0 && parsed.size() == 4)
            std::copy(parsed.begin(), parsed.end(), o);
        m_pSmtp->SetSmtpServerBytes(o);
        // The list shows the unit's octets as text: an address left as shown goes back as they
        // were.
        std::string held;
        m_pSmtp->GetAddress(m_nEntry, held);
        m_pSmtp->SetAddress(m_nEntry, textcodec::Utf8ToOutside(m_strRemembered, held));
    } else if (m_nProtocol == kTcpIp && m_pTcpIp) {
        m_pTcpIp->SetAddress(m_nEntry, m_strRemembered);
    } else if (m_nProtocol == kNetWare && m_pIpx) {
        // The remembered text is the network, a dash and the node. The network is taken from its
        // front and the node from its end, and a shorter text writes no address.
        if (m_strRemembered.size() >= kNetworkDigits + kNodeDigits) {
            m_pIpx->SetNetworkAddressHex(m_strRemembered.substr(0, kNetworkDigits));
            m_pIpx->SetNodeAddressHex(m_strRemembered.substr(m_strRemembered.size() - kNodeDigits));
        }
    }
    SetMasks(m_nEntry, ports, traps);
}

void CSnmpTrapsPageModel::OnProtocol() {
    const int chosen = m_ctl.Sel(IDC_PROTOCOL);
    // With no protocol selected, the combo goes back to the current protocol, or to the first item
    // if that protocol is gone. Nothing else changes.
    if (chosen < 0) {
        // Back to the entry of the current protocol.
        const int back = m_ctl.FindData(IDC_PROTOCOL, static_cast<DWORD_PTR>(m_nProtocol));
        m_ctl.SetSel(IDC_PROTOCOL, back >= 0 ? back : 0);
        return;
    }
    // The shown entry is saved under the old protocol before m_nProtocol changes. In the other
    // order it would be written into the new protocol's group.
    CopyControls();
    m_nProtocol = static_cast<int>(m_ctl.ItemData(IDC_PROTOCOL, chosen));
    m_ctl.Show(IDC_SMTP_SERVER_LABEL, m_nProtocol == kEmail);
    m_ctl.Show(IDC_SMTP_SERVER, m_nProtocol == kEmail);
    UpdateControls();
}

void CSnmpTrapsPageModel::OnAddress() {
    // Saves the entry being left, using the entry and text remembered at the last selection, and
    // only then takes the new selection.
    CopyControls();
    TakeSelection();
    ShowEntry();
}

CPageCheck CSnmpTrapsPageModel::CanAdd() const {
    const int size = TableSize();
    // Refused when the table is full or no entry is free. The message gets the table size in place
    // of its %i.
    if (RealEntries() >= size || m_free.empty()) {
        std::string text = Text(5352);
        if (auto at = text.find("%i"); at != std::string::npos)
            text.replace(at, 2, std::to_string(size));
        return CPageCheck::Refuse(5352, IDC_ADD, text);
    }
    return CPageCheck::Accept();
}

CPageCheck CSnmpTrapsPageModel::CheckDestination(std::string& first, std::string& second) const {
    switch (m_nProtocol) {
        case kEmail:
            // E-mail needs only an '@', and TCP/IP goes through CheckIpAddress. Any other protocol
            // is checked as NetWare hex.
            if (first.find('@') == std::string::npos) return CPageCheck::Refuse(3019, kFirstEdit);
            break;
        case kTcpIp:
            if (CTrapDestGroup::CheckIpAddress(first) != 0)
                return CPageCheck::Refuse(3001, kFirstEdit);
            break;
        default:
            // The caller's NetWare texts are padded or cut in place. The dialog reopens with, and
            // the combo shows, this fixed-width form. An empty text becomes all zeros and passes
            // the hex test.
            first = PadCut(first, kNetworkDigits);
            second = PadCut(second, kNodeDigits);
            if (!IsHex(first)) return CPageCheck::Refuse(3006, kFirstEdit);
            if (!IsHex(second)) return CPageCheck::Refuse(3006, kSecondEdit);
            break;
    }
    return CPageCheck::Accept();
}

std::string CSnmpTrapsPageModel::DisplayText(const std::string& first,
                                             const std::string& second) const {
    // Example for NetWare: DisplayText("ab", "cd") gives "AB-CD". Other protocols show the first
    // text unchanged.
    return m_nProtocol == kNetWare ? Upper(first + "-" + second) : first;
}

void CSnmpTrapsPageModel::AddDestination(const std::string& first, const std::string& second) {
    // With no free entry nothing is added, even when CanAdd was not asked first.
    if (m_free.empty()) return;
    // The placeholder is removed rather than saved. A real selection is saved before the new item
    // takes the selection.
    if (ShowsPlaceholder())
        m_ctl.DeleteItem(IDC_ADDRESS, 0);
    else
        CopyControls();
    const std::string text = DisplayText(first, second);
    // Takes the entry at the front of the free list. Removed entries are appended, so they are
    // reused after those found on load.
    const WORD entry = m_free.front();
    m_free.erase(m_free.begin());
    const int index = m_ctl.AddItem(IDC_ADDRESS, text, entry);
    m_ctl.SetSel(IDC_ADDRESS, index);
    // A new destination starts with every port bit and every trap bit set.
    SetMasks(entry, 0xFFFF, 0xFFFF);
    SetEditButtons(true);
    TakeSelection();
    // Add turns off as soon as the last free place in the table is taken.
    if (RealEntries() >= TableSize()) m_ctl.Enable(IDC_ADD, false);
    ShowEntry();
}

bool CSnmpTrapsPageModel::EditTexts(std::string& first, std::string& second) const {
    if (ShowsPlaceholder()) return false;
    const std::string& text = m_ctl.ItemText(IDC_ADDRESS, m_ctl.Sel(IDC_ADDRESS));
    // A NetWare item splits into the network digits at its front and the node digits at its end,
    // leaving out the dash.
    if (m_nProtocol == kNetWare && text.size() >= kNodeDigits) {
        first = text.substr(0, kNetworkDigits);
        second = text.substr(text.size() - kNodeDigits);
    } else {
        first = text;
        second.clear();
    }
    return true;
}

void CSnmpTrapsPageModel::ReplaceDestination(const std::string& first, const std::string& second) {
    const int sel = m_ctl.Sel(IDC_ADDRESS);
    if (sel < 0 || ShowsPlaceholder()) return;
    const std::string text = DisplayText(first, second);
    // The old item is deleted and a new one added, because the sorted combo may place the new text
    // elsewhere. m_nEntry carries over, so the same table entry is edited.
    m_ctl.DeleteItem(IDC_ADDRESS, sel);
    const int index = m_ctl.AddItem(IDC_ADDRESS, text, static_cast<DWORD_PTR>(m_nEntry));
    m_ctl.SetSel(IDC_ADDRESS, index);
    m_nComboIndex = index;
    m_strRemembered = text;
}

void CSnmpTrapsPageModel::RemoveDestination() {
    const int sel = m_ctl.Sel(IDC_ADDRESS);
    if (sel < 0 || ShowsPlaceholder()) return;
    // The freed entry's address is blanked in its group at once, in the form UpdateControls reads
    // as free, and its masks are cleared.
    const int entry = static_cast<int>(m_ctl.ItemData(IDC_ADDRESS, sel));
    m_ctl.DeleteItem(IDC_ADDRESS, sel);
    m_free.push_back(static_cast<WORD>(entry));
    if (m_nProtocol == kEmail && m_pSmtp) {
        m_pSmtp->SetAddress(entry, "");
    } else if (m_nProtocol == kTcpIp && m_pTcpIp) {
        m_pTcpIp->SetAddress(entry, "0.0.0.0");
    } else if (m_nProtocol == kNetWare && m_pIpx) {
        m_pIpx->SetNetworkAddressHex("00000000");
        m_pIpx->SetNodeAddressHex(
            "00000000"
            "0000");
    }
    SetMasks(entry, 0, 0);
    if (m_ctl.Count(IDC_ADDRESS) == 0) {
        m_ctl.AddItem(IDC_ADDRESS, Text(3130), kNone);
        SetEditButtons(false);
    }
    // The first item is selected without saving the removed one. Add is enabled because a place
    // has just been freed.
    m_ctl.SetSel(IDC_ADDRESS, 0);
    TakeSelection();
    m_ctl.Enable(IDC_ADD, true);
    ShowEntry();
}

int CSnmpTrapsPageModel::Apply(CSnmpSession& session) {
    int rc = m_pSmtp ? m_pSmtp->SetModified(session) : 0;
    // The first error stands: a TCP/IP result never hides an e-mail failure.
    if (rc == 0 && m_pTcpIp) rc = m_pTcpIp->SetModified(session);
    if (rc == 0 && m_pIpx) rc = m_pIpx->SetModified(session);
    return rc;
}

int CSnmpTrapsPageModel::LoadFromFile(const char* file) {
    // Before reading, the NetWare addresses are limited to half their digit counts, one octet per
    // two hex digits.
    if (m_pIpx) {
        m_pIpx->SetFileRule(CIpxTrapDestGroup::kNetworkAddress,
                            CValueRule::Lengths({kNetworkDigits / 2}));
        m_pIpx->SetFileRule(CIpxTrapDestGroup::kNodeAddress,
                            CValueRule::Lengths({kNodeDigits / 2}));
    }
    // Each present group is read even when an earlier one fails. The first failure in the order
    // e-mail, TCP/IP, NetWare is returned.
    const int smtp = m_pSmtp ? m_pSmtp->LoadFromFileId(kTrapSection, file) : 0;
    const int tcp = m_pTcpIp ? m_pTcpIp->LoadFromFileId(kTrapSection, file) : 0;
    const int ipx = m_pIpx ? m_pIpx->LoadFromFileId(kTrapSection, file) : 0;
    return smtp != 0 ? smtp : tcp != 0 ? tcp : ipx;
}

int CSnmpTrapsPageModel::SaveToFile(const char* file) {
    // Saved in the same order, and with the same precedence of errors, as LoadFromFile.
    const int smtp = m_pSmtp ? m_pSmtp->SaveToFileId(kTrapSection, file) : 0;
    const int tcp = m_pTcpIp ? m_pTcpIp->SaveToFileId(kTrapSection, file) : 0;
    const int ipx = m_pIpx ? m_pIpx->SaveToFileId(kTrapSection, file) : 0;
    return smtp != 0 ? smtp : tcp != 0 ? tcp : ipx;
}
