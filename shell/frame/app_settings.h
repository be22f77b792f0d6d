#pragma once
// The application's process-wide settings as start-up reads them from the
// registry: SNMP and discovery timeouts, the status-icon masks, and the table
// of accepted device lines with their enterprise prefixes. The discovery
// globals live with discovery (access/discovery/discovery_settings.h) and the MIB
// globals with the groups; what nobody below the shell reads lives here.
//
// Reading runs on the user-interface thread before any search starts; the
// search workers read the globals afterwards without a lock.

#include <string>

#include "platform/core/types.h"

extern int g_nSnmpRetry;  // SNMP retries as the user set them, 3
// The device-line tag of the print server the last device command chose.
extern std::string g_strDeviceOemTag;

#if __has_include("access/session/mib_settings.h")
#include "access/session/mib_settings.h"
#else
// Until the MIB groups bring their own, the shell keeps these.
extern std::string g_strEnterpriseOid;
extern int g_nGetTimeout;  // hundredths of a second per SNMP read attempt, 500
extern int g_nSetTimeout;  // hundredths of a second per SNMP write attempt, 500
#endif

// Registry names of the settings.
constexpr const char* kSectionGeneral = "General";
constexpr const char* kSectionTimeouts = "Timeouts";
constexpr const char* kSectionIcons = "General\\Icons";
constexpr const char* kSectionOem = "OEM";

// Reads the timeouts and the masks into the globals; returns the SetAppIcon
// flag (0 or 1) for the main frame.
BOOL ReadAppSettings();

// Empties the device-line table and fills it from the OEM section in
// enumeration order (at most 8), then appends the built-in line when string
// 8013 is not "*" and there is room. Names longer than 4 characters and OIDs
// longer than 49 bytes are skipped: cut, they would name another line.
void LoadOemTable();

// Sets g_strDeviceOemTag to the tag and g_strEnterpriseOid to the prefix of
// the maker's line or of the first table entry with that tag; an unknown tag
// leaves the prefix as it was.
void SelectEnterpriseOidForTag(const std::string& tag);
