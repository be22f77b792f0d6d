#pragma once
// The search lists of the NetWare (Type 7) and serial (Type 8) views, put
// into the search-list factory table; the program calls this once at start.

void RegisterProtocolSearchLists();
