#include "shell/dialogs/legacy_import.h"

#include <strings.h>
#include <sys/stat.h>

#include <climits>
#include <vector>

#include "access/env/access_list.h"
#include "platform/core/text_codec.h"
#include "platform/registry/app_profile.h"
#include "platform/registry/folders.h"
#include "platform/registry/private_profile.h"
#include "platform/registry/registry.h"
#include "platform/registry/user_file.h"
#include "platform/ui/windows/msgbox.h"
#include "res/string_ids_options.h"
#include "res/string_ids_shell.h"
#include "shell/frame/app_settings.h"
#include "shell/views/shell_text.h"
#include "shell/views/view_node.h"

const LegacyTimeoutBound kLegacyTimeoutBounds[5] = {
    {"GetTimeout", 1, 6000}, {"SetTimeout", 1, 6000},  {"ResetTimeout", 1, 600},
    {"SnmpRetry", 0, 10},    {"MaxBroadcast", 1, 100},
};

namespace {

constexpr DWORD kLegacyViewIcons = 0x100010;

// A key's value as the file holds it, cut where the predecessor's buffer cut it.
std::string ReadText(const std::string& file, const std::string& section, const char* key,
                     DWORD bufferSize) {
    std::vector<char> buffer(bufferSize);
    const DWORD n =
        GetPrivateProfileString(section.c_str(), key, "", buffer.data(), bufferSize, file.c_str());
    return std::string(buffer.data(), n);
}

bool Present(const std::string& file, const std::string& section, const char* key) {
    return !ReadPrivateProfileString(section.c_str(), key, "", file.c_str()).empty();
}

// The number a value starts with, read as the profile call reads it but
// without its 32-bit wrap: 4294967297 is far too big, not 1. Empty or
// without digits: def.
long long LegacyInt(const std::string& file, const std::string& section, const char* key,
                    long long def) {
    const std::string text = ReadPrivateProfileString(section.c_str(), key, "", file.c_str());
    if (text.empty()) return def;
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+') ++i;
    long long number = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (number < (1LL << 40))
            number = number * 10 + (text[i] - '0');  // saturates far past any bound
    return negative ? -number : number;
}

void CopyTimeouts(const std::string& file) {
    for (const LegacyTimeoutBound& b : kLegacyTimeoutBounds) {
        const long long value = LegacyInt(file, "Timeouts", b.name, 0);
        if (value != 0 && value >= b.min && value <= b.max)
            WriteProfileInt(kSectionTimeouts, b.name, static_cast<int>(value));
    }
}

void CopyOemLines(const std::string& file) {
    for (const std::string& line : ReadPrivateProfileSection("OEM", file.c_str())) {
        if (line.size() < 4 || line[3] != '=') break;
        WriteProfileString(kSectionOem, line.substr(0, 3).c_str(),
                           textcodec::OutsideToUtf8(line.substr(4)).c_str());
    }
}

// The key of a profile section, open while it lives (null when it cannot be made).
class SectionKey {
public:
    explicit SectionKey(const std::string& section)
        : m_key(AfxGetAppProfile().GetSectionKey(section.c_str())) {}
    ~SectionKey() {
        if (m_key) RegCloseKey(m_key);
    }
    SectionKey(const SectionKey&) = delete;
    SectionKey& operator=(const SectionKey&) = delete;
    operator HKEY() const { return m_key; }

private:
    HKEY m_key;
};

// Type and Icons for a node that does not exist yet; an existing one keeps its own.
void EnsureNode(HKEY key, DWORD type, DWORD icons) {
    DWORD have = 0;
    if (RegQueryDword(key, "Type", &have) == ERROR_SUCCESS && have != 0) return;
    RegSetDword(key, "Type", type);
    RegSetDword(key, "Icons", icons);
}

void CopyView(const std::string& file, const LegacyUtility& utility, const std::string& rawName) {
    const std::string name = textcodec::OutsideToUtf8(rawName);
    // A nameless or nested key would not be this view.
    if (name.empty() || name.find('\\') != std::string::npos) return;
    // One handle for all of the view's values: found again per value, the
    // key took most of an import of thousands of views.
    const SectionKey key("Views\\" + utility.folderName + "\\" + name);
    if (!key) return;
    EnsureNode(key, utility.viewType, kLegacyViewIcons);

    const std::string section = "View:" + rawName;
    for (const char* value : {"Filter", "FilterValue"}) {
        const std::string text = ReadText(file, section, value, 256);
        if (!text.empty()) RegSetString(key, value, textcodec::OutsideToUtf8(text));
    }
    const std::string sort = ReadText(file, section, "Sort", 256);
    if (!sort.empty()) {
        // Appended, not ">" + text: g++ 12 at -O3 warns falsely on the latter.
        std::string value(1, '>');
        value.append(textcodec::OutsideToUtf8(sort));
        RegSetString(key, "Sort", value);
    }
    const std::string columns = ReadText(file, section, "Columns", 256);
    if (!columns.empty())
        RegSetString(key, "Columns",
                     RenameLegacyColumns(textcodec::OutsideToUtf8(columns), utility.nameColumn));
    // A legacy 0 is a choice too (NetSearchBuild's default is 1).
    for (const char* value : {"Refresh", "NetSearchBuild", "ListBuild"}) {
        if (!Present(file, section, value)) continue;
        const long long number = LegacyInt(file, section, value, 0);
        if (number >= INT_MIN && number <= INT_MAX)
            RegSetDword(key, value, static_cast<DWORD>(number));
    }
    for (int i = 0;; ++i) {
        const std::string dev = "Dev" + std::to_string(i);
        const std::string text = ReadText(file, section, dev.c_str(), 256);
        if (text.empty()) break;
        RegSetString(key, dev.c_str(), textcodec::OutsideToUtf8(text));
    }
}

void CopyAccess(const std::string& file, const LegacyUtility& utility) {
    // A port past 65535 would wrap to another one in every search: refused,
    // so the default stays.
    const long long port = LegacyInt(file, "Access", "DiscoveryPort", kDefaultDiscoveryPort);
    if (port > 0 && port <= 65535)
        WriteProfileInt(utility.accessSection, "DiscoveryPort", static_cast<int>(port));
    for (const std::string& name : ReadPrivateProfileKeyNames("Access", file.c_str())) {
        if (strcasecmp(name.c_str(), "DiscoveryPort") == 0) continue;
        // Communities travel to the device byte for byte: no conversion. The
        // list of names is read whole, as the view list is: cut, the entries
        // past the cut would be lost at the next save of the list.
        const std::string text =
            strcasecmp(name.c_str(), "All") == 0
                ? ReadPrivateProfileString("Access", name.c_str(), "", file.c_str())
                : ReadText(file, "Access", name.c_str(), 256);
        if (!text.empty()) WriteProfileString(utility.accessSection, name.c_str(), text.c_str());
    }
}

}  // namespace

