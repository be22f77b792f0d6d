/*
 * Keeps application settings as registry values below HKEY_CURRENT_USER, with one key for each
 * section under a root built from the company and application names. Each call builds its path
 * through GetProfileRoot, which holds the mutex. It then opens the key through OpenPath into a
 * CKey that closes it on return, and queries or sets one value. Readers open without creating
 * anything. Writers create the section and also ask for query access, so that Holds can compare
 * the stored bytes first and skip a set that would change nothing. The free functions at the end
 * forward to the one instance that AfxGetAppProfile returns.
 */
#include "platform/registry/app_profile.h"

#include <cstring>

namespace {

// Owns an open key for the length of one call.
class CKey {
public:
    CKey() = default;
    ~CKey() {
        if (m_key) RegCloseKey(m_key);
    }
    CKey(const CKey&) = delete;
    CKey& operator=(const CKey&) = delete;
    // Lets the open and create calls fill the slot; each CKey takes only one open, because a key
    // held before would be overwritten without a close.
    HKEY* Out() { return &m_key; }
    operator HKEY() const { return m_key; }
    // Hands ownership to the caller, who must close the key; the destructor then sees null and
    // closes nothing.
    HKEY Release() {
        HKEY key = m_key;
        m_key = nullptr;
        return key;
    }

private:
    HKEY m_key = nullptr;
};

// With create, keys missing along the path are made as well; the registry error code is returned
// as it is, so callers can tell a missing key apart.
LONG OpenPath(const std::string& path, bool create, REGSAM access, CKey& key) {
    if (create)
        return RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              access, nullptr, key.Out(), nullptr);
    return RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, access, key.Out());
}

// Lets deletes count an entry or key that is already missing as success.
bool Absent(LONG rc) {
    return rc == ERROR_FILE_NOT_FOUND;
}

// Whether the entry holds exactly this already: then a write would change
// nothing, and is left out, so it does not wait on another program's lock.
// (A section is only made for a value it lacks, which is written then.)
bool Holds(HKEY key, const char* entry, DWORD type, const void* data, std::size_t size) {
    // One read: a stored value of another size does not fit or falls short.
    std::vector<BYTE> stored(size ? size : 1);
    // A failed query, including one for an entry that does not exist, counts as not holding the
    // value, so the write goes ahead.
    DWORD storedType = REG_NONE, storedSize = static_cast<DWORD>(stored.size());
    if (RegQueryValueEx(key, entry, nullptr, &storedType, stored.data(), &storedSize) !=
        ERROR_SUCCESS)
        return false;
    // Type and size must both match; for example, WriteProfileInt(5) against a stored REG_SZ "5"
    // differs in type, so the DWORD is written over it.
    return storedType == type && storedSize == size &&
           (size == 0 || std::memcmp(stored.data(), data, size) == 0);
}

}  // namespace

// A null company clears the company part, so the root falls back to Software\<application>.
void CAppProfile::SetRegistryKey(const char* company) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_company = company ? company : "";
}

void CAppProfile::SetAppName(const char* appName) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_appName = appName ? appName : "";
}

std::string CAppProfile::GetRegistryKey() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_company;
}

std::string CAppProfile::GetAppName() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_appName;
}

// For example, company "Co" and application "Corvane" give "Software\Co\Corvane", and an empty
// company gives "Software\Corvane".
std::string CAppProfile::GetProfileRoot() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string root = "Software";
    if (!m_company.empty()) root += "\\" + m_company;
    return root + "\\" + m_appName;
}

// The lock is taken only inside GetProfileRoot. A section holding "\" becomes nested keys, and a
// null or empty section gives the root itself.
std::string CAppProfile::SectionPath(const char* section) const {
    std::string path = GetProfileRoot();
    if (section && *section) path += std::string("\\") + section;
    return path;
}

// Creates the root if it is missing; the caller owns the returned key.
HKEY CAppProfile::GetAppRegistryKey() const {
    CKey key;
    return OpenPath(GetProfileRoot(), true, KEY_ALL_ACCESS, key) == ERROR_SUCCESS ? key.Release()
                                                                                  : nullptr;
}

// A null section gives null, but an empty one opens or creates the root itself.
HKEY CAppProfile::GetSectionKey(const char* section) const {
    if (!section) return nullptr;
    CKey key;
    return OpenPath(SectionPath(section), true, KEY_ALL_ACCESS, key) == ERROR_SUCCESS
               ? key.Release()
               : nullptr;
}

// Any failure along the chain (a null argument, a missing section, or a failed RegQueryDword)
// gives nDefault, cast so that -1 comes back as 0xFFFFFFFF.
UINT CAppProfile::GetProfileInt(const char* section, const char* entry, int nDefault) const {
    CKey key;
    DWORD value = 0;
    if (!section || !entry ||
        OpenPath(SectionPath(section), false, KEY_READ, key) != ERROR_SUCCESS ||
        RegQueryDword(key, entry, &value) != ERROR_SUCCESS)
        return static_cast<UINT>(nDefault);
    return value;
}

