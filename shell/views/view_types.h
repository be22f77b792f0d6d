#pragma once
// What a view's Type stands for, in one table: the network-environment flag
// its protocol needs, the protocol's name and the status bar's protocol
// text. The protocol's device-access section is AccessSectionOf's
// (access/env/access_list.h).

#include "platform/core/types.h"

struct ViewTypeInfo {
    DWORD type;
    DWORD netFlag;  // 0: no protocol the program can use
    UINT nameId;    // "TCP/IP", "NetWare", "Serial Port", "IPX Broadcast"
    UINT paneId;    // the Protocol pane's text
};

// Null for a Type that is no protocol (folders, unknown Types).
const ViewTypeInfo* FindViewType(DWORD type);
