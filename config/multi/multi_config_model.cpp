/*
 * Holds the widget-free behaviour of the multi-device dialog over a CPageControls set. The
 * constructor registers each control by kind, and InitControls puts each one in its "leave
 * unchanged" state and fills the combos. The On* handlers enable dependent controls as boxes
 * change. OnOK validates, then turns the chosen states into Add calls on the CMultiConfigList.
 * Validate stores the parsed numbers in the member fields that Fill later sends, so Fill runs only
 * after Validate has passed.
 */
#include "config/multi/multi_config_model.h"

#include <cstdio>
#include <cstdlib>

#include "config/multi/multi_config_list.h"
#include "res/string_table.h"

using M = CMultiConfigModel;

namespace {

// The check state meaning "leave unchanged"; 1 is checked and 0 is clear.
constexpr int kIndeterminate = 2;

// The boxes that start indeterminate ("leave unchanged").
constexpr int kThreeState[] = {
    M::IDC_TCPIP,           M::IDC_NETWARE,
    M::IDC_ETHERTALK,       M::IDC_LANMANAGER,
    M::IDC_VINES,           M::IDC_IPX_DIRECT,
    M::IDC_JETADMIN,        M::IDC_DISABLE_SAP,
    M::IDC_BOOTP,           M::IDC_DHCP,
    M::IDC_GLEANING,        M::IDC_ALLOW_TIMEOUT,
    M::IDC_UNSOLICITED_ARP, M::IDC_CONNECTION_TIMEOUT,
    M::IDC_ADDRESS_MODE,    M::IDC_RARP,
    M::IDC_FORMS,           M::IDC_JOB_NOTIFICATION,
    M::IDC_PACKET_CHECKSUM, M::IDC_DHCP_WINS,
    M::IDC_PJL_STATUS,
};
// Each of these boxes gates the edit that EditFor maps it to. The edit's value is sent only while
// the box is fully checked.
constexpr int kEnablingBoxes[] = {M::IDC_PCL_ON, M::IDC_POSTSCRIPT_ON, M::IDC_CONTACT_ON,
                                  M::IDC_QUEUE_SCAN_ON};
// Address methods and their bits.
constexpr std::pair<int, int> kMethods[] = {{M::IDC_RARP, 0x1},
                                            {M::IDC_BOOTP, 0x2},
                                            {M::IDC_DHCP, 0x4},
                                            {M::IDC_GLEANING, 0x8},
                                            {M::IDC_ALLOW_TIMEOUT, 0x10}};

// A combo entry's label and item data. Data 0 is reserved for the "<no change>" item that fill
// puts first.
struct Item {
    const char* text;
    int data;
};

// The framework's range message.
CPageCheck OutOfRange(int focus, int low, int high) {
    // For example, low 1 and high 30 give "Please enter an integer between 1 and 30."
    std::string text = "Please enter an integer between ";
    text.append(std::to_string(low)).append(" and ").append(std::to_string(high)).append(".");
    return CPageCheck::Refuse(kParseIntRangeMessage, focus, text);
}

// A whole number as the framework's data exchange reads one.
bool ParseInt(const std::string& text, int& value) {
    // Spaces and tabs are skipped before and after the digits; anything else refuses. So " 12 "
    // gives 12, while "12a" and "" return false. The result must also fit a 32-bit int.
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t') ++begin;
    char* end = nullptr;
    const long v = std::strtol(begin, &end, 10);
    if (end == begin) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != '\0' || v < -2147483647L - 1 || v > 2147483647L) return false;
    value = static_cast<int>(v);
    return true;
}

DWORD Address(const std::string& dotted) {
    unsigned a = 0, b = 0, c = 0, d = 0;
    std::sscanf(dotted.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d);
    return (a & 0xFF) << 24 | (b & 0xFF) << 16 | (c & 0xFF) << 8 | (d & 0xFF);
}

}  // namespace

