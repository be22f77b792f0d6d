/*
 * Loads the process-wide timeouts, icon masks and device-line table from the application profile,
 * and picks the enterprise prefix for a device tag. LoadOemTable must run before
 * SelectEnterpriseOidForTag, which only searches what the table already holds.
 */
#include "shell/frame/app_settings.h"

#include "access/discovery/discovery_settings.h"
#include "platform/registry/app_profile.h"
#include "platform/registry/registry.h"
#include "res/string_ids_discovery.h"
#include "res/string_ids_shell.h"
#include "res/string_table.h"
#include "shell/views/shell_text.h"

// Defaults until ReadAppSettings runs; it stores the same values when the profile lacks an entry.
int g_nSnmpRetry = 3;
std::string g_strDeviceOemTag;

#if !__has_include("access/session/mib_settings.h")
std::string g_strEnterpriseOid;
int g_nGetTimeout = 500;
int g_nSetTimeout = 500;
#endif

namespace {

constexpr size_t kOemTagMax = 4;
constexpr size_t kOemOidMax = 49;

}  // namespace

BOOL ReadAppSettings() {
    CAppProfile& p = AfxGetAppProfile();
    g_nGetTimeout = static_cast<int>(p.GetProfileInt(kSectionTimeouts, "GetTimeout", 500));
    g_nSetTimeout = static_cast<int>(p.GetProfileInt(kSectionTimeouts, "SetTimeout", 500));
    g_nResetTimeout = static_cast<int>(p.GetProfileInt(kSectionTimeouts, "ResetTimeout", 40));
    g_nSnmpRetry = static_cast<int>(p.GetProfileInt(kSectionTimeouts, "SnmpRetry", 3));
    g_nBroadcastTimeout = static_cast<int>(p.GetProfileInt(kSectionTimeouts, "Broadcast", 500));
    g_nMaxBroadcast = static_cast<int>(p.GetProfileInt(kSectionTimeouts, "MaxBroadcast", 10));
    g_dwWarningMask = p.GetProfileInt(kSectionIcons, "Warning", 0x23E1);
    g_dwErrorMask = p.GetProfileInt(kSectionIcons, "Error", 0x30000);
    // Any nonzero SetAppIcon value gives TRUE.
    return p.GetProfileInt(kSectionIcons, "SetAppIcon", 0) ? TRUE : FALSE;
}

void LoadOemTable() {
    g_nOemCount = 0;
    HKEY key = AfxGetAppProfile().GetSectionKey(kSectionOem);
    if (key) {
        for (DWORD index = 0; g_nOemCount < kMaxOemEntries; ++index) {
            char name[64];
            DWORD nameSize = sizeof name;
            BYTE data[256];
            DWORD dataSize = sizeof data;
            DWORD type = 0;
            const LONG rc =
                RegEnumValue(key, index, name, &nameSize, nullptr, &type, data, &dataSize);
            // A name or value too large for these buffers skips that registry value; the index
            // still advances, so enumeration goes on.
            if (rc == ERROR_MORE_DATA) continue;
            if (rc != ERROR_SUCCESS) break;
            if (type != REG_SZ) continue;
            // dataSize counts the string's terminator, which the next loop strips along with any
            // further trailing nulls.
            std::string oid(reinterpret_cast<const char*>(data), dataSize);
            while (!oid.empty() && oid.back() == '\0') oid.pop_back();
            const std::string tag(name, nameSize);
            // Overlong entries are left out rather than cut, and the table count is not advanced
            // for them.
            if (tag.size() > kOemTagMax || oid.size() > kOemOidMax) continue;
            g_strOemTags[g_nOemCount] = tag;
            g_strOemOids[g_nOemCount] = oid;
            ++g_nOemCount;
        }
        RegCloseKey(key);
    }
    const std::string builtIn = ShellText(IDS_BUILTIN_OEM_TAG);
    // The built-in line goes last, so a profile entry with the same tag is found first by
    // SelectEnterpriseOidForTag.
    if (builtIn != "*" && g_nOemCount < kMaxOemEntries) {
        g_strOemTags[g_nOemCount] = builtIn;
        g_strOemOids[g_nOemCount] = ShellText(IDS_OEM_BUILTIN_OID);
        ++g_nOemCount;
    }
}

void SelectEnterpriseOidForTag(const std::string& tag) {
    g_strDeviceOemTag = tag;
    // The maker's own tag is checked before the table, so it wins over any table entry with the
    // same name.
    if (tag == ShellText(IDS_OWN_DEVICE_TAG)) {
        g_strEnterpriseOid = ShellText(IDS_MAKER_OID);
        return;
    }
    for (int i = 0; i < g_nOemCount; ++i) {
        if (g_strOemTags[i] == tag) {
            g_strEnterpriseOid = g_strOemOids[i];
            return;
        }
    }
}
