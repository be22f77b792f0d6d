/*
 * Holds the Options sheet's page logic apart from any window. It covers the checks on access-entry
 * text, the device-access list of one protocol section at a time, the timeout table tied to
 * process-wide settings, the status-icon rows with their levels, and the Miscellaneous choices.
 * Each model reads the profile and the settings when it is built or when its page opens, and keeps
 * what was shown. On OK it writes only values that differ from that, so a value another window
 * stored meanwhile stands. The icon masks reach the settings only after their batch commits, while
 * the timeouts are set at once and RestoreTimeouts can put them back.
 */
#include "shell/dialogs/options_models.h"

#include <cctype>

#include "access/discovery/discovery_settings.h"
#include "access/env/network_info.h"
#include "platform/registry/app_profile.h"
#include "res/command_ids.h"
#include "res/string_ids_options.h"
#include "shell/frame/app_settings.h"

// --- Device Access ------------------------------------------------------------

namespace {

// inet_addr's dotted form in decimal: one to four parts, the last filling the
// bytes left.
bool IsDottedAddress(const std::string& text) {
    // Splits the text on dots and collects each decimal run. An empty text, a leading, trailing or
    // doubled dot, any other character, or a fifth part returns false.
    std::vector<unsigned long> parts;
    std::size_t i = 0;
    for (;;) {
        if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        unsigned long value = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            value = value * 10 + static_cast<unsigned long>(text[i] - '0');
            if (value > 0xFFFFFFFFul) return false;
            ++i;
        }
        parts.push_back(value);
        if (i == text.size()) break;
        if (text[i] != '.' || parts.size() == 4) return false;
        ++i;
    }
    // Every part before the last stands for one byte, so it must be at most 255.
    for (std::size_t p = 0; p + 1 < parts.size(); ++p)
        if (parts[p] > 255) return false;
    const unsigned bitsLeft = static_cast<unsigned>(8 * (5 - parts.size()));
    // The 32-bit case is tested first, so the shift never reaches a width of 32.
    return bitsLeft >= 32 || parts.back() < (1ul << bitsLeft);
}

}  // namespace

AccessEntryCheck CheckAccessEntry(int protocol, const std::string& text) {
    if (protocol == 6) {
        std::string copy = text;
        if (const std::size_t star = copy.find('*'); star != std::string::npos) copy[star] = '1';
        if (!IsDottedAddress(copy)) return {IDS_INVALID_IP_ADDRESS, 1};
        return {};
    }
    // An empty name would be an entry nobody can match or delete.
    if (text.empty()) return {IDS_INVALID_NW_ENTRY, 5};
    // Every protocol other than 6 takes this check. Characters are tested one by one only, so
    // "--*" passes.
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)) && c != '-' && c != '*')
            return {IDS_INVALID_NW_ENTRY, 5};
    return {};
}

// The order is TCP/IP, NetWare, Serial, and each appears only when its flag is set. With no flag
// set the list is empty.
std::vector<CDeviceAccessModel::Protocol> CDeviceAccessModel::Protocols(DWORD networkFlags) {
    std::vector<Protocol> result;
    if (networkFlags & NETINFO_UDP) result.push_back({IDS_ACCESS_PROTOCOL_TCPIP, 6});
    if (networkFlags & NETINFO_NETWARE) result.push_back({IDS_ACCESS_PROTOCOL_NETWARE, 7});
    if (networkFlags & NETINFO_SERIAL) result.push_back({IDS_ACCESS_PROTOCOL_SERIAL, 8});
    return result;
}

// An unknown type leaves the current section and list untouched. Otherwise the old list is saved
// into its own section before it is cleared, so edits made under one protocol survive a switch to
// another.
void CDeviceAccessModel::SelectProtocol(DWORD type) {
    const char* section = AccessSectionOf(type);
    if (!section) return;
    if (!m_strSection.empty()) m_list.Save(m_strSection);
    m_list.RemoveAll();
    m_strSection = section;
    m_type = type;
    m_list.Load(m_strSection, TRUE);
}

std::vector<std::string> CDeviceAccessModel::EntryNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < m_list.GetEntryCount(); ++i) names.emplace_back(m_list.GetEntryName(i));
    return names;
}

// Both strings are emptied first, so an index with no entry yields two empty communities rather
// than text left over from earlier.
void CDeviceAccessModel::GetCommunities(int index, std::string& get, std::string& set) const {
    get.clear();
    set.clear();
    if (const char* name = m_list.GetEntryName(index)) m_list.GetCommunities(name, get, set);
}

