#pragma once
// errno and resolver codes to WinSock error numbers, in one table each.

namespace ws {

// The WinSock number for a POSIX errno; WSASYSCALLFAILURE for one WinSock has
// no name for. EINPROGRESS gives WSAEWOULDBLOCK, as a non-blocking connect does.
int WsaErrorFromErrno(int error);
// The WinSock number for a getaddrinfo() result (EAI_*).
int WsaErrorFromAddrInfo(int error);

}  // namespace ws
