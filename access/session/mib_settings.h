#pragma once
// Process-wide settings the MIB groups read. The application object fills
// them at start-up and the device commands set the enterprise prefix of the
// print server being worked on before they build any group.

#include <string>

// The maker's own device line.
extern const char* const kDefaultEnterpriseOid;
// Enterprise prefix that relative object identifiers are appended to: empty
// at start, set by SelectEnterpriseOid before any group is built.
extern std::string g_strEnterpriseOid;
// Hundredths of a second per SNMP attempt of a read and of a write.
extern int g_nGetTimeout;
extern int g_nSetTimeout;
// Seconds until a reset unit answers again (the sheets find it after a reset).
extern int g_nResetTimeout;
