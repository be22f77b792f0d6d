#pragma once
// The framework's profile calls: settings of the application under its registry
// root HKEY_CURRENT_USER\Software\<company>\<application>. A section is a key
// below the root and may itself hold "\" ("Access\IP"); an entry is a value.
//
// Readers give the default when the section or entry is missing, or when the
// value is not of the kind asked for (an int must be a 4-byte REG_DWORD, a
// string a REG_SZ, binary a REG_BINARY): never a half-read value. Reading
// creates nothing. Writers create the section; WriteProfileString with a null
// value deletes the entry, with a null entry the whole section with its
// subsections. A delete of something already absent succeeds. A write of what
// the entry holds already writes nothing.
//
// Thread-safe. The process-wide instance is what the free functions use.

#include <mutex>
#include <string>
#include <vector>

#include "platform/registry/registry.h"

class CAppProfile {
public:
    CAppProfile() = default;

    // The company part of the root; until it is set the root is
    // Software\<application>.
    void SetRegistryKey(const char* company);
    // The application part (default "Corvane").
    void SetAppName(const char* appName);
    std::string GetRegistryKey() const;
    std::string GetAppName() const;
    // The root below HKEY_CURRENT_USER, e.g. "Software\Morv Group, Inc.\Corvane".
    std::string GetProfileRoot() const;

    // Open keys (created when missing) for callers that walk them with the
    // registry calls; the caller closes them. Null on failure.
    HKEY GetAppRegistryKey() const;
    HKEY GetSectionKey(const char* section) const;

    UINT GetProfileInt(const char* section, const char* entry, int nDefault) const;
    BOOL WriteProfileInt(const char* section, const char* entry, int nValue) const;
    std::string GetProfileString(const char* section, const char* entry,
                                 const char* lpszDefault = nullptr) const;
    BOOL WriteProfileString(const char* section, const char* entry, const char* lpszValue) const;
    // FALSE, and data emptied, when the entry is missing or not binary.
    BOOL GetProfileBinary(const char* section, const char* entry, std::vector<BYTE>& data) const;
    BOOL WriteProfileBinary(const char* section, const char* entry, const BYTE* pData,
                            UINT nBytes) const;

private:
    std::string SectionPath(const char* section) const;

    mutable std::mutex m_mutex;
    std::string m_company;
    std::string m_appName = "Corvane";
};

CAppProfile& AfxGetAppProfile();

// The same calls on the process-wide profile.
void SetRegistryKey(const char* company);
UINT GetProfileInt(const char* section, const char* entry, int nDefault);
BOOL WriteProfileInt(const char* section, const char* entry, int nValue);
std::string GetProfileString(const char* section, const char* entry,
                             const char* lpszDefault = nullptr);
BOOL WriteProfileString(const char* section, const char* entry, const char* lpszValue);
BOOL GetProfileBinary(const char* section, const char* entry, std::vector<BYTE>& data);
BOOL WriteProfileBinary(const char* section, const char* entry, const BYTE* pData, UINT nBytes);
