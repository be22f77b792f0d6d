#pragma once
// Sending a set-address request (discovery command 2) for the IP address
// dialogs: one socket for the whole operation, each destination in turn, a
// failed send repeated at once, and at most 20 sends in all across the
// destinations. A multicast send carries the given time-to-live.

#include <string>
#include <vector>

#include "access/discovery/discovery_datagram.h"

class CPleaseWaitDlg;

enum class SetAddressSent { Sent, NoSocket, Failed };

constexpr int kMaxSetAddressSends = 20;

// NoSocket: the socket layer has reported why. ttl 0 leaves the socket's own.
SetAddressSent SendSetAddressRequest(CPleaseWaitDlg* pWaitDlg,
                                     const BYTE request[kSetAddressRequestSize],
                                     const std::vector<std::string>& destinations, int ttl = 0);
