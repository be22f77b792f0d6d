#include "access/session/mib_settings.h"

const char* const kDefaultEnterpriseOid = "1.3.6.1.4.1.32473.2.2.3.5";
std::string g_strEnterpriseOid;  // empty until a device command selects a line
int g_nGetTimeout = 500;
int g_nSetTimeout = 500;
int g_nResetTimeout = 40;