// Registers each control with its kind so m_ctl can hold its state. The password itself is kept in
// m_strPassword through SetPassword, not in a control.
CMultiConfigModel::CMultiConfigModel(CMultiConfigList* pList, int nLockedBox)
    : m_pList(pList), m_nLockedBox(nLockedBox) {
    for (int id : kThreeState) m_ctl.Add(id, CtlKind::Check);
    for (int id : kEnablingBoxes) m_ctl.Add(id, CtlKind::Check);
    for (int id : {IDC_LEGEND_UNCHANGED, IDC_LEGEND_ENABLE, IDC_LEGEND_DISABLE})
        m_ctl.Add(id, CtlKind::Check);
    for (int id : {IDC_PCL, IDC_POSTSCRIPT, IDC_CONTACT, IDC_QUEUE_SCAN, IDC_ARP_MINUTES,
                   IDC_FORM_NUMBER, IDC_GET_COMMUNITY, IDC_SET_COMMUNITY, IDC_TRAP_COMMUNITY})
        m_ctl.Add(id, CtlKind::Edit);
    for (int id : {IDC_LANGUAGE_SWITCHING, IDC_PRINTER_TYPE, IDC_CONFIG_PAGE_LANGUAGE,
                   IDC_FRAME_FORMAT, IDC_PACKET_SIGNATURE})
        m_ctl.Add(id, CtlKind::Combo);
    for (int id : {IDC_SUBNET_MASK, IDC_GATEWAY, IDC_WINS, IDC_TRAP_DESTINATION})
        m_ctl.Add(id, CtlKind::IpAddress);
    m_ctl.Add(IDC_PASSWORD, CtlKind::Button);
}

// Returns 0 for any id that is not an enabling box, and OnEnablingBox then does nothing.
int CMultiConfigModel::EditFor(int box) {
    switch (box) {
        case IDC_PCL_ON:
            return IDC_PCL;
        case IDC_POSTSCRIPT_ON:
            return IDC_POSTSCRIPT;
        case IDC_CONTACT_ON:
            return IDC_CONTACT;
        case IDC_QUEUE_SCAN_ON:
            return IDC_QUEUE_SCAN;
        default:
            return 0;
    }
}

// Numeric edits show the member defaults (40, 0 and 30) so that Validate can parse them even if
// the user never touches them. The ARP and form-number edits stay disabled until their boxes are
// fully checked.
void CMultiConfigModel::InitControls() {
    for (int id : kThreeState) m_ctl.SetCheck(id, kIndeterminate);
    for (int id : kEnablingBoxes) {
        m_ctl.SetCheck(id, 0);
        m_ctl.Enable(EditFor(id), false);
    }
    m_ctl.SetText(IDC_PCL, "");
    m_ctl.SetText(IDC_QUEUE_SCAN, std::to_string(m_nQueueScanTime));
    m_ctl.SetText(IDC_FORM_NUMBER, std::to_string(m_nFormNumber));
    m_ctl.SetText(IDC_ARP_MINUTES, std::to_string(m_nArpMinutes));
    m_ctl.Enable(IDC_ARP_MINUTES, false);
    m_ctl.Enable(IDC_FORM_NUMBER, false);

    // The legend shows the three states; nobody clicks it.
    const std::pair<int, int> legend[] = {
        {IDC_LEGEND_UNCHANGED, kIndeterminate}, {IDC_LEGEND_ENABLE, 1}, {IDC_LEGEND_DISABLE, 0}};
    for (auto [id, state] : legend) {
        m_ctl.SetCheck(id, state);
        m_ctl.Enable(id, false);
    }

    // "<no change>" is added first with data 0 and selected, so Fill sends nothing for a combo the
    // user leaves alone.
    const std::string noChange = LoadString(6124).value_or("<no change>");
    auto fill = [&](int id, std::initializer_list<Item> items) {
        m_ctl.ResetItems(id);
        m_ctl.AddItem(id, noChange, 0);
        for (const Item& i : items) m_ctl.AddItem(id, i.text, static_cast<DWORD_PTR>(i.data));
        m_ctl.SetSel(id, 0);
    };
    fill(IDC_LANGUAGE_SWITCHING,
         {{"Off", 1}, {"PCL", 2}, {"PostScript", 3}, {"Automatic", 4}, {"Pre/Post String", 5}});
    fill(IDC_PRINTER_TYPE, {});
    // Strings 8050 to 8052 become items with data id - 8049, so 8051 gives 2. A skipped string
    // leaves a gap in the numbering, but each remaining item keeps its own value.
    for (UINT id = 8050; id <= 8052; ++id) {
        // A device line without that printer says "*".
        const std::string text = LoadString(id).value_or("*");
        if (text != "*") m_ctl.AddItem(IDC_PRINTER_TYPE, text, id - 8049);
    }
    m_ctl.AddItem(IDC_PRINTER_TYPE, LoadString(8053).value_or("No Specific Printer"), 4);
    fill(IDC_CONFIG_PAGE_LANGUAGE, {{"Text", 1}, {"PCL", 2}, {"PostScript", 3}, {"Off", 4}});
    fill(IDC_FRAME_FORMAT, {{"Automatic Sensing", 1},
                            {"Ethernet II", 2},
                            {"Ethernet 802.3", 3},
                            {"Ethernet 802.2", 4},
                            {"Ethernet Snap", 5},
                            {"Token Ring", 6},
                            {"Token Ring Snap", 7}});
    fill(IDC_PACKET_SIGNATURE, {{"None", 1},
                                {"Only if the server requests", 2},
                                {"Only if the server is capable", 3},
                                {"Always", 4}});
    // Disabled after being set indeterminate, so the view's own protocol box can only stay
    // unchanged.
    if (m_nLockedBox != 0) m_ctl.Enable(m_nLockedBox, false);
}

