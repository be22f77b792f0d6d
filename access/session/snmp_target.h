#pragma once
// CSnmpTarget: the record that names one SNMP agent. Users fill it in place;
// the device-access list entries have the same layout.

#include <cstddef>

#include "platform/core/types.h"

class CPleaseWaitDlg;

// Transport kinds as the target stores them; the engine itself chooses the
// transport from the address text.
constexpr WORD kTargetSerial = 0;
constexpr WORD kTargetUdp = 2;
constexpr WORD kTargetIpx = 6;

struct CSnmpTarget {
    WORD nKind = kTargetUdp;
    char szAddress[33] = {};       // dotted IPv4, IPX network-node, or COMn
    char szGetCommunity[32] = {};  // at most 31 characters
    char szSetCommunity[32] = {};
    CPleaseWaitDlg* pWaitDlg = nullptr;  // shows the exchange, receives the notifications
};

// Copies at most size - 1 characters and always terminates.
void CopyTargetText(char* dst, std::size_t size, const char* src);