void CDeviceAccessModel::SetCommunities(int index, const std::string& get, const std::string& set) {
    if (const char* name = m_list.GetEntryName(index)) m_list.SetEntry(name, get, set);
}

// SetEntry both adds and overwrites, and the index is looked up afterwards. A negative FindEntry
// result is passed on for the caller to check.
int CDeviceAccessModel::Add(const std::string& name) {
    m_list.SetEntry(name, kDefaultCommunity, kDefaultCommunity);
    return m_list.FindEntry(name);
}

// Index 0 and any index with no entry return FALSE without touching the list.
BOOL CDeviceAccessModel::Delete(int index) {
    if (index <= 0) return FALSE;
    const char* name = m_list.GetEntryName(index);
    if (!name) return FALSE;
    m_list.RemoveEntry(std::string(name));
    return TRUE;
}

// Before the first SelectProtocol there is no section, and nothing is written.
void CDeviceAccessModel::Save() {
    if (!m_strSection.empty()) m_list.Save(m_strSection);
}

// --- Timeouts -----------------------------------------------------------------

const std::vector<TimeoutField>& TimeoutFields() {
    // Built once, on the first call. Each row holds the control id, the value name, the setting it
    // feeds, the default and the inclusive range. The page's label arrays follow this order by
    // index.
    static const std::vector<TimeoutField> fields = {
        {1045, "GetTimeout", &g_nGetTimeout, 500, 1, 6000},
        {1046, "SetTimeout", &g_nSetTimeout, 500, 1, 6000},
        {1050, "SnmpRetry", &g_nSnmpRetry, 3, 0, 10},
        {1047, "ResetTimeout", &g_nResetTimeout, 40, 1, 600},
        {1048, "Broadcast", &g_nBroadcastTimeout, 500, 1, 60000},
        {1049, "MaxBroadcast", &g_nMaxBroadcast, 10, 1, 100},
    };
    return fields;
}

std::vector<int> StoredTimeouts() {
    std::vector<int> values;
    for (const TimeoutField& f : TimeoutFields())
        values.push_back(static_cast<int>(GetProfileInt(kSectionTimeouts, f.value, *f.setting)));
    return values;
}

void ApplyTimeouts(const std::vector<int>& values, const std::vector<int>* shown) {
    const auto& fields = TimeoutFields();
    // Every setting takes its new value, but the store gets only values that differ from shown.
    // With shown {500,500,3,…} and values {600,500,3,…}, only GetTimeout is written. A shorter
    // vector ends the loop early.
    for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i) {
        *fields[i].setting = values[i];
        if (shown && i < shown->size() && (*shown)[i] == values[i]) continue;
        WriteProfileInt(kSectionTimeouts, fields[i].value, values[i]);
    }
}

std::vector<int> CurrentTimeouts() {
    std::vector<int> values;
    for (const TimeoutField& f : TimeoutFields()) values.push_back(*f.setting);
    return values;
}

void RestoreTimeouts(const std::vector<int>& values) {
    const auto& fields = TimeoutFields();
    // Only the settings change here; the profile is left as it is.
    for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i)
        *fields[i].setting = values[i];
}

// --- Status Icons -------------------------------------------------------------

namespace {

// One bit per row, in the list's order. Row text ids count up from IDS_STATUS_ROW_FIRST in the
// same order.
constexpr DWORD kRowBits[] = {0x1, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x1000, 0x2000, 0x20000};

}  // namespace

DWORD CIconsModel::Row::ItemData() const {
    // The level picks one of the three level flags by shifting the Good flag. Level 2 gives
    // 0x20000000, so bit 0x20 at Warning gives 0x20000020.
    return bit | (kLevelFlagGood << (level - 1));
}

UINT CIconsModel::Row::LevelTextId() const {
    // Any level other than 2 or 3 reads as Good.
    return level == 3 ? IDS_LEVEL_ERROR : level == 2 ? IDS_LEVEL_WARNING : IDS_LEVEL_GOOD;
}

CIconsModel::CIconsModel(DWORD warningMask, DWORD errorMask) {
    UINT id = IDS_STATUS_ROW_FIRST;
    for (DWORD bit : kRowBits) {
        // A bit set in both masks becomes Error.
        const int level = (bit & errorMask) ? 3 : (bit & warningMask) ? 2 : 1;
        m_rows.push_back({id++, bit, level});
    }
    // The shown masks are rebuilt from the rows, not copied from the arguments, so bits that no
    // row has never count as a change.
    m_shownWarning = WarningMask();
    m_shownError = ErrorMask();
}

BOOL CIconsModel::Changed() const {
    return WarningMask() != m_shownWarning || ErrorMask() != m_shownError;
}

