/*
 * Defines the discovery settings with their defaults. The device-line table starts empty, with a
 * count of zero.
 */
#include "access/discovery/discovery_settings.h"

int g_nBroadcastTimeout = 500;
int g_nMaxBroadcast = 10;
int g_nDiscoveryPort = 4201;
DWORD g_dwWarningMask = 0x23E1;
DWORD g_dwErrorMask = 0x30000;
int g_nOemCount = 0;
std::string g_strOemTags[kMaxOemEntries];
std::string g_strOemOids[kMaxOemEntries];
std::atomic<BOOL> g_bReadPrinterIds{FALSE};