void CMultiConfigModel::OnAddressMode() {
    // Checked and indeterminate both count as on here, so any state but clear enables the method
    // boxes.
    const bool on = m_ctl.Check(IDC_ADDRESS_MODE) != 0;
    for (auto [id, bit] : kMethods) m_ctl.Enable(id, on);
}

void CMultiConfigModel::OnUnsolicitedArp() {
    // Only a fully checked box (1) enables the edit; indeterminate leaves it disabled.
    m_ctl.Enable(IDC_ARP_MINUTES, m_ctl.Check(IDC_UNSOLICITED_ARP) == 1);
}

void CMultiConfigModel::OnFormsChecking() {
    m_ctl.Enable(IDC_FORM_NUMBER, m_ctl.Check(IDC_FORMS) == 1);
}

void CMultiConfigModel::OnEnablingBox(int id) {
    if (int edit = EditFor(id)) m_ctl.Enable(edit, m_ctl.Check(id) == 1);
}

CPageCheck CMultiConfigModel::Validate() {
    struct Range {
        int id, low, high;
        int* value;
    };
    const Range ranges[] = {{IDC_QUEUE_SCAN, 1, 255, &m_nQueueScanTime},
                            {IDC_FORM_NUMBER, 0, 255, &m_nFormNumber},
                            {IDC_ARP_MINUTES, 1, 30, &m_nArpMinutes}};
    // The ranges are queue scan 1–255, form number 0–255 and ARP 1–30, checked in that order, even
    // for disabled edits. The first failure returns a refusal that focuses its control, after
    // earlier values have already been stored.
    for (const Range& r : ranges) {
        int value = 0;
        if (!ParseInt(m_ctl.Text(r.id), value))
            return CPageCheck::Refuse(kParseIntMessage, r.id, "Please enter an integer.");
        if (value < r.low || value > r.high) return OutOfRange(r.id, r.low, r.high);
        *r.value = value;
    }
    // A half-typed address would go to every unit.
    for (int id : {IDC_SUBNET_MASK, IDC_GATEWAY, IDC_WINS, IDC_TRAP_DESTINATION}) {
        // For an address control, check holds the number of filled fields. 0 (blank, meaning
        // unchanged) and 4 pass, and anything else is refused with 3001. A control that is not
        // found counts as blank.
        const int fields = m_ctl.Find(id) ? m_ctl.Find(id)->check : 0;
        if (fields != 0 && fields != 4) return CPageCheck::Refuse(3001, id);
    }
    return CPageCheck::Accept();
}

CPageCheck CMultiConfigModel::OnOK() {
    CPageCheck check = Validate();
    // A null list makes OnOK only validate.
    if (check.ok() && m_pList) Fill();
    return check;
}