BOOL CIconsModel::SetLevel(int row, int level) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || level < 1 || level > 3) return FALSE;
    // At the same level it returns FALSE, so the caller skips the redraw.
    if (m_rows[static_cast<std::size_t>(row)].level == level) return FALSE;
    m_rows[static_cast<std::size_t>(row)].level = level;
    return TRUE;
}

void CIconsModel::Cycle(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    const int level = m_rows[static_cast<std::size_t>(row)].level;
    // Always moves to a different level, so SetLevel accepts it.
    SetLevel(row, level == 3 ? 1 : level + 1);
}

DWORD CIconsModel::WarningMask() const {
    DWORD mask = 0;
    for (const Row& r : m_rows)
        if (r.level == 2) mask |= r.bit;
    return mask;
}

DWORD CIconsModel::ErrorMask() const {
    DWORD mask = 0;
    for (const Row& r : m_rows)
        if (r.level == 3) mask |= r.bit;
    return mask;
}

BOOL ApplyIcons(const CIconsModel& model, BOOL setAppIcon, BOOL shownAppIcon) {
    // A page only looked at writes nothing: the masks its rows stand for may
    // lack bits no row shows, and a value the user did not change is not
    // written back.
    CRegWriteBatch batch;
    // The ! on both sides compares truth values, so two different non-zero BOOLs count as equal.
    if (!setAppIcon != !shownAppIcon)
        WriteProfileInt(kSectionIcons, "SetAppIcon", setAppIcon ? 1 : 0);
    const DWORD warning = model.WarningMask();
    const DWORD error = model.ErrorMask();
    // No masks are written when no row changed, or when the rows already match the process's
    // masks.
    if (!model.Changed() || (warning == g_dwWarningMask && error == g_dwErrorMask)) return FALSE;
    WriteProfileInt(kSectionIcons, "Warning", static_cast<int>(warning));
    WriteProfileInt(kSectionIcons, "Error", static_cast<int>(error));
    // Refused: the levels stay what the store holds.
    if (!batch.Commit()) return FALSE;
    g_dwWarningMask = warning;
    g_dwErrorMask = error;
    return TRUE;
}

// --- Miscellaneous ------------------------------------------------------------

CMiscModel::CMiscModel() {
    m_nPort =
        static_cast<int>(GetProfileInt(kAccessSectionIp, "DiscoveryPort", kDefaultDiscoveryPort));
    m_ports.push_back({0, 9, "9"});
    for (int port = 4201; port <= 4242; ++port) m_ports.push_back({0, port, std::to_string(port)});
    // A stored port the list lacks joins it, so OK does not replace it with 9.
    if (IndexOf(m_ports, m_nPort) == 0 && m_nPort != 9) {
        auto at = m_ports.begin() + 1;
        while (at != m_ports.end() && at->value < m_nPort) ++at;
        m_ports.insert(at, {0, m_nPort, std::to_string(m_nPort)});
    }
    // The values are command ids that the frame receives on OK. The stored default, 32774, selects
    // the first choice.
    m_doubleClick = {{IDS_DBLCLK_STATUS, 32774, {}},
                     {IDS_DBLCLK_CONFIGURATION, 32772, {}},
                     {IDS_DBLCLK_WIZARD, 32799, {}}};
    m_nDoubleClick = static_cast<int>(GetProfileInt(kSectionGeneral, "DoubleClick", 32774));
    m_refresh = {{IDS_REFRESH_FIRST_TIME, 0, {}}, {IDS_REFRESH_EVERY_TIME, 1, {}}};
    m_nRefresh = static_cast<int>(GetProfileInt(kSectionGeneral, "RefreshAlways", 0));
}

// Linear search. Returning 0 for no match is also the index of the first entry, so a caller that
// must tell the two apart compares the value too.
int CMiscModel::IndexOf(const std::vector<MiscChoice>& list, int value) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].value == value) return static_cast<int>(i);
    return 0;
}

// Each argument is compared with what the constructor read, not with the store as it is now, and
// only differences are written.
void CMiscModel::ApplyChanged(int port, int doubleClickCommand, int refreshAlways) const {
    CRegWriteBatch batch;
    if (port != m_nPort) WriteProfileInt(kAccessSectionIp, "DiscoveryPort", port);
    if (doubleClickCommand != m_nDoubleClick)
        WriteProfileInt(kSectionGeneral, "DoubleClick", doubleClickCommand);
    if (refreshAlways != m_nRefresh)
        WriteProfileInt(kSectionGeneral, "RefreshAlways", refreshAlways);
}