BOOL CAppProfile::WriteProfileInt(const char* section, const char* entry, int nValue) const {
    CKey key;
    if (!section || !entry) return FALSE;
    // A negative value is stored as its bit pattern, so -1 becomes 0xFFFFFFFF, which GetProfileInt
    // returns unchanged.
    const DWORD value = static_cast<DWORD>(nValue);
    // KEY_QUERY_VALUE is asked for besides KEY_WRITE so that Holds can read the entry before
    // writing.
    if (OpenPath(SectionPath(section), true, KEY_WRITE | KEY_QUERY_VALUE, key) != ERROR_SUCCESS)
        return FALSE;
    if (Holds(key, entry, REG_DWORD, &value, sizeof value)) return TRUE;
    return RegSetDword(key, entry, value) == ERROR_SUCCESS;
}

std::string CAppProfile::GetProfileString(const char* section, const char* entry,
                                          const char* lpszDefault) const {
    CKey key;
    std::string value;
    if (!section || !entry ||
        OpenPath(SectionPath(section), false, KEY_READ, key) != ERROR_SUCCESS ||
        RegQueryString(key, entry, &value) != ERROR_SUCCESS)
        return lpszDefault ? lpszDefault : "";
    return value;
}

BOOL CAppProfile::WriteProfileString(const char* section, const char* entry,
                                     const char* lpszValue) const {
    if (!section) return FALSE;
    if (!entry) {
        // The section goes with everything below it.
        if (!*section) return FALSE;  // that would be the whole application
        CKey root;
        // The root is opened without creating it, so a missing root fails with
        // ERROR_FILE_NOT_FOUND and counts as already deleted.
        LONG rc = OpenPath(GetProfileRoot(), false, KEY_ALL_ACCESS, root);
        // For a nested section such as "Access\IP", only IP and the keys below it are removed;
        // Access stays.
        if (rc == ERROR_SUCCESS) rc = RegDeleteTree(root, section);
        return rc == ERROR_SUCCESS || Absent(rc);
    }
    CKey key;
    // A null value deletes only that entry, and a missing section or entry still counts as
    // success.
    if (!lpszValue) {
        LONG rc = OpenPath(SectionPath(section), false, KEY_ALL_ACCESS, key);
        if (rc == ERROR_SUCCESS) rc = RegDeleteValue(key, entry);
        return rc == ERROR_SUCCESS || Absent(rc);
    }
    if (OpenPath(SectionPath(section), true, KEY_WRITE | KEY_QUERY_VALUE, key) != ERROR_SUCCESS)
        return FALSE;
    // The size counts the terminating NUL, so "abc" is compared as 4 bytes.
    if (Holds(key, entry, REG_SZ, lpszValue, std::strlen(lpszValue) + 1)) return TRUE;
    return RegSetString(key, entry, lpszValue) == ERROR_SUCCESS;
}

BOOL CAppProfile::GetProfileBinary(const char* section, const char* entry,
                                   std::vector<BYTE>& data) const {
    // Emptied first, so that every failure path leaves data empty.
    data.clear();
    CKey key;
    if (!section || !entry || OpenPath(SectionPath(section), false, KEY_READ, key) != ERROR_SUCCESS)
        return FALSE;
    return RegQueryBinary(key, entry, &data) == ERROR_SUCCESS;
}

BOOL CAppProfile::WriteProfileBinary(const char* section, const char* entry, const BYTE* pData,
                                     UINT nBytes) const {
    CKey key;
    // A null pointer is allowed only with zero bytes, which writes an empty binary value.
    if (!section || !entry || (!pData && nBytes)) return FALSE;
    if (OpenPath(SectionPath(section), true, KEY_WRITE | KEY_QUERY_VALUE, key) != ERROR_SUCCESS)
        return FALSE;
    // With nBytes 0, Holds compares only the type and the size.
    if (Holds(key, entry, REG_BINARY, pData, nBytes)) return TRUE;
    return RegSetValueEx(key, entry, 0, REG_BINARY, pData, nBytes) == ERROR_SUCCESS;
}

CAppProfile& AfxGetAppProfile() {
    // The object is never deleted, so calls made from static destructors at process exit still
    // find it alive.
    static CAppProfile* profile = new CAppProfile;  // used until the process ends
    return *profile;
}

// Each free function forwards to that one instance.
void SetRegistryKey(const char* company) {
    AfxGetAppProfile().SetRegistryKey(company);
}

UINT GetProfileInt(const char* section, const char* entry, int nDefault) {
    return AfxGetAppProfile().GetProfileInt(section, entry, nDefault);
}

BOOL WriteProfileInt(const char* section, const char* entry, int nValue) {
    return AfxGetAppProfile().WriteProfileInt(section, entry, nValue);
}

std::string GetProfileString(const char* section, const char* entry, const char* lpszDefault) {
    return AfxGetAppProfile().GetProfileString(section, entry, lpszDefault);
}

BOOL WriteProfileString(const char* section, const char* entry, const char* lpszValue) {
    return AfxGetAppProfile().WriteProfileString(section, entry, lpszValue);
}

BOOL GetProfileBinary(const char* section, const char* entry, std::vector<BYTE>& data) {
    return AfxGetAppProfile().GetProfileBinary(section, entry, data);
}

BOOL WriteProfileBinary(const char* section, const char* entry, const BYTE* pData, UINT nBytes) {
    return AfxGetAppProfile().WriteProfileBinary(section, entry, pData, nBytes);
}