void CMultiConfigModel::Fill() {
    CMultiConfigList& l = *m_pList;
    // Three-state boxes: checked sets, clear resets, indeterminate leaves alone.
    auto box = [&](int id, void (CMultiConfigList::*add)(BOOL)) {
        const int c = m_ctl.Check(id);
        if (c != kIndeterminate) (l.*add)(c == 1);
    };
    // No selection (-1) or the data-0 "<no change>" item adds nothing. Otherwise the item data is
    // sent, so "PostScript" in language switching sends 3.
    auto combo = [&](int id, void (CMultiConfigList::*add)(int)) {
        const int sel = m_ctl.Sel(id);
        const DWORD_PTR data = sel >= 0 ? m_ctl.ItemData(id, sel) : 0;
        if (data != 0) (l.*add)(static_cast<int>(data));
    };
    auto text = [&](int boxId, void (CMultiConfigList::*add)(const std::string&)) {
        // The edit text is sent as it stands, even empty, whenever the box is fully checked.
        if (m_ctl.Check(boxId) == 1) (l.*add)(m_ctl.Text(EditFor(boxId)));
    };
    auto address = [&](int id, void (CMultiConfigList::*add)(DWORD)) {
        const CControlState* c = m_ctl.Find(id);
        if (c && c->check == 4) (l.*add)(Address(c->text));
    };
    auto community = [&](int id, void (CMultiConfigList::*add)(const std::string&)) {
        // An empty community edit means leave it unchanged.
        if (!m_ctl.Text(id).empty()) (l.*add)(m_ctl.Text(id));
    };

    // The calls follow the list's table order, and the list sends its scalar settings in the order
    // they were added.
    box(IDC_TCPIP, &CMultiConfigList::AddTcpIpEnabled);
    box(IDC_NETWARE, &CMultiConfigList::AddNetWareEnabled);
    box(IDC_ETHERTALK, &CMultiConfigList::AddEtherTalkEnabled);
    box(IDC_LANMANAGER, &CMultiConfigList::AddLanManagerEnabled);
    box(IDC_VINES, &CMultiConfigList::AddVinesEnabled);
    box(IDC_IPX_DIRECT, &CMultiConfigList::AddIpxDirectPrint);
    box(IDC_JETADMIN, &CMultiConfigList::AddJetAdminSupport);
    combo(IDC_LANGUAGE_SWITCHING, &CMultiConfigList::AddLanguageSwitching);
    combo(IDC_PRINTER_TYPE, &CMultiConfigList::AddPrinterType);
    text(IDC_PCL_ON, &CMultiConfigList::AddPclSequence);
    text(IDC_POSTSCRIPT_ON, &CMultiConfigList::AddPostScriptSequence);
    combo(IDC_CONFIG_PAGE_LANGUAGE, &CMultiConfigList::AddConfigPageLanguage);
    address(IDC_SUBNET_MASK, &CMultiConfigList::AddSubnetMask);
    address(IDC_GATEWAY, &CMultiConfigList::AddDefaultGateway);
    address(IDC_WINS, &CMultiConfigList::AddWinsServer);
    box(IDC_DHCP_WINS, &CMultiConfigList::AddUseDhcpForWins);
    box(IDC_ADDRESS_MODE, &CMultiConfigList::AddAddressMode);
    // Methods are sent only when address mode is fully checked. For example, RARP checked, DHCP
    // indeterminate and the rest clear give 0x1 | 0x4 = 0x5.
    if (m_ctl.Check(IDC_ADDRESS_MODE) == 1) {
        // An indeterminate method box counts as set.
        int mask = 0;
        for (auto [id, bit] : kMethods)
            if (m_ctl.Check(id) != 0) mask |= bit;
        l.AddAddressMethods(mask);
    }
    // Checked sends the validated minutes, clear sends 0, and indeterminate sends nothing.
    if (const int arp = m_ctl.Check(IDC_UNSOLICITED_ARP); arp != kIndeterminate)
        l.AddUnsolicitedArp(arp == 1 ? m_nArpMinutes : 0);
    box(IDC_CONNECTION_TIMEOUT, &CMultiConfigList::AddTimeoutChecking);
    // An empty password means leave it unchanged.
    if (!m_strPassword.empty()) l.AddTelnetHttpPassword(m_strPassword);
    combo(IDC_FRAME_FORMAT, &CMultiConfigList::AddFrameFormat);
    if (m_ctl.Check(IDC_QUEUE_SCAN_ON) == 1) l.AddQueueScanTime(m_nQueueScanTime);
    combo(IDC_PACKET_SIGNATURE, &CMultiConfigList::AddPacketSignature);
    box(IDC_DISABLE_SAP, &CMultiConfigList::AddDisableSapBroadcast);
    box(IDC_PACKET_CHECKSUM, &CMultiConfigList::AddPacketChecksum);
    box(IDC_JOB_NOTIFICATION, &CMultiConfigList::AddJobNotification);
    // Forms checking and the form number are sent together. The number goes even when checking is
    // cleared.
    if (const int forms = m_ctl.Check(IDC_FORMS); forms != kIndeterminate) {
        l.AddFormsChecking(forms == 1);
        l.AddFormNumber(m_nFormNumber);
    }
    text(IDC_CONTACT_ON, &CMultiConfigList::AddSystemContact);
    address(IDC_TRAP_DESTINATION, &CMultiConfigList::AddFirstTrapDestination);
    community(IDC_GET_COMMUNITY, &CMultiConfigList::AddGetCommunity);
    community(IDC_SET_COMMUNITY, &CMultiConfigList::AddSetCommunity);
    community(IDC_TRAP_COMMUNITY, &CMultiConfigList::AddTrapCommunity);
    box(IDC_PJL_STATUS, &CMultiConfigList::AddPjlStatusSupport);
}
