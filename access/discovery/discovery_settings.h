#pragma once
// Process-wide settings that device records, discovery and the search lists
// read. The application object fills them at start-up and the options sheet
// changes them while no search runs; the flag that a search sets for its
// worker is atomic.

#include <atomic>
#include <string>

#include "platform/core/types.h"

constexpr int kMaxOemEntries = 8;

extern int g_nBroadcastTimeout;  // milliseconds per collecting wait, 500
extern int g_nMaxBroadcast;      // search retries as the user set them (stored and edited only), 10
extern int g_nDiscoveryPort;     // UDP port of the discovery datagram, 4201
extern DWORD g_dwWarningMask;    // status bits that make a unit Warning, 0x23E1
extern DWORD g_dwErrorMask;      // status bits that make a unit Error, 0x30000
// Device-line table: the first g_nOemCount tags (three letters) and their
// enterprise OIDs.
extern int g_nOemCount;
extern std::string g_strOemTags[kMaxOemEntries];
extern std::string g_strOemOids[kMaxOemEntries];
// Set by each search from its view: read the printer ids of found units.
extern std::atomic<BOOL> g_bReadPrinterIds;
