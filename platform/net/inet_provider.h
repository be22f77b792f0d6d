#pragma once
// The IPv4 provider: UDP and TCP sockets, every destination through the send guard.

#include "platform/net/socket_provider.h"

namespace ws {

CSocketProvider& InetProvider();

}  // namespace ws