std::string RenameLegacyColumns(const std::string& columns, const std::string& nameColumn) {
    std::string result;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = columns.find(',', start);
        const std::string title = columns.substr(start, comma - start);
        result += title == "Name" ? nameColumn : title;
        if (comma == std::string::npos) break;
        result += ',';
        start = comma + 1;
    }
    return result;
}

void ImportLegacyFile(const std::string& path, const LegacyUtility& utility, bool ask) {
    if (const std::string why = UserFileProblem(path); !why.empty()) {
        AfxMessageBoxText(IDS_FILE_UNREADABLE,
                          FormatText(ShellText(IDS_FILE_UNREADABLE), {path, why}),
                          MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (ask) {
        const std::string question = FormatText(ShellText(IDS_IMPORT_LEGACY_QUESTION), {path});
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    }
    // Every key below comes from one reading of the file; read per key, a
    // file of thousands of views took minutes.
    CPrivateProfileSnapshot snapshot(path.c_str());
    // And the settings store is written once, not once per value.
    CRegWriteBatch batch;
    CopyTimeouts(path);
    const std::string current = ReadText(path, "General", "CurrentView", 255);
    if (!current.empty())
        WriteProfileString(kSectionGeneral, "CurrentView",
                           textcodec::OutsideToUtf8(current).c_str());
    CopyOemLines(path);

    if (const SectionKey folder("Views\\" + utility.folderName); folder)
        EnsureNode(folder, 2, utility.folderIcon);
    for (const std::string& name : ReadPrivateProfileKeyNames("AllViews", path.c_str()))
        CopyView(path, utility, name);
    CopyAccess(path, utility);
}

void ImportLegacySettings() {
    const LegacyUtility utilities[] = {
        {nullptr, ShellText(IDS_PANE_PROTOCOL_NETWARE), VIEW_TYPE_NETWARE, 12, "NW Name",
         kAccessSectionNetWare},
        {nullptr, ShellText(IDS_PANE_PROTOCOL_TCPIP), VIEW_TYPE_IP, 14, "System Name",
         kAccessSectionIp},
    };
    const UINT files[] = {IDS_LEGACY_NETWARE_INI, IDS_LEGACY_TCPIP_INI};
    for (int i = 0; i < 2; ++i) {
        // The bare name lies in the Windows folder; a case variant counts too.
        const std::string path = ResolvePrivateProfilePath(ShellText(files[i]).c_str());
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        ImportLegacyFile(path, utilities[i], true);
    }
}
